#pragma once
// StaffInvitesController: what the staff invite-link pages have in common: the list of links,
// its loading and error state, the link just made, and the revokes in flight. A page names how
// its links are read and revoked; reading (the newest reload wins) and revoking (once per link
// until it answers, then a reload) work the same for every page. UI thread only.
#include "app/core/http/page_decoding.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/group_invite_dto.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace qm {

class StaffInvitesController : public Controller
{
public:
    Rx<bool> loading{true};
    Rx<bool> creating{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::GroupInviteDto>> invites{{}};
    // The newest load answered: only then may a page say there are no links (after a failed one
    // it cannot know).
    Rx<bool> listed{false};
    Rx<std::optional<qm::api::GroupInviteDto>> justCreated{std::nullopt};
    // The links whose revoke is in flight.
    Rx<QSet<QString>> revoking{{}};

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> revoke(qm::api::GroupInviteDto invite);
    void reload() { launch(load()); }

protected:
    // The page's links, as the server lists them.
    [[nodiscard]] virtual QCoro::Task<DecodedPage<qm::api::GroupInviteDto>> readInvites() = 0;
    // Ends one link on the server.
    [[nodiscard]] virtual QCoro::Task<> sendRevoke(QString inviteId) = 0;

private:
    quint64 _loadRun = 0;
};

} // namespace qm
