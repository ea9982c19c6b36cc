// The Library screen over the demo service: walking the tree with its trail and history, the
// search with its 300 ms pause, paging, the staff's controls per role and switch, the asking
// dialogs and the answers that arrive after the page moved on.
#include "app/features/library/controllers/library_controller.h"
#include "app/features/library/views/library_view.h"
#include "library_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon_button.h"

#include <QAction>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

TEST(LibraryLabels, CountsAndAsks)
{
    struct Case
    {
        qint64 count;
        QString label;
    };
    for (const Case& c : {Case{0, u"0 courses"_s}, Case{1, u"1 course"_s}, Case{2, u"2 courses"_s},
                          Case{130, u"130 courses"_s}})
        EXPECT_EQ(qm::LibraryController::courseCountLabel(c.count), c.label);
    qm::api::LibraryNodeDto node;
    EXPECT_EQ(qm::LibraryController::askToBeSmeLabel(node), u"Ask to be SME for this discipline"_s);
    node.smeStanding = u"DECLINED"_s;
    EXPECT_EQ(qm::LibraryController::askToBeSmeLabel(node), u"Ask again to be SME"_s);
    EXPECT_EQ(qm::LibraryController::smeStandingLabel(node), u"Declined"_s);
    node.smeStanding = u"SME_ABOVE"_s;
    EXPECT_EQ(qm::LibraryController::smeStandingLabel(node), u"You are the SME"_s);
    node.smeStanding = u"NONE"_s;
    EXPECT_FALSE(qm::LibraryController::smeStandingLabel(node));
    qm::api::LibraryCourseDto course;
    EXPECT_EQ(qm::LibraryController::askToTutorLabel(course), u"Ask to tutor this course"_s);
    course.tutorStanding = u"DECLINED"_s;
    EXPECT_EQ(qm::LibraryController::askToTutorLabel(course), u"Ask again"_s);
    course.tutorStanding = u"TUTOR"_s;
    EXPECT_EQ(qm::LibraryController::tutorStandingLabel(course), u"You tutor this course"_s);
}

class LibraryScreen : public qm::test::LibraryScreens
{
protected:
    qm::LibraryController& library() { return shownController<qm::LibraryView>(); }
    bool openLibrary()
    {
        if (!screen.open(u"/home/library"_s)) return false;
        return screen.waitUntil([&] { return screen.find(u"library-node-disc-sci"_s) != nullptr; });
    }
    bool openDiscipline(const QString& id)
    {
        library().open(id);
        return screen.waitUntil([&] {
            return library().currentDiscipline.peek() == id && !library().firstPagePending.peek() &&
                   !library().fetchingCourses.peek();
        });
    }
    std::vector<FakeRequest> courseReads()
    {
        return screen.service().requestsTo("GET", "/api/v1/library/courses");
    }
};

TEST_F(LibraryScreen, TheRootForAManagerShowsDisciplinesAndTheUnfiledCourses)
{
    ASSERT_TRUE(openLibrary());
    EXPECT_FALSE(onUnknownLink());
    ASSERT_TRUE(screen.waitFor(u"library-unfiled-warning"_s));
    EXPECT_TRUE(screen.find(u"library-course-lib-stats"_s));
    EXPECT_TRUE(screen.find(u"library-course-lib-ict"_s));
    // Over a hundred courses in all: the one read of 100 may miss an unfiled one.
    EXPECT_TRUE(screen.find(u"library-unfiled-partial"_s));
    EXPECT_TRUE(screen.find(u"library-add"_s));
    EXPECT_FALSE(screen.find(u"library-intro"_s));
    EXPECT_FALSE(screen.find(u"library-trail"_s));
    EXPECT_FALSE(screen.find(u"library-node-disc-phy"_s)); // not a top discipline
    const auto reads = courseReads();
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].queryValue("size"), "100");
    EXPECT_FALSE(reads[0].hasQuery("disciplineId"));
    EXPECT_FALSE(reads[0].hasQuery("q"));
    shots(u"library-root-manager"_s);
}

class LibraryScreenStudent : public LibraryScreen
{
protected:
    std::string account() const override { return qm::test::demoStudentEmail; }
    std::vector<QString> roles() const override { return {u"STUDENT"_s}; }
};

