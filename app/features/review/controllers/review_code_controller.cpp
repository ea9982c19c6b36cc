#include "app/features/review/controllers/review_code_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "app/core/test_review/review_service.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcReviewCode, "qm.review.code")

constexpr int kCodeCtlStatusNotFound = 404;
constexpr int kCodeCtlStatusConflict = 409;
constexpr int kCodeCtlStatusTooMany = 429;

} // namespace

ReviewCodeController::Deps ReviewCodeController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                    Navigator* navigator)
{
    Deps deps;
    deps.review = registry.find<ReviewService>();
    if (auto auth = registry.findOrNull<AuthService>())
        deps.hasSession = [auth] { return auth->hasSession(); };
    NavigationService navigation(navigator);
    deps.replaceAll = [navigation](const QString& route) { navigation.offAllNamed(route); };
    return deps;
}

ReviewCodeController::ReviewCodeController(Deps deps) : _deps(std::move(deps)) {}

void ReviewCodeController::onInit()
{
    if (_deps.hasSession) launch(askSession(), lcReviewCode(), QStringLiteral("session check"));
}

Job<> ReviewCodeController::askSession()
{
    bool signedIn = false;
    try {
        auto ask = _deps.hasSession();
        signedIn = co_await std::move(ask);
    } catch (...) {
        signedIn = false; // a failed check counts as no session
    }
    _signedIn = signedIn;
}

void ReviewCodeController::onReady() { resumeIfJoined(); }

void ReviewCodeController::setCode(const QString& text)
{
    code.set(ReviewService::formatCode(text));
    error.set(std::nullopt);
}

bool ReviewCodeController::isComplete() const
{
    return ReviewService::normalise(code.peek()).size() == ReviewCode::length;
}

void ReviewCodeController::join()
{
    if (joining.peek()) return;
    if (!isComplete()) {
        error.set(incompleteMessage);
        return;
    }
    joining.set(true);
    error.set(std::nullopt);
    launch(joinJob(code.peek()), lcReviewCode(), QStringLiteral("review join"));
}

Job<> ReviewCodeController::joinJob(QString typed)
{
    try {
        auto joined = _deps.review->join(typed);
        co_await std::move(joined);
        joining.set(false);
        _deps.replaceAll(Routes::reviewSession);
        co_return;
    } catch (...) {
        error.set(refusalSentence(std::current_exception()));
    }
    joining.set(false);
}

void ReviewCodeController::backToLogin() { _deps.replaceAll(_signedIn ? Routes::homeFeed : Routes::login); }

bool ReviewCodeController::resumeIfJoined()
{
    if (!_deps.review->device()) return false;
    _deps.replaceAll(Routes::reviewSession);
    return true;
}

QString ReviewCodeController::refusalSentence(std::exception_ptr failure)
{
    const ApiError mapped = ApiErrorMapper::map(failure);
    if (mapped.status && !mapped.message.trimmed().isEmpty()) return mapped.message;
    std::optional<int> status;
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& http) {
        status = http.statusCode();
    } catch (...) {}
    if (status == kCodeCtlStatusNotFound) return unknownCodeMessage;
    if (status == kCodeCtlStatusConflict) return fullMessage;
    if (status == kCodeCtlStatusTooMany) return tooManyMessage;
    return mapped.message;
}

} // namespace qm
