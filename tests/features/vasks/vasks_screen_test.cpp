// The Vasks tab: the corpus line from integers (1 of 8 vetted shows 13%), the page each Vask
// opens, one card per Vask id, and over the demo's 84 Vasks: every group, 18 courses from the
// first page with "See more courses" reading the second page only when asked, a reload reading
// as many pages as were shown, the archive card opening the archive, a failed first load
// with "Retry", "Your own study" (left out quietly when its courses fail) and each card's unread
// chat count. Shots under shots/spaces/.
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/seams/chat_service.h"
#include "app/features/vasks/controllers/my_courses_controller.h"
#include "app/features/vasks/controllers/vasks_controller.h"
#include "pending_answer.h"
#include "saved_answers.h"
#include "demo_vask_facts.h"
#include "spaces_rig.h"
#include "widgets/qm_count_badge.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantMap>

#include <set>

namespace {

using qm::VasksController;
using qm::api::VaskSummary;
using namespace Qt::StringLiterals;

constexpr const char* kVasksRoute = "/api/v1/me/vasks";

VaskSummary counted(qint64 questions, qint64 vetted, qint64 topics, qint64 below)
{
    VaskSummary v;
    v.questionCount = questions;
    v.vettedCount = vetted;
    v.topicCount = topics;
    v.topicsBelowMinimum = below;
    return v;
}

TEST(VasksTexts, TheCorpusLineComesFromWholeNumbers)
{
    const QString dot = QStringLiteral(" \u00B7 ");
    EXPECT_EQ(VasksController::corpusLabelFor(counted(8, 1, 4, 3), 5),
              QStringLiteral("8 questions") + dot +
                             QStringLiteral("13% vetted") + dot + QStringLiteral("3 of 4 topics under 5"));
    EXPECT_EQ(VasksController::corpusLabelFor(counted(3, 2, 2, 0), 5),
              QStringLiteral("3 questions") + dot +
                             QStringLiteral("67% vetted") + dot + QStringLiteral("all 2 topics at 5+"));
    EXPECT_EQ(VasksController::corpusLabelFor(counted(200, 1, 2, 1), std::nullopt),
              QStringLiteral("200 questions") + dot +
                             QStringLiteral("1% vetted") + dot + QStringLiteral("1 of 2 topics short"));
    EXPECT_EQ(VasksController::corpusLabelFor(counted(1, 1, 1, 0), std::nullopt),
              QStringLiteral("1 question") + dot +
                             QStringLiteral("100% vetted") + dot + QStringLiteral("every topic stocked"));
    EXPECT_EQ(VasksController::corpusLabelFor(counted(0, 0, 6, 6), 5),
              QStringLiteral("No questions yet") + dot + QStringLiteral("6 topics"));
    EXPECT_EQ(VasksController::corpusLabelFor(counted(0, 0, 0, 0), 5),
              QStringLiteral("No topics captured yet"));
    VaskSummary points = counted(340, 340, 20, 0);
    points.knowledgePointCount = 64;
    points.knowledgePointsAtFloor = 58;
    EXPECT_EQ(VasksController::corpusLabelFor(points, 5),
              QStringLiteral("340 questions") + dot +
                             QStringLiteral("100% vetted") + dot + QStringLiteral("58 of 64 points at floor"));
    EXPECT_EQ(VasksController::corpusLabelFor(VaskSummary{}, 5), std::nullopt);
}

TEST(VasksTexts, EachTargetOpensItsOwnPage)
{
    const QString id = QStringLiteral("v-1");
    EXPECT_EQ(VasksController::routeFor(QStringLiteral("group"), id), qm::Routes::groupDetailPath(id));
    EXPECT_EQ(VasksController::routeFor(QStringLiteral("class"), id), qm::Routes::myClassPath(id));
    EXPECT_EQ(VasksController::routeFor(QStringLiteral("institution"), id),
                                        qm::Routes::institutionDetailPath(id));
    EXPECT_EQ(VasksController::routeFor(QStringLiteral("providerClass"), id), qm::Routes::enrolments);
    EXPECT_EQ(VasksController::routeFor(QStringLiteral("somethingNew"), id), std::nullopt);
    EXPECT_EQ(VasksController::routeFor(std::nullopt, id), std::nullopt);
}

TEST(VasksTexts, AVaskIdIsListedOnce)
{
    auto vask = [](const char* id) {
        VaskSummary v;
        if (id) v.id = QString::fromLatin1(id);
        return v;
    };
    std::vector<VaskSummary> list{vask("a"), vask("b")};
    VasksController::addNew(list, {vask("b"), vask("c"), vask("c"), vask(nullptr), vask(nullptr)});
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].id, QStringLiteral("c"));
    EXPECT_FALSE(list[3].id.has_value());
}

