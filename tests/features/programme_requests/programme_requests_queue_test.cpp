// The programme request queue over the demo service: its cards, building a requested programme
// (the creation page opens filled in, answers the ask, and the queue is read again when it
// closes), marking an ask built with the department's programmes (a failed read shows its message
// with "Retry"), one answer at a time per ask, and a turn-down that fails staying open.
#include "app/features/programme_requests/controllers/programme_request_queue_controller.h"
#include "programme_rig.h"

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::ProgrammeRequestQueueController;
using qm::test::Failure;
using qm::test::ProgrammeScreens;

TEST(ProgrammeRequestLabels, SupportersAndCreationArguments)
{
    ProgrammeRequestQueueController::Request request;
    EXPECT_EQ(ProgrammeRequestQueueController::supportersLabel(request), u"0 asked for this"_s);
    request.supporters = 1;
    EXPECT_EQ(ProgrammeRequestQueueController::supportersLabel(request), u"1 asked for this"_s);
    request.requestId = u"preq-x"_s;
    request.title = u"B.Sc Geology"_s;
    const QVariantMap arguments = ProgrammeRequestQueueController::createArguments(request);
    EXPECT_EQ(arguments.value(u"answersRequestId"_s).toString(), u"preq-x"_s);
    EXPECT_EQ(arguments.value(u"prefillTitle"_s).toString(), u"B.Sc Geology"_s);
    EXPECT_FALSE(arguments.contains(u"owningDepartmentId"_s)); // no department: none is sent
    EXPECT_FALSE(arguments.contains(u"prefillCode"_s));
}

TEST_F(ProgrammeScreens, BuildingARequestedProgrammeAnswersTheAskAndReadsTheQueueAgain)
{
    ASSERT_TRUE(screen.open(u"/home/admin/programme-requests"_s));
    ASSERT_TRUE(screen.waitFor("programme-request-preq-biochem"));
    EXPECT_EQ(screen.text("supporters-preq-indchem"), u"1 asked for this"_s);
    shots(u"programme-requests"_s);
    const std::size_t reads = count("GET", "/api/v1/programme-requests/queue");
    ASSERT_TRUE(clickShown(u"build-preq-biochem"_s));
    ASSERT_TRUE(screen.waitFor("department-programme-notice"));
    EXPECT_EQ(screen.text("programme-create-code"), u"BCH"_s);
    EXPECT_EQ(screen.text("programme-create-title"), u"B.Sc Biochemistry"_s);
    ASSERT_TRUE(clickShown(u"programme-create-degree"_s));
    ASSERT_TRUE(screen.type(u"stage-0-name"_s, u"100L Semester 1"_s));
    ASSERT_TRUE(screen.type(u"stage-0-subject-0-title"_s, u"Biochemistry I"_s));
    ASSERT_TRUE(clickShown(u"programme-create-submit"_s));
    ASSERT_TRUE(waitForNotice(u"Programme created, and everybody who asked for it has been told."_s));
    const auto created = screen.service().requestsTo("POST", "/api/v1/admin/programmes");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].json.object().value("owningDepartmentId").toString(), u"dept-unilag-chem"_s);
    const auto fulfilled =
        screen.service().requestsTo("POST", "/api/v1/programme-requests/:requestId/fulfil");
    ASSERT_EQ(fulfilled.size(), 1u);
    EXPECT_EQ(fulfilled[0].queryValue("programmeId"), "prog-new-1");
    // Back from the management page and the form, the queue is read again without the ask.
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.navigator().currentPath().startsWith(u"/home/admin/programme/prog-new"_s); }));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.navigator().currentPath() == u"/home/admin/programme/create"_s; }));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return count("GET", "/api/v1/programme-requests/queue") > reads; }));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.find("programme-request-preq-indchem") &&
               !screen.find("programme-request-preq-biochem");
    }));
}

