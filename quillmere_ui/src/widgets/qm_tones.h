#pragma once
// Status and score tones and their colours.
#include "theme/app_colors.h"

namespace qm {

enum class QMButtonVariant { primary, secondary, text };
enum class QMStatusTone { positive, caution, info, neutral, error };
enum class QMScoreTone { good, fair, poor };

struct QMStatusToneColors
{
    static QColor foreground(QMStatusTone tone, Brightness brightness);
    static QColor background(QMStatusTone tone, Brightness brightness);
    static QColor border(QMStatusTone tone, Brightness brightness);
};

struct QMScoreToneColors
{
    // 90 and above good, 60 to 89 fair, below 60 poor.
    static QMScoreTone of(int score);
    static QColor text(QMScoreTone tone, Brightness brightness); // also the ring
    static QColor background(QMScoreTone tone, Brightness brightness);
    static QColor bar(QMScoreTone tone);
};

} // namespace qm
