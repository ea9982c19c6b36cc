// The session warm-up over the real HTTP client and a fake adapter, with fakes for the study and
// chat services: one run shared by concurrent callers, the saved-copy pass, failures that stay
// inside their task, the switches read after they were fetched, the 120 s rule on resume, and
// the e-mail verification reminder store.
#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/seams/unsent_answers.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/cache/cache_policy.h"
#include "app/core/http/api_http_client.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/seams/chat_policy_service.h"
#include "app/core/seams/chat_service.h"
#include "app/core/seams/flash_summary_source.h"
#include "app/core/seams/pending_tests_refresher.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "fake_send_adapter.h"
#include "log_capture.h"
#include "qt_printers.h"
#include "task_probe.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using qm::CachePolicy;
using qm::SessionWarmupService;
using qm::api::ApiRequest;
using qm::testing::FakeSendAdapter;
using qm::testing::LogCapture;
using qm::testing::spinUntil;
using qm::testing::watch;

const QString kWarmupMe = QStringLiteral("/api/v1/users/me");
const QString kNavigation = QStringLiteral("/api/v1/me/navigation");
const QString kFlags = QStringLiteral("/api/v1/feature-flags");

// Every call the fakes see, in order.
using WarmupJournal = std::shared_ptr<QStringList>;

class FakePendingTests : public qm::PendingTestsRefresher
{
public:
    explicit FakePendingTests(WarmupJournal journal, qm::Clock& clock)
        : _journal(std::move(journal)), _clock(clock)
    {}
    QCoro::Task<> refresh(CachePolicy policy) override
    {
        _journal->append(QStringLiteral("pending tests ") + qm::cachePolicyName(policy));
        // The server pass takes a second, so a run can be caught while it is under way.
        if (policy != CachePolicy::savedOnly) co_await _clock.sleep(1s);
    }

private:
    WarmupJournal _journal;
    qm::Clock& _clock;
};

class FakeFlash : public qm::FlashSummarySource
{
public:
    explicit FakeFlash(WarmupJournal journal) : _journal(std::move(journal)) {}
    QCoro::Task<std::optional<qm::api::FlashSummaryDto>> refreshSummary() override
    {
        _journal->append(QStringLiteral("flash summary"));
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<qm::api::FlashTodayDto>> refreshToday() override
    {
        _journal->append(QStringLiteral("flash today"));
        co_return std::nullopt;
    }

private:
    WarmupJournal _journal;
};

class FakeUnsentAnswers : public qm::UnsentAnswers
{
public:
    explicit FakeUnsentAnswers(WarmupJournal journal) : _journal(std::move(journal)) {}
    QCoro::Task<int> replayEveryAttempt() override
    {
        _journal->append(QStringLiteral("unsent answers"));
        co_return 0;
    }

private:
    WarmupJournal _journal;
};

class FakeChatPolicy : public qm::ChatPolicyService
{
public:
    explicit FakeChatPolicy(WarmupJournal journal) : _journal(std::move(journal)) {}
    QCoro::Task<qm::api::ChatPolicyDto> status(bool refresh) override
    {
        _journal->append(refresh ? QStringLiteral("chat policy refresh") : QStringLiteral("chat policy"));
        throw std::runtime_error("policy server down");
        co_return qm::api::ChatPolicyDto{};
    }

private:
    WarmupJournal _journal;
};

class FakeChat : public qm::ChatService
{
public:
    explicit FakeChat(WarmupJournal journal) : _journal(std::move(journal)) {}
    bool held = false;

    QCoro::Task<std::optional<QString>> myUserId() override { co_return std::nullopt; }
    qm::Disposer events(EventListener) override
    {
        return [] {};
    }
    qm::Rx<std::vector<qm::api::ChannelSummaryDto>>& channels() override { return _channels; }
    QCoro::Task<> restore() override
    {
        _journal->append(QStringLiteral("chat restore"));
        co_return;
    }
    void keepBadgeFresh() override { _journal->append(QStringLiteral("chat keep fresh")); }
    QCoro::Task<std::vector<qm::api::ChannelSummaryDto>> refresh() override
    {
        _journal->append(QStringLiteral("chat refresh"));
        co_return std::vector<qm::api::ChannelSummaryDto>{};
    }
    bool policyHeld() const override { return held; }

private:
    WarmupJournal _journal;
    qm::Rx<std::vector<qm::api::ChannelSummaryDto>> _channels;
};

class SessionWarmupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        qm::ApiHttpClient::Options options;
        options.adapter = adapter;
        options.registry = &registry;
        client = std::make_unique<qm::ApiHttpClient>(tokens, options);
        const auto transport = client->transport();

