// Programmes and class offerings, institutions and the directory: the requests each operation
// sends (defaults always sent, keys only when given, trimming) and how answers are unwrapped
// (typed pages without totals, empty pages, lists without a body, required bodies).
#include "app/core/organisation/institutions/directory_service.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/organisation/service_answers.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include "org_fixture.h"

namespace {

using qm::test::dropValue;
using qm::testing::finish;

class ClassOfferingsTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        programmes = std::make_unique<qm::ProgrammesService>(api<qm::api::ProgrammesApi>());
        institutions = std::make_unique<qm::InstitutionsService>(
            api<qm::api::ClassesApi>(), api<qm::api::DepartmentsApi>(), api<qm::api::DivisionsApi>(),
            api<qm::api::InstitutionsApi>());
        directory = std::make_unique<qm::DirectoryService>(api<qm::api::DirectoryApi>());
    }

    std::unique_ptr<qm::ProgrammesService> programmes;
    std::unique_ptr<qm::InstitutionsService> institutions;
    std::unique_ptr<qm::DirectoryService> directory;
};

TEST_F(ClassOfferingsTest, ProgrammesSendTheirRequestsAsGiven)
{
    auto* p = programmes.get();
    expectShapes({
        {"my classes: page 0 and the size",
         [p] { return dropValue(p->myClasses(3)); },
         "GET",
         "/api/v1/class-offerings/mine",
         "/api/v1/class-offerings/mine",
         {{"page", "0"}, {"size", "3"}}},
        {"members with a search",
         [p] { return dropValue(p->classMembers("s1", 30, {.page = 2, .q = QStringLiteral("ada")})); },
         "GET",
         "/api/v1/class-offerings/:id/members",
         "/api/v1/class-offerings/s1/members",
         {{"page", "2"}, {"size", "30"}, {"q", "ada"}},
         {"role"}},
        {"disciplines without a parent",
         [p] { return dropValue(p->disciplines(std::nullopt)); },
         "GET",
         "/api/v1/disciplines",
         "/api/v1/disciplines",
         {{"page", "0"}, {"size", "20"}},
         {"parentId"}},
        {"disciplines under a parent",
         [p] { return dropValue(p->disciplines(QStringLiteral("d1"))); },
         "GET",
         "/api/v1/disciplines",
         "/api/v1/disciplines",
         {{"parentId", "d1"}}},
        {"class invites: page 0 of 50",
         [p] { return dropValue(p->listClassInvites("s1")); },
         "GET",
         "/api/v1/class-offerings/:id/invites",
         "/api/v1/class-offerings/s1/invites",
         {{"page", "0"}, {"size", "50"}}},
        {"an invite without maxUses is an empty object",
         [p] { return dropValue(p->createClassInvite("s1")); },
         "POST",
         "/api/v1/class-offerings/:id/invites",
         "/api/v1/class-offerings/s1/invites",
         {},
         {},
         R"({})"},
        {"an invite with maxUses sends only that",
         [p] { return dropValue(p->createClassInvite("s1", 5)); },
         "POST",
         "/api/v1/class-offerings/:id/invites",
         "/api/v1/class-offerings/s1/invites",
         {},
         {},
         R"({"maxUses":5})"},
        {"enrolling with no subjects and no token",
         [p] { return dropValue(p->enrolInClass("s1", {}, std::nullopt)); },
         "POST",
         "/api/v1/class-offerings/:id/enrol",
         "/api/v1/class-offerings/s1/enrol",
         {},
         {},
         R"({"subjectCourseIds":[]})"},
        {"enrolling keeps the order and the token",
         [p] {
             return dropValue(p->enrolInClass("s1", {"c2", "c1"}, QStringLiteral("t")));
         },
         "POST",
         "/api/v1/class-offerings/:id/enrol",
         "/api/v1/class-offerings/s1/enrol",
         {},
         {},
         R"({"subjectCourseIds":["c2","c1"],"inviteToken":"t"})"},
        {"renaming sends the title untrimmed",
         [p] { return dropValue(p->renameClass("s1", QStringLiteral(" New "))); },
         "PATCH",
         "/api/v1/class-offerings/:id",
         "/api/v1/class-offerings/s1",
         {},
         {},
         R"({"title":" New "})"},
        {"a subject's required switch",
         [p] { return dropValue(p->setClassSubjectRequired("s1", "c1", true)); },
         "PUT",
         "/api/v1/class-offerings/:id/subjects/:course",
         "/api/v1/class-offerings/s1/subjects/c1",
         {},
         {},
         R"({"required":true})"},
    });
}

