// Two attempts side by side: a test closed on a bad network ("a1", whose sends fail or hang)
// and a later one ("a2"). The later test's automatic sends keep their own pace and its hand-in
// goes through; and a hand-in sends an answer whose send hangs on a cut connection itself, waiting
// for the hanging one only (a bounded while) when that fails too.
#include "attempt_test_support.h"
#include "task_probe.h"

namespace qm::attempttest {
namespace {

const QString kLater = QStringLiteral("a2");
const QString kLaterAnswers = QStringLiteral("/api/v1/attempts/a2/answers");
const QString kLaterSubmit = QStringLiteral("/api/v1/attempts/a2/submit");

class TwoAttempts : public AttemptBench
{
protected:
    void SetUp() override
    {
        AttemptBench::SetUp();
        adapter->setHandler([this](const qm::api::ApiRequest& r) { return route(r); });
    }

    qm::api::RawResponse route(const qm::api::ApiRequest& r)
    {
        if (r.path.startsWith(QStringLiteral("/api/v1/attempts/a2"))) return later(r);
        if (firstCut && r.path.startsWith(QStringLiteral("/api/v1/attempts/a1")))
            throw qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, r,
                                        QStringLiteral("connection reset"));
        return answer(r);
    }

    // The later attempt's side of the server: it keeps answers and takes one hand-in.
    qm::api::RawResponse later(const qm::api::ApiRequest& r)
    {
        const QString method = QString::fromLatin1(r.method);
        if (method == "PUT" && r.path == kLaterAnswers) {
            if (laterFailures > 0) {
                --laterFailures;
                return FakeSendAdapter::answer(503, errorBody("UNAVAILABLE"));
            }
            const QJsonObject body = QJsonDocument::fromJson(*r.body).object();
            laterHeld[body.value("questionId").toString()] = body.value("selectedOptionId").toString();
            return FakeSendAdapter::answer(200, QByteArrayLiteral("{\"correct\":true}"));
        }
        if (method == "POST" && r.path == kLaterSubmit)
            return FakeSendAdapter::answer(200,
                                           QByteArrayLiteral(R"({"attemptId":"a2","pointsAwarded":1,)"
                                                                  R"("pointsPossible":1,"percentage":100.0})"));
        return FakeSendAdapter::answer(404, errorBody("NOT_FOUND"));
    }

    bool saveLater(const QString& question, const QString& option)
    {
        return finish(service->saveAnswerLocally(kLater, question, option, std::nullopt));
    }

    bool firstCut = false;
    int laterFailures = 0;
    std::map<QString, QString> laterHeld;
};

TEST_F(TwoAttempts, AClosedTestsFailingSendsNeverSlowALaterTestsRetries)
{
    firstCut = true;
    EXPECT_FALSE(save("q1", "opt-a"));
    // The closed test's retries fail again and again: its own wait grows to 16 s.
    advance(AttemptService::firstRetryDelay);
    advance(2 * AttemptService::firstRetryDelay);
    advance(4 * AttemptService::firstRetryDelay);
    EXPECT_TRUE(service->retryScheduled(kAttempt));

    laterFailures = 1;
    EXPECT_FALSE(saveLater("q1", "b-1"));
    EXPECT_TRUE(service->retryScheduled(kLater));
    // The later test's first retry comes after its own first wait, not the other test's.
    advance(AttemptService::firstRetryDelay);
    ASSERT_TRUE(qm::testing::spinUntil([&] { return row("q1", kLater) && row("q1", kLater)->synced; }));
    EXPECT_EQ(laterHeld["q1"], "b-1");
    EXPECT_FALSE(service->retryScheduled(kLater));
    EXPECT_TRUE(service->retryScheduled(kAttempt)); // the closed test still waits on its own
    EXPECT_FALSE(row("q1")->synced);
}

TEST_F(TwoAttempts, AClosedTestsHangingSendNeverHoldsUpALaterTestsSendsOrHandIn)
{
    firstCut = true;
    EXPECT_FALSE(save("q1", "opt-a"));
    laterFailures = 1;
    EXPECT_FALSE(saveLater("q1", "b-1"));
    // The network comes back, but the closed test's next send hangs on a dead connection.
    firstCut = false;
    adapter->holdWhen([](const qm::api::ApiRequest& r) { return r.path == kAnswersPath; });
    network->markServedFromStaleCache(1min);
    network->markOnline();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return row("q1", kLater)->synced; }));
    EXPECT_EQ(laterHeld["q1"], "b-1");
    EXPECT_FALSE(row("q1")->synced); // still hanging

    // The later test is answered and handed in while the other's send still hangs.
    EXPECT_TRUE(saveLater("q2", "b-2"));
    const auto handIn = qm::testing::watch(service->submitAttempt(kLater));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return handIn->done; }));
    ASSERT_TRUE(handIn->succeeded());
    EXPECT_EQ(handIn->value->pointsAwarded, 1);

    adapter->release();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return row("q1")->synced; }));
}

