// Group creation, the invite links, joining by invite token and the leaderboard over the demo:
// the create body (defaults, trimming, a blank course title sending no key), the invite lists of
// both forms, one revoke per press, the one-time card, opening or copying with shareable links
// off, each state of the join page (signed out, malformed, refused, joined, waiting, class), and
// the board's refusal, rows and empty page.
#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/platform/url_launcher_adapter.h"
#include "app/features/groups/invites/group_invites_controller.h"
#include "app/features/groups/join/group_join_controller.h"
#include "app/features/groups/widgets/groups_parts.h"
#include "demo_time.h"
#include "groups_rig.h"
#include "task_probe.h"
#include "widgets/qm_button.h"
#include "widgets/qm_text_field.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

class GroupCreate : public qm::test::GroupsScreens
{
protected:
    QJsonObject lastBody()
    {
        const auto sent = screen.service().requestsTo("POST", "/api/v1/groups");
        return sent.empty() ? QJsonObject{} : sent.back().json.object();
    }
};

TEST_F(GroupCreate, TheDefaultBodyTrimsAndOpensTheNewHub)
{
    screen.service().json("POST", "/api/v1/groups", 201,
                          R"({"id":"grp-peer-open","name":"Saturday physics circle","myRole":"OWNER"})");
    ASSERT_TRUE(screen.open(qm::Routes::groupCreate));
    ASSERT_TRUE(screen.waitFor(u"create-submit"_s));
    EXPECT_FALSE(onUnknownLink());
    shots(u"create"_s);
    ASSERT_TRUE(screen.type(u"create-name"_s, u"   "_s));
    ASSERT_TRUE(screen.click(u"create-submit"_s));
    EXPECT_EQ(screen.text(u"create-error"_s), u"Give the group a name."_s);
    EXPECT_EQ(requestsTo("POST", "/api/v1/groups"), 0u);
    shots(u"create-error"_s);

    screen.find<qm::QMTextField>(u"create-name"_s)->setText(u"  Wave makers  "_s);
    screen.find<qm::QMTextField>(u"create-course"_s)->setText(u"   "_s);
    ASSERT_TRUE(screen.click(u"create-submit"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return currentPath() == u"/home/group/grp-peer-open"_s; }));
    const QJsonObject body = lastBody();
    EXPECT_EQ(body.value("name").toString(), u"Wave makers"_s);
    EXPECT_FALSE(body.contains("courseTitle"));
    EXPECT_EQ(body.value("visibility").toString(), u"PRIVATE"_s);
    EXPECT_EQ(body.value("memberUploadAllowed"), QJsonValue(true));
    EXPECT_EQ(body.value("memberTestCreateAllowed"), QJsonValue(false));
    EXPECT_EQ(body.value("requireJoinApproval"), QJsonValue(false));
    for (const char* absent :
         {"coordinatorAnalyticsVisible", "coordinatorCancelAllowed", "leaderboardVisibility"})
        EXPECT_FALSE(body.contains(QLatin1String(absent))) << absent;
}

TEST_F(GroupCreate, AnAnswerWithoutAnIdIsAFailure)
{
    screen.service().json("POST", "/api/v1/groups", 201, R"({"name":"No id"})");
    ASSERT_TRUE(screen.open(qm::Routes::groupCreate));
    ASSERT_TRUE(screen.waitFor(u"create-name"_s));
    screen.find<qm::QMTextField>(u"create-name"_s)->setText(u"Wave makers"_s);
    screen.find<qm::QMTextField>(u"create-course"_s)->setText(u"  Waves  "_s);
    ASSERT_TRUE(screen.click(u"create-submit"_s));
    ASSERT_TRUE(screen.waitFor(u"create-error"_s));
    EXPECT_EQ(screen.text(u"create-error"_s), u"Something went wrong. Please try again."_s);
    EXPECT_EQ(currentPath(), qm::Routes::groupCreate);
    EXPECT_EQ(lastBody().value("courseTitle").toString(), u"Waves"_s);
}

