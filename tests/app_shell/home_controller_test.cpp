// The home feed's derived values and where its entries lead.
#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/glance/attention_center_service.h"
#include "app/core/glance/attention_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/seams/flash_summary_source.h"
#include "app/features/home/controllers/home_controller.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/attention_api.h"
#include "quillmere_api_client/src/fake_transport.h"
#include "task_probe.h"

#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

using qm::api::HomeItem;

HomeItem item(const QString& kind, std::optional<qint64> count = std::nullopt,
              std::optional<bool> inCard = std::nullopt)
{
    HomeItem made;
    made.kind = kind;
    made.count = count;
    made.inVettingCard = inCard;
    return made;
}

qm::api::VettingSummary summary(std::optional<qint64> questions, std::optional<qint64> courses,
                                std::optional<qint64> checks)
{
    qm::api::VettingSummary made;
    made.questions = questions;
    made.courses = courses;
    made.difficultyChecks = checks;
    return made;
}

qm::AttentionItem queue(const QString& kind, qint64 count, const QString& route = {},
                        std::optional<QString> spaceId = std::nullopt,
                        std::optional<QString> spaceName = std::nullopt)
{
    return qm::AttentionItem(kind, count, kind + QStringLiteral(" label"), route, spaceId, spaceName);
}

struct Navigation
{
    QString route;
    QVariantMap arguments;
    int count = 0;
};

struct Rig
{
    bool difficultyChecks = false;
    Navigation last;
    std::shared_ptr<qm::AttentionCenterService> attention;
    std::shared_ptr<qm::HomeController> home;

    explicit Rig(bool withAttention = true, bool checksOn = false) : difficultyChecks(checksOn)
    {
        qm::HomeController::Deps deps;
        if (withAttention) {
            auto api = std::make_shared<qm::api::AttentionApi>(std::make_shared<qm::api::FakeTransport>());
            attention =
                std::make_shared<qm::AttentionCenterService>(std::make_shared<qm::AttentionService>(api));
            deps.attention = attention;
        }
        deps.difficultyChecks = [this] { return difficultyChecks; };
        deps.toNamed = [this](const QString& route, const QVariant& arguments) {
            last = {route, arguments.toMap(), last.count + 1};
        };
        home = std::make_shared<qm::HomeController>(std::move(deps));
    }

    // Shows a feed as if it had loaded.
    void show(std::vector<HomeItem> items, std::optional<qm::api::VettingSummary> vetting = std::nullopt)
    {
        qm::HomeController::HomeData data;
        data.feed.items = std::move(items);
        data.feed.vettingSummary = std::move(vetting);
        home->feed.setValue(std::move(data));
    }

    void queues(std::vector<qm::AttentionItem> items)
    {
        attention->snapshot().set(qm::AttentionSnapshot(0, std::move(items)));
    }
};

QStringList kinds(const std::vector<HomeItem>& items)
{
    QStringList result;
    for (const auto& i : items)
        result.append(i.kind.value_or(QString()));
    return result;
}

QStringList kinds(const std::vector<qm::AttentionItem>& items)
{
    QStringList result;
    for (const auto& i : items)
        result.append(i.kind());
    return result;
}

} // namespace

TEST(HomeController, VettingValues)
{
    const struct
    {
        const char* name;
        std::vector<HomeItem> items;
        std::optional<qm::api::VettingSummary> summary;
        bool checksOn;
        qint64 pendingQuestions;
        bool showCard;
        QString summaryLine;
        std::optional<QString> checksLine;
    } cases[] = {
        {"items counted by the card are left out",
         {item("VETTING", 4), item("VETTING", 2, true), item("VETTING")},
         std::nullopt,
         false,
         5,
         false,
         QStringLiteral("0 questions in 0 courses"), std::nullopt},
         {"one question in one course",
          {},
          summary(1, 1, std::nullopt),
          false,
          0,
          true,
          QStringLiteral("1 question in 1 course"), std::nullopt},
          {"one question in three courses",
           {},
           summary(1, 3, 0),
           true,
           0,
           true,
           QStringLiteral("1 question in 3 courses"), std::nullopt},
           {"nothing to vet but checks",
            {},
            summary(0, 0, 2),
            true,
            0,
            true,
            QStringLiteral("nothing to vet"), QStringLiteral("2 difficulty checks")},
            {"checks ignored with the switches off",
             {},
             summary(0, 0, 2),
             false,
             0,
             false,
             QStringLiteral("0 questions in 0 courses"), std::nullopt},
             {"one check",
              {},
              summary(5, 2, 1),
              true,
              0,
              true,
              QStringLiteral("5 questions in 2 courses"), QStringLiteral("1 difficulty check")},
             };
    for (const auto& c : cases) {
        Rig rig(false, c.checksOn);
        rig.show(c.items, c.summary);
        EXPECT_EQ(rig.home->pendingVettingQuestions(), c.pendingQuestions) << c.name;
        EXPECT_EQ(rig.home->showVettingCard(), c.showCard) << c.name;
        EXPECT_EQ(rig.home->vettingByCourse(), c.summary.has_value()) << c.name;
        EXPECT_EQ(rig.home->vettingSummaryLine(), c.summaryLine) << c.name;
        EXPECT_EQ(rig.home->vettingChecksLine(), c.checksLine) << c.name;
    }
}