TEST_F(LibraryScreenStudent, SeesOnlyTheDisciplinesAtTheRootAndNoStaffControls)
{
    ASSERT_TRUE(openLibrary());
    EXPECT_TRUE(screen.find(u"library-intro"_s));
    EXPECT_FALSE(screen.find(u"library-add"_s));
    EXPECT_FALSE(screen.find(u"library-unfiled"_s));
    screen.settle();
    EXPECT_TRUE(courseReads().empty()); // no unfiled read for someone who cannot manage
    ASSERT_TRUE(openDiscipline(u"disc-hist"_s));
    ASSERT_TRUE(screen.waitFor(u"library-course-lib-his-1"_s));
    EXPECT_FALSE(screen.find(u"library-questions-lib-his-1"_s)); // no doors without canEdit
    EXPECT_TRUE(screen.find(u"library-ask-tutor-lib-his-1"_s));
}

TEST_F(LibraryScreen, ThreeQuickKeystrokesSendOneSearchAcrossTheWholeLibrary)
{
    ASSERT_TRUE(openLibrary());
    ASSERT_TRUE(openDiscipline(u"disc-phy"_s));
    screen.service().clearRequests();
    ASSERT_TRUE(screen.type(u"library-search"_s, u"h"_s));
    screen.fakeClock()->advance(100ms);
    ASSERT_TRUE(screen.type(u"library-search"_s, u"i"_s));
    screen.fakeClock()->advance(100ms);
    ASSERT_TRUE(screen.type(u"library-search"_s, u"s"_s));
    screen.fakeClock()->advance(299ms);
    screen.settle();
    EXPECT_TRUE(courseReads().empty());
    // While the pause runs, "Show more" cannot be pressed.
    EXPECT_TRUE(library().firstPagePending.peek());
    screen.fakeClock()->advance(1ms);
    ASSERT_TRUE(screen.waitUntil([&] { return !courseReads().empty(); }));
    ASSERT_TRUE(screen.waitFor(u"library-course-lib-his-1"_s));
    const auto reads = courseReads();
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].queryValue("q"), "his");
    EXPECT_FALSE(reads[0].hasQuery("disciplineId"));
    // Search mode: no trail, no discipline cards, the paths on every card.
    EXPECT_FALSE(screen.find(u"library-trail"_s));
    EXPECT_FALSE(screen.find(u"library-here-disc-phy"_s));
    EXPECT_EQ(screen.text(u"library-paths-lib-his-1"_s), u"Arts and humanities › History"_s);
    EXPECT_FALSE(screen.find(u"library-remove-lib-his-1"_s));
    EXPECT_EQ(screen.text(u"library-more"_s), u"Show more (30 of 60)"_s);
    shots(u"library-search"_s);
}

TEST_F(LibraryScreen, AnUnfiledCourseFoundBySearchSaysItIsFiledNowhere)
{
    ASSERT_TRUE(openLibrary());
    ASSERT_TRUE(screen.type(u"library-search"_s, u"STA-L"_s));
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(screen.waitFor(u"library-paths-lib-stats"_s));
    EXPECT_EQ(screen.text(u"library-paths-lib-stats"_s), u"Not filed under any discipline"_s);
    ASSERT_TRUE(screen.type(u"library-search"_s, u"zzz"_s));
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(screen.waitFor(u"library-no-courses"_s));
    EXPECT_EQ(screen.text(u"library-no-courses"_s), u"No course matches that, anywhere in the Library."_s);
}

