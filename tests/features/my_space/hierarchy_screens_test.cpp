// The My Space pages over the demo: the courses of the personal space with their counts, each
// level below, creating, renaming and archiving through the item form and the row menus (the
// form stays open with its text until the server took it, asks before dropping typed text, and
// one change runs at a time), the group space passed down the levels, a count of an older load
// that never lands over a newer one, saved rows shown first and then the server's, and the
// generate sheet of a library course's module.
// Shots under shots/my_space/.
#include "app/core/frame/refreshing_strip.h"
#include "app/core/navigation/routes.h"
#include "log_capture.h"
#include "my_space_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_course_label.h"
#include "widgets/qm_skeleton.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>

namespace {

using namespace std::chrono_literals;
using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

class HierarchyScreens : public qm::test::MySpaceScreens
{
protected:
    void openCourses()
    {
        signInToMySpace();
        ASSERT_TRUE(screen.open(qm::Routes::mySpace));
        ASSERT_TRUE(waitForLaidOut("item-ms-course-agric"));
    }
    void openModules(const std::optional<QString>& groupSpace = std::nullopt)
    {
        signInToMySpace();
        ASSERT_TRUE(screen.open(qm::Routes::courseDetailPath(QStringLiteral("ms-course-agric"), groupSpace)));
        ASSERT_TRUE(waitForLaidOut("item-ms-mod-crops"));
    }
    QString fieldText(const char* key)
    {
        auto* field = screen.find<qm::QMTextField>(QString::fromLatin1(key));
        return field ? field->text() : QStringLiteral("<none>");
    }
};

TEST_F(HierarchyScreens, ListsTheCoursesOfThePersonalSpaceWithTheirCounts)
{
    openCourses();
    EXPECT_TRUE(screen.find("item-ms-course-essay"));
    EXPECT_TRUE(screen.find("item-ms-course-stats"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text("item-count-ms-course-agric") ==
               QStringLiteral("Resources: 8 \u00b7 60 questions");
    }));
    EXPECT_TRUE(screen.waitUntil(
        [&] { return screen.text("item-count-ms-course-stats") == QStringLiteral("Resources: 0"); }));
    const auto counts = screen.service().requestsTo("GET", "/api/v1/resources/count");
    ASSERT_FALSE(counts.empty());
    for (const FakeRequest& request : counts) {
        EXPECT_EQ(request.queryValue("spaceId"), "space-demo-student");
        EXPECT_EQ(request.queryValue("attachedNodeType"), "COURSE");
        EXPECT_EQ(request.queryValue("includeDescendants"), "true");
    }
    myShots(QStringLiteral("courses"));
}

TEST_F(HierarchyScreens, TheFirstLoadHoldsFourPlaceholderCards)
{
    signInToMySpace();
    qm::test::FakeGate gate;
    screen.service().failNext("GET", "/api/v1/courses", Failure::held(gate));
    ASSERT_TRUE(screen.open(qm::Routes::mySpace));
    const auto cards = [&] {
        QList<QWidget*> shown;
        for (QWidget* card : screen.window().findChildren<QWidget*>(QStringLiteral("courses-loading-card")))
            if (card->isVisible()) shown << card;
        return shown;
    };
    ASSERT_TRUE(screen.waitUntil([&] { return cards().size() == 4 && cards().front()->height() > 0; }));
    for (QWidget* card : cards()) {
        const auto bars = card->findChildren<qm::QMSkeleton*>();
        ASSERT_EQ(bars.size(), 1);
        EXPECT_EQ(bars.front()->height(), 20);
        EXPECT_EQ(bars.front()->parentWidget()->height(), 40);
    }
    gate.open();
    ASSERT_TRUE(waitForLaidOut("item-ms-course-agric"));
}

// The strip under the app bar of the page in sight says whether a shown copy is being refreshed.
bool stripRuns(qm::test::ScreenHarness& screen)
{
    for (auto* strip : screen.window().findChildren<qm::RefreshingStrip*>())
        if (strip->isVisible()) return strip->showsLine();
    return false;
}

