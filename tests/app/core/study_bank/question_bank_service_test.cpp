// The question bank: the request each operation sends (first page of active questions, keys
// only when given, trimming rules, flag bodies), answers without what they need, and the
// signed figure addresses remembered until shortly before they expire.
#include "app/core/organisation/service_answers.h"
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/clock.h"

#include "bank_fixture.h"

#include <QTimeZone>

namespace {

using qm::test::dropValue;
using qm::testing::finish;

class QuestionBankServiceTest : public qm::test::QuestionBankTest
{
protected:
    void SetUp() override
    {
        QuestionBankTest::SetUp();
        bank = makeBank(&clock);
    }

    qm::FakeClock clock{QDateTime(QDate(2026, 12, 17), QTime(9, 0), QTimeZone::utc())};
    std::unique_ptr<qm::QuestionBankService> bank;
};

const std::string kBankQuestion = R"({"id":"q1","stem":"What is 2+2?"})";
const std::string kFix = R"({"id":"f1","questionId":"q1","status":"PENDING"})";

TEST_F(QuestionBankServiceTest, RequestsCarryWhatTheCallerGave)
{
    auto* b = bank.get();
    qm::QuestionBankService::QuestionFilter onlyModule;
    onlyModule.moduleId = QStringLiteral("m1");
    qm::QuestionBankService::NewQuestion question;
    question.spaceId = QStringLiteral("s1");
    question.courseId = QStringLiteral("c1");
    question.stem = QStringLiteral("  Name the capital of Peru.  ");
    qm::api::CreateQuestionOptionRequest option;
    option.body = QStringLiteral("Lima");
    option.correct = true;
    question.options = {option};
    qm::QuestionBankService::FixDecision decision;
    decision.scope = QStringLiteral("QUESTION");
    decision.approve = true;
    decision.note = QStringLiteral("   ");
    expectShapes({
        {"questions: the first page of active ones, filters only when given",
         [b, onlyModule] { return dropValue(b->listQuestions(20, QStringLiteral("s1"), onlyModule)); },
         "GET",
         "/api/v1/questions",
         "/api/v1/questions",
         {{"spaceId", "s1"}, {"moduleId", "m1"}, {"status", "ACTIVE"}, {"page", "0"}, {"size", "20"}},
         {"courseId", "knowledgePointId", "resourceId", "subtopicId"},
         std::nullopt,
         200,
         R"({"items":[],"page":0,"totalElements":0,"totalPages":0})"},
        {"a new question never names a difficulty and is not offered to the library by default",
         [b, question] { return dropValue(b->createQuestion(question)); },
         "POST",
         "/api/v1/questions",
         "/api/v1/questions",
         {},
         {},
         R"({"spaceId":"s1","courseId":"c1","stem":"  Name the capital of Peru.  ",
             "options":[{"body":"Lima","correct":true}],"proposeToLibrary":false})",
         201,
         kBankQuestion},
        {"a flag proposing no answer sends no option",
         [b] {
             return dropValue(b->flagQuestion(QStringLiteral("q1"), std::nullopt, QStringLiteral("INCORRECT_ANSWER"), true, QStringLiteral("o2")));
         },
         "POST",
         "/api/v1/questions/:id/flags",
         "/api/v1/questions/q1/flags",
         {},
         {},
         R"({"reasonCode":"INCORRECT_ANSWER","proposedNone":true})",
         201,
         R"({"id":"fl1"})"},
        {"a flag proposing an option",
         [b] {
             return dropValue(b->flagQuestion(QStringLiteral("q1"), QStringLiteral("Looks wrong"), QStringLiteral("TYPO"), false, QStringLiteral("o2")));
         },
         "POST",
         "/api/v1/questions/:id/flags",
         "/api/v1/questions/q1/flags",
         {},
         {},
         R"({"reasonCode":"TYPO","comment":"Looks wrong","proposedOptionId":"o2"})",
         201,
         R"({"id":"fl1"})"},
        {"a removal request sends its reason trimmed",
         [b] { return b->requestRemoval(QStringLiteral("q1"), QStringLiteral("  duplicate  ")); },
         "POST",
         "/api/v1/questions/:id/removal-requests",
         "/api/v1/questions/q1/removal-requests",
         {},
         {},
         R"({"reason":"duplicate"})",
         201,
         R"({"id":"r1"})"},
        {"the pool keeps the order of the ids",
         [b] {
             return dropValue(
                 b->setPool({QStringLiteral("q2"), QStringLiteral("q1")}, QStringLiteral("RESERVED")));
         },
         "PUT",
         "/api/v1/questions/pool",
         "/api/v1/questions/pool",
         {},
         {},
         R"({"questionIds":["q2","q1"],"pool":"RESERVED"})",
         200,
         R"({"updated":2})"},
        {"passages: page 0 of 100",
         [b] { return dropValue(b->listPassages(QStringLiteral("c1"), QStringLiteral("s1"))); },
         "GET",
         "/api/v1/stimuli",
         "/api/v1/stimuli",
         {{"spaceId", "s1"}, {"courseId", "c1"}, {"page", "0"}, {"size", "100"}},
         {},
         std::nullopt,
         200,
         R"({"items":[]})"},
        {"a passage update leaves out what is absent",
         [b] {
             return dropValue(
                 b->updatePassage(QStringLiteral("st1"), std::nullopt, QStringLiteral("New text")));
         },
         "PATCH",
         "/api/v1/stimuli/:id",
         "/api/v1/stimuli/st1",
         {},
         {},
         R"({"content":"New text"})",
         200,
         R"({"id":"st1"})"},
        {"fixes: page 0 of 50",
         [b] { return dropValue(b->questionFixes()); },
         "GET",
         "/api/v1/question-fixes",
         "/api/v1/question-fixes",
         {{"page", "0"}, {"size", "50"}},
         {},
         std::nullopt,
         200,
         R"({"items":[]})"},
        {"a revision without a note leaves the note out",
         [b] {
             return dropValue(
                 b->reviseFix(QStringLiteral("f1"), qm::api::UpdateQuestionRequest{}, QStringLiteral(" ")));
         },
         "POST",
         "/api/v1/question-fixes/:id/revision",
         "/api/v1/question-fixes/f1/revision",
         {},
         {},
         R"({"change":{}})",
         200,
         kFix},
        {"a decision with a blank note and no vetting choice",
         [b, decision] { return dropValue(b->decideFix(QStringLiteral("f1"), decision)); },
         "POST",
         "/api/v1/question-fixes/:id/decision",
         "/api/v1/question-fixes/f1/decision",
         {},
         {},
         R"({"scope":"QUESTION","approve":true})",
         200,
         kFix},
        {"promotions: page 0 of 20",
         [b] { return dropValue(b->questionPromotions(QStringLiteral("lc1"), QStringLiteral("PENDING"))); },
         "GET",
         "/api/v1/question-promotions",
         "/api/v1/question-promotions",
         {{"libraryCourseId", "lc1"}, {"status", "PENDING"}, {"page", "0"}, {"size", "20"}},
         {},
         std::nullopt,
         200,
         R"({"items":[]})"},
        {"declining with a reason of spaces sends only the choice",
         [b] { return dropValue(b->decidePromotion(QStringLiteral("pr1"), false, QStringLiteral("   "))); },
         "POST",
         "/api/v1/question-promotions/:id/decision",
         "/api/v1/question-promotions/pr1/decision",
         {},
         {},
         R"({"accept":false})",
         204},
    });
}

