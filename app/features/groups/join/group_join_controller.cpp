#include "app/features/groups/join/group_join_controller.h"

#include "app/core/deep_links/deep_link_service.h"
#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/session/auth_service.h"
#include "platform/state/async.h"
#include "quillmere_api_client/src/api_exceptions.h"

namespace qm {

namespace {

std::optional<int> joinStatusOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& e) {
        return e.statusCode();
    } catch (...) {}
    return std::nullopt;
}

} // namespace

GroupJoinController::GroupJoinController(Deps deps, QString rawToken)
    : token(rawToken.trimmed()),
      wellFormed(DeepLinkService::isValidInviteToken(rawToken.trimmed())),
      _deps(std::move(deps))
{
    if (!_deps.hasSession) {
        auto auth = _deps.auth;
        _deps.hasSession = [auth]() -> QCoro::Task<bool> { return auth->hasSession(); };
    }
    if (!wellFormed) {
        // Nothing of a malformed token is sent or kept.
        checkingSignIn.set(false);
        invalid.set(true);
        previewError.set(invalidSentence);
    }
}

Job<> GroupJoinController::checkSession()
{
    if (!wellFormed) co_return;
    checkingSignIn.set(true);
    bool session = false;
    try {
        auto asking = _deps.hasSession();
        session = co_await std::move(asking);
    } catch (...) {
        session = false;
    }
    signedIn.set(session);
    checkingSignIn.set(false);
    if (session) {
        co_await loadPreview();
        co_return;
    }
    if (_deps.pending) {
        try {
            auto kept = _deps.pending->remember(token);
            co_await std::move(kept);
        } catch (...) {
            // The page still says to log in; the link can be opened again after.
        }
    }
}

Job<> GroupJoinController::loadPreview()
{
    if (!wellFormed) co_return;
    loadingPreview.set(true);
    previewError.set(std::nullopt);
    invalid.set(false);
    try {
        auto read = _deps.groups->previewInvite(token);
        qm::api::InvitePreviewDto answer = co_await std::move(read);
        preview.set(std::move(answer));
    } catch (...) {
        const auto failure = std::current_exception();
        switch (joinStatusOf(failure).value_or(0)) {
        case 404:
            invalid.set(true);
            previewError.set(invalidSentence);
            break;
        case 410:
            invalid.set(true);
            previewError.set(goneSentence);
            break;
        case 403:
            previewError.set(otherAccountSentence);
            break;
        default:
            previewError.set(ApiErrorMapper::map(failure).message);
        }
    }
    loadingPreview.set(false);
}

Job<> GroupJoinController::join()
{
    if (!wellFormed || joining.peek() || isClassInvite()) co_return;
    joining.set(true);
    joinError.set(std::nullopt);
    invalid.set(false);
    try {
        auto sent = _deps.groups->joinByToken(token);
        const JoinResult result = co_await std::move(sent);
        joined.set(true);
        awaitingApproval.set(result.awaitingApproval);
        joinedGroupId.set(result.group.id);
        if (_deps.pending) {
            auto cleared = _deps.pending->clear();
            co_await std::move(cleared);
        }
    } catch (...) {
        const auto failure = std::current_exception();
        const int status = joinStatusOf(failure).value_or(0);
        if (status == 404 || status == 410 || status == 422)
            invalid.set(true);
        else
            joinError.set(ApiErrorMapper::map(failure).message);
    }
    joining.set(false);
}

void GroupJoinController::continueToClass()
{
    const auto& shown = preview.peek();
    if (!shown || !shown->classSpaceId || shown->classSpaceId->isEmpty()) return;
    if (_deps.pending) detach(_deps.pending->clear(), QStringLiteral("forget the invite"));
    _deps.navigation.toNamed(Routes::classJoinViaInvitePath(*shown->classSpaceId, token));
}

void GroupJoinController::openGroup()
{
    const auto& id = joinedGroupId.peek();
    if (id && !id->isEmpty()) _deps.navigation.toNamed(Routes::groupDetailPath(*id));
}

void GroupJoinController::goToMyGroups() { _deps.navigation.toNamed(Routes::groups); }

void GroupJoinController::goToLogin() { _deps.navigation.toNamed(Routes::login); }

void GroupJoinController::notNow() { _deps.navigation.backOr(Routes::homeFeed); }

void GroupJoinController::backToHome() { _deps.navigation.toRoot(Routes::homeFeed); }

} // namespace qm