TEST_F(HierarchyScreens, SavedRowsShowFirstAndTheServerIsAskedEveryTime)
{
    openCourses(); // the server's list, now saved on the device
    // Elsewhere the list changed: the server's next answer, held back, has one new course.
    qm::test::FakeGate gate;
    const QJsonObject changed{{"id", "ms-course-cells"}, {"spaceId", "space-demo-student"},
                              {"title", "Cell biology"}, {"questionCount", 0}};
    const QJsonObject page{{"items", QJsonArray{changed}}, {"page", 0}, {"size", 100},
                           {"totalElements", 1}, {"totalPages", 1}};
    screen.service().failNext("GET", "/api/v1/courses",
                              Failure::answer(FakeResponse::json(200, page)).until(gate));
    ASSERT_TRUE(screen.open(qm::Routes::mySpace));
    // The saved rows stand at once, marked as refreshing, while the server (not the day-old
    // copy) answers the fresh read.
    ASSERT_TRUE(screen.waitFor("item-ms-course-essay"));
    EXPECT_FALSE(screen.find("hierarchy-loading"));
    ASSERT_TRUE(gate.waitForHeld(1));
    EXPECT_TRUE(stripRuns(screen));
    gate.open();
    ASSERT_TRUE(screen.waitFor("item-ms-course-cells"));
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find("item-ms-course-essay"); }));
    EXPECT_FALSE(stripRuns(screen));
    // A refresh asks the server again, and so does a lower level.
    const std::size_t before = asked("GET", "/api/v1/courses");
    ASSERT_TRUE(screen.click("hierarchy-refresh"));
    EXPECT_TRUE(screen.waitUntil([&] { return asked("GET", "/api/v1/courses") == before + 1; }));
    ASSERT_TRUE(screen.open(qm::Routes::courseDetailPath(QStringLiteral("ms-course-agric"))));
    ASSERT_TRUE(screen.waitFor("item-ms-mod-crops"));
    ASSERT_TRUE(screen.open(qm::Routes::courseDetailPath(QStringLiteral("ms-course-agric"))));
    EXPECT_TRUE(screen.waitUntil([&] { return asked("GET", "/api/v1/modules") == 2u; }));
}

TEST_F(HierarchyScreens, EachLevelOpensTheOneBelowAndAPointOpensItsResources)
{
    openCourses();
    ASSERT_TRUE(screen.click("item-ms-course-agric"));
    ASSERT_TRUE(waitForLaidOut("item-ms-mod-crops"));
    EXPECT_TRUE(screen.find("hierarchy-modules"));
    myShots(QStringLiteral("modules"));
    ASSERT_TRUE(screen.click("item-ms-mod-crops"));
    ASSERT_TRUE(waitForLaidOut("item-ms-sub-soil"));
    myShots(QStringLiteral("subtopics"));
    ASSERT_TRUE(screen.click("item-ms-sub-soil"));
    ASSERT_TRUE(waitForLaidOut("item-ms-kp-soil-types"));
    EXPECT_TRUE(screen.find("hierarchy-knowledge-points"));
    myShots(QStringLiteral("knowledge-points"));
    // A point's menu has no "Resources"; its tap opens them.
    EXPECT_FALSE(menuEntry("item-menu-ms-kp-soil-types", QStringLiteral("Resources")));
    ASSERT_TRUE(screen.click("item-ms-kp-soil-types"));
    ASSERT_TRUE(screen.waitFor("resource-list"));
    EXPECT_EQ(screen.text("resources-title"), QStringLiteral("Soil types"));
}

TEST_F(HierarchyScreens, AGroupSpaceReachesTheListsButNotTheCounts)
{
    openModules(QStringLiteral("space-grp-circle"));
    const auto lists = screen.service().requestsTo("GET", "/api/v1/modules");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back().queryValue("consumingSpaceId"), "space-grp-circle");
    EXPECT_EQ(lists.back().queryValue("includeOutOfScope"), "false");
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !screen.service().requestsTo("GET", "/api/v1/resources/count").empty(); }));
    for (const FakeRequest& request : screen.service().requestsTo("GET", "/api/v1/resources/count"))
        EXPECT_EQ(request.queryValue("spaceId"), "space-demo-student");
    ASSERT_TRUE(screen.click("item-ms-mod-crops"));
    ASSERT_TRUE(screen.waitFor("item-ms-sub-soil"));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/subtopics").back().queryValue("consumingSpaceId"),
              "space-grp-circle");
    EXPECT_TRUE(screen.navigator().currentPath().endsWith(QStringLiteral("?groupSpaceId=space-grp-circle")));
}