TEST_F(AttemptBench, AHandInCarriesAnAnswerWhoseSendHangsOnACutConnection)
{
    finish(service->startOrResumeAttempt(kTest));
    EXPECT_TRUE(save("q1", "opt-a"));
    // The next send goes out on a connection that was cut: it hangs until it times out.
    adapter->holdWhen([once = false](const qm::api::ApiRequest& r) mutable {
        if (r.path != kAnswersPath || once) return false;
        once = true;
        return true;
    });
    const auto cut = qm::testing::watch(service->saveAnswerLocally(kAttempt, "q2", "opt-b", std::nullopt));
    settle();
    EXPECT_FALSE(cut->done);

    // The hand-in sends the answer itself on a new connection and goes through.
    const auto handIn = qm::testing::watch(service->submitAttempt(kAttempt));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return handIn->done; }, 3000));
    ASSERT_TRUE(handIn->succeeded());
    EXPECT_EQ(submits, 1);
    EXPECT_EQ((held["q2"]), (Held{"opt-b", std::nullopt}));
    EXPECT_TRUE(row("q2")->synced);
    EXPECT_EQ(finish(store.attempt(kAttempt))->status, "SUBMITTED");

    // The hanging send ends at last; nothing is sent again after the hand-in.
    adapter->release();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return cut->done; }));
    const int after = putsSent();
    advance(10min);
    EXPECT_EQ(putsSent(), after);
    EXPECT_TRUE(row("q2")->synced);
}

TEST_F(AttemptBench, AHandInOnACutConnectionWaitsABoundedWhileThenSaysWhatIsUnsent)
{
    finish(service->startOrResumeAttempt(kTest));
    // One send hangs; the connection stays down for the hand-in's own sends.
    adapter->holdWhen([once = false](const qm::api::ApiRequest& r) mutable {
        if (r.path != kAnswersPath || once) return false;
        once = true;
        return true;
    });
    const auto cut = qm::testing::watch(service->saveAnswerLocally(kAttempt, "q1", "opt-a", std::nullopt));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return adapter->countTo(kAnswersPath) == 1; })); // it hangs
    offline = true;
    const int timers = clock.pendingTimers();
    const auto handIn = qm::testing::watch(service->submitAttempt(kAttempt));
    // It waits on the clock for the send still out rather than refusing at once, but not for ever.
    ASSERT_TRUE(qm::testing::spinUntil([&] { return clock.pendingTimers() > timers || handIn->done; }));
    EXPECT_FALSE(handIn->done);
    advance(AttemptService::handInSaveWait - 1s);
    EXPECT_FALSE(handIn->done);
    advance(1s);
    ASSERT_TRUE(qm::testing::spinUntil([&] { return handIn->done; }, 3000));
    const auto error = handIn->errorAs<UnsentAnswersError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->count(), 1);
    EXPECT_EQ(submits, 0);
    offline = false;
    adapter->release();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return cut->done; }));
}

TEST_F(AttemptBench, AHandInWaitingOnACutSendGoesThroughWhenThatSendLands)
{
    finish(service->startOrResumeAttempt(kTest));
    adapter->holdWhen([once = false](const qm::api::ApiRequest& r) mutable {
        if (r.path != kAnswersPath || once) return false;
        once = true;
        return true;
    });
    const auto cut = qm::testing::watch(service->saveAnswerLocally(kAttempt, "q1", "opt-a", std::nullopt));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return adapter->countTo(kAnswersPath) == 1; })); // it hangs
    offline = true; // sending it again fails
    const int timers = clock.pendingTimers();
    const auto handIn = qm::testing::watch(service->submitAttempt(kAttempt));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return clock.pendingTimers() > timers || handIn->done; }));
    EXPECT_FALSE(handIn->done);
    offline = false;
    adapter->release(); // the first send gets through after all
    ASSERT_TRUE(qm::testing::spinUntil([&] { return handIn->done; }, 3000));
    ASSERT_TRUE(handIn->succeeded());
    EXPECT_EQ(submits, 1);
    EXPECT_EQ((held["q1"]), (Held{"opt-a", std::nullopt}));
    EXPECT_TRUE(cut->done);
}

} // namespace
} // namespace qm::attempttest
