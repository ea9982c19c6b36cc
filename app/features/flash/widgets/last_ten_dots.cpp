#include "app/features/flash/widgets/last_ten_dots.h"

#include "theme/app_theme.h"
#include "theme/theme_host.h"

#include <QPainter>

namespace qm {

namespace {
constexpr QRgb kDotsRightLight = 0xFF1E9E5A;
constexpr QRgb kDotsRightDark = 0xFF5FD49A;
constexpr QRgb kDotsWrongLight = 0xFFD64545;
constexpr QRgb kDotsWrongDark = 0xFFEB6B6B;
constexpr QRgb kDotsEmptyLight = 0xFFDDE3EE;
constexpr QRgb kDotsEmptyDark = 0xFF2C3044;
} // namespace

LastTenDots::LastTenDots(const qm::api::FlashTopicStateDto& state, QWidget* parent)
    : QWidget(parent), _counts(flash::lastTenDots(state))
{
    setObjectName(QStringLiteral("last-ten-dots"));
    setAccessibleName(accessibleLabel(_counts));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    watchTheme(this);
}

QString LastTenDots::accessibleLabel(const flash::LastTenCounts& counts)
{
    return QStringLiteral("%1 right and %2 wrong of the last %3") .arg(counts.right).arg(counts.wrong).arg(flash::lastTenSize);
}

QColor LastTenDots::rightColor(bool dark)
{
    return QColor::fromRgba(dark ? kDotsRightDark : kDotsRightLight);
}
QColor LastTenDots::wrongColor(bool dark)
{
    return QColor::fromRgba(dark ? kDotsWrongDark : kDotsWrongLight);
}
QColor LastTenDots::emptyBorder(bool dark)
{
    return QColor::fromRgba(dark ? kDotsEmptyDark : kDotsEmptyLight);
}

QSize LastTenDots::sizeHint() const
{
    const int dots = flash::lastTenSize * dotSize + (flash::lastTenSize - 2) * dotGap;
    return {dots + markWidth + 2 * markGap, markHeight};
}

void LastTenDots::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    const bool dark = theme.isDark();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal top = (height() - dotSize) / 2.0;
    qreal x = 0;
    for (int i = 0; i < flash::lastTenSize; ++i) {
        if (i == flash::readyMark) {
            x += markGap - dotGap;
            p.fillRect(QRectF(x, (height() - markHeight) / 2.0, markWidth, markHeight),
                       QMTagColorsOf::secondaryText(theme));
            x += markWidth + markGap;
        }
        QColor fill;
        QColor border = emptyBorder(dark);
        if (i < _counts.right)
            fill = border = rightColor(dark);
        else if (i < _counts.right + _counts.wrong)
            fill = border = wrongColor(dark);
        p.setPen(QPen(border, 1));
        p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
        p.drawEllipse(QRectF(x + 0.5, top + 0.5, dotSize - 1, dotSize - 1));
        x += dotSize + dotGap;
    }
}

} // namespace qm
