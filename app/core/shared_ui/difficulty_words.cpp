#include "app/core/shared_ui/difficulty_words.h"

#include <cmath>

namespace qm {

namespace {

struct BandColours
{
    QColor base, light, dark;
};

BandColours coloursOf(const QString& band)
{
    if (band == QLatin1String("EASY")) return {QColor(0xFF1E9E5Au), QColor(0xFF12663Cu), QColor(0xFF5FD49Au)};
    if (band == QLatin1String("MEDIUM"))
        return {QColor(0xFFE0A100u), QColor(0xFF7A5600u), QColor(0xFFF2C14Eu)};
    if (band == QLatin1String("HARD")) return {QColor(0xFFD64545u), QColor(0xFFD64545u), QColor(0xFFEB6B6Bu)};
    return {QColor(0xFFAAB0C2u), QColor(0xFF5A6178u), QColor(0xFFAEB4C7u)};
}

} // namespace

QString difficultyBandName(const std::optional<QString>& value)
{
    if (!value) return {};
    if (*value == QLatin1String("EASY")) return QStringLiteral("Easy");
    if (*value == QLatin1String("MEDIUM")) return QStringLiteral("Medium");
    if (*value == QLatin1String("HARD")) return QStringLiteral("Hard");
    return *value;
}

QString percentRight(qint64 right, qint64 counted)
{
    if (counted <= 0) return QStringLiteral("0%");
    const double share = double(right) * 100.0 / double(counted);
    return QString::number(qint64(std::round(share))) + QLatin1Char('%');
}

QColor difficultyBandTint(const QString& band, Brightness brightness)
{
    QColor tint = coloursOf(band).base;
    tint.setAlphaF(brightness == Brightness::dark ? 0.2f : 0.14f);
    return tint;
}

QColor difficultyBandColor(const QString& band, Brightness brightness)
{
    const BandColours colours = coloursOf(band);
    return brightness == Brightness::dark ? colours.dark : colours.light;
}

} // namespace qm
