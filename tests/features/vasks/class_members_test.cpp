// The members of a class: the removal sentences, a late preview of another member, a reload
// dropping a further page in flight, one removal at a time, the name report and the real-names
// note without the screen, and over the demo's 2 tutors and 120 students: the pages and their
// "Show more" count, the coordinator label on a wide and a narrow window, the removal question
// in each of its cases and a removal that reloads from the first page. Shots under
// shots/spaces/.
#include "app/core/navigation/routes.h"
#include "app/core/people/person_name.h"
#include "app/core/shared_ui/name_report_menu.h"
#include "app/features/vasks/controllers/class_members_controller.h"
#include "app/features/vasks/views/class_members_view.h"
#include "pending_answer.h"
#include "spaces_rig.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>
#include <string>

namespace {

using qm::ClassMemberRemoval;
using qm::ClassMembersController;
using qm::api::ClassMemberDto;
using qm::api::ClassMemberRemovalPreviewDto;

constexpr const char* kClass = "demo-space-class-1";
constexpr const char* kMembersRoute = "/api/v1/class-offerings/:spaceId/members";
constexpr const char* kRemoveRoute = "/api/v1/class-offerings/:spaceId/members/:userId";

qm::api::HeldClassRoleDto courseRole(const char* label)
{
    qm::api::HeldClassRoleDto r;
    r.kind = QStringLiteral("COURSE_COORDINATOR");
    if (label) r.label = QString::fromUtf8(label);
    return r;
}

TEST(ClassMemberTexts, WhatARemovalEndsAndWhatStopsIt)
{
    ClassMemberRemovalPreviewDto p;
    const QString ada = QStringLiteral("Ada");
    EXPECT_EQ(qm::removalEnds(p, ada),
              (QStringList{QStringLiteral("Ada's place in the class"),
                                          QStringLiteral("The enrolment that put Ada there")}));
    p.courses = std::vector<QString>{QStringLiteral("Chemistry")};
    EXPECT_EQ(qm::removalEnds(p, ada).at(1), QStringLiteral("Ada's subject there: Chemistry"));
    p.courses = std::vector<QString>{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    EXPECT_EQ(qm::removalEnds(p, ada).at(1), QStringLiteral("Ada's 3 subjects there: A, B, C"));
    EXPECT_EQ(qm::removalRolesSentence(ada, {courseRole("Physics"), courseRole("Chemistry")}),
              QStringLiteral("Ada coordinates Physics and Chemistry. Hand them to somebody else, or take the role off "
                             "them, first."));
    EXPECT_EQ(qm::removalRolesSentence(ada, {courseRole(nullptr)}),
              QStringLiteral("Ada coordinates a course. Hand it to somebody else, or take the role off them, first."));
    EXPECT_EQ(ClassMemberRemoval::shownName(std::nullopt, std::nullopt), QStringLiteral("this person"));
    EXPECT_EQ(ClassMemberRemoval::shownName(std::nullopt, QStringLiteral("Bola")), QStringLiteral("Bola"));
    ClassMemberRemovalPreviewDto named;
    named.personName = QStringLiteral("Bola Ade");
    EXPECT_EQ(ClassMemberRemoval::shownName(named, QStringLiteral("Bola")), QStringLiteral("Bola Ade"));
}

ClassMemberDto member(const char* id, const char* role = "STUDENT")
{
    ClassMemberDto m;
    if (id) m.userId = QString::fromUtf8(id);
    m.displayName = QStringLiteral("Name of ") + QString::fromUtf8(id ? id : "nobody");
    m.role = QString::fromUtf8(role);
    m.removable = true;
    return m;
}

qm::DecodedPage<ClassMemberDto> pageOf(std::vector<ClassMemberDto> items, qint64 page, qint64 total,
                                       qint64 pages)
{
    qm::DecodedPage<ClassMemberDto> answer;
    answer.items = std::move(items);
    answer.page = page;
    answer.total = total;
    answer.totalPages = pages;
    return answer;
}

void spinClassMembers()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

class ClassMembersParts : public ::testing::Test
{
protected:
    qm::test::PendingAnswers<qm::DecodedPage<ClassMemberDto>> pages;
    qm::test::PendingAnswers<ClassMemberRemovalPreviewDto> previews;
    qm::test::PendingAnswers<bool> removals;
    std::vector<QString> reported;

    std::shared_ptr<ClassMembersController> make(bool names)
    {
        ClassMembersController::Deps deps;
        deps.spaceId = QStringLiteral("s-1");
        deps.myUserId = QStringLiteral("me");
        deps.page = [this](QString, qint64 page) { return pages.ask(QString::number(page)); };
        deps.removal.preview = [this](QString, QString user) { return previews.ask(user); };
        deps.removal.remove = [this](QString, QString user) { return removeVia(removals.ask(user)); };
        if (names) {
            deps.realNames = [](QString) { return realNamesOn(); };
            deps.report = [this](QString user, qm::ReportChoice choice, QString space) {
                reported.push_back(user + u'/' + choice.reason + u'/' + space);
                return done();
            };
        }
        auto c = std::make_shared<ClassMembersController>(std::move(deps));
        c->onInit();
        spinClassMembers();
        return c;
    }
    static QCoro::Task<> removeVia(QCoro::Task<bool> asked) { co_await std::move(asked); }
    static QCoro::Task<bool> realNamesOn() { co_return true; }
    static QCoro::Task<> done() { co_return; }
};

TEST_F(ClassMembersParts, APreviewFillsOnlyItsOwnOpening)
{
    auto c = make(false);
    const quint64 first = c->removal.open(QStringLiteral("a"));
    c->launch(c->removal.loadJob(c->spaceId, QStringLiteral("a"), first));
    const quint64 second = c->removal.open(QStringLiteral("b"));
    c->launch(c->removal.loadJob(c->spaceId, QStringLiteral("b"), second));
    spinClassMembers();
    ASSERT_EQ(previews.count(), 2u);
    ClassMemberRemovalPreviewDto forA;
    forA.personName = QStringLiteral("A");
    forA.canRemove = true;
    previews.answer(0, forA); // late, for the member before
    spinClassMembers();
    EXPECT_FALSE(c->removal.previewOf(second).has_value());
    EXPECT_FALSE(c->removal.previewOf(first).has_value());
    EXPECT_TRUE(c->removal.loading.peek());
    ClassMemberRemovalPreviewDto forB;
    forB.personName = QStringLiteral("B");
    previews.answer(1, forB);
    spinClassMembers();
    ASSERT_TRUE(c->removal.previewOf(second).has_value());
    EXPECT_EQ(c->removal.previewOf(second)->personName, QStringLiteral("B"));
    EXPECT_FALSE(c->removal.loading.peek());
}

TEST_F(ClassMembersParts, AReloadDropsAFurtherPageInFlightAndRemovalsGoOneAtATime)
{
    auto c = make(false);
    ASSERT_EQ(pages.count(), 1u);
    pages.answer(0, pageOf({member("t", "TUTOR"), member("s1")}, 0, 4, 2));
    spinClassMembers();
    EXPECT_EQ(c->tutors().size(), 1u);
    EXPECT_EQ(c->students().size(), 1u);
    EXPECT_EQ(c->showMoreLabel(), QStringLiteral("Show more (2 more)"));
    c->loadMore();
    spinClassMembers();
    ASSERT_EQ(pages.count(), 2u);
    EXPECT_EQ(pages.asked(1), QStringLiteral("1"));
    c->load(); // the further page is still out
    spinClassMembers();
    ASSERT_EQ(pages.count(), 3u);
    pages.answer(1, pageOf({member("late")}, 1, 4, 2));
    spinClassMembers();
    EXPECT_TRUE(c->students().empty());
    EXPECT_TRUE(c->loading());
    pages.answer(2, pageOf({member("s1"), member("s2")}, 0, 2, 1));
    spinClassMembers();
    EXPECT_EQ(c->students().size(), 2u);
    EXPECT_FALSE(c->hasMore());
    EXPECT_FALSE(c->loadingMore());

    // One removal at a time; the first that succeeds reloads from the first page.
    c->launch(c->removeMemberJob(member("s1")));
    bool second = true;
    auto secondTry = [](std::shared_ptr<ClassMembersController> held, bool* out) -> qm::Job<> {
        auto removing = held->removeMemberJob(member("s2"));
        *out = co_await std::move(removing);
    };
    c->launch(secondTry(c, &second));
    spinClassMembers();
    EXPECT_FALSE(second);
    ASSERT_EQ(removals.count(), 1u);
    removals.answer(0, true);
    spinClassMembers();
    EXPECT_EQ(pages.count(), 4u);
    EXPECT_EQ(pages.asked(3), QStringLiteral("0"));
    // Without a user id nothing is sent.
    bool nobody = true;
    auto withoutId = [](std::shared_ptr<ClassMembersController> held, bool* out) -> qm::Job<> {
        auto removing = held->removeMemberJob(member(nullptr));
        *out = co_await std::move(removing);
    };
    c->launch(withoutId(c, &nobody));
    spinClassMembers();
    EXPECT_FALSE(nobody);
    EXPECT_EQ(removals.count(), 1u);
}

TEST_F(ClassMembersParts, NamesAreReportedOnlyForOthersAndOnlyWithTheSwitch)
{
    auto off = make(false);
    EXPECT_FALSE(off->canReportName(member("other")));
    EXPECT_FALSE(off->realNames());
    auto on = make(true);
    EXPECT_TRUE(on->realNames());
    EXPECT_TRUE(on->canReportName(member("other")));
    EXPECT_FALSE(on->canReportName(member("me")));
    EXPECT_FALSE(on->canReportName(member(nullptr)));
    on->launch(
        on->reportNameJob(member("other"), qm::ReportChoice{QStringLiteral("OFFENSIVE"), std::nullopt}));
    spinClassMembers();
    EXPECT_EQ(reported, std::vector<QString>{QStringLiteral("other/OFFENSIVE/s-1")});
}

class ClassMembersScreen : public qm::test::SpacesScreens
{
protected:
    void openMembers()
    {
        signIn(qm::test::demoTutorEmail);
        ASSERT_TRUE(screen.open(qm::Routes::classMembersPath(QString::fromLatin1(kClass))));
        ASSERT_TRUE(waitForLaidOut("member-user-1"));
    }
    std::shared_ptr<ClassMembersController> controller()
    {
        return screen.registry().findOrNull<ClassMembersController>(QString::fromLatin1(kClass));
    }
    void openRemoval(const char* userId)
    {
        auto* menu =
            screen.find<qm::ReportNameMenu>(QStringLiteral("member-menu-") + QString::fromLatin1(userId));
        ASSERT_TRUE(menu) << userId;
        menu->choose(qm::ReportNameMenu::removeValue);
        ASSERT_TRUE(screen.waitFor("remove-from-class-dialog"));
        ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("remove-from-class-loading"); }));
    }
    void closeDialog()
    {
        ASSERT_TRUE(screen.click("remove-from-class-cancel"));
        ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("remove-from-class-dialog"); }));
    }
};

