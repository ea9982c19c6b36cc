// The ballot, the coordinator election and the recall over the demo: orders of the candidates,
// one vote per round and press, the server's state only (no counting on the device), a load
// begun before an action never overwriting its answer, the refused, decided, canceled and
// recall states; entering a running election, opening one; the petition's bar, signing once,
// refreshes that always reach the server and never undo a signature.
#include "app/core/navigation/routes.h"
#include "app/features/groups/elections/election_ballot_controller.h"
#include "app/features/groups/elections/group_seat_controllers.h"
#include "groups_rig.h"
#include "app/features/groups/elections/election_ballot_view.h"
#include "widgets/qm_label.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_progress_bar.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

class Ballot : public qm::test::GroupsScreens
{
protected:
    std::shared_ptr<qm::ElectionBallotController> ballot(const QString& id)
    {
        return screen.registry().findOrNull<qm::ElectionBallotController>(id);
    }
    bool openBallot(const QString& id)
    {
        if (!screen.open(qm::Routes::electionBallotPath(id) + u"?groupId=grp-peer-open"_s)) return false;
        // The candidates are named from the group's members, read before the election shows.
        return idle(id);
    }
    bool idle(const QString& id)
    {
        const bool done = screen.waitUntil([&] {
            auto c = ballot(id);
            return c && !c->loading.peek() && !c->busy.peek();
        });
        screen.settle();
        return done;
    }
    // The candidates' names as listed, top to bottom.
    QStringList listed()
    {
        QStringList ids;
        QWidget* list = screen.find(u"ballot-nominees"_s);
        if (!list) return ids;
        for (auto* label : list->findChildren<QLabel*>(u"nominee-name"_s))
            if (label->isVisibleTo(list)) ids << label->text();
        return ids;
    }
    std::vector<QAbstractButton*> voteButtons()
    {
        std::vector<QAbstractButton*> out;
        QWidget* list = screen.find(u"ballot-nominees"_s);
        if (!list) return out;
        for (auto* b : list->findChildren<QAbstractButton*>(u"nominee-vote"_s))
            if (b->isVisibleTo(list)) out.push_back(b);
        return out;
    }
    bool allVotes(bool enabled)
    {
        const auto buttons = voteButtons();
        if (buttons.empty()) return false;
        for (auto* b : buttons)
            if (b->isEnabled() != enabled) return false;
        return true;
    }
};

TEST_F(Ballot, StandingCandidatesByVotesInTheServersOrderForTies)
{
    ASSERT_TRUE(openBallot(u"el-open"_s));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_EQ(listed(), (QStringList{u"Bola Ade"_s, u"Amaka Nwosu"_s, u"Chidi Okafor"_s}));
    EXPECT_EQ(screen.text(u"ballot-banner-text"_s), u"Round 1 — nominations and voting are open."_s);
    EXPECT_EQ(screen.text(u"ballot-electorate"_s),
              u"Electorate: 8 members — a candidate needs more than half to be elected."_s);
    EXPECT_TRUE(screen.find(u"ballot-stand"_s));
    EXPECT_TRUE(screen.find(u"ballot-tally"_s));
    EXPECT_TRUE(allVotes(true));
    shots(u"ballot-open"_s);
}

TEST_F(Ballot, ADoubleClickVotesOnceAndEveryVoteWaitsForTheNextRound)
{
    ASSERT_TRUE(openBallot(u"el-open"_s));
    auto buttons = voteButtons();
    ASSERT_FALSE(buttons.empty());
    QTest::mouseClick(buttons.front(), Qt::LeftButton);
    QTest::mouseClick(buttons.front(), Qt::LeftButton);
    ASSERT_TRUE(idle(u"el-open"_s));
    EXPECT_EQ(requestsTo("POST", "/api/v1/elections/:electionId/votes"), 1u);
    // The server's count, not a count of the device's own.
    EXPECT_EQ(listed().front(), u"Bola Ade"_s);
    ASSERT_TRUE(screen.waitFor(u"ballot-voted"_s));
    EXPECT_TRUE(allVotes(false));
    shots(u"ballot-voted"_s);

    // Closing the round answers a runoff: a new round, the votes open again.
    ASSERT_TRUE(screen.click(u"ballot-tally"_s));
    ASSERT_TRUE(idle(u"el-open"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return allVotes(true); }));
    EXPECT_TRUE(screen.text(u"ballot-banner-text"_s).startsWith(u"Round 2 — runoff."_s));
    EXPECT_FALSE(screen.find(u"ballot-voted"_s));
    EXPECT_FALSE(screen.find(u"ballot-stand"_s)); // nominations are closed in a runoff
}