        qm::AuthService::Options authOptions;
        authOptions.registry = &registry;
        auth = registry.put(std::make_shared<qm::AuthService>(
            std::make_shared<qm::api::AuthApi>(transport), std::make_shared<qm::api::UsersApi>(transport),
            tokens, std::make_unique<qm::SignOutMarker>(*box), authOptions));
        wayfinding = registry.put(
            std::make_shared<qm::WayfindingService>(std::make_shared<qm::api::NavigationApi>(transport)));
        registry.put(std::make_shared<qm::FeatureFlagService>(
            std::make_shared<qm::api::FeatureFlagsApi>(transport), *box));
        registry.put<qm::PendingTestsRefresher>(std::make_shared<FakePendingTests>(journal, clock));
        registry.put<qm::FlashSummarySource>(std::make_shared<FakeFlash>(journal));
        registry.put<qm::UnsentAnswers>(std::make_shared<FakeUnsentAnswers>(journal));
        registry.put<qm::ChatPolicyService>(std::make_shared<FakeChatPolicy>(journal));
        chat = std::make_shared<FakeChat>(journal);
        registry.put<qm::ChatService>(chat);
        lifecycle = registry.put(std::make_shared<qm::AppLifecycleService>(source));
        warmup = registry.put(
            std::make_shared<SessionWarmupService>(SessionWarmupService::Options{&registry, &clock}));

        adapter->setHandler([this](const ApiRequest& r) {
            const bool saved = qm::cachePolicyOf(r.options) == CachePolicy::savedOnly;
            journal->append(r.path + QLatin1Char(' ') + qm::cachePolicyName(qm::cachePolicyOf(r.options)));
            if (networkDown && !saved) return FakeSendAdapter::answer(503);
            if (r.path == kWarmupMe && profileFails) return FakeSendAdapter::answer(500);
            if (r.path == kWarmupMe)
                return FakeSendAdapter::answer(200, R"({"id":"u1","email":"u1@example.org","roles":[]})");
            if (r.path == kNavigation)
                return FakeSendAdapter::answer(
                    200, R"({"tabs":[{"key":"manage","label":"Manage","destinations":[]}]})");
            if (r.path == kFlags) return FakeSendAdapter::answer(200, flags);
            return FakeSendAdapter::answer(404);
        });
    }

    void TearDown() override { registry.clear(); }

    // Runs one warm-up to its end (the fake pending-tests refresh takes a second on the clock).
    void warmUpFully()
    {
        auto run = watch(warmup->warmUp());
        ASSERT_TRUE(spinUntil([&] {
            clock.advance(1s);
            return run->done;
        }));
        ASSERT_TRUE(run->succeeded());
    }

    void resume() { source->post(qm::AppLifecycleEvent::resume); }

    int count(const QString& entry) const { return int(journal->count(entry)); }

    QTemporaryDir folder;
    qm::FakeClock clock;
    qm::ScopedClockOverride useClock{clock};
    qm::ServiceRegistry registry;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::TokenStorageService> tokens = std::make_shared<qm::TokenStorageService>(store);
    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<qm::ManualAppLifecycleSource> source = std::make_shared<qm::ManualAppLifecycleSource>();
    std::shared_ptr<qm::AuthService> auth;
    std::shared_ptr<qm::WayfindingService> wayfinding;
    std::shared_ptr<qm::AppLifecycleService> lifecycle;
    std::shared_ptr<FakeChat> chat;
    std::shared_ptr<SessionWarmupService> warmup;
    WarmupJournal journal = std::make_shared<QStringList>();
    QByteArray flags =
        R"({"flags":[{"key":"flash_questions","enabled":true},{"key":"daily_flash","enabled":true},)"
        R"({"key":"chat","enabled":true},{"key":"chat_policy","enabled":true}]})";
    bool networkDown = false;
    bool profileFails = false;
};