TEST_F(ClassMembersScreen, TutorsApartFromStudentsFiftyToAPage)
{
    openMembers();
    auto c = controller();
    ASSERT_TRUE(c);
    EXPECT_EQ(screen.text("members-tutors-heading"), QStringLiteral("Tutors (2)"));
    EXPECT_EQ(c->students().size(), 48u);
    EXPECT_EQ(screen.text("members-show-more"), QStringLiteral("Show more (72 more)"));
    EXPECT_FALSE(screen.find("real-names-note"));
    EXPECT_TRUE(screen.find("member-menu-demo-tutor"));
    EXPECT_TRUE(screen.find("member-menu-user-1"));
    EXPECT_FALSE(screen.find("member-menu-user-7")); // not removable, nothing to report
    // Wide: the coordinator's label follows the name.
    EXPECT_FALSE(screen.find("class-coordinator-label"));
    shots(QStringLiteral("class-members"));
    ASSERT_TRUE(screen.click("members-show-more"));
    // The button shows again once the page is in (its binding follows a turn later).
    ASSERT_TRUE(screen.waitUntil([&] {
        return c->students().size() == 98u && !c->loadingMore() && screen.find("members-show-more");
    }));
    EXPECT_EQ(screen.text("members-show-more"), QStringLiteral("Show more (22 more)"));
    ASSERT_TRUE(screen.click("members-show-more"));
    ASSERT_TRUE(screen.waitUntil([&] { return c->students().size() == 120u && !c->loadingMore(); }));
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find("members-show-more"); }));
    std::set<std::string> asked;
    for (const auto& request : screen.service().requestsTo("GET", kMembersRoute)) {
        asked.insert(request.queryValue("page"));
        EXPECT_EQ(request.queryValue("size"), "50");
        EXPECT_TRUE(request.queryValue("q").empty());
        EXPECT_TRUE(request.queryValue("role").empty());
    }
    EXPECT_EQ(asked, (std::set<std::string>{"0", "1", "2"}));
}

