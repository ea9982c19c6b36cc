// The scope picker's state over answers the test releases by hand: the space list (the start,
// the groups' answer, its merge and the preferred courses), the course list with a preferred
// course fetched and listed last, each level's choice and what "Use this scope" answers,
// resource mode, a change of space, the failures of each level, and late answers that arrive
// after a newer choice (they never replace its list nor clear its loading mark).
#include "app/features/tests/scope/test_scope_picker_model.h"

#include "pending_answer.h"
#include "qt_printers.h"
#include "task_probe.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::ScopeSpaceOption;
using qm::TestScopePickerModel;
using qm::TestScopeSelection;
using qm::test::PendingAnswers;

qm::api::GroupSummary group(const QString& space, std::optional<QString> name,
                            std::optional<QString> course = {})
{
    qm::api::GroupSummary g;
    g.spaceId = space;
    g.name = std::move(name);
    g.courseId = std::move(course);
    return g;
}

template <class Node>
Node node(const QString& id, const QString& title, std::optional<QString> space = {})
{
    Node n;
    n.id = id;
    n.title = title;
    n.spaceId = std::move(space);
    return n;
}

using Course = qm::api::CourseDetail;
using Module = qm::api::ModuleDetail;
using Subtopic = qm::api::SubtopicDetail;
using Point = qm::api::KnowledgePointDetail;
using Resource = qm::api::ResourceDetail;

class PickerRig
{
public:
    PendingAnswers<std::vector<qm::api::GroupSummary>> groups;
    PendingAnswers<std::vector<Course>> courses;
    PendingAnswers<Course> course;
    PendingAnswers<std::vector<Module>> modules;
    PendingAnswers<std::vector<Subtopic>> subtopics;
    PendingAnswers<std::vector<Point>> points;
    PendingAnswers<std::vector<Resource>> resources;
    std::vector<std::optional<QString>> consumed; // the consuming space of each level request
    std::unique_ptr<TestScopePickerModel> model;

    TestScopePickerModel& open(qm::TestScopePickerInputs inputs)
    {
        qm::TestScopeSources s;
        s.listMyGroups = [this] { return groups.ask({}); };
        s.listCourses = [this](QString space) { return courses.ask(space); };
        s.getCourse = [this](QString id, std::optional<QString> consuming) {
            return course.ask(id + u"@"_s + consuming.value_or(u"-"_s));
        };
        s.listModules = [this](QString id, std::optional<QString> consuming) {
            consumed.push_back(consuming);
            return modules.ask(id);
        };
        s.listSubtopics = [this](QString id, std::optional<QString> consuming) {
            consumed.push_back(consuming);
            return subtopics.ask(id);
        };
        s.listKnowledgePoints = [this](QString id, std::optional<QString> consuming) {
            consumed.push_back(consuming);
            return points.ask(id);
        };
        s.listResources = [this](QString space, QString type, QString id) {
            return resources.ask(space + u"/"_s + type + u"/"_s + id);
        };
        model = std::make_unique<TestScopePickerModel>(std::move(s), std::move(inputs));
        model->start();
        settle();
        return *model;
    }

    static void settle()
    {
        qm::testing::drainEvents();
    }

    // Opens on "me" with no groups and the courses given.
    TestScopePickerModel& openWithCourses(std::vector<Course> list)
    {
        auto& m = open({.spaceId = u"me"_s});
        groups.answer(0, {});
        settle();
        courses.answer(0, std::move(list));
        settle();
        return m;
    }
};

std::vector<QString> names(const std::vector<ScopeSpaceOption>& spaces)
{
    std::vector<QString> out;
    for (const auto& s : spaces)
        out.push_back(s.id + u"="_s + s.name);
    return out;
}

TEST(ScopePickerSpaces, StartingInTheGivenSpaceShowsOneEntryUntilTheGroupsAddAnother)
{
    PickerRig rig;
    auto& m = rig.open({.spaceId = u"me"_s, .startIn = u"me"_s, .startInLabel = u"Ignored"_s});
    EXPECT_EQ(names(m.spaces.peek()), (std::vector<QString>{u"me=My Space"_s}));
    EXPECT_EQ(rig.courses.count(), 0u); // the courses wait for the groups
    EXPECT_TRUE(m.loadingCourses.peek());

    rig.groups.answer(0, {group(u"me"_s, u"Mine"_s, u"c-own"_s), group(u"g1"_s, std::nullopt, u"c-g1"_s)});
    rig.settle();
    EXPECT_EQ(names(m.spaces.peek()), (std::vector<QString>{u"me=My Space"_s, u"g1=Group"_s}));
    EXPECT_EQ(m.preferredCourses().at(u"me"_s), u"c-own"_s);
    EXPECT_EQ(m.preferredCourses().at(u"g1"_s), u"c-g1"_s);
    ASSERT_EQ(rig.courses.count(), 1u);
    EXPECT_EQ(rig.courses.asked(0), u"me"_s);
}

