// The library, curation and discipline administration services: the requests they send (fixed
// first pages, keys only when given, bodies without absent fields), the pages they build when an
// answer has no body, and the failures they pass on.
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/curation_service.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/organisation/service_answers.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include "org_fixture.h"

namespace {

using qm::test::dropValue;
using qm::testing::finish;

using NodeType = qm::api::CurationNodeRefNodeTypeEnum;

qm::api::CurationNodeRef node(NodeType type, const char* id)
{
    qm::api::CurationNodeRef ref;
    ref.nodeType = type;
    ref.nodeId = QString::fromLatin1(id);
    return ref;
}

const char* const kCuration = R"({"curationId":"cur-1","name":"SS2 mechanics","visibility":"PRIVATE"})";
const char* const kDiscipline = R"({"disciplineId":"disc-1","name":"Physics"})";

class LibraryAdministrationTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        const auto admin = api<qm::api::AdminApi>();
        library = std::make_unique<qm::LibraryAdminService>(admin);
        disciplines = std::make_unique<qm::DisciplineAdminService>(admin);
        curations = std::make_unique<qm::CurationService>(api<qm::api::CurationsApi>());
    }

    std::unique_ptr<qm::LibraryAdminService> library;
    std::unique_ptr<qm::DisciplineAdminService> disciplines;
    std::unique_ptr<qm::CurationService> curations;
};

TEST_F(LibraryAdministrationTest, LibraryRequests)
{
    auto* l = library.get();
    expectShapes({
        {"a course search of the caller's size",
         [l] { return dropValue(l->listCourses(50, QStringLiteral(" mech "))); },
         "GET",
         "/api/v1/admin/library/courses",
         "/api/v1/admin/library/courses",
         {{"page", "0"}, {"size", "50"}, {"q", " mech "}}},
        {"no search text, no q",
         [l] { return dropValue(l->listCourses(20)); },
         "GET",
         "/api/v1/admin/library/courses",
         "/api/v1/admin/library/courses",
         {{"page", "0"}, {"size", "20"}},
         {"q"}},
        {"a course without description or discipline",
         [l] { return dropValue(l->create(QStringLiteral("Mechanics"))); },
         "POST",
         "/api/v1/admin/library",
         "/api/v1/admin/library",
         {},
         {},
         R"({"name":"Mechanics"})",
         201,
         R"({"librarySpaceId":"lib-space-1","name":"Mechanics"})"},
        {"a course with both",
         [l] {
             return dropValue(l->create(
                 QStringLiteral("Mechanics"), QStringLiteral("Forces and motion"), QStringLiteral("disc-1")));
         },
         "POST",
         "/api/v1/admin/library",
         "/api/v1/admin/library",
         {},
         {},
         R"({"name":"Mechanics","description":"Forces and motion","disciplineId":"disc-1"})",
         201,
         R"({"librarySpaceId":"lib-space-1","name":"Mechanics"})"},
        {"the curators",
         [l] { return dropValue(l->listCurators("lib-space-1")); },
         "GET",
         "/api/v1/admin/library/:space/curators",
         "/api/v1/admin/library/lib-space-1/curators",
         {},
         {},
         std::nullopt,
         200,
         "[]"},
        {"a curator by id, never by address",
         [l] { return dropValue(l->addCuratorById("lib-space-1", "user-9")); },
         "POST",
         "/api/v1/admin/library/:space/curators",
         "/api/v1/admin/library/lib-space-1/curators",
         {},
         {},
         R"({"userId":"user-9"})",
         201,
         R"({"userId":"user-9","displayName":"Ngozi"})"},
        {"removing a curator",
         [l] { return l->removeCurator("lib-space-1", "user-9"); },
         "DELETE",
         "/api/v1/admin/library/:space/curators/:user",
         "/api/v1/admin/library/lib-space-1/curators/user-9",
         {},
         {},
         std::nullopt,
         204},
    });
}

