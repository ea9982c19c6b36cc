// Outlines: the request of each operation (paths, fixed page sizes, trimmed titles, the values
// that are none left out, the decision forms) and answers without a body.
#include "app/core/content/outline_service.h"

#include "quillmere_api_client/src/api_exceptions.h"

#include "org_fixture.h"

namespace {

using qm::test::dropValue;
using qm::testing::finish;
using Service = qm::OutlineService;

class OutlineServiceTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        outlines = std::make_unique<Service>(api<qm::api::OutlinesApi>());
    }

    std::unique_ptr<Service> outlines;
};

const std::string kOutline = R"({"courseId":"c1","title":"Mechanics","canEdit":true,"topics":[]})";
const std::string kPreview = R"({"submissionId":"s1","status":"READY","topics":[]})";
const std::string kProposal = R"({"proposalId":"p1","ops":[]})";
const std::string kSubmission = R"({"submissionId":"s1","status":"READY"})";

TEST_F(OutlineServiceTest, LibraryOutlineRequests)
{
    auto* o = outlines.get();
    expectShapes({
        {"the outline",
         [o] { return dropValue(o->libraryOutline(QStringLiteral("c1"))); },
         "GET",
         "/api/v1/library-courses/:id/outline",
         "/api/v1/library-courses/c1/outline",
         {},
         {},
         std::nullopt,
         200,
         kOutline},
        {"a node under a parent, its title trimmed",
         [o] {
             return dropValue(o->addNode(QStringLiteral("c1"), QStringLiteral("MODULE"), QStringLiteral("  Circular motion \t"),
                                                                 {.parentId = QStringLiteral("m1")}));
         },
         "POST",
         "/api/v1/library-courses/:id/outline/nodes",
         "/api/v1/library-courses/c1/outline/nodes",
         {},
         {},
         R"({"parentType":"MODULE","parentId":"m1","title":"Circular motion"})",
         200,
         kOutline},
        {"a top-level node sends no parent id",
         [o] {
             return dropValue(
                 o->addNode(QStringLiteral("c1"), QStringLiteral("COURSE"), QStringLiteral("Optics")));
         },
         "POST",
         "/api/v1/library-courses/:id/outline/nodes",
         "/api/v1/library-courses/c1/outline/nodes",
         {},
         {},
         R"({"parentType":"COURSE","title":"Optics"})",
         200,
         kOutline},
        {"a rename of only spaces is sent empty",
         [o] {
             return dropValue(o->renameNode(QStringLiteral("c1"), QStringLiteral("SUBTOPIC"), QStringLiteral("t1"), QStringLiteral("   ")));
         },
         "PATCH",
         "/api/v1/library-courses/:id/outline/nodes/:type/:node",
         "/api/v1/library-courses/c1/outline/nodes/SUBTOPIC/t1",
         {},
         {},
         R"({"title":""})",
         200,
         kOutline},
        {"a move",
         [o] {
             return dropValue(o->moveNode(QStringLiteral("c1"), QStringLiteral("SUBTOPIC"), QStringLiteral("t1"), QStringLiteral("m2")));
         },
         "POST",
         "/api/v1/library-courses/:id/outline/nodes/:type/:node/move",
         "/api/v1/library-courses/c1/outline/nodes/SUBTOPIC/t1/move",
         {},
         {},
         R"({"toId":"m2"})",
         200,
         kOutline},
        {"an order keeps the children's order",
         [o] {
             return dropValue(o->orderNodes(QStringLiteral("c1"),
                 QStringLiteral("MODULE"),
                                QStringLiteral("m1"),
                                               {QStringLiteral("t3"), QStringLiteral("t1"),
                                                                                     QStringLiteral("t2")}));
         },
         "PUT",
         "/api/v1/library-courses/:id/outline/order",
         "/api/v1/library-courses/c1/outline/order",
         {},
         {},
         R"({"parentType":"MODULE","parentId":"m1","childIds":["t3","t1","t2"]})",
         200,
         kOutline},
        {"a removal check",
         [o] {
             return dropValue(
                 o->removalCheck(QStringLiteral("c1"), QStringLiteral("MODULE"), QStringLiteral("m1")));
         },
         "GET",
         "/api/v1/library-courses/:id/outline/nodes/:type/:node/removal",
         "/api/v1/library-courses/c1/outline/nodes/MODULE/m1/removal",
         {},
         {},
         std::nullopt,
         200,
         R"({"questionCount":3,"otherUses":0,"coursesUsing":[],"needsDestination":true})"},
        {"a removal without a destination sends no \"into\"",
         [o] {
             return dropValue(
                 o->removeNode(QStringLiteral("c1"), QStringLiteral("MODULE"), QStringLiteral("m1")));
         },
         "DELETE",
         "/api/v1/library-courses/:id/outline/nodes/:type/:node",
         "/api/v1/library-courses/c1/outline/nodes/MODULE/m1",
         {},
         {"into"},
         std::nullopt,
         200,
         kOutline},
        {"a removal with a destination",
         [o] {
             return dropValue(o->removeNode(
                 QStringLiteral("c1"), QStringLiteral("MODULE"), QStringLiteral("m1"), QStringLiteral("m2")));
         },
         "DELETE",
         "/api/v1/library-courses/:id/outline/nodes/:type/:node",
         "/api/v1/library-courses/c1/outline/nodes/MODULE/m1",
         {{"into", "m2"}},
         {},
         std::nullopt,
         200,
         kOutline},
        {"a merge",
         [o] {
             return dropValue(o->merge(QStringLiteral("c1"), Service::MergeNodeType::KP,
                                                      QStringLiteral("k1"), QStringLiteral("k2")));
         },
         "POST",
         "/api/v1/library-courses/:id/merges",
         "/api/v1/library-courses/c1/merges",
         {},
         {},
         R"({"nodeType":"KP","fromId":"k1","intoId":"k2"})",
         200,
         R"({"questionsMoved":4,"outlinesKept":[]})"},
        {"uncited nodes: page 0 of 100",
         [o] { return dropValue(o->uncited(QStringLiteral("c1"))); },
         "GET",
         "/api/v1/library-courses/:id/uncited",
         "/api/v1/library-courses/c1/uncited",
         {{"page", "0"}, {"size", "100"}},
         {},
         std::nullopt,
         200,
         R"({"items":[]})"},
        {"targets without a search send no \"q\"",
         [o] { return dropValue(o->targets(QStringLiteral("c1"))); },
         "GET",
         "/api/v1/library-courses/:id/outline-targets",
         "/api/v1/library-courses/c1/outline-targets",
         {{"page", "0"}, {"size", "30"}},
         {"q"},
         std::nullopt,
         200,
         R"({"items":[]})"},
        {"targets with a search",
         [o] { return dropValue(o->targets(QStringLiteral("c1"), QStringLiteral("north"))); },
         "GET",
         "/api/v1/library-courses/:id/outline-targets",
         "/api/v1/library-courses/c1/outline-targets",
         {{"q", "north"}},
         {},
         std::nullopt,
         200,
         R"({"items":[]})"},
    });
}

