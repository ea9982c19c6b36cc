// The vetting queue over the demo service: loading a course's queue of 132 with its backlog
// sentence, approvals and rejections held 5 s with Undo (and what happens at exactly 5 s, with two
// decisions, a filter change, the route's close, sign-out and quitting), questions that stay for
// their difficulty check, paging after the last decision, superseded loads, the in-no-discipline
// queue, the card's pieces and the difficulty decisions.
#include "app/core/preferences/vetting_preference_service.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/features/vetting/views/vetting_queue_view.h"
#include "app/features/vetting/widgets/difficulty_band.h"
#include "app/features/vetting/widgets/vetting_card.h"
#include "app/features/vetting/widgets/vetting_prompts.h"
#include "app/features/vetting/widgets/vetting_quit_guard.h"
#include "vetting_rig.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_long_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

class VettingQueue : public qm::test::VettingScreens
{};

// A plain queue item of a course queue.
QJsonObject plainItem(int n, bool check = false)
{
    QJsonObject item{
        {"id", u"pq-%1"_s.arg(n)},
        {"stem", u"Plain question %1"_s.arg(n)},
        {"difficulty", "EASY"},
        {"options", QJsonArray{QJsonObject{{"label", "A"}, {"body", "Yes"}, {"isCorrect", true}}}},
        {"viaSpaceId", "space-plain"}};
    if (check)
        item["difficultyCheck"] = QJsonObject{
            {"id", u"chk-%1"_s.arg(n)}, {"kind", "LABEL"},      {"status", "OPEN"},  {"label", "EASY"},
            {"measured", "HARD"},       {"studentsCounted", 7}, {"canChange", true}, {"canKeep", true}};
    return item;
}

// A course queue "c-plain" that holds `total` plain items and answers the first `size`.
void plainCourse(qm::test::FakeService& service, int total)
{
    service.route("GET", "/api/v1/questions/course-vetting-queue", [total](const FakeRequest& request) {
        const int size = std::max(1, std::atoi(request.queryValue("size").c_str()));
        QJsonArray items;
        for (int i = 1; i <= std::min(total, size); ++i)
            items.append(plainItem(i));
        return FakeResponse::json(200, QJsonObject{{"items", items}, {"totalElements", total}});
    });
    service.route("POST", "/api/v1/questions/:questionId/vet", [](const FakeRequest& request) {
        return FakeResponse::json(
            200, QJsonObject{{"id", QString::fromStdString(request.pathParam("questionId"))}});
    });
}

QVariantMap plainArgs() { return QVariantMap{{u"vettingCourseId"_s, u"c-plain"_s}}; }

std::vector<QString> ids(const std::vector<qm::VettingQuestion>& questions)
{
    std::vector<QString> out;
    for (const auto& q : questions)
        out.push_back(q.id);
    return out;
}

TEST_F(VettingQueue, ACourseQueueShowsItsFirstPageAndTheBacklog)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    ASSERT_EQ(c->phase.peek(), qm::VettingPhase::ready);
    EXPECT_EQ(c->questions.peek().size(), 50u);
    EXPECT_EQ(c->totalWaiting.peek(), 132);
    ASSERT_TRUE(screen.waitUntil([&] { return c->checksCount.peek() == 3; }));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text(u"vet-backlog"_s) ==
               u"Showing 50 of 132 awaiting review, 3 with a difficulty check"_s;
    })) << screen.text(u"vet-backlog"_s).toStdString();
    EXPECT_EQ(screen.text(u"vet-app-bar"_s).isEmpty(), true); // the bar's title is a label inside it
    // The queue's requests carry the course and the checks parameter; the count asks for one.
    const auto asked = screen.service().requestsTo("GET", "/api/v1/questions/course-vetting-queue");
    ASSERT_GE(asked.size(), 2u);
    bool page = false, count = false;
    for (const auto& request : asked) {
        EXPECT_EQ(request.queryValue("courseId"), "lib-course-chem");
        if (request.queryValue("difficultyChecks") == "INCLUDE" && request.queryValue("size") == "50")
            page = true;
        if (request.queryValue("difficultyChecks") == "ONLY" && request.queryValue("size") == "1")
            count = true;
    }
    EXPECT_TRUE(page);
    EXPECT_TRUE(count);
    ASSERT_TRUE(screen.waitFor(u"vet-card-chm-q-001"_s));
    // Removing is the destructive action of the card; rejecting is a decision like approving.
    ASSERT_TRUE(screen.waitFor(u"vet-remove-chm-q-001"_s));
    EXPECT_TRUE(qm::isDestructive(screen.find(u"vet-remove-chm-q-001"_s)));
    EXPECT_FALSE(qm::isDestructive(screen.find(u"vet-reject-chm-q-001"_s)));
    shots(u"course-queue"_s);
}

TEST_F(VettingQueue, UndoInsideTheWindowSendsNothingAndRestoresThePlace)
{
    plainCourse(screen.service(), 5);
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    ASSERT_TRUE(screen.waitFor(u"vet-approve-pq-2"_s));
    ASSERT_TRUE(screen.click(u"vet-approve-pq-2"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(u"pq-2"_s); }));
    EXPECT_EQ(ids(c->questions.peek()), (std::vector<QString>{u"pq-1"_s, u"pq-3"_s, u"pq-4"_s, u"pq-5"_s}));
    ASSERT_TRUE(
        screen.waitUntil([&] { return noticeText() == u"Undo within 5 seconds if that was a mis-tap."_s; }));
    EXPECT_EQ(notice()->title, u"Approved \u2014 marked expert-verified."_s);
    shots(u"undo-notice"_s);
    advance(4999); // Undo at 4,999 ms, against the timer at 5,000
    ASSERT_TRUE(screen.click(u"qmNoticeAction"_s));
    screen.settle();
    EXPECT_FALSE(c->isHeld(u"pq-2"_s));
    EXPECT_EQ(ids(c->questions.peek()),
              (std::vector<QString>{u"pq-1"_s, u"pq-2"_s, u"pq-3"_s, u"pq-4"_s, u"pq-5"_s}));
    EXPECT_EQ(c->currentIndex.peek(), 1);
    advance(10000);
    EXPECT_EQ(posts("/api/v1/questions/:questionId/vet"), 0u);
}

