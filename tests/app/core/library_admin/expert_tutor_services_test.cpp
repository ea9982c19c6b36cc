// The subject-expert and library-tutor services: the requests they send (fixed sizes, keys only
// when given, the trimmed tutor search, bodies without absent fields), the pages they build from
// partial answers, and the actions that drop or pass on what the server answers.
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/library_admin/sme_disciplines_service.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include "org_fixture.h"

namespace {

using qm::test::dropValue;
using qm::testing::finish;

const char* const kTutor = R"({"id":"lt-1","userId":"user-9","rank":"TUTOR","available":true})";
const char* const kTutoring = R"({"groupId":"grp-1","libraryTutors":true,"tutors":[]})";

class ExpertTutorTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        smes = std::make_unique<qm::SmeDisciplinesService>(api<qm::api::SmeDisciplinesApi>());
        tutors = std::make_unique<qm::LibraryTutorsService>(api<qm::api::LibraryTutorsApi>(),
                                                            api<qm::api::TutoringApi>());
    }

    struct PageCase
    {
        const char* name;
        std::string route;
        std::string body; // "" answers 204
        qint64 page;
        qint64 total;
        qint64 totalPages;
        size_t items;
    };

    // Runs a page operation against each answer and checks the page it builds.
    template <class Call>
    void expectPages(const std::vector<PageCase>& cases, Call call)
    {
        for (const PageCase& c : cases) {
            SCOPED_TRACE(c.name);
            answer("GET", c.route, c.body.empty() ? 204 : 200, c.body);
            const auto probe = finish(call());
            ASSERT_TRUE(probe->succeeded());
            EXPECT_EQ(probe->value->page, c.page);
            EXPECT_EQ(probe->value->total, c.total);
            EXPECT_EQ(probe->value->totalPages, c.totalPages);
            EXPECT_EQ(probe->value->items.size(), c.items);
        }
    }

    std::unique_ptr<qm::SmeDisciplinesService> smes;
    std::unique_ptr<qm::LibraryTutorsService> tutors;
};