TEST_F(ClassMembersScreen, TheCoordinatorLabelHasItsOwnLineOnANarrowWindow)
{
    openMembers();
    screen.window().resize(qm::ClassMembersView::wideWindow - 1, 900);
    ASSERT_TRUE(screen.waitFor("class-coordinator-label"));
    screen.window().resize(qm::ClassMembersView::wideWindow, 900);
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("class-coordinator-label"); }));
}

TEST_F(ClassMembersScreen, TheRemovalQuestionInEachCase)
{
    openMembers();
    struct Case
    {
        const char* userId;
        const char* key;
        QString text;
        bool enabled;
    };
    const std::vector<Case> cases{
        {"user-1", "remove-from-class-ends-1",
         QStringLiteral("\u2022  Bola Ade's 3 subjects there: Chemistry, Further maths, Physics"), true},
         {"user-4", "remove-from-class-ends-1",
          QStringLiteral("\u2022  Emeka Obi's subject there: Chemistry"), true},
          {"user-5", "remove-from-class-paid",
           QStringLiteral("Funke Ajayi's place cannot be removed in the app yet. Ask the provider who runs the class."),
               false},
           {"user-3", "remove-from-class-roles",
            QStringLiteral("Damilola Bello coordinates Physics and Chemistry. Hand them to somebody else, or take the "
                        "role off them, first."),
                false},
            {"user-6", "remove-from-class-roles",
             QStringLiteral("Gbenga Olu coordinates a course. Hand it to somebody else, or take the role off them, first."),
                            false},
             {"tutor-2", "remove-from-class-teaching",
              QStringLiteral("\u2022  The tutor seat in Chemistry and Further maths"), true},
              {"demo-tutor", "remove-from-class-owner",
               QStringLiteral("\u2022  Mr Tunde Bello still owns this class and can manage it"), true},
               {"user-8", "remove-from-class-error", QStringLiteral("Try again in a moment."), false},
              };
    for (const Case& one : cases) {
        openRemoval(one.userId);
        ASSERT_TRUE(screen.waitFor(QString::fromLatin1(one.key))) << one.userId;
        EXPECT_EQ(screen.text(QString::fromLatin1(one.key)), one.text) << one.userId;
        EXPECT_EQ(screen.find("remove-from-class-confirm")->isEnabled(), one.enabled) << one.userId;
        if (std::string(one.userId) == "user-1") {
            EXPECT_EQ(screen.text("remove-from-class-title"),
                      QStringLiteral("Remove Bola Ade from SS1 Chemistry?"));
            shots(QStringLiteral("class-members-remove-dialog"));
        }
        if (std::string(one.userId) == "user-3") shots(QStringLiteral("class-members-remove-roles"));
        closeDialog();
    }
    EXPECT_TRUE(screen.service().requestsTo("DELETE", kRemoveRoute).empty());
}