TEST_F(SessionWarmupTest, SavedCopiesFirstThenTheServerThenFlashAndChatInTurn)
{
    LogCapture log;
    warmUpFully();
    const QStringList expectedOrder = {
        kNavigation +
        QStringLiteral(" savedOnly"),
            QStringLiteral("pending tests savedOnly"),
                kWarmupMe + QStringLiteral(" standard"),
                          QStringLiteral("flash summary"),
                              QStringLiteral("flash today"),
                                  QStringLiteral("chat policy refresh"),
                                                 QStringLiteral("chat restore"),
                                                                QStringLiteral("chat keep fresh"),
                                                                               QStringLiteral("chat refresh"),
                                                                };
    qsizetype at = -1;
    for (const QString& entry : expectedOrder) {
        const qsizetype found = journal->indexOf(entry, at + 1);
        ASSERT_GT(found, at) << entry.toStdString() << " in " << journal->join(u", ").toStdString();
        at = found;
    }
    EXPECT_EQ(count(kNavigation + QStringLiteral(" standard")), 1);
    EXPECT_EQ(count(QStringLiteral("pending tests standard")), 1);
    EXPECT_EQ(count(kFlags + QStringLiteral(" standard")), 1);
    // Answers left on the device go out with the server pass, once.
    EXPECT_EQ(count(QStringLiteral("unsent answers")), 1);
    EXPECT_GT(journal->indexOf(QStringLiteral("unsent answers")),
                               journal->indexOf(QStringLiteral("pending tests savedOnly")));
    EXPECT_TRUE(auth->cachedProfile().peek().has_value());
    // The failing chat-policy status is logged and the chat task still ran.
    EXPECT_EQ(log.texts(QtWarningMsg, QStringLiteral("SessionWarmupService")).size(), 1);
    EXPECT_TRUE(log.texts(QtWarningMsg,
                          QStringLiteral("SessionWarmupService"))
                              .first()
                              .startsWith(QStringLiteral("Session warm-up: chat policy failed (non-fatal)")));
    EXPECT_FALSE(warmup->running());
    EXPECT_TRUE(warmup->finishedAtMs().has_value());
}

TEST_F(SessionWarmupTest, CallersWhileARunIsUnderWayShareIt)
{
    auto first = watch(warmup->warmUp());
    auto second = watch(warmup->warmUp());
    EXPECT_TRUE(warmup->running());
    EXPECT_FALSE(first->done);
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(1s);
        return first->done && second->done;
    }));
    EXPECT_TRUE(second->succeeded());
    EXPECT_EQ(count(QStringLiteral("pending tests savedOnly")), 1);
    EXPECT_EQ(count(QStringLiteral("pending tests standard")), 1);
    // After it ended, the next call runs again.
    warmUpFully();
    EXPECT_EQ(count(QStringLiteral("pending tests standard")), 2);
}

TEST_F(SessionWarmupTest, WithTheNetworkDownTheSavedCopiesStillFillTheStateAndEachTaskLogs)
{
    networkDown = true;
    LogCapture log;
    warmUpFully();
    ASSERT_TRUE(wayfinding->manifest().has_value()); // from the saved copy
    EXPECT_TRUE(wayfinding->hasManage().peek());
    const QStringList warnings = log.texts(QtWarningMsg, QStringLiteral("SessionWarmupService"));
    for (const char* name : {"profile", "navigation manifest", "feature flags"}) {
        const QString prefix = QStringLiteral("Session warm-up: ") + QString::fromUtf8(name) +
                                              QStringLiteral(" failed (non-fatal)");
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [&](const QString& w) { return w.startsWith(prefix); }),
                  1)
            << name;
    }
    // The switches were not fetched, so the flash and chat-policy tasks have nothing to do; the
    // chat task does not depend on a switch.
    EXPECT_EQ(count(QStringLiteral("flash summary")), 0);
    EXPECT_EQ(count(QStringLiteral("chat restore")), 1);
}

TEST_F(SessionWarmupTest, AFailingProfileFetchStopsNothingElse)
{
    profileFails = true;
    LogCapture log;
    warmUpFully();
    EXPECT_EQ(count(kFlags + QStringLiteral(" standard")), 1);
    EXPECT_EQ(count(QStringLiteral("flash summary")), 1);
    EXPECT_EQ(count(QStringLiteral("chat refresh")), 1);
    EXPECT_TRUE(log.texts(QtWarningMsg,
                          QStringLiteral("SessionWarmupService"))
                              .first()
                              .startsWith(QStringLiteral("Session warm-up: profile failed (non-fatal)")));
}