TEST_F(ExpertTutorTest, ExpertRequests)
{
    auto* s = smes.get();
    expectShapes({
        {"the library tree",
         [s] { return dropValue(s->libraryTree()); },
         "GET",
         "/api/v1/library/tree",
         "/api/v1/library/tree",
         {},
         {},
         std::nullopt,
         200,
         "[]"},
        {"library courses without a filter",
         [s] { return dropValue(s->libraryCourses(2, 20)); },
         "GET",
         "/api/v1/library/courses",
         "/api/v1/library/courses",
         {{"page", "2"}, {"size", "20"}},
         {"disciplineId", "q"}},
        {"library courses of a discipline, searched",
         [s] {
             return dropValue(s->libraryCourses(
                 0, 20, {.disciplineId = QStringLiteral("disc-1"), .q = QStringLiteral(" wave ")}));
         },
         "GET",
         "/api/v1/library/courses",
         "/api/v1/library/courses",
         {{"disciplineId", "disc-1"}, {"q", " wave "}, {"page", "0"}, {"size", "20"}}},
        {"the expert's tree",
         [s] { return dropValue(s->tree()); },
         "GET",
         "/api/v1/smes/me/library/tree",
         "/api/v1/smes/me/library/tree",
         {},
         {},
         std::nullopt,
         200,
         "[]"},
        {"the expert's courses",
         [s] { return dropValue(s->courses(std::nullopt, 1, std::nullopt)); },
         "GET",
         "/api/v1/smes/me/library/courses",
         "/api/v1/smes/me/library/courses",
         {{"page", "1"}, {"size", "30"}},
         {"disciplineId", "q"}},
        {"the expert's courses of a discipline",
         [s] { return dropValue(s->courses(QStringLiteral("disc-1"), 0, QStringLiteral("mech"))); },
         "GET",
         "/api/v1/smes/me/library/courses",
         "/api/v1/smes/me/library/courses",
         {{"disciplineId", "disc-1"}, {"q", "mech"}, {"page", "0"}, {"size", "30"}}},
        {"asking for a discipline without a qualification",
         [s] { return s->askForDiscipline("disc-1", std::nullopt); },
         "POST",
         "/api/v1/smes/me/library/discipline-requests",
         "/api/v1/smes/me/library/discipline-requests",
         {},
         {},
         R"({"disciplineId":"disc-1"})",
         201,
         R"({"id":"req-1","status":"PENDING"})"},
        {"asking to tutor with a qualification",
         [s] { return s->askToTutor("lc-1", QStringLiteral("Taught it for six years")); },
         "POST",
         "/api/v1/smes/me/library/tutor-requests",
         "/api/v1/smes/me/library/tutor-requests",
         {},
         {},
         R"({"courseId":"lc-1","qualification":"Taught it for six years"})",
         201,
         R"({"id":"req-2","status":"PENDING"})"},
        {"the request queue",
         [s] { return dropValue(s->requests(3, QStringLiteral("PENDING"))); },
         "GET",
         "/api/v1/admin/sme-requests",
         "/api/v1/admin/sme-requests",
         {{"status", "PENDING"}, {"page", "3"}, {"size", "30"}}},
        {"approving with a rank and a note",
         [s] { return s->approve("req-1", QStringLiteral("Welcome"), QStringLiteral("LEAD")); },
         "POST",
         "/api/v1/admin/sme-requests/:id/approve",
         "/api/v1/admin/sme-requests/req-1/approve",
         {},
         {},
         R"({"rank":"LEAD","note":"Welcome"})"},
        {"approving with neither",
         [s] { return s->approve("req-1", std::nullopt, std::nullopt); },
         "POST",
         "/api/v1/admin/sme-requests/:id/approve",
         "/api/v1/admin/sme-requests/req-1/approve",
         {},
         {},
         R"({})"},
        {"declining never names a rank",
         [s] { return s->decline("req-1", QStringLiteral("Not yet")); },
         "POST",
         "/api/v1/admin/sme-requests/:id/decline",
         "/api/v1/admin/sme-requests/req-1/decline",
         {},
         {},
         R"({"note":"Not yet"})"},
        {"declining without a note",
         [s] { return s->decline("req-1", std::nullopt); },
         "POST",
         "/api/v1/admin/sme-requests/:id/decline",
         "/api/v1/admin/sme-requests/req-1/decline",
         {},
         {},
         R"({})"},
        {"a discipline's experts",
         [s] { return dropValue(s->smesOn("disc-1")); },
         "GET",
         "/api/v1/admin/disciplines/:id/smes",
         "/api/v1/admin/disciplines/disc-1/smes",
         {{"page", "0"}, {"size", "100"}}},
        {"adding an expert",
         [s] { return s->addSme("disc-1", "user-9"); },
         "POST",
         "/api/v1/admin/disciplines/:id/smes",
         "/api/v1/admin/disciplines/disc-1/smes",
         {},
         {},
         R"({"userId":"user-9"})",
         201,
         R"({"assignmentId":"as-1"})"},
        {"removing an expert",
         [s] { return s->removeSme("disc-1", "as-1"); },
         "DELETE",
         "/api/v1/admin/disciplines/:id/smes/:assignment",
         "/api/v1/admin/disciplines/disc-1/smes/as-1",
         {},
         {},
         std::nullopt,
         204},
    });
}

