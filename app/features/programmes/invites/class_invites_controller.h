#pragma once
// ClassInvitesController: "Invite links" ("/home/class/:spaceId/invites") for class staff. It
// lists the class's links (the first fifty), makes new ones (with or without a use limit),
// revokes them, and copies or shares a link.
//
// A link opened by a student leads to the ordinary join screen; it admits nobody by itself.
// With shareable links on (read once, when the controller is made), live links that carry a
// share address can be copied and shared again; with them off only the link just made can be,
// so its card stays until it is revoked or the page closes.
//
// One request per press: "Create link" and "Make a new link" wait for the create in flight, and
// "Revoke" waits for the revoke of the same link. Every finished create or revoke reloads the
// list; the newest reload wins.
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
class InviteLinkActions;
class ProgrammesService;
class UrlLauncherAdapter;

class ClassInvitesController : public StaffInvitesController
{
    Q_OBJECT
public:
    static constexpr qint64 startingMaxJoins = 10;

    struct Deps
    {
        std::shared_ptr<ProgrammesService> programmes;
        bool shareableLinks = false;
        // Null: the platform's.
        std::shared_ptr<ClipboardAdapter> clipboard;
        std::shared_ptr<UrlLauncherAdapter> launcher;
        std::shared_ptr<InviteLinkActions> actions;
    };

    ClassInvitesController(Deps deps, QString spaceId);
    ~ClassInvitesController() override;

    const QString spaceId;
    const bool shareableLinks;

    Rx<bool> anyoneCanJoin{true};
    Rx<qint64> maxJoins{startingMaxJoins};

    void onInit() override;
    [[nodiscard]] Job<> createLink();
    [[nodiscard]] Job<> copyLink(QString link);
    [[nodiscard]] Job<> shareLink(QString link);

    void lowerMaxJoins();
    void raiseMaxJoins();
    bool canLowerMaxJoins() const { return maxJoins() >= 2; }

    std::vector<qm::api::GroupInviteDto> liveInvites() const;
    std::vector<qm::api::GroupInviteDto> endedInvites() const;
    bool showsJustCreated() const;
    // The just-made link's text: its address, else its token; empty with neither.
    static QString linkOf(const qm::api::GroupInviteDto& invite);
    // "For <email>" or "General link".
    static QString labelOf(const qm::api::GroupInviteDto& invite);
    // A link for everyone may be remade; one for a named person or address may not.
    static bool isGeneral(const qm::api::GroupInviteDto& invite);

protected:
    QCoro::Task<DecodedPage<qm::api::GroupInviteDto>> readInvites() override;
    QCoro::Task<> sendRevoke(QString inviteId) override;

private:
    Deps _deps;
};

} // namespace qm
