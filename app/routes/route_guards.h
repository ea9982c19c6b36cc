#pragma once
// The three guards of the route table.
//
//   entry.guards = {std::make_shared<qm::AuthGuardMiddleware>()};
//   entry.guards = {std::make_shared<qm::AuthGuardMiddleware>(), std::make_shared<qm::ChatPolicyMiddleware>()};
//   entry.guards = {std::make_shared<qm::FeatureGateMiddleware>(
//       [] { return qm::creditsEnabled(); }, qm::Routes::homeFeed, u"Credits are not available yet."_s)};
//
// AuthGuardMiddleware never holds a page back: onPageCalled starts the stored refresh-token check
// and hands the entry back. When the check answers with no token, the route on top at that
// moment decides: a signed-out route ("/login", "/review", under "/review/") stays, anything
// else is replaced, with the whole stack, by "/login". A failing check is swallowed.
//
// ChatPolicyMiddleware asks the ChatPolicyService (when one is registered) whether agreement is
// due before the route; if so, after the next event-loop turn (the page is on screen by then)
// it asks the gate to get the agreement, and ignores the answer.
//
// FeatureGateMiddleware refuses the route in redirect() when its switch (read afresh at every
// opening) is off: it answers the fallback path and, when it has a message, shows it as an
// information notice once, on the next event-loop turn.
//
// UI thread only.
#include "platform/state/router.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace qm {

class ServiceRegistry;

class AuthGuardMiddleware : public RouteGuard
{
public:
    struct Hooks
    {
        // The stored refresh token, or none; none: TokenStorageService::confirmRefreshToken.
        std::function<QCoro::Task<std::optional<QString>>()> confirmRefreshToken;
        // The path on top of the navigation stack; none: the installed navigator's.
        std::function<QString()> currentPath;
        // Replaces the whole stack with one path; none: the installed navigator.
        std::function<void(const QString&)> replaceAll;
    };

    AuthGuardMiddleware();
    explicit AuthGuardMiddleware(Hooks hooks);

    const RouteEntry* onPageCalled(const RouteEntry* entry) override;

private:
    Hooks _hooks;
};

class ChatPolicyMiddleware : public RouteGuard
{
public:
    // `registry`: where the ChatPolicyService is found (none: the process registry).
    explicit ChatPolicyMiddleware(ServiceRegistry* registry = nullptr) : _registry(registry) {}

    const RouteEntry* onPageCalled(const RouteEntry* entry) override;

private:
    ServiceRegistry* _registry;
};

class FeatureGateMiddleware : public RouteGuard
{
public:
    static inline const QString defaultFallback = QStringLiteral("/home");

    explicit FeatureGateMiddleware(std::function<bool()> isOn, QString fallback = defaultFallback,
                                   std::optional<QString> message = std::nullopt);

    std::optional<QString> redirect(const QString& path) override;

    const QString& fallback() const { return _fallback; }
    const std::optional<QString>& message() const { return _message; }

private:
    std::function<bool()> _isOn;
    QString _fallback;
    std::optional<QString> _message;
};

} // namespace qm
