// The background entry points: which push messages set the badge or refresh the glance, the
// periodic task's dispatcher, and the background refresh itself over the real HTTP client (with
// and without a stored session, and when the server has no glance for the user).
#include "app/core/background/glance_background.h"
#include "app/core/glance/glance_refresh_service.h"

#include "app/core/session/token_storage_service.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"

#include "fake_send_adapter.h"
#include "http_test_support.h"
#include "qt_printers.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using qm::GlanceBackgroundHooks;
using qm::GlanceSnapshot;
using qm::GlanceTileBridge;
using qm::api::ApiRequest;
using qm::testing::FakeSendAdapter;
using qm::testing::finish;

const QString kGlancePath = QStringLiteral("/api/v1/me/glance");

// What the hooks, the bridge and the listeners were asked to do, in order.
struct Trail
{
    QStringList calls;
    QList<QByteArray> documents;
    bool failRefresh = false;
};

QCoro::Task<> noteBadge(std::shared_ptr<Trail> trail, qint64 count)
{
    trail->calls.append(QStringLiteral("badge:%1").arg(count));
    co_return;
}

QCoro::Task<> noteStep(std::shared_ptr<Trail> trail, QString step, bool fail)
{
    trail->calls.append(step);
    if (fail) throw std::runtime_error("no network in the background");
    co_return;
}

QCoro::Task<> noteGlanceOn(std::shared_ptr<Trail> trail, bool on)
{
    trail->calls.append(on ? QStringLiteral("tile:on") : QStringLiteral("tile:off"));
    co_return;
}

QCoro::Task<> notePublish(std::shared_ptr<Trail> trail, QByteArray document)
{
    trail->calls.append(QStringLiteral("publish"));
    trail->documents.append(document);
    co_return;
}

QCoro::Task<> noteSnapshot(std::shared_ptr<Trail> trail, std::optional<GlanceSnapshot> snapshot)
{
    trail->calls.append(snapshot ? QStringLiteral("alerts:%1 exams").arg(snapshot->exams().size())
                                 : QStringLiteral("alerts:none"));
    co_return;
}

GlanceBackgroundHooks hooksOn(const std::shared_ptr<Trail>& trail)
{
    GlanceBackgroundHooks hooks;
    hooks.ensurePlugins = [trail] { trail->calls.append(QStringLiteral("plugins")); };
    hooks.setBadge = [trail](qint64 count) { return noteBadge(trail, count); };
    hooks.startPushCore = [trail] { return noteStep(trail, QStringLiteral("pushCore"), false); };
    hooks.refresh = [trail] { return noteStep(trail, QStringLiteral("refresh"), trail->failRefresh); };
    return hooks;
}