TEST_F(QuestionBankServiceTest, AnUnknownFlagReasonFailsBeforeAnythingIsSent)
{
    service().clearRequests();
    const auto flagged =
        finish(bank->flagQuestion(QStringLiteral("q1"), std::nullopt, QStringLiteral("RUDE")));
    EXPECT_TRUE(flagged->errorAs<qm::ServiceArgumentError>().has_value());
    EXPECT_TRUE(service().requests().empty());
}

TEST_F(QuestionBankServiceTest, AFixPageWithoutATotalCountsItsItems)
{
    answer("GET", "/api/v1/question-fixes", 200, R"({"items":[)" + kFix + "," + kFix + "]}");
    const auto page = finish(bank->questionFixPage(3, 2));
    ASSERT_TRUE(page->succeeded());
    EXPECT_EQ(page->value->items.size(), 2u);
    EXPECT_EQ(page->value->total, 2);
    EXPECT_EQ(service().requests().back().queryValue("page"), "3");
}

TEST_F(QuestionBankServiceTest, AnswersWithoutTheirBodyFail)
{
    answer("GET", "/api/v1/questions/:id", 204);
    EXPECT_TRUE(finish(bank->getQuestion(QStringLiteral("q1")))->failed());
    answer("GET", "/api/v1/questions", 204);
    EXPECT_TRUE(finish(bank->listQuestions(20, QStringLiteral("s1")))->failed());
}

