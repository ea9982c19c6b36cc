// The staff's library tree over the demo service: the root with the courses filed nowhere, the
// walk with its breadcrumb and history, the search with its 250 ms pause, the numbered course
// reads, the manager's controls and the refusals that change nothing.
#include "app/features/library_admin/controllers/library_admin_list_controller.h"
#include "app/features/library_admin/views/library_admin_list_view.h"
#include "library_admin_rig.h"
#include "theme/theme_host.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"

#include <QAction>
#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

QJsonObject ltrNode(const char* id, const char* name, const char* parent = nullptr, int courses = 0)
{
    QJsonObject node{{"disciplineId", id}, {"name", name}, {"courseCount", courses}};
    if (parent) node["parentDisciplineId"] = parent;
    return node;
}

class LibraryTree : public qm::test::LibraryAdminScreens
{
protected:
    qm::LibraryAdminListController& tree() { return shownController<qm::LibraryAdminListView>(); }
    bool openTree()
    {
        if (!screen.open(u"/home/admin/library"_s)) return false;
        return screen.waitUntil([&] {
            return screen.find(u"lat-node-disc-sci"_s) != nullptr && !tree().loading.peek() &&
                   !tree().loadingCourses.peek();
        });
    }
    bool openPlace(const QString& id)
    {
        tree().open(id);
        return screen.waitUntil(
            [&] { return tree().currentId.peek() == id && !tree().loadingCourses.peek(); });
    }
    std::vector<FakeRequest> courseSearches()
    {
        std::vector<FakeRequest> found;
        for (const auto& request : screen.service().requestsTo("GET", "/api/v1/admin/library/courses"))
            if (request.hasQuery("q")) found.push_back(request);
        return found;
    }
};

TEST_F(LibraryTree, TheRootShowsTheTopDisciplinesAndTheCoursesFiledNowhere)
{
    ASSERT_TRUE(openTree());
    EXPECT_FALSE(onUnknownLink());
    EXPECT_TRUE(screen.find(u"lat-node-disc-arts"_s));
    EXPECT_FALSE(screen.find(u"lat-node-disc-phy"_s)); // folded under Sciences
    ASSERT_TRUE(screen.waitFor(u"lat-unfiled-warning"_s));
    EXPECT_TRUE(screen.find(u"lat-course-lib-stats"_s));
    EXPECT_TRUE(screen.find(u"lat-course-lib-ict"_s));
    EXPECT_FALSE(screen.find(u"lat-course-lib-mech"_s));
    // Over a hundred courses: the one read of 100 may miss an unfiled one.
    EXPECT_TRUE(tree().unfiledTruncated.peek());
    EXPECT_TRUE(screen.find(u"lat-unfiled-truncated"_s));
    EXPECT_EQ(screen.text(u"lat-crumb-here"_s), u"Library"_s);
    EXPECT_TRUE(screen.find(u"lat-add-discipline"_s));
    EXPECT_TRUE(screen.find(u"lat-curators-lib-stats"_s));
    const auto reads = screen.service().requestsTo("GET", "/api/v1/admin/library/courses");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].queryValue("size"), "100");
    EXPECT_FALSE(reads[0].hasQuery("q"));
    shots(u"library-root"_s);

    // Unfolding shows the sub-disciplines below their parent; hovering never folds.
    ASSERT_TRUE(screen.click(u"lat-expand-disc-sci"_s));
    ASSERT_TRUE(screen.waitFor(u"lat-node-disc-phy"_s));
    tree().reveal(u"disc-sci"_s);
    screen.settle();
    EXPECT_TRUE(tree().expanded.peek().contains(u"disc-sci"_s));
    ASSERT_TRUE(screen.click(u"lat-expand-disc-sci"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"lat-node-disc-phy"_s); }));
}

