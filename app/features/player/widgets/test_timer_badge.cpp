#include "app/features/player/widgets/test_timer_badge.h"

#include "app/core/screen/layout.h"
#include "app/features/player/question/player_texts.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QAccessible>
#include <QLayout>
#include <QPainter>

namespace qm {

namespace {
constexpr Space kPvTimerBadgePadding = Space::m;
constexpr Space kPvTimerBadgeIconGap = Space::xs;
} // namespace

TestTimerBadge::TestTimerBadge(QWidget* parent) : QWidget(parent)
{
    setObjectName(key);
    _icon = new QMIconView(QMIconKind::infinity, iconSize,
                           QMIconView::ThemeColor(&QMTagColorsOf::secondaryText), this);
    _label = new QMLabel(QString(), timerStyle());
    _label->setObjectName(QStringLiteral("player-timer-label"));
    using namespace layout;
    Row{_icon, _label}
        .spacing(kPvTimerBadgeIconGap)
        .margins(kPvTimerBadgePadding, Space::none)
        .attachTo(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    watchTheme(this, [this] { apply(); });
    apply();
}

void TestTimerBadge::setRemaining(std::optional<std::chrono::milliseconds> remaining)
{
    if (_remaining == remaining) return;
    const bool wasWarning = warning();
    _remaining = remaining;
    const QString before = _label->text();
    if (wasWarning != warning()) _label->setStyleOf(timerStyle());
    apply();
    if (before != _label->text()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

StyleOf TestTimerBadge::timerStyle() const
{
    return [this](const AppTheme& theme) {
        TextStyle style = theme.textTheme.labelLarge.withTabularFigures();
        if (warning())
            return style.withWeight(warningWeight).withColor(cautionTextColor(theme.colorScheme.brightness));
        return style.withColor(theme.colorScheme.onSurfaceVariant);
    };
}

QString TestTimerBadge::label() const { return PlayerTexts::timerLabel(_remaining); }

bool TestTimerBadge::warning() const { return PlayerTexts::timerWarning(_remaining); }

void TestTimerBadge::apply()
{
    _label->setText(label());
    if (!_remaining) {
        _icon->setKind(QMIconKind::infinity);
        _icon->setColor(activeTheme().colorScheme.onSurfaceVariant);
    } else {
        _icon->setKind(QMIconKind::timer);
        _icon->setColor(warning() ? QColor::fromRgba(playerColors::attention)
                                  : activeTheme().colorScheme.onSurfaceVariant);
    }
    setAccessibleName(PlayerTexts::timerSpoken(_remaining));
    updateGeometry();
    update();
}

QSize TestTimerBadge::sizeHint() const
{
    const QSize inner = layout() ? layout()->sizeHint() : QSize();
    return {inner.width(), height};
}

void TestTimerBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = warning() ? withAlpha(playerColors::attention, warningFill)
                                  : activeTheme().colorScheme.surfaceContainerHigh;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const qreal radius = height / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace qm
