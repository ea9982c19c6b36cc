// The class page: the leave sentences, the delete warning, the active invite with the
// "shareable_invite_links" switch on and off, one request per double press of "Generate link",
// only this opening's leave preview enabling "Leave class", and over the demo: the class as the
// one who runs it and as a waiting student, leaving (the owner stays, a student's page closes
// with "left"), roles to hand over, a paid place and a class without a space. Shots under
// shots/spaces/.
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/institution_texts.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/invite_friends_card.h"
#include "app/features/vasks/controllers/my_class_controller.h"
#include "app/features/vasks/widgets/leave_class_dialog.h"
#include "pending_answer.h"
#include "quillmere_api_client/api/notices_api.h"
#include "spaces_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_destructive.h"

#include <QCoro/QCoroTask>
#include <QLabel>

namespace {

using qm::MyClassController;
using qm::api::GroupInviteDto;

qm::api::HeldClassRoleDto role(const char* kind, const char* label)
{
    qm::api::HeldClassRoleDto r;
    r.kind = QString::fromUtf8(kind);
    if (label) r.label = QString::fromUtf8(label);
    return r;
}

TEST(LeaveClassTexts, SentencesNameWhatLeavingDoes)
{
    EXPECT_EQ(qm::andList({}), QString());
    EXPECT_EQ(qm::andList({QStringLiteral("a")}), QStringLiteral("a"));
    EXPECT_EQ(qm::andList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
                          QStringLiteral("a, b and c"));
    EXPECT_EQ(qm::heldRolesSentence({role("COURSE", "A"), role("COURSE", "B")}),
              QStringLiteral("You coordinate A and B. Hand them over or step down first."));
    EXPECT_EQ(qm::heldRolesSentence({role("COURSE", nullptr)}),
              QStringLiteral("You coordinate a course. Hand it over or step down first."));
    qm::api::LeaveClassPreviewDto preview;
    preview.classTitle = QStringLiteral("A");
    preview.courses = std::vector<QString>{QStringLiteral("B"), QStringLiteral("C")};
    EXPECT_EQ(qm::leaveSummary(preview), QStringLiteral("You will leave A and its 2 courses: B, C."));
    preview.courses = std::vector<QString>{QStringLiteral("B")};
    EXPECT_EQ(qm::leaveSummary(preview), QStringLiteral("You will leave A and its course B."));
    preview.courses.reset();
    preview.keepsOwnership = true;
    EXPECT_EQ(qm::leaveSummary(preview), QStringLiteral("You will stop being a student in A."));
    preview.classTitle.reset();
    EXPECT_EQ(qm::leaveSummary(preview), QStringLiteral("You will stop being a student in this class."));
}

TEST(LeaveClassTexts, TheDeleteWarningCountsWhoIsTurnedAway)
{
    EXPECT_EQ(qm::deleteClassWarning(0),
              QStringLiteral("Nobody has joined it yet, so it can be deleted. This cannot be undone."));
    EXPECT_EQ(qm::deleteClassWarning(1),
              QStringLiteral("Nobody has joined it yet, so it can be deleted. The 1 student "
                                                        "waiting to join will be turned away. This cannot be undone."));
    EXPECT_EQ(qm::deleteClassWarning(3),
              QStringLiteral("Nobody has joined it yet, so it can be deleted. The 3 students "
                                                        "waiting to join will be turned away. This cannot be undone."));
}

QCoro::Task<std::optional<QString>> spaceOf(QString id) { co_return id; }
QCoro::Task<qm::api::ClassSpaceDetailDto> detailOf(qm::api::ClassSpaceDetailDto d) { co_return d; }
QCoro::Task<std::vector<GroupInviteDto>> invitesOf(std::vector<GroupInviteDto> list) { co_return list; }
QCoro::Task<GroupInviteDto> waitInvite(QCoro::Task<GroupInviteDto> inner)
{
    co_return co_await std::move(inner);
}
QCoro::Task<qm::api::LeaveClassPreviewDto> waitPreview(QCoro::Task<qm::api::LeaveClassPreviewDto> inner)
{
    co_return co_await std::move(inner);
}

GroupInviteDto invite(const char* id, bool live, std::optional<qint64> uses, std::optional<qint64> max,
                      const char* shareUrl = nullptr, const char* email = nullptr)
{
    GroupInviteDto i;
    i.id = QString::fromUtf8(id);
    i.live = live;
    i.useCount = uses;
    i.maxUses = max;
    if (shareUrl) i.shareUrl = QString::fromUtf8(shareUrl);
    if (email) i.invitedEmail = QString::fromUtf8(email);
    return i;
}

class MyClassRig : public qm::test::SpacesScreens
{
protected:
    std::shared_ptr<MyClassController> make(bool shareable, std::vector<GroupInviteDto> list)
    {
        MyClassController::Deps deps;
        deps.classId = QStringLiteral("c-1");
        deps.leaveEnabled = true;
        deps.shareableLinksEnabled = shareable;
        deps.classSpaceId = [](QString id) { return spaceOf(id); };
        qm::api::ClassSpaceDetailDto d;
        d.title = QStringLiteral("Form 2");
        d.canInvite = true;
        d.canLeave = true;
        deps.detail = [d](QString) { return detailOf(d); };
        deps.invites = [list](QString) { return invitesOf(list); };
        deps.createInvite = [this](QString id) { return waitInvite(creating.ask(id)); };
        deps.leavePreview = [this](QString id) { return waitPreview(previews.ask(id)); };
        auto c = std::make_shared<MyClassController>(deps);
        c->load();
        EXPECT_TRUE(screen.waitUntil([&] { return !c->loading(); }));
        return c;
    }
    qm::test::PendingAnswers<GroupInviteDto> creating;
    qm::test::PendingAnswers<qm::api::LeaveClassPreviewDto> previews;
};

TEST_F(MyClassRig, TheActiveInviteFollowsTheSwitch)
{
    const std::vector<GroupInviteDto> list{
        invite("personal", true, 0, std::nullopt, "https://x.example/p", "a@b.c"), invite("full", true, 5, 5),
        invite("old", true, 2, std::nullopt), invite("ended", false, 0, std::nullopt, "https://x.example/e")};
    auto on = make(true, list);
    ASSERT_TRUE(on->activeInvite());
    EXPECT_EQ(on->activeInvite()->id, QStringLiteral("full")); // live and general; uses play no part
    EXPECT_FALSE(on->activeInviteShareable());
    auto off = make(false, list);
    ASSERT_TRUE(off->activeInvite());
    EXPECT_EQ(off->activeInvite()->id, QStringLiteral("personal")); // the switch off ignores who it is for
    auto offFull = make(false, {invite("full", true, 5, 5), invite("old", true, 2, std::nullopt)});
    EXPECT_EQ(offFull->activeInvite()->id, QStringLiteral("old"));
}

TEST_F(MyClassRig, ADoublePressOnGenerateSendsOnce)
{
    auto c = make(true, {});
    c->generateInvite();
    c->generateInvite();
    screen.settle();
    EXPECT_EQ(creating.count(), 1u);
    creating.answer(0, invite("new", true, 0, std::nullopt, "https://x.example/n"));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->generatingInvite(); }));
    EXPECT_EQ(c->freshInvite()->id, QStringLiteral("new"));
}