TEST_F(VettingQueue, AtFiveSecondsTheDecisionGoesOnceAndCanNoLongerBeUndone)
{
    plainCourse(screen.service(), 5);
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    c->approve(c->questions.peek()[0]);
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(u"pq-1"_s); }));
    advance(5000);
    ASSERT_TRUE(screen.waitUntil([&] { return posts("/api/v1/questions/:questionId/vet") == 1; }));
    // The notice closed as the decision left "held"; an Undo now says so and restores nothing.
    ASSERT_TRUE(screen.waitUntil([&] { return !notice() || !notice()->tag.endsWith(u"pq-1"_s); }));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busyIds.peek().contains(u"pq-1"_s); }));
    c->undo(u"pq-1"_s);
    EXPECT_EQ(noticeText(), u"That decision was already sent, so it can no longer be undone."_s);
    EXPECT_EQ(c->questions.peek().size(), 4u);
    const auto sent = screen.service().requestsTo("POST", "/api/v1/questions/:questionId/vet");
    EXPECT_EQ(sent.front().json.object().value("decision").toString(), u"APPROVE"_s);
    EXPECT_EQ(sent.front().json.object().value("spaceId").toString(), u"space-plain"_s); // its own viaSpaceId
}

TEST_F(VettingQueue, ASecondDecisionTakesTheNoticeButTheFirstStillGoesAtItsTime)
{
    plainCourse(screen.service(), 5);
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    c->approve(c->questions.peek()[0]);
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(u"pq-1"_s); }));
    advance(2000);
    c->reject(c->questions.peek()[0]); // pq-2
    ASSERT_TRUE(screen.waitUntil([&] { return notice() && notice()->tag.endsWith(u"pq-2"_s); }));
    EXPECT_EQ(notice()->title, u"Rejected \u2014 excluded from future tests."_s);
    // A rejected question waits at the end, marked; the place shows the next one.
    EXPECT_EQ(c->questions.peek().back().id, u"pq-2"_s);
    EXPECT_TRUE(c->rejectedIds.peek().contains(u"pq-2"_s));
    advance(3000); // A's window ends
    ASSERT_TRUE(screen.waitUntil([&] { return posts("/api/v1/questions/:questionId/vet") == 1; }));
    EXPECT_EQ(screen.service()
                  .requestsTo("POST", "/api/v1/questions/:questionId/vet")
                  .front()
                  .pathParam("questionId"),
              "pq-1");
    // Only B can still be undone, from its notice (Ctrl+Z).
    ASSERT_TRUE(c->isHeld(u"pq-2"_s));
    c->undoShownNotice(); // what Ctrl+Z runs
    screen.settle();
    EXPECT_FALSE(c->isHeld(u"pq-2"_s));
    EXPECT_FALSE(c->rejectedIds.peek().contains(u"pq-2"_s));
    EXPECT_EQ(c->questions.peek()[0].id, u"pq-2"_s);
    advance(6000);
    EXPECT_EQ(posts("/api/v1/questions/:questionId/vet"), 1u);
}

TEST_F(VettingQueue, AFilterChangeSendsWhatIsHeldBeforeItAsksForThePage)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    const qm::VettingQuestion plain = c->questions.peek()[20];
    c->approve(plain);
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(plain.id); }));
    screen.service().clearRequests();
    c->setDifficulty(u"HARD"_s);
    auto allHard = [&] {
        if (c->phase.peek() != qm::VettingPhase::ready || c->questions.peek().empty()) return false;
        for (const auto& q : c->questions.peek())
            if (q.difficulty != u"HARD"_s) return false;
        return true;
    };
    ASSERT_TRUE(screen.waitUntil(allHard));
    const auto all = screen.service().requests();
    int vet = -1, page = -1;
    for (int i = 0; i < int(all.size()); ++i) {
        if (all[i].method == "POST" && all[i].path.find("/vet") != std::string::npos && vet < 0) vet = i;
        if (all[i].method == "GET" && all[i].path == "/api/v1/questions/course-vetting-queue" &&
            all[i].queryValue("difficulty") == "HARD" && all[i].queryValue("size") == "50" && page < 0)
            page = i;
    }
    ASSERT_GE(vet, 0);
    ASSERT_GE(page, 0);
    EXPECT_LT(vet, page);
}

TEST_F(VettingQueue, ClosingTheRouteSendsWhatIsHeldOnce)
{
    plainCourse(screen.service(), 3);
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    c->reject(c->questions.peek()[0]);
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(u"pq-1"_s); }));
    c.reset();
    ASSERT_TRUE(screen.open(u"/home/feed"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return posts("/api/v1/questions/:questionId/vet") == 1; }));
    advance(10000);
    EXPECT_EQ(posts("/api/v1/questions/:questionId/vet"), 1u);
    EXPECT_TRUE(screen.waitUntil([&] { return sender->idle(); }));
}

