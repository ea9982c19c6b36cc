// The filing queue's rules over fake services: what each load asks for, numbered loads, filing
// notices and reloads, a space without a hierarchy.
#include "app/features/curation/controllers/curation_queue_controller.h"
#include "curation_rig.h"
#include "platform/state/registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::CurationFilter;
using qm::test::CurationGate;
using qm::test::curationWait;

struct QueueAsk
{
    CurationFilter filter;
    QString spaceId;
    std::optional<QString> moduleId;
    std::optional<QString> subtopicId;
};

struct QueueServer
{
    std::vector<QueueAsk> asks;
    int hierarchyReads = 0;
    int answered = 0;
    bool hasTree = true;
    bool failFiling = false;
    CurationGate fileGate;
    CurationGate firstGate; // holds only the next queue read while shut
    bool gateNext = false;
    std::vector<std::pair<QString, std::vector<qm::Attachment>>> filed;
    std::vector<QString> successes;
    std::vector<QString> failures;
};

QCoro::Task<QString> queueFakeSpace() { co_return u"space-1"_s; }

QCoro::Task<std::vector<qm::CurationQuestion>> queueFakeRead(std::shared_ptr<QueueServer> s, QueueAsk ask)
{
    s->asks.push_back(ask);
    const bool held = s->gateNext;
    s->gateNext = false;
    if (held) {
        auto waiting = s->firstGate.wait();
        co_await waiting;
    }
    ++s->answered;
    qm::CurationQuestion question;
    question.id = u"q-"_s + qm::curationFilterWire(ask.filter);
    co_return std::vector<qm::CurationQuestion>{question};
}

QCoro::Task<std::vector<qm::HierarchyCourseNode>> queueFakeTree(std::shared_ptr<QueueServer> s)
{
    ++s->hierarchyReads;
    std::vector<qm::HierarchyCourseNode> courses;
    if (s->hasTree) {
        qm::HierarchyCourseNode course;
        qm::HierarchyModuleNode module;
        module.id = u"m"_s;
        module.title = u"Algebra"_s;
        qm::HierarchySubtopicNode subtopic;
        subtopic.id = u"s"_s;
        subtopic.title = u"Linear equations"_s;
        module.subtopics.push_back(subtopic);
        course.modules.push_back(module);
        courses.push_back(course);
    }
    co_return courses;
}

QCoro::Task<std::vector<qm::Attachment>> queueFakeFile(std::shared_ptr<QueueServer> s, QString id,
                                                       std::vector<qm::Attachment> places)
{
    auto waiting = s->fileGate.wait();
    co_await waiting;
    if (s->failFiling) throw std::runtime_error("refused");
    s->filed.push_back({id, places});
    co_return places;
}

qm::CurationQueueController::Deps queueFakeDeps(const std::shared_ptr<QueueServer>& s)
{
    qm::CurationQueueController::Deps deps;
    deps.currentSpaceId = [] { return queueFakeSpace(); };
    deps.queue = [s](CurationFilter filter, QString spaceId, std::optional<QString> moduleId,
                     std::optional<QString> subtopicId) {
        return queueFakeRead(
            s, QueueAsk{filter, std::move(spaceId), std::move(moduleId), std::move(subtopicId)});
    };
    deps.hierarchy = [s](QString) { return queueFakeTree(s); };
    deps.categorise = [s](QString id, std::vector<qm::Attachment> places) {
        return queueFakeFile(s, std::move(id), std::move(places));
    };
    deps.success = [s](const QString& text) { s->successes.push_back(text); };
    deps.failure = [s](const QString& text) { s->failures.push_back(text); };
    return deps;
}

class CurationQueueRules : public ::testing::Test
{
protected:
    void open()
    {
        controller = std::make_shared<qm::CurationQueueController>(queueFakeDeps(server));
        registry.put(controller);
        ASSERT_TRUE(settled());
    }
    bool settled()
    {
        return curationWait(
            [&] { return !controller->loading.peek() && controller->filing.peek().isEmpty(); });
    }

    std::shared_ptr<QueueServer> server = std::make_shared<QueueServer>();
    qm::ServiceRegistry registry;
    std::shared_ptr<qm::CurationQueueController> controller;
};