TEST(GlanceBackgroundMessageTest, ActsOnTheMessageType)
{
    struct Case
    {
        const char* name;
        QVariantMap data;
        QStringList calls;
    };
    const std::vector<Case> cases = {
        {"attention badge as text", {{"type", "attention"}, {"badge", "7"}}, {"plugins", "badge:7"}},
        {"attention badge as a number", {{"type", "attention"}, {"badge", 12}}, {"plugins", "badge:12"}},
        {"attention badge zero", {{"type", "attention"}, {"badge", "0"}}, {"plugins", "badge:0"}},
        {"attention without a badge", {{"type", "attention"}}, {}},
        {"attention with a badge that is no whole number", {{"type", "attention"}, {"badge", "seven"}}, {}},
        {"attention with a fractional badge", {{"type", "attention"}, {"badge", 2.5}}, {}},
        {"glance: push core first, then the refresh", {{"type", "glance"}}, {"pushCore", "refresh"}},
        {"another type", {{"type", "chat"}, {"badge", "3"}}, {}},
        {"no type", {{"badge", "3"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto trail = std::make_shared<Trail>();
        ASSERT_TRUE(finish(qm::glanceBackgroundMessage(c.data, hooksOn(trail)))->succeeded());
        EXPECT_EQ(trail->calls, c.calls);
    }
}

TEST(GlanceBackgroundMessageTest, AFailingRefreshIsSwallowed)
{
    const auto trail = std::make_shared<Trail>();
    trail->failRefresh = true;
    auto probe = finish(qm::glanceBackgroundMessage({{"type", "glance"}}, hooksOn(trail)));
    EXPECT_TRUE(probe->succeeded());
    EXPECT_EQ(trail->calls, QStringList({"pushCore", "refresh"}));
}

// A scheduler with two due tasks; it records each handler's answer.
QCoro::Task<> runDueTasks(std::shared_ptr<std::vector<bool>> answers, qm::GlanceBackgroundTaskHandler handler)
{
    const bool first = co_await handler(QStringLiteral("glanceRefresh"));
    answers->push_back(first);
    const bool second = co_await handler(QStringLiteral("somethingElse"));
    answers->push_back(second);
}

TEST(GlanceBackgroundDispatcherTest, RefreshesForItsTaskAndAnswersSuccessForEvery)
{
    for (const bool failRefresh : {false, true}) {
        SCOPED_TRACE(failRefresh ? "refresh fails" : "refresh works");
        const auto trail = std::make_shared<Trail>();
        trail->failRefresh = failRefresh;
        const auto answers = std::make_shared<std::vector<bool>>();
        qm::GlanceBackgroundScheduler scheduler = [answers](qm::GlanceBackgroundTaskHandler handler) {
            return runDueTasks(answers, std::move(handler));
        };
        ASSERT_TRUE(finish(qm::glanceBackgroundDispatcher(scheduler, hooksOn(trail)))->succeeded());
        EXPECT_EQ(trail->calls, QStringList({"refresh"}));
        EXPECT_EQ(*answers, std::vector<bool>({true, true}));
    }
}

// --- The background refresh ---

class GlanceBackgroundRefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        adapter->setHandler([this](const ApiRequest& r) {
            if (r.path == kGlancePath) return FakeSendAdapter::answer(status, body);
            return FakeSendAdapter::answer(404);
        });
    }

    void signIn()
    {
        ASSERT_TRUE(finish(
            tokens->saveTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), true))->succeeded());
    }

    qm::GlanceBackgroundRefresh parts()
    {
        const auto t = trail;
        qm::GlanceBackgroundRefresh p;
        p.tokens = tokens;
        p.examAlerts = [t](std::optional<GlanceSnapshot> s) { return noteSnapshot(t, std::move(s)); };
        p.setBadge = [t](qint64 count) { return noteBadge(t, count); };
        p.cancel = [t] { return noteStep(t, QStringLiteral("cancel"), false); };
        p.adapter = adapter;
        p.registry = &registry;
        GlanceTileBridge bridge;
        bridge.noop = false;
        bridge.setGlanceOn = [t](bool on) { return noteGlanceOn(t, on); };
        bridge.publish = [t](QString, QByteArray document) { return notePublish(t, std::move(document)); };
        p.bridge = bridge;
        p.clock = &clock;
        return p;
    }

    void run()
    {
        auto probe = finish(qm::runGlanceBackgroundRefresh(parts()));
        ASSERT_TRUE(probe->succeeded());
    }

    qm::FakeClock clock;
    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::TokenStorageService> tokens = std::make_shared<qm::TokenStorageService>(store);
    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    qm::ServiceRegistry registry;
    std::shared_ptr<Trail> trail = std::make_shared<Trail>();
    int status = 200;
    QByteArray body =
        R"({"generatedAt":"2026-03-01T07:00:00Z","exams":[)"
        R"({"eventId":"x1","occurrenceStart":"2026-03-09T09:00:00Z"}],)"
        R"("attention":{"total":5,"items":[{"kind":"disputes","count":5,"label":"5 disputes"}]}})";
};

TEST_F(GlanceBackgroundRefreshTest, WithoutASessionClearsTheTileZeroesTheBadgeAndCancels)
{
    run();
    EXPECT_EQ(adapter->countTo(kGlancePath), 0);
    EXPECT_EQ(trail->calls, QStringList({"publish", "alerts:none", "badge:0", "cancel"}));
    ASSERT_EQ(trail->documents.size(), 1);
    EXPECT_EQ(trail->documents[0], GlanceSnapshot::signedOutWidgetJson());
}

TEST_F(GlanceBackgroundRefreshTest, WithASessionFetchesAndTellsTheAlertsThenTheBadge)
{
    signIn();
    run();
    ASSERT_EQ(adapter->countTo(kGlancePath), 1);
    EXPECT_EQ(FakeSendAdapter::bearerOf(adapter->requests().front()), QByteArray("Bearer access-1"));
    EXPECT_EQ(trail->calls, QStringList({"tile:on", "publish", "alerts:1 exams", "badge:5"}));
    ASSERT_EQ(trail->documents.size(), 1);
    EXPECT_TRUE(trail->documents[0].contains(R"("staffOpen":"attention/disputes")"))
        << trail->documents[0].toStdString();
}

TEST_F(GlanceBackgroundRefreshTest, TheBadgeStaysWhenTheGlanceHasNoAttentionPart)
{
    signIn();
    body = R"({"generatedAt":"2026-03-01T07:00:00Z","unreadCount":2})";
    run();
    EXPECT_EQ(trail->calls, QStringList({"tile:on", "publish", "alerts:0 exams"}));
}

TEST_F(GlanceBackgroundRefreshTest, NoGlanceForTheUserCancelsThePeriodicTask)
{
    signIn();
    status = 404;
    body = {};
    run();
    EXPECT_EQ(trail->calls, QStringList({"tile:off", "cancel", "alerts:none"}));
}

TEST_F(GlanceBackgroundRefreshTest, AServerFailureIsSwallowed)
{
    signIn();
    status = 500;
    body = R"({"message":"down"})";
    run();
    EXPECT_TRUE(trail->calls.isEmpty()) << trail->calls.join(u',').toStdString();
}

} // namespace
