#include "widgets/qm_course_label.h"

#include <QVBoxLayout>

namespace qm {

std::optional<QString> QMCourseLabel::shownCode(const std::optional<QString>& code)
{
    if (!code) return std::nullopt;
    const QString trimmed = code->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

QString QMCourseLabel::shownTitle(const std::optional<QString>& title)
{
    const QString trimmed = title ? title->trimmed() : QString();
    return trimmed.isEmpty() ? QStringLiteral("\u2014") : trimmed;
}

QMCourseLabel::QMCourseLabel(std::optional<QString> title, std::optional<QString> code, StyleOf titleStyle,
                             QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (const auto c = shownCode(code)) {
        _code = new QMLabel(*c, [](const AppTheme& t) {
            return t.textTheme.labelMedium.withColor(QMTagColorsOf::secondaryText(t))
                .withWeight(600)
                .withLetterSpacing(0.4);
        });
        column->addWidget(_code);
    }
    if (!titleStyle) titleStyle = [](const AppTheme& t) { return t.textTheme.titleMedium; };
    _title = new QMLabel(shownTitle(title), std::move(titleStyle));
    _title->setWordWrap(true);
    column->addWidget(_title);
}

} // namespace qm