TEST_F(CurationQueueRules, AScopeAsksForAllUnderItAndTheFilterKeepsTheScope)
{
    open();
    ASSERT_EQ(server->asks.size(), 1u);
    EXPECT_EQ(server->asks[0].filter, CurationFilter::unfiled);
    EXPECT_EQ(server->asks[0].spaceId, u"space-1"_s);
    ASSERT_EQ(controller->scopeChoices.peek().size(), 2u);

    controller->setScope(controller->scopeChoices.peek()[1]); // the subtopic
    ASSERT_TRUE(settled());
    const QueueAsk& subtopic = server->asks.back();
    EXPECT_EQ(subtopic.filter, CurationFilter::all);
    EXPECT_EQ(subtopic.subtopicId, u"s"_s);
    EXPECT_FALSE(subtopic.moduleId);

    controller->setFilter(CurationFilter::noKp);
    ASSERT_TRUE(settled());
    EXPECT_EQ(server->asks.back().filter, CurationFilter::noKp);
    EXPECT_EQ(server->asks.back().subtopicId, u"s"_s);

    controller->setScope(controller->scopeChoices.peek()[0]); // the module
    ASSERT_TRUE(settled());
    EXPECT_EQ(server->asks.back().moduleId, u"m"_s);
    EXPECT_FALSE(server->asks.back().subtopicId);

    controller->setScope(std::nullopt);
    ASSERT_TRUE(settled());
    EXPECT_EQ(controller->filter.peek(), CurationFilter::all);
    EXPECT_FALSE(server->asks.back().moduleId);
    EXPECT_FALSE(server->asks.back().subtopicId);
    EXPECT_EQ(server->hierarchyReads, 1) << "the places are read once";
}

TEST_F(CurationQueueRules, AnAnswerForAnOlderFilterIsDropped)
{
    open();
    server->gateNext = true;
    server->firstGate.shut();
    controller->setFilter(CurationFilter::noModule); // held
    controller->setFilter(CurationFilter::all);      // answers at once
    ASSERT_TRUE(curationWait([&] { return server->asks.size() == 3u; }));
    ASSERT_TRUE(curationWait([&] { return !controller->loading.peek(); }));
    ASSERT_EQ(controller->questions.peek().size(), 1u);
    EXPECT_EQ(controller->questions.peek().front().id, u"q-ALL"_s);
    server->firstGate.release(); // the older answer arrives last
    ASSERT_TRUE(curationWait([&] { return server->answered == 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->questions.peek().front().id, u"q-ALL"_s);
    EXPECT_FALSE(controller->loading.peek());
}

TEST_F(CurationQueueRules, FilingSaysWhereAndReadsTheListAgain)
{
    open();
    qm::CurationQuestion question = controller->questions.peek().front();
    const std::size_t asks = server->asks.size();
    const std::vector<qm::Attachment> three{{qm::NodeType::module, u"m"_s, {}},
                                            {qm::NodeType::subtopic, u"s"_s, {}},
                                            {qm::NodeType::knowledgePoint, u"k"_s, {}}};
    server->fileGate.shut();
    controller->file(question, three);
    EXPECT_TRUE(controller->filing.peek().contains(question.id));
    controller->file(question, {}); // the same question again while it is saved: nothing
    server->fileGate.release();
    ASSERT_TRUE(settled());
    ASSERT_EQ(server->filed.size(), 1u);
    EXPECT_EQ(server->filed[0].second, three);
    EXPECT_EQ(server->successes, std::vector<QString>{u"Filed at 3 place(s)"_s});
    EXPECT_EQ(server->asks.size(), asks + 1);

    controller->file(question, {});
    ASSERT_TRUE(settled());
    EXPECT_EQ(server->successes.back(), u"Question un-filed"_s);

    server->failFiling = true;
    const std::size_t before = server->asks.size();
    controller->file(question, three);
    ASSERT_TRUE(settled());
    EXPECT_EQ(server->failures.size(), 1u);
    EXPECT_EQ(server->asks.size(), before) << "a refused filing reads nothing again";
}

TEST_F(CurationQueueRules, ASpaceWithoutAHierarchyIsAskedAgainOnTheNextLoad)
{
    server->hasTree = false;
    open();
    EXPECT_TRUE(controller->nodeChoices.peek().empty());
    EXPECT_FALSE(controller->questions.peek().empty());
    controller->load();
    ASSERT_TRUE(settled());
    EXPECT_EQ(server->hierarchyReads, 2);
}

} // namespace