TEST_F(MyClassRig, OnlyThisOpeningsPreviewCounts)
{
    auto c = make(true, {});
    c->loadLeavePreview();
    c->loadLeavePreview(); // a second opening before the first answer
    screen.settle();
    ASSERT_EQ(previews.count(), 2u);
    qm::api::LeaveClassPreviewDto yes;
    yes.canLeave = true;
    previews.answer(0, yes); // late: the older opening
    screen.settle();
    EXPECT_FALSE(c->leavePreviewIsCurrent());
    previews.answer(1, yes);
    ASSERT_TRUE(screen.waitUntil([&] { return c->leavePreviewIsCurrent(); }));
    c->loadLeavePreview(); // a new opening: the held preview shows but no longer counts
    screen.settle();
    EXPECT_TRUE(c->leavePreview().has_value());
    EXPECT_FALSE(c->leavePreviewIsCurrent());
}

QCoro::Task<> doneOf() { co_return; }
QCoro::Task<> waitDone(QCoro::Task<int> inner) { co_await std::move(inner); }
QCoro::Task<std::vector<qm::api::ClassMemberDto>> waitStudents(QCoro::Task<std::vector<qm::api::ClassMemberDto>> inner)
{
    co_return co_await std::move(inner);
}

qm::api::ClassMemberDto student(const char* id)
{
    qm::api::ClassMemberDto m;
    m.userId = QString::fromUtf8(id);
    return m;
}

