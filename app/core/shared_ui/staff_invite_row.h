#pragma once
// One invite link as a card on the staff invite screens (classes and groups):
//
//   auto* row = new qm::StaffInviteRow(invite, QStringLiteral("General link"),
//       [c](QString link) { c->copyLink(link); }, [c](QString link) { c->shareLink(link); },
//       [c, invite] { c->revoke(invite); }, [c] { c->createLink(); });   // the last may be empty
//
// The top line holds the label and the link's state: "Live" (green) for a link that can be
// handed on, "Can't show" (amber) for a live link made before links could be shown again, or why
// an ended link stopped (hint colour). Under it the usage line, or for "Can't show" what to do.
// A link that has not ended offers "Copy" and "Share" (on its share address) when it can be
// handed on, else "Make a new link" when that action is given; then "Revoke" in red. Ended links
// have no buttons and are drawn dimmed. Copy and share get the share address (empty when absent).
#include "quillmere_api_client/model/group_invite_dto.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace qm {

class StaffInviteRow : public QWidget
{
    Q_OBJECT
public:
    // Ended: not live. Shareable: live with a share address. Can't show: live without one.
    enum class State { ended, shareable, cannotShow };
    static State stateOf(const qm::api::GroupInviteDto& invite);

    using LinkAction = std::function<void(QString link)>;

    StaffInviteRow(const qm::api::GroupInviteDto& invite, const QString& label, LinkAction copy,
                   LinkAction share, std::function<void()> revoke, std::function<void()> makeNew = {},
                   QWidget* parent = nullptr);

    State state() const { return _state; }

private:
    State _state;
};

} // namespace qm