TEST_F(ProgrammeScreens, MarkingAnAskBuiltOffersTheDepartmentsProgrammes)
{
    ASSERT_TRUE(screen.open(u"/home/admin/programme-requests"_s));
    ASSERT_TRUE(screen.waitFor("mark-built-preq-indchem"));
    // A failed read of the department's programmes says so, with "Retry": never "no programmes yet".
    screen.service().failNext("GET", "/api/v1/browse/departments/:departmentId/programmes",
                              Failure::status(503, "DOWN", "The directory is resting."));
    ASSERT_TRUE(clickShown(u"mark-built-preq-indchem"_s));
    ASSERT_TRUE(screen.waitFor("mark-built-error"));
    EXPECT_EQ(screen.text("mark-built-error"),
              u"Couldn't read this department's programmes. The directory is resting."_s);
    EXPECT_FALSE(screen.find("mark-built-empty"));
    shots(u"programme-requests-mark-failed"_s);
    ASSERT_TRUE(clickShown(u"mark-built-retry"_s));
    ASSERT_TRUE(screen.waitFor("mark-built-choice-prog-bsc-indchem"));
    shots(u"programme-requests-mark"_s);
    ASSERT_TRUE(clickShown(u"mark-built-choice-prog-bsc-indchem"_s));
    ASSERT_TRUE(waitForNotice(u"Everyone who asked has been told."_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("programme-request-preq-indchem"); }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/programme-requests/:requestId/fulfil");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("programmeId"), "prog-bsc-indchem");
}

TEST_F(ProgrammeScreens, TheQueueComesMostAskedFirstEachAskAtItsDepartment)
{
    ASSERT_TRUE(screen.open(u"/home/admin/programme-requests"_s));
    ASSERT_TRUE(screen.waitFor("programme-request-preq-micro"));
    auto c = screen.registry().find<ProgrammeRequestQueueController>();
    std::vector<qint64> supporters;
    for (const auto& r : c->items.peek()) {
        supporters.push_back(r.supporters.value_or(0));
        EXPECT_TRUE(r.nodeId && !r.nodeId->isEmpty()) << r.requestId.value_or(QString()).toStdString();
    }
    EXPECT_EQ(supporters, (std::vector<qint64>{9, 3, 1}));
    ASSERT_TRUE(clickShown(u"see-department-preq-micro"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.navigator().currentPath() == u"/home/browse/node/DEPARTMENT/dept-biology"_s; }));
}

TEST_F(ProgrammeScreens, AnAskWithoutADepartmentHasNoProgrammesToOffer)
{
    // An ask whose department the service no longer knows, beside one that has it.
    screen.service().json("GET", "/api/v1/programme-requests/queue", 200, R"({"items":[
        {"requestId":"preq-nowhere","title":"B.Sc Architecture","code":"ARC","supporters":3},
        {"requestId":"preq-biochem","title":"B.Sc Biochemistry","context":"Chemistry, University of Lagos",
         "nodeId":"dept-unilag-chem","supporters":9}],"page":0,"size":30})");
    ASSERT_TRUE(screen.open(u"/home/admin/programme-requests"_s));
    ASSERT_TRUE(screen.waitFor("programme-request-preq-nowhere"));
    ASSERT_TRUE(clickShown(u"see-department-preq-nowhere"_s));
    screen.settle();
    EXPECT_EQ(screen.navigator().currentPath(), u"/home/admin/programme-requests"_s);
    ASSERT_TRUE(clickShown(u"mark-built-preq-nowhere"_s));
    ASSERT_TRUE(screen.waitFor("mark-built-empty"));
    EXPECT_EQ(screen.text("mark-built-empty"), u"This department has no programmes yet. Build it first."_s);
    ASSERT_TRUE(clickShown(u"mark-built-cancel"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !overlayOpen(); }));
    EXPECT_EQ(count("POST", "/api/v1/programme-requests/:requestId/fulfil"), 0u);
    ASSERT_TRUE(clickShown(u"see-department-preq-biochem"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() == u"/home/browse/node/DEPARTMENT/dept-unilag-chem"_s;
    }));
}

TEST_F(ProgrammeScreens, OneAnswerAtATimeAndAFailedTurnDownStaysOpen)
{
    ASSERT_TRUE(screen.open(u"/home/admin/programme-requests"_s));
    ASSERT_TRUE(screen.waitFor("programme-request-preq-biochem"));
    auto c = screen.registry().find<ProgrammeRequestQueueController>();
    const auto items = c->items.peek();
    const auto biochem = *std::find_if(items.begin(), items.end(),
                                       [](const auto& r) { return r.requestId == u"preq-biochem"_s; });
    qm::test::FakeGate fulfilled;
    screen.service().failNext("POST", "/api/v1/programme-requests/:requestId/fulfil", Failure::held(fulfilled));
    c->markFulfilled(biochem, u"prog-bsc-chem"_s);
    c->markFulfilled(biochem, u"prog-bsc-chem"_s);
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* b = screen.find<QWidget>(u"decline-request-preq-biochem"_s);
        return b && !b->isEnabled();
    }));
    fulfilled.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("programme-request-preq-biochem"); }));
    EXPECT_EQ(count("POST", "/api/v1/programme-requests/:requestId/fulfil"), 1u);

    ASSERT_TRUE(clickShown(u"decline-request-preq-micro"_s));
    ASSERT_TRUE(screen.waitFor("programme-decline-note"));
    screen.service().failNext("POST", "/api/v1/programme-requests/:requestId/decline",
                              Failure::status(409, "CONFLICT", "Somebody built it a moment ago."));
    ASSERT_TRUE(screen.type(u"programme-decline-note"_s, u"Not offered there"_s));
    ASSERT_TRUE(clickShown(u"programme-decline-send"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("programme-decline-error") == u"Somebody built it a moment ago."_s; }));
    EXPECT_TRUE(overlayOpen());
    shots(u"programme-requests-decline-failed"_s);
    ASSERT_TRUE(screen.press(u"programme-decline-note"_s, Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !overlayOpen(); }));
    EXPECT_TRUE(screen.find("programme-request-preq-micro"));
}

} // namespace