// The download answer, expiring `inMs` after the fake clock's present (none: no expiry).
std::string assetAnswer(const qm::FakeClock& clock, const std::string& url, std::optional<qint64> inMs)
{
    std::string body = R"({"url":")" + url + "\"";
    if (inMs) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(clock.nowMs() + *inMs, QTimeZone::utc());
        body += R"(,"expiresAt":")" + at.toString(Qt::ISODateWithMs).toStdString() + "\"";
    }
    return body + "}";
}

TEST_F(QuestionBankServiceTest, SignedAddressesAreReusedUntilShortlyBeforeTheyExpire)
{
    const std::string route = "/api/v1/question-assets/:id/download";
    const QString asset = QStringLiteral("0b7e5a8e-7f3e-4a42-9a59-1f0f2f3b8c11");
    const qint64 life = 120000;
    answer("GET", route, 200, assetAnswer(clock, "https://cdn.test/a1", life));
    const auto first = finish(bank->resolveAssetUrl(asset));
    ASSERT_TRUE(first->succeeded());
    EXPECT_EQ(*first->value, QStringLiteral("https://cdn.test/a1"));

    // Well inside its life: no new request.
    clock.advance(std::chrono::milliseconds(life / 2));
    EXPECT_EQ(*finish(bank->resolveAssetUrl(asset))->value, QStringLiteral("https://cdn.test/a1"));
    EXPECT_EQ(service().requestsTo("GET", route).size(), 1u);

    // Inside the margin before its expiry: asked again, and the new address replaces it.
    clock.advance(std::chrono::milliseconds(life / 2) - qm::QuestionBankService::kAssetUrlMargin +
                  std::chrono::milliseconds(1));
    answer("GET", route, 200, assetAnswer(clock, "https://cdn.test/a2", life));
    EXPECT_EQ(*finish(bank->resolveAssetUrl(asset))->value, QStringLiteral("https://cdn.test/a2"));
    EXPECT_EQ(*finish(bank->resolveAssetUrl(asset))->value, QStringLiteral("https://cdn.test/a2"));
    EXPECT_EQ(service().requestsTo("GET", route).size(), 2u);
}

TEST_F(QuestionBankServiceTest, AnAddressWithoutExpiryLivesAMinuteAndOneWithoutUrlIsNotKept)
{
    const std::string route = "/api/v1/question-assets/:id/download";
    const QString asset = QStringLiteral("a1");
    answer("GET", route, 200, assetAnswer(clock, "https://cdn.test/a1", std::nullopt));
    ASSERT_TRUE(finish(bank->resolveAssetUrl(asset))->succeeded());
    clock.advance(qm::QuestionBankService::kAssetUrlDefaultLife - qm::QuestionBankService::kAssetUrlMargin -
                  std::chrono::milliseconds(1));
    ASSERT_TRUE(finish(bank->resolveAssetUrl(asset))->succeeded());
    EXPECT_EQ(service().requestsTo("GET", route).size(), 1u);
    clock.advance(std::chrono::milliseconds(2));
    ASSERT_TRUE(finish(bank->resolveAssetUrl(asset))->succeeded());
    EXPECT_EQ(service().requestsTo("GET", route).size(), 2u);

    const QString other = QStringLiteral("a2");
    answer("GET", route, 200, R"({"expiresAt":"2030-01-01T00:00:00Z"})");
    EXPECT_TRUE(finish(bank->resolveAssetUrl(other))->failed());
    answer("GET", route, 200, assetAnswer(clock, "https://cdn.test/a2", 120000));
    EXPECT_EQ(*finish(bank->resolveAssetUrl(other))->value, QStringLiteral("https://cdn.test/a2"));
}

} // namespace