TEST_F(VettingQueue, SignOutSendsWhatIsHeldAndAForcedOneDropsItAloud)
{
    plainCourse(screen.service(), 3);
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    c->approve(c->questions.peek()[0]);
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(u"pq-1"_s); }));
    auto step = qm::VettingDecisionSender::sendStep(sender);
    finish(step->run(std::nullopt));
    EXPECT_EQ(posts("/api/v1/questions/:questionId/vet"), 1u);
    EXPECT_TRUE(sender->idle());
    advance(6000);
    EXPECT_EQ(posts("/api/v1/questions/:questionId/vet"), 1u);

    // A forced sign-out cannot send: the held decision is dropped and said so.
    c->approve(c->questions.peek()[0]);
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(u"pq-2"_s); }));
    auto drop = qm::VettingDecisionSender::dropStep(sender);
    finish(drop->run(std::nullopt));
    ASSERT_TRUE(screen.waitUntil([&] {
        return noticeText() == u"1 vetting decision was not sent. Those questions are still waiting."_s;
    })) << noticeText().toStdString();
    EXPECT_EQ(c->questions.peek().front().id, u"pq-2"_s); // it came back
    advance(6000);
    EXPECT_EQ(posts("/api/v1/questions/:questionId/vet"), 1u);
}

TEST_F(VettingQueue, SignOutThatCannotReachTheServerTellsHowManyStayWaiting)
{
    plainCourse(screen.service(), 3);
    screen.service().failAlways("POST", "/api/v1/questions/:questionId/vet",
                                Failure::status(422, "REFUSED", "Refused."));
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    c->approve(c->questions.peek()[0]);
    c->reject(c->questions.peek()[1]);
    ASSERT_TRUE(screen.waitUntil([&] { return sender->heldCount() == 2; }));
    auto flushed = sender->flush();
    auto lost = std::make_shared<int>(-1);
    auto watch = [](QCoro::Task<int> task, std::shared_ptr<int> out) -> QCoro::Task<> {
        *out = co_await std::move(task);
    };
    auto running = watch(std::move(flushed), lost);
    ASSERT_TRUE(screen.waitUntil([&] { return *lost >= 0; }, 12000));
    EXPECT_EQ(*lost, 2);
    EXPECT_EQ(qm::VettingDecisionSender::notSentText(2),
              u"2 vetting decisions were not sent. Those questions are still waiting."_s);
}

TEST_F(VettingQueue, QuittingSendsWhatIsHeldBeforeTheWindowCloses)
{
    plainCourse(screen.service(), 3);
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    QWidget window;
    window.show();
    qm::VettingQuitGuard::install(&window, sender);
    c->approve(c->questions.peek()[0]);
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(u"pq-1"_s); }));
    EXPECT_FALSE(window.close()); // held until the decision went
    ASSERT_TRUE(screen.waitUntil([&] { return !window.isVisible(); }));
    EXPECT_EQ(posts("/api/v1/questions/:questionId/vet"), 1u);
    advance(6000);
    EXPECT_EQ(posts("/api/v1/questions/:questionId/vet"), 1u);
}

TEST_F(VettingQueue, AnApprovedQuestionWithACheckStaysUnsettled)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    const qm::VettingQuestion checked = c->questions.peek()[0]; // chm-q-001, a label check
    ASSERT_TRUE(checked.difficultyCheck);
    c->approve(checked);
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(checked.id); }));
    EXPECT_EQ(c->questions.peek()[0].id, checked.id);
    EXPECT_EQ(c->questions.peek()[0].vettingStatus, u"SME_APPROVED"_s);
    EXPECT_EQ(c->settledCount(), 0);
    ASSERT_TRUE(screen.waitFor(u"vet-approved"_s));
    // Settled: only removal and edit remain, no approve.
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find(u"vet-approve-chm-q-001"_s) == nullptr; }));
    EXPECT_TRUE(screen.find(u"vet-edit-chm-q-001"_s));
}

TEST_F(VettingQueue, ApprovingEveryShownQuestionLoadsTheNextPageAfterTheLastSend)
{
    plainCourse(screen.service(), 120);
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    ASSERT_EQ(c->questions.peek().size(), 50u);
    for (int i = 0; i < 50; ++i)
        c->approve(c->questions.peek()[0]);
    ASSERT_TRUE(screen.waitUntil([&] { return c->questions.peek().empty(); }));
    EXPECT_EQ(c->phase.peek(), qm::VettingPhase::loading);
    const auto before = screen.service().requestsTo("GET", "/api/v1/questions/course-vetting-queue").size();
    advance(5000);
    // Fifty answers over a few connections: give a loaded machine time.
    ASSERT_TRUE(screen.waitUntil([&] { return posts("/api/v1/questions/:questionId/vet") == 50; }, 20000));
    ASSERT_TRUE(screen.waitUntil(
        [&] {
            return !c->isHeld(u"pq-50"_s) && !sender->isSending(u"pq-50"_s) && sender->idle() &&
                   screen.service().requestsTo("GET", "/api/v1/questions/course-vetting-queue").size() >
                       before &&
                   c->phase.peek() == qm::VettingPhase::ready;
        },
        20000))
        << "held " << sender->heldCount() << " sending " << sender->sendingCount() << " phase "
        << int(c->phase.peek()) << " gets "
        << screen.service().requestsTo("GET", "/api/v1/questions/course-vetting-queue").size() << " before "
        << before;
}

TEST_F(VettingQueue, ASpaceQueueEndsEmptyAfterItsLastDecision)
{
    screen.service().route("GET", "/api/v1/questions/vetting-queue", [](const FakeRequest&) {
        return FakeResponse::json(200,
                                  QJsonObject{{"items", QJsonArray{plainItem(1)}}, {"totalElements", 9}});
    });
    const QVariantMap args{{u"spaceId"_s, u"space-x"_s}};
    ASSERT_TRUE(openQueue(args));
    auto c = controller(args);
    c->approve(c->questions.peek()[0]);
    ASSERT_TRUE(screen.waitUntil([&] { return c->phase.peek() == qm::VettingPhase::empty; }));
    EXPECT_EQ(
        screen.service().requestsTo("GET", "/api/v1/questions/vetting-queue").front().queryValue("spaceId"),
        "space-x");
}