TEST_F(HierarchyScreens, ACreatedRowIsAppendedOnceTheServerMadeIt)
{
    openCourses();
    ASSERT_TRUE(screen.click("hierarchy-add"));
    ASSERT_TRUE(screen.waitFor("item-form"));
    EXPECT_EQ(screen.text("item-form-heading"), QStringLiteral("New course"));
    ASSERT_TRUE(screen.find("item-form-description"));
    myShots(QStringLiteral("item-form"));
    // A blank title keeps the form open without a message.
    ASSERT_TRUE(enter("item-form-title", QStringLiteral("   ")));
    ASSERT_TRUE(screen.click("item-form-save"));
    screen.settle();
    EXPECT_TRUE(screen.find("item-form"));
    EXPECT_EQ(asked("POST", "/api/v1/courses"), 0u);
    ASSERT_TRUE(enter("item-form-title", QStringLiteral("  Cell biology ")));
    ASSERT_TRUE(enter("item-form-description", QStringLiteral("   ")));
    ASSERT_TRUE(screen.click("item-form-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("item-form"); }));
    const QJsonObject body = lastBody("POST", "/api/v1/courses");
    EXPECT_EQ(body.value("title").toString(), QStringLiteral("Cell biology"));
    EXPECT_EQ(body.value("spaceId").toString(), QStringLiteral("space-demo-student"));
    EXPECT_FALSE(body.contains("description"));
    EXPECT_FALSE(body.contains("position"));
    ASSERT_TRUE(screen.waitUntil([&] {
        for (QWidget* w : screen.window().findChildren<QWidget*>())
            if (w->objectName().startsWith(QStringLiteral("item-new-course-")) && w->isVisible()) return true;
        return false;
    }));
}

TEST_F(HierarchyScreens, ARefusedCreateKeepsTheFormAndItsTextAndSaysWhy)
{
    openModules();
    screen.service().failNext(
        "POST", "/api/v1/modules",
        Failure::status(409, "MODULE_EXISTS", "A module with this title already exists."));
    ASSERT_TRUE(screen.click("hierarchy-add"));
    ASSERT_TRUE(screen.waitFor("item-form"));
    EXPECT_FALSE(screen.find("item-form-description")); // modules have a title only
    ASSERT_TRUE(enter("item-form-title", QStringLiteral("Crop production")));
    ASSERT_TRUE(pressIn("item-form-title", Qt::Key_Return)); // Enter saves
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text("item-form-error") == QStringLiteral("A module with this title already exists.");
    }));
    EXPECT_TRUE(screen.find("item-form"));
    EXPECT_EQ(fieldText("item-form-title"), QStringLiteral("Crop production"));
    // Said once, under the field: no notice repeats it over the form.
    EXPECT_TRUE(screen.navigator().overlays()->currentNoticeText().isEmpty());
    myShots(QStringLiteral("item-form-refused"));
    // The second try goes through and closes the form.
    ASSERT_TRUE(enter("item-form-title", QStringLiteral("Crop production II")));
    ASSERT_TRUE(screen.click("item-form-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("item-form"); }));
    EXPECT_EQ(asked("POST", "/api/v1/modules"), 2u);

    // A form closed while its change was on the way: the refusal comes as a notice.
    qm::test::FakeGate refused;
    // Every send is held (a connection the client opens again sends it anew).
    screen.service().failAlways(
        "POST", "/api/v1/modules",
        Failure::status(409, "MODULE_EXISTS", "A module with this title already exists.").until(refused));
    ASSERT_TRUE(screen.click("hierarchy-add"));
    ASSERT_TRUE(screen.waitFor("item-form"));
    ASSERT_TRUE(enter("item-form-title", QStringLiteral("Crop production")));
    ASSERT_TRUE(screen.click("item-form-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return asked("POST", "/api/v1/modules") >= 3u; }));
    ASSERT_TRUE(pressIn("item-form-title", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("item-form"); }));
    refused.open();
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.navigator().overlays()->currentNoticeText() ==
               QStringLiteral("A module with this title already exists.");
    }));
}