TEST_F(Ballot, ALoadBegunBeforeAVoteNeverOverwritesItsAnswer)
{
    ASSERT_TRUE(openBallot(u"el-open"_s));
    auto c = ballot(u"el-open"_s);
    // A read of the election as it stood before the vote, answered after the vote.
    qm::test::FakeGate read;
    screen.service().failNext("GET", "/api/v1/elections/:electionId", Failure::held(read));
    c->launch(c->load());
    ASSERT_TRUE(read.waitForHeld());
    auto voting = c->vote(u"user-chidi"_s);
    c->launch(std::move(voting));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busy.peek() && c->hasVotedThisRound(); }));
    read.open();
    ASSERT_TRUE(idle(u"el-open"_s));
    const auto& shown = c->election.peek();
    ASSERT_TRUE(shown && shown->nominees);
    qint64 chidi = -1;
    for (const auto& n : *shown->nominees)
        if (n.userId == u"user-chidi"_s) chidi = n.votes.value_or(0);
    EXPECT_EQ(chidi, 2); // the vote's answer, not the older read's 1
    EXPECT_TRUE(c->hasVotedThisRound());
    // A refresh asked for while an action runs does nothing.
    auto standing = c->nominate();
    c->launch(std::move(standing));
    const auto reads = requestsTo("GET", "/api/v1/elections/:electionId");
    c->refresh();
    ASSERT_TRUE(idle(u"el-open"_s));
    EXPECT_EQ(requestsTo("GET", "/api/v1/elections/:electionId"), reads);
}

TEST_F(Ballot, RunoffDecidedCanceledAndRefused)
{
    ASSERT_TRUE(openBallot(u"el-runoff"_s));
    EXPECT_EQ(listed(), (QStringList{u"Amaka Nwosu"_s, u"Bola Ade"_s}));
    EXPECT_TRUE(screen.find(u"ballot-eliminated"_s));
    EXPECT_EQ(screen.text(u"ballot-eliminated-line"_s), u"Eliminated in round 1"_s);
    EXPECT_EQ(screen.text(u"ballot-eliminated-name"_s), u"Chidi Okafor"_s);
    shots(u"ballot-runoff"_s);

    ASSERT_TRUE(openBallot(u"el-decided"_s));
    EXPECT_EQ(screen.text(u"ballot-banner-text"_s), u"You have been elected coordinator."_s);
    EXPECT_TRUE(screen.find(u"nominee-trophy"_s));
    EXPECT_FALSE(screen.find(u"ballot-tally"_s));
    EXPECT_FALSE(screen.find(u"nominee-vote"_s));
    shots(u"ballot-decided"_s);

    ASSERT_TRUE(openBallot(u"el-canceled"_s));
    EXPECT_TRUE(screen.find(u"ballot-canceled"_s));
    shots(u"ballot-canceled"_s);

    ASSERT_TRUE(openBallot(u"el-closed"_s));
    EXPECT_TRUE(screen.find(u"ballot-not-eligible"_s));
    EXPECT_FALSE(screen.find(u"ballot-error"_s));
    shots(u"ballot-not-eligible"_s);

    screen.service().failNext("GET", "/api/v1/elections/:electionId",
                              Failure::status(500, "BOOM", "The elections are down."));
    ASSERT_TRUE(openBallot(u"el-open"_s));
    EXPECT_TRUE(screen.find(u"ballot-error"_s));
    shots(u"ballot-error"_s);
}

TEST_F(Ballot, TheRecalledMemberMayVoteButNotStand)
{
    ASSERT_TRUE(openBallot(u"el-recall"_s));
    EXPECT_TRUE(screen.find(u"ballot-recall"_s));
    EXPECT_TRUE(screen.find(u"ballot-excluded"_s));
    EXPECT_FALSE(screen.find(u"ballot-stand"_s));
    EXPECT_TRUE(allVotes(true));
    shots(u"ballot-recall"_s);
}

TEST_F(Ballot, OpenedByItsOwnLinkItNamesTheCandidatesFromTheGroupOverItsSpace)
{
    // The groups of mine: one over another space first, then the election's.
    screen.service().json(
        "GET", "/api/v1/groups", 200,
        R"({"items":[{"id":"grp-circle","spaceId":"space-grp-circle","name":"Friday revision circle"},)"
        R"({"id":"grp-peer-open","spaceId":"space-grp-peer-open","name":"Saturday physics circle"}],)"
        R"("page":0,"size":50,"totalElements":2,"totalPages":1})");
    ASSERT_TRUE(screen.open(qm::Routes::electionBallotPath(u"el-open"_s)));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return ballot(u"el-open"_s) && !ballot(u"el-open"_s)->memberNames.peek().isEmpty(); }));
    ASSERT_TRUE(idle(u"el-open"_s));
    EXPECT_EQ(listed(), (QStringList{u"Bola Ade"_s, u"Amaka Nwosu"_s, u"Chidi Okafor"_s}));
    EXPECT_EQ(requestsTo("GET", "/api/v1/groups/grp-peer-open/members"), 1u);
    EXPECT_EQ(requestsTo("GET", "/api/v1/groups/grp-circle/members"), 0u);
}