// The coordinator's own actions over fakes that count what the page asks: stepping down, the
// student search of the appoint dialog and revoking a link.
class MyClassActions : public qm::test::SpacesScreens
{
protected:
    std::shared_ptr<MyClassController> make(bool alsoAStudent)
    {
        MyClassController::Deps deps;
        deps.classId = QStringLiteral("c-1");
        deps.leaveEnabled = true;
        deps.shareableLinksEnabled = false;
        deps.clock = screen.fakeClock();
        deps.classSpaceId = [](QString id) { return spaceOf(id); };
        qm::api::ClassSpaceDetailDto d;
        d.title = QStringLiteral("Form 2");
        d.canInvite = true;
        d.canStepDown = true;
        d.canLeave = alsoAStudent;
        deps.detail = [this, d](QString) {
            ++detailReads;
            return detailOf(d);
        };
        deps.invites = [this](QString) {
            ++inviteReads;
            return invitesOf(held);
        };
        deps.createInvite = [this](QString id) { return waitInvite(creating.ask(id)); };
        deps.revokeInvite = [this](QString, QString inviteId) {
            revoked << inviteId;
            return doneOf();
        };
        deps.stepDown = [this](QString id) { return waitDone(steppingDown.ask(id)); };
        deps.students = [this](QString, QString q) { return waitStudents(students.ask(q)); };
        deps.close = [this](const QVariant& result) { closedWith = result; };
        auto c = std::make_shared<MyClassController>(deps);
        c->load();
        EXPECT_TRUE(screen.waitUntil([&] { return !c->loading(); }));
        return c;
    }
    int detailReads = 0;
    int inviteReads = 0;
    qm::test::PendingAnswers<int> steppingDown;
    QStringList revoked;
    std::vector<GroupInviteDto> held;
    std::optional<QVariant> closedWith;
    qm::test::PendingAnswers<GroupInviteDto> creating;
    qm::test::PendingAnswers<std::vector<qm::api::ClassMemberDto>> students;
};

// A coordinator who is not a student of the class leaves it by stepping down: the page closes
// with "left". One who is also a student stays, and the page reads the class again.
TEST_F(MyClassActions, SteppingDownClosesThePageOnlyWhenItLeavesTheClass)
{
    for (const bool alsoAStudent : {false, true}) {
        SCOPED_TRACE(alsoAStudent ? "also a student" : "coordinator only");
        closedWith.reset();
        auto c = make(alsoAStudent);
        EXPECT_TRUE(c->canStepDown());
        EXPECT_EQ(c->stepDownLeavesClass(), !alsoAStudent);
        const int reads = detailReads;
        const std::size_t asked = steppingDown.count();
        c->stepDown();
        c->stepDown(); // a second press while the first runs
        screen.settle();
        ASSERT_EQ(steppingDown.count(), asked + 1);
        steppingDown.answer(asked, 0);
        ASSERT_TRUE(screen.waitUntil([&] { return !c->coordinatorBusy(); }));
        screen.settle();
        if (alsoAStudent) {
            EXPECT_FALSE(closedWith.has_value());
            EXPECT_GT(detailReads, reads);
        } else {
            ASSERT_TRUE(closedWith.has_value());
            EXPECT_EQ(closedWith->toString(), QStringLiteral("left"));
            EXPECT_EQ(detailReads, reads);
        }
    }
}

