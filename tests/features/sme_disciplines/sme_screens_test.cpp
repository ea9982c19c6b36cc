// The subject experts' own Library and the staff's queue of their requests over the demo
// service: standings, the search inside the open discipline, the ask whose tree re-read fails,
// the status lists that an older answer must not overwrite, paging and refused decisions.
#include "app/core/preferences/feature_switches.h"
#include "app/features/sme_disciplines/controllers/sme_library_controller.h"
#include "app/features/sme_disciplines/controllers/sme_requests_controller.h"
#include "app/features/sme_disciplines/views/sme_library_view.h"
#include "app/features/sme_disciplines/views/sme_requests_view.h"
#include "library_rig.h"
#include "widgets/qm_button.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

TEST(LibrarySmeLabels, TargetsCoversAndAsks)
{
    struct Case
    {
        qm::api::SmeRequestDto request;
        QString target;
        QString cover;
    };
    qm::api::SmeRequestDto discipline;
    discipline.kind = u"DISCIPLINE"_s;
    qm::api::SmeRequestDto named = discipline;
    named.disciplineName = u"Physics"_s;
    named.courseCount = 1;
    qm::api::SmeRequestDto many = named;
    many.courseCount = 12;
    qm::api::SmeRequestDto tutor;
    tutor.kind = u"TUTOR"_s;
    tutor.courseCode = u"PHY-L202"_s;
    tutor.courseTitle = u"Waves and optics"_s;
    qm::api::SmeRequestDto titleOnly;
    titleOnly.courseCode = QString();
    titleOnly.courseTitle = u"Waves and optics"_s;
    for (const Case& c :
         {Case{discipline, u"A discipline"_s, u"Covers 0 courses"_s},
          Case{named, u"Physics"_s, u"Covers 1 course"_s}, Case{many, u"Physics"_s, u"Covers 12 courses"_s},
          Case{tutor, u"PHY-L202 Waves and optics"_s, u"Covers 0 courses"_s},
          Case{titleOnly, u"Waves and optics"_s, u"Covers 0 courses"_s}}) {
        EXPECT_EQ(qm::SmeRequestsController::targetLabel(c.request), c.target);
        EXPECT_EQ(qm::SmeRequestsController::coverLabel(c.request), c.cover);
    }
    qm::api::SmeLibraryNodeDto node;
    node.standing = u"SME_ABOVE"_s;
    EXPECT_EQ(qm::SmeLibraryController::standingLabel(node), u"You are the SME"_s);
    EXPECT_FALSE(qm::SmeLibraryController::mayAsk(node));
    node.standing = u"DECLINED"_s;
    EXPECT_TRUE(qm::SmeLibraryController::mayAsk(node));
    EXPECT_EQ(qm::SmeLibraryController::askLabel(node), u"Ask again"_s);
    node.standing = u"NONE"_s;
    EXPECT_EQ(qm::SmeLibraryController::askLabel(node), u"Ask to be SME for this discipline"_s);
    EXPECT_FALSE(qm::smeDisciplinesEnabled());
    EXPECT_FALSE(qm::smeVettingByDisciplineEnabled());
}

class LibrarySmeScreens : public qm::test::LibraryScreens
{
protected:
    qm::SmeLibraryController& experts() { return shownController<qm::SmeLibraryView>(); }
    qm::SmeRequestsController& queue() { return shownController<qm::SmeRequestsView>(); }
    std::vector<FakeRequest> courseReads()
    {
        return screen.service().requestsTo("GET", "/api/v1/smes/me/library/courses");
    }
    std::vector<FakeRequest> listReads()
    {
        return screen.service().requestsTo("GET", "/api/v1/admin/sme-requests");
    }
};

