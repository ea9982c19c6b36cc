#include "app/features/exam_formats/widgets/exam_format_fields.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace qm {

QMTextField* examNumberField(const QString& label, const QString& key, std::optional<qint64> value,
                             std::optional<QString> hint)
{
    auto* field = new QMTextField(label, std::move(hint));
    field->lineEdit()->setObjectName(key);
    field->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field->lineEdit()));
    field->setKeyboardType(Qt::ImhDigitsOnly);
    if (value) field->setText(QString::number(*value));
    return field;
}

std::optional<qint64> examNumberOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok || value < 0) return std::nullopt;
    return value;
}

} // namespace qm
