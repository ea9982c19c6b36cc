// The question bank's vetting and filing queues against the fake service over the real HTTP
// client: each queue's query in its order, the bodies of the decision, the move and the filing,
// how answers are read (totals, missing bodies, unreadable items) and that failures pass.
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/failure_text.h"

#include "bank_fixture.h"

#include <QJsonDocument>

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::test::dropValue;
using qm::testing::finish;

class VettingQueuesTest : public qm::test::QuestionBankTest
{
protected:
    void SetUp() override
    {
        QuestionBankTest::SetUp();
        bank = makeBank();
    }

    // The failure of a call that must fail.
    template <class T>
    std::optional<qm::api::ApiException> failure(QCoro::Task<T> task)
    {
        const auto probe = finish(std::move(task));
        EXPECT_TRUE(probe->done);
        if (!probe->error) {
            ADD_FAILURE() << "the call succeeded";
            return std::nullopt;
        }
        try {
            std::rethrow_exception(probe->error);
        } catch (const qm::api::ApiException& error) {
            return error;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not the client's failure: " << error.what();
        }
        return std::nullopt;
    }

    // The one request sent to the route since the last clear.
    qm::test::FakeRequest sent(const std::string& method, const std::string& route)
    {
        const auto requests = service().requestsTo(method, route);
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? qm::test::FakeRequest{} : requests.front();
    }

    std::unique_ptr<qm::QuestionBankService> bank;
};

constexpr auto kSpaceQueue = "/api/v1/questions/vetting-queue";
constexpr auto kCourseQueue = "/api/v1/questions/course-vetting-queue";
constexpr auto kDisciplineQueue = "/api/v1/questions/discipline-vetting-queue";
constexpr auto kCurationQueue = "/api/v1/questions/curation-queue";

TEST_F(VettingQueuesTest, EachQueueSendsItsQueryInOrder)
{
    auto* b = bank.get();
    struct Case
    {
        const char* name;
        std::function<QCoro::Task<>()> call;
        const char* route;
        std::string query;
    };
    const qm::VettingQuery everything{.size = 20,
                                      .difficulty = u"EASY"_s,
                                      .moduleId = u"m1"_s,
                                      .subtopicId = u"st1"_s,
                                      .difficultyChecks = u"ONLY"_s};
    const std::vector<Case> cases = {
        {"a space queue without filters", [b] { return dropValue(b->vettingQueue(u"s1"_s)); }, kSpaceQueue,
         "spaceId=s1&page=0&size=50"},
        {"a space queue with everything",
         [b, everything] {
             return dropValue(
                 b->vettingQueue(u"s1"_s, {.resourceId = u"r1"_s, .courseId = u"c1"_s}, everything));
         },
         kSpaceQueue,
         "spaceId=s1&resourceId=r1&courseId=c1&page=0&size=20&difficulty=EASY&moduleId=m1&subtopicId=st1&"
         "difficultyChecks=ONLY"},
        {"a course queue with one filter",
         [b] { return dropValue(b->courseVettingQueue(u"c1"_s, {.moduleId = u"m1"_s})); }, kCourseQueue,
         "courseId=c1&page=0&size=50&moduleId=m1"},
        {"a discipline queue never sends inNoDiscipline false",
         [b] { return dropValue(b->disciplineVettingQueue({.disciplineId = u"d1"_s, .courseId = u"c1"_s})); },
         kDisciplineQueue, "disciplineId=d1&courseId=c1&page=0&size=50"},
        {"the in-no-discipline count",
         [b] { return dropValue(b->disciplineVettingQueue({.inNoDiscipline = true}, {.size = 1})); },
         kDisciplineQueue, "inNoDiscipline=true&page=0&size=1"},
        {"the filing queue with a filter",
         [b] { return dropValue(b->curationQueue(qm::CurationFilter::noKp, u"s1"_s)); }, kCurationQueue,
         "spaceId=s1&filter=NO_KP&page=0&size=50"},
        {"the filing queue under a subtopic",
         [b] {
             return dropValue(b->curationQueue(qm::CurationFilter::all, u"s1"_s, std::nullopt, u"st1"_s));
         },
         kCurationQueue, "spaceId=s1&filter=ALL&subtopicId=st1&page=0&size=50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        service().json("GET", c.route, 200, R"({"items":[]})");
        const auto probe = finish(c.call());
        ASSERT_TRUE(probe->succeeded()) << (probe->error ? qm::failureText(probe->error).toStdString() : "");
        const auto request = sent("GET", c.route);
        EXPECT_EQ(request.rawQuery, c.query);
        EXPECT_EQ(request.header("Authorization"), "Bearer acc-1");
    }
}

TEST_F(VettingQueuesTest, AQueueTotalIsWhatTheServerCounts)
{
    service().json("GET", kCourseQueue, 200,
                   R"({"items":[{"id":"q1","stem":"a","canVet":false},{"id":"q2","waitingDisputes":2.5}]})");
    const auto page = succeeded(bank->courseVettingQueue(u"c1"_s));
    ASSERT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.totalElements, 0); // no total: 0, not the number of items
    EXPECT_FALSE(page.items[0].canVet);
    EXPECT_EQ(page.items[1].waitingDisputes, 2);

    service().json("GET", kSpaceQueue, 200, R"({"items":[{"id":"q1"}],"totalElements":137.9})");
    EXPECT_EQ(succeeded(bank->vettingQueue(u"s1"_s)).totalElements, 137);

    service().route("GET", kDisciplineQueue,
                    [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::noContent(); });
    const auto none = succeeded(bank->disciplineVettingQueue({.inNoDiscipline = true}, {.size = 1}));
    EXPECT_TRUE(none.items.empty());
    EXPECT_EQ(none.totalElements, 0);
}

