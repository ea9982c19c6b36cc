// The directory's verification and node request queues: the labels, the three decisions with one
// request per busy entry, a claim without a known profile, a failed decision's error after the
// reload, the filter chips, the verify dialog's fields, and node requests created once with a
// failure shown above the list.
#include "app/features/programme_requests/controllers/verification_queue_controller.h"
#include "app/core/navigation/wayfinding_service.h"
#include "programme_rig.h"
#include "quillmere_api_client/api/navigation_api.h"
#include "task_probe.h"
#include "widgets/qm_button.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_tab_strip.h"

#include <QAbstractButton>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::NodeRequestQueueController;
using qm::VerificationQueueController;
using qm::test::Failure;
using qm::test::ProgrammeScreens;
using qm::test::SupervisorProgrammeScreens;

qm::api::DirectoryQueueItemDto vqtEntry(std::optional<qint64> supporters, std::optional<qint64> threshold)
{
    qm::api::DirectoryQueueItemDto entry;
    entry.supporters = supporters;
    entry.threshold = threshold;
    return entry;
}

TEST(VerificationQueueLabels, TypesSupportAndCounts)
{
    EXPECT_EQ(VerificationQueueController::typeLabel(u"DIVISION"_s), u"Faculty"_s);
    EXPECT_EQ(VerificationQueueController::typeLabel(u"INSTITUTION"_s), u"Institution"_s);
    EXPECT_EQ(VerificationQueueController::typeLabel(std::nullopt), u"All"_s);
    EXPECT_EQ(VerificationQueueController::typeLabel(u"ELSE"_s), u"All"_s);
    EXPECT_EQ(VerificationQueueController::supportLabel(vqtEntry(std::nullopt, 5)),
              u"Nobody has asked for this yet"_s);
    EXPECT_EQ(VerificationQueueController::supportLabel(vqtEntry(3, 5)), u"3 of 5 asked for this"_s);
    EXPECT_EQ(VerificationQueueController::supportLabel(vqtEntry(2, std::nullopt)),
              u"2 of 0 asked for this"_s);
    EXPECT_EQ(qm::verificationCounted(u"To verify"_s, 0), u"To verify"_s);
    EXPECT_EQ(qm::verificationCounted(u"To verify"_s, 12), u"To verify (12)"_s);

    qm::api::NodeRequestDto request;
    request.nodeType = qm::api::NodeRequestDtoNodeTypeEnum::DEPARTMENT;
    request.parentName = u"Faculty of Science"_s;
    request.institutionName = u"University of Lagos"_s;
    EXPECT_EQ(NodeRequestQueueController::describe(request), u"Department under Faculty of Science"_s);
    request.parentName.reset();
    EXPECT_EQ(NodeRequestQueueController::describe(request), u"Department under University of Lagos"_s);
    request.institutionName.reset();
    EXPECT_EQ(NodeRequestQueueController::describe(request), u"Department"_s);
    request.nodeType = qm::api::NodeRequestDtoNodeTypeEnum::DIVISION;
    EXPECT_EQ(NodeRequestQueueController::describe(request), u"Faculty"_s);
    EXPECT_EQ(NodeRequestQueueController::askersLabel(request), u"1 person asked"_s);
    request.askers = 0;
    EXPECT_EQ(NodeRequestQueueController::askersLabel(request), u"0 people asked"_s);
    request.askers = 4;
    EXPECT_EQ(NodeRequestQueueController::askersLabel(request), u"4 people asked"_s);
}