TEST_F(VettingQueue, OnlyTheNewerOfTwoLoadsShowsItsPage)
{
    std::atomic<int> calls{0};
    qm::test::FakeGate older; // the second load's answer comes after the third's
    screen.service().route(
        "GET", "/api/v1/questions/course-vetting-queue", [&calls, older](const FakeRequest& request) {
            if (request.queryValue("size") == "1")
                return FakeResponse::json(200, QJsonObject{{"totalElements", 0}});
            const int n = ++calls;
            QJsonArray items{plainItem(n == 2 ? 200 : 300 + n)};
            auto answer = FakeResponse::json(200, QJsonObject{{"items", items}, {"totalElements", 1}});
            if (n == 2) answer.until(older);
            return answer;
        });
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    c->reload(); // the second load: held
    ASSERT_TRUE(older.waitForHeld());
    c->reload(); // the third answers first
    ASSERT_TRUE(screen.waitUntil([&] { return calls == 3 && c->phase.peek() == qm::VettingPhase::ready; }));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->questions.peek().empty(); }));
    older.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    ASSERT_EQ(c->questions.peek().size(), 1u);
    EXPECT_EQ(c->questions.peek()[0].id, u"pq-303"_s);
}

TEST_F(VettingQueue, TheInNoDisciplineQueueNeverAsksForChecks)
{
    const QVariantMap args{{u"inNoDiscipline"_s, true}, {u"difficultyChecks"_s, u"ONLY"_s}};
    ASSERT_TRUE(openQueue(args));
    auto c = controller(args);
    EXPECT_FALSE(c->checksOnly.peek());
    EXPECT_FALSE(c->checksApply());
    screen.settle();
    const auto asked = screen.service().requestsTo("GET", "/api/v1/questions/discipline-vetting-queue");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].hasQuery("difficultyChecks"));
    EXPECT_EQ(asked[0].queryValue("inNoDiscipline"), "true");
    EXPECT_FALSE(c->checksCount.peek().has_value());
    EXPECT_EQ(screen.find(u"difficulty-checks-chip"_s), nullptr);
}

TEST_F(VettingQueue, RemovingAQuestionDropsItsHeldDecisionFirst)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    const qm::VettingQuestion checked = c->questions.peek()[0];
    c->approve(checked); // stays in place for its check, held
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(checked.id); }));
    c->remove(c->questions.peek()[0]);
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Removed from this space."_s; }));
    EXPECT_FALSE(c->isHeld(checked.id));
    EXPECT_NE(c->questions.peek()[0].id, checked.id);
    advance(6000);
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/questions/chm-q-001/vet").size(), 0u);
    EXPECT_EQ(screen.service().requestsTo("DELETE", "/api/v1/questions/:questionId").size(), 1u);
}

TEST_F(VettingQueue, ADoublePressedRemovalRequestSendsOne)
{
    isAdmin = false;
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    const qm::VettingQuestion q = c->questions.peek()[20];
    std::vector<bool> answers;
    c->requestRemoval(q, u"   "_s, [&](bool made) { answers.push_back(made); });
    EXPECT_EQ(noticeText(), u"Say why this question should be removed."_s);
    c->requestRemoval(q, u"Duplicate of 14"_s, [&](bool made) { answers.push_back(made); });
    c->requestRemoval(q, u"Duplicate of 14"_s, [&](bool made) { answers.push_back(made); });
    ASSERT_TRUE(screen.waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/questions/:questionId/removal-requests").size(),
              1u);
    EXPECT_TRUE(c->isRemovalPending(q));
}