TEST_F(VettingQueuesTest, AnUnreadableAnswerFailsTheWholeCall)
{
    const std::vector<std::string> unreadable = {
        R"({"items":[{"id":"q1"},{"stem":"no id"}],"totalElements":2})",
        R"({"items":[{"id":"q1"},"q2"]})",
        R"({"items":{"id":"q1"}})",
        R"({"items":[],"totalElements":"2"})",
        R"([{"id":"q1"}])",
    };
    for (const std::string& body : unreadable) {
        SCOPED_TRACE(body);
        service().json("GET", kCourseQueue, 200, body);
        const auto error = failure(bank->courseVettingQueue(u"c1"_s));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), qm::api::ApiExceptionKind::Unknown);
        EXPECT_TRUE(error->response().has_value()); // the answer travels with the failure
    }
    service().json("GET", kCurationQueue, 200, R"({"items":[{"id":"q1","attachments":[7]}]})");
    EXPECT_TRUE(failure(bank->curationQueue(qm::CurationFilter::unfiled, u"s1"_s)).has_value());

    service().json("GET", kSpaceQueue, 500, R"({"code":"BOOM","message":"Down"})");
    const auto down = failure(bank->vettingQueue(u"s1"_s));
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->statusCode(), 500);
}

TEST_F(VettingQueuesTest, AVettingDecisionSendsOnlyWhatIsGivenAndNotBlank)
{
    struct Case
    {
        const char* name;
        qm::VetDetails details;
        const char* body;
    };
    const std::vector<Case> cases = {
        {"a bare decision", {}, R"({"decision":"APPROVE"})"},
        {"a blank explanation and note are left out",
         {.explanation = u"   "_s, .rulingNote = u"\t"_s},
         R"({"decision":"APPROVE"})"},
        {"everything, the texts trimmed",
         {.explanation = u"  Speed is distance over time.  "_s,
          .explanationDecision = u"APPROVE"_s,
          .keyOptionId = u"o2"_s,
          .rulingNote = u" The key was wrong. "_s,
          .spaceId = u"s1"_s},
         R"({"decision":"APPROVE","explanationDecision":"APPROVE","spaceId":"s1","keyOptionId":"o2",
             "explanation":"Speed is distance over time.","rulingNote":"The key was wrong."})"},
    };
    service().json("POST", "/api/v1/questions/:id/vet", 200,
                   R"({"id":"q 1","vettingStatus":"SME_APPROVED","stem":"x"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        const auto detail = succeeded(bank->vetQuestion(u"q 1"_s, u"APPROVE"_s, c.details));
        EXPECT_EQ(detail.id, u"q 1"_s);
        const auto request = sent("POST", "/api/v1/questions/:id/vet");
        EXPECT_EQ(request.path, "/api/v1/questions/q 1/vet");
        EXPECT_EQ(request.json, QJsonDocument::fromJson(c.body));
    }
    service().route("POST", "/api/v1/questions/:id/vet",
                    [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::noContent(); });
    const auto empty = failure(bank->vetQuestion(u"q1"_s, u"REJECT"_s));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->kind(), qm::api::ApiExceptionKind::Unknown);
}