TEST_F(ProgrammeScreens, TheQueueShowsEveryTypeAndFiltersByTheChosenOne)
{
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(screen.waitFor("queue-row-inst-lasu"));
    EXPECT_EQ(screen.text("verification-heading"), u"7 waiting"_s);
    EXPECT_EQ(screen.text("support-inst-fupre"), u"Nobody has asked for this yet"_s);
    EXPECT_EQ(screen.text("support-dept-lasu-micro"), u"3 of 5 asked for this"_s);
    EXPECT_TRUE(screen.find("claim-inst-lasu"));
    EXPECT_FALSE(screen.find("claim-div-lasu-sci"));
    EXPECT_FALSE(screen.find("queue-row-menu-inst-lasu")); // "admin_messages" is off
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* tab = screen.find<QAbstractButton>(u"verification-tabs-requests"_s);
        return tab && tab->text() == u"Requests (3)"_s;
    }));
    EXPECT_EQ(screen.find<QAbstractButton>(u"verification-tabs-verify"_s)->text(), u"To verify (7)"_s);
    shots(u"verification-to-verify"_s);

    ASSERT_TRUE(clickShown(u"verification-filter-DIVISION"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !screen.find("queue-row-inst-lasu") && screen.find("queue-row-div-lasu-sci"); }));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/directory/queue").back().queryValue("targetType"),
              "DIVISION");
    ASSERT_TRUE(clickShown(u"verification-filter-ALL"_s));
    ASSERT_TRUE(screen.waitFor("queue-row-inst-lasu"));
    EXPECT_FALSE(screen.service().requestsTo("GET", "/api/v1/directory/queue").back().hasQuery("targetType"));

    ASSERT_TRUE(clickShown(u"verification-tabs-requests"_s));
    ASSERT_TRUE(screen.waitFor("node-request-nreq-eng"));
    EXPECT_EQ(screen.text("askers-nreq-nurse"), u"1 person asked"_s);
    shots(u"verification-requests"_s);
}

// Opened inside the manage fold, the page carries the fold's tab strip under its bar and draws its
// own two tabs in the other style, as the segmented control, so the two rows never read as one.
TEST_F(ProgrammeScreens, InTheRequestsFoldTheOwnTabsAreTheSegmentedControlUnderTheFoldsStrip)
{
    screen.registry().put(
        std::make_shared<qm::WayfindingService>(std::make_shared<qm::api::NavigationApi>(transport)));
    auto probe = qm::testing::watch(screen.registry().find<qm::WayfindingService>()->refresh());
    ASSERT_TRUE(qm::testing::spinUntil([&] { return probe->done; }));
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(screen.waitFor("verification-fold-tabs"));
    EXPECT_TRUE(screen.find<qm::QMTabStrip>(u"verification-fold-tabs"_s));
    EXPECT_FALSE(screen.find<qm::QMTabStrip>(u"verification-tabs"_s));
    EXPECT_TRUE(screen.find<qm::QMSegmented>(u"verification-tabs"_s));
}

TEST_F(ProgrammeScreens, VerifyingAnInstitutionSendsTheTypedFieldsAndTakesItOut)
{
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(clickShown(u"verify-inst-lasu"_s));
    ASSERT_TRUE(screen.waitFor("verify-aliases"));
    EXPECT_EQ(screen.text("verify-name"), u"Lagos State University"_s);
    ASSERT_TRUE(screen.type(u"verify-state"_s, u"Lagos"_s));
    ASSERT_TRUE(screen.type(u"verify-aliases"_s, u"LASU, LASU Ojo"_s));
    shots(u"verification-verify-dialog"_s);
    // Spaces typed around a field are not sent.
    ASSERT_TRUE(screen.type(u"verify-state"_s, u" "_s));
    ASSERT_TRUE(screen.press(u"verify-state"_s, Qt::Key_Home));
    ASSERT_TRUE(screen.type(u"verify-state"_s, u" "_s));
    EXPECT_EQ(screen.text(u"verify-state"_s), u" Lagos "_s);
    ASSERT_TRUE(screen.press(u"verify-aliases"_s, Qt::Key_Return)); // Enter confirms
    ASSERT_TRUE(waitForNotice(u"Lagos State University verified."_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("queue-row-inst-lasu"); }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/directory/:targetType/:targetId/verify");
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = sent[0].json.object();
    EXPECT_EQ(body.value("name").toString(), u"Lagos State University"_s);
    EXPECT_EQ(body.value("locationState").toString(), u"Lagos"_s);
    EXPECT_EQ(body.value("searchAliases").toString(), u"LASU, LASU Ojo"_s);
    EXPECT_FALSE(body.contains("locationCountry"));

    // A programme entry's dialog has the name alone; Escape cancels and sends nothing.
    ASSERT_TRUE(clickShown(u"verify-prog-lasu-micro"_s));
    ASSERT_TRUE(screen.waitFor("verify-name"));
    EXPECT_FALSE(screen.find("verify-state"));
    ASSERT_TRUE(screen.press(u"verify-name"_s, Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !overlayOpen(); }));
    EXPECT_EQ(count("POST", "/api/v1/directory/:targetType/:targetId/verify"), 1u);
}