TEST(ScopePickerSpaces, AnotherStartingSpaceIsActiveAndTheGroupsMergeAroundIt)
{
    PickerRig rig;
    auto& m = rig.open({.spaceId = u"me"_s, .startIn = u"g2"_s, .startInCourseId = u"c-start"_s});
    EXPECT_EQ(m.activeSpaceId.peek(), u"g2"_s);
    EXPECT_EQ(names(m.spaces.peek()), (std::vector<QString>{u"me=My Space"_s, u"g2=This group"_s}));
    EXPECT_EQ(m.preferredCourses().at(u"g2"_s), u"c-start"_s);

    // The answer lists g1 and g2: the start's entry gives way to the answer's, in its order.
    rig.groups.answer(0, {group(u"g1"_s, u"Chemistry"_s), group(u"g2"_s, u"Form 2"_s, u"c-group"_s)});
    rig.settle();
    EXPECT_EQ(names(m.spaces.peek()),
              (std::vector<QString>{u"me=My Space"_s, u"g1=Chemistry"_s, u"g2=Form 2"_s}));
    EXPECT_EQ(m.preferredCourses().at(u"g2"_s), u"c-group"_s); // the group's course wins
    ASSERT_EQ(rig.courses.count(), 1u);
    EXPECT_EQ(rig.courses.asked(0), u"g2"_s);
}

TEST(ScopePickerSpaces, AStartingSpaceTheGroupsDoNotListStaysAfterTheFirstEntry)
{
    PickerRig rig;
    auto& m = rig.open({.spaceId = u"me"_s, .startIn = u"g9"_s, .startInLabel = u"Old class"_s});
    rig.groups.answer(0, {group(u"g1"_s, u"Chemistry"_s)});
    rig.settle();
    EXPECT_EQ(names(m.spaces.peek()),
              (std::vector<QString>{u"me=My Space"_s, u"g9=Old class"_s, u"g1=Chemistry"_s}));
}

TEST(ScopePickerSpaces, AFailedGroupsAnswerLeavesTheListAndStillLoadsTheCourses)
{
    PickerRig rig;
    auto& m = rig.open({.spaceId = u"me"_s, .startIn = u"g2"_s});
    rig.groups.fail(0);
    rig.settle();
    EXPECT_EQ(names(m.spaces.peek()), (std::vector<QString>{u"me=My Space"_s, u"g2=This group"_s}));
    EXPECT_EQ(rig.courses.count(), 1u);
}

TEST(ScopePickerCourses, APreferredCourseTheListLacksIsFetchedAndListedLast)
{
    PickerRig rig;
    auto& m = rig.open({.spaceId = u"me"_s, .startIn = u"g2"_s, .startInCourseId = u"c-lib"_s});
    rig.groups.answer(0, {});
    rig.settle();
    rig.courses.answer(0, {node<Course>(u"c1"_s, u"Algebra"_s, u"g2"_s)});
    rig.settle();
    ASSERT_EQ(rig.course.count(), 1u);
    EXPECT_EQ(rig.course.asked(0), u"c-lib@g2"_s); // asked with the active space as the consumer
    EXPECT_TRUE(m.loadingCourses.peek());
    rig.course.answer(0, node<Course>(u"c-lib"_s, u"Library physics"_s, u"library"_s));
    rig.settle();
    ASSERT_EQ(m.courses.peek().size(), 2u);
    EXPECT_EQ(m.courses.peek().back().id, u"c-lib"_s);
    EXPECT_FALSE(m.loadingCourses.peek());
    EXPECT_FALSE(m.chosenCourse.peek().has_value()); // listed, not chosen
}

TEST(ScopePickerCourses, AFailedPreferredFetchIsIgnoredAndAListedOneIsNotFetched)
{
    PickerRig rig;
    auto& m = rig.open({.spaceId = u"me"_s, .startIn = u"g2"_s, .startInCourseId = u"c-lib"_s});
    rig.groups.answer(0, {});
    rig.settle();
    rig.courses.answer(0, {node<Course>(u"c1"_s, u"Algebra"_s)});
    rig.settle();
    rig.course.fail(0);
    rig.settle();
    EXPECT_EQ(m.courses.peek().size(), 1u);
    EXPECT_FALSE(m.courseError.peek().has_value());

    PickerRig listed;
    auto& n = listed.open({.spaceId = u"me"_s, .startIn = u"g2"_s, .startInCourseId = u"c1"_s});
    listed.groups.answer(0, {});
    listed.settle();
    listed.courses.answer(0, {node<Course>(u"c1"_s, u"Algebra"_s)});
    listed.settle();
    EXPECT_EQ(listed.course.count(), 0u);
    EXPECT_EQ(n.courses.peek().size(), 1u);
}