TEST_F(VettingQueuesTest, FacetsAndTheOutlineAreAskedForAndRead)
{
    service().json(
        "GET", "/api/v1/questions/course-vetting-queue/facets", 200,
        R"({"total":5,"byDifficulty":[{"difficulty":"EASY","count":1},{"difficulty":"EASY","count":3}],
                       "byTopic":[{"moduleId":"m1","title":"Motion","count":5}]})");
    const auto facets = succeeded(bank->vettingFacets(u"c1"_s, u"EASY"_s));
    EXPECT_EQ(facets.total, 5);
    EXPECT_EQ(facets.countFor(u"EASY"_s), 3);
    ASSERT_EQ(facets.topics.size(), 1u);
    const auto facetRequest = sent("GET", "/api/v1/questions/course-vetting-queue/facets");
    EXPECT_EQ(facetRequest.queryValue("courseId"), "c1");
    EXPECT_EQ(facetRequest.queryValue("difficulty"), "EASY");
    EXPECT_FALSE(facetRequest.hasQuery("moduleId"));

    service().json("GET", "/api/v1/vetting/questions/:id/outline", 200,
                   R"({"courseCode":"  ","courseTitle":"Physics SS2","truncated":true,
                       "topics":[{"id":"t1","title":"Motion","subtopics":[{"id":"s1","points":[{"id":"p1"}]}]}]})");
    const auto outline = succeeded(bank->vettingOutline(u"q1"_s, u"kp-1"_s));
    EXPECT_EQ(outline.courseLabel, u"Physics SS2"_s);
    EXPECT_TRUE(outline.truncated);
    ASSERT_EQ(outline.topics.size(), 1u);
    const auto outlineRequest = sent("GET", "/api/v1/vetting/questions/:id/outline");
    EXPECT_EQ(outlineRequest.path, "/api/v1/vetting/questions/q1/outline");
    EXPECT_EQ(outlineRequest.queryValue("fromKnowledgePointId"), "kp-1");
    EXPECT_FALSE(outlineRequest.hasQuery("spaceId"));

    service().clearRequests();
    service().route("GET", "/api/v1/questions/course-vetting-queue/facets",
                    [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::noContent(); });
    EXPECT_EQ(succeeded(bank->vettingFacets(u"c1"_s)), qm::VettingFacets{});
}

TEST_F(VettingQueuesTest, AMoveAnswersTheQuestionsPlacesAfterIt)
{
    service().json("POST", "/api/v1/vetting/questions/:id/move-point", 200,
                   R"({"questionId":"q1","moved":true,"filedUnder":[
                       {"courseTitle":"no point"},
                       {"knowledgePointId":"kp-2","courseCode":"PHY2","topicTitle":"Motion","subtopicTitle":"Speed",
                        "pointTitle":"Units","lastMove":{"fromKnowledgePointId":"kp-1","fromPointTitle":"Scalars",
                        "movedByYou":true,"movedAt":"2026-12-17T09:00:00Z"}},
                       {"knowledgePointId":"kp-5"}]})");
    const auto places = succeeded(bank->moveQuestionPoint(u"q1"_s, u"kp-1"_s, u"kp-2"_s));
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].knowledgePointId, u"kp-2"_s);
    EXPECT_EQ(places[0].path(), u"Motion \u203A Speed \u203A Units"_s);
    ASSERT_TRUE(places[0].lastMove.has_value());
    EXPECT_EQ(places[0].lastMove->wasLine(places[0].topicTitle), u"Was: Scalars"_s);
    EXPECT_EQ(places[1].knowledgePointId, u"kp-5"_s);
    EXPECT_EQ(places[1].pointTitle, QString());
    const auto request = sent("POST", "/api/v1/vetting/questions/:id/move-point");
    EXPECT_EQ(request.json,
              QJsonDocument::fromJson(R"({"fromKnowledgePointId":"kp-1","toKnowledgePointId":"kp-2"})"));

    service().route("POST", "/api/v1/vetting/questions/:id/move-point",
                    [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::noContent(); });
    EXPECT_TRUE(succeeded(bank->moveQuestionPoint(u"q1"_s, u"kp-1"_s, u"kp-2"_s, u"s1"_s)).empty());
}