TEST_F(LibraryScreen, ASearchAnswerThatComesAfterADisciplineOpenedIsDropped)
{
    ASSERT_TRUE(openLibrary());
    qm::test::FakeGate search;
    screen.service().failNext("GET", "/api/v1/library/courses", Failure::held(search));
    ASSERT_TRUE(screen.type(u"library-search"_s, u"yor"_s));
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(search.waitForHeld());
    ASSERT_TRUE(openDiscipline(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitFor(u"library-course-lib-mech"_s));
    // The late search answer arrives and changes nothing.
    search.open();
    ASSERT_TRUE(screen.waitUntil([&] { return library().jobs().active() == 0; }));
    screen.settle();
    EXPECT_FALSE(screen.find(u"library-course-lib-yor-1"_s));
    EXPECT_TRUE(screen.find(u"library-course-lib-waves"_s));
    EXPECT_EQ(library().query.peek(), QString());
    EXPECT_EQ(screen.find<QLineEdit>(u"library-search"_s)->text(), QString());
}

TEST_F(LibraryScreen, ShowMoreReadsTheNextPageOfTheSameList)
{
    ASSERT_TRUE(openLibrary());
    ASSERT_TRUE(openDiscipline(u"disc-arts"_s));
    ASSERT_TRUE(screen.waitFor(u"library-node-disc-hist"_s));
    ASSERT_TRUE(screen.click(u"library-node-disc-hist"_s));
    ASSERT_TRUE(screen.waitFor(u"library-course-lib-his-30"_s));
    EXPECT_EQ(screen.text(u"library-more"_s), u"Show more (30 of 60)"_s);
    ASSERT_TRUE(screen.click(u"library-more"_s));
    ASSERT_TRUE(screen.waitFor(u"library-course-lib-his-60"_s));
    const auto reads = courseReads();
    EXPECT_EQ(reads.back().queryValue("page"), "1");
    EXPECT_EQ(reads.back().queryValue("disciplineId"), "disc-hist");
    EXPECT_FALSE(screen.find(u"library-more"_s));
    EXPECT_EQ(library().courses.peek().size(), 60u);
}

TEST_F(LibraryScreen, TheTrailAndTheHereCardOfAnOpenDiscipline)
{
    ASSERT_TRUE(openLibrary());
    ASSERT_TRUE(screen.click(u"library-node-disc-sci"_s));
    ASSERT_TRUE(screen.waitFor(u"library-node-disc-phy"_s));
    ASSERT_TRUE(screen.click(u"library-node-disc-phy"_s));
    ASSERT_TRUE(screen.waitFor(u"library-here-disc-phy"_s));
    EXPECT_EQ(library().currentPath(), u"Sciences › Physics"_s);
    EXPECT_TRUE(screen.find(u"library-trail-disc-sci"_s));
    EXPECT_EQ(screen.text(u"library-trail-here"_s), u"Physics"_s);
    EXPECT_EQ(screen.text(u"library-sme-standing-disc-phy"_s), QString()); // a chip, not a label
    ASSERT_TRUE(screen.waitFor(u"library-course-lib-mech"_s));
    // Mechanics is filed here (and under Classical mechanics): the cross shows.
    EXPECT_TRUE(screen.find(u"library-remove-lib-mech"_s));
    EXPECT_TRUE(screen.find(u"library-tutors-lib-mech"_s));
    EXPECT_TRUE(screen.find(u"library-outline-lib-mech"_s));
    EXPECT_TRUE(screen.find(u"library-curators-lib-mech"_s));
    shots(u"library-discipline"_s);
    // A course listed from a parent is not filed there: no cross at Sciences.
    ASSERT_TRUE(screen.click(u"library-trail-disc-sci"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return library().currentDiscipline.peek() == u"disc-sci"_s; }));
    ASSERT_TRUE(screen.waitFor(u"library-course-lib-mech"_s));
    EXPECT_FALSE(screen.find(u"library-remove-lib-mech"_s));
    // The declined discipline shows its note.
    ASSERT_TRUE(openDiscipline(u"disc-chm"_s));
    ASSERT_TRUE(screen.waitFor(u"library-note-disc-bioc"_s));
}

TEST_F(LibraryScreen, BackStepsThroughVisitedDisciplinesSkippingDeletedOnesThenLeaves)
{
    ASSERT_TRUE(screen.open(u"/home/tutoring"_s));
    ASSERT_TRUE(screen.push(u"/home/library"_s));
    ASSERT_TRUE(screen.waitFor(u"library-node-disc-arts"_s));
    ASSERT_TRUE(openDiscipline(u"disc-arts"_s));
    ASSERT_TRUE(openDiscipline(u"disc-lang"_s));
    ASSERT_TRUE(openDiscipline(u"disc-yor"_s));
    // Languages and Yoruba go from the tree.
    screen.service().route("GET", "/api/v1/library/tree", [](const FakeRequest&) {
        return FakeResponse::json(
            200,
            QJsonArray{QJsonObject{{"disciplineId", "disc-sci"}, {"name", "Sciences"}, {"courseCount", 5}},
                       QJsonObject{{"disciplineId", "disc-arts"}, {"name", "Arts and humanities"}}});
    });
    library().reload();
    ASSERT_TRUE(screen.waitUntil([&] { return !library().currentDiscipline.peek(); }));
    EXPECT_TRUE(library().canGoBack.peek());
    ASSERT_TRUE(screen.click(u"library-back"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return library().currentDiscipline.peek() == u"disc-arts"_s; }));
    ASSERT_TRUE(screen.click(u"library-back"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !library().currentDiscipline.peek(); }));
    EXPECT_FALSE(library().canGoBack.peek());
    ASSERT_TRUE(screen.click(u"library-back"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find(u"myTutoringView"_s) != nullptr; }));
}