TEST_F(LibraryAdministrationTest, CurationRequests)
{
    auto* c = curations.get();
    expectShapes({
        {"a space's curations",
         [c] { return dropValue(c->listOwnedBy("space-1")); },
         "GET",
         "/api/v1/curations",
         "/api/v1/curations",
         {{"ownerSpaceId", "space-1"}, {"page", "0"}, {"size", "100"}}},
        {"the listed curations of a course",
         [c] { return dropValue(c->listListed("lc-1")); },
         "GET",
         "/api/v1/curations/listed",
         "/api/v1/curations/listed",
         {{"libraryCourseId", "lc-1"}, {"page", "0"}, {"size", "100"}}},
        {"a private curation",
         [c] {
             return dropValue(
                 c->create({.libraryCourseId = QStringLiteral("lc-1"), .name = QStringLiteral("SS2 mechanics"),
                                                                .ownerSpaceId = QStringLiteral("space-1")}));
         },
         "POST",
         "/api/v1/curations",
         "/api/v1/curations",
         {},
         {},
         R"({"name":"SS2 mechanics","libraryCourseId":"lc-1","ownerSpaceId":"space-1","visibility":"PRIVATE"})",
         201,
         kCuration},
        {"a listed curation",
         [c] {
             return dropValue(c->create(
                 {.libraryCourseId = QStringLiteral("lc-1"), .listed = true,
                      .name = QStringLiteral("SS2 mechanics"), .ownerSpaceId = QStringLiteral("space-1")}));
         },
         "POST",
         "/api/v1/curations",
         "/api/v1/curations",
         {},
         {},
         R"({"name":"SS2 mechanics","libraryCourseId":"lc-1","ownerSpaceId":"space-1","visibility":"LISTED"})",
         201,
         kCuration},
        {"adopting",
         [c] {
             return dropValue(c->adopt("cur-1", QStringLiteral("Our mechanics"), QStringLiteral("space-2")));
         },
         "POST",
         "/api/v1/curations/:id/adopt",
         "/api/v1/curations/cur-1/adopt",
         {},
         {},
         R"({"ownerSpaceId":"space-2","name":"Our mechanics"})",
         201,
         kCuration},
        {"adding nodes in order",
         [c] {
             return dropValue(
                 c->addNodes("cur-1", {node(NodeType::SUBTOPIC, "st-2"), node(NodeType::MODULE, "m-1"),
                                       node(NodeType::KP, "kp-3")}));
         },
         "POST",
         "/api/v1/curations/:id/nodes",
         "/api/v1/curations/cur-1/nodes",
         {},
         {},
         R"({"nodes":[{"nodeType":"SUBTOPIC","nodeId":"st-2"},{"nodeType":"MODULE","nodeId":"m-1"},)"
         R"({"nodeType":"KP","nodeId":"kp-3"}]})",
         200,
         kCuration},
        {"removing nodes sends them in the DELETE body",
         [c] { return dropValue(c->removeNodes("cur-1", {node(NodeType::KP, "kp-3")})); },
         "DELETE",
         "/api/v1/curations/:id/nodes",
         "/api/v1/curations/cur-1/nodes",
         {},
         {},
         R"({"nodes":[{"nodeType":"KP","nodeId":"kp-3"}]})",
         200,
         kCuration},
        {"a new node without description or position",
         [c] {
             return dropValue(c->createNode(
                 "cur-1",
                 {.nodeType = QStringLiteral("SUBTOPIC"), .parentId = QStringLiteral("m-1"), .title = QStringLiteral("Friction")}));
         },
         "POST",
         "/api/v1/curations/:id/nodes/create",
         "/api/v1/curations/cur-1/nodes/create",
         {},
         {},
         R"({"nodeType":"SUBTOPIC","parentId":"m-1","title":"Friction"})",
         201,
         kCuration},
        {"a new knowledge point with a description",
         [c] {
             return dropValue(c->createNode(
                 "cur-1", {.description = QStringLiteral("Static and kinetic"),
                               .nodeType = QStringLiteral("KP"), .parentId = QStringLiteral("st-2"),
                                                                     .title = QStringLiteral("Coefficient of friction")}));
         },
         "POST",
         "/api/v1/curations/:id/nodes/create",
         "/api/v1/curations/cur-1/nodes/create",
         {},
         {},
         R"({"nodeType":"KP","parentId":"st-2","title":"Coefficient of friction","description":"Static and kinetic"})",
         201,
         kCuration},
        {"the drift",
         [c] { return dropValue(c->drift("cur-1")); },
         "GET",
         "/api/v1/curations/:id/drift",
         "/api/v1/curations/cur-1/drift",
         {},
         {},
         std::nullopt,
         200,
         R"({"items":[]})"},
    });
}