// Records what the page asked the system to open, refusing when told to.
class RecordingLauncher : public qm::UrlLauncherAdapter
{
public:
    QStringList opened;
    bool refuse = false;

protected:
    bool launch(const QUrl& url) override
    {
        opened << url.toString();
        return !refuse;
    }
};

class GroupInvites : public qm::test::GroupsScreens
{
protected:
    void SetUp() override
    {
        GroupsScreens::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    QJsonObject switches() const override { return QJsonObject{{"shareable_invite_links", shareable}}; }
    bool openInvites()
    {
        if (!screen.open(qm::Routes::groupInvitesPath(u"grp-inst"_s))) return false;
        return settled();
    }
    std::shared_ptr<qm::GroupInvitesController> controller()
    {
        return screen.registry().findOrNull<qm::GroupInvitesController>(u"grp-inst"_s);
    }
    bool settled()
    {
        const bool done = screen.waitUntil([&] {
            auto c = controller();
            return c && !c->loading.peek() && !c->creating.peek() && c->revoking.peek().isEmpty();
        });
        screen.settle();
        return done;
    }
    QWidget* row(const char* id) { return screen.find(u"invite-row-"_s + QLatin1String(id)); }
    QString rowText(const char* id, const char* part)
    {
        QWidget* r = row(id);
        auto* label = r ? r->findChild<QLabel*>(QLatin1String(part)) : nullptr;
        return label ? label->text() : QString();
    }
    bool shareable = true;
};

TEST_F(GroupInvites, LiveAndEndedLinksSayWhatTheyAre)
{
    ASSERT_TRUE(openInvites());
    EXPECT_FALSE(onUnknownLink());
    EXPECT_EQ(rowText("ginv-live", "invite-state"), u"Live"_s);
    EXPECT_EQ(rowText("ginv-live", "invite-label"), u"General link · Member"_s);
    EXPECT_EQ(rowText("ginv-viewer", "invite-label"), u"General link · Viewer"_s);
    EXPECT_EQ(rowText("ginv-old", "invite-state"), u"Can't show"_s);
    EXPECT_EQ(rowText("ginv-mail", "invite-label"), u"ifeoma.nwosu@quillmere.test"_s);
    EXPECT_EQ(rowText("ginv-revoked", "invite-state"), u"Revoked"_s);
    EXPECT_EQ(rowText("ginv-usedup", "invite-state"), u"Used up"_s);
    // It ended three weeks before the demo started.
    EXPECT_EQ(rowText("ginv-expired", "invite-state"),
              u"Expired "_s + qm::test::demo::demoStart().date().addDays(-21).toString(u"d MMM"_s));
    EXPECT_TRUE(screen.find(u"invites-ended"_s)->isAncestorOf(row("ginv-usedup")));
    shots(u"invites"_s);
}

TEST_F(GroupInvites, ANewCappedLinkShowsOnlyInItsRowAndRevokeSendsOnce)
{
    ASSERT_TRUE(openInvites());
    ASSERT_TRUE(screen.click(u"invite-unlimited"_s));
    ASSERT_TRUE(screen.click(u"invite-create"_s));
    ASSERT_TRUE(settled());
    const auto sent = screen.service().requestsTo("POST", "/api/v1/groups/grp-inst/invites");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().json.object().value("maxUses").toInt(), 10);
    EXPECT_EQ(sent.back().json.object().value("roleOnJoin").toString(), u"MEMBER"_s);
    // Its own row can copy and share it: no one-time card.
    EXPECT_TRUE(row("ginv-new-1"));
    EXPECT_FALSE(screen.find(u"invite-just-created"_s));