TEST_F(ClassOfferingsTest, TypedPagesFallBackToCountsAndTheAskedPage)
{
    struct Case
    {
        const char* name;
        std::string answer;
        qint64 page, total, pages;
        size_t items;
    };
    const std::vector<Case> cases{
        {"no page number: the page asked for", R"({"items":[{}],"totalElements":9,"totalPages":3})", 3, 9, 3,
         1},
        {"the server's page number wins", R"({"items":[{}],"page":1,"totalElements":9,"totalPages":3})", 1, 9,
         3, 1},
        {"items without totals", R"({"items":[{},{}]})", 3, 2, 1, 2},
        {"an empty list without totals", R"({"items":[]})", 3, 0, 0, 0},
        {"no items at all", R"({})", 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer("GET", "/api/v1/class-offerings/:id/members", 200, c.answer);
        const auto page = finish(programmes->classMembers("s1", 20, {.page = 3}));
        ASSERT_TRUE(page->succeeded());
        EXPECT_EQ(page->value->page, c.page);
        EXPECT_EQ(page->value->total, c.total);
        EXPECT_EQ(page->value->totalPages, c.pages);
        EXPECT_EQ(page->value->items.size(), c.items);
    }

    answer("GET", "/api/v1/class-offerings/mine", 204);
    const auto empty = finish(programmes->myClasses());
    ASSERT_TRUE(empty->succeeded());
    EXPECT_EQ(empty->value->page, 0);
    EXPECT_EQ(empty->value->totalPages, 0);
}

TEST_F(ClassOfferingsTest, BodiesThatMayBeAbsentAndThoseThatMayNot)
{
    answer("DELETE", "/api/v1/class-offerings/:id/members/me", 204);
    const auto left = finish(programmes->leaveClass("s1"));
    ASSERT_TRUE(left->succeeded());
    EXPECT_FALSE(left->value->has_value());

    answer("GET", "/api/v1/class-offerings/:id", 204);
    const auto detail = finish(programmes->classSpaceDetail("s1"));
    ASSERT_TRUE(detail->failed());
    const auto failure = detail->errorAs<qm::api::ApiException>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), qm::api::ApiExceptionKind::Unknown);

    answer("GET", "/api/v1/class-offerings/:id/subjects", 204);
    const auto subjects = finish(programmes->classSubjects("s1"));
    ASSERT_TRUE(subjects->succeeded());
    EXPECT_TRUE(subjects->value->empty());

    answer("GET", "/api/v1/class-offerings/:id/courses", 500, R"({"code":"DOWN","message":"down"})");
    EXPECT_TRUE(finish(programmes->classCourses("s1"))->errorAs<qm::api::ApiException>());
}