TEST_F(LibraryTree, ADisciplineShowsItsTrailItsSubDisciplinesAndTheCoursesFiledThere)
{
    ASSERT_TRUE(openTree());
    ASSERT_TRUE(screen.click(u"lat-node-disc-sci"_s));
    ASSERT_TRUE(screen.waitFor(u"lat-node-disc-phy"_s));
    ASSERT_TRUE(openPlace(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitFor(u"lat-course-lib-mech"_s));
    EXPECT_TRUE(screen.find(u"lat-course-lib-waves"_s));
    EXPECT_TRUE(screen.find(u"lat-node-disc-mechx"_s));
    EXPECT_TRUE(screen.find(u"lat-remove-lib-mech"_s));
    EXPECT_FALSE(screen.find(u"lat-paths-lib-mech"_s));
    EXPECT_EQ(screen.text(u"lat-crumb-here"_s), u"Physics"_s);
    EXPECT_TRUE(screen.find(u"lat-crumb-disc-sci"_s));
    EXPECT_TRUE(screen.find(u"lat-crumb-root"_s));
    EXPECT_EQ(tree().history().size(), 2u);
    shots(u"library-discipline"_s);

    // The back action steps back through the places, then closes the page.
    ASSERT_TRUE(screen.click(u"lat-back"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return tree().currentId.peek() == u"disc-sci"_s; }));
    ASSERT_TRUE(screen.click(u"lat-back"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !tree().currentId.peek(); }));
    EXPECT_FALSE(tree().canGoBack.peek());
    // The place already open adds nothing to the history.
    tree().open(std::nullopt);
    screen.settle();
    EXPECT_TRUE(tree().history().empty());
}

TEST_F(LibraryTree, TheOpenPlaceInTheBreadcrumbTakesTheThemesTextColourInDark)
{
    ASSERT_TRUE(openTree());
    ASSERT_TRUE(openPlace(u"disc-phy"_s));
    auto* here = screen.find<qm::QMLabel>(u"lat-crumb-here"_s);
    ASSERT_TRUE(here);
    EXPECT_EQ(here->currentStyle().color, QColor::fromRgba(0xFF13172A));
    qm::ThemeHost::instance().setBrightness(qm::Brightness::dark);
    qm::ThemeHost::instance().applyToApplication();
    const QColor dark = here->currentStyle().color;
    const QColor text = qm::activeTheme().colorScheme.onSurface;
    qm::ThemeHost::instance().setBrightness(qm::Brightness::light);
    qm::ThemeHost::instance().applyToApplication();
    EXPECT_EQ(dark, text);
    EXPECT_NE(dark, QColor::fromRgba(0xFF13172A));
}

TEST_F(LibraryTree, OneSearchGoesOut250MsAfterTheLastKeyWithTheTrimmedText)
{
    ASSERT_TRUE(openTree());
    ASSERT_TRUE(screen.type(u"lat-search"_s, u" m"_s));
    screen.fakeClock()->advance(100ms);
    ASSERT_TRUE(screen.type(u"lat-search"_s, u"ec"_s));
    screen.fakeClock()->advance(100ms);
    ASSERT_TRUE(screen.type(u"lat-search"_s, u"h "_s));
    screen.fakeClock()->advance(249ms);
    screen.settle();
    EXPECT_TRUE(courseSearches().empty());
    EXPECT_TRUE(tree().searching.peek());
    EXPECT_EQ(tree().query.peek(), u" mech "_s);
    screen.fakeClock()->advance(1ms);
    ASSERT_TRUE(screen.waitFor(u"lat-course-lib-mech"_s));
    const auto sent = courseSearches();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("q"), "mech");
    EXPECT_EQ(sent[0].queryValue("size"), "100");
    ASSERT_TRUE(screen.waitFor(u"lat-match-count"_s));
    EXPECT_EQ(screen.text(u"lat-match-count"_s), u"1 match across every discipline"_s);
    EXPECT_TRUE(screen.text(u"lat-paths-lib-mech"_s).contains(u"  ·  "_s)); // filed under two
    EXPECT_FALSE(screen.find(u"lat-remove-lib-mech"_s));
    EXPECT_FALSE(screen.find(u"lat-node-disc-sci"_s));
    shots(u"library-search"_s);

    // A search for courses filed nowhere says so on each card; clearing ends search mode at once.
    tree().search(u"STA-L"_s);
    screen.fakeClock()->advance(250ms);
    ASSERT_TRUE(screen.waitFor(u"lat-paths-lib-stats"_s));
    EXPECT_EQ(screen.text(u"lat-paths-lib-stats"_s), u"Not filed under any discipline"_s);
    ASSERT_TRUE(screen.click(u"lat-search-clear"_s));
    EXPECT_FALSE(tree().searching.peek());
    EXPECT_TRUE(tree().searchResults.peek().empty());
    ASSERT_TRUE(screen.waitFor(u"lat-node-disc-sci"_s));
}