TEST(HomeController, DecisionsAndAttentionQueues)
{
    const struct
    {
        const char* name;
        std::vector<HomeItem> items;
        std::vector<qm::AttentionItem> queues;
        QStringList decisions;
        QStringList sectionQueues;
    } cases[] = {
        {"a ruling without its queue is a decision",
         {item("DISPUTE_RULING"), item("TOPIC_OPEN")},
         {},
         {QStringLiteral("DISPUTE_RULING")}, {}},
         {"a ruling whose queue is listed is left to the attention card",
          {item("DISPUTE_RULING"), item("QUESTION_FIX"), item("LIBRARY_OFFER")},
          {queue("disputes", 2)},
          {QStringLiteral("QUESTION_FIX"), QStringLiteral("LIBRARY_OFFER")}, {QStringLiteral("disputes")}},
          {"unread chats are no queue",
           {},
           {queue("unreadChats", 9), queue("vetting", 3)},
           {},
           {QStringLiteral("vetting")}},
           {"vetting shown on the home drops the vetting queue",
            {item("VETTING", 1)},
            {queue("vetting", 3), queue("tutorGaps", 1)},
            {},
            {QStringLiteral("tutorGaps")}},
          };
    for (const auto& c : cases) {
        Rig rig;
        rig.show(c.items);
        rig.queues(c.queues);
        EXPECT_EQ(kinds(rig.home->decisions()), c.decisions) << c.name;
        EXPECT_EQ(kinds(rig.home->attentionSectionQueues()), c.sectionQueues) << c.name;
    }
    Rig without(false);
    without.show({item("DISPUTE_RULING")});
    EXPECT_TRUE(without.home->attentionQueues().empty());
    EXPECT_EQ(kinds(without.home->decisions()), QStringList{QStringLiteral("DISPUTE_RULING")});
}

TEST(HomeController, OpeningAnItemFollowsItsTarget)
{
    const auto target = [](const QString& key, std::function<void(HomeItem&)> fill = {}) {
        HomeItem made;
        made.targetKey = key;
        if (fill) fill(made);
        return made;
    };
    const struct
    {
        const char* name;
        HomeItem item;
        QString route;
        QVariantMap arguments;
    } cases[] = {
        {"study plan",
         target("studyPlan", [](HomeItem& i) { i.targetId = "p1"; }),
         QStringLiteral("/home/study-plan/p1"), {}},
         {"study topic",
          target("studyTopic",
                 [](HomeItem& i) {
                     i.targetId = "t1";
                     i.targetParentId = "p1";
                 }),
          QStringLiteral("/home/study-plan/p1/topic/t1"), {}},
          {"vetting with a course",
           target("vetting",
                  [](HomeItem& i) {
                      i.spaceId = "s1";
                      i.courseId = "c1";
                      i.subtitle = "Biology";
                  }),
           qm::Routes::adminVettingQueue,
           {{"spaceId", "s1"}, {"courseId", "c1"}, {"title", QStringLiteral("Vet · Biology")}}},
           {"vetting without a subtitle",
            target("vetting", [](HomeItem& i) { i.spaceId = "s1"; }),
            qm::Routes::adminVettingQueue,
            {{"spaceId", "s1"}, {"title", "Vetting queue"}}},
           {"discipline vetting",
            target("disciplineVetting",
                   [](HomeItem& i) {
                       i.targetId = "d1";
                       i.title = "Biology: 12 waiting";
                   }),
            qm::Routes::adminVettingQueue,
            {{"disciplineId", "d1"}, {"title", QStringLiteral("Vet · Biology")}}},
            {"sme disputes", target("smeDisputes"), qm::Routes::smeQueue, {}},
            {"question fixes", target("questionFixes"), qm::Routes::questionFixes, {}},
            {"promotions",
             target("promotions", [](HomeItem& i) { i.targetId = "c9"; }),
             QStringLiteral("/home/admin/library-course/c9/promotions"), {}},
           };
    for (const auto& c : cases) {
        Rig rig(false);
        EXPECT_TRUE(qm::HomeController::canOpen(c.item)) << c.name;
        rig.home->open(c.item);
        EXPECT_EQ(rig.last.count, 1) << c.name;
        EXPECT_EQ(rig.last.route, c.route) << c.name;
        EXPECT_EQ(rig.last.arguments, c.arguments) << c.name;
    }
    // Missing fields and unknown targets open nothing.
    for (const HomeItem& nothing :
         {target("studyPlan"), target("studyTopic", [](HomeItem& i) { i.targetId = "t1"; }),
          target("vetting"), target("course", [](HomeItem& i) { i.targetId = "c1"; })}) {
        Rig rig(false);
        rig.home->open(nothing);
        EXPECT_EQ(rig.last.count, 0) << (nothing.targetKey.value_or(QString())).toStdString();
    }
    EXPECT_FALSE(qm::HomeController::canOpen(target("course")));
}