// The search waits 300 ms after the last key and only the latest search changes the matches,
// whatever order the answers come in; an empty text searches at once.
TEST_F(MyClassActions, TheStudentSearchIsDebouncedAndTheLatestWins)
{
    auto c = make(true);
    c->searchStudents(QStringLiteral("ad"));
    c->searchStudents(QStringLiteral("ada "));
    screen.settle();
    EXPECT_EQ(students.count(), 0u); // still waiting out the pause
    EXPECT_TRUE(c->searchingStudents());
    screen.fakeClock()->advance(std::chrono::milliseconds(299));
    screen.settle();
    EXPECT_EQ(students.count(), 0u);
    screen.fakeClock()->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(screen.waitUntil([&] { return students.count() == 1u; }));
    EXPECT_EQ(students.asked(0), QStringLiteral("ada")); // the last text, trimmed; "ad" never went

    c->searchStudents(QStringLiteral("bo"));
    screen.fakeClock()->advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(screen.waitUntil([&] { return students.count() == 2u; }));
    students.answer(1, {student("bola")}); // the newer answers first
    ASSERT_TRUE(screen.waitUntil([&] { return !c->searchingStudents(); }));
    students.answer(0, {student("ada")}); // the older answer is dropped
    screen.settle();
    ASSERT_EQ(c->studentMatches().size(), 1u);
    EXPECT_EQ(c->studentMatches().front().userId, QStringLiteral("bola"));
    EXPECT_EQ(c->studentQuery(), QStringLiteral("bo"));

    c->searchStudents(QStringLiteral("ch"));
    c->searchStudents(QString()); // cleared: at once, and the pending "ch" never goes
    ASSERT_TRUE(screen.waitUntil([&] { return students.count() == 3u; }));
    EXPECT_EQ(students.asked(2), QString());
    screen.fakeClock()->advance(std::chrono::milliseconds(300));
    screen.settle();
    EXPECT_EQ(students.count(), 3u);
    students.fail(2);
    ASSERT_TRUE(screen.waitUntil([&] { return c->studentSearchError().has_value(); }));
    EXPECT_TRUE(c->studentMatches().empty());
    EXPECT_FALSE(c->searchingStudents());
}

// Revoking the link just made clears it and reads the list again; revoking another link keeps it.
TEST_F(MyClassActions, RevokingTheLinkJustMadeClearsIt)
{
    auto c = make(true);
    c->generateInvite();
    ASSERT_TRUE(screen.waitUntil([&] { return creating.count() == 1u; }));
    creating.answer(0, invite("new", true, 0, std::nullopt));
    ASSERT_TRUE(screen.waitUntil([&] { return c->freshInvite().has_value(); }));
    held = {invite("new", true, 0, std::nullopt), invite("old", true, 2, std::nullopt)};

    int reads = inviteReads;
    c->revokeInvite(invite("old", true, 2, std::nullopt));
    ASSERT_TRUE(screen.waitUntil([&] { return inviteReads > reads; }));
    EXPECT_EQ(c->freshInvite()->id, QStringLiteral("new"));

    held = {invite("old", false, 2, std::nullopt)};
    reads = inviteReads;
    c->revokeInvite(*c->freshInvite());
    ASSERT_TRUE(screen.waitUntil([&] { return inviteReads > reads; }));
    screen.settle();
    EXPECT_FALSE(c->freshInvite().has_value());
    EXPECT_EQ(revoked, (QStringList{QStringLiteral("old"), QStringLiteral("new")}));
    EXPECT_EQ(c->invites().size(), 1u);
}

