// The notification centre: the relative times as one table, which links open, the icons of the
// types, opening a notification (read mark, score change, link) over a held transport, "Mark all
// read" when the unread ones lie beyond the first page, the service-team card's switch, and the
// screen over the demo.
#include "app/core/notifications/notification_service.h"
#include "app/core/seams/score_change_hook.h"
#include "app/features/notifications/bindings/notifications_binding.h"
#include "app/features/notifications/controllers/notifications_controller.h"
#include "app/features/notifications/views/notifications_view.h"
#include "notices_rig.h"
#include "notices_screen_rig.h"
#include "platform/state/registry.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/notifications_api.h"
#include "widgets/qm_icon_names.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::NotificationsController;
using qm::test::HeldTransport;

TEST(NotificationTimes, AreRelativeForAWeekThenADate)
{
    const QDateTime now = QDateTime(QDate(2025, 3, 12), QTime(10, 0), Qt::LocalTime).toUTC();
    struct Case
    {
        qint64 secondsAgo;
        QString text;
    };
    const qint64 m = 60, h = 3600, d = 86400;
    const std::vector<Case> cases{
        {30, u"Just now"_s},     {59, u"Just now"_s},           {m, u"1m ago"_s},
        {59 * m, u"59m ago"_s},  {60 * m, u"1h ago"_s},         {23 * h + 59 * m, u"23h ago"_s},
        {24 * h, u"1d ago"_s},   {6 * d + 23 * h, u"6d ago"_s}, {7 * d, u"5/3/2025"_s},
        {-2 * m, u"Just now"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotificationsController::relative(now.addSecs(-c.secondsAgo), now), c.text) << c.secondsAgo;
    EXPECT_EQ(NotificationsController::relative(std::nullopt, now), QString());
    EXPECT_EQ(NotificationsController::relative(now.addYears(-1), now), u"12/3/2024"_s);
}

TEST(NotificationLinks, OpenOnlyAsKnownInAppPaths)
{
    auto known = [](const QString& path) {
        return path == u"/home/tests"_s || path.startsWith(u"/home/notices/"_s) || path == u"/login"_s ||
               path.startsWith(u"/review/"_s);
    };
    struct Case
    {
        QString link;
        bool opens;
    };
    for (const Case& c :
         {Case{u"/home/tests"_s, true}, Case{u"/home/notices/n1"_s, true}, Case{u"/home/nowhere"_s, false},
          Case{u"https://quillmere.test/home/tests"_s, false}, Case{u"quillmere://home/tests"_s, false},
          Case{u"/login"_s, false}, Case{u"/review/ABC123"_s, false}, Case{u"home/tests"_s, false},
          Case{QString(), false}})
        EXPECT_EQ(NotificationsController::linkOpens(c.link, known), c.opens) << c.link.toStdString();
    EXPECT_FALSE(NotificationsController::linkOpens(u"/home/tests"_s, {}));
}

TEST(NotificationLooks, FollowTheTypeAndFallBackToTheBell)
{
    // Each type's icon by the name it is described with, looked up in the kit's one name table.
    using T = qm::NotificationTone;
    struct Case
    {
        const char* type;
        const char* icon;
        T tone;
    };
    const Case cases[] = {
        {"GENERATION_READY", "auto_awesome, outlined", T::success},
        {"GENERATION_FAILED", "error_outline", T::error},
        {"GENERATION_APPROVED", "check_circle_outline", T::success},
        {"GENERATION_DENIED", "cancel, outlined", T::attention},
        {"DISPUTE_ESCALATED", "gavel, outlined", T::attention},
        {"DISPUTE_RESOLVED", "verified, outlined", T::success},
        {"GROUP_TEST_PUBLISHED", "quiz, outlined", T::information},
        {"DISPUTE_ASSIGNED", "gavel, outlined", T::attention},
        {"DATA_EXPORT_READY", "download, outlined", T::success},
        {"DATA_EXPORT_FAILED", "error_outline", T::error},
        {"STUDY_TEST_READY", "assignment_turned_in, outlined", T::information},
        {"STUDY_TEST_DUE", "schedule, outlined", T::attention},
        {"STUDY_OFF_TRACK", "trending_down, outlined", T::attention},
        {"STUDY_PASSED", "check_circle_outline", T::success},
        {"STUDY_PLAN_COMPLETED", "emoji_events, outlined", T::success},
        {"CHAT_DIRECT", "mail_outline", T::information},
        {"CHAT_TUTOR_TAG", "back_hand, outlined", T::information},
        {"CHAT_MENTION", "alternate_email", T::information},
        {"CHAT_REPORTED", "flag, outlined", T::attention},
        {"QUESTION_FIX_PROPOSED", "rule, outlined", T::attention},
        {"QUESTION_FIX_DECIDED", "fact_check, outlined", T::information},
        {"VERIFICATION_PENDING", "verified, outlined", T::attention},
        {"PROGRAMME_REQUESTED", "playlist_add, outlined", T::attention},
        {"CLASS_REQUESTED", "playlist_add, outlined", T::attention},
        {"QUESTION_REMOVAL_REQUESTED", "delete_sweep, outlined", T::attention},
        {"GENERATION_APPROVAL_REQUESTED", "auto_awesome, outlined", T::attention},
        {"LIBRARY_OFFER_PENDING", "library_add, outlined", T::attention},
        {"VETTING_PENDING", "fact_check, outlined", T::attention},
        {"SCORE_CHANGED", "published_with_changes, outlined", T::information},
        {"CLASS_SCORES_CHANGED", "published_with_changes, outlined", T::information},
        {"CLASS_NOTICE", "campaign, outlined", T::information},
        {"ADMIN_ALERT", "shield, outlined", T::attention},
        {"ADMIN_INBOX_REPLY", "forum, outlined", T::information},
        {"ADMIN_INBOX_ANSWER", "forum, outlined", T::information},
        {"DISPUTE_MESSAGE", "chat, outlined", T::information},
        {"TOPIC_TESTS_TO_CHECK", "fact_check, outlined", T::attention},
        {"CLASS_MEMBER_REMOVED", "person_remove, outlined", T::attention},
        {"CLASS_MEMBER_REMOVED_STAFF", "person_remove, outlined", T::attention},
        {"SOMETHING_NEW", "notifications, outlined", T::information},
        {"", "notifications, outlined", T::information},
    };
    for (const Case& c : cases) {
        const qm::QMIconKind icon = qm::iconNamed(QString::fromLatin1(c.icon));
        ASSERT_NE(icon, qm::QMIconKind::none) << c.icon << " is not in the kit's name table";
        const qm::NotificationLook look = NotificationsController::lookOf(QString::fromLatin1(c.type));
        EXPECT_EQ(look.icon, icon) << c.type;
        EXPECT_EQ(look.tone, c.tone) << c.type;
    }
    EXPECT_EQ(NotificationsController::lookOf(std::nullopt).icon, qm::QMIconKind::notifications);
    EXPECT_EQ(NotificationsController::lookOf(std::nullopt).tone, T::information);
}

class CountingScores : public qm::ScoreChangeHook
{
public:
    int forgets = 0;
    QCoro::Task<> forgetRemarkedScores() override
    {
        ++forgets;
        co_return;
    }
};

QByteArray notificationJson(const QByteArray& id, const QByteArray& type, bool read, const QByteArray& link)
{
    QByteArray json = "{";
    if (!id.isEmpty()) json += "\"id\":\"" + id + "\",";
    json += "\"type\":\"" + type + "\",\"title\":\"T " + id + "\",\"read\":" + (read ? "true" : "false") +
            ",\"linkRoute\":\"" + link + "\",\"createdAt\":\"2026-03-01T08:00:00Z\"}";
    return json;
}

QByteArray notificationPage(const QByteArrayList& items, int totalPages = 1)
{
    return "{\"items\":[" + items.join(",") +
           "],\"page\":0,\"size\":20,\"totalPages\":" + QByteArray::number(totalPages) + "}";
}

class Centre : public ::testing::Test
{
protected:
    std::shared_ptr<HeldTransport> net = std::make_shared<HeldTransport>();
    std::shared_ptr<CountingScores> scores = std::make_shared<CountingScores>();
    qm::ServiceRegistry registry;
    QStringList opened;
    bool messagesOn = true;

    std::shared_ptr<NotificationsController> open()
    {
        net->on("GET", "/api/v1/me/quillmere-messages/summary",
                QByteArray("{\"exists\":true,\"unread\":true}"));
        qm::NotificationsController::Options options;
        options.notifications =
            std::make_shared<qm::NotificationService>(std::make_shared<qm::api::NotificationsApi>(net));
        options.scoreChanges = scores;
        options.notices = qm::test::noticesOver(net);
        options.messagesSwitch = [this] { return messagesOn; };
        options.knownRoute = [](const QString& path) { return path != u"/home/nowhere"_s; };
        options.openRoute = [this](const QString& path) { opened << path; };
        options.registry = &registry;
        registry.lazyPut<NotificationsController>(
            [options] { return std::make_shared<NotificationsController>(options); });
        auto c = registry.find<NotificationsController>();
        EXPECT_TRUE(qm::test::spinUntil([&] { return !c->loading() && !c->items().empty(); }));
        return c;
    }
    const qm::api::Notification& item(NotificationsController& c, const QString& id)
    {
        static qm::api::Notification none;
        for (const auto& n : c.list().value.value())
            if (n.id == id) return n;
        return none;
    }
};

TEST_F(Centre, OpeningMarksReadFirstThenOpensTheLink)
{
    net->on("GET", "/api/v1/notifications",
            notificationPage({notificationJson("n1", "CLASS_NOTICE", false, "/home/notices/x"),
                              notificationJson("n2", "SCORE_CHANGED", true, "/home/tests"),
                              notificationJson("", "CLASS_NOTICE", false, "/home/tests"),
                              notificationJson("n4", "CHAT_DIRECT", false, "/home/nowhere"),
                              notificationJson("n5", "CHAT_DIRECT", false, "")}));
    net->on("POST", "/api/v1/notifications/", QByteArray());
    auto c = open();
    EXPECT_EQ(scores->forgets, 0); // the unread ones hold no score change

    // Unread: read at once, the link only after the read request answered.
    net->hold("POST", "/api/v1/notifications/n1/read");
    c->launch(c->open(item(*c, u"n1"_s)));
    ASSERT_TRUE(qm::test::spinUntil([&] { return net->heldCount() == 1; }));
    EXPECT_TRUE(item(*c, u"n1"_s).read.value_or(false));
    EXPECT_TRUE(opened.isEmpty());
    net->release("POST", "/api/v1/notifications/n1/read");
    ASSERT_TRUE(qm::test::spinUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened.last(), u"/home/notices/x"_s);

    // Read score change: no read request, the scores are forgotten, the link opens.
    c->launch(c->open(item(*c, u"n2"_s)));
    ASSERT_TRUE(qm::test::spinUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(net->count("POST", "/api/v1/notifications/n2"), 0);
    EXPECT_EQ(scores->forgets, 1);

    // Without an id: no read request, the link still opens.
    c->openAt(2);
    ASSERT_TRUE(qm::test::spinUntil([&] { return opened.size() == 3; }));
    EXPECT_EQ(net->count("POST", "/api/v1/notifications/"), 1);

    // An unknown link and an empty one: marked read, nothing opens.
    c->launch(c->open(item(*c, u"n4"_s)));
    c->launch(c->open(item(*c, u"n5"_s)));
    ASSERT_TRUE(qm::test::spinUntil([&] { return net->count("POST", "/api/v1/notifications/") == 3; }));
    qm::test::spin(20);
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(item(*c, u"n4"_s).read.value_or(false));
    EXPECT_TRUE(item(*c, u"n5"_s).read.value_or(false));
    EXPECT_EQ(c->items().size(), 5u);
}

TEST_F(Centre, AFailedReadMarkStillOpensAndStaysRead)
{
    net->on("GET", "/api/v1/notifications",
            notificationPage({notificationJson("n1", "CLASS_NOTICE", false, "/home/tests")}));
    net->on("POST", "/api/v1/notifications/n1/read",
            [](const qm::api::ApiRequest&) { return HeldTransport::error(503, "DOWN", "Resting."); });
    auto c = open();
    c->openAt(0);
    ASSERT_TRUE(qm::test::spinUntil([&] { return opened.size() == 1; }));
    EXPECT_TRUE(item(*c, u"n1"_s).read.value_or(false));
    EXPECT_FALSE(c->canMarkAllRead());
}

TEST_F(Centre, AFreshPageWithAnUnreadScoreChangeForgetsTheScores)
{
    net->on("GET", "/api/v1/notifications",
            notificationPage({notificationJson("n1", "CLASS_SCORES_CHANGED", false, "/home/tests")}));
    auto c = open();
    ASSERT_TRUE(qm::test::spinUntil([&] { return scores->forgets >= 1; }));
    EXPECT_TRUE(c->canMarkAllRead());
}

TEST_F(Centre, MarkAllReadIsOffWhenTheUnreadOnesLieBeyondTheFirstPage)
{
    QByteArrayList read;
    for (int i = 0; i < 20; ++i)
        read << notificationJson("r" + QByteArray::number(i), "CHAT_DIRECT", true, "/home/chat");
    net->on("GET", "/api/v1/notifications", notificationPage(read, 2));
    auto c = open();
    EXPECT_EQ(c->items().size(), 20u);
    EXPECT_FALSE(c->canMarkAllRead());
}

TEST_F(Centre, MarkAllReadReloadsAndAFailureShowsInPlaceOfTheList)
{
    net->on("GET", "/api/v1/notifications",
            notificationPage({notificationJson("n1", "CHAT_DIRECT", false, "")}));
    net->on("POST", "/api/v1/notifications/read-all",
            [](const qm::api::ApiRequest&) { return HeldTransport::error(503, "DOWN", "Resting."); });
    auto c = open();
    c->launch(c->markAllRead());
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->error().has_value(); }));
    EXPECT_FALSE(c->isEmpty());
    net->on("POST", "/api/v1/notifications/read-all", QByteArray("{\"count\":0}"));
    net->on("GET", "/api/v1/notifications",
            notificationPage({notificationJson("n1", "CHAT_DIRECT", true, "")}));
    const int lists = net->count("GET", "/api/v1/notifications?");
    c->launch(c->markAllRead());
    ASSERT_TRUE(qm::test::spinUntil([&] { return !c->canMarkAllRead() && !c->markingAll(); }));
    EXPECT_GT(net->count("GET", "/api/v1/notifications?"), lists);
    EXPECT_FALSE(c->error());
}