// A page of courses, `count` Vasks from `first` on, of `total` on the server.
qm::api::VaskFeed coursePage(int first, int count, qint64 total)
{
    qm::api::VaskFeed feed;
    std::vector<VaskSummary> items;
    for (int i = first; i < first + count; ++i) {
        VaskSummary v;
        v.id = QStringLiteral("course-%1").arg(i);
        v.kind = QStringLiteral("GROUP");
        items.push_back(v);
    }
    feed.items = items;
    feed.total = total;
    return feed;
}

void spin()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

TEST(VasksController, ARefreshAnsweredAfterAFurtherPageKeepsThatPage)
{
    qm::test::PendingAnswers<qm::api::VaskFeed> pages;
    VasksController::Deps deps;
    deps.page = [&pages](qint64 page, qm::CachePolicy policy) {
        return pages.ask(QString::number(page) +
                         (policy == qm::CachePolicy::refresh ? "/refresh" : "/other"));
    };
    auto c = std::make_shared<VasksController>(std::move(deps));
    c->onInit();
    spin();
    ASSERT_EQ(pages.count(), 1u); // the saved copy of page 0
    pages.answer(0, coursePage(0, 50, 80));
    spin();
    ASSERT_EQ(pages.count(), 2u);
    ASSERT_EQ(pages.asked(1), QStringLiteral("0/refresh"));
    c->courseLimit.set(50);
    c->seeMoreCourses(); // while the refresh of page 0 is out
    spin();
    ASSERT_EQ(pages.count(), 3u);
    pages.answer(2, coursePage(50, 30, 80));
    spin();
    ASSERT_EQ(c->vasks().size(), 80u);
    pages.answer(1, coursePage(0, 50, 80));
    spin();
    ASSERT_EQ(pages.count(), 4u); // the refresh reads the page shown meanwhile too
    EXPECT_EQ(pages.asked(3), QStringLiteral("1/refresh"));
    pages.answer(3, coursePage(50, 30, 80));
    spin();
    EXPECT_EQ(c->vasks().size(), 80u);
    EXPECT_FALSE(c->feed().refreshing);
    EXPECT_FALSE(c->moreOnServer());
}

class VasksScreen : public qm::test::SpacesScreens
{
protected:
    void openTab()
    {
        signIn();
        ASSERT_TRUE(screen.open(qm::Routes::groups));
        ASSERT_TRUE(screen.waitFor("vask-demo-vask-1"));
        // The saved copy shows first; the refresh after it is over too before the test acts.
        ASSERT_TRUE(screen.waitUntil([&] {
            auto c = controller();
            return c && !c->feed().loading && !c->feed().refreshing;
        }));
        screen.settle();
    }
    std::shared_ptr<VasksController> controller() { return screen.registry().findOrNull<VasksController>(); }
    // The pages read, each once (a saved copy and the refresh read the same page).
    std::vector<std::string> pagesAsked()
    {
        std::set<std::string> pages;
        for (const auto& request : screen.service().requestsTo("GET", kVasksRoute))
            if (request.queryValue("archived") != "true") pages.insert(request.queryValue("page"));
        return {pages.begin(), pages.end()};
    }
};