TEST(HomeController, OpeningAnAttentionQueue)
{
    const struct
    {
        qm::AttentionItem queue;
        QString route;
        QVariantMap arguments;
    } cases[] = {
        {queue("vetting", 2, {}, QStringLiteral("s1"), QStringLiteral("Biology")),
               qm::Routes::adminVettingQueue,
               {{"spaceId", "s1"}, {"title", QStringLiteral("Vet · Biology")}}},
               {queue("vetting", 2, {}, QStringLiteral("s1")), qm::Routes::adminVettingQueue,
                      {{"spaceId", "s1"}, {"title", "Vetting queue"}}},
                {queue("tutorGaps", 1, QStringLiteral("/elsewhere")), qm::Routes::adminTutorGaps, {}},
                 {queue("expertInterests", 1), qm::Routes::adminExpertInterest, {}},
                 {queue("disputes", 4, QStringLiteral("/home/tutor/disputes")),
                        QStringLiteral("/home/tutor/disputes"), {}},
                };
    for (const auto& c : cases) {
        Rig rig(false);
        rig.home->openAttention(c.queue);
        EXPECT_EQ(rig.last.route, c.route) << (c.queue.kind()).toStdString();
        EXPECT_EQ(rig.last.arguments, c.arguments) << (c.queue.kind()).toStdString();
    }
    Rig rig(false);
    rig.home->openAttention(queue("disputes", 4)); // no route: nothing
    rig.home->openAttention(queue("vetting", 4));  // no space, no courses page: nothing
    EXPECT_EQ(rig.last.count, 0);
}

TEST(HomeController, SectionsExpandAndInviteLinksAreChecked)
{
    Rig rig(false);
    EXPECT_FALSE(rig.home->isExpanded(qm::HomeController::decisionsKey));
    rig.home->toggleSection(qm::HomeController::decisionsKey);
    EXPECT_TRUE(rig.home->isExpanded(qm::HomeController::decisionsKey));
    rig.home->toggleSection(qm::HomeController::decisionsKey);
    EXPECT_FALSE(rig.home->isExpanded(qm::HomeController::decisionsKey));

    EXPECT_FALSE(rig.home->openInviteLink(QStringLiteral("not it")));
    EXPECT_EQ(rig.home->inviteLinkError.peek(), qm::HomeController::invalidInviteMessage);
    EXPECT_EQ(rig.last.count, 0);
    EXPECT_TRUE(rig.home->openInviteLink(QStringLiteral("abcd1234")));
    EXPECT_EQ(rig.home->inviteLinkError.peek(), std::nullopt);
    EXPECT_EQ(rig.last.route, QStringLiteral("/invite/abcd1234"));
}

namespace {

QCoro::Task<qm::api::HomeFeed> feedWith(QString kind)
{
    qm::api::HomeFeed feed;
    feed.items = std::vector<HomeItem>{item(kind)};
    co_return feed;
}

QCoro::Task<qm::DecodedPage<qm::api::TestSummary>> pendingTestsDown()
{
    throw qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, {}, QStringLiteral("offline"));
    co_return {};
}

// Counts the flash summary refreshes a load starts beside the feed.
class CountingFlash : public qm::FlashSummarySource
{
public:
    int summaries = 0;
    QCoro::Task<std::optional<qm::api::FlashSummaryDto>> refreshSummary() override
    {
        ++summaries;
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<qm::api::FlashTodayDto>> refreshToday() override { co_return std::nullopt; }
};

// Counts the home feed's fetches by cache policy; the pending tests always fail.
struct LoadRig
{
    qm::FakeClock clock;
    int saved = 0;
    int refreshed = 0;
    qm::ServiceRegistry registry;
    std::shared_ptr<qm::ManualAppLifecycleSource> lifecycle = std::make_shared<qm::ManualAppLifecycleSource>();
    std::shared_ptr<CountingFlash> flash = std::make_shared<CountingFlash>();
    bool flashOn = true;
    std::shared_ptr<qm::HomeController> home;

