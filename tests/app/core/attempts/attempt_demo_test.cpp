// The demo service's attempts read through the real services: the attempt in progress with its
// answers, the handed-in attempts and their results, a hand-in (and a second one that reads the
// result), and the disputes.
#include "demo_data.h"
#include "fake_service.h"
#include "local_db_test_support.h"

#include "app/core/attempts/attempt_service.h"
#include "app/core/attempts/dispute_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"

#include <gtest/gtest.h>

#include <memory>

namespace qm {
namespace {

using qm::dbtest::finish;

TEST(AttemptDemoTest, TheDemoStudentsAttemptsReadThroughTheServices)
{
    qm::test::FakeService service;
    service.start();
    qm::test::installAttemptsDemo(service);
    qm::test::installDisputesProgressDemo(service); // the student's own disputes
    dbtest::TempDatabase temp;
    ServiceRegistry registry;
    auto tokens = std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
    finish(tokens->saveTokens(QStringLiteral("access"), QStringLiteral("refresh"), true));
    ApiHttpClient::Options clientOptions;
    clientOptions.adapter = std::make_shared<NetworkSendAdapter>(QUrl(service.baseUrl()));
    clientOptions.registry = &registry;
    clientOptions.returnToSignIn = [] {};
    ApiHttpClient client(tokens, clientOptions);
    const auto transport = client.transport();
    auto attempts = std::make_shared<AttemptService>(std::make_shared<qm::api::AttemptsApi>(transport),
                                                     temp.db, transport);

    const qm::api::AttemptDetail running = finish(attempts->startOrResumeAttempt("demo-test-1"));
    EXPECT_EQ(running.id, "demo-attempt-1");
    ASSERT_TRUE(running.questions);
    EXPECT_EQ(running.questions->size(), 5u);
    EXPECT_TRUE(running.deadlineAt);
    EXPECT_EQ(finish(attempts->localAnswersFor("demo-attempt-1")).size(), 2u); // the answers given so far
    EXPECT_TRUE(finish(attempts->saveAnswerLocally("demo-attempt-1", "demo-test-1-q3", std::nullopt,
                                                   "Carbon dioxide becomes the limit.")));
    const FlashAnswer flash = finish(
        attempts->saveFlashAnswer("demo-attempt-1", std::nullopt, "demo-test-1-q4", "demo-test-1-q4-a"));
    EXPECT_EQ(flash.correct, true);

    const auto past = finish(attempts->listAttempts(std::nullopt, QStringLiteral("SUBMITTED"), 50));
    // The two handed-in class tests and the nine sittings of the study plans' gates.
    EXPECT_EQ(past.items.size(), 11u);
    const AttemptResult result = finish(attempts->getResult("demo-attempt-2"));
    EXPECT_EQ(result.score.pointsPossible, 4);
    EXPECT_EQ(result.vettingStatusByQuestion.value("demo-test-2-q3"), "UNVETTED");
    EXPECT_TRUE(finish(attempts->staffView("demo-attempt-2")).score);
    EXPECT_EQ(finish(attempts->getShareContext("demo-attempt-2")).appUrl, "https://quillmere.test/app");

    const qm::api::ScoreDto handedIn = finish(attempts->submitAttempt("demo-attempt-1"));
    EXPECT_EQ(handedIn.unscoredCount, 1);
    // The result numbers the questions from 1, in the paper's order.
    ASSERT_TRUE(handedIn.answers);
    std::vector<qint64> numbers;
    for (const auto& answer : *handedIn.answers)
        numbers.push_back(answer.position.value_or(-1));
    EXPECT_EQ(numbers, (std::vector<qint64>{1, 2, 3, 4, 5}));
    // Handed in already: the result is read instead of a failure.
    EXPECT_EQ(finish(attempts->submitAttempt("demo-attempt-1")).pointsAwarded, handedIn.pointsAwarded);

    DisputeService disputes(std::make_shared<qm::api::DisputesApi>(transport),
                            std::make_shared<qm::api::QuestionsApi>(transport),
                            std::make_shared<qm::api::SMEsApi>(transport));
    EXPECT_EQ(finish(disputes.listMine()).items.size(), 4u);
    const auto flags = finish(disputes.listForQuestion("demo-test-2-q4"));
    ASSERT_EQ(flags.items.size(), 1u);
    EXPECT_EQ(finish(disputes.vote("demo-test-2-q4", *flags.items[0].id, true)).agrees, 5);
    service.stop();
}

} // namespace
} // namespace qm