    qm::test::FakeGate revoked;
    screen.service().failNext("DELETE", "/api/v1/groups/grp-inst/invites/:inviteId", Failure::held(revoked));
    auto c = controller();
    qm::api::GroupInviteDto live;
    live.id = u"ginv-live"_s;
    c->launch(c->revoke(live));
    c->launch(c->revoke(live));
    revoked.open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/groups/grp-inst/invites/:inviteId"), 1u);
    EXPECT_EQ(rowText("ginv-live", "invite-state"), u"Revoked"_s);
}

TEST_F(GroupInvites, NoLinksYetAndAFailedLoadKeepsTheForm)
{
    ASSERT_TRUE(screen.open(qm::Routes::groupInvitesPath(u"grp-peer-open"_s)));
    ASSERT_TRUE(screen.waitFor(u"invites-empty"_s));
    EXPECT_FALSE(screen.find(u"invites-ended-heading"_s));
    EXPECT_TRUE(screen.find(u"invite-create"_s));
    shots(u"invites-empty"_s);

    screen.service().failNext("GET", "/api/v1/groups/:groupId/invites",
                              Failure::status(500, "BOOM", "The invites are down."));
    ASSERT_TRUE(screen.click(u"page-refresh"_s));
    ASSERT_TRUE(screen.waitFor(u"invites-error"_s));
    EXPECT_EQ(screen.text(u"invites-error"_s), u"The invites are down."_s);
    EXPECT_TRUE(screen.find(u"invite-create"_s));
    // After a failed load the page cannot say there are no links.
    EXPECT_FALSE(screen.find(u"invites-empty"_s));
    shots(u"invites-error"_s);
    ASSERT_TRUE(screen.click(u"page-refresh"_s));
    ASSERT_TRUE(screen.waitFor(u"invites-empty"_s));
}

class PlainInvites : public GroupInvites
{
protected:
    void SetUp() override
    {
        shareable = false;
        GroupInvites::SetUp();
    }
};

TEST_F(PlainInvites, OneListTheOneTimeCardAndShareOpensOrCopies)
{
    auto launcher = std::make_shared<RecordingLauncher>();
    screen.registry().lazyPut<qm::GroupInvitesController>(
        [this, launcher] {
            qm::GroupInvitesController::Deps deps;
            deps.groups = screen.registry().find<qm::GroupsService>();
            deps.launcher = launcher;
            return std::make_shared<qm::GroupInvitesController>(std::move(deps), u"grp-inst"_s);
        },
        u"grp-inst"_s);
    ASSERT_TRUE(openInvites());
    EXPECT_EQ(rowText("ginv-revoked", "invite-usage"), u"Member · 2/10 uses · revoked"_s);
    EXPECT_EQ(rowText("ginv-old", "invite-usage"), u"Member · 5/∞ uses"_s);
    EXPECT_FALSE(row("ginv-revoked")->findChild<QWidget*>(u"invite-revoke"_s));
    ASSERT_TRUE(screen.click(u"invite-create"_s));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen.waitFor(u"invite-just-created"_s));
    EXPECT_EQ(screen.text(u"invite-just-created-link"_s), u"https://quillmere.app/invite/NewLink2026n1"_s);
    shots(u"invites-plain"_s);

    ASSERT_TRUE(screen.click(u"invite-just-created-share"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return launcher->opened.size() == 1; }));
    launcher->refuse = true;
    ASSERT_TRUE(screen.click(u"invite-just-created-share"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        return QGuiApplication::clipboard()->text() == u"https://quillmere.app/invite/NewLink2026n1"_s;
    }));
    EXPECT_TRUE(
        screen.waitUntil([&] { return noticeText() == qm::GroupInvitesController::copiedInsteadNotice; }));
}

