#include "app/core/shared_ui/console_parts.h"

#include "theme/app_theme.h"
#include "theme/theme_host.h"

#include <QPainter>

namespace qm {

namespace {

// A label that keeps to one line and ends in an ellipsis when the text does not fit.
class ConsoleElidedLabel : public QMLabel
{
public:
    ConsoleElidedLabel(const QString& text, StyleOf style, QWidget* parent)
        : QMLabel(text, std::move(style), parent)
    {
        setWordWrap(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QSize minimumSizeHint() const override { return {0, QMLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shown);
    }
};

class ConsoleRule : public QWidget
{
public:
    ConsoleRule()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), activeTheme().colorScheme.outlineVariant);
    }
};

} // namespace

StyleOf consoleStyle(TextStyle TextTheme::*member)
{
    return [member](const AppTheme& t) { return t.textTheme.*member; };
}

StyleOf consoleSecondaryStyle(TextStyle TextTheme::*member)
{
    return [member](const AppTheme& t) {
        return (t.textTheme.*member).withColor(QMTagColorsOf::secondaryText(t));
    };
}

StyleOf consoleSecondary(StyleOf base)
{
    return [base](const AppTheme& t) { return base(t).withColor(QMTagColorsOf::secondaryText(t)); };
}

StyleOf consoleErrorStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.error); };
}

QMLabel* consoleText(const QString& text, StyleOf style, const QString& key, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

QWidget* consoleDivider() { return new ConsoleRule; }

QMLabel* consoleLine(const QString& text, StyleOf style, const QString& key, QWidget* parent)
{
    auto* label = new ConsoleElidedLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

} // namespace qm
