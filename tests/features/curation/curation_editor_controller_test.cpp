// The curation editor's rules over a fake curation server whose answers the test lets go in the
// order it chooses: writes one at a time, answers that never flip a tick back, the notice for a
// curation emptied elsewhere, sections of a curation over two courses, drift items.
#include "app/features/curation/controllers/curation_editor_controller.h"
#include "app/features/curation/widgets/curation_editor_rows.h"
#include "curation_rig.h"
#include "platform/state/registry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::api::CurationDetailDto;
using qm::api::CurationNodeDto;
using qm::api::CurationNodeDtoNodeTypeEnum;
using qm::test::CurationGate;
using qm::test::curationWait;
using Refs = qm::CurationEditorController::Refs;

// The server side of the fake: the curation as the server holds it and what was asked.
struct EditorServer
{
    CurationDetailDto curation;
    CurationGate getGate;
    CurationGate driftGate;
    CurationGate writeGate;
    int gets = 0;
    int drifts = 0;
    int writes = 0;
    std::vector<QString> driftTitles{u"first"_s, u"second"_s, u"third"_s, u"fourth"_s};
    std::optional<CurationDetailDto> removeAnswer; // what the next removal answers, when set
    std::map<QString, std::vector<qm::api::ModuleDetail>> modulesOf;
    std::set<QString> failing; // courses whose modules cannot be read
    std::vector<QString> modulesAsked;
    std::vector<QString> subtopicsAsked;
    std::vector<QString> successes;
    std::vector<QString> failures;
    std::vector<QString> infos;
};

CurationNodeDtoNodeTypeEnum editorNodeType(qm::api::CurationNodeRefNodeTypeEnum type)
{
    switch (type) {
    case qm::api::CurationNodeRefNodeTypeEnum::MODULE:
        return CurationNodeDtoNodeTypeEnum::MODULE;
    case qm::api::CurationNodeRefNodeTypeEnum::SUBTOPIC:
        return CurationNodeDtoNodeTypeEnum::SUBTOPIC;
    case qm::api::CurationNodeRefNodeTypeEnum::KP:
        break;
    }
    return CurationNodeDtoNodeTypeEnum::KP;
}

QCoro::Task<CurationDetailDto> editorFakeGet(std::shared_ptr<EditorServer> server)
{
    ++server->gets;
    const CurationDetailDto read = server->curation; // as the server held it when asked
    auto waiting = server->getGate.wait();
    co_await waiting;
    co_return read;
}

QCoro::Task<qm::api::CurationDriftDto> editorFakeDrift(std::shared_ptr<EditorServer> server)
{
    const QString title = server->driftTitles[std::size_t(server->drifts++ % 4)];
    auto waiting = server->driftGate.wait();
    co_await waiting;
    qm::api::CurationDriftDto drift;
    qm::api::CurationDriftItemDto item;
    item.childTitle = title;
    drift.items = std::vector<qm::api::CurationDriftItemDto>{item};
    co_return drift;
}

QCoro::Task<CurationDetailDto> editorFakeWrite(std::shared_ptr<EditorServer> server, Refs refs, bool add)
{
    ++server->writes;
    auto waiting = server->writeGate.wait();
    co_await waiting;
    auto nodes = server->curation.nodes.value_or(std::vector<CurationNodeDto>{});
    for (const auto& ref : refs) {
        if (add) {
            CurationNodeDto node;
            node.nodeType = editorNodeType(ref.nodeType);
            node.nodeId = ref.nodeId;
            nodes.push_back(node);
        } else {
            std::erase_if(nodes, [&](const CurationNodeDto& n) { return n.nodeId == ref.nodeId; });
        }
    }
    server->curation.nodes = nodes;
    if (!add && server->removeAnswer) {
        server->curation = *server->removeAnswer;
        server->removeAnswer.reset();
    }
    co_return CurationDetailDto(server->curation); // a copy: co_return moves from what it names
}

