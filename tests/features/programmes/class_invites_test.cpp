// The class's invite links over the demo: the live and ended lists with their states and
// reasons, the create card's limit (sent only when capped, never below one), when the card of
// the link just made shows, copying and sharing with shareable links on and off (a bare token is
// copied, never opened), and one request per press of "Revoke".
#include "app/core/navigation/routes.h"
#include "app/core/platform/url_launcher_adapter.h"
#include "app/features/programmes/invites/class_invites_controller.h"
#include "app/features/programmes/invites/class_invites_view.h"
#include "institutions_rig.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

constexpr const char* kInvitesPath = "/api/v1/class-offerings/:spaceId/invites";
constexpr const char* kInvitePath = "/api/v1/class-offerings/:spaceId/invites/:inviteId";

// Records what the page asked the system to open.
class RecordingLauncher : public UrlLauncherAdapter
{
public:
    QStringList opened;

protected:
    bool launch(const QUrl& url) override
    {
        opened << url.toString();
        return true;
    }
};

class ClassInvitesScreen : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        RouteEntry entry;
        entry.pattern = Routes::classInvites;
        entry.binding = makeBinding([this](const RouteContext& route) {
            const QString spaceId = route.param(u"spaceId"_s);
            ServiceRegistry* registry = &route.services();
            registry->lazyPut<ClassInvitesController>(
                [this, registry, spaceId] {
                    ClassInvitesController::Deps deps;
                    deps.programmes = registry->find<ProgrammesService>();
                    deps.shareableLinks = shareable;
                    deps.launcher = launcher;
                    return std::make_shared<ClassInvitesController>(std::move(deps), spaceId);
                },
                spaceId);
        });
        entry.view = [](const RouteContext& route) -> QWidget* { return new ClassInvitesView(route); };
        routes({entry});
        QGuiApplication::clipboard()->clear();
    }
    std::shared_ptr<ClassInvitesController> controller(const QString& spaceId = u"space-acc-1"_s)
    {
        return screen.registry().findOrNull<ClassInvitesController>(spaceId);
    }
    bool openInvites(const QString& spaceId = u"space-acc-1"_s)
    {
        if (!screen.open(Routes::classInvitesPath(spaceId))) return false;
        return settled(spaceId);
    }
    bool settled(const QString& spaceId = u"space-acc-1"_s)
    {
        if (!screen.waitUntil([&] {
                auto c = controller(spaceId);
                return c && !c->loading.peek() && !c->creating.peek() && c->revoking.peek().isEmpty();
            }))
            return false;
        screen.settle();
        return true;
    }
    QWidget* row(const char* id) { return screen.find(u"invite-row-"_s + QLatin1String(id)); }
    QString rowText(const char* id, const char* part)
    {
        QWidget* r = row(id);
        auto* label = r ? r->findChild<QLabel*>(QLatin1String(part)) : nullptr;
        return label ? label->text() : QString();
    }
    QWidget* rowButton(const char* id, const char* name)
    {
        QWidget* r = row(id);
        return r ? r->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    }
    QJsonObject lastCreate()
    {
        const auto sent = screen.service().requestsTo("POST", kInvitesPath);
        return sent.empty() ? QJsonObject{} : sent.back().json.object();
    }

    bool shareable = true;
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

TEST_F(ClassInvitesScreen, LiveAndEndedLinksSayWhatTheyAre)
{
    ASSERT_TRUE(openInvites());
    EXPECT_EQ(rowText("inv-live", "invite-state"), u"Live"_s);
    EXPECT_EQ(rowText("inv-live", "invite-label"), u"General link"_s);
    EXPECT_TRUE(rowButton("inv-live", "invite-copy"));
    EXPECT_FALSE(rowButton("inv-live", "invite-make-new"));
    EXPECT_EQ(rowText("inv-old", "invite-state"), u"Can't show"_s);
    EXPECT_EQ(rowText("inv-old", "invite-usage"),
              u"Made before links could be copied again. It still works. Make a new link to share it."_s);
    EXPECT_TRUE(rowButton("inv-old", "invite-make-new"));
    EXPECT_FALSE(rowButton("inv-old", "invite-copy"));
    // A link for one address is never remade for everyone.
    EXPECT_EQ(rowText("inv-email-old", "invite-label"), u"For chukwudi.onu@mail.test"_s);
    EXPECT_FALSE(rowButton("inv-email-old", "invite-make-new"));
    EXPECT_EQ(rowText("inv-revoked", "invite-state"), u"Revoked"_s);
    EXPECT_EQ(rowText("inv-usedup", "invite-state"), u"Used up"_s);
    EXPECT_TRUE(rowText("inv-expired", "invite-state").startsWith(u"Expired "_s));
    EXPECT_FALSE(rowButton("inv-revoked", "invite-revoke"));
    EXPECT_TRUE(screen.find(u"invites-ended"_s)->isAncestorOf(row("inv-usedup")));
    shots(u"invites"_s);
}

