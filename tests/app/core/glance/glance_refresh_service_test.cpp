// The glance refresh over the real HTTP client and a fake adapter: the desktop's bridge that
// asks nothing, the 300 s throttle and forced refreshes, publication and its order, the server
// having no glance, failures, one refresh at a time, the generation rule at clear(), the
// signed-in check, and listeners that fail.
#include "app/core/glance/glance_refresh_service.h"

#include "app/core/glance/glance_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"

#include "fake_send_adapter.h"
#include "http_test_support.h"
#include "log_capture.h"
#include "qt_printers.h"

#include "test_client.h"
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using qm::GlanceRefreshService;
using qm::GlanceSnapshot;
using qm::GlanceTileBridge;
using qm::api::ApiRequest;
using qm::testing::FakeSendAdapter;
using qm::testing::finish;
using qm::testing::spinUntil;
using qm::testing::startTask;

const QString kGlance = QStringLiteral("/api/v1/me/glance");
const QString kCategory = QStringLiteral("GlanceRefreshService");

QByteArray glanceJson(int unread)
{
    return QStringLiteral(R"({"generatedAt":"2026-03-01T07:00:00Z","events":[],"exams":[],)"
                          R"("pendingTestCount":0,"unreadCount":%1})")
                              .arg(unread)
                              .toUtf8();
}

// Everything the bridge, the feature routines and the listeners saw, in order.
struct GlanceJournal
{
    QStringList calls;
    QList<QPair<QString, QByteArray>> published;
    bool failPublish = false;
};

QCoro::Task<> recordGlanceOn(std::shared_ptr<GlanceJournal> journal, bool on)
{
    journal->calls.append(on ? QStringLiteral("on") : QStringLiteral("off"));
    co_return;
}

QCoro::Task<> recordPublish(std::shared_ptr<GlanceJournal> journal, QString key, QByteArray document)
{
    if (journal->failPublish) throw std::runtime_error("tile store unavailable");
    journal->calls.append(QStringLiteral("publish"));
    journal->published.append({key, document});
    co_return;
}

QCoro::Task<> recordCall(std::shared_ptr<GlanceJournal> journal, QString what)
{
    journal->calls.append(what);
    co_return;
}

QCoro::Task<> recordSnapshot(std::shared_ptr<GlanceJournal> journal, QString name,
                             std::optional<GlanceSnapshot> snapshot, bool fail)
{
    journal->calls.append(name + QLatin1Char(':') +
                          (snapshot ? QString::number(snapshot->unreadCount()) : QStringLiteral("none")));
    if (fail) throw std::runtime_error("listener broke");
    co_return;
}

QCoro::Task<bool> answerSignedIn(std::shared_ptr<bool> signedIn) { co_return *signedIn; }

class GlanceRefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client = qm::testing::makeTestClient(tokens, adapter, &registry);
        glance = std::make_shared<qm::GlanceService>(
            std::make_shared<qm::api::GlanceApi>(client->transport()), &clock);
        adapter->setHandler([this](const ApiRequest& r) {
            if (r.path == kGlance) return FakeSendAdapter::answer(status, body);
            return FakeSendAdapter::answer(404);
        });
    }

    GlanceTileBridge recordingBridge()
    {
        GlanceTileBridge bridge;
        bridge.noop = false;
        const auto j = journal;
        bridge.setGlanceOn = [j](bool on) { return recordGlanceOn(j, on); };
        bridge.publish = [j](QString key, QByteArray document) {
            return recordPublish(j, std::move(key), std::move(document));
        };
        return bridge;
    }

    // A refresh service on the recording bridge, with both feature routines and two listeners.
    std::shared_ptr<GlanceRefreshService> make(bool withSignedInCheck = false)
    {
        const auto j = journal;
        GlanceRefreshService::Options options;
        options.bridge = recordingBridge();
        options.clock = &clock;
        options.onFeatureOn = [j] { return recordCall(j, QStringLiteral("featureOn")); };
        if (withSignedInCheck) {
            const auto s = signedIn;
            options.stillSignedIn = [s] { return answerSignedIn(s); };
        }
        auto service = std::make_shared<GlanceRefreshService>(
            glance, [j] { return recordCall(j, QStringLiteral("featureOff")); }, options);
        addListeners(*service);
        return service;
    }

    void addListeners(GlanceRefreshService& service)
    {
        const auto j = journal;
        const auto failFirst = failFirstListener;
        service.onSnapshot([j, failFirst](std::optional<GlanceSnapshot> s) {
            return recordSnapshot(j, QStringLiteral("first"), std::move(s), *failFirst);
        });
        service.onSnapshot([j](std::optional<GlanceSnapshot> s) {
            return recordSnapshot(j, QStringLiteral("second"), std::move(s), false);
        });
    }

    void answer(int newStatus, QByteArray newBody = {})
    {
        status = newStatus;
        body = std::move(newBody);
    }

    void refresh(GlanceRefreshService& service, bool force = false)
    {
        auto probe = finish(service.refresh(force));
        ASSERT_TRUE(probe->succeeded());
    }

    int requests() const { return adapter->countTo(kGlance); }

    qm::FakeClock clock;
    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::TokenStorageService> tokens = std::make_shared<qm::TokenStorageService>(store);
    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    qm::ServiceRegistry registry;
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<qm::GlanceService> glance;
    std::shared_ptr<GlanceJournal> journal = std::make_shared<GlanceJournal>();
    std::shared_ptr<bool> signedIn = std::make_shared<bool>(true);
    std::shared_ptr<bool> failFirstListener = std::make_shared<bool>(false);
    int status = 200;
    QByteArray body = glanceJson(3);
};