QCoro::Task<CurationDetailDto> editorFakeCreate(std::shared_ptr<EditorServer> server,
                                                qm::NewCurationNode node)
{
    ++server->writes;
    auto waiting = server->writeGate.wait();
    co_await waiting;
    if (node.nodeType == u"MODULE"_s) {
        qm::api::ModuleDetail made;
        made.id = u"new-"_s + node.title;
        made.title = node.title;
        server->modulesOf[node.parentId].push_back(made);
    }
    auto nodes = server->curation.nodes.value_or(std::vector<CurationNodeDto>{});
    CurationNodeDto added;
    added.nodeType = node.nodeType == u"MODULE"_s ? CurationNodeDtoNodeTypeEnum::MODULE
                                                  : CurationNodeDtoNodeTypeEnum::SUBTOPIC;
    added.nodeId = u"new-"_s + node.title;
    nodes.push_back(added);
    server->curation.nodes = nodes;
    co_return CurationDetailDto(server->curation); // a copy: co_return moves from what it names
}

QCoro::Task<std::vector<qm::api::ModuleDetail>> editorFakeModules(std::shared_ptr<EditorServer> server,
                                                                  QString id)
{
    server->modulesAsked.push_back(id);
    if (server->failing.count(id)) throw std::runtime_error("the course is down");
    co_return std::vector<qm::api::ModuleDetail>(server->modulesOf[id]);
}

QCoro::Task<std::vector<qm::api::SubtopicDetail>> editorFakeSubtopics(std::shared_ptr<EditorServer> server,
                                                                      QString id)
{
    server->subtopicsAsked.push_back(id);
    co_return std::vector<qm::api::SubtopicDetail>{};
}

QCoro::Task<std::vector<qm::api::KnowledgePointDetail>> editorFakePoints(std::shared_ptr<EditorServer>,
                                                                         QString)
{
    co_return std::vector<qm::api::KnowledgePointDetail>{};
}

qm::CurationEditorController::Deps editorFakeDeps(const std::shared_ptr<EditorServer>& s)
{
    qm::CurationEditorController::Deps deps;
    deps.get = [s](QString) { return editorFakeGet(s); };
    deps.drift = [s](QString) { return editorFakeDrift(s); };
    deps.addNodes = [s](QString, Refs refs) { return editorFakeWrite(s, std::move(refs), true); };
    deps.removeNodes = [s](QString, Refs refs) { return editorFakeWrite(s, std::move(refs), false); };
    deps.createNode = [s](QString, qm::NewCurationNode node) { return editorFakeCreate(s, std::move(node)); };
    deps.listModules = [s](QString id) { return editorFakeModules(s, std::move(id)); };
    deps.listSubtopics = [s](QString id) { return editorFakeSubtopics(s, std::move(id)); };
    deps.listKnowledgePoints = [s](QString id) { return editorFakePoints(s, std::move(id)); };
    deps.success = [s](const QString& text) { s->successes.push_back(text); };
    deps.failure = [s](const QString& text) { s->failures.push_back(text); };
    deps.info = [s](const QString& text) { s->infos.push_back(text); };
    return deps;
}

CurationNodeDto editorNode(CurationNodeDtoNodeTypeEnum type, const QString& id)
{
    CurationNodeDto node;
    node.nodeType = type;
    node.nodeId = id;
    return node;
}

class CurationEditorRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server->curation.curationId = u"cur-1"_s;
        server->curation.libraryCourseId = u"course-1"_s;
        server->curation.nodes = std::vector<CurationNodeDto>{};
        qm::api::ModuleDetail module;
        module.id = u"m1"_s;
        module.title = u"Algebra"_s;
        server->modulesOf[u"course-1"_s] = {module};
    }
    // Makes the controller (its first load starts) and waits for that load and its drift.
    void open()
    {
        controller = std::make_shared<qm::CurationEditorController>(u"cur-1"_s, editorFakeDeps(server));
        registry.put(controller, u"cur-1"_s);
        ASSERT_TRUE(
            curationWait([&] { return !controller->loading.peek() && !controller->driftLoading.peek(); }));
    }
    void settle()
    {
        curationWait([&] { return !controller->busy.peek() && !controller->loading.peek(); });
    }

    std::shared_ptr<EditorServer> server = std::make_shared<EditorServer>();
    qm::ServiceRegistry registry;
    std::shared_ptr<qm::CurationEditorController> controller;
};

