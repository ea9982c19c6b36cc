#include "widgets/qm_tones.h"

namespace qm {

namespace {
bool isDarkBrightness(Brightness b) { return b == Brightness::dark; }
QColor pick(Brightness b, QRgb light, QRgb dark)
{
    return QColor::fromRgba(isDarkBrightness(b) ? dark : light);
}
constexpr double toneBorderAlpha = 0.35;
} // namespace

QColor QMStatusToneColors::foreground(QMStatusTone tone, Brightness b)
{
    switch (tone) {
    case QMStatusTone::positive:
        return pick(b, 0xFF12663C, 0xFF5FD49A);
    case QMStatusTone::caution:
        return pick(b, 0xFF7A5600, 0xFFF2C14E);
    case QMStatusTone::info:
        return pick(b, 0xFF1B4FBF, 0xFF8DB6FF);
    case QMStatusTone::error:
        return pick(b, 0xFFB42E2E, 0xFFEB6B6B);
    case QMStatusTone::neutral:
        break;
    }
    return pick(b, colors::secondaryTextLight, colors::secondaryTextDark);
}

QColor QMStatusToneColors::background(QMStatusTone tone, Brightness b)
{
    const bool dark = isDarkBrightness(b);
    switch (tone) {
    case QMStatusTone::positive:
        return withAlpha(0xFF1E9E5A, dark ? 0.20 : 0.14);
    case QMStatusTone::caution:
        return withAlpha(0xFFE0A100, dark ? 0.16 : 0.18);
    case QMStatusTone::info:
        return withAlpha(0xFF2F6FED, dark ? 0.22 : 0.12);
    case QMStatusTone::error:
        return withAlpha(0xFFD64545, dark ? 0.20 : 0.12);
    case QMStatusTone::neutral:
        break;
    }
    return Qt::transparent;
}

QColor QMStatusToneColors::border(QMStatusTone tone, Brightness b)
{
    if (tone == QMStatusTone::neutral) return pick(b, colors::hairlineLight, colors::hairlineDark);
    return withAlpha(foreground(tone, b), toneBorderAlpha);
}

QMScoreTone QMScoreToneColors::of(int score)
{
    if (score >= 90) return QMScoreTone::good;
    if (score >= 60) return QMScoreTone::fair;
    return QMScoreTone::poor;
}

QColor QMScoreToneColors::text(QMScoreTone tone, Brightness b)
{
    switch (tone) {
    case QMScoreTone::good:
        return pick(b, 0xFF12663C, 0xFF5FD49A);
    case QMScoreTone::fair:
        return pick(b, 0xFF7A5600, 0xFFF2C14E);
    case QMScoreTone::poor:
        break;
    }
    return pick(b, 0xFFD64545, 0xFFEB6B6B);
}

QColor QMScoreToneColors::background(QMScoreTone tone, Brightness b)
{
    const bool dark = isDarkBrightness(b);
    switch (tone) {
    case QMScoreTone::good:
        return withAlpha(0xFF1E9E5A, dark ? 0.20 : 0.14);
    case QMScoreTone::fair:
        return withAlpha(0xFFE0A100, 0.18);
    case QMScoreTone::poor:
        break;
    }
    return withAlpha(0xFFD64545, dark ? 0.20 : 0.12);
}

QColor QMScoreToneColors::bar(QMScoreTone tone)
{
    switch (tone) {
    case QMScoreTone::good:
        return QColor::fromRgba(0xFF1E9E5A);
    case QMScoreTone::fair:
        return QColor::fromRgba(0xFFE0A100);
    case QMScoreTone::poor:
        break;
    }
    return QColor::fromRgba(0xFFD64545);
}

} // namespace qm