TEST_F(ClassOfferingsTest, InstitutionsChooseTheParentAndTrimOnlyWhatTheyShould)
{
    auto* i = institutions.get();
    const auto klass = [i](const char* parentType, std::optional<QString> period) {
        return dropValue(
            i->createClass({.academicPeriod = std::move(period),
                            .parentId = QStringLiteral("p1"), .parentType = QString::fromLatin1(parentType),
                                                       .title = QStringLiteral(" T ")}));
    };
    expectShapes({
        {"a division parent",
         [klass] { return klass("DIVISION", QStringLiteral(" 2026/27 ")); },
         "POST",
         "/api/v1/divisions/:id/classes",
         "/api/v1/divisions/p1/classes",
         {},
         {},
         R"({"title":" T ","academicPeriod":"2026/27"})"},
        {"a department parent",
         [klass] { return klass("DEPARTMENT", std::nullopt); },
         "POST",
         "/api/v1/departments/:id/classes",
         "/api/v1/departments/p1/classes",
         {},
         {},
         R"({"title":" T "})"},
        {"lower case is no division",
         [klass] { return klass("division", QStringLiteral("   ")); },
         "POST",
         "/api/v1/institutions/:id/classes",
         "/api/v1/institutions/p1/classes",
         {},
         {},
         R"({"title":" T "})"},
        {"an administrator's address is trimmed",
         [i] { return i->appointAdministrator("n1", QStringLiteral("  a@b.c ")); },
         "POST",
         "/api/v1/institutions/:id/admin",
         "/api/v1/institutions/n1/admin",
         {},
         {},
         R"({"email":"a@b.c"})"},
        {"a class change with only a status",
         [i] { return dropValue(i->updateClass("c1", QStringLiteral("ACTIVE"))); },
         "PATCH",
         "/api/v1/classes/:id",
         "/api/v1/classes/c1",
         {},
         {},
         R"({"status":"ACTIVE"})"},
        {"my institutions: page 0 of 20",
         [i] { return dropValue(i->listMine()); },
         "GET",
         "/api/v1/institutions",
         "/api/v1/institutions",
         {{"page", "0"}, {"size", "20"}}},
        {"divisions: page 0 of 50",
         [i] { return dropValue(i->divisions("n1")); },
         "GET",
         "/api/v1/institutions/:id/divisions",
         "/api/v1/institutions/n1/divisions",
         {{"page", "0"}, {"size", "50"}}},
    });

    answer("GET", "/api/v1/institutions", 200, R"({"page":0})");
    const auto mine = finish(institutions->listMine());
    ASSERT_TRUE(mine->succeeded());
    EXPECT_TRUE(mine->value->empty());

    answer("DELETE", "/api/v1/institutions/:id/administrators/:user", 204);
    EXPECT_TRUE(finish(institutions->removeAdministrator("n1", "u1"))->failed());
    answer("DELETE", "/api/v1/classes/:id", 204);
    EXPECT_TRUE(finish(institutions->deleteClass("c1"))->succeeded());
}