class MyClassScreen : public qm::test::SpacesScreens
{
protected:
    void openClass(const QString& id,
                   QStringList switches = {qm::switches::classLeave, qm::switches::shareableInviteLinks})
    {
        // SS1 Chemistry and SS3 Geography are the tutor's to run; the others the student's.
        const bool tutors = id == QLatin1String("demo-space-class-1") ||
                            id == QLatin1String("demo-space-class-3") ||
                            id == QLatin1String("demo-space-class-5");
        signIn(tutors ? qm::test::demoTutorEmail : qm::test::demoStudentEmail);
        switchesOn(switches);
        ASSERT_TRUE(screen.open(qm::Routes::myClassPath(id)));
    }
    std::shared_ptr<MyClassController> controller(const QString& id)
    {
        return screen.registry().findOrNull<MyClassController>(id);
    }
};

TEST_F(MyClassScreen, TheOneWhoRunsTheClassSeesEveryDoor)
{
    openClass(QStringLiteral("demo-space-class-1"));
    ASSERT_TRUE(waitForLaidOut("class-header"));
    EXPECT_EQ(screen.text("class-members-subtitle"), QStringLiteral("120 students \u00B7 2 tutors"));
    EXPECT_EQ(screen.text("class-join-requests-subtitle"),
              QStringLiteral("2 students waiting \u2014 approve or decline"));
    EXPECT_TRUE(screen.find("class-settings-door"));
    EXPECT_TRUE(screen.find("class-coordinator"));
    EXPECT_TRUE(screen.find("class-approval"));
    EXPECT_TRUE(screen.waitFor("class-active-link"));
    EXPECT_TRUE(screen.text("class-active-link-line").startsWith(QStringLiteral("Used 7 times.")));
    EXPECT_TRUE(screen.find("leave-class"));
    EXPECT_FALSE(screen.find("class-delete")); // 120 students have joined it
    // Leaving and removing the coordinator are drawn in red.
    for (const char* name : {"leave-class", "class-remove-coordinator"}) {
        if (QWidget* door = screen.find(QString::fromLatin1(name))) {
            EXPECT_TRUE(qm::isDestructive(door)) << name;
        }
    }
    EXPECT_EQ(asked("GET", "/api/v1/classes/:classId"), 1u);
    shots(QStringLiteral("class-coordinator"));

    // Generating a link shows it, shareable, in place of the old one.
    ASSERT_TRUE(screen.click("class-generate-link"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find("class-active-link-copy") != nullptr; }));
    // A reload does not read the class record again.
    controller(QStringLiteral("demo-space-class-1"))->load();
    screen.settle();
    EXPECT_EQ(asked("GET", "/api/v1/classes/:classId"), 1u);
}

// A class nobody has joined may be deleted; the question names who would be turned away.
TEST_F(MyClassScreen, AClassNobodyJoinedMayBeDeleted)
{
    openClass(QStringLiteral("demo-space-class-5"));
    ASSERT_TRUE(screen.waitFor("class-delete"));
    EXPECT_TRUE(qm::isDestructive(screen.find("class-delete")));
    ASSERT_TRUE(screen.click("class-delete"));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    QStringList texts;
    for (const QLabel* label : screen.find("qm-confirm-dialog")->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_EQ(texts.filter(qm::deleteClassWarning(1)).size(), 1) << texts.join(u'|').toStdString();
    EXPECT_TRUE(qm::isDestructive(screen.find("dialog-confirm")));
    shots(QStringLiteral("class-delete-dialog"));
    ASSERT_TRUE(screen.click("dialog-cancel"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("qm-confirm-dialog"); }));
}

