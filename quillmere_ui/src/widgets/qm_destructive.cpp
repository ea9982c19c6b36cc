#include "widgets/qm_destructive.h"

#include "theme/theme_host.h"

#include <QAction>
#include <QStyleOptionMenuItem>

namespace qm {

void markDestructive(QObject* control, bool destructive)
{
    if (!control) return;
    control->setProperty(kRoleProperty, destructive ? QString::fromLatin1(kDestructiveRole) : QString());
}

bool isDestructive(const QObject* control)
{
    return control && control->property(kRoleProperty).toString() == QLatin1String(kDestructiveRole);
}

QColor dangerColor() { return errorTextColor(activeTheme().colorScheme.brightness); }

QMMenu::QMMenu(QWidget* parent) : QMenu(parent) {}

void QMMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    if (!isDestructive(action)) return;
    const QColor red = dangerColor();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText,
                                     QPalette::HighlightedText})
        option->palette.setColor(role, red);
}

QAction* addDestructiveAction(QMenu* menu, QMIconKind icon, const QString& label)
{
    QAction* action = menu->addAction(makeIcon(icon, dangerColor()), label);
    markDestructive(action);
    return action;
}

} // namespace qm
