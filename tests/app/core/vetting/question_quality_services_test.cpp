// The question quality services against the fake service: the request each operation sends
// (search texts trimmed or left out, the sort always, notes trimmed or left out), the removal
// page's defaults, and answers without a body.
#include "app/core/vetting/question_difficulty_service.h"
#include "app/core/vetting/question_removal_admin_service.h"
#include "app/core/vetting/question_sufficiency_service.h"

#include "org_fixture.h"

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::test::dropValue;
using qm::testing::finish;

class QuestionQualityTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        admin = api<qm::api::AdminApi>();
        difficulty = std::make_unique<qm::QuestionDifficultyService>(admin, api<qm::api::QuestionsApi>());
        sufficiency = std::make_unique<qm::QuestionSufficiencyService>(admin);
        removals = std::make_unique<qm::QuestionRemovalAdminService>(admin);
    }

    std::shared_ptr<qm::api::AdminApi> admin;
    std::unique_ptr<qm::QuestionDifficultyService> difficulty;
    std::unique_ptr<qm::QuestionSufficiencyService> sufficiency;
    std::unique_ptr<qm::QuestionRemovalAdminService> removals;
};

TEST_F(QuestionQualityTest, RequestsCarryWhatTheCallerGave)
{
    auto* d = difficulty.get();
    auto* s = sufficiency.get();
    auto* r = removals.get();
    expectShapes({
        {"the report without a search text",
         [d] { return dropValue(d->report(0, u"  "_s)); },
         "GET",
         "/api/v1/admin/difficulty/courses",
         "/api/v1/admin/difficulty/courses",
         {{"page", "0"}, {"size", "20"}},
         {"q"},
         std::nullopt,
         200,
         "{}"},
        {"the report's search text trimmed",
         [d] { return dropValue(d->report(3, u" phys "_s)); },
         "GET",
         "/api/v1/admin/difficulty/courses",
         "/api/v1/admin/difficulty/courses",
         {{"page", "3"}, {"size", "20"}, {"q", "phys"}}},
        {"the evidence in a space",
         [d] { return dropValue(d->evidence(u"q1"_s, u"s1"_s)); },
         "GET",
         "/api/v1/questions/:id/difficulty",
         "/api/v1/questions/q1/difficulty",
         {{"spaceId", "s1"}}},
        {"keeping the label with a blank reason sends no note",
         [d] { return dropValue(d->decide(u"q1"_s, u"chk-1"_s, qm::DifficultyDecision::keep, u"   "_s)); },
         "POST",
         "/api/v1/questions/:id/difficulty-check/decision",
         "/api/v1/questions/q1/difficulty-check/decision",
         {},
         {},
         R"({"checkId":"chk-1","decision":"KEEP"})"},
        {"undoing with a reason in a space",
         [d] {
             return dropValue(d->decide(u"q1"_s, u"chk-1"_s, qm::DifficultyDecision::undo,
                                        u" Too few answers. "_s, u"s1"_s));
         },
         "POST",
         "/api/v1/questions/:id/difficulty-check/decision",
         "/api/v1/questions/q1/difficulty-check/decision",
         {},
         {},
         R"({"checkId":"chk-1","decision":"UNDO","note":"Too few answers.","spaceId":"s1"})"},
        {"changing the label",
         [d] { return dropValue(d->decide(u"q2"_s, u"chk-2"_s, qm::DifficultyDecision::change)); },
         "POST",
         "/api/v1/questions/:id/difficulty-check/decision",
         "/api/v1/questions/q2/difficulty-check/decision",
         {},
         {},
         R"({"checkId":"chk-2","decision":"CHANGE"})"},
        {"the first page of courses still names its sort",
         [s] { return dropValue(s->courses(std::nullopt, 0, u""_s, qm::SufficiencySort::scoreAsc)); },
         "GET",
         "/api/v1/admin/sufficiency/courses",
         "/api/v1/admin/sufficiency/courses",
         {{"sort", "SCORE_ASC"}, {"page", "0"}, {"size", "20"}},
         {"q", "disciplineId"}},
        {"courses of a discipline, searched and sorted by code",
         [s] { return dropValue(s->courses(u"d1"_s, 2, u" bio "_s, qm::SufficiencySort::code)); },
         "GET",
         "/api/v1/admin/sufficiency/courses",
         "/api/v1/admin/sufficiency/courses",
         {{"sort", "CODE"}, {"page", "2"}, {"size", "20"}, {"disciplineId", "d1"}, {"q", "bio"}}},
        {"one course", [s] { return dropValue(s->course(u"c1"_s)); }, "GET",
         "/api/v1/admin/sufficiency/courses/:id", "/api/v1/admin/sufficiency/courses/c1"},
        {"one topic", [s] { return dropValue(s->topic(u"c1"_s, u"m1"_s)); }, "GET",
         "/api/v1/admin/sufficiency/courses/:id/topics/:module",
         "/api/v1/admin/sufficiency/courses/c1/topics/m1"},
        {"a subtopic's points",
         [s] { return dropValue(s->points(u"c1"_s, u"st1"_s, 1)); },
         "GET",
         "/api/v1/admin/sufficiency/courses/:id/subtopics/:sub/points",
         "/api/v1/admin/sufficiency/courses/c1/subtopics/st1/points",
         {{"page", "1"}, {"size", "20"}}},
        {"the pending removal requests",
         [r] { return dropValue(r->list()); },
         "GET",
         "/api/v1/admin/question-removal-requests",
         "/api/v1/admin/question-removal-requests",
         {{"status", "PENDING"}, {"page", "0"}, {"size", "50"}}},
        {"an approval with its note trimmed",
         [r] { return dropValue(r->approve(u"rr-1"_s, u"  Duplicate of q9. "_s)); },
         "POST",
         "/api/v1/admin/question-removal-requests/:id/approve",
         "/api/v1/admin/question-removal-requests/rr-1/approve",
         {},
         {},
         R"({"note":"Duplicate of q9."})"},
        {"a rejection without a note sends an empty object",
         [r] { return dropValue(r->reject(u"rr-1"_s, u""_s)); },
         "POST",
         "/api/v1/admin/question-removal-requests/:id/reject",
         "/api/v1/admin/question-removal-requests/rr-1/reject",
         {},
         {},
         R"({})"},
    });
}