TEST_F(GlanceRefreshTest, TheDesktopBridgeNeverAsksTheServer)
{
    GlanceRefreshService service(glance, {});
    addListeners(service);
    refresh(service, true);
    refresh(service);
    EXPECT_EQ(requests(), 0);
    EXPECT_EQ(service.snapshot().peek(), std::nullopt);
    EXPECT_TRUE(journal->calls.isEmpty());

    // Clearing still tells the listeners that there is no snapshot.
    ASSERT_TRUE(finish(service.clear())->succeeded());
    EXPECT_EQ(journal->calls, QStringList({"first:none", "second:none"}));
}

TEST_F(GlanceRefreshTest, AsksAtMostOnceIn300SecondsUnlessForced)
{
    auto service = make();
    refresh(*service);
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(adapter->requests().front().method, QByteArray("GET"));

    clock.advance(100s);
    refresh(*service);
    EXPECT_EQ(requests(), 1);

    refresh(*service, true);
    EXPECT_EQ(requests(), 2);

    clock.advance(299s);
    refresh(*service);
    EXPECT_EQ(requests(), 2);
    clock.advance(1s);
    refresh(*service);
    EXPECT_EQ(requests(), 3);
}

TEST_F(GlanceRefreshTest, PublishesTheSnapshotThenTellsTheListenersInOrder)
{
    auto service = make();
    refresh(*service);

    ASSERT_TRUE(service->snapshot().peek().has_value());
    EXPECT_EQ(service->snapshot().peek()->unreadCount(), 3);
    EXPECT_EQ(journal->calls, QStringList({"on", "featureOn", "publish", "first:3", "second:3"}));
    ASSERT_EQ(journal->published.size(), 1);
    EXPECT_EQ(journal->published[0].first, QStringLiteral("glance_snapshot"));
    EXPECT_EQ(journal->published[0].second, service->snapshot().peek()->toWidgetJson());
}

TEST_F(GlanceRefreshTest, NoGlanceForTheUserTurnsTheTileOffAndKeepsTheLastSnapshot)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
    };
    for (const Case& c :
         {Case{"not found", 404, {}}, Case{"no body", 200, {}}, Case{"no content", 204, {}}}) {
        SCOPED_TRACE(c.name);
        journal->calls.clear();
        answer(200, glanceJson(5));
        auto service = make();
        refresh(*service);
        journal->calls.clear();

        answer(c.status, c.body);
        refresh(*service, true);
        EXPECT_EQ(journal->calls, QStringList({"off", "featureOff", "first:none", "second:none"}));
        ASSERT_TRUE(service->snapshot().peek().has_value());
        EXPECT_EQ(service->snapshot().peek()->unreadCount(), 5);

        // The throttle starts from this answer.
        const int asked = requests();
        clock.advance(200s);
        refresh(*service);
        EXPECT_EQ(requests(), asked);
    }
}

TEST_F(GlanceRefreshTest, AFailedRefreshIsLoggedAndChangesNothing)
{
    qm::testing::LogCapture log(QStringLiteral("GlanceRefreshService.debug=true"));
    auto service = make();
    refresh(*service);
    journal->calls.clear();

    clock.advance(200s);
    answer(500, R"({"message":"down"})");
    refresh(*service, true);
    EXPECT_TRUE(journal->calls.isEmpty());
    ASSERT_TRUE(service->snapshot().peek().has_value());
    EXPECT_EQ(service->snapshot().peek()->unreadCount(), 3);
    const QStringList lines = log.texts(QtDebugMsg, kCategory);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("Glance refresh failed; widget keeps its last snapshot: ")))
        << lines[0].toStdString();

    // A failure does not restart the throttle: 300 s after the last answer the next refresh asks.
    clock.advance(100s);
    answer(200, glanceJson(4));
    refresh(*service);
    EXPECT_EQ(service->snapshot().peek()->unreadCount(), 4);
}