TEST_F(LibraryScreen, ATrailWhoseParentsFormACycleStopsAtSixtyFour)
{
    screen.service().route("GET", "/api/v1/library/tree", [](const FakeRequest&) {
        return FakeResponse::json(
            200, QJsonArray{QJsonObject{{"disciplineId", "a"}, {"name", "A"}, {"parentDisciplineId", "b"}},
                            QJsonObject{{"disciplineId", "b"}, {"name", "B"}, {"parentDisciplineId", "a"}},
                            QJsonObject{{"disciplineId", "c"}, {"name", "C"}}});
    });
    ASSERT_TRUE(screen.open(u"/home/library"_s));
    ASSERT_TRUE(screen.waitFor(u"library-node-c"_s));
    ASSERT_TRUE(openDiscipline(u"a"_s));
    EXPECT_EQ(library().trail().size(), 64u);
    EXPECT_TRUE(screen.find(u"library-trail"_s));
}

TEST_F(LibraryScreen, DeletingTheOpenDisciplineOpensItsParent)
{
    ASSERT_TRUE(openLibrary());
    ASSERT_TRUE(openDiscipline(u"disc-hist"_s));
    library().launch(library().createDiscipline(u"  Oral history  "_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        for (const auto& node : library().nodes.peek())
            if (node.name == u"Oral history"_s) return true;
        return false;
    }));
    const auto created = screen.service().requestsTo("POST", "/api/v1/admin/disciplines");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].json.object().value("name").toString(), u"Oral history"_s);
    EXPECT_EQ(created[0].json.object().value("parentDisciplineId").toString(), u"disc-hist"_s);
    QString id;
    for (const auto& node : library().nodes.peek())
        if (node.name == u"Oral history"_s) id = *node.disciplineId;
    ASSERT_TRUE(openDiscipline(id));
    library().launch(library().deleteDiscipline(id));
    ASSERT_TRUE(screen.waitUntil([&] { return library().currentDiscipline.peek() == u"disc-hist"_s; }));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Discipline deleted."_s; }));
    // A discipline that holds courses is refused: the message shows, nothing moves.
    library().launch(library().deleteDiscipline(u"disc-hist"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText().contains(u"elsewhere first"_s); }));
    EXPECT_EQ(library().currentDiscipline.peek(), u"disc-hist"_s);
}