// The demo's kinds of question, as an administrator and as a reviewer who may only propose: which
// controls each card offers and which can be pressed. A question sat in a test always says so,
// for an administrator too; blocked and disputed questions are never approved or rejected here.
TEST_F(VettingQueue, EachKindOfQuestionOffersItsOwnControls)
{
    enum Control { edit, sat, remove, request, requested, approve, reject, rule, blocked };
    const char* const prefixes[] = {"vet-edit-",
                                    "vet-sat-",
                                    "vet-remove-",
                                    "vet-request-removal-",
                                    "vet-removal-requested-",
                                    "vet-approve-",
                                    "vet-reject-",
                                    "vet-rule-on-dispute-",
                                    "vet-blocked-"};
    struct Case
    {
        bool admin;
        const char* id;
        const char* editLabel;         // empty: no edit button
        std::vector<Control> shown;    // besides the edit button; the enabled ones
        std::vector<Control> disabled; // shown but not pressable
    };
    const Case cases[] = {
        {true, "chm-q-010", "Edit", {remove, approve, reject}, {}},
        {true, "chm-q-008", "Edit", {approve, reject}, {sat}},
        {true, "chm-q-007", "Edit", {remove, blocked}, {}},
        {true, "chm-q-006", "Edit", {remove, rule}, {}},
        {true, "chm-q-009", "Edit", {remove, approve, reject}, {}},
        {false, "chm-q-010", "Edit", {request, approve, reject}, {}},
        {false, "chm-q-008", "Edit", {approve, reject}, {sat}},
        {false, "chm-q-007", "Edit", {request, blocked}, {}},
        {false, "chm-q-009", "Suggest a fix", {approve, reject}, {requested}},
    };
    for (const bool admin : {true, false}) {
        isAdmin = admin;
        ASSERT_TRUE(openQueue(chemArgs()));
        auto c = controller(chemArgs());
        ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0 && c->isAdmin.peek() == admin; }));
        for (const Case& k : cases) {
            if (k.admin != admin) continue;
            const QString id = QString::fromLatin1(k.id);
            SCOPED_TRACE((admin ? "administrator, " : "reviewer, ") + id.toStdString());
            // The list builds the cards in sight only.
            auto* list = screen.find<qm::QMLongList>(u"vet-list"_s);
            ASSERT_TRUE(list);
            list->scrollToId(id);
            ASSERT_TRUE(screen.waitFor(u"vet-card-"_s + id));
            screen.settle();
            auto* editButton = screen.find<QAbstractButton>(u"vet-edit-"_s + id);
            EXPECT_EQ(editButton ? editButton->text() : QString(), QString::fromLatin1(k.editLabel));
            for (int control = sat; control <= blocked; ++control) {
                const bool enabled = std::ranges::count(k.shown, Control(control)) > 0;
                const bool disabled = std::ranges::count(k.disabled, Control(control)) > 0;
                QWidget* widget = screen.find(QString::fromLatin1(prefixes[control]) + id);
                EXPECT_EQ(widget != nullptr, enabled || disabled) << prefixes[control];
                if (widget && control != blocked) {
                    EXPECT_EQ(widget->isEnabled(), enabled) << prefixes[control];
                }
            }
            if (auto* satIn = screen.find(u"vet-sat-"_s + id)) {
                EXPECT_EQ(satIn->toolTip(),
                          u"This question has been sat in a test, so it cannot be removed."_s);
            }
        }
    }

    // The reviewer's request needs a reason: a blank one sends nothing and keeps the dialog.
    screen.find<qm::QMLongList>(u"vet-list"_s)->scrollToId(u"chm-q-010"_s);
    ASSERT_TRUE(screen.waitFor(u"vet-request-removal-chm-q-010"_s));
    screen.settle();
    ASSERT_TRUE(screen.click(u"vet-request-removal-chm-q-010"_s));
    auto* reason = screen.waitFor<QPlainTextEdit>(u"removal-reason"_s);
    ASSERT_TRUE(reason);
    reason->setPlainText(u"   "_s);
    ASSERT_TRUE(screen.click(u"removal-reason-send"_s));
    screen.settle();
    EXPECT_TRUE(screen.find(u"removal-reason-dialog"_s));
    EXPECT_EQ(posts("/api/v1/questions/:questionId/removal-requests"), 0u);
    reason->setPlainText(u"A duplicate of question 14"_s);
    ASSERT_TRUE(screen.click(u"removal-reason-send"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"removal-reason-dialog"_s); }));
    ASSERT_TRUE(screen.waitFor(u"vet-removal-requested-chm-q-010"_s));
    EXPECT_FALSE(screen.find(u"vet-removal-requested-chm-q-010"_s)->isEnabled());
    EXPECT_FALSE(screen.find(u"vet-request-removal-chm-q-010"_s));
    EXPECT_EQ(posts("/api/v1/questions/:questionId/removal-requests"), 1u);
}

TEST_F(VettingQueue, ADecisionDueWhileARemovalRequestIsOnItsWayGoesBackAndKeepsTheCardBusy)
{
    isAdmin = false;
    plainCourse(screen.service(), 3);
    qm::test::FakeGate removal;
    screen.service().route("POST", "/api/v1/questions/:questionId/removal-requests", [removal](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{}).until(removal);
    });
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    const qm::VettingQuestion q = c->questions.peek()[0];
    c->approve(q);
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(q.id); }));
    std::optional<bool> made;
    c->requestRemoval(q, u"Duplicate of 2"_s, [&](bool answer) { made = answer; });
    ASSERT_TRUE(removal.waitForHeld(1));
    // The window ends while the removal request is on its way: the approval is not sent but put
    // back, and the question stays busy until the removal's own answer.
    advance(5000);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->isHeld(q.id); }));
    EXPECT_EQ(ids(c->questions.peek()).front(), q.id);
    EXPECT_TRUE(c->busyIds.peek().contains(q.id));
    ASSERT_TRUE(screen.waitFor(u"vet-approve-pq-1"_s));
    EXPECT_FALSE(screen.find(u"vet-approve-pq-1"_s)->isEnabled());
    c->approve(c->questions.peek()[0]); // a second decision cannot go while it is busy
    EXPECT_FALSE(c->isHeld(q.id));
    removal.open();
    ASSERT_TRUE(screen.waitUntil([&] { return made.has_value(); }));
    EXPECT_TRUE(*made);
    EXPECT_FALSE(c->busyIds.peek().contains(q.id));
    EXPECT_EQ(posts("/api/v1/questions/:questionId/vet"), 0u);
    EXPECT_EQ(posts("/api/v1/questions/:questionId/removal-requests"), 1u);
}

TEST_F(VettingQueue, AProfileThatCannotBeReadKeepsTheRightToVetButNotTheAdministrators)
{
    profileFails = true;
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    EXPECT_FALSE(c->isAdmin.peek());
    EXPECT_TRUE(c->mayVet.peek());
    // The disputed question's card still offers its ruling rather than Approve and Reject.
    const auto& all = c->questions.peek();
    const auto disputed =
        std::find_if(all.begin(), all.end(), [](const qm::VettingQuestion& q) { return q.id == u"chm-q-006"_s; });
    ASSERT_NE(disputed, all.end());
    EXPECT_TRUE(c->cardItem(*disputed).disputeRuling);
}

TEST_F(VettingQueue, AQueueThatOpensOneAtATimeTakesTheArrowsAtOnce)
{
    plainCourse(screen.service(), 3);
    auto prefs = std::make_shared<qm::VettingPreferenceService>(box());
    box().put(qm::VettingPreferenceService::layoutKey, u"oneAtATime"_s);
    screen.registry().put(prefs);
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    ASSERT_EQ(c->layout.peek(), qm::PlayerLayout::oneAtATime);
    ASSERT_TRUE(screen.waitFor(u"vet-single"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find(u"vet-single"_s)->hasFocus(); }));
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &right);
    ASSERT_TRUE(screen.waitUntil([&] { return c->currentIndex.peek() == 1; }));
}