TEST_F(VettingQueuesTest, TheCourseListsAreAskedForAndTheirAnswersNeeded)
{
    service().json(
        "GET", "/api/v1/questions/vetting-courses", 200,
        R"({"items":[{"courseId":"c1","title":"Mechanics","waiting":4,"classes":1}],"totalDifficultyChecks":2})");
    const auto courses = succeeded(bank->vettingCourses(u"INCLUDE"_s, 2, u"mech"_s));
    EXPECT_EQ(courses.totalDifficultyChecks, 2);
    const auto request = sent("GET", "/api/v1/questions/vetting-courses");
    EXPECT_EQ(request.queryValue("difficultyChecks"), "INCLUDE");
    EXPECT_EQ(request.queryValue("q"), "mech");
    EXPECT_EQ(request.queryValue("page"), "2");
    EXPECT_EQ(request.queryValue("size"), "30");
    service().route("GET", "/api/v1/questions/vetting-courses",
                    [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::noContent(); });
    EXPECT_TRUE(failure(bank->vettingCourses(std::nullopt, 0)).has_value());

    service().clearRequests();
    service().json("GET", "/api/v1/questions/discipline-vetting-courses", 200,
                   R"({"items":[{"courseId":"c1"},{"courseId":"c2"}],"totalElements":2})");
    EXPECT_EQ(succeeded(bank->disciplineVettingCourses(u"d1"_s)).size(), 2u);
    const auto discipline = sent("GET", "/api/v1/questions/discipline-vetting-courses");
    EXPECT_EQ(discipline.queryValue("disciplineId"), "d1");
    EXPECT_FALSE(discipline.hasQuery("q"));
    EXPECT_EQ(discipline.queryValue("page"), "0");
    EXPECT_EQ(discipline.queryValue("size"), "50");
    service().route("GET", "/api/v1/questions/discipline-vetting-courses",
                    [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::noContent(); });
    EXPECT_TRUE(succeeded(bank->disciplineVettingCourses()).empty());
}

TEST_F(VettingQueuesTest, FilingSendsTheWholeNewSetAndReadsWhatTheServerKept)
{
    service().json(
        "GET", kCurationQueue, 200,
        R"({"items":[{"id":"q1","stem":"Define speed.","attachments":[{"nodeType":"MODULE","nodeId":"m1"}]},
                                {"id":"q2"}]})");
    const auto queue = succeeded(bank->curationQueue(qm::CurationFilter::unfiled, u"s1"_s, u"m1"_s));
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].attachments.size(), 1u);
    EXPECT_TRUE(queue[1].attachments.empty());
    EXPECT_EQ(sent("GET", kCurationQueue).rawQuery, "spaceId=s1&filter=UNFILED&moduleId=m1&page=0&size=50");

    service().json(
        "PUT", "/api/v1/questions/:id/categorisation", 200,
        R"({"attachments":[{"nodeType":"SUBTOPIC","nodeId":"st1","title":"Speed"},{"nodeId":"kp1"}]})");
    const std::vector<qm::Attachment> places = {{qm::NodeType::subtopic, u"st1"_s, u"Speed"_s},
                                                {qm::NodeType::knowledgePoint, u"kp1"_s, std::nullopt}};
    const auto kept = succeeded(bank->categoriseQuestion(u"q1"_s, places));
    EXPECT_EQ(kept, places);
    const auto request = sent("PUT", "/api/v1/questions/:id/categorisation");
    EXPECT_EQ(request.path, "/api/v1/questions/q1/categorisation");
    EXPECT_EQ(request.json, QJsonDocument::fromJson(R"({"attachments":[{"nodeType":"SUBTOPIC","nodeId":"st1"},
                                                                       {"nodeType":"KNOWLEDGE_POINT","nodeId":"kp1"}]})"));

    service().clearRequests();
    service().json("PUT", "/api/v1/questions/:id/categorisation", 200, R"({})");
    EXPECT_TRUE(succeeded(bank->categoriseQuestion(u"q2"_s, {})).empty());
    EXPECT_EQ(sent("PUT", "/api/v1/questions/:id/categorisation").json,
              QJsonDocument::fromJson(R"({"attachments":[]})"));
}

} // namespace
