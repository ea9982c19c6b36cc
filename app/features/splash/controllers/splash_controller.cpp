#include "app/features/splash/controllers/splash_controller.h"

#include "app/core/app_lock/app_lock_service.h"
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/deep_links/deep_link_service.h"
#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/notifications/exam_alert_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/test_review/review_service.h"
#include "app/features/splash/controllers/session_check_ahead.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <exception>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcSplash, "SplashController")

QCoro::Task<bool> splashCheckSession(std::function<QCoro::Task<bool>()> hasSession)
{
    if (!hasSession) co_return false;
    try {
        co_return co_await withTimeout(hasSession(), SplashController::sessionCheckLimit);
    } catch (const std::exception& failure) {
        qCWarning(lcSplash) << "Session check failed or timed out:" << failure.what();
        co_return false;
    }
}

QCoro::Task<std::optional<QString>> splashTake(SplashController::OptionalText step, const char* what)
{
    if (!step) co_return std::nullopt;
    try {
        co_return co_await step();
    } catch (const std::exception& failure) {
        qCWarning(lcSplash) << what << "failed:" << failure.what();
        co_return std::nullopt;
    }
}

QCoro::Task<> splashDecideOnce(SplashController::Inputs in)
{
    // 1, 2: the session, then its warm-up.
    const bool signedIn = co_await splashCheckSession(in.hasSession);
    if (signedIn && in.warmUp) in.warmUp();

    // 3 to 5: the start link's invite and page, an exam alert's page, a joined review.
    std::optional<QString> invite =
        co_await splashTake(in.takeInviteToken, "Reading the start link's invite");
    const bool reviewJoined = in.reviewJoined && in.reviewJoined();
    std::optional<QString> open =
        co_await splashTake(in.takePendingOpenRoute, "Reading the start link's page");
    if (!open) open = co_await splashTake(in.takeLaunchRoute, "Reading the exam alert's page");
    if (!open && reviewJoined) open = Routes::reviewSession;

    // 6: the app lock.
    bool lockApplies = false;
    try {
        lockApplies = signedIn && in.lockAvailable && in.lockAvailable();
        if (lockApplies) {
            if (in.loadLock) co_await in.loadLock();
            if (in.lockForOpening) in.lockForOpening();
        }
    } catch (const std::exception& failure) {
        qCWarning(lcSplash) << "Engaging the app lock failed:" << failure.what();
    }

    // 7: the biometric lock carries the invite and the page on.
    bool biometric = false;
    try {
        biometric = signedIn && !lockApplies && in.biometricEnabled && in.biometricEnabled();
    } catch (const std::exception& failure) {
        qCWarning(lcSplash) << "Reading the biometric preference failed:" << failure.what();
    }
    if (biometric) {
        in.offAllNamed(
            Routes::lock,
            QVariantMap{{SplashController::inviteArgument, invite ? QVariant(*invite) : QVariant()},
                        {SplashController::openArgument, open ? QVariant(*open) : QVariant()}});
        co_return;
    }
    // 8: an invite.
    if (invite && !invite->isEmpty()) {
        if (signedIn) {
            in.offAllNamed(Routes::homeFeed, {});
            in.toNamed(Routes::groupJoinPath(*invite));
        } else {
            in.offAllNamed(Routes::groupJoinPath(*invite), {});
        }
        co_return;
    }
    // 9: the home feed, with the link's page on top.
    if (signedIn) {
        in.offAllNamed(Routes::homeFeed, {});
        if (open && *open != Routes::homeFeed) in.toNamed(*open);
        co_return;
    }
    // 10, 11.
    in.offAllNamed(reviewJoined ? Routes::reviewSession : Routes::login, {});
}

} // namespace

SplashController::Inputs SplashController::Inputs::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    Inputs in;
    auto auth = where.find<AuthService>();
    auto links = where.find<DeepLinkService>();
    auto biometric = where.find<BiometricPreferenceService>();
    auto warmup = where.find<SessionWarmupService>();
    // The start's check, begun before the splash was made, answers the first decision.
    if (auto ahead = where.findOrNull<SessionCheckAhead>()) {
        in.hasSession = [ahead, auth] { return ahead->take([auth] { return auth->hasSession(); }); };
    } else {
        in.hasSession = [auth] { return auth->hasSession(); };
    }
    in.warmUp = [warmup] { detach(warmup->warmUp(), lcSplash(), QStringLiteral("session warm-up")); };
    in.takeInviteToken = [links] { return links->takeInitialInviteToken(); };
    in.takePendingOpenRoute = [links] { return links->takePendingOpenRoute(); };
    if (auto alerts = where.findOrNull<ExamAlertService>())
        in.takeLaunchRoute = [alerts] { return alerts->takeLaunchRoute(); };
    if (auto lock = where.findOrNull<AppLockService>()) {
        in.lockAvailable = [lock] { return lock->available(); };
        in.loadLock = [lock] { return lock->load(); };
        in.lockForOpening = [lock] { lock->lockForOpening(); };
    }
    if (auto review = where.findOrNull<ReviewService>())
        in.reviewJoined = [review] { return review->device().has_value(); };
    in.biometricEnabled = [biometric] { return biometric->isEnabled(); };
    in.offAllNamed = [](const QString& route, const QVariant& arguments) {
        NavigationService::instance().offAllNamed(route, arguments);
    };
    in.toNamed = [](const QString& route) { NavigationService::instance().toNamed(route); };
    return in;
}

SplashController::SplashController(Inputs inputs) : _inputs(std::move(inputs)) {}

void SplashController::onReady()
{
    if (_decided) return;
    _decided = true;
    detach(decide(), lcSplash(), QStringLiteral("splash decision"));
}

QCoro::Task<> SplashController::decide()
{
    // The decision holds its inputs by value: it ends with a navigation that closes this page.
    return splashDecideOnce(_inputs);
}

} // namespace qm
