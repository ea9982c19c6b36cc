// End to end against the fake service over real HTTP: 30 answers to a handful of questions,
// some awaited and some overlapping, with the connection dropped at random (seeded) moments.
// Afterwards the service holds exactly the device's last value of every question.
#include "fake_service.h"
#include "local_db_test_support.h"

#include "app/core/attempts/attempt_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"

#include <QJsonObject>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

using qm::dbtest::finish;

constexpr int kAnswers = 30;
constexpr int kQuestions = 6;
constexpr unsigned kSeed = 20260105;
constexpr int kReplayLimitMs = 20000;

struct ServerAnswers
{
    std::mutex mutex;
    std::map<std::string, std::string> byQuestion; // question -> "option:<id>" or "text:<text>"
};

std::string valueOf(const std::optional<QString>& option, const std::optional<QString>& text)
{
    if (option) return "option:" + option->toStdString();
    return "text:" + text.value_or(QString()).toStdString();
}

TEST(AttemptEndToEndTest, TheServerEndsWithTheDevicesLastValuesDespiteDroppedConnections)
{
    qm::test::FakeService service;
    service.start();
    auto server = std::make_shared<ServerAnswers>();
    service.route("PUT", "/api/v1/attempts/:attemptId/answers", [server](const qm::test::FakeRequest& r) {
        const QJsonObject body = r.json.object();
        std::optional<QString> option;
        std::optional<QString> text;
        if (body.contains("selectedOptionId")) option = body.value("selectedOptionId").toString();
        if (body.contains("responseText")) text = body.value("responseText").toString();
        std::lock_guard lock(server->mutex);
        server->byQuestion[body.value("questionId").toString().toStdString()] = valueOf(option, text);
        return qm::test::FakeResponse::json(200, std::string("{}"));
    });

    dbtest::TempDatabase temp;
    ServiceRegistry registry;
    auto tokens = std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
    finish(tokens->saveTokens(QStringLiteral("access"), QStringLiteral("refresh"), true));
    ApiHttpClient::Options clientOptions;
    clientOptions.adapter = std::make_shared<NetworkSendAdapter>(QUrl(service.baseUrl()));
    clientOptions.registry = &registry;
    clientOptions.returnToSignIn = [] {};
    ApiHttpClient client(tokens, clientOptions);
    auto attempts = std::make_shared<AttemptService>(
        std::make_shared<qm::api::AttemptsApi>(client.transport()), temp.db, client.transport());

    std::mt19937 random(kSeed);
    std::map<std::string, std::string> deviceLast;
    std::vector<std::shared_ptr<qm::testing::TaskProbe<bool>>> overlapping;
    int dropped = 0;
    for (int n = 0; n < kAnswers; ++n) {
        const QString question = QStringLiteral("q%1").arg(int(random() % kQuestions));
        if (random() % 3 == 0) {
            // The connection goes down for the next request (Qt sends a request once more when
            // its connection closes before any answer, so two drops make one lost request).
            service.failNext("PUT", "/api/v1/attempts/:attemptId/answers", qm::test::Failure::drop(), 2);
            ++dropped;
        }
        std::optional<QString> option;
        std::optional<QString> text;
        if (random() % 2 == 0)
            option = QStringLiteral("opt-%1").arg(n);
        else
            text = QStringLiteral("answer number %1").arg(n);
        deviceLast[question.toStdString()] = valueOf(option, text);
        auto save = attempts->saveAnswerLocally(QStringLiteral("a1"), question, option, text);
        if (random() % 2 == 0) {
            overlapping.push_back(qm::testing::watch(std::move(save)));
        } else {
            const auto probe = qm::testing::watch(std::move(save));
            ASSERT_TRUE(qm::testing::spinUntil([&] { return probe->done; }, 10000));
            ASSERT_TRUE(probe->succeeded()) << "a save failed instead of keeping the answer";
        }
    }
    ASSERT_TRUE(qm::testing::spinUntil(
        [&] {
            for (const auto& probe : overlapping)
                if (!probe->done) return false;
            return true;
        },
        10000));
    for (const auto& probe : overlapping)
        EXPECT_TRUE(probe->succeeded());
    EXPECT_GT(dropped, 3);

    // Whatever a drop left behind goes out by replay (the player's retry, the timer, the network).
    ASSERT_TRUE(qm::testing::spinUntil(
        [&] { return finish(attempts->replayUnsyncedAnswers(QStringLiteral("a1"))) == 0; }, kReplayLimitMs));

    const std::vector<LocalAnswer> rows = finish(attempts->localAnswersFor(QStringLiteral("a1")));
    std::map<std::string, std::string> device;
    for (const LocalAnswer& row : rows) {
        EXPECT_TRUE(row.synced) << row.questionId.toStdString();
        device[row.questionId.toStdString()] = valueOf(row.selectedOptionId, row.responseText);
    }
    EXPECT_EQ(device, deviceLast);
    std::lock_guard lock(server->mutex);
    EXPECT_EQ(server->byQuestion, deviceLast);
    service.stop();
}

} // namespace
} // namespace qm
