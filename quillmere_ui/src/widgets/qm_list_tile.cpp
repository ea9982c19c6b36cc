#include "widgets/qm_list_tile.h"

#include "theme/theme_host.h"
#include "widgets/aligned_item.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_control_paint.h"
#include "widgets/quiet_fill.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

constexpr qreal kTileHoverAlpha = 0.06;

StyleOf tileTitleStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyLarge.withWeight(QFont::Medium); };
}

StyleOf tileSecondaryStyle() { return secondaryTextStyle(bodyMediumStyle()); }

QMLabel* tileLabel(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A count at a row's end: the number in a tinted pill.
class TileCount : public QWidget
{
public:
    explicit TileCount(qint64 count) : _text(QString::number(count))
    {
        setAccessibleName(_text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        watchTheme(this);
    }
    QSize sizeHint() const override
    {
        const ControlMetrics& m = activeTheme().controls;
        const QFontMetricsF metrics(font());
        const int h = int(std::ceil(metrics.height())) + m.chipInnerGap;
        return {std::max(h, int(std::ceil(metrics.horizontalAdvance(_text))) + 2 * m.chipInnerGap), h};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& scheme = activeTheme().colorScheme;
        p.setPen(Qt::NoPen);
        p.setBrush(scheme.secondaryContainer);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setFont(font());
        p.setPen(scheme.onSecondaryContainer);
        p.drawText(rect(), Qt::AlignCenter, _text);
    }
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange) updateGeometry();
        QWidget::changeEvent(e);
    }

private:
    QFont font() const { return scaledFont(activeTheme().textTheme.labelMedium); }
    QString _text;
};

} // namespace

QMListTile::QMListTile(const QString& title, QWidget* parent)
    : QMListTile(nullptr, title, std::nullopt, nullptr, {}, parent)
{}