TEST_F(HierarchyScreens, EscapeOverTypedTextAsksFirst)
{
    openModules();
    ASSERT_TRUE(screen.click("hierarchy-add"));
    ASSERT_TRUE(screen.waitFor("item-form"));
    // Nothing typed: Escape closes at once.
    ASSERT_TRUE(pressIn("item-form-title", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("item-form"); }));
    EXPECT_FALSE(screen.find("qm-confirm-dialog"));

    ASSERT_TRUE(screen.click("hierarchy-add"));
    ASSERT_TRUE(screen.waitFor("item-form"));
    ASSERT_TRUE(enter("item-form-title", QStringLiteral("Half a thought")));
    ASSERT_TRUE(pressIn("item-form-title", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    // Keep editing: the text stays.
    ASSERT_TRUE(screen.press("qm-confirm-dialog", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("qm-confirm-dialog"); }));
    EXPECT_EQ(fieldText("item-form-title"), QStringLiteral("Half a thought"));
    ASSERT_TRUE(pressIn("item-form-title", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("item-form"); }));
    EXPECT_EQ(asked("POST", "/api/v1/modules"), 0u);
}

TEST_F(HierarchyScreens, RenamingSendsTheTitleAndNoBlankDescription)
{
    openCourses();
    ASSERT_TRUE(choose("item-menu-ms-course-agric", QStringLiteral("Edit")));
    ASSERT_TRUE(screen.waitFor("item-form"));
    EXPECT_EQ(screen.text("item-form-heading"), QStringLiteral("Edit course"));
    EXPECT_EQ(fieldText("item-form-title"), QStringLiteral("Agricultural science"));
    ASSERT_TRUE(enter("item-form-title", QStringLiteral("Agricultural science I")));
    ASSERT_TRUE(enter("item-form-description", QStringLiteral(" ")));
    ASSERT_TRUE(screen.click("item-form-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("item-form"); }));
    const QJsonObject body = lastBody("PATCH", "/api/v1/courses/:courseId");
    EXPECT_EQ(body.value("title").toString(), QStringLiteral("Agricultural science I"));
    EXPECT_FALSE(body.contains("description"));
    EXPECT_FALSE(body.contains("code"));
    EXPECT_TRUE(screen.waitUntil([&] {
        auto* label = screen.find<qm::QMCourseLabel>("item-title-ms-course-agric");
        return label && label->titleLabel()->text() == QStringLiteral("Agricultural science I");
    }));
}

TEST_F(HierarchyScreens, ArchivingRemovesTheRowOnlyAfterTheServerAgreed)
{
    openModules();
    screen.service().failNext("DELETE", "/api/v1/modules/:moduleId",
                              Failure::status(409, "MODULE_IN_USE", "This module is used by a test."));
    ASSERT_TRUE(choose("item-menu-ms-mod-machinery", QStringLiteral("Archive")));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().overlays()->currentNoticeText() ==
               QStringLiteral("This module is used by a test.");
    }));
    EXPECT_TRUE(screen.find("item-ms-mod-machinery"));
    EXPECT_FALSE(screen.find("hierarchy-error")); // rows are shown, so the page shows no error
    // While a change runs the menus are off; afterwards the archive goes through.
    qm::test::FakeGate archived;
    screen.service().failNext("DELETE", "/api/v1/modules/:moduleId", Failure::held(archived));
    ASSERT_TRUE(choose("item-menu-ms-mod-machinery", QStringLiteral("Archive")));
    ASSERT_TRUE(screen.waitForEnabled("item-menu-ms-mod-crops", false));
    EXPECT_TRUE(screen.waitForEnabled("hierarchy-add", false));
    archived.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("item-ms-mod-machinery"); }));
    EXPECT_TRUE(screen.waitForEnabled("item-menu-ms-mod-crops"));
    EXPECT_EQ(asked("DELETE", "/api/v1/modules/:moduleId"), 2u);
}

