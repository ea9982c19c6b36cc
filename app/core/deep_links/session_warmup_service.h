#pragma once
// SessionWarmupService: fills the signed-in user's small pieces of state quickly - first from
// the saved copies of the response cache, then from the server - without blocking any screen
// and without letting one failure stop the others.
//
//   registry.put(std::make_shared<qm::SessionWarmupService>(), {}, true);   // onInit follows resumes
//   qm::detach(warmup->warmUp(), log, u"warm-up"_s);        // splash, sign-in, tab shell
//
// One warm-up at a time: warmUp() starts one, or joins the one in progress; it never fails.
//   1. Saved copies (every GET answered only from the response cache, CachePolicy::savedOnly),
//      side by side and waited for: WayfindingService.refresh, PendingTestsService.refresh,
//      NotificationCenterService.refresh. Failures are dropped without a log.
//   2. Started without waiting: PushService.start, DesktopNotifierService.start,
//      GlanceRefreshService.refresh, UnsentAnswers.replayEveryAttempt (the attempts' answers
//      still on the device).
//   3. Side by side and waited for, each guarded: "profile" (AuthService.fetchMe),
//      "navigation manifest", "pending tests", "notifications", "attention"
//      (AttentionCenterService.refresh), "feature flags" (FeatureFlagService.fetchAndCache).
//   4. One after another, each guarded, seeing the switches just fetched: "flash"
//      (flash_questions: FlashService.refreshSummary, then with daily_flash refreshToday),
//      "chat policy" (chat + chat_policy: ChatPolicyService.status(refresh)), "chat unread"
//      (ChatService.restore, keepBadgeFresh, then refresh unless the chat is held for the policy).
// Every service is used only when registered (looked up when the warm-up runs). A guarded task's
// failure logs the warning "Session warm-up: <name> failed (non-fatal)" with the error.
//
// On resume (AppLifecycleService.resumes, followed from onInit to onClose): nothing when the last
// warm-up finished less than 120 s ago (monotonic clock); otherwise a warm-up when AuthService
// holds a signed-in user's profile. Nothing is cleared at sign-out: the 120 s rule applies only
// to resumes.
//
// VerifyReminderStore: the home feed's e-mail verification card hides its reminder for a week per
// user under "verifyReminderHiddenUntil:<userId>" (local date-time, ISO 8601).
//
// Logger "SessionWarmupService". UI thread only; the service (permanent) outlives its runs.
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/lifetime.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace qm {

class SessionWarmupService : public Lifecycle
{
public:
    // Resumes start no warm-up within this time after the last one finished.
    static constexpr std::chrono::seconds resumeGap{120};

    struct Options
    {
        // Where the services are found; none: the process registry.
        ServiceRegistry* registry = nullptr;
        // None: Clock::instance() at construction.
        Clock* clock = nullptr;
    };

    SessionWarmupService();
    explicit SessionWarmupService(Options options);
    ~SessionWarmupService() override;
    SessionWarmupService(const SessionWarmupService&) = delete;
    SessionWarmupService& operator=(const SessionWarmupService&) = delete;

    // Starts a warm-up or joins the one in progress; completes when it has finished. Never fails.
    [[nodiscard]] QCoro::Task<> warmUp();

    void onInit() override;
    void onClose() override;

    bool running() const { return _running.running(); }
    // Monotonic time (Clock::elapsedMs) at which the last warm-up finished.
    std::optional<qint64> finishedAtMs() const { return _finishedAt; }

private:
    [[nodiscard]] static QCoro::Task<> runSequence(ServiceRegistry* registry, std::shared_ptr<bool> alive,
                                                   SessionWarmupService* self);
    void onResume();

    ServiceRegistry* _registry;
    Clock* _clock;
    SharedTask<void> _running;
    std::optional<qint64> _finishedAt;
    Disposer _resumeWorker;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class VerifyReminderStore
{
public:
    static inline const QString keyPrefix = QStringLiteral("verifyReminderHiddenUntil:");
    static constexpr std::chrono::seconds hideFor{604800};

    explicit VerifyReminderStore(KeyValueBox& defaultBox, Clock& clock = Clock::instance());

    // True while the stored time for this user is later than now; false when nothing is stored
    // or the value is not a date-time.
    bool isHidden(const QString& userId) const;
    // Stores now plus 7 days for this user; completes when written.
    [[nodiscard]] QCoro::Task<> hideForAWeek(QString userId);

private:
    KeyValueBox& _box;
    Clock& _clock;
};

} // namespace qm