TEST_F(ExpertTutorTest, TutorRequests)
{
    auto* t = tutors.get();
    expectShapes({
        {"the pool",
         [t] { return dropValue(t->pool("lc-1")); },
         "GET",
         "/api/v1/admin/library/courses/:id/tutors",
         "/api/v1/admin/library/courses/lc-1/tutors",
         {{"page", "0"}, {"size", "100"}}},
        {"the classes and their leads",
         [t] { return dropValue(t->classes("lc-1")); },
         "GET",
         "/api/v1/admin/library/courses/:id/tutors/classes",
         "/api/v1/admin/library/courses/lc-1/tutors/classes",
         {{"page", "0"}, {"size", "100"}}},
        {"the course",
         [t] { return dropValue(t->course("lc-1")); },
         "GET",
         "/api/v1/admin/library/courses/:id/tutors/course",
         "/api/v1/admin/library/courses/lc-1/tutors/course",
         {},
         {},
         std::nullopt,
         200,
         R"({"courseId":"lc-1","title":"Mechanics"})"},
        {"adding without a rank is a tutor",
         [t] { return dropValue(t->add("lc-1", "user-9")); },
         "POST",
         "/api/v1/admin/library/courses/:id/tutors",
         "/api/v1/admin/library/courses/lc-1/tutors",
         {},
         {},
         R"({"userId":"user-9","rank":"TUTOR"})",
         201,
         kTutor},
        {"adding a primary tutor with a capacity",
         [t] {
             return dropValue(
                 t->add("lc-1", "user-9", {.capacityClasses = 4, .rank = QStringLiteral("PRIMARY")}));
         },
         "POST",
         "/api/v1/admin/library/courses/:id/tutors",
         "/api/v1/admin/library/courses/lc-1/tutors",
         {},
         {},
         R"({"userId":"user-9","rank":"PRIMARY","capacityClasses":4})",
         201,
         kTutor},
        {"an update of availability only",
         [t] { return dropValue(t->update("lc-1", "lt-1", {.available = false})); },
         "PATCH",
         "/api/v1/admin/library/courses/:id/tutors/:tutor",
         "/api/v1/admin/library/courses/lc-1/tutors/lt-1",
         {},
         {},
         R"({"available":false})",
         200,
         kTutor},
        {"an update of everything",
         [t] {
             return dropValue(t->update(
                 "lc-1", "lt-1",
                 {.available = true,
                  .capacityClasses = 0,
                  .rank = QStringLiteral("LEAD"), .reassignLeads = true, .unlimitedCapacity = false}));
         },
         "PATCH",
         "/api/v1/admin/library/courses/:id/tutors/:tutor",
         "/api/v1/admin/library/courses/lc-1/tutors/lt-1",
         {},
         {},
         R"({"rank":"LEAD","capacityClasses":0,"unlimitedCapacity":false,"available":true,"reassignLeads":true})",
         200,
         kTutor},
        {"standing down",
         [t] { return dropValue(t->standDown("lc-1", "lt-1")); },
         "DELETE",
         "/api/v1/admin/library/courses/:id/tutors/:tutor",
         "/api/v1/admin/library/courses/lc-1/tutors/lt-1",
         {},
         {},
         std::nullopt,
         204},
        {"the tutor search is trimmed",
         [t] { return dropValue(t->tutors(QStringLiteral("  Okafor \t"))); },
         "GET",
         "/api/v1/admin/tutors",
         "/api/v1/admin/tutors",
         {{"q", "Okafor"}, {"page", "0"}, {"size", "50"}}},
        {"a search of spaces sends no q",
         [t] { return dropValue(t->tutors(QStringLiteral("   "))); },
         "GET",
         "/api/v1/admin/tutors",
         "/api/v1/admin/tutors",
         {{"page", "0"}, {"size", "50"}},
         {"q"}},
        {"a tutor's activity", [t] { return dropValue(t->activityOf("user-9")); }, "GET",
         "/api/v1/admin/tutors/:user/activity", "/api/v1/admin/tutors/user-9/activity"},
        {"the gaps of the first page",
         [t] { return dropValue(t->gaps(QStringLiteral("ALL"), 25)); },
         "GET",
         "/api/v1/admin/tutors/gaps",
         "/api/v1/admin/tutors/gaps",
         {{"scope", "ALL"}, {"page", "0"}, {"size", "25"}}},
        {"the gaps of a later page",
         [t] { return dropValue(t->gaps(QStringLiteral("MINE"), 25, 3)); },
         "GET",
         "/api/v1/admin/tutors/gaps",
         "/api/v1/admin/tutors/gaps",
         {{"scope", "MINE"}, {"page", "3"}, {"size", "25"}}},
        {"my tutoring of 50",
         [t] { return dropValue(t->myTutoring()); },
         "GET",
         "/api/v1/me/tutoring",
         "/api/v1/me/tutoring",
         {{"page", "0"}, {"size", "50"}}},
        {"my tutoring of the home card's 20",
         [t] { return dropValue(t->myTutoring(20)); },
         "GET",
         "/api/v1/me/tutoring",
         "/api/v1/me/tutoring",
         {{"page", "0"}, {"size", "20"}}},
        {"my activity", [t] { return dropValue(t->myActivity()); }, "GET", "/api/v1/me/tutoring/activity",
         "/api/v1/me/tutoring/activity"},
        {"a lead tutor",
         [t] { return dropValue(t->setLead("space-1", "grp-1", QStringLiteral("user-9"))); },
         "PUT",
         "/api/v1/class-offerings/:space/courses/:group/lead-tutor",
         "/api/v1/class-offerings/space-1/courses/grp-1/lead-tutor",
         {},
         {},
         R"({"userId":"user-9"})",
         200,
         kTutoring},
        {"no lead tutor is an empty object",
         [t] { return dropValue(t->setLead("space-1", "grp-1", std::nullopt)); },
         "PUT",
         "/api/v1/class-offerings/:space/courses/:group/lead-tutor",
         "/api/v1/class-offerings/space-1/courses/grp-1/lead-tutor",
         {},
         {},
         R"({})",
         200,
         kTutoring},
        {"library tutors switched off",
         [t] { return dropValue(t->setLibraryTutors("space-1", "grp-1", false)); },
         "PUT",
         "/api/v1/class-offerings/:space/courses/:group/library-tutors",
         "/api/v1/class-offerings/space-1/courses/grp-1/library-tutors",
         {},
         {},
         R"({"enabled":false})",
         200,
         kTutoring},
    });
}