TEST_F(Centre, TheCardNeedsTheSwitchAndAnExistingConversation)
{
    net->on("GET", "/api/v1/notifications",
            notificationPage({notificationJson("n1", "CHAT_DIRECT", false, "")}));
    messagesOn = false;
    auto c = open();
    qm::test::spin(20);
    EXPECT_EQ(net->count("GET", "/api/v1/me/quillmere-messages/summary"), 0);
    EXPECT_FALSE(c->showQuillmereCard());
    messagesOn = true;
    c->launch(c->loadQuillmereCard());
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->showQuillmereCard(); }));
    net->on("GET", "/api/v1/me/quillmere-messages/summary", QByteArray("{\"exists\":false}"));
    c->launch(c->loadQuillmereCard());
    ASSERT_TRUE(qm::test::spinUntil([&] { return !c->showQuillmereCard(); }));
    net->on("GET", "/api/v1/me/quillmere-messages/summary",
            [](const qm::api::ApiRequest&) { return HeldTransport::error(503, "DOWN", "Resting."); });
    c->launch(c->loadQuillmereCard());
    ASSERT_TRUE(qm::test::spinUntil([&] { return !c->quillmereCard().has_value(); }));
}

class CentreScreen : public qm::test::NoticesScreens
{
protected:
    std::vector<qm::RouteEntry> routes() override
    {
        auto entries = NoticesScreens::routes();
        entries.push_back(qm::test::noticeRoute<qm::NotificationsBinding, qm::NotificationsView>(
            qm::Routes::notifications));
        entries.push_back(qm::test::standIn(qm::Routes::tests));
        return entries;
    }
};

