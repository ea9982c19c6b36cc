#pragma once
// ProductAnalyticsService: milestone events for the product team (sign-up, uploads, generated
// questions, tests started and handed in, groups joined and created).
//
//   co_await analytics->init();                          // once at start-up
//   analytics->capture(QStringLiteral("test_started"));  // from AnalyticsInterceptor
//   analytics->identify(userId);                         // AuthService, at sign-in / sign-out
//
// Product analytics is switched off in this build: `enabled` is a built-in false, no analytics
// client is set up, and capture() and identify() send nothing. The interceptor and its rule
// table still run on every successful answer, so switching it on later changes only this class.
// No state; registered permanently at start-up.
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace qm {

class ProductAnalyticsService
{
public:
    // The built-in switch of product analytics.
    static constexpr bool enabled = false;

    ProductAnalyticsService() = default;
    virtual ~ProductAnalyticsService() = default;

    // Sets up the analytics client when the switch is on; does nothing as built. Never fails:
    // a set-up failure is printed to the debug console as "[analytics] init failed: <error>".
    [[nodiscard]] virtual QCoro::Task<> init();
    // Records one event by name. Sends nothing while the switch is off.
    virtual void capture(QString event);
    // Tells which user the events belong to (none: the user was forgotten). Sends nothing
    // while the switch is off.
    virtual void identify(std::optional<QString> userId);
};

} // namespace qm
