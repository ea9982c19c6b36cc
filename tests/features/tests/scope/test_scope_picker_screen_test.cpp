// The test scope picker as the tests list's scope card opens it, against the fake service: the
// sheet's states (courses, no courses, the course error and "Retry"), choosing a course and a
// module and using that scope (the list then asks for it), and a dismissal that changes
// nothing. Shots under shots/tests/.
#include "../list/tests_list_screen_rig.h"

#include "app/features/tests/scope/test_scope_picker_sheet.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"

#include <QComboBox>

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::test::TestsListScreen;

class ScopePickerScreen : public TestsListScreen
{
protected:
    void SetUp() override
    {
        TestsListScreen::SetUp();
        signIn(qm::test::demoStudentEmail);
        // The student's own space lists the library's Mechanics course (of another space).
        screen.service().route("GET", "/api/v1/courses", [](const qm::test::FakeRequest& request) {
            QJsonArray items;
            if (request.queryValue("spaceId") == "space-demo-student")
                items.append(
                    QJsonObject{{"id", "course-mech"}, {"spaceId", "space-phy-ss2"}, {"title", "Mechanics"}});
            return qm::test::FakeResponse::json(200, QJsonObject{{"items", items},
                                                                 {"page", 0},
                                                                 {"size", 100},
                                                                 {"totalElements", int(items.size())},
                                                                 {"totalPages", items.isEmpty() ? 0 : 1}});
        });
    }

    qm::TestScopePickerSheet* openPicker()
    {
        open(QVariantMap{{u"progressFilter"_s, u"ALL"_s}});
        if (!screen.waitFor(u"tests-list"_s)) return nullptr;
        if (!screen.click(u"tests-scope-card"_s)) return nullptr;
        return screen.waitFor<qm::TestScopePickerSheet>(u"scope-picker"_s);
    }

    // Picks entry `index` of a drop-down as a person does.
    bool choose(const QString& name, int index)
    {
        auto* box = screen.waitFor<QComboBox>(name);
        if (!box || !screen.waitUntil([&] { return box->isEnabled() && box->count() > index; })) return false;
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
        screen.settle();
        return true;
    }
};

TEST_F(ScopePickerScreen, ACourseAndAModuleBecomeTheListsScope)
{
    auto* sheet = openPicker();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(screen.waitFor(u"scope-course-box"_s));
    // The student's group adds a second space: the space drop-down shows.
    ASSERT_TRUE(screen.waitFor(u"scope-space"_s));
    EXPECT_EQ(screen.find<QComboBox>(u"scope-space"_s)->currentText(), u"My Space"_s);
    auto* use = screen.find<qm::QMButton>(u"scope-use"_s);
    ASSERT_TRUE(use);
    EXPECT_FALSE(use->isEnabled());
    EXPECT_FALSE(screen.find(u"scope-module"_s));

    ASSERT_TRUE(choose(u"scope-course-box"_s, 0));
    EXPECT_TRUE(use->isEnabled());
    ASSERT_TRUE(screen.waitFor(u"scope-module"_s));
    ASSERT_TRUE(choose(u"scope-module-box"_s, 0));
    // The library course's levels are asked for with the student's space as the consumer.
    const auto modules = screen.service().requestsTo("GET", "/api/v1/modules");
    ASSERT_FALSE(modules.empty());
    EXPECT_EQ(modules.back().queryValue("courseId"), "course-mech");
    EXPECT_EQ(modules.back().queryValue("consumingSpaceId"), "space-demo-student");
    ASSERT_TRUE(screen.waitFor(u"scope-subtopic"_s));
    shots("scope-picker-levels");

    const QString module = sheet->model().chosenModule.peek()->title.value_or(QString());
    const QString moduleId = sheet->model().chosenModule.peek()->id.value_or(QString());
    ASSERT_TRUE(screen.click(u"scope-use"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"scope-picker"_s); }));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.find<qm::ElidedLabel>(u"tests-scope-text"_s)->fullText() == u"Module: "_s + module;
    }));
    ASSERT_TRUE(screen.waitUntil([&] { return !controller()->list.running(); }));
    EXPECT_EQ(lastRequest().queryValue("scopeType"), "MODULE");
    EXPECT_EQ(QString::fromStdString(lastRequest().queryValue("scopeId")), moduleId);
    EXPECT_EQ(lastRequest().queryValue("spaceId"), "space-demo-student");
    EXPECT_EQ(controller()->scopeSpaceName(), u"My Space"_s);
}

TEST_F(ScopePickerScreen, ASpaceWithoutCoursesSaysSoAndDismissingChangesNothing)
{
    auto* sheet = openPicker();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(choose(u"scope-space"_s, 1)); // the revision circle: no courses
    ASSERT_TRUE(screen.waitFor(u"scope-no-courses"_s));
    shots("scope-picker-no-courses");
    const std::size_t asked = requestCount();
    ASSERT_TRUE(qm::OverlayLayer::current());
    EXPECT_TRUE(qm::OverlayLayer::current()->dismissTop());
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"scope-picker"_s); }));
    screen.settle();
    EXPECT_EQ(requestCount(), asked);
    EXPECT_FALSE(controller()->isNarrowed.peek());
}

TEST_F(ScopePickerScreen, ACourseErrorOffersRetry)
{
    screen.service().failNext("GET", "/api/v1/courses", qm::test::Failure::status(500, "BOOM", "Down."));
    auto* sheet = openPicker();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(screen.waitFor(u"scope-course-error"_s));
    EXPECT_EQ(screen.find(u"scope-course-error"_s)->findChild<QLabel*>(u"message"_s)->text(),
              u"Could not load courses."_s);
    shots("scope-picker-error");
    ASSERT_TRUE(screen.click(u"action"_s));
    ASSERT_TRUE(screen.waitFor(u"scope-course-box"_s));
}

TEST_F(ScopePickerScreen, ResourceModeHidesTheKnowledgePointLevel)
{
    auto* sheet = openPicker();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(choose(u"scope-course-box"_s, 0));
    ASSERT_TRUE(choose(u"scope-module-box"_s, 0));
    ASSERT_TRUE(choose(u"scope-subtopic-box"_s, 0));
    ASSERT_TRUE(screen.waitFor(u"scope-knowledge-point"_s));
    ASSERT_TRUE(screen.click(u"scope-resource-mode"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"scope-knowledge-point"_s); }));
    EXPECT_TRUE(sheet->model().resourceMode.peek());
    EXPECT_TRUE(screen.find(u"scope-resource"_s));
    EXPECT_FALSE(screen.find<qm::QMButton>(u"scope-use"_s)->isEnabled());
    shots("scope-picker-resource-mode");
}

} // namespace