TEST_F(ProgrammeScreens, AVerifyWithTheNameLeftBlankKeepsTheStoredName)
{
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(clickShown(u"verify-dept-lasu-micro"_s));
    auto* name = screen.waitFor<QLineEdit>(u"verify-name"_s);
    ASSERT_TRUE(name);
    name->clear();
    ASSERT_TRUE(screen.type(u"verify-name"_s, u"   "_s));
    ASSERT_TRUE(clickShown(u"verify-send"_s));
    ASSERT_TRUE(waitForNotice(u"Microbiology verified."_s));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/directory/:targetType/:targetId/verify");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].json.object().contains("name"));
    EXPECT_FALSE(sent[0].json.object().contains("locationState"));
}

TEST_F(ProgrammeScreens, ASecondDecisionOnABusyEntrySendsNothing)
{
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(screen.waitFor("queue-row-div-lasu-sci"));
    auto queue = screen.registry().find<VerificationQueueController>();
    ASSERT_TRUE(queue);
    qm::test::FakeGate rejected;
    screen.service().failNext("DELETE", "/api/v1/directory/:targetType/:targetId/verify",
                              Failure::held(rejected));
    const auto items = queue->items.peek();
    const auto entry = *std::find_if(items.begin(), items.end(),
                                     [](const auto& e) { return e.targetId == u"div-lasu-sci"_s; });
    queue->reject(entry);
    EXPECT_TRUE(queue->isBusy(entry));
    queue->reject(entry);
    queue->verify(entry, std::nullopt, std::nullopt, std::nullopt);
    rejected.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !queue->isBusy(entry); }));
    EXPECT_EQ(count("DELETE", "/api/v1/directory/:targetType/:targetId/verify"), 1u);
    EXPECT_EQ(count("POST", "/api/v1/directory/:targetType/:targetId/verify"), 0u);
    EXPECT_FALSE(screen.find("queue-row-div-lasu-sci"));
}

TEST_F(ProgrammeScreens, AFailedDecisionShowsItsMessageAboveTheReloadedList)
{
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(clickShown(u"reject-dept-lasu-micro"_s));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    screen.service().failNext("DELETE", "/api/v1/directory/:targetType/:targetId/verify",
                              Failure::status(409, "CONFLICT", "Somebody decided on this already."));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("verification-error") == u"Somebody decided on this already."_s; }));
    EXPECT_TRUE(screen.find("queue-row-dept-lasu-micro"));
    // Usable again once the list has been read again.
    EXPECT_TRUE(screen.waitForEnabled(u"reject-dept-lasu-micro"_s));
}

TEST_F(ProgrammeScreens, ClaimingMakesTheStaffMemberTheOwner)
{
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(clickShown(u"claim-inst-fupre"_s));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(
        waitForNotice(u"Federal University of Petroleum Resources is yours now. You run its tree."_s));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/directory/INSTITUTION/:targetId/claim");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json.object().value("ownerUserId").toString(), u"demo-staff"_s);
}

class UnknownProfileProgrammeScreens : public ProgrammeScreens
{
protected:
    bool signedInKnown() const override { return false; }
};