TEST_F(Ballot, StandingShowsTheServersAnswer)
{
    ASSERT_TRUE(openBallot(u"el-open"_s));
    ASSERT_TRUE(screen.click(u"ballot-stand"_s));
    ASSERT_TRUE(idle(u"el-open"_s));
    ASSERT_TRUE(screen.waitFor(u"ballot-standing"_s));
    EXPECT_FALSE(screen.find(u"ballot-stand"_s));
    EXPECT_TRUE(listed().contains(u"Ada Student"_s));
}

// Candidates are named from every page of members the ballot needs: one not among them shows its
// user id, one without an id "Member"; rows without an id stay apart however alike; the title is
// the election's; a failed read of the members is said and the next load reads them again.
TEST_F(Ballot, CandidatesAreNamedFromEveryPageTheyNeedAndKeptApart)
{
    screen.service().json(
        "GET", "/api/v1/elections/:electionId", 200,
        R"({"id":"el-paged","groupId":"grp-peer-open","kind":"COORDINATOR","status":"RUNOFF","round":2,)"
        R"("electorateSize":9,"nominees":[{"userId":"user-far","votes":1},{"votes":1},{"votes":1},)"
        R"({"userId":"user-left","votes":0},{"eliminated":true,"eliminatedRound":1},)"
        R"({"eliminated":true,"eliminatedRound":1}]})");
    screen.service().route("GET", "/api/v1/groups/grp-peer-open/members", [](const FakeRequest& request) {
        const bool second = request.queryValue("page") == "1";
        QJsonArray items;
        if (second)
            items.append(QJsonObject{{"userId", "user-far"},
                                     {"displayName", "Oluwaseun Adebayo-Okonkwo-Fashola of the Saturday circle"},
                                     {"status", "ACTIVE"}});
        else
            for (int i = 0; i < 100; ++i)
                items.append(QJsonObject{{"userId", u"user-%1"_s.arg(i)}, {"displayName", u"Member %1"_s.arg(i)}});
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", second ? 1 : 0},
                                                   {"size", 100},
                                                   {"totalElements", 101},
                                                   {"totalPages", 2}});
    });
    ASSERT_TRUE(screen.open(qm::Routes::electionBallotPath(u"el-paged"_s) + u"?groupId=grp-peer-open"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return listed().size() == 4; }));
    EXPECT_EQ(listed(), (QStringList{u"Oluwaseun Adebayo-Okonkwo-Fashola of the Saturday circle"_s, u"Member"_s,
                                     u"Member"_s, u"user-left"_s}));
    EXPECT_EQ(requestsTo("GET", "/api/v1/groups/grp-peer-open/members"), 2u);
    auto* rows = screen.find(u"ballot-nominees"_s);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->findChild<QWidget*>(u"nominee-#1"_s));
    EXPECT_TRUE(rows->findChild<QWidget*>(u"nominee-#2"_s));
    auto* eliminated = screen.find(u"ballot-eliminated"_s);
    ASSERT_TRUE(eliminated);
    EXPECT_EQ(eliminated->findChildren<QLabel*>(u"ballot-eliminated-line"_s).size(), 2);
    EXPECT_FALSE(screen.find(u"ballot-names-failed"_s));

    auto* bar = screen.find(u"electionBallotView"_s)->findChild<qm::QMAppBar*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->title(), u"Election"_s);
    screen.window().resize(420, 800);
    auto* name = screen.find<qm::QMElidedLabel>(u"nominee-name"_s);
    ASSERT_TRUE(name);
    ASSERT_TRUE(screen.waitUntil([&] { return name->shownText().endsWith(u"…"_s); }));
    EXPECT_TRUE(u"Oluwaseun Adebayo-Okonkwo-Fashola of the Saturday circle"_s.startsWith(name->shownText().chopped(1)));

    // The members cannot be read: the candidates show by id and the ballot says why; the next
    // load reads the members again.
    screen.service().failNext("GET", "/api/v1/groups/grp-peer-open/members",
                              Failure::status(500, "BOOM", "The groups are down."));
    ASSERT_TRUE(screen.open(qm::Routes::electionBallotPath(u"el-paged-again"_s) + u"?groupId=grp-peer-open"_s));
    ASSERT_TRUE(screen.waitFor(u"ballot-names-failed"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return listed().size() == 4; }));
    EXPECT_EQ(listed().value(0), u"user-far"_s);
    ballot(u"el-paged-again"_s)->refresh();
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"ballot-names-failed"_s); }));
    ASSERT_TRUE(screen.waitUntil([&] { return listed().value(0).startsWith(u"Oluwaseun"_s); }));
}

class SeatScreens : public qm::test::GroupsScreens
{};

