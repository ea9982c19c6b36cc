#include "app/core/shared_ui/console_parts.h"

#include "theme/app_theme.h"
#include "theme/theme_host.h"

#include <QPainter>

namespace qm {

namespace {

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
    auto* label = new QMElidedLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

} // namespace qm