TEST_F(QuestionQualityTest, TheRemovalPageTakesTheDecoderDefaults)
{
    struct Case
    {
        const char* body;
        std::size_t items;
        qint64 page;
        qint64 total;
        qint64 pages;
    };
    const std::vector<Case> cases = {
        {R"({"items":[{"requestId":"rr-1"},{"requestId":"rr-2"}]})", 2, 0, 2, 1},
        {R"({"items":[]})", 0, 0, 0, 0},
        {R"({})", 0, 0, 0, 0},
        {R"({"items":[{"requestId":"rr-1"}],"page":1,"totalElements":51,"totalPages":2})", 1, 1, 51, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        service().json("GET", "/api/v1/admin/question-removal-requests", 200, c.body);
        const auto probe = finish(removals->list());
        ASSERT_TRUE(probe->succeeded());
        EXPECT_EQ(probe->value->items.size(), c.items);
        EXPECT_EQ(probe->value->page, c.page);
        EXPECT_EQ(probe->value->total, c.total);
        EXPECT_EQ(probe->value->totalPages, c.pages);
    }
    answer("GET", "/api/v1/admin/question-removal-requests", 204);
    const auto empty = finish(removals->list());
    ASSERT_TRUE(empty->succeeded());
    EXPECT_TRUE(empty->value->items.empty());
    EXPECT_EQ(empty->value->totalPages, 0);
}

TEST_F(QuestionQualityTest, AnswersWithoutABodyFailAndFailuresPass)
{
    answer("POST", "/api/v1/questions/:id/difficulty-check/decision", 204);
    answer("GET", "/api/v1/admin/sufficiency/courses/:id", 204);
    answer("POST", "/api/v1/admin/question-removal-requests/:id/approve", 204);
    answer("GET", "/api/v1/admin/difficulty/courses", 204);
    EXPECT_FALSE(finish(difficulty->decide(u"q1"_s, u"c"_s, qm::DifficultyDecision::change))->succeeded());
    EXPECT_FALSE(finish(sufficiency->course(u"c1"_s))->succeeded());
    EXPECT_FALSE(finish(removals->approve(u"rr-1"_s, u"ok"_s))->succeeded());
    EXPECT_FALSE(finish(difficulty->report(0, u""_s))->succeeded());

    // A 409 to a decision is an ordinary failure, with its status for the caller.
    service().route(
        "POST", "/api/v1/questions/:id/difficulty-check/decision", [](const qm::test::FakeRequest&) {
            return qm::test::FakeResponse::error(409, "CHECK_DECIDED", "Someone decided this check already.");
        });
    const auto probe = finish(difficulty->decide(u"q1"_s, u"c"_s, qm::DifficultyDecision::keep, u"why"_s));
    ASSERT_TRUE(probe->error);
    try {
        std::rethrow_exception(probe->error);
    } catch (const qm::api::ApiException& error) {
        EXPECT_EQ(error.statusCode(), 409);
    }
}

TEST(QuestionQualityWireTest, DecisionsAndSortsCarryTheirTexts)
{
    QStringList decisions;
    for (const auto decision : qm::kDifficultyDecisions)
        decisions << qm::difficultyDecisionWire(decision);
    EXPECT_EQ(decisions, (QStringList{u"CHANGE"_s, u"KEEP"_s, u"UNDO"_s}));
    QStringList sorts;
    for (const auto sort : qm::kSufficiencySorts)
        sorts << qm::sufficiencySortWire(sort) + u":"_s + qm::sufficiencySortLabel(sort);
    EXPECT_EQ(sorts, (QStringList{u"SCORE_ASC:Lowest first"_s, u"SCORE_DESC:Highest first"_s,
                                  u"CODE:By course code"_s}));
    EXPECT_EQ(qm::QuestionRemovalAdminService::_blankToNull(u" \n "_s), std::nullopt);
    EXPECT_EQ(qm::QuestionRemovalAdminService::_blankToNull(u" a "_s), u"a"_s);
}

} // namespace