TEST_F(ClassInvitesScreen, TheLimitGoesOnlyWhenCappedAndNeverBelowOne)
{
    ASSERT_TRUE(openInvites(u"space-empty"_s));
    EXPECT_TRUE(screen.find(u"invites-empty"_s));
    shots(u"invites-empty"_s);
    ASSERT_TRUE(screen.click(u"invite-create"_s));
    ASSERT_TRUE(settled(u"space-empty"_s));
    EXPECT_FALSE(lastCreate().contains("maxUses"));

    ASSERT_TRUE(screen.click(u"invite-anyone"_s));
    ASSERT_TRUE(screen.waitFor(u"invite-limit"_s));
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(screen.click(u"invite-limit-minus"_s));
    EXPECT_EQ(screen.text(u"invite-limit-count"_s), u"3"_s);
    shots(u"invites-capped"_s);
    ASSERT_TRUE(screen.click(u"invite-create"_s));
    ASSERT_TRUE(settled(u"space-empty"_s));
    EXPECT_EQ(lastCreate().value("maxUses").toInt(), 3);

    while (screen.click(u"invite-limit-minus"_s)) {}
    EXPECT_EQ(screen.text(u"invite-limit-count"_s), u"1"_s);
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(screen.click(u"invite-limit-plus"_s));
    EXPECT_EQ(screen.text(u"invite-limit-count"_s), u"31"_s);
}

TEST_F(ClassInvitesScreen, TheNewLinksCardGoesOnceItsRowCanShareIt)
{
    ASSERT_TRUE(openInvites());
    ASSERT_TRUE(screen.click(u"invite-create"_s));
    ASSERT_TRUE(settled());
    // The new link came back with a share address: its row offers it, so the card goes.
    const QString made = controller()->justCreated.peek()->id.value();
    EXPECT_FALSE(screen.find(u"invite-just-created"_s));
    EXPECT_EQ(rowText(made.toLatin1().constData(), "invite-state"), u"Live"_s);

    // One that comes back without: the card stays.
    screen.service().failNext(
        "POST", kInvitesPath,
        Failure::answer(
            FakeResponse::json(201, QJsonObject{{"id", "inv-bare"}, {"token", "tok-bare"}, {"live", true}})));
    ASSERT_TRUE(screen.click(u"invite-create"_s));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen.waitFor(u"invite-just-created"_s));
    EXPECT_EQ(screen.text(u"invite-just-created-link"_s), u"tok-bare"_s);
    shots(u"invites-just-created"_s);

    // Copy takes the link as it is.
    ASSERT_TRUE(screen.click(u"invite-just-created-copy"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Invite link copied"_s; }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"tok-bare"_s);
}

TEST_F(ClassInvitesScreen, WithSharingOffTheCardStaysAndABareTokenIsCopiedNotOpened)
{
    shareable = false;
    ASSERT_TRUE(openInvites());
    EXPECT_FALSE(screen.find(u"invites-ended"_s));
    EXPECT_EQ(rowText("inv-live", "invite-usage"), u"3 of 10 used"_s);
    EXPECT_EQ(rowText("inv-usedup", "invite-ended"), u"Used up"_s);
    EXPECT_EQ(rowText("inv-revoked", "invite-ended"), u"Revoked"_s);
    EXPECT_FALSE(rowButton("inv-revoked", "invite-revoke"));
    EXPECT_TRUE(rowButton("inv-usedup", "invite-revoke"));
    EXPECT_FALSE(rowButton("inv-live", "invite-copy"));
    shots(u"invites-plain"_s);

    ASSERT_TRUE(screen.click(u"invite-create"_s));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen.waitFor(u"invite-just-created"_s));
    const QString link = screen.text(u"invite-just-created-link"_s);
    ASSERT_TRUE(link.startsWith(u"https://"_s));
    ASSERT_TRUE(screen.click(u"invite-just-created-share"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return launcher->opened == QStringList{link}; }));

    // Revoking the link just made takes its card away.
    const QString made = controller()->justCreated.peek()->id.value();
    QWidget* revoke = rowButton(made.toLatin1().constData(), "invite-revoke");
    ASSERT_TRUE(revoke);
    QTest::mouseClick(revoke, Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(screen.find(u"invite-just-created"_s));

    // A link that is only a token is not an address: "Share" copies it.
    screen.service().failNext(
        "POST", kInvitesPath,
        Failure::answer(
            FakeResponse::json(201, QJsonObject{{"id", "inv-bare"}, {"token", "tok-bare"}, {"live", true}})));
    ASSERT_TRUE(screen.click(u"invite-create"_s));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen.click(u"invite-just-created-share"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Invite link copied"_s; }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"tok-bare"_s);
    EXPECT_EQ(launcher->opened.size(), 1);
}

TEST_F(ClassInvitesScreen, RevokeSendsOneRequestPerPressAndAFailureStaysInView)
{
    ASSERT_TRUE(openInvites());
    qm::test::FakeGate answer;
    screen.service().failNext("DELETE", kInvitePath, Failure::held(answer));
    QWidget* revoke = rowButton("inv-live", "invite-revoke");
    ASSERT_TRUE(revoke);
    QTest::mouseClick(revoke, Qt::LeftButton);
    QTest::mouseClick(revoke, Qt::LeftButton);
    answer.open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsTo("DELETE", kInvitePath), 1u);
    EXPECT_EQ(rowText("inv-live", "invite-state"), u"Revoked"_s);

    screen.service().failNext("DELETE", kInvitePath,
                              Failure::status(500, "BOOM", "Only class staff can do that."));
    ASSERT_TRUE(rowButton("inv-old", "invite-revoke"));
    QTest::mouseClick(rowButton("inv-old", "invite-revoke"), Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"invites-error"_s));
    EXPECT_EQ(screen.text(u"invites-error"_s), u"Only class staff can do that."_s);
    EXPECT_EQ(rowText("inv-old", "invite-state"), u"Can't show"_s);

    screen.service().failNext("GET", kInvitesPath, Failure::status(500, "BOOM", "The links are resting."));
    controller()->reload();
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen.text(u"invites-error"_s), u"The links are resting."_s);
    EXPECT_TRUE(row("inv-old"));
    shots(u"invites-error"_s);
}

} // namespace