TEST_F(MyClassScreen, TheNoticeStripLeadsToTheClassNotices)
{
    screen.service().json(
        "GET", "/api/v1/notices", 200,
        R"({"items":[{"id":"notice-quiz","title":"Quiz on Monday","body":"Bring a calculator.",)"
        R"("from":"Quillmere","sentAt":"2026-12-18T09:00:00Z","withdrawn":false}],)"
        R"("page":0,"size":1,"totalElements":4,"totalPages":4})");
    signIn(qm::test::demoTutorEmail);
    screen.registry().put(
        std::make_shared<qm::ClassNoticesService>(std::make_shared<qm::api::NoticesApi>(transport)));
    switchesOn({qm::switches::classNotices});
    ASSERT_TRUE(screen.open(qm::Routes::myClassPath(QStringLiteral("demo-space-class-1"))));
    ASSERT_TRUE(screen.waitFor("notice-strip-card"));
    EXPECT_EQ(screen.text("notice-strip-title"), QStringLiteral("Quiz on Monday"));
    EXPECT_EQ(asked("GET", "/api/v1/notices"), 1u);
    auto* all = screen.waitFor<qm::QMButton>("notice-strip-all");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->text(), QStringLiteral("All notices (4) ›"));
    all->click();
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() ==
               qm::Routes::spaceNoticesPath(QStringLiteral("demo-space-class-1"));
    }));
}

TEST_F(MyClassScreen, TheAppointDialogListsTheClassStudents)
{
    openClass(QStringLiteral("demo-space-class-1"));
    ASSERT_TRUE(screen.waitFor("class-appoint"));
    ASSERT_TRUE(screen.click("class-appoint"));
    ASSERT_TRUE(screen.waitFor("coordinator-candidate-user-2"));
    shots(QStringLiteral("class-appoint-dialog"));
    ASSERT_TRUE(screen.click("coordinator-candidate-user-2"));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("appoint-dialog"); }));
    EXPECT_EQ(asked("PUT", "/api/v1/classes/:classId/coordinator"), 1u);
}

TEST_F(MyClassScreen, AWaitingStudentSeesTheirRequest)
{
    openClass(QStringLiteral("demo-space-wait-1"));
    ASSERT_TRUE(waitForLaidOut("class-waiting"));
    EXPECT_FALSE(screen.find("class-members"));
    EXPECT_FALSE(screen.find("class-coordinator"));
    shots(QStringLiteral("class-waiting"));
}

TEST_F(MyClassScreen, TheOwnerWhoLeavesStaysOnThePage)
{
    openClass(QStringLiteral("demo-space-class-1"));
    ASSERT_TRUE(screen.waitFor("leave-class"));
    ASSERT_TRUE(screen.click("leave-class"));
    ASSERT_TRUE(screen.waitFor("leave-class-summary"));
    EXPECT_EQ(
        screen.text("leave-class-summary"),
        QStringLiteral("You will stop being a student in SS1 Chemistry and its 3 courses: Chemistry, Further "
                             "maths, Physics."));
    EXPECT_EQ(screen.text("leave-class-teaching"), QStringLiteral("You also stop teaching Chemistry."));
    shots(QStringLiteral("class-leave-dialog"));
    ASSERT_TRUE(screen.click("leave-class-confirm"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return asked("DELETE", "/api/v1/class-offerings/:spaceId/members/me") == 1u; }));
    screen.settle();
    EXPECT_EQ(screen.navigator().currentPath(),
              qm::Routes::myClassPath(QStringLiteral("demo-space-class-1")));
}

