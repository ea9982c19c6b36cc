// The outbox survives being killed: a child process enqueues and flushes 200 messages against
// the fake service and is killed with SIGKILL at random moments; after the last, uninterrupted
// run the service holds every message exactly once (by client message id) and none is lost.
#include "fake_service.h"

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace {

constexpr int kMessages = 200;
constexpr int kOutboxCrashKills = 24;
constexpr int kMostRuns = 60;
constexpr int kOutboxCrashShortestRunMs = 10;
constexpr int kOutboxCrashLongestRunMs = 120;
constexpr int kOutboxCrashWireMs = 8;
constexpr int kOutboxCrashFinalRunMs = 60'000;

struct OutboxCrashReceived
{
    std::mutex mutex;
    std::map<std::string, std::string> byClientId; // what the service holds
    int posts = 0;
    int withoutClientId = 0;
};

} // namespace

TEST(ChatOutboxCrashTest, EveryMessageArrivesExactlyOnceAcrossKills)
{
    qm::test::FakeService service;
    service.start();
    auto received = std::make_shared<OutboxCrashReceived>();
    service.route("POST", "/api/v1/chat/channels/:channelId/messages",
                  [received](const qm::test::FakeRequest& r) {
                      const QJsonObject body = r.json.object();
                      const std::string clientId = body.value("clientMessageId").toString().toStdString();
                      const std::string text = body.value("body").toString().toStdString();
                      // A little time on the wire, so that kills land while sends are under way.
                      std::this_thread::sleep_for(std::chrono::milliseconds(kOutboxCrashWireMs));
                      std::lock_guard lock(received->mutex);
                      ++received->posts;
                      if (clientId.empty()) ++received->withoutClientId;
                      // Like the real service: a repeated client message id answers the first copy.
                      received->byClientId.emplace(clientId, text);
                      QJsonObject echo{{"id", QString::fromStdString("s-" + clientId)},
                                       {"channelId", QString::fromStdString(r.pathParam("channelId"))},
                                       {"clientMessageId", QString::fromStdString(clientId)},
                                       {"body", QString::fromStdString(text)}};
                      return qm::test::FakeResponse::json(200, echo);
                  });

    QTemporaryDir folder;
    const QStringList arguments{folder.path(), service.baseUrl(), QString::number(kMessages)};
    auto* random = QRandomGenerator::global();
    int killed = 0;
    for (int run = 0; run < kMostRuns && killed < kOutboxCrashKills; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(QM_CHAT_CRASH_CHILD), arguments);
        ASSERT_TRUE(child.waitForStarted());
        const int lifetime = int(random->bounded(kOutboxCrashShortestRunMs, kOutboxCrashLongestRunMs));
        if (!child.waitForFinished(lifetime)) {
            child.kill(); // SIGKILL
            child.waitForFinished();
            ++killed;
        } else {
            ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
            ASSERT_EQ(child.exitCode(), 0);
            break; // everything went out before the kill came
        }
    }
    QProcess last;
    last.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    last.start(QStringLiteral(QM_CHAT_CRASH_CHILD), arguments);
    ASSERT_TRUE(last.waitForFinished(kOutboxCrashFinalRunMs));
    ASSERT_EQ(last.exitCode(), 0);

    std::lock_guard lock(received->mutex);
    EXPECT_GE(killed, 20);
    EXPECT_EQ(received->withoutClientId, 0);
    std::multiset<std::string> bodies;
    for (const auto& [id, text] : received->byClientId)
        bodies.insert(text);
    EXPECT_EQ(bodies.size(), std::size_t(kMessages)); // no message was written twice
    for (int n = 0; n < kMessages; ++n) {
        const std::string body = "msg-" + std::to_string(n);
        EXPECT_EQ(bodies.count(body), 1u) << body;
    }
    service.stop();
}