TEST_F(VasksScreen, SortsTheFirstPageIntoGroups)
{
    openTab();
    auto c = controller();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->vasks().size(), 50u);
    EXPECT_EQ(pagesAsked(), std::vector<std::string>{"0"});
    EXPECT_EQ(c->waitingVasks().size(), 3u);
    // Mathematics, 13 revision groups, the Saturday and Friday circles, the Chemistry study hall
    // and Kings College Lagos SS2 Biology: the groups the service says she is in.
    EXPECT_EQ(c->yourCourses().size(), 18u);
    // The student runs nothing: her classes and schools are all "Also in".
    EXPECT_EQ(c->yourClasses().size(), 0u);
    EXPECT_EQ(c->yourInstitutions().size(), 0u);
    // Biology 101, Physics SS2, Chemistry SS2, SS1 History, the Algebra crash course she is
    // enrolled in and 24 more.
    EXPECT_EQ(c->alsoIn().size(), 29u);
    // Physics SS2's card counts its courses' questions and topics; a Vask without such figures
    // names its kind and the student's role.
    const auto physics = qm::test::demo::physicsBankCorpus();
    ASSERT_EQ(physics.topics, 8); // Mechanics' four topics and Waves and optics' four
    EXPECT_EQ(screen.text("vask-info-space-phy-ss2"),
              QStringLiteral("%1 questions \u00B7 %2% vetted \u00B7 %3 of %4 topics under %5")
                  .arg(physics.corpus.questions)
                  .arg(qRound(100.0 * physics.corpus.vetted / physics.corpus.questions))
                  .arg(physics.topicsShort)
                  .arg(physics.topics)
                  .arg(qm::test::demo::demoMinQuestionsPerTopic));
    EXPECT_EQ(screen.text("vask-info-demo-vask-2"), QStringLiteral("Study group \u00B7 Member"));
    // The Saturday circle, which every demo account is in, is among her study groups.
    EXPECT_TRUE(screen.find("vask-grp-peer-open"));
    EXPECT_EQ(screen.text("vask-info-grp-peer-open"), QStringLiteral("Study group \u00B7 Member"));
    EXPECT_TRUE(screen.find("vask-demo-space-course-13"));
    EXPECT_FALSE(screen.find("vask-demo-space-course-15"));
    EXPECT_EQ(screen.text("vasks-courses-showing"), QStringLiteral("Showing 18"));
    EXPECT_TRUE(screen.find("vasks-see-more-courses"));
    EXPECT_EQ(c->archivedCount(), 2);
    shots(QStringLiteral("vasks"));
}

TEST_F(VasksScreen, TheTutorsTabHoldsTheClassesAndSchoolsItRuns)
{
    signIn(qm::test::demoTutorEmail);
    ASSERT_TRUE(screen.open(qm::Routes::groups));
    ASSERT_TRUE(screen.waitFor("vask-demo-space-class-1"));
    auto c = controller();
    ASSERT_TRUE(c);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->feed().loading && !c->feed().refreshing; }));
    EXPECT_EQ(c->vasks().size(), 13u);
    EXPECT_EQ(c->waitingVasks().size(), 0u);
    EXPECT_EQ(c->yourClasses().size(),
              4u); // SS1 Chemistry, SS3 Geography, JSS3 Basic science, the class it sells
    EXPECT_EQ(c->yourInstitutions().size(), 3u); // the three of its "My institutions" page
    // The classes it teaches: Biology 101, Physics SS2 and Chemistry SS2, whose tests it sets.
    EXPECT_EQ(c->alsoIn().size(), 3u);
    // The study group it tutors, Kings College Lagos SS2 Biology, which it runs, and the Saturday
    // circle.
    EXPECT_EQ(c->yourCourses().size(), 3u);
    // The list follows the refresh on the page's next pass.
    EXPECT_TRUE(screen.waitFor("vask-demo-vask-1"));
    EXPECT_TRUE(screen.waitFor("vask-space-chm-ss2"));
    EXPECT_EQ(c->archivedCount(), 2);
}

