// The demo attempts played through the player's controller against the fake service: the long
// timed test (sections, passages, maths, a figure) answered whole with the network dropping in
// the middle, the untimed test, and a flash session in the go flow.
#include "demo_data.h"
#include "fake_service.h"
#include "local_db_test_support.h"

#include "app/core/attempts/attempt_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/preferences/test_player_preference_service.h"
#include "app/core/session/token_storage_service.h"
#include "app/features/player/controllers/test_player_controller.h"
#include "box_settle.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "quillmere_api_client/api/attempts_api.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace qm {
namespace {

using qm::dbtest::finish;

class PlayerDemo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service.start();
        qm::test::installAttemptsDemo(service);
        finish(tokens->saveTokens(QStringLiteral("access"), QStringLiteral("refresh"), true));
        ApiHttpClient::Options options;
        options.adapter = std::make_shared<NetworkSendAdapter>(QUrl(service.baseUrl()));
        options.registry = &registry;
        options.returnToSignIn = [] {};
        client = std::make_unique<ApiHttpClient>(tokens, options);
        const auto transport = client->transport();
        attempts = std::make_shared<AttemptService>(std::make_shared<qm::api::AttemptsApi>(transport),
                                                    temp.db, transport);
        box = KeyValueBox::open(folder.path(), QStringLiteral("default"));
        preferences = std::make_shared<TestPlayerPreferenceService>(*box);
    }
    void TearDown() override
    {
        if (player) registry.remove<TestPlayerController>(player->attemptId);
        player.reset();
        qm::testing::settleBox(*box);
        service.stop();
    }

    void open(const QString& testId, const QString& attemptId, bool flash = false)
    {
        TestPlayerController::Deps deps;
        deps.testId = testId;
        deps.attemptId = attemptId;
        deps.flash = flash;
        deps.goFlow = flash;
        deps.attempts = attempts;
        deps.preferences = preferences;
        if (flash) deps.reactions = std::make_shared<VaskerReactions>();
        deps.offNamed = [this](const QString& route) { replacedBy.push_back(route); };
        deps.backOr = [](const QString&) {};
        deps.infoNotice = [](const QString&) {};
        player = std::make_shared<TestPlayerController>(deps);
        registry.put<TestPlayerController>(player, attemptId);
        ASSERT_TRUE(until([this] { return !player->loading.peek(); }));
        ASSERT_FALSE(player->error.peek()) << player->error.peek()->toStdString();
    }
    bool until(const std::function<bool()>& done, int ms = 8000) { return qm::testing::spinUntil(done, ms); }
    bool allSynced()
    {
        for (const SyncStatus status : player->syncStatus.peek())
            if (status != SyncStatus::synced) return false;
        return true;
    }
    // Answers the question: its first option, or a text.
    void answer(const qm::api::AttemptQuestionDto& question)
    {
        const QString id = question.questionId.value_or(QString());
        if (question.options && !question.options->empty())
            player->selectOption(id, question.options->front().id.value_or(QString()));
        else
            player->setResponseText(id, QStringLiteral("An answer typed in the demo."));
    }

    qm::test::FakeService service;
    dbtest::TempDatabase temp;
    ServiceRegistry registry;
    std::shared_ptr<TokenStorageService> tokens =
        std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
    std::unique_ptr<ApiHttpClient> client;
    std::shared_ptr<AttemptService> attempts;
    QTemporaryDir folder;
    std::unique_ptr<KeyValueBox> box;
    std::shared_ptr<TestPlayerPreferenceService> preferences;
    std::shared_ptr<TestPlayerController> player;
    std::vector<QString> replacedBy;
};

TEST_F(PlayerDemo, TheLongTimedTestIsAnsweredWholeThroughADroppedNetworkAndHandedIn)
{
    const qm::api::AttemptDetail started = finish(attempts->startOrResumeAttempt("demo-test-4"));
    ASSERT_TRUE(started.id);
    open("demo-test-4", *started.id);
    const auto questions = player->questions.peek();
    ASSERT_EQ(questions.size(), 8u);
    ASSERT_TRUE(player->remaining.peek().has_value()); // timed
    EXPECT_GT(*player->remaining.peek(), std::chrono::minutes(14));
    EXPECT_EQ(player->sections.peek().size(), 2u);
    EXPECT_EQ(player->sectionStartingAt(4)->name, QStringLiteral("Reading"));
    EXPECT_EQ(player->passageDetail(*questions[4].stimulusId), QStringLiteral("Questions 5–6"));
    EXPECT_EQ(player->passageGroupSize(6), 2);
    EXPECT_TRUE(questions[3].figures && !questions[3].figures->empty());
    EXPECT_TRUE(questions[0].stem->contains(QStringLiteral("\\times")));

    // Half the answers go out while the network drops.
    service.failNext("PUT", "/api/v1/attempts/:attemptId/answers", qm::test::Failure::drop(), 4);
    for (const auto& question : questions)
        answer(question);
    ASSERT_TRUE(until([this] {
        return player->syncStatus.peek().size() == 8 &&
               !player->syncStatus.peek().values().contains(SyncStatus::syncing);
    }));
    // The dropped answers went out again.
    EXPECT_GT(service.requestsTo("PUT", "/api/v1/attempts/:attemptId/answers").size(), 8u);
    EXPECT_EQ(player->answeredCount.peek(), 8);

    player->submit();
    ASSERT_TRUE(until([this] { return !replacedBy.empty(); }));
    EXPECT_EQ(replacedBy.front(),
              QStringLiteral("/home/test/demo-test-4/attempt/%1/result").arg(*started.id));
    // Every answer reached the server before the hand-in.
    const AttemptResult result = finish(attempts->getResult(*started.id));
    ASSERT_TRUE(result.score.answers);
    int given = 0;
    for (const auto& a : *result.score.answers)
        given += (a.selectedOptionId || a.responseText) ? 1 : 0;
    EXPECT_EQ(given, 8);
}

TEST_F(PlayerDemo, TheUntimedTestHasNoCountdown)
{
    const qm::api::AttemptDetail started = finish(attempts->startOrResumeAttempt("demo-test-3"));
    open("demo-test-3", *started.id);
    EXPECT_EQ(player->remaining.peek(), std::nullopt);
    EXPECT_EQ(player->questions.peek().size(), 5u);
}

TEST_F(PlayerDemo, AFlashSessionIsPlayedInTheGoFlowToItsResult)
{
    open("flash-test-1", "flash-attempt-1", /*flash=*/true);
    const auto questions = player->questions.peek();
    ASSERT_EQ(questions.size(), 5u);
    EXPECT_EQ(player->remaining.peek(), std::nullopt);
    int judged = 0;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        ASSERT_EQ(player->currentIndex.peek(), int(i));
        answer(questions[i]);
        ASSERT_TRUE(player->canGo.peek());
        player->go();
        ASSERT_TRUE(until([this] { return !player->going.peek(); }));
        judged += player->verdict.peek().has_value() ? 1 : 0;
        // The verdict stays one second, then the next question (or the hand-in).
        ASSERT_TRUE(
            until([this, i] { return player->currentIndex.peek() > int(i) || !replacedBy.empty(); }, 3000));
    }
    EXPECT_EQ(judged, 5);
    ASSERT_TRUE(until([this] { return !replacedBy.empty(); }));
    EXPECT_EQ(replacedBy.front(), QStringLiteral("/home/test/flash-test-1/attempt/flash-attempt-1/result"));
    EXPECT_TRUE(allSynced());
}

} // namespace
} // namespace qm
