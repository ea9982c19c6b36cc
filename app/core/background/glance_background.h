#pragma once
// The background entry points of the home-screen glance, for platforms that wake the
// application without its window: one for a push message, one for the periodic task
// "glanceRefresh". The desktop installs neither (no push message arrives and nothing registers
// the periodic task), so on the desktop only GlanceBackground::cancel is ever called, and it
// completes at once and does nothing.
//
// The entry points are portable logic over a small table of what the platform's background
// worker provides:
//
//   qm::GlanceBackgroundHooks hooks;
//   hooks.ensurePlugins = [] { registerWorkerPlugins(); };
//   hooks.setBadge = [](qint64 n) { return badge.set(n); };
//   hooks.startPushCore = [] { return pushCore.initialise(); };
//   hooks.refresh = [secure] { return qm::runGlanceBackgroundRefresh(...); };
//   co_await qm::glanceBackgroundMessage(message.data, hooks);
//   co_await qm::glanceBackgroundDispatcher(scheduler, hooks);
//
// Neither entry point ever fails: a failing hook is logged (logger "GlanceBackground", debug
// level) and swallowed.
#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <functional>

namespace qm {

class GlanceBackground
{
public:
    // The name of the periodic background task.
    static inline const QString refreshTaskName = QStringLiteral("glanceRefresh");

    // Cancels the periodic task. Nothing schedules one on the desktop: completes at once.
    [[nodiscard]] static QCoro::Task<> cancel();
};

struct GlanceBackgroundHooks
{
    // Makes sure the platform's plugins are registered for this background worker.
    std::function<void()> ensurePlugins;
    // Sets the number on the application's icon.
    std::function<QCoro::Task<>(qint64 count)> setBadge;
    // Starts the push-messaging core, which a "glance" message needs before the refresh.
    std::function<QCoro::Task<>()> startPushCore;
    // The background refresh (runGlanceBackgroundRefresh); must not fail.
    std::function<QCoro::Task<>()> refresh;
};

// A push message received in the background, from its data map:
//   "type" "attention" with a "badge" that reads as a whole number (number or text): plugins
//     registered, then the badge set to it; otherwise nothing;
//   "type" "glance": the push core started, then the background refresh;
//   any other type: nothing.
[[nodiscard]] QCoro::Task<> glanceBackgroundMessage(QVariantMap data, GlanceBackgroundHooks hooks);

// Runs one due periodic task and answers whether it succeeded.
using GlanceBackgroundTaskHandler = std::function<QCoro::Task<bool>(QString taskName)>;
// The platform's background task scheduler: runs the handler for each task that is due.
using GlanceBackgroundScheduler = std::function<QCoro::Task<>(GlanceBackgroundTaskHandler handler)>;

// The entry point of the periodic task: hands the scheduler a handler that runs the background
// refresh for "glanceRefresh" and answers true for every task, whatever its name.
[[nodiscard]] QCoro::Task<> glanceBackgroundDispatcher(GlanceBackgroundScheduler scheduler,
                                                       GlanceBackgroundHooks hooks);

} // namespace qm
