#include "widgets/qm_label.h"

#include "theme/theme_host.h"

#include <QPainter>

namespace qm {

QMLabel::QMLabel(const QString& text, StyleOf style, QWidget* parent)
    : QLabel(parent), _style(std::move(style))
{
    setTextFormat(Qt::PlainText);
    setText(text);
    watchTheme(this, [this] { applyStyle(); });
}

void QMLabel::setStyleOf(StyleOf style)
{
    _style = std::move(style);
    applyStyle();
    updateGeometry();
}

QMElidedLabel::QMElidedLabel(const QString& text, StyleOf style, QWidget* parent)
    : QMLabel(text, std::move(style), parent)
{
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize QMElidedLabel::minimumSizeHint() const { return {0, QMLabel::minimumSizeHint().height()}; }

QString QMElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void QMElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

TextStyle QMLabel::currentStyle() const
{
    return _style ? _style(activeTheme()) : activeTheme().textTheme.bodyMedium;
}

void QMLabel::applyStyle()
{
    const TextStyle s = currentStyle();
    setFont(s.font(appTextScale()));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, s.color);
    p.setColor(QPalette::Text, s.color);
    setPalette(p);
}

StyleOf bodyMediumStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}

StyleOf secondaryTextStyle(StyleOf base)
{
    return [base](const AppTheme& t) { return base(t).withColor(QMTagColorsOf::secondaryText(t)); };
}

StyleOf cautionStyle(StyleOf base)
{
    return [base](const AppTheme& t) { return base(t).withColor(cautionTextColor(t.colorScheme.brightness)); };
}

} // namespace qm
