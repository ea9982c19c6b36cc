#pragma once
// The removal question of the class members page: what removing a member ends and what it
// keeps, read from the server's preview of this opening, or what stands in the way (a paid
// place, course roles to hand over first). "Remove from class" is enabled only on this
// opening's preview whose canRemove is true, while no removal runs.
//
//   std::optional<bool> yes = co_await showRemoveFromClassDialog(&c->removal, c->creditsOn, c, opening,
//                                                                member.displayName);
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace qm {

class ClassMemberRemoval;

// The question over a page's removal; `owner` (which holds `removal`) stays while the dialog
// shows. Answers true for "Remove from class", false for "Cancel", nothing when dismissed.
[[nodiscard]] QCoro::Task<std::optional<bool>>
showRemoveFromClassDialog(ClassMemberRemoval* removal, bool creditsOn, std::shared_ptr<void> owner,
                          quint64 opening, std::optional<QString> displayName);

} // namespace qm