TEST_F(SeatScreens, ARunningElectionIsEnteredAndOpeningOnePushesItsBallot)
{
    ASSERT_TRUE(screen.open(qm::Routes::groupElectionPath(u"grp-peer-open"_s)));
    ASSERT_TRUE(screen.waitUntil([&] { return currentPath() == u"/home/election/el-open?groupId=grp-peer-open"_s; }));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor(u"election-open"_s));

    ASSERT_TRUE(screen.open(qm::Routes::groupElectionPath(u"grp-inst"_s)));
    ASSERT_TRUE(screen.waitFor(u"election-open"_s));
    shots(u"election"_s);
    ASSERT_TRUE(screen.click(u"election-open"_s));
    screen.click(u"election-open"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return currentPath() == u"/home/election/el-new?groupId=grp-inst"_s; }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/groups/:groupId/elections"), 1u);
    // The election screen's reads ask the server, not a saved copy.
    const auto groupReads = recorder->policiesFor(u"/api/v1/groups/grp-inst"_s);
    ASSERT_FALSE(groupReads.empty());
    for (const auto policy : groupReads)
        EXPECT_EQ(policy, qm::CachePolicy::refresh);

    ASSERT_TRUE(screen.open(qm::Routes::groupElectionPath(u"grp-peer-seated"_s)));
    ASSERT_TRUE(screen.waitFor(u"election-seated"_s));
    EXPECT_EQ(requestsTo("GET", "/api/v1/groups/grp-peer-seated/elections/active"), 0u);
    shots(u"election-seated"_s);
}

TEST_F(SeatScreens, TheRecallFillsItsBarAndSignsOnce)
{
    ASSERT_TRUE(screen.open(qm::Routes::groupRecallPath(u"grp-peer-seated"_s)));
    ASSERT_TRUE(screen.waitFor(u"recall-progress"_s));
    EXPECT_EQ(screen.text(u"recall-count"_s), u"4 of 10 members have signed"_s);
    auto* bar = screen.find<qm::QMProgressBar>(u"recall-progress"_s);
    ASSERT_TRUE(bar && bar->value());
    EXPECT_DOUBLE_EQ(*bar->value(), 0.4);
    shots(u"recall"_s);

    ASSERT_TRUE(screen.click(u"recall-sign"_s));
    screen.click(u"recall-sign"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"recall-sign"_s) == u"You have signed"_s; }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/groups/:groupId/recall"), 1u);
    EXPECT_FALSE(screen.find<QAbstractButton>(u"recall-sign"_s)->isEnabled());
    EXPECT_EQ(screen.text(u"recall-count"_s), u"5 of 10 members have signed"_s);

    ASSERT_TRUE(screen.click(u"recall-refresh"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return requestsTo("GET", "/api/v1/groups/:groupId/recall") >= 2; }));
    const auto recallReads = recorder->policiesFor(u"/api/v1/groups/grp-peer-seated/recall"_s);
    ASSERT_FALSE(recallReads.empty());
    for (const auto policy : recallReads)
        EXPECT_EQ(policy, qm::CachePolicy::refresh);
    shots(u"recall-signed"_s);
}

TEST_F(SeatScreens, AReadBegunBeforeASignatureNeverUnsignsAndEmptyElectoratesRun)
{
    screen.service().route("POST", "/api/v1/groups/:groupId/recall", [](const FakeRequest&) {
        // A signature answered without viewerHasSigned still counts as signed.
        return FakeResponse::json(200, QJsonObject{{"signatureCount", 1}, {"electorateSize", 0}});
    });
    ASSERT_TRUE(screen.open(qm::Routes::groupRecallPath(u"grp-peer-seated"_s)));
    ASSERT_TRUE(screen.waitFor(u"recall-progress"_s));
    auto c = screen.registry().findOrNull<qm::GroupRecallController>(u"grp-peer-seated"_s);
    ASSERT_TRUE(c);
    qm::test::FakeGate read; // the refresh begun before the signature answers after it
    screen.service().failNext("GET", "/api/v1/groups/:groupId/recall", Failure::held(read));
    c->refresh();
    ASSERT_TRUE(read.waitForHeld());
    auto signing = c->signRecall();
    c->launch(std::move(signing));
    c->refresh(); // inert while signing
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busy.peek(); }));
    read.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    screen.settle();
    EXPECT_TRUE(c->signed_.peek());
    EXPECT_EQ(screen.text(u"recall-sign"_s), u"You have signed"_s);
    EXPECT_EQ(requestsTo("GET", "/api/v1/groups/:groupId/recall"), 2u);
    auto* bar = screen.find<qm::QMProgressBar>(u"recall-progress"_s);
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->value().has_value());
    EXPECT_EQ(screen.text(u"recall-count"_s), u"1 of 0 members have signed"_s);
}

} // namespace
