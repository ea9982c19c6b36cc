// The curation tick rules over plain node lists, and the filing queue's places.
#include "app/features/curation/models/curation_queue_models.h"
#include "app/features/curation/models/curation_ticks.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

#include <optional>
#include <vector>

namespace {

using qm::CurationTickState;
using qm::api::CurationNodeDto;
using qm::api::CurationNodeDtoNodeTypeEnum;

CurationNodeDto ticksNode(CurationNodeDtoNodeTypeEnum type, const char* id, std::optional<QString> title = {},
                          std::optional<QString> moduleId = {}, std::optional<QString> subtopicId = {})
{
    CurationNodeDto node;
    node.nodeType = type;
    node.nodeId = QString::fromLatin1(id);
    node.title = std::move(title);
    node.moduleId = std::move(moduleId);
    node.subtopicId = std::move(subtopicId);
    return node;
}

constexpr auto kTicksModule = CurationNodeDtoNodeTypeEnum::MODULE;
constexpr auto kTicksSubtopic = CurationNodeDtoNodeTypeEnum::SUBTOPIC;
constexpr auto kTicksPoint = CurationNodeDtoNodeTypeEnum::KP;

TEST(CurationTicks, NothingLoadedOrNothingTickedShowsEveryRowAsNone)
{
    for (const qm::CurationTicks& ticks :
         {qm::CurationTicks(), qm::CurationTicks(std::vector<CurationNodeDto>{})}) {
        EXPECT_EQ(ticks.moduleTickState(u"m"_s), CurationTickState::none);
        EXPECT_EQ(ticks.subtopicTickState(u"s"_s, u"m"_s), CurationTickState::none);
        EXPECT_EQ(ticks.kpTickState(u"k"_s, u"m"_s, u"s"_s), CurationTickState::none);
        EXPECT_FALSE(ticks.moduleStatusLabel(u"m"_s));
        EXPECT_FALSE(ticks.subtopicStatusLabel(u"s"_s, u"m"_s));
        EXPECT_TRUE(ticks.overlappingTicks().empty());
        EXPECT_FALSE(ticks.overlapSummary());
        EXPECT_FALSE(ticks.removingLastNodeWidensToWholeCourse());
    }
}

TEST(CurationTicks, EachRowsOwnTickWinsAndOnlyTheModulesOverlapIsReported)
{
    const qm::CurationTicks ticks({ticksNode(kTicksModule, "M", u"Algebra"_s),
                                   ticksNode(kTicksSubtopic, "S", u"Linear"_s, u"M"_s),
                                   ticksNode(kTicksPoint, "K", u"Slopes"_s, u"M"_s, u"S"_s)});
    EXPECT_EQ(ticks.moduleTickState(u"M"_s), CurationTickState::whole);
    EXPECT_EQ(ticks.subtopicTickState(u"S"_s, u"M"_s), CurationTickState::whole);
    EXPECT_EQ(ticks.kpTickState(u"K"_s, u"M"_s, u"S"_s), CurationTickState::whole);
    ASSERT_EQ(ticks.overlappingTicks().size(), 1u);
    const qm::OverlappingTick& overlap = ticks.overlappingTicks().front();
    EXPECT_EQ(overlap.nodeType, u"MODULE"_s);
    EXPECT_EQ(overlap.nodeId, u"M"_s);
    EXPECT_EQ(overlap.inside, (qm::TickedInside{1, 1}));
    ASSERT_EQ(overlap.refs.size(), 2u);
    EXPECT_EQ(overlap.refs[0].nodeType, qm::api::CurationNodeRefNodeTypeEnum::SUBTOPIC);
    EXPECT_EQ(overlap.refs[0].nodeId, u"S"_s);
    EXPECT_EQ(overlap.refs[1].nodeType, qm::api::CurationNodeRefNodeTypeEnum::KP);
    EXPECT_EQ(overlap.refs[1].nodeId, u"K"_s);
    EXPECT_EQ(overlap.message(),
              u"The whole module is ticked, so every point in it is in. The 1 subtopic and 1 point "
              "also ticked inside add nothing on their own."_s);
    EXPECT_EQ(overlap.keepOnlyInsideLabel(), u"Keep only the ticked rows inside"_s);
    EXPECT_EQ(ticks.overlapFor(u"MODULE"_s, u"M"_s), &overlap);
    EXPECT_EQ(ticks.overlapFor(u"SUBTOPIC"_s, u"S"_s), nullptr);
    EXPECT_EQ(ticks.overlapSummary(),
              u"1 module is ticked whole and also has ticks inside: Algebra. The whole module "
              "is in, not just what is ticked inside."_s);
    EXPECT_EQ(ticks.moduleStatusLabel(u"M"_s), u"Whole module ticked"_s);
    EXPECT_EQ(ticks.subtopicStatusLabel(u"S"_s, u"M"_s), u"Whole subtopic ticked"_s);
}

TEST(CurationTicks, RowsUnderATickedModuleAreInWithIt)
{
    const qm::CurationTicks ticks({ticksNode(kTicksModule, "M", u"Algebra"_s)});
    EXPECT_EQ(ticks.subtopicTickState(u"S"_s, u"M"_s), CurationTickState::inherited);
    EXPECT_EQ(ticks.subtopicStatusLabel(u"S"_s, u"M"_s), u"In with the whole module"_s);
    EXPECT_EQ(ticks.kpTickState(u"K"_s, u"M"_s, u"S"_s), CurationTickState::inherited);
    EXPECT_EQ(
        ticks.coveredExplanation(false, u"M"_s),
        u"Already in: the whole module Algebra is ticked. To keep only some of its subtopics, untick the "
        "module first, then tick the ones you want."_s);
    EXPECT_TRUE(ticks.removingLastNodeWidensToWholeCourse());
}

TEST(CurationTicks, ACoveringSubtopicNamesItselfAndTheLastMatchingTitleCounts)
{
    const qm::CurationTicks ticks({ticksNode(kTicksSubtopic, "S", u"Old"_s, u"M"_s),
                                   ticksNode(kTicksSubtopic, "S", u"  Linear  "_s, u"M"_s)});
    EXPECT_EQ(ticks.coveredExplanation(true, u"M"_s, u"S"_s),
              u"Already in: the whole subtopic Linear is ticked. To keep only some of its points, untick the "
              "subtopic first, then tick the ones you want."_s);
    const qm::CurationTicks untitled({ticksNode(kTicksModule, "M", u"  "_s)});
    EXPECT_TRUE(untitled.coveredExplanation(true, u"M"_s, u"S"_s)
                    .startsWith(u"Already in: the whole module is ticked."_s));
}

TEST(CurationTicks, CountsComeOnlyFromTheIdsANodeCarries)
{
    struct Case
    {
        const char* name;
        std::vector<CurationNodeDto> nodes;
        CurationTickState module;
        std::optional<QString> status;
    };
    const std::vector<Case> cases{
        {"a subtopic without its module id counts for no module",
         {ticksNode(kTicksSubtopic, "S", {}, {})},
         CurationTickState::none,
         std::nullopt},
        {"a point with its module id",
         {ticksNode(kTicksPoint, "K", {}, u"M"_s)},
         CurationTickState::some,
         u"1 point ticked inside"_s},
        {"the same point without it",
         {ticksNode(kTicksPoint, "K", {}, {}, u"S"_s)},
         CurationTickState::none,
         std::nullopt},
        {"three points",
         {ticksNode(kTicksPoint, "a", {}, u"M"_s), ticksNode(kTicksPoint, "b", {}, u"M"_s),
          ticksNode(kTicksPoint, "c", {}, u"M"_s)},
         CurationTickState::some,
         u"3 points ticked inside"_s},
        {"two subtopics and a point",
         {ticksNode(kTicksSubtopic, "a", {}, u"M"_s), ticksNode(kTicksSubtopic, "b", {}, u"M"_s),
          ticksNode(kTicksPoint, "c", {}, u"M"_s)},
         CurationTickState::some,
         u"2 subtopics and 1 point ticked inside"_s},
        {"one subtopic",
         {ticksNode(kTicksSubtopic, "a", {}, u"M"_s)},
         CurationTickState::some,
         u"1 subtopic ticked inside"_s},
        {"a node without an id",
         {CurationNodeDto{kTicksModule, std::nullopt, {}, {}, {}, {}}},
         CurationTickState::none,
         std::nullopt},
    };
    for (const Case& c : cases) {
        const qm::CurationTicks ticks(c.nodes);
        EXPECT_EQ(ticks.moduleTickState(u"M"_s), c.module) << c.name;
        EXPECT_EQ(ticks.moduleStatusLabel(u"M"_s), c.status) << c.name;
        EXPECT_TRUE(ticks.overlappingTicks().empty()) << c.name;
    }
    const qm::CurationTicks points(
        {ticksNode(kTicksPoint, "a", {}, u"M"_s, u"S"_s), ticksNode(kTicksPoint, "b", {}, u"M"_s, u"S"_s)});
    EXPECT_EQ(points.subtopicTickState(u"S"_s, u"M"_s), CurationTickState::some);
    EXPECT_EQ(points.subtopicStatusLabel(u"S"_s, u"M"_s), u"2 points ticked inside"_s);
    EXPECT_EQ(points.tickedInsideSubtopic(u"S"_s), (qm::TickedInside{0, 2}));
}

TEST(CurationTicks, OverlapTextsFollowTheirCounts)
{
    const qm::CurationTicks one({ticksNode(kTicksModule, "M", {}), ticksNode(kTicksPoint, "K", {}, u"M"_s)});
    ASSERT_EQ(one.overlappingTicks().size(), 1u);
    const qm::OverlappingTick& single = one.overlappingTicks().front();
    EXPECT_TRUE(single.message().endsWith(u"The 1 point also ticked inside adds nothing on its own."_s));
    EXPECT_EQ(single.keepOnlyInsideLabel(), u"Keep only the ticked point"_s);
    EXPECT_EQ(single.keepWholeLabel(), u"Keep the whole module"_s);
    EXPECT_EQ(single.title, u"Untitled"_s);
    EXPECT_EQ(one.overlapSummary(),
              u"1 module is ticked whole and also has ticks inside: Untitled. The whole module is "
              "in, not just what is ticked inside."_s);

    const qm::CurationTicks two(
        {ticksNode(kTicksModule, "M", u"Algebra"_s), ticksNode(kTicksSubtopic, "A", {}, u"M"_s),
         ticksNode(kTicksSubtopic, "B", {}, u"M"_s), ticksNode(kTicksSubtopic, "T", u"Graphs"_s, u"N"_s),
         ticksNode(kTicksPoint, "K1", {}, u"N"_s, u"T"_s), ticksNode(kTicksPoint, "K2", {}, u"N"_s, u"T"_s)});
    ASSERT_EQ(two.overlappingTicks().size(), 2u);
    EXPECT_EQ(two.overlappingTicks()[0].keepOnlyInsideLabel(), u"Keep only the ticked subtopics"_s);
    EXPECT_EQ(two.overlappingTicks()[1].level(), u"subtopic"_s);
    EXPECT_EQ(two.overlappingTicks()[1].keepOnlyInsideLabel(), u"Keep only the ticked points"_s);
    EXPECT_EQ(two.overlappingTicks()[1].keepWholeLabel(), u"Keep the whole subtopic"_s);
    EXPECT_EQ(two.overlapSummary(),
              u"2 rows are ticked whole and also have ticks inside: Algebra, Graphs. Each is in "
              "whole, not just what is ticked inside."_s);
    EXPECT_FALSE(two.removingLastNodeWidensToWholeCourse());
}

TEST(CurationTicks, DescribeJoinsSingularAndPluralParts)
{
    EXPECT_EQ((qm::TickedInside{0, 0}).describe(), QString());
    EXPECT_EQ((qm::TickedInside{1, 0}).describe(), u"1 subtopic"_s);
    EXPECT_EQ((qm::TickedInside{0, 3}).describe(), u"3 points"_s);
    EXPECT_EQ((qm::TickedInside{2, 1}).describe(), u"2 subtopics and 1 point"_s);
}

qm::HierarchyCourseNode ticksQueueCourse()
{
    qm::HierarchyCourseNode course;
    course.id = u"c"_s;
    qm::HierarchyModuleNode algebra;
    algebra.id = u"m"_s;
    algebra.title = u"Algebra"_s;
    qm::HierarchySubtopicNode linear;
    linear.id = u"s"_s;
    linear.title = u"Linear equations"_s;
    linear.knowledgePoints.push_back({u"k"_s, u"Slopes"_s, {}});
    algebra.subtopics.push_back(linear);
    course.modules.push_back(algebra);
    return course;
}

TEST(CurationQueueModels, TheTreeGivesPlacesAndScopesInWalkingOrder)
{
    const qm::CurationChoices choices = qm::curationChoicesOf({ticksQueueCourse()});
    ASSERT_EQ(choices.nodes.size(), 3u);
    EXPECT_EQ(choices.nodes[0], (qm::NodeChoice{qm::NodeType::module, u"m"_s, u"Algebra"_s, 0}));
    EXPECT_EQ(choices.nodes[1], (qm::NodeChoice{qm::NodeType::subtopic, u"s"_s, u"Linear equations"_s, 1}));
    EXPECT_EQ(choices.nodes[2], (qm::NodeChoice{qm::NodeType::knowledgePoint, u"k"_s, u"Slopes"_s, 2}));
    ASSERT_EQ(choices.scopes.size(), 2u);
    EXPECT_EQ(choices.scopes[1].label, u"Algebra \u203a Linear equations"_s);
    EXPECT_EQ(qm::scopeEntryText(choices.scopes[0]), u"Algebra"_s);
    EXPECT_EQ(qm::scopeEntryText(choices.scopes[1]), u"    Linear equations"_s);
}

TEST(CurationQueueModels, AFilingKeepsTickOrderLevelsAndPlacesGoneFromTheTree)
{
    const qm::CurationChoices choices = qm::curationChoicesOf({ticksQueueCourse()});
    const std::vector<qm::Attachment> current{{qm::NodeType::module, u"m"_s, u"Algebra"_s},
                                              {qm::NodeType::knowledgePoint, u"gone"_s, u"Removed point"_s}};
    // Kept while ticked: the removed place keeps its level and id (never its title).
    EXPECT_EQ(qm::filingOfSelection({u"gone"_s, u"k"_s, u"m"_s}, choices.nodes, current),
              (std::vector<qm::Attachment>{{qm::NodeType::knowledgePoint, u"gone"_s, std::nullopt},
                                           {qm::NodeType::knowledgePoint, u"k"_s, std::nullopt},
                                           {qm::NodeType::module, u"m"_s, std::nullopt}}));
    // Dropped once unticked.
    EXPECT_EQ(qm::filingOfSelection({u"s"_s}, choices.nodes, current),
              (std::vector<qm::Attachment>{{qm::NodeType::subtopic, u"s"_s, std::nullopt}}));
    EXPECT_TRUE(qm::filingOfSelection({}, choices.nodes, current).empty());
    EXPECT_EQ(qm::filedNotice(0), u"Question un-filed"_s);
    EXPECT_EQ(qm::filedNotice(3), u"Filed at 3 place(s)"_s);
}

} // namespace