TEST_F(HierarchyScreens, ACountOfAnOlderLoadNeverLandsOverANewerOne)
{
    signInToMySpace();
    auto calls = std::make_shared<std::atomic<int>>(0);
    qm::test::FakeGate release;
    // The first load's count of Crop production is held back and stale (99); the second says 7, the
    // third 8.
    screen.service().route("GET", "/api/v1/resources/count", [calls, release](const FakeRequest& request) {
        if (request.queryValue("attachedNodeId") != "ms-mod-crops") return FakeResponse::passToEarlier();
        const int call = ++*calls;
        if (call == 1) return FakeResponse::json(200, QJsonObject{{"count", 99}}).until(release);
        return FakeResponse::json(200, QJsonObject{{"count", call == 2 ? 7 : 8}});
    });
    ASSERT_TRUE(screen.open(qm::Routes::courseDetailPath(QStringLiteral("ms-course-agric"))));
    ASSERT_TRUE(screen.waitFor("item-ms-mod-crops"));
    ASSERT_TRUE(screen.waitUntil([&] { return *calls >= 1; }));
    ASSERT_TRUE(screen.press("hierarchy-modules", Qt::Key_F5));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("item-count-ms-mod-crops").startsWith(QStringLiteral("Resources: 7")); }));
    const QString counts = QStringLiteral("attachedNodeId=ms-mod-crops");
    const int before = answers.valueFor(counts);
    release.open();
    ASSERT_TRUE(answers.waitFor(counts, before + 1)); // the stale count has come and is dropped
    screen.settle();
    EXPECT_TRUE(screen.text("item-count-ms-mod-crops").startsWith(QStringLiteral("Resources: 7")));
    // A later load's answer comes after the stale one; the stale one never showed in between.
    ASSERT_TRUE(screen.press("hierarchy-modules", Qt::Key_F5));
    ASSERT_TRUE(screen.waitUntil([&] {
        const QString shown = screen.text("item-count-ms-mod-crops");
        EXPECT_FALSE(shown.startsWith(QStringLiteral("Resources: 99")));
        return shown.startsWith(QStringLiteral("Resources: 8"));
    }));
}

TEST_F(HierarchyScreens, AFailedCountStaysPendingSaysWhyInTheLogAndAReloadFillsIt)
{
    signInToMySpace();
    // Crop production' first count fails; the next ones are the demo's.
    auto calls = std::make_shared<std::atomic<int>>(0);
    screen.service().route("GET", "/api/v1/resources/count", [calls](const FakeRequest& request) {
        if (request.queryValue("attachedNodeId") != "ms-mod-crops" || ++*calls > 1)
            return FakeResponse::passToEarlier();
        return FakeResponse::error(500, "INTERNAL", "The count could not be made.");
    });
    qm::testing::LogCapture log(QStringLiteral("qm.myspace.hierarchy.info=true"));
    ASSERT_TRUE(screen.open(qm::Routes::courseDetailPath(QStringLiteral("ms-course-agric"))));
    ASSERT_TRUE(screen.waitFor("item-ms-mod-crops"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("item-count-ms-mod-animals").startsWith(QStringLiteral("Resources: 1")); }));
    ASSERT_TRUE(screen.waitUntil([&] { return !log.texts(QtInfoMsg, QStringLiteral("qm.myspace.hierarchy")).isEmpty(); }));
    const QStringList logged = log.texts(QtInfoMsg, QStringLiteral("qm.myspace.hierarchy"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.front().startsWith(QStringLiteral("No resource count for a node:"))) << logged.front().toStdString();
    EXPECT_TRUE(logged.front().contains(QStringLiteral("500"))) << logged.front().toStdString();
    EXPECT_EQ(screen.text("item-count-ms-mod-crops"),
              QStringLiteral("Resources: \u2026 \u00b7 48 questions"));
    // A reload asks again and fills it.
    ASSERT_TRUE(screen.press("hierarchy-modules", Qt::Key_F5));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("item-count-ms-mod-crops").startsWith(QStringLiteral("Resources: 5")); }));
}

