#include "app/core/deep_links/session_warmup_service.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/cache/cache_policy.h"
#include "app/core/glance/attention_center_service.h"
#include "app/core/glance/glance_refresh_service.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/notifications/desktop_notifier_service.h"
#include "app/core/notifications/notification_center_service.h"
#include "app/core/notifications/push_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/seams/chat_policy_service.h"
#include "app/core/seams/chat_service.h"
#include "app/core/seams/flash_summary_source.h"
#include "app/core/seams/pending_tests_refresher.h"
#include "app/core/seams/unsent_answers.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/storage_writes.h"
#include "platform/state/failure_text.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <functional>
#include <vector>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcWarmup, "SessionWarmupService")

const QString kFlashQuestions = QStringLiteral("flash_questions");
const QString kDailyFlash = QStringLiteral("daily_flash");
const QString kChat = QStringLiteral("chat");
const QString kChatPolicy = QStringLiteral("chat_policy");

using Work = std::function<QCoro::Task<>()>;

void logTaskFailure(const QString& name, std::exception_ptr error)
{
    qCWarning(lcWarmup).noquote() << QStringLiteral("Session warm-up: ") + name + QStringLiteral(" failed (non-fatal)") << failureText(error);
}

// Runs the work; a failure, thrown at once or later, is dropped without a log. No work: nothing.
QCoro::Task<> quietly(Work work)
{
    if (!work) co_return;
    try {
        co_await work();
    } catch (...) {}
}

// Runs the work; a failure logs "Session warm-up: <name> failed (non-fatal)" with the error.
QCoro::Task<> guard(QString name, Work work)
{
    if (!work) co_return;
    try {
        co_await work();
    } catch (...) {
        logTaskFailure(name, std::current_exception());
    }
}

// The notification centre's refresh restricted to the saved copy, when it can be; a centre whose
// refresh takes no cache policy has nothing to restore and is left to the server pass.
template <class Centre>
Work savedNotifications(std::shared_ptr<Centre> centre)
{
    if constexpr (requires(Centre & c) { c.refresh(CachePolicy::savedOnly); }) {
        return [centre] { return centre->refresh(CachePolicy::savedOnly); };
    } else {
        return {};
    }
}

template <class Centre>
Work serverNotifications(std::shared_ptr<Centre> centre)
{
    if constexpr (requires(Centre & c) { c.refresh(CachePolicy::standard); }) {
        return [centre] { return centre->refresh(CachePolicy::standard); };
    } else {
        return [centre] { return centre->refresh(); };
    }
}

// The service's operation, ignoring what it gives.
template <class T>
QCoro::Task<> dropValue(QCoro::Task<T> task)
{
    co_await task;
}

QCoro::Task<> refreshManifest(std::shared_ptr<WayfindingService> wayfinding, CachePolicy policy)
{
    co_await wayfinding->refresh(policy);
}

QCoro::Task<> fetchProfile(std::shared_ptr<AuthService> auth) { co_await auth->fetchMe(); }

QCoro::Task<> fetchFlags(std::shared_ptr<FeatureFlagService> flags) { co_await flags->fetchAndCache(); }

bool switchOn(ServiceRegistry* registry, const QString& name) { return featureEnabled(name, registry); }

// flashQuestionsEnabled: the switch service and FlashSummarySource registered and "flash_questions" on.
bool flashQuestionsOn(ServiceRegistry* registry)
{
    return registry->isRegistered<FeatureFlagService>() && registry->isRegistered<FlashSummarySource>() &&
           switchOn(registry, kFlashQuestions);
}

QCoro::Task<> flashTask(ServiceRegistry* registry)
{
    if (!flashQuestionsOn(registry)) co_return;
    const auto flash = registry->findOrNull<FlashSummarySource>();
    if (!flash) co_return;
    co_await flash->refreshSummary();
    if (flashQuestionsOn(registry) && switchOn(registry, kDailyFlash)) co_await flash->refreshToday();
}

QCoro::Task<> chatPolicyTask(ServiceRegistry* registry)
{
    if (!(switchOn(registry, kChat) && switchOn(registry, kChatPolicy))) co_return;
    const auto policy = registry->findOrNull<ChatPolicyService>();
    if (!policy) co_return;
    co_await policy->status(true);
}

QCoro::Task<> chatUnreadTask(ServiceRegistry* registry)
{
    const auto chat = registry->findOrNull<ChatService>();
    if (!chat) co_return;
    co_await chat->restore();
    chat->keepBadgeFresh();
    if (!chat->policyHeld()) co_await chat->refresh();
}

QCoro::Task<> restoreSaved(ServiceRegistry* registry)
{
    std::vector<QCoro::Task<>> tasks;
    if (auto wayfinding = registry->findOrNull<WayfindingService>())
        tasks.push_back(
            quietly([wayfinding] { return refreshManifest(wayfinding, CachePolicy::savedOnly); }));
    if (auto pending = registry->findOrNull<PendingTestsRefresher>())
        tasks.push_back(quietly([pending] { return pending->refresh(CachePolicy::savedOnly); }));
    if (auto centre = registry->findOrNull<NotificationCenterService>())
        tasks.push_back(quietly(savedNotifications(centre)));
    co_await whenAll(std::move(tasks));
}

