#pragma once
// GroupInvitesController: a group's invite links ("/home/group/:groupId/invites"): the first
// twenty, a new general link (member or viewer, with or without a limit of ten uses), copying,
// sharing and revoking.
//
// With shareable links on (read once, when the page opens) live links can be copied and shared
// again at any time; with them off a new link's address shows once, right after it was made, and
// "Share" opens it with the system's handler, or, when that is refused, copies it with a notice.
// "Create link" waits for the create in flight; "Revoke" sends once per invite until it answers;
// every finished create or revoke reloads, and the newest reload wins. UI thread only.
#include "app/core/shared_ui/staff_invites_controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/group_invite_dto.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ClipboardAdapter;
class GroupsService;
class InviteLinkActions;
class UrlLauncherAdapter;

class GroupInvitesController : public StaffInvitesController
{
    Q_OBJECT
public:
    static constexpr qint64 cappedUses = 10;
    static inline const QString copiedInsteadNotice =
        QStringLiteral("This link can't be opened here, so it was copied.");

    struct Deps
    {
        std::shared_ptr<GroupsService> groups;
        bool shareableLinks = false;
        // Null: the platform's.
        std::shared_ptr<ClipboardAdapter> clipboard;
        std::shared_ptr<UrlLauncherAdapter> launcher;
        std::shared_ptr<InviteLinkActions> actions;
    };

    GroupInvitesController(Deps deps, QString groupId);
    ~GroupInvitesController() override;

    const QString groupId;
    const bool shareableLinks;

    Rx<QString> roleOfNewLink{QStringLiteral("MEMBER")};
    Rx<bool> unlimitedUses{true};
    Rx<qint64> maximumUses{cappedUses};

    void onInit() override { reload(); }
    [[nodiscard]] Job<> createGeneralInvite();
    [[nodiscard]] Job<> copyLink(QString link);
    [[nodiscard]] Job<> shareLink(QString link);

    std::vector<qm::api::GroupInviteDto> liveInvites() const;
    std::vector<qm::api::GroupInviteDto> endedInvites() const;
    bool showsJustCreated() const;
    // The e-mail, else the invited user, else "General link · Member" (or "· Viewer").
    static QString titleOf(const qm::api::GroupInviteDto& invite, bool sharing);
    // "MEMBER · 3/10 uses" (" · revoked" when revoked).
    static QString plainLine(const qm::api::GroupInviteDto& invite);

protected:
    QCoro::Task<DecodedPage<qm::api::GroupInviteDto>> readInvites() override;
    QCoro::Task<> sendRevoke(QString inviteId) override;

private:
    Deps _deps;
};

} // namespace qm