TEST_F(OutlineServiceTest, SubmissionRequests)
{
    auto* o = outlines.get();
    expectShapes({
        {"a submission for a class",
         [o] {
             return dropValue(o->submit(QStringLiteral("c1"), QStringLiteral("WAEC"), QStringLiteral("1. Motion\n"),
                                                               {.forSpaceId = QStringLiteral("sp1")}));
         },
         "POST",
         "/api/v1/outline-submissions",
         "/api/v1/outline-submissions",
         {},
         {},
         R"({"libraryCourseId":"c1","label":"WAEC","text":"1. Motion\n","forSpaceId":"sp1"})",
         201,
         kSubmission},
        {"my submissions send no course",
         [o] { return dropValue(o->listMine()); },
         "GET",
         "/api/v1/outline-submissions",
         "/api/v1/outline-submissions",
         {{"page", "0"}, {"size", "30"}},
         {"libraryCourseId"},
         std::nullopt,
         200,
         R"({"items":[)" + kSubmission + "]}"},
        {"a course's submissions",
         [o] { return dropValue(o->listForCourse(QStringLiteral("c1"))); },
         "GET",
         "/api/v1/outline-submissions",
         "/api/v1/outline-submissions",
         {{"libraryCourseId", "c1"}, {"page", "0"}, {"size", "30"}},
         {},
         std::nullopt,
         200,
         R"({"items":[]})"},
        {"one submission",
         [o] { return dropValue(o->get(QStringLiteral("s1"))); },
         "GET",
         "/api/v1/outline-submissions/:id",
         "/api/v1/outline-submissions/s1",
         {},
         {},
         std::nullopt,
         200,
         kSubmission},
        {"the preview",
         [o] { return dropValue(o->importPreview(QStringLiteral("s1"))); },
         "GET",
         "/api/v1/outline-submissions/:id/preview",
         "/api/v1/outline-submissions/s1/preview",
         {},
         {},
         std::nullopt,
         200,
         kPreview},
        {"a hand edit sends only the values given, its title trimmed",
         [o] {
             Service::ImportEdit rename;
             rename.key = QStringLiteral("n4");
             rename.title = QStringLiteral(" Forces ");
             return dropValue(o->editImport(QStringLiteral("s1"), QStringLiteral("RENAME"), rename));
         },
         "POST",
         "/api/v1/outline-submissions/:id/edits",
         "/api/v1/outline-submissions/s1/edits",
         {},
         {},
         R"({"kind":"RENAME","key":"n4","title":"Forces"})",
         200,
         kPreview},
        {"an order edit",
         [o] {
             Service::ImportEdit order;
             order.parentKey = QStringLiteral("n1");
             order.orderKeys = std::vector<QString>{QStringLiteral("n3"), QStringLiteral("n2")};
             return dropValue(o->editImport(QStringLiteral("s1"), QStringLiteral("ORDER"), order));
         },
         "POST",
         "/api/v1/outline-submissions/:id/edits",
         "/api/v1/outline-submissions/s1/edits",
         {},
         {},
         R"({"kind":"ORDER","parentKey":"n1","orderKeys":["n3","n2"]})",
         200,
         kPreview},
        {"undoing an edit",
         [o] { return dropValue(o->undoImportEdit(QStringLiteral("s1"), QStringLiteral("op7"))); },
         "DELETE",
         "/api/v1/outline-submissions/:id/edits/:op",
         "/api/v1/outline-submissions/s1/edits/op7",
         {},
         {},
         std::nullopt,
         200,
         kPreview},
        {"the proposal",
         [o] { return dropValue(o->proposal(QStringLiteral("s1"))); },
         "GET",
         "/api/v1/outline-submissions/:id/proposal",
         "/api/v1/outline-submissions/s1/proposal",
         {},
         {},
         std::nullopt,
         200,
         kProposal},
        {"a plain decision",
         [o] { return dropValue(o->decide(QStringLiteral("op1"), Service::Decision::REJECTED)); },
         "POST",
         "/api/v1/outline-ops/:op/decision",
         "/api/v1/outline-ops/op1/decision",
         {},
         {},
         R"({"decision":"REJECTED"})",
         200,
         kProposal},
        {"a match with an alias",
         [o] {
             Service::MatchOptions alias;
             alias.saveAlias = true;
             return dropValue(
                 o->matchTo(QStringLiteral("op1"), QStringLiteral("m1"), Service::NodeType::MODULE, alias));
         },
         "POST",
         "/api/v1/outline-ops/:op/decision",
         "/api/v1/outline-ops/op1/decision",
         {},
         {},
         R"({"decision":"EDITED","opType":"MATCH","nodeType":"MODULE","nodeId":"m1","saveAlias":true})",
         200,
         kProposal},
        {"a new node under another operation's node",
         [o] {
             Service::AddUnderOptions under;
             under.parentOpId = QStringLiteral("op1");
             under.newTitle = QStringLiteral("Drag");
             return dropValue(o->addUnder(QStringLiteral("op2"), under));
         },
         "POST",
         "/api/v1/outline-ops/:op/decision",
         "/api/v1/outline-ops/op2/decision",
         {},
         {},
         R"({"decision":"EDITED","opType":"ADD","parentOpId":"op1","newTitle":"Drag"})",
         200,
         kProposal},
        {"a new node at the top of the course",
         [o] {
             Service::AddUnderOptions top;
             top.parentType = Service::ParentType::COURSE;
             return dropValue(o->addUnder(QStringLiteral("op3"), top));
         },
         "POST",
         "/api/v1/outline-ops/:op/decision",
         "/api/v1/outline-ops/op3/decision",
         {},
         {},
         R"({"decision":"EDITED","opType":"ADD","parentType":"COURSE"})",
         200,
         kProposal},
        {"an extraction",
         [o] {
             return dropValue(o->extractFrom(QStringLiteral("op4"), {QStringLiteral("t1"), QStringLiteral("t2")},
                          QStringLiteral("Kinematics"), QStringLiteral("m1"), Service::NodeType::MODULE));
         },
         "POST",
         "/api/v1/outline-ops/:op/decision",
         "/api/v1/outline-ops/op4/decision",
         {},
         {},
         R"({"decision":"EDITED","opType":"EXTRACT","nodeType":"MODULE","nodeId":"m1","childIds":["t1","t2"],"newTitle":"Kinematics"})",
         200,
         kProposal},
        {"an extraction without a title",
         [o] {
             return dropValue(
                 o->extractFrom(QStringLiteral("op5"), {QStringLiteral("t1")}, QString(),
                                                        QStringLiteral("m1"), Service::NodeType::SUBTOPIC));
         },
         "POST",
         "/api/v1/outline-ops/:op/decision",
         "/api/v1/outline-ops/op5/decision",
         {},
         {},
         R"({"decision":"EDITED","opType":"EXTRACT","nodeType":"SUBTOPIC","nodeId":"m1","childIds":["t1"]})",
         200,
         kProposal},
        {"withdraw",
         [o] { return dropValue(o->withdraw(QStringLiteral("s1"))); },
         "POST",
         "/api/v1/outline-submissions/:id/withdraw",
         "/api/v1/outline-submissions/s1/withdraw",
         {},
         {},
         std::nullopt,
         200,
         kSubmission},
        {"apply",
         [o] { return dropValue(o->apply(QStringLiteral("s1"))); },
         "POST",
         "/api/v1/outline-submissions/:id/apply",
         "/api/v1/outline-submissions/s1/apply",
         {},
         {},
         std::nullopt,
         200,
         R"({"nodesAdded":3})"},
        {"apply the course outline",
         [o] { return dropValue(o->applyCourseOutline(QStringLiteral("s1"))); },
         "POST",
         "/api/v1/outline-submissions/:id/apply-course-outline",
         "/api/v1/outline-submissions/s1/apply-course-outline",
         {},
         {},
         std::nullopt,
         200,
         R"({"nodesAdded":3})"},
        {"realign",
         [o] { return dropValue(o->realign(QStringLiteral("s1"))); },
         "POST",
         "/api/v1/outline-submissions/:id/realign",
         "/api/v1/outline-submissions/s1/realign",
         {},
         {},
         std::nullopt,
         200,
         kSubmission},
    });
}

TEST_F(OutlineServiceTest, AnswersWithoutABodyFail)
{
    answer("GET", "/api/v1/library-courses/:id/outline", 204);
    answer("POST", "/api/v1/outline-ops/:op/decision", 204);
    answer("GET", "/api/v1/outline-submissions", 204);
    EXPECT_TRUE(finish(outlines->libraryOutline(QStringLiteral("c1")))->errorAs<qm::api::ApiException>());
    EXPECT_TRUE(finish(outlines->decide(QStringLiteral("op1"), Service::Decision::ACCEPTED))
                           ->errorAs<qm::api::ApiException>());
    EXPECT_TRUE(finish(outlines->listMine())->errorAs<qm::api::ApiException>());
}

} // namespace