class GroupJoin : public qm::test::GroupsScreens
{
protected:
    void SetUp() override
    {
        GroupsScreens::SetUp();
        invites = std::make_shared<qm::PendingInviteService>(box(), *screen.fakeClock());
        screen.registry().put(invites);
    }
    // Presses "Join" once it takes input.
    bool pressJoin() { return screen.waitForEnabled(u"join-join"_s) && screen.click(u"join-join"_s); }
    // Opens the join page for `token`, signed in or not (pushed over the page on top when `over`).
    bool openJoin(const QString& token, bool signedIn = true, bool over = false)
    {
        screen.registry().lazyPut<qm::GroupJoinController>(
            [this, token, signedIn] {
                qm::GroupJoinController::Deps deps;
                deps.auth = auth;
                deps.groups = screen.registry().find<qm::GroupsService>();
                deps.pending = invites;
                deps.navigation = qm::NavigationService(&screen.navigator());
                deps.hasSession = [signedIn] { return qm::testing::readyTask(signedIn); };
                return std::make_shared<qm::GroupJoinController>(std::move(deps), token);
            },
            token);
        const QString path = u"/invite/"_s + QString::fromLatin1(QUrl::toPercentEncoding(token));
        if (!(over ? screen.push(path) : screen.open(path))) return false;
        return screen.waitUntil([&] {
            auto c = screen.registry().findOrNull<qm::GroupJoinController>(token);
            return c && !c->checkingSignIn.peek() && !c->loadingPreview.peek() && !c->joining.peek();
        });
    }
    std::size_t previews() { return requestsTo("GET", "/api/v1/groups/invites/:token/preview"); }
    std::shared_ptr<qm::PendingInviteService> invites;
};

TEST_F(GroupJoin, SignedOutKeepsTheTrimmedTokenAndAsksNothing)
{
    ASSERT_TRUE(openJoin(u" SatPhys2026friends "_s, false));
    ASSERT_TRUE(screen.waitFor(u"join-log-in"_s));
    EXPECT_EQ(previews(), 0u);
    EXPECT_EQ(invites->take(), std::optional<QString>(u"SatPhys2026friends"_s));
    shots(u"join-signed-out"_s);
}

TEST_F(GroupJoin, AMalformedTokenIsRefusedWithoutARequestSignedInOrNot)
{
    for (const bool signedIn : {true, false}) {
        ASSERT_TRUE(openJoin(u"bad/tok"_s, signedIn));
        ASSERT_TRUE(screen.waitFor(u"join-preview-error"_s));
        EXPECT_EQ(screen.find<qm::GroupsState>(u"join-preview-error"_s)->messageLabel()->text(),
                  qm::GroupJoinController::invalidSentence);
        EXPECT_FALSE(screen.find(u"join-log-in"_s));
        EXPECT_FALSE(invites->take().has_value());
    }
    EXPECT_EQ(previews(), 0u);
    EXPECT_EQ(requestsTo("POST", "/api/v1/groups/join"), 0u);
}

TEST_F(GroupJoin, RefusedPreviewsSayWhy)
{
    const std::vector<std::pair<QString, QString>> cases{
        {u"Missing404tok"_s, qm::GroupJoinController::invalidSentence},
        {u"Expired410tok"_s, qm::GroupJoinController::goneSentence},
        {u"OtherAcct403"_s, qm::GroupJoinController::otherAccountSentence},
    };
    for (const auto& [token, sentence] : cases) {
        ASSERT_TRUE(openJoin(token));
        ASSERT_TRUE(screen.waitFor(u"join-preview-error"_s)) << token.toStdString();
        EXPECT_EQ(screen.find<qm::GroupsState>(u"join-preview-error"_s)->messageLabel()->text(), sentence);
    }
    shots(u"join-refused"_s);
}