TEST(ScopePickerCourses, AFailureShowsTheErrorKeepsTheListAndRetryRecovers)
{
    PickerRig rig;
    auto& m = rig.openWithCourses({node<Course>(u"c1"_s, u"Algebra"_s)});
    m.reloadCourses();
    rig.settle();
    rig.courses.fail(1);
    rig.settle();
    EXPECT_EQ(m.courseError.peek(), u"Could not load courses."_s);
    EXPECT_FALSE(m.loadingCourses.peek());
    EXPECT_EQ(m.courses.peek().size(), 1u);
    m.reloadCourses();
    rig.settle();
    rig.courses.answer(2, {node<Course>(u"c1"_s, u"Algebra"_s), node<Course>(u"c2"_s, u"Geometry"_s)});
    rig.settle();
    EXPECT_FALSE(m.courseError.peek().has_value());
    EXPECT_EQ(m.courses.peek().size(), 2u);
}

TEST(ScopePickerLevels, TheDeepestChoiceIsTheSelectionNamedWithTheSpace)
{
    PickerRig rig;
    auto& m = rig.openWithCourses({node<Course>(u"c1"_s, u"Algebra"_s, u"me"_s)});
    EXPECT_FALSE(m.currentSelection.peek().has_value());
    m.selectCourse(m.courses.peek().front());
    rig.settle();
    EXPECT_EQ(m.answer(),
              (TestScopeSelection{u"me"_s, u"COURSE"_s, u"c1"_s, u"Course: Algebra"_s, u"My Space"_s}));
    ASSERT_EQ(rig.modules.count(), 1u);
    EXPECT_TRUE(m.loadingModules.peek());
    EXPECT_FALSE(rig.consumed.back().has_value()); // the course is the space's own

    rig.modules.answer(0, {node<Module>(u"m1"_s, u"Equations"_s)});
    rig.settle();
    EXPECT_FALSE(m.loadingModules.peek());
    m.selectModule(m.modules.peek().front());
    rig.settle();
    rig.subtopics.answer(0, {node<Subtopic>(u"s1"_s, u"Linear"_s)});
    rig.settle();
    m.selectSubtopic(m.subtopics.peek().front());
    rig.settle();
    rig.points.answer(0, {node<Point>(u"k1"_s, u"Balancing"_s)});
    rig.settle();
    m.selectKnowledgePoint(m.knowledgePoints.peek().front());
    EXPECT_EQ(m.answer(), (TestScopeSelection{u"me"_s, u"KNOWLEDGE_POINT"_s, u"k1"_s,
                                              u"Knowledge Point: Balancing"_s, u"My Space"_s}));

    // A new module clears the levels below it.
    m.selectModule(m.modules.peek().front());
    EXPECT_FALSE(m.chosenSubtopic.peek().has_value());
    EXPECT_TRUE(m.knowledgePoints.peek().empty());
    EXPECT_EQ(m.currentSelection.peek()->type, u"MODULE"_s);
    EXPECT_EQ(m.currentSelection.peek()->label, u"Module: Equations"_s);
}

TEST(ScopePickerLevels, ACourseOfAnotherSpaceIsListedWithTheActiveSpaceAsItsConsumer)
{
    PickerRig rig;
    auto& m = rig.openWithCourses({node<Course>(u"lib"_s, u"Library"_s, u"library-space"_s)});
    m.selectCourse(m.courses.peek().front());
    rig.settle();
    rig.modules.answer(0, {node<Module>(u"m1"_s, u"One"_s)});
    rig.settle();
    m.selectModule(m.modules.peek().front());
    rig.settle();
    ASSERT_EQ(rig.consumed.size(), 2u);
    EXPECT_EQ(rig.consumed[0], u"me"_s);
    EXPECT_EQ(rig.consumed[1], u"me"_s);
}