void startWithoutWaiting(ServiceRegistry* registry)
{
    if (auto push = registry->findOrNull<PushService>()) push->start();
    if (auto notifier = registry->findOrNull<DesktopNotifierService>())
        detach(notifier->start(), lcWarmup(), QStringLiteral("start the desktop notifier"));
    if (auto glance = registry->findOrNull<GlanceRefreshService>())
        detach(glance->refresh(), lcWarmup(), QStringLiteral("glance refresh"));
    // Answers a crash or a lost connection left on the device go out without waiting for the
    // student to reopen their test.
    if (auto unsent = registry->findOrNull<UnsentAnswers>())
        detach(unsent->replayEveryAttempt(), lcWarmup(), QStringLiteral("unsent answers"));
}

QCoro::Task<> serverPass(ServiceRegistry* registry)
{
    startWithoutWaiting(registry);

    Work profile, manifest, pendingTests, notifications, attention, flags;
    if (auto auth = registry->findOrNull<AuthService>()) profile = [auth] { return fetchProfile(auth); };
    if (auto wayfinding = registry->findOrNull<WayfindingService>())
        manifest = [wayfinding] { return refreshManifest(wayfinding, CachePolicy::standard); };
    if (auto pending = registry->findOrNull<PendingTestsRefresher>())
        pendingTests = [pending] { return pending->refresh(CachePolicy::standard); };
    if (auto centre = registry->findOrNull<NotificationCenterService>())
        notifications = serverNotifications(centre);
    if (auto centre = registry->findOrNull<AttentionCenterService>())
        attention = [centre] { return centre->refresh(); };
    if (auto service = registry->findOrNull<FeatureFlagService>())
        flags = [service] { return fetchFlags(service); };

    std::vector<QCoro::Task<>> together;
    together.push_back(guard(QStringLiteral("profile"), std::move(profile)));
    together.push_back(guard(QStringLiteral("navigation manifest"), std::move(manifest)));
    together.push_back(guard(QStringLiteral("pending tests"), std::move(pendingTests)));
    together.push_back(guard(QStringLiteral("notifications"), std::move(notifications)));
    together.push_back(guard(QStringLiteral("attention"), std::move(attention)));
    together.push_back(guard(QStringLiteral("feature flags"), std::move(flags)));
    co_await whenAll(std::move(together));

    // One after another, so they see the switches just fetched.
    Work flash = [registry] { return flashTask(registry); };
    Work chatPolicy = [registry] { return chatPolicyTask(registry); };
    Work chatUnread = [registry] { return chatUnreadTask(registry); };
    co_await guard(QStringLiteral("flash"), std::move(flash));
    co_await guard(QStringLiteral("chat policy"), std::move(chatPolicy));
    co_await guard(QStringLiteral("chat unread"), std::move(chatUnread));
}

} // namespace

SessionWarmupService::SessionWarmupService() : SessionWarmupService(Options{}) {}

SessionWarmupService::SessionWarmupService(Options options)
    : _registry(options.registry ? options.registry : &ServiceRegistry::instance()),
      _clock(options.clock ? options.clock : &Clock::instance())
{}

SessionWarmupService::~SessionWarmupService()
{
    *_alive = false;
    if (_resumeWorker) _resumeWorker();
}

QCoro::Task<> SessionWarmupService::warmUp()
{
    return _running.run([this] { return runSequence(_registry, _alive, this); });
}

QCoro::Task<> SessionWarmupService::runSequence(ServiceRegistry* registry, std::shared_ptr<bool> alive,
                                                SessionWarmupService* self)
{
    try {
        co_await restoreSaved(registry);
        co_await serverPass(registry);
    } catch (...) {
        // Every step guards itself; nothing leaves the warm-up.
    }
    if (*alive) self->_finishedAt = self->_clock->elapsedMs();
}

void SessionWarmupService::onInit()
{
    if (_resumeWorker) return;
    auto lifecycle = _registry->findOrNull<AppLifecycleService>();
    if (!lifecycle) return;
    std::weak_ptr<bool> alive = _alive;
    Disposer stop = lifecycle->resumes.subscribe([this, alive](const int&) {
        if (auto held = alive.lock(); held && *held) onResume();
    });
    // The subscription keeps the lifecycle service alive until it is disposed.
    _resumeWorker = [stop, lifecycle] { stop(); };
}

void SessionWarmupService::onClose()
{
    if (_resumeWorker) std::exchange(_resumeWorker, nullptr)();
}

void SessionWarmupService::onResume()
{
    if (_finishedAt && _clock->elapsedMs() - *_finishedAt < qint64(resumeGap.count()) * 1000) return;
    const auto auth = _registry->findOrNull<AuthService>();
    if (!auth || !auth->cachedProfile().peek()) return;
    detach(warmUp(), lcWarmup(), QStringLiteral("session warm-up on resume"));
}

// --- VerifyReminderStore ---

VerifyReminderStore::VerifyReminderStore(KeyValueBox& defaultBox, Clock& clock)
    : _box(defaultBox), _clock(clock)
{}

bool VerifyReminderStore::isHidden(const QString& userId) const
{
    const QJsonValue stored = _box.get(keyPrefix + userId);
    if (!stored.isString()) return false;
    const QDateTime until = QDateTime::fromString(stored.toString(), Qt::ISODateWithMs);
    if (!until.isValid()) return false;
    return until.toMSecsSinceEpoch() > _clock.nowMs();
}

QCoro::Task<> VerifyReminderStore::hideForAWeek(QString userId)
{
    const QDateTime until =
        QDateTime::fromMSecsSinceEpoch(_clock.nowMs() + qint64(hideFor.count()) * 1000).toLocalTime();
    co_await StorageWrites::write(_box, keyPrefix + userId, until.toString(Qt::ISODateWithMs));
}

} // namespace qm