TEST_F(SessionWarmupTest, SwitchesOffAndAHeldChatNarrowTheLaterTasks)
{
    flags = R"({"flags":[{"key":"flash_questions","enabled":false},{"key":"chat","enabled":true}]})";
    chat->held = true;
    warmUpFully();
    EXPECT_EQ(count(QStringLiteral("flash summary")), 0);
    EXPECT_EQ(count(QStringLiteral("chat policy refresh")), 0);
    EXPECT_EQ(count(QStringLiteral("chat restore")), 1);
    EXPECT_EQ(count(QStringLiteral("chat keep fresh")), 1);
    EXPECT_EQ(count(QStringLiteral("chat refresh")), 0);

    // The summary alone when the daily switch is off.
    flags = R"({"flags":[{"key":"flash_questions","enabled":true}]})";
    warmUpFully();
    EXPECT_EQ(count(QStringLiteral("flash summary")), 1);
    EXPECT_EQ(count(QStringLiteral("flash today")), 0);
}

TEST_F(SessionWarmupTest, ResumesStartAWarmUpAtMostEvery120SecondsForASignedInUser)
{
    // Nobody signed in yet: a resume starts nothing.
    resume();
    EXPECT_FALSE(warmup->running());
    EXPECT_EQ(count(QStringLiteral("pending tests savedOnly")), 0);

    warmUpFully(); // caches the profile
    const int runs = count(QStringLiteral("pending tests savedOnly"));
    clock.advance(60s);
    resume();
    EXPECT_FALSE(warmup->running());
    EXPECT_EQ(count(QStringLiteral("pending tests savedOnly")), runs);

    clock.advance(61s);
    resume();
    EXPECT_TRUE(warmup->running());
    EXPECT_EQ(count(QStringLiteral("pending tests savedOnly")), runs + 1);
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(1s);
        return !warmup->running();
    }));

    // After onClose the resumes are no longer followed.
    clock.advance(200s);
    warmup->onClose();
    resume();
    EXPECT_FALSE(warmup->running());
}

TEST_F(SessionWarmupTest, ASignOutDoesNotHoldBackTheNextWarmUp)
{
    warmUpFully();
    auth->lockSession(); // the cached profile goes, as at sign-out
    clock.advance(200s);
    resume();
    EXPECT_FALSE(warmup->running()); // nobody signed in
    warmUpFully();                   // the sign-in flow's call runs fully, within 120 s or not
    EXPECT_EQ(count(QStringLiteral("pending tests standard")), 2);
}

class VerifyReminderStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default")); }
    QTemporaryDir folder;
    qm::FakeClock clock;
    qm::ScopedClockOverride useClock{clock};
    std::unique_ptr<qm::KeyValueBox> box;
};

TEST_F(VerifyReminderStoreTest, HidesForOneWeekPerUser)
{
    qm::VerifyReminderStore reminders(*box, clock);
    EXPECT_FALSE(reminders.isHidden(QStringLiteral("u1")));
    const qint64 hiddenAt = clock.nowMs();
    auto written = watch(reminders.hideForAWeek(QStringLiteral("u1")));
    ASSERT_TRUE(spinUntil([&] {
        if (!written->done) clock.advance(200ms);
        return written->done;
    }));
    EXPECT_TRUE(reminders.isHidden(QStringLiteral("u1")));
    EXPECT_FALSE(reminders.isHidden(QStringLiteral("u2")));
    clock.setNowMs(hiddenAt + (7 * 24 * 3600 + 1) * 1000LL);
    EXPECT_FALSE(reminders.isHidden(QStringLiteral("u1")));

    auto bad =
        watch(box->put(qm::VerifyReminderStore::keyPrefix + QStringLiteral("u3"), QStringLiteral("soon")));
    ASSERT_TRUE(spinUntil([&] {
        if (!bad->done) clock.advance(200ms);
        return bad->done;
    }));
    EXPECT_FALSE(reminders.isHidden(QStringLiteral("u3")));
}

} // namespace
