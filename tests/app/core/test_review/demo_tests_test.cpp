// The demo service answers the test and review services with data their models read, so the
// tests list, a test's page and the projector's review show real content under ./dev run.
#include "app/core/test_review/review_service.h"
#include "app/core/test_review/test_service.h"

#include "demo_data.h"
#include "test_review_fixture.h"

#include "quillmere_api_client/api/auth_api.h"

#include <QImage>

#include <set>

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::testing::finish;

class TestsDemoTest : public qm::test::TestReviewTest
{
protected:
    void SetUp() override
    {
        TestReviewTest::SetUp();
        qm::test::installAuthDemo(service());
        qm::test::installTestsDemo(service());
        // Choosing questions for a new test and the projector's reveals are answered by areas of
        // their own.
        qm::test::installTestCreationDemo(service());
        qm::test::installReviewDemo(service());
        tests = std::make_shared<qm::TestService>(api<qm::api::TestsApi>(), client->transport(), boxOpener(),
                                                  &clock);
    }

    void signInAs(const char* email)
    {
        qm::api::LoginRequest login;
        login.email = QString::fromLatin1(email);
        login.password = QString::fromLatin1(qm::test::demoPassword);
        const auto answer = finish(api<qm::api::AuthApi>()->apiV1AuthLoginPost(login));
        ASSERT_TRUE(answer->succeeded()) << failureText(answer);
        ASSERT_TRUE(finish(tokens->saveTokens(*answer->value->value->accessToken,
                                              *answer->value->value->refreshToken, true))
                        ->succeeded());
    }

    template <class T>
    T succeeded(QCoro::Task<T> task)
    {
        const auto probe = finish(std::move(task));
        EXPECT_TRUE(probe->succeeded()) << failureText(probe);
        return probe->value.value_or(T{});
    }

    std::shared_ptr<qm::TestService> tests;
};

TEST_F(TestsDemoTest, TheStudentSeesTheClassTestsWithEveryKindOfQuestion)
{
    signInAs(qm::test::demoStudentEmail);
    const auto all = succeeded(tests->listTests());
    // The running tests (Physics SS2's Kinematics check among them, SS1 Chemistry's class test
    // not: she is not in that class); the ended daily tests are archived and the closed one is
    // hidden from her.
    ASSERT_EQ(all.items.size(), 8u);
    EXPECT_EQ(*all.items.front().id, u"demo-test-1"_s);
    // As many questions as its attempt holds (five: see the attempts demo), here and on its page.
    EXPECT_EQ(all.items.front().questionCount, 5);
    EXPECT_EQ(succeeded(tests->unattemptedCount()), 5);
    const auto toDo = succeeded(tests->listTests({.attempted = false, .size = 3}));
    EXPECT_EQ(toDo.total, 5);
    EXPECT_EQ(toDo.items.size(), 3u);
    const auto archived = succeeded(tests->listTests({.status = u"ARCHIVED"_s}));
    std::set<QString> archivedIds;
    for (const auto& item : archived.items)
        archivedIds.insert(*item.id);
    EXPECT_EQ(archivedIds, (std::set<QString>{u"demo-test-10"_s, u"demo-test-6"_s, u"demo-test-7"_s}));

    const qm::api::TestDetail detail = succeeded(tests->getTest(u"demo-test-1"_s));
    EXPECT_EQ(detail.canManage, false);
    ASSERT_TRUE(detail.questions.has_value());
    // Its count and its mix count the questions it lists.
    EXPECT_EQ(detail.questionCount, qint64(detail.questions->size()));
    ASSERT_TRUE(detail.difficultyMix.has_value());
    EXPECT_EQ(detail.difficultyMix->easy.value_or(0) + detail.difficultyMix->medium.value_or(0) +
                  detail.difficultyMix->hard.value_or(0),
              qint64(detail.questions->size()));
    std::set<QString> kinds;
    bool passage = false;
    bool figure = false;
    for (const qm::api::TestQuestionDto& entry : *detail.questions) {
        const qm::api::QuestionDetail& question = *entry.question;
        kinds.insert(QString::fromLatin1(wireName(*question.questionType)));
        passage = passage || question.stimulusId.has_value();
        figure = figure || question.stem->contains(u"](asset:"_s);
    }
    EXPECT_EQ(kinds, (std::set<QString>{u"MCQ"_s, u"SHORT_ANSWER"_s, u"THEORY"_s}));
    EXPECT_TRUE(passage);
    EXPECT_TRUE(figure);
    EXPECT_EQ(succeeded(tests->getTest(u"demo-test-4"_s)).lifecycle, u"ENABLED"_s);
}