TEST_F(GlanceRefreshTest, CallersShareTheRefreshThatIsRunning)
{
    auto service = make();
    adapter->holdWhen([](const ApiRequest& r) { return r.path == kGlance; });
    auto first = startTask(service->refresh());
    auto forced = startTask(service->refresh(true));
    ASSERT_TRUE(spinUntil([this] { return requests() == 1; }));
    EXPECT_FALSE(first->done);
    EXPECT_FALSE(forced->done);

    adapter->release();
    ASSERT_TRUE(spinUntil([&] { return first->done && forced->done; }));
    EXPECT_TRUE(first->succeeded());
    EXPECT_TRUE(forced->succeeded());
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(journal->calls.count(QStringLiteral("publish")), 1);
}

TEST_F(GlanceRefreshTest, AnAnswerArrivingAfterClearIsNotPublished)
{
    auto service = make();
    adapter->holdWhen([](const ApiRequest& r) { return r.path == kGlance; });
    auto late = startTask(service->refresh());
    ASSERT_TRUE(spinUntil([this] { return requests() == 1; }));

    ASSERT_TRUE(finish(service->clear())->succeeded());
    adapter->release();
    ASSERT_TRUE(spinUntil([&] { return late->done; }));

    EXPECT_EQ(service->snapshot().peek(), std::nullopt);
    EXPECT_EQ(journal->calls, QStringList({"publish", "first:none", "second:none"}));
    ASSERT_EQ(journal->published.size(), 1);
    EXPECT_EQ(journal->published[0].second, GlanceSnapshot::signedOutWidgetJson());

    // The stale run started no throttle: the next session's refresh asks at once.
    refresh(*service);
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(service->snapshot().peek()->unreadCount(), 3);
}

TEST_F(GlanceRefreshTest, ClearPublishesTheSignedOutDocumentAndForgetsTheThrottle)
{
    qm::testing::LogCapture log(QStringLiteral("GlanceRefreshService.debug=true"));
    auto service = make();
    refresh(*service);
    journal->calls.clear();

    ASSERT_TRUE(finish(service->clear())->succeeded());
    EXPECT_EQ(service->snapshot().peek(), std::nullopt);
    EXPECT_EQ(journal->calls, QStringList({"publish", "first:none", "second:none"}));
    EXPECT_EQ(journal->published.back(),
              qMakePair(QStringLiteral("glance_snapshot"), GlanceSnapshot::signedOutWidgetJson()));

    refresh(*service);
    EXPECT_EQ(requests(), 2);

    // A bridge that cannot take the document is logged; the listeners still hear of it.
    journal->calls.clear();
    journal->failPublish = true;
    auto cleared = finish(service->clear());
    EXPECT_TRUE(cleared->succeeded());
    EXPECT_EQ(journal->calls, QStringList({"first:none", "second:none"}));
    const QStringList lines = log.texts(QtDebugMsg, kCategory);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.back().startsWith(QStringLiteral("Could not clear the widget: ")))
                << lines.back().toStdString();
}

TEST_F(GlanceRefreshTest, NothingIsPublishedWhenTheSessionIsGone)
{
    auto service = make(/*withSignedInCheck=*/true);
    *signedIn = false;
    refresh(*service, true);
    EXPECT_EQ(requests(), 1);
    EXPECT_TRUE(journal->calls.isEmpty());
    EXPECT_EQ(service->snapshot().peek(), std::nullopt);

    *signedIn = true;
    refresh(*service, true);
    EXPECT_EQ(journal->calls, QStringList({"on", "featureOn", "publish", "first:3", "second:3"}));
}

TEST_F(GlanceRefreshTest, AFailingListenerDoesNotStopTheNext)
{
    qm::testing::LogCapture log(QStringLiteral("GlanceRefreshService.debug=true"));
    *failFirstListener = true;
    auto service = make();
    refresh(*service);
    EXPECT_EQ(journal->calls, QStringList({"on", "featureOn", "publish", "first:3", "second:3"}));
    ASSERT_TRUE(service->snapshot().peek().has_value());
    const QStringList lines = log.texts(QtDebugMsg, kCategory);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QStringLiteral("Glance listener failed: listener broke"));
}

} // namespace
