#include "app/features/auth/controllers/email_code.h"

#include <QMetaType>
#include <QVariantHash>
#include <QVariantMap>

namespace qm {

namespace {

const QString kEmailCodeEmailKey = QStringLiteral("email");
const QString kEmailCodeSignedInKey = QStringLiteral("signedIn");
constexpr char16_t kEmailCodeByteOrderMark = 0xFEFF;

bool emailCodeIsSpacing(QChar c)
{
    return c.isSpace() || c == QLatin1Char('-') || c.unicode() == kEmailCodeByteOrderMark;
}

// The entry of a map argument (a QVariantMap or QVariantHash), or an invalid value.
QVariant emailCodeEntry(const QVariant& arguments, const QString& key)
{
    switch (arguments.typeId()) {
    case QMetaType::QVariantMap:
        return arguments.toMap().value(key);
    case QMetaType::QVariantHash:
        return arguments.toHash().value(key);
    default:
        return {};
    }
}

} // namespace

std::optional<QString> normaliseEmailCode(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text) {
        if (!emailCodeIsSpacing(c)) cleaned.append(c);
    }
    if (cleaned.size() != emailCodeLength) return std::nullopt;
    for (const QChar c : cleaned) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    return cleaned;
}

QString _emailArgument(const QVariant& arguments)
{
    const QVariant entry = emailCodeEntry(arguments, kEmailCodeEmailKey);
    if (entry.typeId() != QMetaType::QString) return {};
    return entry.toString();
}

bool signedInArgument(const QVariant& arguments)
{
    const QVariant entry = emailCodeEntry(arguments, kEmailCodeSignedInKey);
    return entry.typeId() == QMetaType::Bool && entry.toBool();
}

} // namespace qm