TEST_F(VettingQueue, TheNextApprovalsUndoNoticeReplacesAFailedSendsError)
{
    plainCourse(screen.service(), 4);
    screen.service().failNext("POST", "/api/v1/questions/:questionId/vet",
                              Failure::status(500, "BOOM", "The vet failed."));
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    c->approve(c->questions.peek()[0]);
    advance(5000);
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"The vet failed."_s; }))
        << noticeText().toStdString();
    // The question is back where it was.
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !c->questions.peek().empty() && c->questions.peek()[0].id == u"pq-1"_s; }));
    c->approve(c->questions.peek()[1]);
    // The error goes, so the undo notice shows at once with its whole window.
    ASSERT_TRUE(
        screen.waitUntil([&] { return noticeText() == u"Undo within 5 seconds if that was a mis-tap."_s; }))
        << noticeText().toStdString();
    auto* layer = screen.navigator().overlays();
    EXPECT_EQ(layer->queuedNoticeCount(), 0);
}

TEST_F(VettingQueue, TheExplanationPromptDecidesTheVerdictOfAnApproval)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    qm::VettingQuestion ai;
    for (const auto& q : c->questions.peek())
        if (q.explanationAwaitsReview()) ai = q;
    ASSERT_EQ(ai.id, u"chm-q-011"_s);
    c->approve(ai);
    ASSERT_TRUE(screen.waitFor(u"explanation-prompt"_s));
    shots(u"explanation-prompt"_s);
    ASSERT_TRUE(screen.click(u"explanation-prompt-cancel"_s));
    screen.settle();
    EXPECT_FALSE(c->isHeld(ai.id));
    EXPECT_FALSE(c->explanationVerdictFor(ai));
    c->approve(ai);
    ASSERT_TRUE(screen.waitFor(u"explanation-prompt-wrong"_s));
    ASSERT_TRUE(screen.click(u"explanation-prompt-wrong"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->isHeld(ai.id); }));
    advance(5000);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !screen.service().requestsTo("POST", "/api/v1/questions/chm-q-011/vet").empty(); }));
    const auto body =
        screen.service().requestsTo("POST", "/api/v1/questions/chm-q-011/vet").front().json.object();
    EXPECT_EQ(body.value("explanationDecision").toString(), u"REJECT"_s);
    EXPECT_EQ(body.value("spaceId").toString(), u"space-chem-a"_s);
}

// --- Difficulty -------------------------------------------------------------------------------

TEST(VettingDifficultyWords, OutcomeLinesAndBands)
{
    qm::api::DifficultyCheckDto check;
    check.label = u"HARD"_s;
    check.measured = u"EASY"_s;
    check.studentsCounted = 7;
    qm::api::QuestionDifficultyDto answer;
    using C = qm::VettingQueueController;
    EXPECT_EQ(C::difficultyOutcomeLine(check, qm::DifficultyDecision::keep, answer),
              u"Kept Hard, with your reason. The check closes until 11 students have answered."_s);
    EXPECT_EQ(
        C::difficultyOutcomeLine(check, qm::DifficultyDecision::change, answer),
        u"Changed from Hard to Easy by you, just now. Tests made from now on treat it as Easy; tests already set keep their questions."_s);
    answer.label = u"MEDIUM"_s;
    EXPECT_EQ(C::difficultyOutcomeLine(check, qm::DifficultyDecision::undo, answer),
              u"Undone: back to Medium. The app will not change this label by itself again."_s);
    check.kind = u"POSSIBLE_FAULT"_s;
    EXPECT_EQ(C::difficultyOutcomeLine(check, qm::DifficultyDecision::keep, answer),
              u"You said the key is right, with your reason."_s);
    check.kind = std::nullopt;
    check.studentsCounted = std::nullopt;
    EXPECT_EQ(C::difficultyOutcomeLine(check, qm::DifficultyDecision::keep, answer),
              u"Kept Hard, with your reason. The check closes until 0 students have answered."_s);

    EXPECT_EQ(qm::percentRight(9, 40), u"23%"_s);
    EXPECT_EQ(qm::percentRight(1, 8), u"13%"_s);
    EXPECT_EQ(qm::percentRight(2, 3), u"67%"_s);
    EXPECT_EQ(qm::percentRight(0, 40), u"0%"_s);
    EXPECT_EQ(qm::percentRight(3, 0), u"0%"_s);
    EXPECT_EQ(qm::difficultyBandName(u"Hard"_s), u"Hard"_s);
    EXPECT_EQ(qm::difficultyBandName(std::nullopt), QString());
    const QColor tint = qm::difficultyBandTint(u"MEDIUM"_s, qm::Brightness::dark);
    EXPECT_EQ(tint.rgb(), QColor(0xFFE0A100u).rgb());
    EXPECT_NEAR(tint.alphaF(), 0.2, 0.01);
    EXPECT_EQ(qm::difficultyBandColor(u"MEDIUM"_s, qm::Brightness::light), QColor(0xFF7A5600u));
}

TEST(VettingCardRules, TheMostChosenWrongOptionAndMatchingCountsToOptions)
{
    auto entry = [](const char* label, qint64 chosen, bool key) {
        qm::api::DifficultyChosenDto e;
        if (label) e.label = QString::fromLatin1(label);
        e.chosen = chosen;
        e.key = key;
        return e;
    };
    const std::vector<qm::api::DifficultyChosenDto> chosen{entry("A", 5, true), entry("B", 3, false),
                                                           entry("C", 3, false), entry("D", 0, false)};
    const auto top = qm::vettingTopWrong(chosen);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->label, u"B"_s);
    EXPECT_FALSE(qm::vettingTopWrong(
        std::vector<qm::api::DifficultyChosenDto>{entry("A", 4, true), entry("B", 0, false)}));
    EXPECT_FALSE(qm::vettingTopWrong(std::nullopt));

    std::vector<qm::VetOption> options(3);
    options[0].label = u"C"_s;
    EXPECT_EQ(qm::vettingChosenFor(chosen, options, 0)->label, u"C"_s); // by label
    EXPECT_EQ(qm::vettingChosenFor(chosen, options, 1)->label, u"B"_s); // by position
    const std::vector<qm::api::DifficultyChosenDto> shorter{entry(nullptr, 1, false)};
    EXPECT_FALSE(qm::vettingChosenFor(shorter, options, 2));

    qm::VettingQuestion q;
    q.blockedReason = u"You wrote this question"_s;
    EXPECT_EQ(qm::vettingBlockedText(q, false), u"You wrote this question."_s);
    q.blockedReason.reset();
    EXPECT_EQ(qm::vettingBlockedText(q, false), u"You wrote or edited this, so another tutor vets it."_s);
}