TEST_F(UnknownProfileProgrammeScreens, AClaimWithoutAProfileSendsNothing)
{
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(clickShown(u"claim-inst-lasu"_s));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(waitForNotice(u"Could not tell who you are. Reopen the app and try again."_s));
    EXPECT_EQ(count("POST", "/api/v1/directory/INSTITUTION/:targetId/claim"), 0u);
    EXPECT_TRUE(screen.find("queue-row-inst-lasu"));
}

TEST_F(ProgrammeScreens, WithAdminMessagesAnAdministratorMayMessageTheRequester)
{
    qm::test::SwitchesRig switches{screen, transport};
    switches.on({u"admin_messages"_s});
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(screen.waitFor("queue-row-menu-inst-lasu"));
    ASSERT_TRUE(clickShown(u"reject-inst-lasu"_s));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto notice = screen.navigator().overlays()->currentNotice();
        return notice && notice->text == u"Lagos State University turned down."_s &&
               notice->actionLabel == u"Message requester"_s;
    }));
    ASSERT_TRUE(clickShown(u"verification-tabs-requests"_s));
    ASSERT_TRUE(screen.waitFor("queue-row-menu-nreq-eng"));
}

TEST_F(SupervisorProgrammeScreens, ASupervisorGetsAPlainNoticeAndNoRequesterMenu)
{
    qm::test::SwitchesRig switches{screen, transport};
    switches.on({u"admin_messages"_s});
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(screen.waitFor("queue-row-inst-lasu"));
    EXPECT_FALSE(screen.find("queue-row-menu-inst-lasu"));
    ASSERT_TRUE(clickShown(u"reject-inst-lasu"_s));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto notice = screen.navigator().overlays()->currentNotice();
        return notice && notice->text == u"Lagos State University turned down."_s &&
               notice->actionLabel.isEmpty();
    }));
}

TEST_F(ProgrammeScreens, ANodeRequestIsCreatedOnceAndAFailureStandsAboveTheList)
{
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(clickShown(u"verification-tabs-requests"_s));
    ASSERT_TRUE(screen.waitFor("create-node-nreq-geo"));
    screen.service().failNext("POST", "/api/v1/node-requests/:requestId/fulfil",
                              Failure::status(409, "CONFLICT", "Geology exists under another name."));
    ASSERT_TRUE(clickShown(u"create-node-nreq-geo"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("node-requests-error") == u"Geology exists under another name."_s; }));
    EXPECT_TRUE(screen.waitFor("create-node-nreq-geo"));
    shots(u"verification-requests-error"_s);

    auto nodes = screen.registry().find<NodeRequestQueueController>();
    qm::test::FakeGate fulfilled;
    screen.service().failNext("POST", "/api/v1/node-requests/:requestId/fulfil", Failure::held(fulfilled));
    const auto items = nodes->items.peek();
    const auto eng =
        *std::find_if(items.begin(), items.end(), [](const auto& r) { return r.requestId == u"nreq-eng"_s; });
    nodes->fulfil(eng);
    nodes->fulfil(eng);
    fulfilled.open();
    ASSERT_TRUE(waitForNotice(u"Faculty of Engineering created — 4 requests answered."_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("node-request-nreq-eng"); }));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/node-requests/:requestId/fulfil").size(), 2u);
}

TEST_F(ProgrammeScreens, AFailedNodeReadWithNothingListedOffersRetry)
{
    screen.service().failNext("GET", "/api/v1/node-requests/queue",
                              Failure::status(500, "BOOM", "The requests are down."));
    ASSERT_TRUE(screen.open(u"/home/admin/verification-queue"_s));
    ASSERT_TRUE(clickShown(u"verification-tabs-requests"_s));
    ASSERT_TRUE(screen.waitFor("node-requests-failed"));
    ASSERT_TRUE(clickShown(u"node-requests-retry"_s));
    ASSERT_TRUE(screen.waitFor("node-request-nreq-eng"));
}

} // namespace