TEST_F(ClassMembersScreen, AReloadShowsAKeptMembersNewNameAndWhatMayBeDone)
{
    openMembers();
    EXPECT_FALSE(screen.find("member-menu-user-7")); // not removable yet
    // Renamed and removable since: one page of the two tutors and that student.
    const QJsonObject tutor{{"userId", "tutor-1"},
                            {"displayName", "Mrs Okafor"},
                            {"role", "TUTOR"},
                            {"coordinator", true},
                            {"removable", false}};
    const QJsonObject renamed{
        {"userId", "user-7"}, {"displayName", "Gbenga Olu-Ade"}, {"role", "STUDENT"}, {"removable", true}};
    screen.service().json("GET", kMembersRoute, 200,
                          QJsonDocument(QJsonObject{{"items", QJsonArray{tutor, renamed}},
                                                    {"page", 0},
                                                    {"size", 50},
                                                    {"totalElements", 2},
                                                    {"totalPages", 1}})
                              .toJson()
                              .toStdString());
    controller()->load();
    ASSERT_TRUE(screen.waitFor("member-menu-user-7"));
    auto* name = screen.find<qm::PersonName>("member-name-user-7");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->text().startsWith(QStringLiteral("Gbenga Olu-Ade")));
    openRemoval("user-7"); // the new action is there and asks
    closeDialog();
}

TEST_F(ClassMembersScreen, ARemovalReloadsFromTheFirstPage)
{
    openMembers();
    ASSERT_TRUE(screen.click("members-show-more"));
    ASSERT_TRUE(screen.waitUntil([&] { return controller()->students().size() == 98u; }));
    screen.service().clearRequests();
    openRemoval("user-1");
    ASSERT_TRUE(screen.click("remove-from-class-confirm"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return !screen.service().requestsTo("DELETE", kRemoveRoute).empty(); }));
    ASSERT_TRUE(
        screen.waitUntil([&] { return controller()->students().size() == 48u && !controller()->loading(); }));
    const auto reads = screen.service().requestsTo("GET", kMembersRoute);
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.back().queryValue("page"), "0");
    EXPECT_EQ(screen.service().requestsTo("DELETE", kRemoveRoute).size(), 1u);
}

} // namespace