TEST_F(CentreScreen, ListsFiltersOpensAndMarksAllRead)
{
    ASSERT_TRUE(screen.open(qm::Routes::notifications));
    ASSERT_TRUE(screen.waitFor("notification-demo-n1"));
    ASSERT_TRUE(screen.waitFor("quillmere-card"));
    EXPECT_TRUE(screen.find("notifications-mark-all")->isEnabled());
    qm::test::letAnimationsEnd();
    screen.shotSet(shotName(u"notification-centre"_s));
    ASSERT_TRUE(screen.click("notifications-filter-unread"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !screen.find("notification-demo-t1") && screen.find("notification-demo-n1"); }));
    ASSERT_TRUE(screen.click("notification-demo-n1"));
    ASSERT_TRUE(screen.waitFor("stand-in"));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/notifications/demo-n1/read").size(), 1u);
    ASSERT_TRUE(screen.open(qm::Routes::notifications));
    ASSERT_TRUE(screen.waitFor("notification-demo-n2"));
    ASSERT_TRUE(screen.click("notifications-mark-all"));
    ASSERT_TRUE(screen.waitForEnabled("notifications-mark-all", false));
    ASSERT_TRUE(screen.click("notifications-filter-unread"));
    ASSERT_TRUE(screen.waitFor("notifications-empty"));
}

} // namespace