    LoadRig()
    {
        registry.put(std::make_shared<qm::AppLifecycleService>(lifecycle));
        qm::HomeController::Deps deps;
        deps.home = [this](qm::CachePolicy policy) {
            if (policy == qm::CachePolicy::refresh) {
                ++refreshed;
                return feedWith(QStringLiteral("DISPUTE_RULING"));
            }
            ++saved;
            return feedWith(QStringLiteral("QUESTION_FIX"));
        };
        deps.pendingTests = [](qm::CachePolicy) { return pendingTestsDown(); };
        deps.flash = flash;
        deps.flashQuestions = [this] { return flashOn; };
        deps.clock = &clock;
        deps.registry = &registry;
        home = std::make_shared<qm::HomeController>(std::move(deps));
    }

    void resume() { lifecycle->post(qm::AppLifecycleEvent::resume); }

    void settle()
    {
        qm::testing::spinUntil([this] { return !home->feed.running(); });
    }
};

} // namespace

TEST(HomeController, LoadsTheFeedOnceAndAgainOnResumeOnlyWhenStaleWithTheSideRefreshes)
{
    LoadRig rig;
    rig.home->onInit();
    rig.settle();
    EXPECT_EQ(rig.saved, 1);
    EXPECT_EQ(rig.refreshed, 1);
    EXPECT_EQ(rig.flash->summaries, 1);
    EXPECT_EQ(kinds(rig.home->items()), QStringList{QStringLiteral("DISPUTE_RULING")}); // the server's
    // Failing pending tests empty their section without failing the feed.
    EXPECT_TRUE(rig.home->pendingTests().empty());
    EXPECT_EQ(rig.home->pendingTestCount(), 0);
    EXPECT_FALSE(rig.home->feed().error.has_value());
    EXPECT_EQ(kinds(rig.home->decisions()), QStringList{QStringLiteral("DISPUTE_RULING")});

    rig.clock.advance(qm::savedDataFreshFor);
    rig.resume();
    rig.settle();
    EXPECT_EQ(rig.refreshed, 1); // exactly 30 s is fresh
    EXPECT_EQ(rig.flash->summaries, 1);
    rig.clock.advance(std::chrono::seconds(1));
    rig.resume();
    rig.resume(); // while the reload runs: nothing more
    rig.settle();
    EXPECT_EQ(rig.refreshed, 2);
    EXPECT_EQ(rig.flash->summaries, 2) << "a resume also refreshes the flash summary";
    EXPECT_EQ(rig.saved, 1); // data was shown: no saved-copy step
}

// A home built before the session's warm-up read the switches starts no flash refresh of its
// own; what the warm-up's refresh kept in the flash service is what its flash values hold, and
// they empty with the service at a sign-out.
TEST(HomeController, TheFlashValuesFollowTheFlashServiceWhoeverRefreshedIt)
{
    LoadRig rig;
    rig.flashOn = false;
    rig.home->onInit();
    rig.settle();
    ASSERT_EQ(rig.flash->summaries, 0);
    EXPECT_FALSE(rig.home->flashToday().has_value());
    EXPECT_FALSE(rig.home->flashReadyLine().has_value());

    rig.flashOn = true;
    qm::api::FlashTodayDto today;
    today.subjects = 6;
    today.done = 1;
    qm::api::FlashTodaySubjectDto ready;
    ready.ready = 3;
    qm::api::FlashTodaySubjectDto another;
    another.ready = 1;
    today.items = std::vector{ready, another};
    rig.flash->today.set(today);
    qm::api::FlashSummaryDto summary;
    summary.streakDays = 4;
    rig.flash->summary.set(summary);
    ASSERT_TRUE(rig.home->flashToday().has_value());
    EXPECT_EQ(rig.home->flashToday()->subjects, 6);
    EXPECT_EQ(rig.home->flashToday()->done, 1);
    ASSERT_TRUE(rig.home->flashSummary().has_value());
    EXPECT_EQ(rig.home->flashSummary()->streakDays, 4);
    EXPECT_EQ(rig.home->flashReadyLine(), QStringLiteral("4 topics ready for their tests"));

    rig.flash->today.set(std::nullopt);
    rig.flash->summary.set(std::nullopt);
    EXPECT_FALSE(rig.home->flashToday().has_value());
    EXPECT_FALSE(rig.home->flashSummary().has_value());
    EXPECT_FALSE(rig.home->flashReadyLine().has_value());
}