TEST_F(LibraryScreen, AnAskTheServerRefusesKeepsTheDialogOpenWithItsMessage)
{
    ASSERT_TRUE(openLibrary());
    ASSERT_TRUE(openDiscipline(u"disc-arts"_s));
    ASSERT_TRUE(screen.waitFor(u"library-node-disc-lit"_s));
    QAction* ask = menuEntry(u"library-node-menu-disc-lit"_s, u"library-ask-sme-disc-lit"_s);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->text(), u"Ask to be SME for this discipline"_s);
    ask->trigger();
    ASSERT_TRUE(screen.waitFor(u"sme-ask-dialog"_s));
    EXPECT_EQ(screen.text(u"sme-ask-title"_s), u"Ask to be SME for Literature"_s);
    EXPECT_EQ(screen.text(u"sme-ask-body"_s),
              u"This covers 1 course. Say what qualifies you, so an admin can decide."_s);
    screen.service().failNext(
        "POST", "/api/v1/smes/me/library/discipline-requests",
        Failure::status(409, "ALREADY_ASKED", "You have already asked for this discipline."));
    ASSERT_TRUE(screen.type(u"sme-ask-field"_s, u"  MA English, University of Lagos  "_s));
    ASSERT_TRUE(screen.click(u"sme-ask-submit"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-ask-error"_s));
    EXPECT_EQ(screen.text(u"sme-ask-error"_s), u"You have already asked for this discipline."_s);
    EXPECT_TRUE(screen.find(u"sme-ask-dialog"_s));
    EXPECT_TRUE(library().asking.peek().isEmpty());
    shots(u"library-ask-error"_s);
    // The second try goes through: one request, the text trimmed, the dialog closed.
    ASSERT_TRUE(screen.click(u"sme-ask-submit"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"sme-ask-dialog"_s); }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/smes/me/library/discipline-requests");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].json.object().value("qualification").toString(), u"MA English, University of Lagos"_s);
    ASSERT_TRUE(screen.waitFor(u"library-sme-standing-disc-lit"_s));
    EXPECT_EQ(noticeText(), u"Asked. An admin will decide, and you will be told."_s);
}

TEST_F(LibraryScreen, AnAcceptedAskWhoseTreeReadFailsStillShowsAsked)
{
    ASSERT_TRUE(openLibrary());
    ASSERT_TRUE(openDiscipline(u"disc-arts"_s));
    ASSERT_TRUE(screen.waitFor(u"library-node-disc-hist"_s));
    screen.service().failNext("GET", "/api/v1/library/tree", Failure::status(500));
    qm::api::LibraryNodeDto hist;
    for (const auto& node : library().nodes.peek())
        if (node.disciplineId == u"disc-hist"_s) hist = node;
    std::optional<std::optional<QString>> answer;
    auto asked = [](qm::LibraryController* c, qm::api::LibraryNodeDto node,
                    std::optional<std::optional<QString>>* out) -> qm::Job<> {
        auto run = c->askToBeSme(std::move(node), QString());
        *out = co_await std::move(run);
    };
    library().launch(asked(&library(), hist, &answer));
    ASSERT_TRUE(screen.waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->has_value());
    EXPECT_FALSE(screen.service()
                     .requestsTo("POST", "/api/v1/smes/me/library/discipline-requests")[0]
                     .json.object()
                     .contains("qualification"));
    const auto& nodes = library().nodes.peek();
    const auto history = std::find_if(nodes.begin(), nodes.end(),
                                      [](const auto& node) { return node.disciplineId == u"disc-hist"_s; });
    ASSERT_NE(history, nodes.end());
    EXPECT_EQ(history->smeStanding, u"ASKED"_s);
    EXPECT_EQ(history->mayAskToBeSme, false);
    EXPECT_FALSE(library().error.peek());
    ASSERT_TRUE(screen.waitFor(u"library-sme-standing-disc-hist"_s));
    EXPECT_FALSE(menuEntry(u"library-node-menu-disc-hist"_s, u"library-ask-sme-disc-hist"_s));
}

TEST_F(LibraryScreen, AskingToTutorMarksTheCourseAndReadsTheListAgain)
{
    ASSERT_TRUE(openLibrary());
    ASSERT_TRUE(openDiscipline(u"disc-lit"_s));
    ASSERT_TRUE(screen.waitFor(u"library-ask-tutor-lib-lit"_s));
    ASSERT_TRUE(screen.click(u"library-ask-tutor-lib-lit"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-ask-dialog"_s));
    EXPECT_EQ(screen.text(u"sme-ask-title"_s), u"Ask to tutor LIT-L101"_s);
    ASSERT_TRUE(screen.click(u"sme-ask-submit"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"sme-ask-dialog"_s); }));
    ASSERT_TRUE(screen.waitFor(u"library-tutor-standing-lib-lit"_s));
    EXPECT_FALSE(screen.find(u"library-ask-tutor-lib-lit"_s));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/smes/me/library/tutor-requests").size(), 1u);
}

TEST_F(LibraryScreen, RemovingACourseFromHereDetachesItAndReads)
{
    ASSERT_TRUE(openLibrary());
    ASSERT_TRUE(openDiscipline(u"disc-mechx"_s));
    ASSERT_TRUE(screen.waitFor(u"library-remove-lib-mech"_s));
    ASSERT_TRUE(screen.click(u"library-remove-lib-mech"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        return requestsTo("DELETE",
                          "/api/v1/admin/disciplines/:disciplineId/library-courses/:libraryCourseId") == 1;
    }));
    ASSERT_TRUE(screen.waitFor(u"library-no-courses"_s));
    EXPECT_EQ(screen.text(u"library-no-courses"_s), u"No courses here."_s);
}

