#include "app/features/lock/controllers/lock_controller.h"

#include "app/core/app_lock/biometric_service.h"
#include "app/core/deep_links/deep_link_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QLoggingCategory>

#include <stdexcept>
#include <utility>

namespace qm {

// Kept out of the anonymous namespace: it lives in coroutine frames.
namespace lock_detail {

// Clears the flag when the prompt ends, however it ends.
struct LockPromptScope
{
    bool& flag;
    ~LockPromptScope() { flag = false; }
};

} // namespace lock_detail

using lock_detail::LockPromptScope;

namespace {

Q_LOGGING_CATEGORY(lcLock, "LockController")

} // namespace

LockController::Deps LockController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    Deps deps;
    deps.biometrics = where.find<BiometricService>();
    if (auto auth = where.findOrNull<AuthService>()) deps.lockSession = [auth] { auth->lockSession(); };
    if (auto links = where.findOrNull<DeepLinkService>())
        deps.takePendingOpenRoute = [links] { return links->takePendingOpenRoute(); };
    deps.offAllNamed = [](const QString& route, const QVariant& arguments) {
        NavigationService::instance().offAllNamed(route, arguments);
    };
    deps.toNamed = [](const QString& route) { NavigationService::instance().toNamed(route); };
    return deps;
}

LockController::LockController(Deps deps, std::optional<QString> invite, std::optional<QString> open)
    : _deps(std::move(deps)), _invite(std::move(invite)), _open(std::move(open))
{
    if (!_deps.biometrics) throw std::invalid_argument("LockController needs the biometric service");
}

bool LockController::isOpenableRoute(const QString& route)
{
    if (!route.startsWith(QLatin1Char('/'))) return false;
    const QString path = RouteTable::pathPart(route);
    for (const QString& pattern : Routes::patterns()) {
        if (!RouteTable::patternMatches(pattern, path)) continue;
        return pattern != Routes::splash && pattern != Routes::lock;
    }
    return false;
}

void LockController::onReady() { launch(attempt(), lcLock(), QStringLiteral("fingerprint unlock")); }

void LockController::retry()
{
    if (_prompting) return;
    launch(attempt(), lcLock(), QStringLiteral("fingerprint unlock"));
}

Job<> LockController::attempt()
{
    if (_prompting) co_return;
    _prompting = true;
    LockPromptScope guard{_prompting};
    phase.set(LockPhase::authenticating);
    std::shared_ptr<BiometricService> biometrics = _deps.biometrics;
    bool available = false;
    try {
        auto ask = biometrics->isAvailable();
        available = co_await std::move(ask);
    } catch (...) {
        available = false;
    }
    if (!available) {
        phase.set(LockPhase::unavailable);
        co_return;
    }
    bool passed = false;
    try {
        auto prompt = biometrics->authenticate(BiometricService::unlockReason);
        passed = co_await std::move(prompt);
    } catch (...) {
        passed = false;
    }
    if (!passed) {
        phase.set(LockPhase::failed);
        co_return;
    }
    auto next = proceed();
    co_await std::move(next);
}

Job<> LockController::proceed()
{
    std::optional<QString> pending;
    if (_deps.takePendingOpenRoute) {
        try {
            auto take = _deps.takePendingOpenRoute();
            pending = co_await std::move(take);
        } catch (...) {
            pending.reset();
        }
    }
    if (_invite && DeepLinkService::isValidInviteToken(*_invite)) {
        _deps.offAllNamed(Routes::homeFeed, QVariant());
        _deps.toNamed(DeepLinkService::groupJoinRouteFor(*_invite));
        co_return;
    }
    _deps.offAllNamed(Routes::homeFeed, QVariant());
    const std::optional<QString> route = pending ? pending : _open;
    if (!route || !isOpenableRoute(*route)) co_return;
    if (RouteTable::pathPart(*route) == Routes::homeFeed) co_return;
    _deps.toNamed(*route);
}

void LockController::usePassword()
{
    if (_deps.lockSession) _deps.lockSession();
    _deps.offAllNamed(Routes::login, QVariant());
}

} // namespace qm