TEST_F(ExpertTutorTest, PagesFallBackToTheAskedPageAndOnePage)
{
    const std::string gaps = "/api/v1/admin/tutors/gaps";
    auto* t = tutors.get();
    expectPages({{"no page field on the first page", gaps, R"({"items":[{"classes":2}]})", 0, 1, 1, 1},
                 {"no body", gaps, "", 0, 0, 1, 0}},
                [t] { return t->gaps(QStringLiteral("ALL"), 20); });
    expectPages({{"no page field on page 3", gaps, R"({"items":[]})", 3, 0, 1, 0},
                 {"the server's numbers win", gaps,
                  R"({"items":[{"classes":2}],"page":4,"totalElements":61,"totalPages":7})", 4, 61, 7, 1}},
                [t] { return t->gaps(QStringLiteral("ALL"), 20, 3); });

    const std::string experts = "/api/v1/admin/disciplines/:id/smes";
    auto* s = smes.get();
    expectPages({{"neither items nor page fields", experts, R"({})", 0, 0, 1, 0},
                 {"items without counts", experts, R"({"items":[{"assignmentId":"a"},{"assignmentId":"b"}]})",
                  0, 2, 1, 2},
                 {"no body", experts, "", 0, 0, 1, 0}},
                [s] { return s->smesOn("disc-1"); });
    expectPages({{"the asked page", "/api/v1/admin/sme-requests", R"({"items":[]})", 2, 0, 1, 0}},
                [s] { return s->requests(2, QStringLiteral("PENDING")); });
    expectPages({{"the asked page", "/api/v1/library/courses", "", 5, 0, 1, 0}},
                [s] { return s->libraryCourses(5, 20); });
    expectPages(
        {{"the asked page", "/api/v1/smes/me/library/courses", R"({"totalElements":90})", 1, 90, 1, 0}},
        [s] { return s->courses(std::nullopt, 1, std::nullopt); });
    expectPages({{"the pool without a body", "/api/v1/admin/library/courses/:id/tutors", "", 0, 0, 1, 0},
                 {"the pool", "/api/v1/admin/library/courses/:id/tutors",
                  std::string("{\"items\":[") + kTutor + "]}", 0, 1, 1, 1}},
                [t] { return t->pool("lc-1"); });
    expectPages(
        {{"classes", "/api/v1/admin/library/courses/:id/tutors/classes", R"({"page":1})", 1, 0, 1, 0}},
        [t] { return t->classes("lc-1"); });
    expectPages({{"tutors", "/api/v1/admin/tutors", "", 0, 0, 1, 0}}, [t] { return t->tutors(QString()); });
}

TEST_F(ExpertTutorTest, ItemsAndListsOfMissingAnswersAreEmpty)
{
    answer("GET", "/api/v1/me/tutoring", 204);
    const auto none = finish(tutors->myTutoring());
    ASSERT_TRUE(none->succeeded());
    EXPECT_TRUE(none->value->empty());

    answer(
        "GET", "/api/v1/me/tutoring", 200,
        R"({"items":[{"course":{"courseId":"lc-1","title":"Mechanics"},"rank":"PRIMARY","classesLed":2}],"page":0})");
    const auto mine = finish(tutors->myTutoring());
    ASSERT_TRUE(mine->succeeded());
    ASSERT_EQ(mine->value->size(), 1u);
    EXPECT_EQ(mine->value->front().rank, QStringLiteral("PRIMARY"));

    answer("GET", "/api/v1/library/tree", 204);
    const auto tree = finish(smes->libraryTree());
    ASSERT_TRUE(tree->succeeded());
    EXPECT_TRUE(tree->value->empty());

    answer("GET", "/api/v1/smes/me/library/tree", 204);
    const auto own = finish(smes->tree());
    ASSERT_TRUE(own->succeeded());
    EXPECT_TRUE(own->value->empty());
}