TEST_F(TestsDemoTest, TheTutorRunsAReviewThatTheSharedScreenJoins)
{
    signInAs(qm::test::demoStaffEmail);
    // Biology 101's four tests and its Cells quiz, and Physics SS2's class test.
    EXPECT_EQ(succeeded(tests->listTests()).items.size(), 6u);
    // The class's tutor sits none of its tests: none is still to do.
    EXPECT_EQ(succeeded(tests->unattemptedCount()), 0);
    EXPECT_EQ(succeeded(tests->getTest(u"demo-test-2"_s)).canManage, true);
    const auto sessions = succeeded(tests->listReviewSessions(u"demo-test-2"_s));
    ASSERT_EQ(sessions.items.size(), 1u);
    EXPECT_EQ(sessions.items.front().live, true);
    EXPECT_EQ(sessions.items.front().devices->size(), 1u);

    EXPECT_FALSE(succeeded(tests->listCandidates({.spaceId = u"demo-vask-1"_s,
                                                  .scopeType = u"COURSE"_s,
                                                  .scopeId = u"c"_s,
                                                  .questionTypes = {u"MCQ"_s}}))
                     .items.empty());
    EXPECT_EQ(
        succeeded(tests->suggestQuestions(
                      {.spaceId = u"demo-vask-1"_s, .scopeType = u"COURSE"_s, .scopeId = u"c"_s, .count = 3}))
            .questions->size(),
        3u);
    const qm::ScopePreview preview = succeeded(tests->previewScopeCount(
        {.count = 10, .spaceId = u"demo-vask-1"_s, .scopeType = u"COURSE"_s, .scopeId = u"c"_s}));
    EXPECT_EQ(preview.availableQuestions, 120);
    EXPECT_EQ(preview.sources.size(), 3u);
    // A course of the class: the preview counts the questions its candidates list holds.
    const qm::ScopePreview cells = succeeded(tests->previewScopeCount(
        {.count = 10, .spaceId = u"demo-vask-1"_s, .scopeType = u"COURSE"_s, .scopeId = u"course-cells"_s}));
    EXPECT_EQ(cells.availableQuestions, succeeded(tests->listCandidates({.spaceId = u"demo-vask-1"_s,
                                                                         .scopeType = u"COURSE"_s,
                                                                         .scopeId = u"course-cells"_s}))
                                            .total);

    // The projector: no account, the code as the tutor reads it out.
    qm::ReviewService::Options options;
    options.openBox = boxOpener();
    options.clock = &clock;
    qm::ReviewService review(api<qm::api::ReviewApi>(), options);
    EXPECT_TRUE(succeeded(review.available()));
    EXPECT_TRUE(finish(review.join(u"WRONG123"_s))->failed());
    // The demo review's expiry is on the real clock.
    clock.setNowMs(QDateTime::currentMSecsSinceEpoch());
    const qm::ReviewDevice joined = succeeded(review.join(u"k7qm-4txp"_s));
    EXPECT_EQ(joined.testTitle, u"Photosynthesis check"_s);
    EXPECT_EQ(joined.questionCount, 5);
    for (qint64 position = 1; position <= joined.questionCount; ++position) {
        SCOPED_TRACE(position);
        const qm::api::ReviewQuestionDto question = succeeded(review.question(position));
        EXPECT_TRUE(question.stem.has_value());
        const qm::api::ReviewRevealDto revealed = succeeded(review.reveal(position, std::nullopt));
        EXPECT_TRUE(revealed.noAnswer.has_value());
        if (position == 5) {
            ASSERT_TRUE(question.figures.has_value());
            const auto held = succeeded(review.figure(*question.figures->front().assetId, *question.figures));
            ASSERT_TRUE(held.has_value());
            EXPECT_EQ(QImage::fromData(held->bytes, "PNG").size(), QSize(320, 160));
        }
    }
    const auto beyond = finish(review.question(6));
    EXPECT_TRUE(beyond->failed());
    EXPECT_FALSE(beyond->errorAs<qm::ReviewEndedException>().has_value());

    // A new code ends the old review: the projector learns it from its next request.
    const auto created = succeeded(tests->openReviewSession(u"demo-test-2"_s, u"BEST"_s));
    ASSERT_TRUE(created.code.has_value());
    EXPECT_TRUE(tests->reviewCode(*created.sessionId).has_value());
    EXPECT_TRUE(finish(review.question(2))->errorAs<qm::ReviewEndedException>().has_value());
    EXPECT_FALSE(review.device().has_value());
    ASSERT_TRUE(finish(tests->endReviewSession(*created.sessionId))->succeeded());
    EXPECT_FALSE(tests->reviewCode(*created.sessionId).has_value());
}

} // namespace
