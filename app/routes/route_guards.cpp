#include "app/routes/route_guards.h"

#include "app/core/common/notice_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/seams/chat_policy_service.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

#include <exception>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcGuards, "RouteGuards")

QCoro::Task<std::optional<QString>> confirmStoredRefreshToken()
{
    auto tokens = ServiceRegistry::instance().findOrNull<TokenStorageService>();
    if (!tokens) co_return std::nullopt;
    co_return co_await tokens->confirmRefreshToken();
}

QString installedCurrentPath()
{
    Navigator* navigator = Navigator::instance();
    return navigator ? navigator->currentPath() : QString();
}

void installedReplaceAll(const QString& path)
{
    if (Navigator* navigator = Navigator::instance()) navigator->replaceAll(path);
}

// Runs `fn` on the next turn of the event loop, never inside the opening that scheduled it.
void later(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

QCoro::Task<> checkSignedIn(AuthGuardMiddleware::Hooks hooks)
{
    std::optional<QString> token;
    try {
        token = co_await hooks.confirmRefreshToken();
    } catch (const std::exception&) {
        // The token store failed or timed out: the user stays where they are.
        co_return;
    }
    if (token) co_return;
    // Judged by the route on top when the answer arrives, not by the guarded one.
    later([hooks] {
        if (Routes::isSignedOutRoute(hooks.currentPath())) return;
        hooks.replaceAll(Routes::login);
    });
}

QCoro::Task<> askChatPolicy(std::shared_ptr<ChatPolicyService> gate)
{
    co_await gate->ensureAccepted();
}

} // namespace

AuthGuardMiddleware::AuthGuardMiddleware() : AuthGuardMiddleware(Hooks{}) {}

AuthGuardMiddleware::AuthGuardMiddleware(Hooks hooks) : _hooks(std::move(hooks))
{
    if (!_hooks.confirmRefreshToken) _hooks.confirmRefreshToken = confirmStoredRefreshToken;
    if (!_hooks.currentPath) _hooks.currentPath = installedCurrentPath;
    if (!_hooks.replaceAll) _hooks.replaceAll = installedReplaceAll;
}

const RouteEntry* AuthGuardMiddleware::onPageCalled(const RouteEntry* entry)
{
    detach(checkSignedIn(_hooks), lcGuards(), QStringLiteral("sign-in check"));
    return entry;
}

const RouteEntry* ChatPolicyMiddleware::onPageCalled(const RouteEntry* entry)
{
    if (!entry) return entry;
    ServiceRegistry& registry = _registry ? *_registry : ServiceRegistry::instance();
    auto gate = registry.findOrNull<ChatPolicyService>();
    if (gate && gate->mustAgreeBefore(entry->pattern)) {
        std::weak_ptr<ChatPolicyService> weak = gate;
        later([weak] {
            if (auto alive = weak.lock()) detach(askChatPolicy(alive), lcGuards(), QStringLiteral("chat policy prompt"));
        });
    }
    return entry;
}

FeatureGateMiddleware::FeatureGateMiddleware(std::function<bool()> isOn, QString fallback,
                                             std::optional<QString> message)
    : _isOn(std::move(isOn)), _fallback(std::move(fallback)), _message(std::move(message))
{}

std::optional<QString> FeatureGateMiddleware::redirect(const QString& path)
{
    Q_UNUSED(path);
    if (_isOn && _isOn()) return std::nullopt;
    if (_message) {
        const QString message = *_message;
        later([message] { InfoNotice::show(message); });
    }
    return _fallback;
}

} // namespace qm