TEST_F(LibraryAdministrationTest, AnUnknownNodeTypeIsRefusedBeforeSending)
{
    service().clearRequests();
    const auto made = finish(curations->createNode(
        "cur-1", {.nodeType = QStringLiteral("KNOWLEDGE_POINT"), .parentId = "st-2", .title = "Friction"}));
    const auto failure = made->errorAs<qm::ServiceArgumentError>();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->message().contains(QStringLiteral("KNOWLEDGE_POINT")))
                << failure->message().toStdString();
    EXPECT_EQ(service().requestCount(), 0u);
}

TEST_F(LibraryAdministrationTest, DisciplineRequests)
{
    auto* d = disciplines.get();
    expectShapes({
        {"the tree",
         [d] { return dropValue(d->tree()); },
         "GET",
         "/api/v1/admin/disciplines/tree",
         "/api/v1/admin/disciplines/tree",
         {},
         {},
         std::nullopt,
         200,
         "[]"},
        {"the top level sends only the page",
         [d] { return dropValue(d->list(std::nullopt)); },
         "GET",
         "/api/v1/admin/disciplines",
         "/api/v1/admin/disciplines",
         {{"page", "0"}, {"size", "100"}},
         {"parentId"}},
        {"the children of a discipline",
         [d] { return dropValue(d->list(QStringLiteral("disc-1"))); },
         "GET",
         "/api/v1/admin/disciplines",
         "/api/v1/admin/disciplines",
         {{"parentId", "disc-1"}, {"page", "0"}, {"size", "100"}}},
        {"a top-level discipline",
         [d] { return dropValue(d->create(QStringLiteral("Sciences"))); },
         "POST",
         "/api/v1/admin/disciplines",
         "/api/v1/admin/disciplines",
         {},
         {},
         R"({"name":"Sciences"})",
         201,
         kDiscipline},
        {"a child discipline, its name untrimmed",
         [d] { return dropValue(d->create(QStringLiteral(" Physics "), QStringLiteral("disc-sci"))); },
         "POST",
         "/api/v1/admin/disciplines",
         "/api/v1/admin/disciplines",
         {},
         {},
         R"({"name":" Physics ","parentDisciplineId":"disc-sci"})",
         201,
         kDiscipline},
        {"renaming",
         [d] { return dropValue(d->rename("disc-1", QStringLiteral("Physical sciences"))); },
         "PATCH",
         "/api/v1/admin/disciplines/:id",
         "/api/v1/admin/disciplines/disc-1",
         {},
         {},
         R"({"name":"Physical sciences"})",
         200,
         kDiscipline},
        {"deleting",
         [d] { return d->delete_("disc-1"); },
         "DELETE",
         "/api/v1/admin/disciplines/:id",
         "/api/v1/admin/disciplines/disc-1",
         {},
         {},
         std::nullopt,
         204},
        {"its library courses",
         [d] { return dropValue(d->libraryCoursesUnder("disc-1")); },
         "GET",
         "/api/v1/admin/disciplines/:id/library-courses",
         "/api/v1/admin/disciplines/disc-1/library-courses",
         {{"page", "0"}, {"size", "100"}}},
        {"attaching a library course",
         [d] { return d->attachLibraryCourse("disc-1", "lc-1"); },
         "POST",
         "/api/v1/admin/disciplines/:id/library-courses",
         "/api/v1/admin/disciplines/disc-1/library-courses",
         {},
         {},
         R"({"libraryCourseId":"lc-1"})",
         204},
        {"detaching a library course",
         [d] { return d->detachLibraryCourse("disc-1", "lc-1"); },
         "DELETE",
         "/api/v1/admin/disciplines/:id/library-courses/:course",
         "/api/v1/admin/disciplines/disc-1/library-courses/lc-1",
         {},
         {},
         std::nullopt,
         204},
        {"its programmes",
         [d] { return dropValue(d->programmesUnder("disc-1")); },
         "GET",
         "/api/v1/admin/disciplines/:id/programmes",
         "/api/v1/admin/disciplines/disc-1/programmes",
         {{"page", "0"}, {"size", "100"}}},
        {"attaching a programme",
         [d] { return d->attachProgramme("disc-1", "prog-1"); },
         "POST",
         "/api/v1/admin/disciplines/:id/programmes",
         "/api/v1/admin/disciplines/disc-1/programmes",
         {},
         {},
         R"({"programmeId":"prog-1"})",
         201,
         R"({"ignored":true})"},
        {"detaching a programme",
         [d] { return d->detachProgramme("disc-1", "prog-1"); },
         "DELETE",
         "/api/v1/admin/disciplines/:id/programmes/:programme",
         "/api/v1/admin/disciplines/disc-1/programmes/prog-1",
         {},
         {},
         std::nullopt,
         204},
    });
}

