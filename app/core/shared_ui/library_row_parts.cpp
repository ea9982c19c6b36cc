#include "app/core/shared_ui/library_row_parts.h"

#include "widgets/qm_button.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QMenu>

namespace qm {

StyleOf libBody()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}

StyleOf libSecondary()
{
    return
        [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(QMTagColorsOf::secondaryText(t)); };
}

StyleOf libSmallSecondary()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t)); };
}

StyleOf libSmall()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall; };
}

StyleOf libTitle()
{
    return [](const AppTheme& t) { return t.textTheme.titleSmall; };
}

StyleOf libColoured(QColor colour)
{
    return [colour](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(colour); };
}

QMLabel* libText(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QMLabel* libHeading(const QString& text)
{
    auto* heading = libText(text, [](const AppTheme& t) {
        return t.textTheme.titleSmall.withColor(t.colorScheme.onSurfaceVariant).withWeight(QFont::DemiBold);
    });
    heading->setContentsMargins(0, px(Space::s), 0, 0);
    return heading;
}

void libClear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            libClear(inner);
        }
        delete item;
    }
}

QMButton* libDoor(const QString& label, QMIconKind icon, std::function<void()> onPressed)
{
    auto* button = new QMButton(label, std::move(onPressed), QMButtonVariant::text);
    if (icon != QMIconKind::none) button->setIconKind(icon);
    button->setCompact(true);
    return button;
}

QHBoxLayout* libSearchRow(QMTextField* field)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(px(Space::s));
    field->setLeadingIcon(QMIconKind::search);
    row->addWidget(field, 1);
    return row;
}

QMIconButton* libMenuButton(QMIconKind icon, const QString& tooltip, const QString& key,
                            std::vector<LibMenuEntry> entries)
{
    auto* button = new QMIconButton(icon, tooltip);
    button->setObjectName(key);
    auto* menu = new QMMenu(button);
    menu->setObjectName(key + QStringLiteral("-menu"));
    for (auto& entry : entries) {
        QAction* action = entry.destructive ? addDestructiveAction(menu, QMIconKind::deleteOutline, entry.label)
                                            : menu->addAction(entry.label);
        action->setObjectName(entry.key);
        action->setEnabled(entry.enabled);
        QObject::connect(action, &QAction::triggered, button, entry.run);
    }
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

} // namespace qm