TEST_F(LibraryScreen, ANewCourseAtTheRootOpensItsPage)
{
    ASSERT_TRUE(openLibrary());
    QAction* add = menuEntry(u"library-add"_s, u"library-add-course"_s);
    ASSERT_TRUE(add);
    add->trigger();
    ASSERT_TRUE(screen.waitFor(u"hierarchy-form-sheet"_s));
    EXPECT_EQ(screen.text(u"hierarchy-form-heading"_s), u"New course (not filed anywhere yet)"_s);
    ASSERT_TRUE(screen.click(u"hierarchy-form-save"_s)); // a blank title saves nothing
    EXPECT_TRUE(screen.find(u"hierarchy-form-sheet"_s));
    ASSERT_TRUE(screen.type(u"hierarchy-form-title"_s, u" Further mathematics "_s));
    ASSERT_TRUE(screen.click(u"hierarchy-form-save"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return requestsTo("POST", "/api/v1/admin/library") == 1; }));
    const auto body = screen.service().requestsTo("POST", "/api/v1/admin/library")[0].json.object();
    EXPECT_EQ(body.value("name").toString(), u"Further mathematics"_s);
    EXPECT_FALSE(body.contains("disciplineId"));
    EXPECT_FALSE(body.contains("description"));
    ASSERT_TRUE(screen.waitUntil([&] { return !qobject_cast<qm::LibraryView*>(screen.page()); }));
}

class LibraryScreenCurator : public LibraryScreen
{
protected:
    std::vector<QString> roles() const override { return {u"CURATOR"_s}; }
    QJsonObject switches() const override
    {
        return QJsonObject{{"library_tutors", true}, {"outline_merge", false}};
    }
};

TEST_F(LibraryScreenCurator, GetsAPlainAddAndNoCuratorsOrTutorsDoors)
{
    ASSERT_TRUE(openLibrary());
    auto* add = screen.find<qm::QMButton>(u"library-add"_s);
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->findChild<QMenu*>());
    ASSERT_TRUE(openDiscipline(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitFor(u"library-course-lib-mech"_s));
    EXPECT_TRUE(screen.find(u"library-questions-lib-mech"_s));
    EXPECT_TRUE(screen.find(u"library-offered-lib-mech"_s));
    EXPECT_TRUE(screen.find(u"library-explanations-lib-mech"_s));
    EXPECT_FALSE(screen.find(u"library-curators-lib-mech"_s));
    EXPECT_FALSE(screen.find(u"library-tutors-lib-mech"_s));
    EXPECT_FALSE(screen.find(u"library-outline-lib-mech"_s));
}

class LibraryScreenNoTutors : public LibraryScreen
{
protected:
    QJsonObject switches() const override { return QJsonObject{{"library_tutors", false}}; }
};

TEST_F(LibraryScreenNoTutors, SeesCuratorsButNoTutorsDoor)
{
    ASSERT_TRUE(openLibrary());
    ASSERT_TRUE(openDiscipline(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitFor(u"library-course-lib-mech"_s));
    EXPECT_TRUE(screen.find(u"library-curators-lib-mech"_s));
    EXPECT_FALSE(screen.find(u"library-tutors-lib-mech"_s));
}

TEST_F(LibraryScreen, AFailedTreeReadOffersRetryAndADisabledLibraryLeaves)
{
    screen.service().failNext("GET", "/api/v1/library/tree",
                              Failure::status(500, "BOOM", "The library is down."));
    ASSERT_TRUE(screen.open(u"/home/library"_s));
    ASSERT_TRUE(screen.waitFor(u"page-message"_s));
    EXPECT_EQ(library().error.peek(), u"The library is down."_s);
    ASSERT_TRUE(screen.click(u"page-retry"_s));
    ASSERT_TRUE(screen.waitFor(u"library-node-disc-sci"_s));
    EXPECT_FALSE(screen.find(u"page-message"_s));

    ASSERT_TRUE(screen.open(u"/home/tutoring"_s));
    screen.service().failNext("GET", "/api/v1/library/tree",
                              Failure::status(403, "FEATURE_DISABLED", "The Library is switched off."));
    // The page leaves before it could be shown, so the push itself may not report it ready.
    screen.push(u"/home/library"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find(u"myTutoringView"_s) != nullptr; }));
    EXPECT_FALSE(qobject_cast<qm::LibraryView*>(screen.page()));
}

} // namespace