TEST_F(VasksScreen, SeeMoreCoursesReadsTheNextPageOnlyWhenAsked)
{
    openTab();
    auto c = controller();
    ASSERT_TRUE(screen.click("vasks-see-more-courses"));
    ASSERT_TRUE(screen.waitUntil([&] { return c->yourCourses().size() == 33u && !c->loadingMore(); }));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(c->vasks().size(), 84u);
    EXPECT_EQ(c->visibleCourses().size(), 33u);
    ASSERT_TRUE(screen.waitFor("vask-demo-space-course-29"));
    EXPECT_FALSE(c->hasMoreCourses());
    // A reload reads both pages again, and no more.
    screen.service().clearRequests();
    c->load();
    ASSERT_TRUE(screen.waitUntil([&] { return pagesAsked().size() == 2u && !c->feed().refreshing; }));
    screen.settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(c->vasks().size(), 84u);
}

TEST_F(VasksScreen, CardsHaveTheirHeightAsSoonAsTheyShow)
{
    signIn();
    ASSERT_TRUE(screen.open(qm::Routes::groups));
    ASSERT_TRUE(screen.waitFor("vask-demo-vask-1")); // no further event-loop turn
    for (const char* id : {"vask-demo-vask-1", "vask-demo-vask-2", "vask-demo-space-course-13"}) {
        QWidget* card = screen.find(QString::fromLatin1(id));
        ASSERT_TRUE(card) << id;
        EXPECT_GE(card->height(), card->minimumSizeHint().height()) << id;
        EXPECT_GT(card->height(), 0) << id;
    }
}

TEST_F(VasksScreen, CardsOpenTheirPages)
{
    openTab();
    ASSERT_TRUE(screen.click(QStringLiteral("vask-demo-vask-1")));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() == qm::Routes::myClassPath(QStringLiteral("demo-vask-1"));
    })) << screen.navigator().currentPath().toStdString();
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor("vask-demo-vask-2"));
    ASSERT_TRUE(screen.press(QStringLiteral("vask-demo-vask-2"), Qt::Key_Return));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() != qm::Routes::groups; }));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor("vasks-archived"));
    ASSERT_TRUE(screen.click("vasks-archived"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::groupsArchived; }));
    // Back on the tab, which reads its Vasks again once the archived page has closed.
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return controller() && controller()->jobs().active() == 0; }));
}

TEST_F(VasksScreen, YourOwnStudyListsThePersonalCoursesAndLeavesThemOutQuietlyWhenTheyFail)
{
    signIn();
    const std::string courses =
        R"({"items":[{"id":"own-chem","spaceId":"space-demo-student","title":"Chemistry notes"},)"
        R"({"id":"own-essay","spaceId":"space-demo-student","title":"Essay practice"}],)"
        R"("page":0,"size":100,"totalElements":2,"totalPages":1})";
    // A first load that fails leaves the section out and says nothing; the Vasks stay.
    screen.service().json("GET", "/api/v1/courses", 500,
                          R"({"code":"BOOM","message":"Courses are resting."})");
    ASSERT_TRUE(screen.open(qm::Routes::groups));
    ASSERT_TRUE(screen.waitFor("vask-demo-vask-1"));
    auto own = screen.registry().findOrNull<qm::MyCoursesController>();
    ASSERT_TRUE(own);
    ASSERT_TRUE(screen.waitUntil([&] { return own->feed.peek().error.has_value(); }));
    screen.settle();
    EXPECT_FALSE(screen.find("vasks-own-study"));
    EXPECT_FALSE(screen.find("vasks-retry"));

    // Listed with "Manage" once they load.
    screen.service().json("GET", "/api/v1/courses", 200, courses);
    own->load();
    ASSERT_TRUE(screen.waitFor("vasks-own-course-own-chem"));
    EXPECT_TRUE(screen.find("vasks-own-course-own-essay"));
    EXPECT_EQ(screen.text("vasks-own-study-manage"), QStringLiteral("Manage"));

    // A refusal empties it. The refusal stands until it is lifted, so it is the answer of this
    // load whichever read of the courses reaches the service first.
    screen.service().json("GET", "/api/v1/courses", 403, R"({"code":"FORBIDDEN","message":"No."})");
    own->load();
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("vasks-own-study"); }));
    EXPECT_TRUE(screen.find("vask-demo-vask-1"));

    screen.service().json("GET", "/api/v1/courses", 200, courses);
    own->load();
    ASSERT_TRUE(screen.waitFor("vasks-own-study-manage"));
    ASSERT_TRUE(screen.click("vasks-own-study-manage"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::mySpace; }));
}