TEST_F(ExpertTutorTest, ModelsWithoutABodyFailButActionsDoNot)
{
    struct Case
    {
        const char* name;
        std::string method;
        std::string route;
        std::function<QCoro::Task<>()> call;
        bool fails;
    };
    auto* t = tutors.get();
    auto* s = smes.get();
    const std::vector<Case> cases{
        {"the course", "GET", "/api/v1/admin/library/courses/:id/tutors/course",
         [t] { return dropValue(t->course("lc-1")); }, true},
        {"an added tutor", "POST", "/api/v1/admin/library/courses/:id/tutors",
         [t] { return dropValue(t->add("lc-1", "u")); }, true},
        {"an updated tutor", "PATCH", "/api/v1/admin/library/courses/:id/tutors/:tutor",
         [t] { return dropValue(t->update("lc-1", "lt-1", {})); }, true},
        {"an activity", "GET", "/api/v1/admin/tutors/:user/activity",
         [t] { return dropValue(t->activityOf("u")); }, true},
        {"my activity", "GET", "/api/v1/me/tutoring/activity", [t] { return dropValue(t->myActivity()); },
         true},
        {"a lead", "PUT", "/api/v1/class-offerings/:space/courses/:group/lead-tutor",
         [t] { return dropValue(t->setLead("s", "g", std::nullopt)); }, true},
        {"library tutors", "PUT", "/api/v1/class-offerings/:space/courses/:group/library-tutors",
         [t] { return dropValue(t->setLibraryTutors("s", "g", true)); }, true},
        {"standing down", "DELETE", "/api/v1/admin/library/courses/:id/tutors/:tutor",
         [t] { return dropValue(t->standDown("lc-1", "lt-1")); }, false},
        {"asking for a discipline", "POST", "/api/v1/smes/me/library/discipline-requests",
         [s] { return s->askForDiscipline("d", std::nullopt); }, false},
        {"asking to tutor", "POST", "/api/v1/smes/me/library/tutor-requests",
         [s] { return s->askToTutor("c", std::nullopt); }, false},
        {"approving", "POST", "/api/v1/admin/sme-requests/:id/approve",
         [s] { return s->approve("r", std::nullopt, std::nullopt); }, false},
        {"declining", "POST", "/api/v1/admin/sme-requests/:id/decline",
         [s] { return s->decline("r", std::nullopt); }, false},
        {"adding an expert", "POST", "/api/v1/admin/disciplines/:id/smes",
         [s] { return s->addSme("d", "u"); }, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        answer(row.method, row.route, 204);
        const auto probe = finish(row.call());
        ASSERT_TRUE(probe->done);
        if (row.fails) {
            const auto failure = probe->errorAs<qm::api::ApiException>();
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->kind(), qm::api::ApiExceptionKind::Unknown);
        } else {
            EXPECT_TRUE(probe->succeeded());
        }
    }
}

TEST_F(ExpertTutorTest, StandingDownHandsOnTheServersAnswer)
{
    answer("DELETE", "/api/v1/admin/library/courses/:id/tutors/:tutor", 200, R"({"leadsMoved":2})");
    const auto done = finish(tutors->standDown("lc-1", "lt-1"));
    ASSERT_TRUE(done->succeeded());
    EXPECT_EQ(done->value->statusCode, 200);
    EXPECT_TRUE(done->value->body.contains("leadsMoved"));
}

TEST_F(ExpertTutorTest, FailuresReachTheCaller)
{
    struct Case
    {
        const char* name;
        std::string method;
        std::string route;
        int status;
        std::function<QCoro::Task<>()> call;
    };
    auto* t = tutors.get();
    auto* s = smes.get();
    const std::vector<Case> cases{
        {"a refused stand-down", "DELETE", "/api/v1/admin/library/courses/:id/tutors/:tutor", 409,
         [t] { return dropValue(t->standDown("lc-1", "lt-1")); }},
        {"a refused approval", "POST", "/api/v1/admin/sme-requests/:id/approve", 403,
         [s] { return s->approve("r", std::nullopt, std::nullopt); }},
        {"a missing discipline", "GET", "/api/v1/admin/disciplines/:id/smes", 404,
         [s] { return dropValue(s->smesOn("gone")); }},
        {"a failed pool", "GET", "/api/v1/admin/library/courses/:id/tutors", 500,
         [t] { return dropValue(t->pool("lc-1")); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        answer(row.method, row.route, row.status, R"({"code":"NOPE","message":"No."})");
        const auto probe = finish(row.call());
        const auto failure = probe->errorAs<qm::api::ApiException>();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->statusCode(), row.status);
    }
}

} // namespace