TEST_F(VettingQueue, TheFaultCardShowsTheCountsAndTheTopWrongOption)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    ASSERT_TRUE(screen.waitFor(u"vet-card-chm-q-002"_s));
    auto* card = screen.find<qm::VettingCard>(u"vet-card-chm-q-002"_s);
    ASSERT_TRUE(card);
    QStringList counts;
    for (auto* label : card->findChildren<QLabel*>())
        if (label->objectName() == u"vet-chose"_s || label->objectName() == u"vet-top-wrong"_s)
            counts << label->objectName() + u":"_s + label->text();
    EXPECT_EQ(counts, (QStringList{u"vet-chose:5 chose"_s, u"vet-top-wrong:3 chose"_s, u"vet-chose:3 chose"_s,
                                   u"vet-chose:0 chose"_s}));
}

TEST_F(VettingQueue, TheOptionsCarryTheLettersTheAnswerNames)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    ASSERT_TRUE(screen.waitFor(u"vet-card-chm-q-001"_s));
    auto* card = screen.find<qm::VettingCard>(u"vet-card-chm-q-001"_s);
    ASSERT_TRUE(card);
    QStringList letters;
    QString keyed;
    for (int i = 0;; ++i) {
        auto* line = card->findChild<QWidget*>(u"vet-option-chm-q-001-%1"_s.arg(i));
        if (!line) break;
        auto* letter = line->findChild<QLabel*>(u"vet-option-letter"_s);
        ASSERT_TRUE(letter) << i;
        letters << letter->text();
        auto* mark = line->findChild<qm::QMIconView*>();
        if (mark && mark->kind() == qm::QMIconKind::checkCircleFilled) keyed = letter->text();
    }
    EXPECT_EQ(letters, (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    auto* answer = card->findChild<qm::MarkdownV1View*>(u"vet-answer-chm-q-001"_s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->source(), u"C"_s);
    EXPECT_EQ(keyed, answer->source()); // the ticked option is the one the answer names
}

TEST_F(VettingQueue, DifficultyDecisionsWithAndWithoutTheirReasonAndAConflict)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    const qm::VettingQuestion label = c->questions.peek()[0];
    std::vector<bool> answers;
    auto answered = [&](bool a) { answers.push_back(a); };
    c->decideDifficulty(label, qm::DifficultyDecision::keep, u"  "_s, answered);
    ASSERT_TRUE(screen.waitUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(noticeText(), u"Say why: everyone who vets CHM 101 will see it."_s);
    EXPECT_TRUE(
        screen.service().requestsTo("POST", "/api/v1/questions/chm-q-001/difficulty-check/decision").empty());

    c->decideDifficulty(label, qm::DifficultyDecision::keep, u"Fine as it is"_s, answered);
    ASSERT_TRUE(screen.waitUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers[1]);
    const auto sent =
        screen.service().requestsTo("POST", "/api/v1/questions/chm-q-001/difficulty-check/decision");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json.object().value("note").toString(), u"Fine as it is"_s);
    EXPECT_EQ(sent[0].json.object().value("decision").toString(), u"KEEP"_s);
    ASSERT_TRUE(c->difficultyOutcomes.peek().count(label.id));
    EXPECT_EQ(c->difficultyOutcomes.peek().at(label.id),
              u"Kept Hard, with your reason. The check closes until 60 students have answered."_s);

    // The same check again: another reviewer decided first (409); the evidence is read again.
    c->decideDifficulty(label, qm::DifficultyDecision::change, std::nullopt, answered);
    ASSERT_TRUE(screen.waitUntil([&] { return answers.size() == 3; }));
    EXPECT_FALSE(answers[2]);
    ASSERT_TRUE(screen.waitUntil([&] { return c->difficultyConflicts.peek().count(label.id) > 0; }));
    EXPECT_EQ(c->difficultyConflicts.peek().at(label.id), u"Another reviewer decided this check first."_s);
    // The conflict adds its line; the outcome line of the decision made here stays.
    EXPECT_EQ(c->difficultyOutcomes.peek().at(label.id),
              u"Kept Hard, with your reason. The check closes until 60 students have answered."_s);
}

TEST_F(VettingQueue, AConflictWhoseEvidenceCannotBeReadClearsTheCheck)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    const qm::VettingQuestion label = c->questions.peek()[0];
    screen.service().failNext("POST", "/api/v1/questions/chm-q-001/difficulty-check/decision",
                              Failure::status(409, "CONFLICT", "Someone else decided"));
    screen.service().failNext("GET", "/api/v1/questions/chm-q-001/difficulty",
                              Failure::status(500, "BOOM", "No."));
    bool done = false;
    c->decideDifficulty(label, qm::DifficultyDecision::change, std::nullopt, [&](bool) { done = true; });
    ASSERT_TRUE(screen.waitUntil([&] { return done; }));
    EXPECT_EQ(c->difficultyConflicts.peek().at(label.id), u"Someone else decided."_s);
    EXPECT_FALSE(c->questions.peek()[0].difficultyCheck.has_value());
    EXPECT_EQ(c->questions.peek()[0].difficulty, label.difficulty);
}