TEST_F(LibraryTree, AnAnswerForAnOlderSearchOrPlaceIsDropped)
{
    ASSERT_TRUE(openTree());
    qm::test::FakeGate mech;
    screen.service().failNext("GET", "/api/v1/admin/library/courses", Failure::held(mech));
    tree().search(u"mech"_s);
    screen.fakeClock()->advance(250ms);
    ASSERT_TRUE(mech.waitForHeld());
    tree().search(u"waves"_s);
    screen.fakeClock()->advance(250ms);
    ASSERT_TRUE(screen.waitFor(u"lat-course-lib-waves"_s));
    mech.open(); // the "mech" answer arrives last
    ASSERT_TRUE(screen.waitUntil([&] { return tree().jobs().active() == 0; }));
    screen.settle();
    EXPECT_FALSE(screen.find(u"lat-course-lib-mech"_s));
    ASSERT_EQ(tree().searchResults.peek().size(), 1u);
    EXPECT_EQ(tree().searchResults.peek()[0].libraryCourseId, u"lib-waves"_s);

    // Moving from one discipline to the next: the slow answer of the first never lands.
    tree().search(QString());
    qm::test::FakeGate physics;
    screen.service().failNext("GET", "/api/v1/admin/disciplines/:disciplineId/library-courses",
                              Failure::held(physics));
    tree().open(u"disc-phy"_s);
    ASSERT_TRUE(physics.waitForHeld());
    ASSERT_TRUE(openPlace(u"disc-lit"_s));
    ASSERT_TRUE(screen.waitFor(u"lat-course-lib-lit"_s));
    physics.open();
    ASSERT_TRUE(screen.waitUntil([&] { return tree().jobs().active() == 0; }));
    screen.settle();
    ASSERT_EQ(tree().coursesHere.peek().size(), 1u);
    EXPECT_EQ(tree().coursesHere.peek()[0].libraryCourseId, u"lib-lit"_s);
    EXPECT_FALSE(tree().loadingCourses.peek());
}

TEST_F(LibraryTree, GoingBackSkipsDisciplinesThatWereDeleted)
{
    ASSERT_TRUE(openTree());
    ASSERT_TRUE(openPlace(u"disc-arts"_s));
    ASSERT_TRUE(openPlace(u"disc-hist"_s));
    ASSERT_TRUE(openPlace(u"disc-lit"_s));
    screen.service().route("GET", "/api/v1/admin/disciplines/tree", [](const FakeRequest&) {
        return FakeResponse::json(200, QJsonArray{ltrNode("disc-arts", "Arts and humanities"),
                                                  ltrNode("disc-lit", "Literature", "disc-arts", 1)});
    });
    tree().reload();
    ASSERT_TRUE(screen.waitUntil([&] { return tree().nodes.peek().size() == 2u; }));
    EXPECT_TRUE(tree().goBack()); // History is gone: Arts and humanities opens
    ASSERT_TRUE(screen.waitUntil([&] { return tree().currentId.peek() == u"disc-arts"_s; }));
    EXPECT_TRUE(tree().goBack());
    ASSERT_TRUE(screen.waitUntil([&] { return !tree().currentId.peek(); }));
    EXPECT_FALSE(tree().goBack());
    EXPECT_FALSE(tree().canGoBack.peek());
}