TEST_F(CurationEditorRules, ALoadBegunBeforeAWriteAnswerNeverPutsItsOlderCurationBack)
{
    open();
    ASSERT_EQ(controller->moduleTickState(u"m1"_s), qm::CurationTickState::none);
    server->getGate.shut();
    server->driftGate.shut();
    controller->load(); // reads the curation without the tick
    ASSERT_TRUE(server->getGate.holding());
    controller->selectModule(u"m1"_s);
    ASSERT_TRUE(curationWait([&] { return !controller->busy.peek(); }));
    EXPECT_EQ(controller->moduleTickState(u"m1"_s), qm::CurationTickState::whole);
    server->getGate.release(); // the older read arrives after the write's answer
    ASSERT_TRUE(curationWait([&] { return !controller->loading.peek(); }));
    EXPECT_EQ(controller->moduleTickState(u"m1"_s), qm::CurationTickState::whole) << "the tick flipped back";
    EXPECT_EQ(controller->modules.peek().size(), 1u) << "the rest of the load still counts";

    // The drift read that load started is answered after another write: it is read again.
    const int driftsBefore = server->drifts;
    ASSERT_TRUE(server->driftGate.holding());
    controller->selectKp(u"k1"_s);
    ASSERT_TRUE(curationWait([&] { return !controller->busy.peek(); }));
    server->driftGate.release();
    ASSERT_TRUE(
        curationWait([&] { return server->drifts == driftsBefore + 1 && !controller->driftLoading.peek(); }));
    ASSERT_TRUE(controller->drift.peek());
    EXPECT_EQ(controller->drift.peek()->items->front().childTitle,
              server->driftTitles[std::size_t((server->drifts - 1) % 4)]);
}

TEST_F(CurationEditorRules, ATickWhileAWriteRunsSendsNothing)
{
    open();
    server->writeGate.shut();
    controller->selectModule(u"m1"_s);
    ASSERT_TRUE(controller->busy.peek());
    controller->selectKp(u"k1"_s);
    controller->deselectModule(u"m1"_s);
    controller->createNode(u"MODULE"_s, u"course-1"_s, u"Geometry"_s);
    EXPECT_EQ(server->writes, 1);
    server->writeGate.release();
    ASSERT_TRUE(curationWait([&] { return !controller->busy.peek(); }));
    EXPECT_EQ(server->writes, 1);
    EXPECT_EQ(controller->ticks().nodeCount(), 1);
}

TEST_F(CurationEditorRules, AnEmptyAnswerToAPartialRemovalSaysItChangedElsewhere)
{
    server->curation.nodes =
        std::vector<CurationNodeDto>{editorNode(CurationNodeDtoNodeTypeEnum::MODULE, u"m1"_s),
                                     editorNode(CurationNodeDtoNodeTypeEnum::KP, u"k1"_s),
                                     editorNode(CurationNodeDtoNodeTypeEnum::KP, u"k2"_s)};
    open();
    CurationDetailDto emptied = server->curation;
    emptied.nodes = std::vector<CurationNodeDto>{};
    server->removeAnswer = emptied;
    controller->deselectKp(u"k1"_s);
    settle();
    ASSERT_EQ(server->infos.size(), 1u);
    EXPECT_EQ(server->infos.front(), qm::CurationEditorController::emptiedElsewhereNotice);
    EXPECT_EQ(controller->ticks().nodeCount(), 0);

    // Removing the only node empties it as asked: no notice.
    server->curation.nodes =
        std::vector<CurationNodeDto>{editorNode(CurationNodeDtoNodeTypeEnum::KP, u"k1"_s)};
    controller->load();
    settle();
    controller->deselectKp(u"k1"_s);
    settle();
    EXPECT_EQ(server->infos.size(), 1u);
    EXPECT_TRUE(server->successes.empty()) << "ticks show no success notice";
}

