#include "app/core/common/identifiers.h"

#include <QRandomGenerator>

#include <array>

namespace qm {

namespace {

bool identifierIsHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

} // namespace

QString newUuid()
{
    std::array<quint8, 16> bytes{};
    QRandomGenerator* random = QRandomGenerator::system();
    for (quint8& byte : bytes)
        byte = quint8(random->bounded(256));
    bytes[6] = quint8((bytes[6] & 0x0F) | 0x40);
    bytes[8] = quint8((bytes[8] & 0x3F) | 0x80);

    static constexpr char digits[] = "0123456789abcdef";
    QString text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += QLatin1Char('-');
        text += QLatin1Char(digits[bytes[i] >> 4]);
        text += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return text;
}

bool isUuid(const QString& text)
{
    if (text.size() != 36) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text.at(i) != QLatin1Char('-') : !identifierIsHex(text.at(i))) return false;
    }
    return true;
}

} // namespace qm