TEST_F(HierarchyScreens, ALibraryCoursesModuleOffersGeneration)
{
    openModules();
    ASSERT_TRUE(screen.waitUntil([&] {
        QAction* entry = menuEntry("item-menu-ms-mod-crops", QStringLiteral("Generate questions"));
        return entry && entry->isVisible();
    }));
    ASSERT_TRUE(choose("item-menu-ms-mod-crops", QStringLiteral("Generate questions")));
    ASSERT_TRUE(screen.waitFor("generate-sheet"));
    EXPECT_EQ(screen.text("generate-topic"), QStringLiteral("Crop production"));
    EXPECT_TRUE(screen.find<qm::QMButton>("generate-submit")->isEnabled());
    myShots(QStringLiteral("generate-sheet"));
    // Typing 100 reads "1 to 50" and stops "Generate" rather than sending the older 20.
    ASSERT_TRUE(enter("generate-count", QStringLiteral("100")));
    ASSERT_TRUE(screen.waitForEnabled("generate-submit", false));
    EXPECT_EQ(screen.find<qm::QMTextField>("generate-count")->errorText(), QStringLiteral("1 to 50"));
    ASSERT_TRUE(enter("generate-count", QStringLiteral("20")));
    // Spreading reads the module's subtopics and seeds 6 each (20 over 3).
    ASSERT_TRUE(screen.click("generate-spread"));
    ASSERT_TRUE(screen.waitFor("generate-share-ms-sub-soil"));
    EXPECT_EQ(screen.find<qm::QMTextField>("generate-share-ms-sub-planting")->text(), QStringLiteral("6"));
    EXPECT_EQ(
        screen.text("generate-sum"),
        QStringLiteral("These add up to 18, and you asked for 20. The counts are targets; 20 is the total."));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/subtopics").back().queryValue("consumingSpaceId"),
              "");
    myShots(QStringLiteral("generate-sheet-spread"));
    ASSERT_TRUE(enter("generate-share-ms-sub-soil", QStringLiteral("8")));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text("generate-sum") == QStringLiteral("Adds up to 20."); }));
    ASSERT_TRUE(screen.click("generate-type-THEORY"));
    ASSERT_TRUE(screen.click("generate-submit"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return asked("POST", "/api/v1/modules/:moduleId/question-generations") == 1; }));
    const QJsonObject body = lastBody("POST", "/api/v1/modules/:moduleId/question-generations");
    EXPECT_EQ(body.value("count").toInt(), 20);
    EXPECT_EQ(body.value("questionTypes").toArray(), (QJsonArray{"MCQ", "THEORY"}));
    EXPECT_FALSE(body.contains("difficulty"));
    EXPECT_TRUE(body.value("avoidExistingQuestions").toBool());
    EXPECT_FALSE(body.value("diagramBased").toBool());
    const QJsonArray shares = body.value("subtopicShares").toArray();
    ASSERT_EQ(shares.size(), 3);
    EXPECT_EQ(shares[0].toObject().value("subtopicId").toString(), QStringLiteral("ms-sub-soil"));
    EXPECT_EQ(shares[0].toObject().value("count").toInt(), 8);
    EXPECT_FALSE(body.contains("contentLanguage"));
}

TEST_F(HierarchyScreens, ACourseThatIsNotALibraryCourseNeverOffersGeneration)
{
    signInToMySpace();
    ASSERT_TRUE(screen.open(qm::Routes::courseDetailPath(QStringLiteral("ms-course-essay"))));
    ASSERT_TRUE(screen.waitFor("item-ms-mod-argument"));
    ASSERT_TRUE(screen.waitUntil([&] { return asked("GET", "/api/v1/courses/:courseId") >= 1; }));
    screen.settle();
    QAction* entry = menuEntry("item-menu-ms-mod-argument", QStringLiteral("Generate questions"));
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->isVisible());
    EXPECT_TRUE(menuEntry("item-menu-ms-mod-argument", QStringLiteral("Resources")));
}

TEST_F(HierarchyScreens, EmptyAndFailedLevels)
{
    signInToMySpace();
    ASSERT_TRUE(screen.open(qm::Routes::courseDetailPath(QStringLiteral("ms-course-stats"))));
    ASSERT_TRUE(screen.waitFor("hierarchy-empty"));
    EXPECT_FALSE(screen.find("hierarchy-add")); // the empty state has its own button
    myShots(QStringLiteral("modules-empty"));
    screen.service().failNext("GET", "/api/v1/subtopics",
                              Failure::status(404, "MODULE_NOT_FOUND", "No such module."));
    ASSERT_TRUE(screen.push(qm::Routes::moduleDetailPath(
        QStringLiteral("ms-course-stats"), QStringLiteral("ms-gone"), std::nullopt)));
    ASSERT_TRUE(screen.waitFor("hierarchy-error"));
    EXPECT_TRUE(screen.find("hierarchy-retry"));
}

} // namespace
