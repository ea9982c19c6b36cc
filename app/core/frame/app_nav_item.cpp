#include "app/core/frame/app_nav_item.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace qm {

namespace {
constexpr int barItemHeight = 80;
constexpr int railItemHeight = 72;
constexpr int barItemMinWidth = 80;
constexpr QSizeF barIndicator{64, 32};
constexpr QSizeF railIndicator{56, 32};
constexpr int barIndicatorTop = 12;
constexpr int railIndicatorTop = 6;
constexpr int itemLabelGap = 4;
constexpr int iconSide = 24;
constexpr qreal indicatorAlpha = 0.14;
constexpr qreal itemHoverAlpha = 0.08;
constexpr qreal itemFocusRingWidth = 2;
constexpr qreal focusRingRadius = 12;
constexpr int focusRingInset = 2;

QSizeF indicatorSize(AppNavItem::Shape shape)
{
    return shape == AppNavItem::Shape::bar ? barIndicator : railIndicator;
}
int indicatorTop(AppNavItem::Shape shape)
{
    return shape == AppNavItem::Shape::bar ? barIndicatorTop : railIndicatorTop;
}
} // namespace

AppNavItem::AppNavItem(const AppNavDestination& destination, Shape shape, QWidget* icon, QWidget* parent)
    : QAbstractButton(parent),
      _index(destination.index),
      _label(destination.label),
      _shape(shape),
      _icon(icon)
{
    setObjectName(QStringLiteral("nav-") + destination.label.toLower());
    setAccessibleName(destination.label);
    setToolTip(destination.label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(_shape == Shape::bar ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (_icon) {
        _icon->setParent(this);
        _icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A wrapper lays its glyph out only once it is shown (a hidden widget gets its resize
        // later), so an item built while its bar already stands centres the glyph again then.
        _wrappedGlyph = _icon->findChild<QMIconView*>();
        if (_wrappedGlyph) _wrappedGlyph->installEventFilter(this);
    }
    _text = new QMLabel(destination.label, labelStyle(), this);
    _text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A child of a button would otherwise draw in the button-text role, not its own colour.
    _text->setForegroundRole(QPalette::WindowText);
    _text->setAttribute(Qt::WA_TransparentForMouseEvents);
    watchTheme(this, [this] { setSelected(_selected); });
    place();
}

void AppNavItem::setSelected(bool selected)
{
    _selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    const AppTheme& t = activeTheme();
    const QColor iconColour = selected ? t.navigationRail.selectedIcon : t.colorScheme.onSurfaceVariant;
    if (_icon) {
        if (auto* view = qobject_cast<QMIconView*>(_icon)) view->setColor(iconColour);
        for (auto* view : _icon->findChildren<QMIconView*>())
            view->setColor(iconColour);
    }
    _text->setStyleOf(labelStyle());
    place();
    update();
}

QSize AppNavItem::sizeHint() const
{
    const int labelHeight = _text->sizeHint().height();
    const int height = qMax(_shape == Shape::bar ? barItemHeight : railItemHeight,
                            indicatorTop(_shape) + int(indicatorSize(_shape).height()) + itemLabelGap +
                                labelHeight + indicatorTop(_shape));
    const int width =
        qMax(_shape == Shape::bar ? barItemMinWidth : int(railIndicator.width()) + 2 * itemLabelGap * 2,
             _text->sizeHint().width() + 2 * itemLabelGap);
    return {width, height};
}

QRectF AppNavItem::indicatorRect() const
{
    const QSizeF s = indicatorSize(_shape);
    return {(width() - s.width()) / 2, qreal(indicatorTop(_shape)), s.width(), s.height()};
}

void AppNavItem::place()
{
    const QRectF ind = indicatorRect();
    if (_icon) {
        _icon->resize(_icon->sizeHint());
        // Centre the glyph itself in the indicator, whatever the badge adds around it.
        QPoint glyphOffset(0, 0);
        if (auto* view = _icon->findChild<QMIconView*>()) glyphOffset = view->mapTo(_icon, QPoint(0, 0));
        const QPoint glyphTopLeft(int(ind.center().x() - iconSide / 2.0),
                                  int(ind.center().y() - iconSide / 2.0));
        _icon->move(glyphTopLeft - glyphOffset);
        _icon->raise();
    }
    const int labelTop = int(ind.bottom()) + itemLabelGap;
    _text->setGeometry(0, labelTop, width(), qMax(0, height() - labelTop));
}

StyleOf AppNavItem::labelStyle() const
{
    return [this](const AppTheme& t) {
        const TextStyle base = t.textTheme.labelMedium;
        return _selected ? base.withColor(t.navigationRail.selectedLabel)
                               .withWeight(t.navigationRail.selectedLabelWeight)
                         : base.withColor(t.colorScheme.onSurfaceVariant);
    };
}

void AppNavItem::resizeEvent(QResizeEvent*) { place(); }

bool AppNavItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _wrappedGlyph && event->type() == QEvent::Move) place();
    return QAbstractButton::eventFilter(watched, event);
}

bool AppNavItem::event(QEvent* e)
{
    // A badge whose count changed asks for a new size: keep its glyph centred.
    if (e->type() == QEvent::LayoutRequest) place();
    return QAbstractButton::event(e);
}

void AppNavItem::paintEvent(QPaintEvent*)
{
    const AppTheme& t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ind = indicatorRect();
    const qreal radius = ind.height() / 2;
    p.setPen(Qt::NoPen);
    if (_selected) {
        p.setBrush(withAlpha(t.navigationRail.selectedIcon, indicatorAlpha));
        p.drawRoundedRect(ind, radius, radius);
    }
    if (underMouse() || isDown()) {
        p.setBrush(withAlpha(t.colorScheme.onSurface, itemHoverAlpha));
        p.drawRoundedRect(ind, radius, radius);
    }
    if (_keyboardFocus && hasFocus()) {
        p.setPen(QPen(QColor::fromRgba(colors::brandBlue), itemFocusRingWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(
            QRectF(rect()).adjusted(focusRingInset, focusRingInset, -focusRingInset, -focusRingInset),
            focusRingRadius, focusRingRadius);
    }
}

void AppNavItem::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void AppNavItem::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
    update();
}

void AppNavItem::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
}

} // namespace qm