// The Vasks tab's services over the application's response cache.
class VasksOverSavedAnswers : public VasksScreen
{
protected:
    void SetUp() override
    {
        VasksScreen::SetUp();
        _saved = std::make_unique<qm::test::SavedAnswers>();
    }
    std::shared_ptr<qm::api::Transport> wrapTransport(std::shared_ptr<qm::api::Transport> inner) override
    {
        return _saved->wrap(std::move(inner));
    }
    std::shared_ptr<qm::MyCoursesController> ownStudy()
    {
        auto own = std::make_shared<qm::MyCoursesController>(qm::MyCoursesController::Deps::fromRegistry(
            screen.registry(), &screen.navigator(), screen.fakeClock()));
        own->load();
        return own;
    }
    static QStringList idsOf(const std::vector<qm::api::CourseDetail>& courses)
    {
        QStringList ids;
        for (const auto& course : courses)
            ids << course.id.value_or(QString());
        return ids;
    }

private:
    std::unique_ptr<qm::test::SavedAnswers> _saved;
};

TEST_F(VasksOverSavedAnswers, YourOwnStudyShowsTheSavedCoursesFirstThenTheServers)
{
    signIn();
    screen.service().json(
        "GET", "/api/v1/courses", 200,
        R"({"items":[{"id":"own-chem","spaceId":"space-demo-student","title":"Chemistry notes"},)"
        R"({"id":"own-essay","spaceId":"space-demo-student","title":"Essay practice"}],)"
        R"("page":0,"size":100,"totalElements":2,"totalPages":1})");
    // A first visit reads the server and the device keeps the answer.
    auto first = ownStudy();
    ASSERT_TRUE(
        screen.waitUntil([&] { return !first->feed.peek().loading && !first->feed.peek().refreshing; }));
    ASSERT_EQ(idsOf(first->courses.peek()), (QStringList{u"own-chem"_s, u"own-essay"_s}));

    // The list changed on the server; its answer is held back.
    qm::test::FakeGate fresh;
    screen.service().failNext(
        "GET", "/api/v1/courses",
        qm::test::Failure::answer(
            qm::test::FakeResponse::json(
                200, std::string(R"({"items":[{"id":"own-cells","title":"Cell biology"}],)"
                                 R"("page":0,"size":100,"totalElements":1,"totalPages":1})")))
            .until(fresh));
    auto next = ownStudy();
    // The saved rows stand at once, while the server (not the day-old copy) is asked again.
    ASSERT_TRUE(screen.waitUntil([&] { return idsOf(next->courses.peek()).size() == 2; }));
    EXPECT_EQ(idsOf(next->courses.peek()), (QStringList{u"own-chem"_s, u"own-essay"_s}));
    ASSERT_TRUE(fresh.waitForHeld(1));
    EXPECT_TRUE(next->feed.peek().refreshing);
    fresh.open();
    ASSERT_TRUE(screen.waitUntil([&] { return idsOf(next->courses.peek()) == QStringList{u"own-cells"_s}; }));
    EXPECT_FALSE(next->feed.peek().error.has_value());
}