TEST_F(LibraryTree, AFailedFirstLoadOffersRetryAndALaterFailureKeepsTheTree)
{
    screen.service().failNext("GET", "/api/v1/admin/disciplines/tree",
                              Failure::status(500, "BOOM", "The library is down."));
    ASSERT_TRUE(screen.open(u"/home/admin/library"_s));
    ASSERT_TRUE(screen.waitFor(u"page-retry"_s));
    ASSERT_TRUE(screen.click(u"page-retry"_s));
    ASSERT_TRUE(screen.waitFor(u"lat-node-disc-sci"_s));
    screen.service().failNext("GET", "/api/v1/admin/disciplines/tree",
                              Failure::status(500, "BOOM", "The library is down."));
    tree().reload();
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"lat-error"_s) == u"The library is down."_s; }));
    EXPECT_TRUE(screen.find(u"lat-node-disc-sci"_s));
}

TEST_F(LibraryTree, ACycleOfParentsGivesATrailOfAtMost64)
{
    screen.service().route("GET", "/api/v1/admin/disciplines/tree", [](const FakeRequest&) {
        return FakeResponse::json(
            200, QJsonArray{ltrNode("disc-sci", "Sciences"), ltrNode("a", "A", "b"), ltrNode("b", "B", "a")});
    });
    ASSERT_TRUE(openTree());
    ASSERT_TRUE(openPlace(u"a"_s));
    EXPECT_EQ(tree().trail().size(), 64u);
    EXPECT_TRUE(screen.find(u"lat-crumb-here"_s));
}

TEST_F(LibraryTree, AHundredOfA120CoursesMayMissAnUnfiledOne)
{
    screen.service().route("GET", "/api/v1/admin/library/courses", [](const FakeRequest&) {
        QJsonArray items;
        for (int i = 0; i < 100; ++i) {
            QJsonObject course{{"libraryCourseId", QStringLiteral("c-%1").arg(i)},
                                {"librarySpaceId", QStringLiteral("s-%1").arg(i)},
                                 {"title", QStringLiteral("Course %1").arg(i)}};
            if (i % 50 != 0) course["disciplinePaths"] = QJsonArray{"Sciences"};
            items.append(course);
        }
        return FakeResponse::json(
            200,
            QJsonObject{
                {"items", items}, {"page", 0}, {"size", 100}, {"totalElements", 120}, {"totalPages", 2}});
    });
    ASSERT_TRUE(openTree());
    ASSERT_TRUE(screen.waitFor(u"lat-course-c-0"_s));
    EXPECT_TRUE(screen.find(u"lat-course-c-50"_s));
    EXPECT_EQ(tree().unfiled.peek().size(), 2u);
    EXPECT_TRUE(tree().unfiledTruncated.peek());
    EXPECT_TRUE(screen.find(u"lat-unfiled-truncated"_s));
}

