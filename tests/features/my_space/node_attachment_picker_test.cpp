// The node attachment picker over the demo's personal space: a course and then, optionally, a
// module, a subtopic and a knowledge point, the deepest answering; a lower list that arrives
// after the choice above it changed is dropped; a group's course from another space is chosen in
// advance and read through the picker's space; a failed course list offers Retry and keeps its
// message until the new answer. Shots under shots/my_space/.
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/shared_ui/node_attachment_picker.h"
#include "my_space_rig.h"
#include "platform/state/async.h"
#include "widgets/qm_dropdown.h"

namespace {

using namespace std::chrono_literals;
using qm::NodeAttachmentPickerController;
using qm::NodeAttachmentSelection;
using qm::test::Failure;
using qm::test::FakeResponse;

Q_LOGGING_CATEGORY(lcPickerTest, "qm.test.picker", QtWarningMsg)

class NodePicker : public qm::test::MySpaceScreens
{
protected:
    void TearDown() override
    {
        // The open sheet closes while its registry is still there.
        if (answer && !answer->has_value()) {
            screen.navigator().overlays()->dismissAll();
            screen.waitUntil([&] { return answer->has_value(); });
        }
        MySpaceScreens::TearDown();
    }
    // `beforePicker` runs once the page under the sheet has read its own courses.
    void openPicker(std::optional<QString> groupId = std::nullopt, std::function<void()> beforePicker = {})
    {
        signInToMySpace();
        ASSERT_TRUE(screen.open(qm::Routes::mySpace));
        // The page's answer has come and been saved: one landing later would stand in for the
        // picker's own read after `beforePicker` forgot the saved list.
        ASSERT_TRUE(answers.waitFor(QStringLiteral("/api/v1/courses?"), 1));
        screen.settle();
        if (beforePicker) beforePicker();
        answer = std::make_shared<std::optional<std::optional<NodeAttachmentSelection>>>();
        auto out = answer;
        qm::detach(
            [](qm::ServiceRegistry* registry, std::optional<QString> group,
               std::shared_ptr<std::optional<std::optional<NodeAttachmentSelection>>> into) -> QCoro::Task<> {
                auto picking =
                    qm::showNodeAttachmentPicker(registry, QStringLiteral("space-demo-student"), group);
                *into = co_await std::move(picking);
            }(&screen.registry(), groupId, out),
            lcPickerTest(), QStringLiteral("the picker"));
        ASSERT_TRUE(screen.waitFor("node-attachment-picker"));
    }
    std::shared_ptr<NodeAttachmentPickerController> controller()
    {
        return screen.registry().find<NodeAttachmentPickerController>(
            QStringLiteral("node_attachment_picker"));
    }
    bool choose(const char* dropdown, const char* id)
    {
        auto* box = screen.find<qm::QMDropdown>(dropdown);
        if (!box || !box->isEnabled() || !box->onChosen) return false;
        box->onChosen(QString::fromLatin1(id));
        screen.settle();
        return true;
    }
    QStringList itemsOf(const char* dropdown)
    {
        QStringList out;
        if (auto* box = screen.find<qm::QMDropdown>(dropdown))
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
        return out;
    }
    bool quiet()
    {
        const bool done = screen.waitUntil([&] {
            auto c = controller();
            return c && c->jobs().active() == 0;
        });
        screen.settle(); // the drop-downs follow on the next turn
        return done;
    }
    bool shows(const char* dropdown, const QStringList& items)
    {
        return screen.waitUntil([&] { return itemsOf(dropdown) == items; });
    }
    std::shared_ptr<std::optional<std::optional<NodeAttachmentSelection>>> answer;
};

TEST_F(NodePicker, TheDeepestChosenLevelAnswers)
{
    openPicker();
    ASSERT_TRUE(screen.waitFor("picker-course"));
    EXPECT_TRUE(shows("picker-course", {"Agricultural science", "Essay writing", "Statistics"}));
    EXPECT_FALSE(screen.find("picker-module"));
    EXPECT_FALSE(screen.find("picker-use")->isEnabled());
    ASSERT_TRUE(choose("picker-course", "ms-course-agric"));
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(shows("picker-module", {"Crop production", "Animal production", "Farm machinery"}));
    EXPECT_FALSE(screen.find("picker-subtopic"));
    EXPECT_TRUE(screen.find("picker-use")->isEnabled());
    ASSERT_TRUE(choose("picker-module", "ms-mod-crops"));
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(choose("picker-subtopic", "ms-sub-soil"));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(itemsOf("picker-point"), (QStringList{"Soil types", "Soil fertility", "Soil erosion"}));
    myShots(QStringLiteral("picker"));
    // Another course empties the levels below and hides them until a module is chosen again.
    ASSERT_TRUE(choose("picker-course", "ms-course-essay"));
    ASSERT_TRUE(quiet());
    EXPECT_FALSE(screen.find("picker-subtopic"));
    EXPECT_FALSE(screen.find("picker-point"));
    EXPECT_TRUE(shows("picker-module", {"Building an argument"}));
    ASSERT_TRUE(choose("picker-course", "ms-course-agric"));
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(choose("picker-module", "ms-mod-crops"));
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(choose("picker-subtopic", "ms-sub-soil"));
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(screen.click("picker-use"));
    ASSERT_TRUE(screen.waitUntil([&] { return answer->has_value(); }));
    ASSERT_TRUE(answer->value());
    EXPECT_EQ(**answer, (NodeAttachmentSelection{QStringLiteral("SUBTOPIC"), QStringLiteral("ms-sub-soil"), QStringLiteral("Subtopic: Soil")}));
}

TEST_F(NodePicker, AListThatArrivesAfterTheChoiceAboveChangedIsDropped)
{
    openPicker();
    ASSERT_TRUE(screen.waitFor("picker-course"));
    auto c = controller();
    // Agricultural science's modules answer late; Essay writing is chosen meanwhile.
    qm::test::FakeGate late;
    screen.service().failNext("GET", "/api/v1/modules", Failure::held(late));
    ASSERT_TRUE(choose("picker-course", "ms-course-agric"));
    EXPECT_TRUE(c->loadingModules.peek());
    // While its list is read the level cannot be opened; the course above stays usable.
    EXPECT_TRUE(screen.waitUntil([&] {
        auto* modules = screen.find<qm::QMDropdown>("picker-module");
        return modules && !modules->isEnabled() && screen.find("picker-module-spinner");
    }));
    EXPECT_TRUE(screen.find("picker-course")->isEnabled());
    ASSERT_TRUE(choose("picker-course", "ms-course-essay"));
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 1; })); // Essay writing's read answered
    late.open();
    ASSERT_TRUE(quiet()); // both reads have answered
    ASSERT_TRUE(c->course.peek());
    EXPECT_EQ(c->course.peek()->id, QStringLiteral("ms-course-essay"));
    EXPECT_TRUE(shows("picker-module", {"Building an argument"}));
    EXPECT_FALSE(c->loadingModules.peek());
    ASSERT_TRUE(choose("picker-module", "ms-mod-argument"));
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(c->currentSelection.peek());
    EXPECT_EQ(c->currentSelection.peek()->nodeId, QStringLiteral("ms-mod-argument"));
}