TEST_F(LibrarySmeScreens, TheExpertLibraryShowsStandingsAndAsksOnlyFromAnOpenDiscipline)
{
    ASSERT_TRUE(screen.open(u"/home/sme/library"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-node-disc-sci"_s));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_TRUE(courseReads().empty()); // nothing to list at the root
    EXPECT_FALSE(screen.find(u"sme-ask-disc-sci"_s));
    ASSERT_TRUE(screen.click(u"sme-node-disc-sci"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-node-disc-phy"_s));
    ASSERT_TRUE(screen.click(u"sme-node-disc-phy"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-here-disc-phy"_s));
    EXPECT_EQ(screen.text(u"sme-standing-disc-phy"_s), u"You are the SME"_s);
    EXPECT_EQ(screen.text(u"sme-standing-disc-mechx"_s), u"You are the SME"_s);
    EXPECT_FALSE(screen.find(u"sme-ask-disc-phy"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-course-lib-mech"_s));
    EXPECT_EQ(screen.text(u"sme-course-standing-lib-mech"_s), u"You tutor this course"_s);
    shots(u"sme-library"_s);
    // The declined discipline shows its note and asks again.
    experts().goTo(u"disc-bioc"_s);
    ASSERT_TRUE(screen.waitFor(u"sme-note-disc-bioc"_s));
    auto* ask = screen.find<qm::QMButton>(u"sme-ask-disc-bioc"_s);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->label(), u"Ask again"_s);
}

TEST_F(LibrarySmeScreens, ASearchLooksInsideTheOpenDisciplineAndStaysWhenAnotherOpens)
{
    ASSERT_TRUE(screen.open(u"/home/sme/library"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-node-disc-arts"_s));
    experts().goTo(u"disc-arts"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return courseReads().size() == 1; }));
    ASSERT_TRUE(screen.type(u"sme-library-search"_s, u"yor"_s));
    screen.fakeClock()->advance(349ms);
    screen.settle();
    EXPECT_EQ(courseReads().size(), 1u);
    screen.fakeClock()->advance(1ms);
    ASSERT_TRUE(screen.waitUntil([&] { return courseReads().size() == 2; }));
    EXPECT_EQ(courseReads()[1].queryValue("q"), "yor");
    EXPECT_EQ(courseReads()[1].queryValue("disciplineId"), "disc-arts");
    ASSERT_TRUE(screen.waitFor(u"sme-course-lib-yor-1"_s));
    experts().goTo(u"disc-hist"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return courseReads().size() == 3; }));
    EXPECT_EQ(courseReads()[2].queryValue("q"), "yor");
    EXPECT_EQ(courseReads()[2].queryValue("disciplineId"), "disc-hist");
    ASSERT_TRUE(screen.waitFor(u"sme-library-no-courses"_s));
}

TEST_F(LibrarySmeScreens, AnAcceptedAskWhoseTreeReadFailsClosesTheDialogAndShowsAsked)
{
    ASSERT_TRUE(screen.open(u"/home/sme/library"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-node-disc-sci"_s));
    experts().goTo(u"disc-bioc"_s);
    ASSERT_TRUE(screen.waitFor(u"sme-ask-disc-bioc"_s));
    ASSERT_TRUE(screen.click(u"sme-ask-disc-bioc"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-ask-dialog"_s));
    EXPECT_EQ(screen.text(u"sme-ask-title"_s), u"Ask to be SME for Biochemistry"_s);
    screen.service().failNext("GET", "/api/v1/smes/me/library/tree", Failure::status(500));
    ASSERT_TRUE(screen.type(u"sme-ask-field"_s, u"MSc Biochemistry"_s));
    ASSERT_TRUE(screen.click(u"sme-ask-submit"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"sme-ask-dialog"_s); }));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/smes/me/library/discipline-requests").size(), 1u);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"sme-standing-disc-bioc"_s) == u"Asked"_s; }));
    EXPECT_FALSE(screen.find(u"sme-ask-disc-bioc"_s));
    EXPECT_FALSE(screen.find(u"sme-ask-error"_s));
    EXPECT_FALSE(experts().error.peek());
    EXPECT_EQ(noticeText(), u"Asked. An admin will decide, and you will be told."_s);
}

TEST_F(LibrarySmeScreens, TheWaitingQueueDecidesWithANote)
{
    ASSERT_TRUE(screen.open(u"/home/admin/sme-requests"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-request-smereq-okafor-chm"_s));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_EQ(screen.text(u"sme-requests-total"_s), u"2 in all"_s);
    EXPECT_EQ(screen.text(u"sme-request-asks-smereq-bello-waves"_s),
              u"Asks to tutor PHY-L202 Waves and optics"_s);
    EXPECT_TRUE(screen.find(u"sme-request-primary-smereq-bello-waves"_s));
    EXPECT_FALSE(screen.find(u"sme-request-primary-smereq-okafor-chm"_s));
    shots(u"sme-requests"_s);
    ASSERT_TRUE(screen.click(u"sme-request-primary-smereq-bello-waves"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-decide-dialog"_s));
    EXPECT_EQ(screen.text(u"sme-decide-title"_s), u"Make them primary of PHY-L202 Waves and optics?"_s);
    EXPECT_EQ(screen.text(u"sme-decide-body"_s),
              u"This course has a primary already, who becomes an ordinary tutor."_s);
    ASSERT_TRUE(screen.type(u"sme-decide-field"_s, u"  Welcome aboard  "_s));
    shots(u"sme-requests-dialog"_s);
    ASSERT_TRUE(screen.click(u"sme-decide-submit"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"sme-decide-dialog"_s); }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/admin/sme-requests/:requestId/approve");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json.object().value("rank").toString(), u"PRIMARY"_s);
    EXPECT_EQ(sent[0].json.object().value("note").toString(), u"Welcome aboard"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"sme-request-smereq-bello-waves"_s); }));
    EXPECT_EQ(noticeText(), u"Approved. Mr Musa Bello joins the course's tutors."_s);
}

TEST_F(LibrarySmeScreens, ARefusedDecisionKeepsTheDialogOpen)
{
    ASSERT_TRUE(screen.open(u"/home/admin/sme-requests"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-request-smereq-okafor-chm"_s));
    screen.service().failNext(
        "POST", "/api/v1/admin/sme-requests/:requestId/decline",
        Failure::status(409, "ALREADY_DECIDED", "That request has already been decided."));
    ASSERT_TRUE(screen.click(u"sme-request-decline-smereq-okafor-chm"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-decide-dialog"_s));
    EXPECT_EQ(screen.text(u"sme-decide-title"_s), u"Decline this request?"_s);
    ASSERT_TRUE(screen.click(u"sme-decide-submit"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-decide-error"_s));
    EXPECT_EQ(screen.text(u"sme-decide-error"_s), u"That request has already been decided."_s);
    EXPECT_FALSE(queue().deciding.peek());
    EXPECT_FALSE(screen.service()
                     .requestsTo("POST", "/api/v1/admin/sme-requests/:requestId/decline")[0]
                     .json.object()
                     .contains("note"));
}

TEST_F(LibrarySmeScreens, AnApprovedAnswerAfterChoosingWaitingLeavesTheWaitingList)
{
    screen.service().route("GET", "/api/v1/admin/sme-requests", [](const FakeRequest& request) {
        const QString status = QString::fromStdString(request.queryValue("status"));
        QJsonObject row{{"id", status == u"APPROVED"_s ? "req-approved" : "req-waiting"},
                        {"kind", "DISCIPLINE"},
                        {"status", status},
                        {"disciplineName", "Physics"},
                        {"courseCount", 2},
                        {"requester", QJsonObject{{"displayName", "Ngozi Ade"}}}};
        return FakeResponse::json(200, QJsonObject{{"items", QJsonArray{row}}, {"totalElements", 1}});
    });
    ASSERT_TRUE(screen.open(u"/home/admin/sme-requests"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-request-approve-req-waiting"_s));
    qm::test::FakeGate approved;
    screen.service().failNext("GET", "/api/v1/admin/sme-requests", Failure::held(approved));
    ASSERT_TRUE(screen.click(u"sme-requests-status-APPROVED"_s));
    ASSERT_TRUE(approved.waitForHeld());
    ASSERT_TRUE(screen.click(u"sme-requests-status-PENDING"_s));
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/admin/sme-requests", 3));
    ASSERT_TRUE(screen.waitFor(u"sme-request-req-waiting"_s));
    // The approved answer comes last and goes.
    approved.open();
    ASSERT_TRUE(screen.waitUntil([&] { return queue().jobs().active() == 0; }));
    screen.settle();
    EXPECT_FALSE(screen.find(u"sme-request-req-approved"_s));
    EXPECT_FALSE(screen.find(u"sme-request-approve-req-approved"_s));
    EXPECT_TRUE(screen.find(u"sme-request-approve-req-waiting"_s));
    EXPECT_EQ(queue().status.peek(), u"PENDING"_s);
}

TEST_F(LibrarySmeScreens, ThirtyOfThirtyOneAsksForPageOne)
{
    screen.service().route("GET", "/api/v1/admin/sme-requests", [](const FakeRequest& request) {
        const int page = QString::fromStdString(request.queryValue("page")).toInt();
        QJsonArray items;
        for (int i = page * 30; i < std::min(31, page * 30 + 30); ++i)
            items.append(QJsonObject{{"id", QStringLiteral("req-%1").arg(i)}, {"kind", "TUTOR"},
                                      {"status", "PENDING"},
                                      {"courseTitle", QStringLiteral("Course %1").arg(i)}});
        return FakeResponse::json(200, QJsonObject{{"items", items}, {"page", page}, {"totalElements", 31}});
    });
    ASSERT_TRUE(screen.open(u"/home/admin/sme-requests"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-requests-more"_s));
    EXPECT_EQ(screen.text(u"sme-requests-more"_s), u"Show more (30 of 31)"_s);
    ASSERT_TRUE(screen.click(u"sme-requests-more"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return queue().requests.peek().size() == 31; }));
    const auto reads = listReads();
    EXPECT_EQ(reads.back().queryValue("page"), "1");
    EXPECT_EQ(reads.back().queryValue("size"), "30");
    EXPECT_EQ(reads.back().queryValue("status"), "PENDING");
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"sme-requests-more"_s); }));
}

TEST_F(LibrarySmeScreens, AFailedFirstPageShowsInPlaceOfTheList)
{
    screen.service().failNext("GET", "/api/v1/admin/sme-requests",
                              Failure::status(500, "BOOM", "The queue is down."));
    ASSERT_TRUE(screen.open(u"/home/admin/sme-requests"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-requests-error"_s));
    EXPECT_EQ(screen.text(u"sme-requests-error"_s), u"The queue is down."_s);
    EXPECT_TRUE(screen.find(u"sme-requests-status-PENDING"_s));
    EXPECT_FALSE(screen.find(u"sme-requests-empty"_s));
    queue().reload();
    ASSERT_TRUE(screen.waitFor(u"sme-request-smereq-okafor-chm"_s));
    EXPECT_FALSE(screen.find(u"sme-requests-error"_s));
    // A failed reload while rows are held shows the sentence instead of the rows.
    screen.service().failNext("GET", "/api/v1/admin/sme-requests",
                              Failure::status(500, "BOOM", "The queue is down."));
    queue().reload();
    ASSERT_TRUE(screen.waitFor(u"sme-requests-error"_s));
    EXPECT_FALSE(screen.find(u"sme-request-smereq-okafor-chm"_s));
}

TEST_F(LibrarySmeScreens, DecidedListsShowNoActionsAndTheirNotes)
{
    ASSERT_TRUE(screen.open(u"/home/admin/sme-requests"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-request-smereq-okafor-chm"_s));
    ASSERT_TRUE(screen.click(u"sme-requests-status-DECLINED"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-request-smereq-adeyemi-lit"_s));
    EXPECT_EQ(screen.text(u"sme-request-note-smereq-adeyemi-lit"_s),
              u"Note to them: Please add your teaching record and ask again."_s);
    EXPECT_FALSE(screen.find(u"sme-request-approve-smereq-adeyemi-lit"_s));
    EXPECT_FALSE(screen.find(u"sme-request-decline-smereq-adeyemi-lit"_s));
    ASSERT_TRUE(screen.click(u"sme-requests-status-APPROVED"_s));
    ASSERT_TRUE(screen.waitFor(u"sme-requests-empty"_s));
    EXPECT_EQ(queue().status.peek(), u"APPROVED"_s);
}

} // namespace