TEST_F(LibraryTree, ARefusedDeleteShowsItsMessageAndChangesNothingAndTheOpenOneGoesToItsParent)
{
    ASSERT_TRUE(openTree());
    ASSERT_TRUE(openPlace(u"disc-arts"_s));
    screen.service().failNext("DELETE", "/api/v1/admin/disciplines/:disciplineId",
                              Failure::status(403, "FORBIDDEN", "Only library managers delete disciplines."));
    tree().launch(tree().deleteDiscipline(u"disc-lit"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"lat-error"_s) == u"Only library managers delete disciplines."_s; }));
    EXPECT_EQ(noticeText(), u"Only library managers delete disciplines."_s);
    EXPECT_TRUE(screen.find(u"lat-node-disc-lit"_s));
    EXPECT_EQ(tree().currentId.peek(), u"disc-arts"_s);

    // A new, empty discipline: opened, deleted, and the page is back at its parent.
    tree().launch(tree().createSubDiscipline(u"  Oral history "_s));
    ASSERT_TRUE(screen.waitUntil([&] { return requestsTo("POST", "/api/v1/admin/disciplines") == 1; }));
    const auto body = screen.service().requestsTo("POST", "/api/v1/admin/disciplines")[0].json.object();
    EXPECT_EQ(body.value("name").toString(), u"Oral history"_s);
    EXPECT_EQ(body.value("parentDisciplineId").toString(), u"disc-arts"_s);
    QString made;
    ASSERT_TRUE(screen.waitUntil([&] {
        for (const auto& node : tree().nodes.peek())
            if (node.name == u"Oral history"_s) made = *node.disciplineId;
        return !made.isEmpty();
    }));
    ASSERT_TRUE(openPlace(made));
    tree().launch(tree().deleteDiscipline(made));
    ASSERT_TRUE(screen.waitUntil([&] { return tree().currentId.peek() == u"disc-arts"_s; }));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Discipline deleted."_s; }));

    // Blank names send nothing.
    tree().launch(tree().createSubDiscipline(u"   "_s));
    tree().launch(tree().create(std::nullopt, u" "_s));
    screen.settle();
    EXPECT_EQ(requestsTo("POST", "/api/v1/admin/disciplines"), 1u);
    EXPECT_EQ(requestsTo("POST", "/api/v1/admin/library"), 0u);
    EXPECT_EQ(tree().error.peek(), u"Give the course a name."_s);
}

TEST_F(LibraryTree, TheSheetsNameThePlaceTheyAddTo)
{
    ASSERT_TRUE(openTree());
    ASSERT_TRUE(openPlace(u"disc-phy"_s));
    ASSERT_TRUE(screen.click(u"lat-add-discipline"_s));
    ASSERT_TRUE(screen.waitFor(u"hierarchy-form-sheet"_s));
    EXPECT_EQ(screen.text(u"hierarchy-form-heading"_s), u"New sub-discipline of Physics"_s);
    EXPECT_FALSE(screen.find(u"hierarchy-form-description"_s));
    ASSERT_TRUE(screen.type(u"hierarchy-form-title"_s, u" Acoustics "_s));
    ASSERT_TRUE(screen.click(u"hierarchy-form-save"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return requestsTo("POST", "/api/v1/admin/disciplines") == 1; }));
    const auto body = screen.service().requestsTo("POST", "/api/v1/admin/disciplines")[0].json.object();
    EXPECT_EQ(body.value("name").toString(), u"Acoustics"_s);
    EXPECT_EQ(body.value("parentDisciplineId").toString(), u"disc-phy"_s);
    ASSERT_TRUE(screen.waitUntil([&] {
        for (const auto& node : tree().nodes.peek())
            if (node.name == u"Acoustics"_s) return true;
        return false;
    }));

    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"hierarchy-form-sheet"_s); }));
    ASSERT_TRUE(screen.click(u"lat-add-course"_s));
    ASSERT_TRUE(screen.waitFor(u"hierarchy-form-sheet"_s));
    EXPECT_EQ(screen.text(u"hierarchy-form-heading"_s), u"New course under Physics"_s);
    EXPECT_TRUE(screen.find(u"hierarchy-form-description"_s));
}

TEST_F(LibraryTree, ACourseMadeAtTheRootIsFiledNowhereAndItsPageOpens)
{
    ASSERT_TRUE(openTree());
    tree().launch(tree().create(std::nullopt, u" Further mathematics "_s));
    ASSERT_TRUE(screen.waitUntil([&] { return requestsTo("POST", "/api/v1/admin/library") == 1; }));
    const auto body = screen.service().requestsTo("POST", "/api/v1/admin/library")[0].json.object();
    EXPECT_EQ(body.value("name").toString(), u"Further mathematics"_s);
    EXPECT_FALSE(body.contains("disciplineId"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return noticeText() == u"Course created. It is not filed under a discipline yet."_s; }));
    ASSERT_TRUE(screen.waitUntil([&] { return !qobject_cast<qm::LibraryAdminListView*>(screen.page()); }));
}