TEST_F(NodePicker, AGroupsCourseFromAnotherSpaceIsChosenInAdvance)
{
    // Scripted once the page under the sheet has made its own reads.
    openPicker(QStringLiteral("group-chem"), [&] {
        screen.service().failNext(
            "GET", "/api/v1/groups/:groupId",
            Failure::answer(FakeResponse::json(200, QJsonObject{{"id", "group-chem"},
                                                                {"name", "Chemistry circle"},
                                                                {"spaceId", "space-demo-student"},
                                                                {"courseId", "course-far"}})));
        screen.service().failNext(
            "GET", "/api/v1/courses/:courseId",
            Failure::answer(FakeResponse::json(200, QJsonObject{{"id", "course-far"},
                                                                {"spaceId", "space-library"},
                                                                {"title", "Physical chemistry"}})));
        screen.service().failNext(
            "GET", "/api/v1/modules",
            Failure::answer(FakeResponse::json(
                200, QJsonObject{
                         {"items", QJsonArray{QJsonObject{{"id", "far-mod-1"}, {"title", "Thermodynamics"}}}},
                         {"page", 0},
                         {"size", 100},
                         {"totalElements", 1},
                         {"totalPages", 1}})));
    });
    ASSERT_TRUE(screen.waitFor("picker-module"));
    ASSERT_TRUE(quiet());
    auto c = controller();
    ASSERT_TRUE(c && c->course.peek());
    EXPECT_EQ(c->course.peek()->id, QStringLiteral("course-far"));
    EXPECT_TRUE(shows("picker-module", {"Thermodynamics"}));
    ASSERT_FALSE(itemsOf("picker-course").isEmpty());
    EXPECT_EQ(itemsOf("picker-course").last(), QStringLiteral("Physical chemistry"));
    const auto courseReads = screen.service().requestsTo("GET", "/api/v1/courses/:courseId");
    ASSERT_FALSE(courseReads.empty());
    EXPECT_EQ(courseReads.back().queryValue("consumingSpaceId"), "space-demo-student");
    const auto moduleReads = screen.service().requestsTo("GET", "/api/v1/modules");
    ASSERT_FALSE(moduleReads.empty());
    EXPECT_EQ(moduleReads.back().queryValue("courseId"), "course-far");
    EXPECT_EQ(moduleReads.back().queryValue("consumingSpaceId"), "space-demo-student");
}

TEST_F(NodePicker, AFailedCourseListOffersRetryAndKeepsItsMessageMeanwhile)
{
    // Nothing saved of the list to stand in: the picker's read reaches the server and fails.
    openPicker(std::nullopt, [&] {
        forgetSaved(QStringLiteral("/api/v1/courses"));
        screen.service().failNext("GET", "/api/v1/courses", Failure::status(500));
    });
    ASSERT_TRUE(screen.waitFor("picker-error"));
    EXPECT_FALSE(screen.find("picker-use")->isEnabled());
    qm::test::FakeGate retried;
    screen.service().failNext("GET", "/api/v1/courses", Failure::held(retried));
    ASSERT_TRUE(screen.click("picker-retry"));
    EXPECT_TRUE(screen.find("picker-error")); // still there while the new answer is on its way
    retried.open();
    ASSERT_TRUE(screen.waitFor("picker-course"));
    EXPECT_FALSE(screen.find("picker-error"));
}

} // namespace