TEST_F(GroupJoin, JoiningStraightAwayOrWaitingForApproval)
{
    ASSERT_TRUE(openJoin(u"WavesCircle2026"_s));
    ASSERT_TRUE(screen.waitFor(u"join-card"_s));
    EXPECT_EQ(screen.text(u"join-title"_s), u"Join <b>Waves revision circle</b>?"_s);
    EXPECT_EQ(screen.text(u"join-invited-by"_s), u"Invited by Bola Ade"_s);
    // Every part of the card is the page's, shown or not: a part without a parent outlives it.
    for (const QWidget* part : QApplication::allWidgets())
        if (part->objectName().startsWith(u"join-"_s)) {
            EXPECT_EQ(part->window(), &screen.window()) << part->objectName().toStdString();
        }
    shots(u"join-card"_s);
    finish(invites->remember(u"WavesCircle2026"_s));
    ASSERT_TRUE(pressJoin());
    ASSERT_TRUE(screen.waitFor(u"join-joined"_s));
    EXPECT_FALSE(invites->take().has_value()); // forgotten once joined
    shots(u"join-joined"_s);
    ASSERT_TRUE(screen.click(u"action"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return currentPath() == u"/home/group/grp-peer-waves"_s; }));

    ASSERT_TRUE(openJoin(u"Approval202tok"_s));
    ASSERT_TRUE(screen.waitFor(u"join-approval"_s));
    EXPECT_EQ(screen.text(u"join-approval"_s), u"Your request will need coordinator approval."_s);
    ASSERT_TRUE(pressJoin());
    ASSERT_TRUE(screen.waitFor(u"join-awaiting"_s));
    shots(u"join-awaiting"_s);
}

TEST_F(GroupJoin, AMembersOwnLinkSaysSoOnTheCardAndAClassGoesOn)
{
    // The Saturday circle's link, which its members pass on: joining with it says she is in.
    ASSERT_TRUE(openJoin(u"SatPhys2026friends"_s));
    ASSERT_TRUE(screen.waitFor(u"join-card"_s));
    EXPECT_EQ(screen.text(u"join-title"_s), u"Join <b>Saturday physics circle</b>?"_s);
    ASSERT_TRUE(pressJoin());
    ASSERT_TRUE(screen.waitFor(u"join-error"_s));
    EXPECT_EQ(screen.text(u"join-error"_s), u"You are already in Saturday physics circle."_s);
    EXPECT_TRUE(screen.find(u"join-join"_s));
    EXPECT_FALSE(screen.find(u"join-joined"_s));
    shots(u"join-conflict"_s);

    ASSERT_TRUE(openJoin(u"NorthClass2026"_s));
    ASSERT_TRUE(screen.waitFor(u"join-continue"_s));
    EXPECT_FALSE(screen.find(u"join-join"_s));
    EXPECT_TRUE(screen.find(u"join-subjects"_s));
    EXPECT_EQ(screen.text(u"join-stage"_s), u"Senior Secondary 2"_s);
    shots(u"join-class"_s);
    ASSERT_TRUE(screen.click(u"join-continue"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return currentPath() == u"/home/class/space-acc-1/join?inviteToken=NorthClass2026"_s; }));
}

// The card and a refused link each have their way out without joining: "Not now" goes back to
// the page below (the home feed when there is none), "Back to Home" to the home feed.
TEST_F(GroupJoin, NotNowAndBackToHomeLeaveWithoutJoining)
{
    ASSERT_TRUE(openJoin(u"WavesCircle2026"_s));
    ASSERT_TRUE(screen.waitFor(u"join-not-now"_s));
    ASSERT_TRUE(screen.click(u"join-not-now"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return currentPath() == qm::Routes::homeFeed; }));

    ASSERT_TRUE(screen.open(qm::Routes::groups));
    ASSERT_TRUE(openJoin(u"WavesCircle2026"_s, true, true));
    ASSERT_TRUE(screen.waitFor(u"join-card"_s));
    ASSERT_TRUE(screen.click(u"join-not-now"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return currentPath() == qm::Routes::groups; }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/groups/join"), 0u);

    for (const char* token : {"Missing404tok", "UnknownToken2026"}) {
        ASSERT_TRUE(openJoin(QString::fromLatin1(token)));
        auto* refused = screen.waitFor<qm::GroupsState>(u"join-preview-error"_s);
        ASSERT_TRUE(refused) << token;
        ASSERT_TRUE(refused->actionButton()) << token;
        EXPECT_EQ(refused->actionButton()->text(), u"Back to Home"_s);
        ASSERT_TRUE(screen.click(u"action"_s));
        ASSERT_TRUE(screen.waitUntil([&] { return currentPath() == qm::Routes::homeFeed; })) << token;
    }
}