TEST_F(VettingQueue, ADecisionWinsOverEvidenceStillOnItsWay)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    const qm::VettingQuestion label = c->questions.peek()[0];
    qm::test::FakeGate late;
    screen.service().failNext("GET", "/api/v1/questions/chm-q-001/difficulty", Failure::held(late));
    c->loadEvidence(label);
    c->loadEvidence(label); // a second opening while the first runs sends nothing more
    bool done = false;
    c->decideDifficulty(label, qm::DifficultyDecision::change, std::nullopt, [&](bool) { done = true; });
    ASSERT_TRUE(screen.waitUntil([&] { return done; }));
    late.open(); // the evidence answers after the decision
    ASSERT_TRUE(screen.waitUntil([&] { return c->evidenceLoading.peek().isEmpty(); }));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/questions/chm-q-001/difficulty").size(), 1u);
    // The decision's answer (label changed to the measured EASY) stays, not the late evidence.
    EXPECT_EQ(c->evidence.peek().at(label.id).label, u"EASY"_s);
}

// --- The screen -------------------------------------------------------------------------------

TEST(VettingBacklog, TheSentencesOfTheThreeCases)
{
    qm::VettingQueueController::Deps deps;
    deps.switches.checks = true;
    deps.switches.filters = true;
    qm::VettingQueueController normal(deps, {});
    std::vector<qm::VettingQuestion> fifty(50);
    normal.questions.set(fifty);
    normal.totalWaiting.set(132);
    normal.checksCount.set(4);
    EXPECT_EQ(qm::vettingBacklogSentence(normal),
              u"Showing 50 of 132 awaiting review, 4 with a difficulty check"_s);

    qm::VettingQueueController filtered(deps, {});
    filtered.questions.set(std::vector<qm::VettingQuestion>(7));
    filtered.totalWaiting.set(7);
    filtered.difficultyFilter.set(u"EASY"_s);
    filtered.courseWaitingTotal.set(40);
    EXPECT_EQ(qm::vettingBacklogSentence(filtered),
              u"7 awaiting review: Easy. 40 in this course altogether."_s);

    qm::VettingQueueArgs args;
    args.difficultyChecks = u"ONLY"_s;
    qm::VettingQueueController checks(deps, args);
    checks.questions.set(std::vector<qm::VettingQuestion>(1));
    checks.totalWaiting.set(1);
    checks.checksCount.set(1);
    EXPECT_EQ(qm::vettingBacklogSentence(checks), u"1 difficulty check here."_s);
    EXPECT_EQ(qm::vettingEmptyText(checks), u"No difficulty checks here."_s);
    EXPECT_EQ(qm::vettingEmptyText(normal),
              u"Nothing awaiting review. All questions in this space have been vetted."_s);

    filtered.topicFilterTitle.set(u"Kinematics"_s);
    filtered.subtopicFilterTitle.set(u"Speed"_s);
    filtered.difficultyFilter.set(u"HARD"_s);
    EXPECT_EQ(filtered.activeFilterSummary(), u"Hard, Kinematics \u203a Speed"_s);
}

TEST_F(VettingQueue, TheOneAtATimeLayoutMovesWithTheArrowsAndItsFooter)
{
    plainCourse(screen.service(), 3);
    ASSERT_TRUE(openQueue(plainArgs()));
    auto c = controller(plainArgs());
    c->setLayout(qm::PlayerLayout::oneAtATime);
    ASSERT_TRUE(screen.waitFor(u"vet-single-footer"_s));
    EXPECT_EQ(screen.text(u"vet-position"_s), u"Question 1 of 3"_s);
    EXPECT_FALSE(screen.find(u"vet-previous"_s)->isEnabled());
    ASSERT_TRUE(screen.press(u"vet-single"_s, Qt::Key_Right));
    ASSERT_TRUE(screen.waitUntil([&] { return c->currentIndex.peek() == 1; }));
    ASSERT_TRUE(screen.click(u"vet-next"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"vet-position"_s) == u"Question 3 of 3"_s; }));
    EXPECT_FALSE(screen.find(u"vet-next"_s)->isEnabled());
    c->next();
    EXPECT_EQ(c->currentIndex.peek(), 2);
    ASSERT_TRUE(screen.waitFor(u"vet-card-pq-3"_s));
}

TEST_F(VettingQueue, TheFailedAndEmptyPhases)
{
    screen.service().failNext("GET", "/api/v1/questions/course-vetting-queue",
                              Failure::status(500, "BOOM", "The queue is down."), 2);
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    ASSERT_TRUE(screen.waitFor(u"vet-failed"_s));
    // The message the controller mapped; without one, the page's own sentence.
    auto* failed = screen.find<qm::QMEmptyState>(u"vet-failed"_s);
    ASSERT_TRUE(failed);
    auto* message = failed->messageLabel();
    ASSERT_TRUE(message);
    ASSERT_TRUE(screen.waitUntil([&] { return message->text() == u"The queue is down."_s; }))
        << message->text().toStdString();
    shots(u"failed"_s);
    c->loadError.set(std::nullopt);
    ASSERT_TRUE(screen.waitUntil([&] { return message->text() == u"Couldn't load the queue."_s; }))
        << message->text().toStdString();
    screen.service().route("GET", "/api/v1/questions/course-vetting-queue", [](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{{"items", QJsonArray{}}, {"totalElements", 0}});
    });
    ASSERT_TRUE(screen.click(u"vet-retry"_s));
    ASSERT_TRUE(screen.waitFor(u"vet-empty"_s));
    c->setChecksOnly(true);
    ASSERT_TRUE(
        screen.waitUntil([&] { return c->phase.peek() == qm::VettingPhase::empty && c->checksOnly.peek(); }));
    ASSERT_TRUE(screen.waitFor(u"vet-empty-clear"_s));
    shots(u"empty-checks-only"_s);
}

} // namespace
