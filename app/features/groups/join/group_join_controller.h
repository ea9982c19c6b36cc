#pragma once
// GroupJoinController: the page every invite link lands on ("/invite/:token"). Signed in, it
// previews the invite and joins a study group with its token, or hands a class invite on to the
// class join screen; signed out, it remembers the token for after sign-in. A token that is not a
// well-formed invite token (8 or more of A-Z a-z 0-9 _ -) is refused at once: no request, nothing
// remembered, signed in or not. "Join" sends one request at a time. The card's "Not now" and a
// refused link's "Back to Home" leave without joining. UI thread only.
#include "app/core/navigation/navigation_service.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/invite_preview_dto.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class AuthService;
class GroupsService;
class PendingInviteService;

class GroupJoinController : public Controller
{
    Q_OBJECT
public:
    static inline const QString invalidSentence =
        QStringLiteral("This invite link is invalid. Ask the group owner or coordinator for a new one.");
    static inline const QString goneSentence = QStringLiteral(
        "This invite has expired or been revoked. Ask the group owner or coordinator for a new one.");
    static inline const QString otherAccountSentence = QStringLiteral("This invite isn't for your account. Log in with the account it was sent to, or ask for a "
                       "new invite.");

    struct Deps
    {
        std::shared_ptr<AuthService> auth;
        std::shared_ptr<GroupsService> groups;
        std::shared_ptr<PendingInviteService> pending; // may be null
        NavigationService navigation;
        // Whether a session is held (null: AuthService::hasSession).
        std::function<QCoro::Task<bool>()> hasSession;
    };

    GroupJoinController(Deps deps, QString token);

    const QString token; // trimmed
    const bool wellFormed;

    Rx<bool> checkingSignIn{true};
    Rx<bool> signedIn{false};
    Rx<bool> loadingPreview{false};
    Rx<std::optional<qm::api::InvitePreviewDto>> preview{std::nullopt};
    Rx<std::optional<QString>> previewError{std::nullopt};
    Rx<bool> joining{false};
    Rx<std::optional<QString>> joinError{std::nullopt};
    Rx<bool> invalid{false};
    Rx<bool> joined{false};
    Rx<bool> awaitingApproval{false};
    Rx<std::optional<QString>> joinedGroupId{std::nullopt};

    bool isClassInvite() const { return preview() && preview()->targetType == QStringLiteral("CLASS"); }
    std::optional<QString> stageTitle() const { return preview() ? preview()->stageTitle : std::nullopt; }

    void onInit() override { launch(checkSession()); }
    [[nodiscard]] Job<> checkSession();
    [[nodiscard]] Job<> loadPreview();
    [[nodiscard]] Job<> join();
    void continueToClass();
    void openGroup();
    void goToMyGroups();
    void goToLogin();
    // The way out without joining: back to the page the link was opened over, or the home feed
    // when it was opened on its own.
    void notNow();
    // The way out of a link that cannot be used: the home feed.
    void backToHome();

private:
    Deps _deps;
};

} // namespace qm
