#include "widgets/qm_check_row.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_control_paint.h"
#include "widgets/qm_label.h"
#include "widgets/qm_switch.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace qm {

namespace {
// A ticked row starts and ends where the other content of its card or column does: its mark
// and its text line up with the fields and labels above and below it.
constexpr int kRowInsetH = 0;
} // namespace


QMCheckRow::QMCheckRow(const QString& title, std::optional<QString> secondary, QWidget* parent)
    : QMCheckRow(Mark::checkbox, title, std::move(secondary), parent)
{}

QMCheckRow::QMCheckRow(Mark mark, const QString& title, std::optional<QString> secondary, QWidget* parent)
    : QAbstractButton(parent), _mark(mark)
{
    setCheckable(true);
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    _title = new QMLabel(
        title, [](const AppTheme& t) { return t.textTheme.bodyLarge; }, this);
    _title->setWordWrap(true);
    _title->setTextFormat(Qt::PlainText);
    _title->setAttribute(Qt::WA_TransparentForMouseEvents);
    _secondary =
        new QMLabel(secondary.value_or(QString()),
                    secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodySmall; }), this);
    _secondary->setWordWrap(true);
    _secondary->setTextFormat(Qt::PlainText);
    _secondary->setAttribute(Qt::WA_TransparentForMouseEvents);
    _secondary->setVisible(secondary.has_value() && !secondary->isEmpty());
    if (secondary) setAccessibleDescription(*secondary);
    connect(this, &QAbstractButton::toggled, this, [this](bool) { update(); });
    watchTheme(this, [this] { place(); });
}

void QMCheckRow::setSecondary(const QString& text)
{
    _secondary->setText(text);
    _secondary->setVisible(!text.isEmpty());
    setAccessibleDescription(text);
    updateGeometry();
    place();
}

void QMCheckRow::setTrailing(QWidget* trailing)
{
    if (_trailing) _trailing->deleteLater();
    _trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
        trailing->show();
    }
    updateGeometry();
    place();
}

int QMCheckRow::markSlot() const
{
    const ControlMetrics& m = activeTheme().controls;
    if (_mark == Mark::switchAtEnd) return int(QMSwitch::trackSize().width()) + m.rowGap;
    return m.markSize + m.rowGap;
}

int QMCheckRow::heightForWidth(int width) const
{
    const ControlMetrics& m = activeTheme().controls;
    int textWidth = width - 2 * kRowInsetH - markSlot();
    if (_trailing) textWidth -= _trailing->sizeHint().width() + m.rowGap;
    textWidth = std::max(textWidth, 1);
    int h = _title->heightForWidth(textWidth);
    if (_secondary->isVisibleTo(this)) h += m.rowLineGap + _secondary->heightForWidth(textWidth);
    return std::max(m.rowHeight, h + 2 * m.rowPaddingV);
}

QSize QMCheckRow::sizeHint() const
{
    const ControlMetrics& m = activeTheme().controls;
    int w = 2 * kRowInsetH + markSlot() + _title->sizeHint().width();
    if (_trailing) w += _trailing->sizeHint().width() + m.rowGap;
    return {w, heightForWidth(w)};
}

QSize QMCheckRow::minimumSizeHint() const
{
    const ControlMetrics& m = activeTheme().controls;
    return {2 * kRowInsetH + markSlot() + m.rowGap * 4, m.rowHeight};
}

void QMCheckRow::place()
{
    const ControlMetrics& m = activeTheme().controls;
    int left = kRowInsetH + (_mark == Mark::switchAtEnd ? 0 : markSlot());
    int right = width() - kRowInsetH - (_mark == Mark::switchAtEnd ? markSlot() : 0);
    if (_trailing) {
        const QSize size = _trailing->sizeHint();
        right -= size.width();
        _trailing->setGeometry(right, (height() - size.height()) / 2, size.width(), size.height());
        right -= m.rowGap;
    }
    const int textWidth = std::max(1, right - left);
    const int titleHeight = _title->heightForWidth(textWidth);
    const bool second = _secondary->isVisibleTo(this);
    const int secondHeight = second ? _secondary->heightForWidth(textWidth) : 0;
    const int total = titleHeight + (second ? m.rowLineGap + secondHeight : 0);
    int top = (height() - total) / 2;
    _title->setGeometry(left, top, textWidth, titleHeight);
    if (second) _secondary->setGeometry(left, top + titleHeight + m.rowLineGap, textWidth, secondHeight);
}

void QMCheckRow::resizeEvent(QResizeEvent*) { place(); }

void QMCheckRow::nextCheckState()
{
    if (_mark == Mark::radio && isChecked()) return;
    setChecked(!isChecked());
}

void QMCheckRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    const ColorScheme& scheme = theme.colorScheme;
    const ControlMetrics& m = theme.controls;
    if (!isEnabled()) p.setOpacity(m.disabledOpacity);
    if ((_hovered || isDown()) && isEnabled()) {
        QColor hover = scheme.onSurface;
        hover.setAlphaF(0.05);
        p.setPen(Qt::NoPen);
        p.setBrush(hover);
        p.drawRoundedRect(QRectF(rect()), m.rowRadius, m.rowRadius);
    }
    if (_mark == Mark::switchAtEnd) {
        const QSizeF size = QMSwitch::trackSize();
        const QRectF track(width() - kRowInsetH - size.width(), (height() - size.height()) / 2.0,
                           size.width(), size.height());
        QMSwitch::paintTrack(p, track, isChecked());
    } else {
        const QRectF area(kRowInsetH, (height() - m.markSize) / 2.0, m.markSize, m.markSize);
        if (_mark == Mark::checkbox)
            paintCheckBox(p, area, isChecked());
        else
            paintRadioMark(p, area, isChecked());
    }
    if (_keyboardFocus && hasFocus()) paintFocusRing(p, QRectF(rect()), m.rowRadius);
}

void QMCheckRow::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void QMCheckRow::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
    update();
}

void QMCheckRow::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
}

void QMCheckRow::enterEvent(QEnterEvent* e)
{
    _hovered = true;
    QAbstractButton::enterEvent(e);
    update();
}

void QMCheckRow::leaveEvent(QEvent* e)
{
    _hovered = false;
    QAbstractButton::leaveEvent(e);
    update();
}

} // namespace qm