TEST_F(LibraryAdministrationTest, PagesWithoutABodyAreEmptyPagesOfTheirSize)
{
    struct Case
    {
        const char* name;
        std::string route;
        std::function<QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>()> call;
        qint64 size;
    };
    auto* l = library.get();
    auto* d = disciplines.get();
    const std::vector<Case> cases{
        {"the course search of 50", "/api/v1/admin/library/courses", [l] { return l->listCourses(50); }, 50},
        {"the course search of 10", "/api/v1/admin/library/courses", [l] { return l->listCourses(10); }, 10},
        {"a discipline's courses", "/api/v1/admin/disciplines/:id/library-courses",
         [d] { return d->libraryCoursesUnder("disc-1"); }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer("GET", c.route, 204);
        const auto page = finish(c.call());
        ASSERT_TRUE(page->succeeded());
        qm::api::ApiV1AdminLibraryCoursesGet200Response expected;
        expected.items.emplace();
        expected.page = 0;
        expected.size = c.size;
        expected.totalElements = 0;
        expected.totalPages = 0;
        EXPECT_EQ(*page->value, expected);
    }

    answer("GET", "/api/v1/admin/disciplines", 204);
    const auto roots = finish(disciplines->list(std::nullopt));
    ASSERT_TRUE(roots->succeeded());
    ASSERT_TRUE(roots->value->items);
    EXPECT_TRUE(roots->value->items->empty());
    EXPECT_EQ(roots->value->page, 0);
    EXPECT_EQ(roots->value->size, 100);
    EXPECT_EQ(roots->value->totalElements, 0);
    EXPECT_EQ(roots->value->totalPages, 0);
}

TEST_F(LibraryAdministrationTest, PagesWithABodyAreHandedOnAsSent)
{
    answer("GET", "/api/v1/admin/library/courses", 200,
           R"({"items":[{"libraryCourseId":"lc-1","title":"Mechanics"}],"page":2,"totalElements":41})");
    const auto page = finish(library->listCourses(20));
    ASSERT_TRUE(page->succeeded());
    ASSERT_TRUE(page->value->items);
    ASSERT_EQ(page->value->items->size(), 1u);
    EXPECT_EQ(page->value->items->front().title, QStringLiteral("Mechanics"));
    EXPECT_EQ(page->value->page, 2);
    EXPECT_EQ(page->value->totalElements, 41);
    EXPECT_FALSE(page->value->size);
    EXPECT_FALSE(page->value->totalPages);
}

TEST_F(LibraryAdministrationTest, ListsOfAnAnswerWithoutABodyAreEmpty)
{
    answer("GET", "/api/v1/curations", 204);
    const auto owned = finish(curations->listOwnedBy("space-1"));
    ASSERT_TRUE(owned->succeeded());
    EXPECT_TRUE(owned->value->empty());

    answer("GET", "/api/v1/curations/listed", 200, R"({"page":0})");
    const auto listed = finish(curations->listListed("lc-1"));
    ASSERT_TRUE(listed->succeeded());
    EXPECT_TRUE(listed->value->empty());

    answer("GET", "/api/v1/admin/library/:space/curators", 204);
    const auto curators = finish(library->listCurators("lib-space-1"));
    ASSERT_TRUE(curators->succeeded());
    EXPECT_TRUE(curators->value->empty());

    answer("GET", "/api/v1/admin/disciplines/tree", 204);
    const auto tree = finish(disciplines->tree());
    ASSERT_TRUE(tree->succeeded());
    EXPECT_TRUE(tree->value->empty());

    answer("GET", "/api/v1/admin/disciplines/:id/programmes", 204);
    const auto none = finish(disciplines->programmesUnder("disc-1"));
    ASSERT_TRUE(none->succeeded());
    EXPECT_TRUE(none->value->empty());
}

TEST_F(LibraryAdministrationTest, ModelsWithoutABodyFail)
{
    struct Case
    {
        const char* name;
        std::string method;
        std::string route;
        std::function<QCoro::Task<>()> call;
    };
    auto* l = library.get();
    auto* c = curations.get();
    auto* d = disciplines.get();
    const std::vector<Case> cases{
        {"a new library", "POST", "/api/v1/admin/library", [l] { return dropValue(l->create("Mechanics")); }},
        {"a new curator", "POST", "/api/v1/admin/library/:space/curators",
         [l] { return dropValue(l->addCuratorById("s", "u")); }},
        {"a curation", "GET", "/api/v1/curations/:id", [c] { return dropValue(c->get("cur-1")); }},
        {"a drift", "GET", "/api/v1/curations/:id/drift", [c] { return dropValue(c->drift("cur-1")); }},
        {"added nodes", "POST", "/api/v1/curations/:id/nodes",
         [c] { return dropValue(c->addNodes("cur-1", {node(NodeType::KP, "kp")})); }},
        {"a discipline", "GET", "/api/v1/admin/disciplines/:id", [d] { return dropValue(d->get("disc-1")); }},
        {"a renamed discipline", "PATCH", "/api/v1/admin/disciplines/:id",
         [d] { return dropValue(d->rename("disc-1", "Physics")); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        answer(row.method, row.route, 204);
        const auto probe = finish(row.call());
        const auto failure = probe->errorAs<qm::api::ApiException>();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), qm::api::ApiExceptionKind::Unknown);
    }
}

TEST_F(LibraryAdministrationTest, ProgrammesBecomeSummariesInOrder)
{
    answer("GET", "/api/v1/admin/disciplines/:id/programmes", 200,
           R"({"items":[{"programmeId":"prog-2","code":"NECO-SCI","title":"Sciences"},)"
           R"({"programmeId":"prog-1","licenceActive":true}]})");
    const auto programmes = finish(disciplines->programmesUnder("disc-1"));
    ASSERT_TRUE(programmes->succeeded());
    ASSERT_EQ(programmes->value->size(), 2u);
    EXPECT_EQ((*programmes->value)[0].programmeId, QStringLiteral("prog-2"));
    EXPECT_EQ((*programmes->value)[0].code, QStringLiteral("NECO-SCI"));
    EXPECT_EQ((*programmes->value)[1].programmeId, QStringLiteral("prog-1"));
    EXPECT_TRUE((*programmes->value)[1].licenceActive);
    EXPECT_EQ((*programmes->value)[1].title, QString());
}

TEST_F(LibraryAdministrationTest, FailuresReachTheCallerUnmapped)
{
    answer("DELETE", "/api/v1/admin/disciplines/:id", 409,
           R"({"code":"DISCIPLINE_IN_USE","message":"Detach its courses first."})");
    const auto removed = finish(disciplines->delete_("disc-1"));
    const auto failure = removed->errorAs<qm::api::ApiException>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 409);
    const qm::ApiError mapped = qm::ApiErrorMapper::map(removed->error);
    EXPECT_EQ(mapped.code, QStringLiteral("DISCIPLINE_IN_USE"));
    EXPECT_EQ(mapped.message, QStringLiteral("Detach its courses first."));

    answer("POST", "/api/v1/curations/:id/adopt", 403, R"({"code":"FORBIDDEN","message":"Not yours."})");
    const auto adopted = finish(curations->adopt("cur-1", "Ours", "space-2"));
    ASSERT_TRUE(adopted->errorAs<qm::api::ApiException>());
    EXPECT_EQ(adopted->errorAs<qm::api::ApiException>()->statusCode(), 403);
}

} // namespace
