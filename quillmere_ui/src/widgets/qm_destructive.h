#pragma once
// The destructive role: one look for every action that deletes, removes, discards, leaves,
// resets, withdraws, turns down or closes something early. Its label and icon (and a button's
// outline) take the theme's danger red (errorTextColor: 0xFFD64545 light, 0xFFEB6B6B dark); a
// filled button is filled red. The role is a property ("qmRole" = "destructive") on the control,
// so a test can list the controls of a screen by objectName and check `isDestructive`.
//
//   auto* remove = new qm::QMButton(QStringLiteral("Remove"), [c] { c->remove(); },
//                                   qm::QMButtonVariant::secondary);
//   remove->setDestructive(true);
//
//   qm::QMMenu menu;                                               // a menu that draws the role
//   QAction* del = qm::addDestructiveAction(&menu, qm::QMIconKind::delete_, QStringLiteral("Delete"));
//
// A confirmation of such an action sets `ConfirmDialogRequest::destructive` (device_handover.h):
// its confirming button then takes the role, with the request's `confirmIcon` when one is named.
#include "widgets/qm_icon.h"

#include <QColor>
#include <QMenu>

namespace qm {

inline constexpr char kRoleProperty[] = "qmRole";
inline constexpr char kDestructiveRole[] = "destructive";

// Marks any control (a button, an action, a menu entry) with the role; QMButton and
// QMIconButton also take the colour through their own setDestructive.
void markDestructive(QObject* control, bool destructive = true);
bool isDestructive(const QObject* control);

// The danger red of the active theme.
QColor dangerColor();

// A menu that draws its destructive entries (label and icon) in the danger red.
class QMMenu : public QMenu
{
    Q_OBJECT
public:
    explicit QMMenu(QWidget* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

// Adds an entry with `icon` drawn in the danger red and the role set.
QAction* addDestructiveAction(QMenu* menu, QMIconKind icon, const QString& label);

} // namespace qm