TEST_F(MyClassScreen, AStudentWhoLeavesClosesThePage)
{
    signIn();
    switchesOn({qm::switches::classLeave, qm::switches::shareableInviteLinks});
    ASSERT_TRUE(screen.open(qm::Routes::groups));
    std::optional<std::optional<QVariant>> result;
    auto watch = [](QCoro::Task<std::optional<QVariant>> shown,
                    std::optional<std::optional<QVariant>>* out) -> QCoro::Task<> {
        *out = co_await std::move(shown);
    };
    auto running = watch(
        screen.navigator().pushForResult(qm::Routes::myClassPath(QStringLiteral("demo-vask-1"))), &result);
    ASSERT_TRUE(screen.waitFor("invite-friends"));
    // The friends' card says what joining takes, the link without its scheme, and what is left.
    EXPECT_EQ(screen.text("invite-friends-line"),
              QStringLiteral("Share this link. Your friends pick their subjects and join."));
    EXPECT_EQ(screen.find<qm::ElidedLine>(QStringLiteral("invite-friends-url"))->text(),
                                          QStringLiteral("quillmere.app/invite/Biology101friends"));
    EXPECT_TRUE(
        screen.text("invite-friends-footer").startsWith(QStringLiteral("20 uses left \u00B7 works until ")));
    EXPECT_EQ(screen.find<qm::QMButton>(QStringLiteral("invite-friends-copy"))->label(),
                                        QStringLiteral("Copy link"));
    EXPECT_EQ(screen.find<qm::QMButton>(QStringLiteral("invite-friends-share"))->variant(),
                                        qm::QMButtonVariant::secondary);
    shots(QStringLiteral("class-student"));
    ASSERT_TRUE(screen.click("leave-class"));
    ASSERT_TRUE(screen.waitFor("leave-class-rejoin"));
    ASSERT_TRUE(screen.click("leave-class-confirm"));
    ASSERT_TRUE(screen.waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->toString(), QStringLiteral("left"));
}

TEST_F(MyClassScreen, RolesToHandOverKeepLeaveClassOff)
{
    openClass(QStringLiteral("demo-space-class-3"));
    ASSERT_TRUE(screen.waitFor("leave-class"));
    ASSERT_TRUE(screen.click("leave-class"));
    ASSERT_TRUE(screen.waitFor("leave-class-roles"));
    EXPECT_EQ(screen.text("leave-class-roles"),
              QStringLiteral("Before you can leave: You coordinate SS3 Geography, Map reading and Climate. Hand them "
                             "over or step down first."));
    EXPECT_FALSE(screen.find<QWidget>(QStringLiteral("leave-class-confirm"))->isEnabled());
    shots(QStringLiteral("class-leave-roles"));
    ASSERT_TRUE(screen.click("held-role-COURSE_COORDINATOR-Map reading"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() == qm::Routes::groupMembersPath(QStringLiteral("grp-maps"));
    }));
}

TEST_F(MyClassScreen, APaidPlaceCannotBeLeftHere)
{
    openClass(QStringLiteral("demo-space-class-4"));
    ASSERT_TRUE(screen.waitFor("leave-class"));
    ASSERT_TRUE(screen.click("leave-class"));
    ASSERT_TRUE(screen.waitFor("leave-class-paid"));
    EXPECT_FALSE(screen.find<QWidget>(QStringLiteral("leave-class-confirm"))->isEnabled());
}

TEST_F(MyClassScreen, WithoutTheSwitchThereIsNoLeaving)
{
    openClass(QStringLiteral("demo-space-class-1"), {});
    ASSERT_TRUE(screen.waitFor("class-header"));
    EXPECT_FALSE(screen.find("leave-class"));
    // Without shareable links the old link asks for a new one.
    ASSERT_TRUE(screen.waitFor("class-active-link-line"));
    EXPECT_EQ(screen.text("class-active-link-line"),
              QStringLiteral("Used 7 times. Generate a new link to copy and share one."));
}

TEST_F(MyClassScreen, AClassWithoutASpaceCannotBeOpened)
{
    openClass(QStringLiteral("demo-class-nospace"));
    ASSERT_TRUE(screen.waitFor("class-retry"));
    EXPECT_EQ(asked("GET", "/api/v1/class-offerings/:spaceId"), 0u);
    shots(QStringLiteral("class-error"));
}

} // namespace