// A chat engine whose conversation list the test sets by hand.
class UnreadChat : public qm::ChatService
{
public:
    [[nodiscard]] QCoro::Task<std::optional<QString>> myUserId() override { co_return std::nullopt; }
    [[nodiscard]] qm::Disposer events(EventListener) override
    {
        return [] {};
    }
    qm::Rx<std::vector<qm::api::ChannelSummaryDto>>& channels() override { return list; }
    qm::Rx<std::vector<qm::api::ChannelSummaryDto>> list;
};

TEST_F(VasksScreen, AVaskCardCountsItsUnreadMessages)
{
    auto chat = std::make_shared<UnreadChat>();
    signIn();
    screen.registry().put<qm::ChatService>(chat, {}, true);
    switchesOn({qm::switches::chat});
    ASSERT_TRUE(screen.open(qm::Routes::groups));
    ASSERT_TRUE(screen.waitFor("vask-demo-vask-1"));
    struct Case
    {
        qint64 unread;
        std::optional<QString> badge; // none: nothing drawn
        QString spoken;
    };
    const std::vector<Case> cases{
        {1, u"1"_s, u"1 unread message"_s},
        {120, u"99+"_s, u"120 unread messages"_s},
        {0, std::nullopt, QString()},
    };
    const QString holder = u"vask-unread-demo-vask-1"_s;
    for (const Case& c : cases) {
        qm::api::ChannelSummaryDto channel;
        channel.spaceId = u"demo-vask-1"_s;
        channel.unread = c.unread;
        chat->list.set({channel});
        if (!c.badge) {
            ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(holder); })) << c.unread;
            continue;
        }
        ASSERT_TRUE(screen.waitUntil([&] {
            QWidget* shown = screen.find(holder);
            auto* badge = shown ? shown->findChild<qm::QMCountBadge*>() : nullptr;
            return badge && badge->shownText() == c.badge;
        })) << c.unread;
        EXPECT_EQ(screen.find(holder)->findChild<qm::QMCountBadge*>()->accessibleName(), c.spoken);
    }
}

// The counts follow the "chat" switch while the list stands: none while it is off, shown when
// it turns on, gone again when it turns off.
TEST_F(VasksScreen, WithTheChatOffAVaskCardHasNoUnreadCount)
{
    auto chat = std::make_shared<UnreadChat>();
    qm::api::ChannelSummaryDto channel;
    channel.spaceId = u"demo-vask-1"_s;
    channel.unread = 4;
    chat->list.set({channel});
    signIn();
    screen.registry().put<qm::ChatService>(chat, {}, true);
    switchesOn({});
    ASSERT_TRUE(screen.open(qm::Routes::groups));
    ASSERT_TRUE(screen.waitFor("vask-demo-vask-1"));
    const QPointer<QWidget> card = screen.find("vask-demo-vask-1");
    screen.settle();
    const QString holder = u"vask-unread-demo-vask-1"_s;
    EXPECT_FALSE(screen.find(holder));

    switchesOn({qm::switches::chat});
    ASSERT_TRUE(screen.waitUntil([&] {
        QWidget* shown = screen.find(holder);
        auto* badge = shown ? shown->findChild<qm::QMCountBadge*>() : nullptr;
        return badge && badge->shownText() == u"4"_s;
    }));
    EXPECT_EQ(screen.find("vask-demo-vask-1"), card.data()) << "the same card, not a list built anew";

    switchesOn({});
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find(holder); }));
}

TEST_F(VasksScreen, AFailedFirstLoadOffersRetry)
{
    signIn();
    screen.service().json("GET", kVasksRoute, 503, R"({"code":"UNAVAILABLE","message":"Down for a moment"})");
    ASSERT_TRUE(screen.open(qm::Routes::groups));
    ASSERT_TRUE(screen.waitFor("vasks-retry"));
    shots(QStringLiteral("vasks-error"));
    qm::test::installVasksDemo(screen.service());
    ASSERT_TRUE(screen.click("vasks-retry"));
    ASSERT_TRUE(screen.waitFor("vask-demo-vask-1"));
}

} // namespace