TEST_F(GroupJoin, ALowerCaseClassIsAGroup)
{
    screen.service().json("GET", "/api/v1/groups/invites/:token/preview", 200,
                          R"({"targetType":"class","groupName":"Quiet class"})");
    ASSERT_TRUE(openJoin(u"LowerClass2026"_s));
    ASSERT_TRUE(screen.waitFor(u"join-join"_s));
    EXPECT_FALSE(screen.find(u"join-continue"_s));
    EXPECT_EQ(screen.text(u"join-invited-by"_s), u"You were invited to join a Quillmere study group."_s);
}

class GroupLeaderboard : public qm::test::GroupsScreens
{};

TEST_F(GroupLeaderboard, RowsRefusalAndAnEmptyBoard)
{
    screen.service().json(
        "GET", "/api/v1/groups/grp-inst/leaderboard", 200,
        R"({"items":[{"rank":1,"userId":"user-bola","displayName":"Bola Ade","alias":"Bee","averagePercentage":87.5,"attemptCount":1},)"
        R"({"displayName":"Hidden","alias":"Secret","attemptCount":4},{"rank":3,"userId":"demo-student","displayName":"Ada Student"}],)"
        R"("page":0,"size":20,"totalElements":3,"totalPages":1})");
    ASSERT_TRUE(screen.open(qm::Routes::groupLeaderboardPath(u"grp-inst"_s)));
    ASSERT_TRUE(screen.waitFor(u"leaderboard-rows"_s));
    EXPECT_FALSE(onUnknownLink());
    const auto rows = screen.find(u"leaderboard-rows"_s)->findChildren<QLabel*>(u"leaderboard-attempts"_s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->text(), u"1 scored attempts"_s);
    EXPECT_EQ(rows[2]->text(), u"0 scored attempts"_s);
    const auto ranks = screen.find(u"leaderboard-rows"_s)->findChildren<QLabel*>(u"leaderboard-rank"_s);
    EXPECT_EQ(ranks[1]->text(), u"#-"_s);
    const auto averages = screen.find(u"leaderboard-rows"_s)->findChildren<QLabel*>(u"leaderboard-average"_s);
    EXPECT_EQ(averages[0]->text(), u"87.5%"_s);
    EXPECT_EQ(averages[2]->text(), u"\u2014"_s);
    // The avatars switch is off: only the hidden person gets the grey glyph.
    EXPECT_EQ(
        screen.find(u"leaderboard-rows"_s)->findChildren<QWidget*>(u"leaderboard-hidden-glyph"_s).size(), 1);
    shots(u"leaderboard"_s);

    ASSERT_TRUE(screen.open(qm::Routes::groupLeaderboardPath(u"grp-peer-seated"_s)));
    ASSERT_TRUE(screen.waitFor(u"leaderboard-unavailable"_s));
    EXPECT_FALSE(screen.find(u"leaderboard-error"_s));
    shots(u"leaderboard-hidden"_s);

    screen.service().json("GET", "/api/v1/groups/grp-paid/leaderboard", 200,
                          R"({"items":[],"page":0,"size":20,"totalElements":0,"totalPages":0})");
    ASSERT_TRUE(screen.open(qm::Routes::groupLeaderboardPath(u"grp-paid"_s)));
    ASSERT_TRUE(screen.waitFor(u"leaderboard-empty"_s));
    shots(u"leaderboard-empty"_s);
}

} // namespace