TEST_F(CurationEditorRules, TwoCoursesMakeSectionsAndANewModuleRefreshesOnlyItsOwn)
{
    qm::api::LibraryCourseReferenceDto first{u"course-1"_s, u"Algebra foundations"_s, u"ALG 101"_s};
    qm::api::LibraryCourseReferenceDto second{u"course-2"_s, std::nullopt, std::nullopt};
    qm::api::LibraryCourseReferenceDto blank{u""_s, u"No id"_s, std::nullopt};
    server->curation.libraryCourses = std::vector<qm::api::LibraryCourseReferenceDto>{first, blank, second};
    qm::api::ModuleDetail geometry;
    geometry.id = u"g1"_s;
    server->modulesOf[u"course-2"_s] = {geometry};
    open();
    ASSERT_TRUE(controller->isMultiCourse());
    const auto& sections = controller->sections.peek();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[1].title, u"Untitled"_s);
    EXPECT_EQ(controller->modules.peek(), sections[0].modules);
    // Each section is headed by its course's code, or its title when it has none.
    QStringList headings;
    for (const qm::CurationEditorRow& row : qm::curationEditorRows(*controller))
        if (row.kind == qm::CurationRowKind::heading) headings << row.title;
    EXPECT_EQ(headings, (QStringList{u"From ALG 101"_s, u"From Untitled"_s}));

    server->modulesAsked.clear();
    controller->createNode(u"MODULE"_s, u"course-2"_s, u"  Circles "_s);
    settle();
    EXPECT_EQ(server->modulesAsked, std::vector<QString>{u"course-2"_s});
    EXPECT_EQ(controller->sections.peek()[1].modules.size(), 2u);
    EXPECT_EQ(controller->sections.peek()[0].modules.size(), 1u);
    EXPECT_EQ(controller->modules.peek().size(), 1u) << "the first section's modules stay";
    EXPECT_EQ(controller->sections.peek()[1].modules.back().title, u"Circles"_s) << "the title goes trimmed";

    controller->createNode(u"MODULE"_s, u"course-1"_s, u"Graphs"_s);
    settle();
    EXPECT_EQ(controller->sections.peek()[0].modules.size(), 2u);
    EXPECT_EQ(controller->modules.peek().size(), 2u);
    EXPECT_EQ(server->successes, (std::vector<QString>{qm::CurationEditorController::createdNotice,
                                                       qm::CurationEditorController::createdNotice}));
}

TEST_F(CurationEditorRules, OneCourseFailingKeepsItsMessageAndTheLoadGoesOn)
{
    qm::api::LibraryCourseReferenceDto first{u"course-1"_s, u"Algebra"_s, std::nullopt};
    qm::api::LibraryCourseReferenceDto second{u"course-2"_s, u"Geometry"_s, std::nullopt};
    server->curation.libraryCourses = std::vector<qm::api::LibraryCourseReferenceDto>{first, second};
    server->failing.insert(u"course-2"_s);
    open();
    EXPECT_FALSE(controller->error.peek());
    ASSERT_EQ(controller->sections.peek().size(), 2u);
    EXPECT_FALSE(controller->sections.peek()[0].error);
    EXPECT_TRUE(controller->sections.peek()[1].error);
    EXPECT_TRUE(controller->sections.peek()[1].modules.empty());
    EXPECT_EQ(server->drifts, 1);
}

TEST_F(CurationEditorRules, NodesAreCreatedOnlyWithATitleAndRefreshOnlyWhatWasRead)
{
    open();
    controller->createNode(u"SUBTOPIC"_s, u"m1"_s, u"   "_s);
    EXPECT_EQ(server->writes, 0);
    controller->createNode(u"SUBTOPIC"_s, u"m1"_s, u"Linear"_s);
    settle();
    EXPECT_TRUE(server->subtopicsAsked.empty()) << "a module never opened is not read";
    EXPECT_EQ(server->successes.size(), 1u);
    controller->toggleModule(u"m1"_s);
    ASSERT_TRUE(curationWait([&] { return controller->loadingChildren.peek().isEmpty(); }));
    controller->createNode(u"SUBTOPIC"_s, u"m1"_s, u"Quadratic"_s);
    settle();
    EXPECT_EQ(server->subtopicsAsked.size(), 2u);
    controller->toggleModule(u"m1"_s);
    EXPECT_FALSE(controller->isModuleExpanded(u"m1"_s));
}

TEST_F(CurationEditorRules, DriftItemsWithoutANodeDoNothingAndAddsReadTheDriftAgain)
{
    open();
    qm::api::CurationDriftItemDto nameless;
    nameless.childTitle = u"No node"_s;
    controller->addDriftItem(nameless);
    controller->removeFollowedItem(nameless);
    EXPECT_EQ(server->writes, 0);
    qm::api::CurationDriftItemDto added;
    added.childNodeType = qm::api::CurationDriftItemDtoChildNodeTypeEnum::SUBTOPIC;
    added.childNodeId = u"s9"_s;
    const int drifts = server->drifts;
    controller->addDriftItem(added);
    settle();
    EXPECT_EQ(server->drifts, drifts + 1);
    EXPECT_TRUE(controller->isNodeSelected(u"SUBTOPIC"_s, u"s9"_s));
    EXPECT_EQ(server->successes, std::vector<QString>{qm::CurationEditorController::driftAddedNotice});
}

} // namespace