TEST(ScopePickerLevels, ALateAnswerNeverReplacesTheListOfANewerChoice)
{
    PickerRig rig;
    auto& m = rig.openWithCourses({node<Course>(u"a"_s, u"A"_s), node<Course>(u"b"_s, u"B"_s)});
    m.selectCourse(m.courses.peek()[0]);
    rig.settle();
    m.selectCourse(m.courses.peek()[1]);
    rig.settle();
    ASSERT_EQ(rig.modules.count(), 2u);
    EXPECT_TRUE(m.loadingModules.peek());

    rig.modules.answer(0, {node<Module>(u"a1"_s, u"Of A"_s)}); // the older course's answer first
    rig.settle();
    EXPECT_TRUE(m.modules.peek().empty());
    EXPECT_TRUE(m.loadingModules.peek()); // B's load still runs
    rig.modules.answer(1, {node<Module>(u"b1"_s, u"Of B"_s)});
    rig.settle();
    ASSERT_EQ(m.modules.peek().size(), 1u);
    EXPECT_EQ(m.modules.peek().front().id, u"b1"_s);
    EXPECT_FALSE(m.loadingModules.peek());

    // The other order: the newer answer first, then the late one.
    m.selectCourse(m.courses.peek()[0]);
    rig.settle();
    m.selectCourse(std::nullopt);
    EXPECT_FALSE(m.loadingModules.peek()); // a cleared course ends its level's load
    rig.modules.answer(2, {node<Module>(u"late"_s, u"Late"_s)});
    rig.settle();
    EXPECT_TRUE(m.modules.peek().empty());
    EXPECT_FALSE(m.currentSelection.peek().has_value());
}

TEST(ScopePickerLevels, ALateCourseListOfTheOldSpaceIsDropped)
{
    PickerRig rig;
    auto& m = rig.open({.spaceId = u"me"_s, .startIn = u"g2"_s});
    rig.groups.answer(0, {});
    rig.settle();
    ASSERT_EQ(rig.courses.count(), 1u); // g2's courses, unanswered
    m.selectSpace(u"me"_s);
    rig.settle();
    ASSERT_EQ(rig.courses.count(), 2u);
    rig.courses.answer(1, {node<Course>(u"mine"_s, u"Mine"_s)});
    rig.settle();
    rig.courses.answer(0, {node<Course>(u"theirs"_s, u"Theirs"_s)});
    rig.settle();
    ASSERT_EQ(m.courses.peek().size(), 1u);
    EXPECT_EQ(m.courses.peek().front().id, u"mine"_s);
    EXPECT_FALSE(m.loadingCourses.peek());
}

TEST(ScopePickerLevels, AFailedLevelStaysEmptyAndEndsItsLoading)
{
    PickerRig rig;
    auto& m = rig.openWithCourses({node<Course>(u"a"_s, u"A"_s)});
    m.selectCourse(m.courses.peek()[0]);
    rig.settle();
    rig.modules.fail(0);
    rig.settle();
    EXPECT_TRUE(m.modules.peek().empty());
    EXPECT_FALSE(m.loadingModules.peek());
    EXPECT_FALSE(m.courseError.peek().has_value());
    // Picking again retries.
    m.selectCourse(m.courses.peek()[0]);
    rig.settle();
    EXPECT_EQ(rig.modules.count(), 2u);
}

TEST(ScopePickerSpaces, ChangingTheSpaceClearsEveryChoiceAndLoadsItsCourses)
{
    PickerRig rig;
    auto& m = rig.open({.spaceId = u"me"_s, .startIn = u"g2"_s});
    rig.groups.answer(0, {});
    rig.settle();
    rig.courses.answer(0, {node<Course>(u"a"_s, u"A"_s)});
    rig.settle();
    m.selectCourse(m.courses.peek()[0]);
    m.setResourceMode(true);
    rig.settle();
    m.selectSpace(u"g2"_s); // already active: nothing
    EXPECT_TRUE(m.chosenCourse.peek().has_value());
    m.selectSpace(std::nullopt);
    EXPECT_TRUE(m.chosenCourse.peek().has_value());

    m.selectSpace(u"me"_s);
    rig.settle();
    EXPECT_EQ(m.activeSpaceId.peek(), u"me"_s);
    EXPECT_FALSE(m.chosenCourse.peek().has_value());
    EXPECT_TRUE(m.courses.peek().empty());
    EXPECT_TRUE(m.modules.peek().empty());
    EXPECT_TRUE(m.resources.peek().empty());
    EXPECT_FALSE(m.loadingModules.peek());
    EXPECT_TRUE(m.loadingCourses.peek());
    EXPECT_EQ(rig.courses.asked(rig.courses.count() - 1), u"me"_s);
    EXPECT_TRUE(m.resourceMode.peek()); // the switch stays
}