class LibraryTreeCurator : public LibraryTree
{
protected:
    std::vector<QString> roles() const override { return {u"CURATOR"_s}; }
};

TEST_F(LibraryTreeCurator, IsOfferedTheTreeAndTheServerRefusesWhatTheRoleMayNotDo)
{
    ASSERT_TRUE(openTree());
    EXPECT_FALSE(tree().canManage);
    EXPECT_FALSE(screen.find(u"lat-add-discipline"_s));
    EXPECT_TRUE(screen.find(u"lat-add-course"_s));
    EXPECT_TRUE(screen.find(u"lat-node-menu-disc-sci"_s));
    ASSERT_TRUE(screen.waitFor(u"lat-course-lib-stats"_s));
    EXPECT_FALSE(screen.find(u"lat-curators-lib-stats"_s));
    EXPECT_FALSE(screen.find(u"lat-tutors-lib-stats"_s));
    EXPECT_TRUE(screen.find(u"lat-questions-lib-stats"_s));
    ASSERT_TRUE(openPlace(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitFor(u"lat-course-lib-mech"_s));
    EXPECT_TRUE(screen.find(u"lat-remove-lib-mech"_s));

    // The client sends; the server's refusal is the sentence shown, and nothing changes.
    const auto refuse = [&](const char* method, const char* path) {
        screen.service().failNext(method, path,
                                  Failure::status(403, "FORBIDDEN", "Only library managers change the tree."));
    };
    refuse("PATCH", "/api/v1/admin/disciplines/:disciplineId");
    tree().launch(tree().rename(u"disc-phy"_s, u"Physical sciences"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"lat-error"_s) == u"Only library managers change the tree."_s; }));
    EXPECT_EQ(requestsTo("PATCH", "/api/v1/admin/disciplines/:disciplineId"), 1u);
    EXPECT_EQ(screen.text(u"lat-crumb-here"_s), u"Physics"_s);

    refuse("DELETE", "/api/v1/admin/disciplines/:disciplineId/library-courses/:libraryCourseId");
    tree().error.set(std::nullopt); // the rename's refusal is read; the next one must come anew
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"lat-error"_s).isEmpty(); }));
    ASSERT_TRUE(screen.click(u"lat-remove-lib-mech"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"lat-error"_s) == u"Only library managers change the tree."_s; }));
    EXPECT_EQ(
        requestsTo("DELETE", "/api/v1/admin/disciplines/:disciplineId/library-courses/:libraryCourseId"), 1u);
    EXPECT_TRUE(screen.find(u"lat-course-lib-mech"_s));

    refuse("DELETE", "/api/v1/admin/disciplines/:disciplineId");
    tree().launch(tree().deleteDiscipline(u"disc-mechx"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return noticeText() == u"Only library managers change the tree."_s; }));
    EXPECT_EQ(tree().currentId.peek(), u"disc-phy"_s);
    EXPECT_TRUE(screen.find(u"lat-node-disc-mechx"_s));
}

class LibraryTreeSignedOut : public LibraryTree
{
protected:
    bool signedIn() const override { return false; }
};

TEST_F(LibraryTreeSignedOut, OffersEverythingWithoutASessionAndLeavesItToTheServer)
{
    ASSERT_TRUE(openTree());
    EXPECT_TRUE(tree().canManage);
    EXPECT_TRUE(screen.find(u"lat-add-discipline"_s));
    EXPECT_TRUE(screen.find(u"lat-node-menu-disc-sci"_s));
    ASSERT_TRUE(screen.waitFor(u"lat-curators-lib-stats"_s));
}

} // namespace