TEST_F(ClassOfferingsTest, DirectorySendsKeysOnlyWhenGiven)
{
    auto* d = directory.get();
    expectShapes({
        {"own programmes off: no parameter at all",
         [d] { return dropValue(d->institutionProgrammes("n1")); },
         "GET",
         "/api/v1/browse/institutions/:id/programmes",
         "/api/v1/browse/institutions/n1/programmes",
         {},
         {"ownOnly"},
         {},
         200,
         "[]"},
        {"own programmes on",
         [d] { return dropValue(d->institutionProgrammes("n1", true)); },
         "GET",
         "/api/v1/browse/institutions/:id/programmes",
         "/api/v1/browse/institutions/n1/programmes",
         {{"ownOnly", "true"}},
         {},
         {},
         200,
         "[]"},
        {"search without text",
         [d] { return dropValue(d->searchInstitutions(std::nullopt)); },
         "GET",
         "/api/v1/browse/institutions",
         "/api/v1/browse/institutions",
         {{"page", "0"}, {"size", "30"}},
         {"q"}},
        {"a blank programme code is left out",
         [d] { return dropValue(d->requestProgramme(QStringLiteral("  "), "n1", " T ")); },
         "POST",
         "/api/v1/programme-requests",
         "/api/v1/programme-requests",
         {},
         {},
         R"({"nodeId":"n1","title":" T "})"},
        {"an empty decline note is an empty object",
         [d] { return d->declineProgrammeRequest("r1", QStringLiteral("")); },
         "POST",
         "/api/v1/programme-requests/:id/decline",
         "/api/v1/programme-requests/r1/decline",
         {},
         {},
         R"({})"},
        {"fulfilling names the programme",
         [d] { return d->fulfilProgrammeRequest("r1", "g1"); },
         "POST",
         "/api/v1/programme-requests/:id/fulfil",
         "/api/v1/programme-requests/r1/fulfil",
         {{"programmeId", "g1"}}},
        {"publishing trims and drops a blank title",
         [d] {
             return dropValue(d->publishRequestedClass(
                 {.academicPeriod = QStringLiteral(" 2026 "), .parentId = "p1", .programmeId = "g1",
                                                   .title = QStringLiteral("  ")}));
         },
         "POST",
         "/api/v1/class-requests/queue/publish",
         "/api/v1/class-requests/queue/publish",
         {},
         {},
         R"({"parentId":"p1","programmeId":"g1","academicPeriod":"2026"})"},
        {"a node request converts its type",
         [d] { return dropValue(d->requestNode("Sciences", "DIVISION", "n1")); },
         "POST",
         "/api/v1/node-requests",
         "/api/v1/node-requests",
         {},
         {},
         R"({"parentId":"n1","nodeType":"DIVISION","name":"Sciences"})"},
    });

    service().clearRequests();
    const auto refused = finish(directory->requestNode("Sciences", "division", "n1"));
    EXPECT_TRUE(refused->errorAs<qm::ServiceArgumentError>());
    EXPECT_TRUE(service().requestsTo("POST", "/api/v1/node-requests").empty());
}

TEST_F(ClassOfferingsTest, DirectoryQueuesCountAbsentNumbersAsZeroButTheEnvelopeDoesNot)
{
    const std::string itemsOnly = R"({"items":[{"targetType":"INSTITUTION"},{"targetType":"DIVISION"}]})";
    answer("GET", "/api/v1/directory/queue", 200, itemsOnly);
    const auto verification = finish(directory->verificationQueue());
    ASSERT_TRUE(verification->succeeded());
    EXPECT_EQ(verification->value->items.size(), 2u);
    EXPECT_EQ(verification->value->total, 0);
    EXPECT_EQ(verification->value->totalPages, 0);

    answer("GET", "/api/v1/node-requests/queue", 200, R"({"items":[{},{}]})");
    const auto nodes = finish(directory->nodeRequestQueue());
    ASSERT_TRUE(nodes->succeeded());
    EXPECT_EQ(nodes->value->total, 2);
    EXPECT_EQ(nodes->value->totalPages, 1);

    answer("GET", "/api/v1/directory/queue", 204);
    EXPECT_TRUE(finish(directory->verificationQueue())->failed());
    answer("GET", "/api/v1/class-requests/queue", 204);
    const auto classes = finish(directory->classRequestQueue());
    ASSERT_TRUE(classes->succeeded());
    EXPECT_TRUE(classes->value->items.empty());

    answer("POST", "/api/v1/node-requests/:id/fulfil", 200, "{}");
    const auto closed = finish(directory->fulfilNodeRequest("r1"));
    ASSERT_TRUE(closed->succeeded());
    EXPECT_EQ(*closed->value, 0);
}

TEST_F(ClassOfferingsTest, PublishingTellsANewClassFromAnExistingOne)
{
    for (const auto& [status, created] : std::vector<std::pair<int, bool>>{{201, true}, {200, false}}) {
        SCOPED_TRACE(status);
        answer("POST", "/api/v1/class-requests/queue/publish", status,
               R"({"classId":"k1","title":"Physics"})");
        const auto published =
            finish(directory->publishRequestedClass({.parentId = "p1", .programmeId = "g1"}));
        ASSERT_TRUE(published->succeeded());
        EXPECT_EQ(published->value->created, created);
        EXPECT_EQ(published->value->klass.classId, QStringLiteral("k1"));
    }
}

} // namespace
