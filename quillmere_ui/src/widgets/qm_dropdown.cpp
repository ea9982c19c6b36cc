#include "widgets/qm_dropdown.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_control_paint.h"
#include "widgets/qm_icon.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qm {

QMDropdown::QMDropdown(const QString& accessibleName, QWidget* parent) : QComboBox(parent)
{
    if (!accessibleName.isEmpty()) setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (auto chosen = onChosen) chosen(current());
    });
    watchTheme(this, [this] { applyTheme(); });
}

void QMDropdown::applyTheme()
{
    const AppTheme& theme = activeTheme();
    const ColorScheme& scheme = theme.colorScheme;
    setFont(scaledFont(theme.textTheme.bodyMedium));
    // The list: the theme's surface with the chosen row in the secondary container colour.
    view()->setStyleSheet(QStringLiteral("QAbstractItemView { background: %1; color: %2; border: 1px solid %3; outline: 0px;"
                       " selection-background-color: %4; selection-color: %5; padding: 4px; }"
                       "QAbstractItemView::item { min-height: %6px; padding: 0px %7px; }")
            .arg(scheme.surfaceContainerLow.name(), scheme.onSurface.name(), scheme.outlineVariant.name(),
                 scheme.secondaryContainer.name(), scheme.onSecondaryContainer.name())
            .arg(theme.controls.fieldHeight - 8)
            .arg(theme.controls.fieldPaddingH));
}

void QMDropdown::setOptions(const Options& options)
{
    const QString kept = current();
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& [value, label] : options)
        addItem(label, value);
    setCurrent(kept);
}

QString QMDropdown::current() const { return currentIndex() < 0 ? QString() : currentData().toString(); }

void QMDropdown::setCurrent(const QString& value)
{
    const int index = findData(value);
    if (index >= 0 || value.isEmpty()) setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
}

QSize QMDropdown::sizeHint() const
{
    const ControlMetrics& m = activeTheme().controls;
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    const int w = int(std::ceil(widest)) + 2 * m.fieldPaddingH + m.trailingIcon + m.chipInnerGap;
    return {w, std::max(m.fieldHeight, int(std::ceil(metrics.height())) + 2 * m.chipInnerGap)};
}

QSize QMDropdown::minimumSizeHint() const
{
    const ControlMetrics& m = activeTheme().controls;
    return {2 * m.fieldPaddingH + m.trailingIcon + m.chipInnerGap +
                QFontMetrics(font()).averageCharWidth() * 6,
            sizeHint().height()};
}

void QMDropdown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    const ColorScheme& scheme = theme.colorScheme;
    const ControlMetrics& m = theme.controls;
    if (!isEnabled()) p.setOpacity(m.disabledOpacity);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool focused = hasFocus();
    p.setPen(QPen(focused ? theme.input.focusedBorder : theme.input.border,
                  focused ? theme.input.focusedBorderWidth : theme.input.borderWidth));
    p.setBrush(theme.input.fill.isValid() ? theme.input.fill : scheme.surface);
    p.drawRoundedRect(box, m.fieldRadius, m.fieldRadius);
    const QRectF chevron(width() - m.fieldPaddingH - m.trailingIcon, (height() - m.trailingIcon) / 2.0,
                         m.trailingIcon, m.trailingIcon);
    paintIcon(p, QMIconKind::expandMore, chevron, scheme.onSurfaceVariant);
    const QRectF textBox(m.fieldPaddingH, 0, chevron.left() - m.chipInnerGap - m.fieldPaddingH, height());
    p.setFont(font());
    // Nothing chosen: the placeholder, in the hint colour a text field gives its own.
    const bool placeholder = currentIndex() < 0 && !placeholderText().isEmpty();
    QColor ink = scheme.onSurface;
    if (placeholder) ink.setAlpha((ink.alpha() + 1) / 2);
    p.setPen(ink);
    const QFontMetricsF metrics(font());
    p.drawText(
        textBox, Qt::AlignVCenter | Qt::AlignLeft,
        metrics.elidedText(placeholder ? placeholderText() : currentText(), Qt::ElideRight, textBox.width()));
    if (_keyboardFocus && focused) paintFocusRing(p, QRectF(rect()), m.fieldRadius);
}

void QMDropdown::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QComboBox::focusInEvent(e);
    update();
}

void QMDropdown::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QComboBox::focusOutEvent(e);
    update();
}

} // namespace qm