QMListTile::QMListTile(QWidget* leading, const QString& title, std::optional<QString> secondary,
                       QWidget* trailing, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _secondaryStyle(tileSecondaryStyle())
{
    _row = new QHBoxLayout(this);
    _column = new QVBoxLayout;
    _column->setContentsMargins(0, 0, 0, 0);
    _title = tileLabel(title, tileTitleStyle(), this);
    _column->addWidget(_title);
    _lines.push_back(tileLabel(secondary.value_or(QString()), _secondaryStyle, this));
    _lines.front()->setVisible(secondary && !secondary->isEmpty());
    _column->addWidget(_lines.front());
    _row->addLayout(_column, 1);
    setLeading(leading);
    setTrailing(trailing);
    setAccessibleName(title);
    if (secondary) setAccessibleDescription(*secondary);
    setOnTap(std::move(onTap));
    watchTheme(this, [this] { applyMargins(); });
}

QMIconView* QMListTile::icon(QMIconKind kind, QColor color)
{
    const ControlMetrics& m = activeTheme().controls;
    if (color.isValid()) return new QMIconView(kind, m.leadingIcon, color);
    return new QMIconView(kind, m.leadingIcon,
                          [](const AppTheme& t) { return t.navigationRail.selectedIcon; });
}

QWidget* QMListTile::chevron()
{
    auto* view = new QMIconView(QMIconKind::chevronRight, activeTheme().controls.trailingIcon,
                                [](const AppTheme& t) { return t.colorScheme.onSurfaceVariant; });
    view->setProperty("chevron", true);
    return view;
}

QWidget* QMListTile::count(qint64 count) { return new TileCount(count); }

void QMListTile::applyMargins()
{
    const ControlMetrics& m = activeTheme().controls;
    const int v = _look == Look::card ? m.rowPaddingH : m.rowPaddingV;
    _row->setContentsMargins(m.rowPaddingH, v, m.rowPaddingH, v);
    _row->setSpacing(m.rowGap);
    _column->setSpacing(m.rowLineGap);
}

void QMListTile::setSubtitle(const QString& text)
{
    QMLabel* first = _lines.front();
    if (first->text() != text) first->setText(text);
    first->setVisible(!text.isEmpty());
    setAccessibleDescription(text);
}

QMLabel* QMListTile::addLine(const QString& text)
{
    if (!_lines.front()->isVisibleTo(this) && _lines.front()->text().isEmpty() && _lines.size() == 1) {
        setSubtitle(text);
        return _lines.front();
    }
    auto* line = tileLabel(text, _secondaryStyle, this);
    _column->insertWidget(int(_lines.size()) + 1, line);
    _lines.push_back(line);
    return line;
}

void QMListTile::setExtra(QWidget* extra)
{
    if (_extra) _extra->deleteLater();
    _extra = extra;
    if (!extra) return;
    extra->setParent(this);
    addAligned(_column, extra, Qt::AlignLeft); // a wrapped text gets the height its lines need
}

void QMListTile::setLeading(QWidget* leading)
{
    if (_leading) _leading->deleteLater();
    _leading = leading;
    if (!leading) return;
    leading->setParent(this);
    leading->setAttribute(Qt::WA_TransparentForMouseEvents);
    _row->insertWidget(0, leading, 0, _leadingAlignment);
}

void QMListTile::setLeadingAlignment(Qt::Alignment alignment)
{
    _leadingAlignment = alignment;
    if (_leading) _row->setAlignment(_leading, alignment);
}

void QMListTile::setTrailing(QWidget* trailing)
{
    if (_trailing) _trailing->deleteLater();
    _trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        _row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    refreshInteraction();
}

void QMListTile::setTitleStyle(StyleOf style) { _title->setStyleOf(std::move(style)); }

void QMListTile::setSecondaryStyle(StyleOf style)
{
    _secondaryStyle = std::move(style);
    for (QMLabel* line : _lines)
        line->setStyleOf(_secondaryStyle);
}

void QMListTile::setLook(Look look)
{
    _look = look;
    applyMargins();
    update();
}

void QMListTile::setOnTap(std::function<void()> onTap)
{
    _onTap = std::move(onTap);
    refreshInteraction();
}

bool QMListTile::passesTapToTrailing() const
{
    // Only an on/off control: a tap beside a plain button ("Remove") must never press it.
    const auto* control = qobject_cast<QAbstractButton*>(_trailing);
    return !_onTap && control && control->isCheckable();
}

void QMListTile::refreshInteraction()
{
    const bool tap = bool(_onTap);
    // A row that hands its tap to its control leaves the focus to that control.
    setFocusPolicy(tap ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(tappable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void QMListTile::activate()
{
    if (!isEnabled()) return;
    if (_onTap) {
        auto onTap = _onTap; // the owner may rebuild the row
        onTap();
        return;
    }
    if (auto* control = qobject_cast<QAbstractButton*>(_trailing); control && control->isEnabled())
        control->click();
}

void QMListTile::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tappable()) {
        activate();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void QMListTile::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && _onTap) {
        activate();
        return;
    }
    QWidget::keyPressEvent(e);
}

void QMListTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    const ControlMetrics& m = theme.controls;
    const qreal radius = _look == Look::card ? theme.card.radius : m.rowRadius;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_look == Look::card) {
        // A disabled card tile reads like a disabled typed field beside it: a faint border over
        // a quiet fill.
        QColor border = theme.card.borderColor;
        if (!isEnabled()) {
            border = theme.colorScheme.onSurface;
            border.setAlphaF(0.12);
        }
        p.setPen(QPen(border, theme.card.borderWidth));
        p.setBrush(theme.card.color);
        p.drawRoundedRect(box, radius, radius);
        if (!isEnabled()) {
            p.setPen(Qt::NoPen);
            p.setBrush(quietFill(theme));
            p.drawRoundedRect(box, radius, radius);
        }
    }
    if (_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme.colorScheme.secondaryContainer);
        p.drawRoundedRect(box, radius, radius);
    }
    if (_hovered && tappable() && isEnabled()) {
        QColor fill = theme.colorScheme.onSurface;
        fill.setAlphaF(kTileHoverAlpha);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, radius, radius);
    }
    if (_keyboardFocus && hasFocus()) paintFocusRing(p, QRectF(rect()), radius);
}

void QMListTile::setSelected(bool selected)
{
    if (_selected == selected) return;
    _selected = selected;
    update();
}

void QMListTile::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QWidget::focusInEvent(e);
    update();
}

void QMListTile::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QWidget::focusOutEvent(e);
    update();
}

void QMListTile::enterEvent(QEnterEvent* e)
{
    _hovered = true;
    QWidget::enterEvent(e);
    update();
}

void QMListTile::leaveEvent(QEvent* e)
{
    _hovered = false;
    QWidget::leaveEvent(e);
    update();
}

void QMListTile::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}

} // namespace qm