TEST(ScopePickerResources, AChosenKnowledgePointStaysTheNodeWhoseResourcesAreListed)
{
    PickerRig rig;
    auto& m = rig.openWithCourses({node<Course>(u"c"_s, u"C"_s)});
    m.selectCourse(m.courses.peek()[0]);
    rig.settle();
    rig.modules.answer(0, {node<Module>(u"m"_s, u"M"_s)});
    rig.settle();
    m.selectModule(m.modules.peek()[0]);
    rig.settle();
    rig.subtopics.answer(0, {node<Subtopic>(u"s"_s, u"S"_s)});
    rig.settle();
    m.selectSubtopic(m.subtopics.peek()[0]);
    rig.settle();
    rig.points.answer(0, {node<Point>(u"k"_s, u"K"_s)});
    rig.settle();
    m.selectKnowledgePoint(m.knowledgePoints.peek()[0]);

    m.setResourceMode(true);
    rig.settle();
    ASSERT_EQ(rig.resources.count(), 1u);
    EXPECT_EQ(rig.resources.asked(0), u"me/KNOWLEDGE_POINT/k"_s);
    EXPECT_FALSE(m.currentSelection.peek().has_value()); // no resource yet: "Use this scope" is off
    EXPECT_TRUE(m.loadingResources.peek());
    rig.resources.answer(0, {node<Resource>(u"r"_s, u"Past paper"_s)});
    rig.settle();
    m.selectResource(m.resources.peek()[0]);
    EXPECT_EQ(m.answer(),
              (TestScopeSelection{u"me"_s, u"RESOURCE"_s, u"r"_s, u"Resource: Past paper"_s, u"My Space"_s}));

    // Off again: no resources, the knowledge point is the selection again.
    m.setResourceMode(false);
    EXPECT_TRUE(m.resources.peek().empty());
    EXPECT_FALSE(m.chosenResource.peek().has_value());
    EXPECT_EQ(m.currentSelection.peek()->type, u"KNOWLEDGE_POINT"_s);
}

TEST(ScopePickerResources, InResourceModeEachLevelChoiceListsItsResourcesAfterItsOwnList)
{
    PickerRig rig;
    auto& m = rig.openWithCourses({node<Course>(u"c"_s, u"C"_s)});
    m.setResourceMode(true);
    rig.settle();
    EXPECT_EQ(rig.resources.count(), 0u); // nothing chosen: nothing to list
    m.selectCourse(m.courses.peek()[0]);
    rig.settle();
    EXPECT_EQ(rig.resources.count(), 0u);
    rig.modules.answer(0, {node<Module>(u"m"_s, u"M"_s)});
    rig.settle();
    ASSERT_EQ(rig.resources.count(), 1u);
    EXPECT_EQ(rig.resources.asked(0), u"me/COURSE/c"_s);

    // A module chosen before the course's resources came: their late answer is dropped.
    m.selectModule(m.modules.peek()[0]);
    rig.settle();
    rig.resources.answer(0, {node<Resource>(u"course-r"_s, u"Of the course"_s)});
    rig.settle();
    EXPECT_TRUE(m.resources.peek().empty());
    rig.subtopics.answer(0, {});
    rig.settle();
    ASSERT_EQ(rig.resources.count(), 2u);
    EXPECT_EQ(rig.resources.asked(1), u"me/MODULE/m"_s);
    rig.resources.fail(1);
    rig.settle();
    EXPECT_TRUE(m.resources.peek().empty());
    EXPECT_FALSE(m.loadingResources.peek());
}

TEST(ScopePickerLevels, ANodeWithoutAnIdIsNeverTheAnswerAndATitleMayBeMissing)
{
    PickerRig rig;
    Course untitled;
    untitled.id = u"c"_s;
    Course noId;
    noId.title = u"Broken"_s;
    auto& m = rig.openWithCourses({untitled, noId});
    m.selectCourse(untitled);
    rig.settle();
    EXPECT_EQ(m.currentSelection.peek()->label, u"Course: "_s);
    m.selectCourse(noId);
    rig.settle();
    EXPECT_FALSE(m.currentSelection.peek().has_value());
    EXPECT_EQ(rig.modules.count(), 1u); // nothing to list for a course without an id
}

TEST(ScopePickerSources, MissingServicesFailLikeFailedLoads)
{
    TestScopePickerModel m(qm::TestScopeSources{}, {.spaceId = u"me"_s});
    m.start();
    qm::testing::spinUntil([&] { return !m.loadingCourses.peek(); }, 1000);
    EXPECT_EQ(m.courseError.peek(), u"Could not load courses."_s);
    EXPECT_EQ(names(m.spaces.peek()), (std::vector<QString>{u"me=My Space"_s}));
}

} // namespace
