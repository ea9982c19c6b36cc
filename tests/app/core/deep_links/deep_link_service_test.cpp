// Deep links: which page a link opens, which invite token it carries (and which it refuses),
// what is logged, the cold-start read and its one-time hand-out, the link stream, and the
// deferral while the splash or the lock screen is on top.
#include "app/core/deep_links/deep_link_service.h"

#include "log_capture.h"
#include "qt_printers.h"
#include "task_probe.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

using qm::DeepLinkService;
using qm::ManualDeepLinkSource;
using qm::testing::LogCapture;
using qm::testing::watch;

std::optional<QString> routeOf(const char* link)
{
    return DeepLinkService::openRouteFor(QUrl(QString::fromUtf8(link)));
}

std::optional<QString> tokenOf(const char* link)
{
    return DeepLinkService::extractInviteToken(QUrl(QString::fromUtf8(link)));
}

struct RouteCase
{
    const char* link;
    std::optional<QString> route;
};

TEST(DeepLinkRoutes, PageLinksOpenTheirRoutes)
{
    const RouteCase cases[] = {
        {"quillmere://open", QStringLiteral("/home/feed")},
         {"quillmere://open/", QStringLiteral("/home/feed")},
          {"quillmere://open/home", QStringLiteral("/home/feed")},
           {"quillmere://open/pending-tests", QStringLiteral("/home/feed")},
            {"quillmere://open/manage", QStringLiteral("/home/manage")},
             {"quillmere://open/notifications", QStringLiteral("/home/notifications")},
              {"quillmere://open/timetable", QStringLiteral("/home/timetable")},
               {"quillmere://open/timetable?date=2025-03-07",
                QStringLiteral("/home/timetable?date=2025-03-07")},
                {"quillmere://open/timetable?date=7-3-2025", QStringLiteral("/home/timetable")},
                 // Only plain ASCII digits, and nothing after the day (no new line, no extra query).
                 {"quillmere://open/timetable?date=2025-03-07%0A", QStringLiteral("/home/timetable")},
                  {"quillmere://open/timetable?date=2025-03-07%26x%3D1", QStringLiteral("/home/timetable")},
                   {"quillmere://open/timetable?date=%D9%A2%D9%A0%D9%A2%D9%A5-03-07",
                    QStringLiteral("/home/timetable")},
                    {"quillmere://open/somethingElse", std::nullopt},
                    {"quillmere://open/Manage", std::nullopt}, {"quillmere://other/manage", std::nullopt},
                    {"https://quillmere.app/open/manage", std::nullopt},
                    {"quillmere://invite/abcdefgh", std::nullopt},
                  };
    for (const RouteCase& c : cases)
        EXPECT_EQ(routeOf(c.link), c.route) << c.link;
}

TEST(DeepLinkRoutes, AttentionKindsOpenTheirQueues)
{
    const RouteCase cases[] = {
        {"quillmere://open/attention/disputes", QStringLiteral("/home/sme/queue")},
         {"quillmere://open/attention/tutorDisputes", QStringLiteral("/home/tutor/disputes")},
          {"quillmere://open/attention/questionFixes", QStringLiteral("/home/question-fixes")},
           {"quillmere://open/attention/chatReports", QStringLiteral("/home/chat/moderation")},
            {"quillmere://open/attention/profileReports", QStringLiteral("/home/chat/moderation")},
             {"quillmere://open/attention/verification", QStringLiteral("/home/admin/verification-queue")},
              {"quillmere://open/attention/programmeRequests",
               QStringLiteral("/home/admin/programme-requests")},
               {"quillmere://open/attention/classRequests", QStringLiteral("/home/admin/class-requests")},
                {"quillmere://open/attention/smeRequests", QStringLiteral("/home/admin/sme-requests")},
                 {"quillmere://open/attention/expertInterests",
                  QStringLiteral("/home/admin/expert-interest")},
                  {"quillmere://open/attention/questionRemovals",
                   QStringLiteral("/home/admin/question-removals")},
                   {"quillmere://open/attention/generationApprovals",
                    QStringLiteral("/home/admin/generation-approvals")},
                    {"quillmere://open/attention/tutorGaps", QStringLiteral("/home/admin/tutor-gaps")},
                     {"quillmere://open/attention/unknown", QStringLiteral("/home/feed")},
                      {"quillmere://open/attention/disputes2", QStringLiteral("/home/feed")},
                       {"quillmere://open/attention", QStringLiteral("/home/feed")},
                      };
    for (const RouteCase& c : cases)
        EXPECT_EQ(routeOf(c.link), c.route) << c.link;
}

struct TokenCase
{
    const char* link;
    std::optional<QString> token;
};

TEST(DeepLinkInvites, TokensComeFromTheInviteHostOrTheSegmentAfterInvite)
{
    const QString token = QStringLiteral("Ab3_x-9Zq");
    const TokenCase cases[] = {
        {"quillmere://invite/Ab3_x-9Zq", token},
        {"quillmere://invite/Ab3_x-9Zq/more", token},
        {"https://quillmere.app/invite/Ab3_x-9Zq", token},
        {"https://quillmere.app/g/invite/Ab3_x-9Zq?from=mail", token},
        {"http://localhost:8080/invite/Ab3_x-9Zq", token},
        {"https://quillmere.app/invite/Ab3_x-9Zq/invite/Other123", token},
        {"quillmere://invite", std::nullopt},
        {"quillmere://invite/", std::nullopt},
        {"https://quillmere.app/invite", std::nullopt},
        {"https://quillmere.app/invite/", std::nullopt},
        {"https://quillmere.app/invites/Ab3_x-9Zq", std::nullopt},
        {"https://quillmere.app/Ab3_x-9Zq", std::nullopt},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(tokenOf(c.link), c.token) << c.link;
}

TEST(DeepLinkInvites, OnlyPlainTokensOfEightOrMoreCharactersAreAccepted)
{
    const TokenCase cases[] = {
        {"quillmere://invite/abcdefgh", QStringLiteral("abcdefgh")},
         {"quillmere://invite/abcdefg", std::nullopt}, {"quillmere://invite/abcd.efgh", std::nullopt},
         // Encoded characters that would change the group-join path are refused, not passed on.
         {"quillmere://invite/abcdefgh%2F..%2Fhome", std::nullopt},
         {"quillmere://invite/abcdefgh%3Fx%3D1", std::nullopt},
         {"quillmere://invite/abcdefgh%23top", std::nullopt},
         {"quillmere://invite/abcd%20efgh", std::nullopt},
         {"quillmere://invite/%C3%A9abcdefgh", std::nullopt},
         {"https://quillmere.app/invite/..", std::nullopt},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(tokenOf(c.link), c.token) << c.link;
}

TEST(DeepLinkInvites, LoggedLinksNeverShowTheTokenOrQueryValues)
{
    const struct
    {
        const char* link;
        QString logged;
    } cases[] = {
        {"quillmere://invite/SecretToken123", QStringLiteral("quillmere://invite/<redacted>")},
         {"https://user:pw@quillmere.app/g/invite/SecretToken123?ref=SecretToken123#frag",
          QStringLiteral("https://quillmere.app/g/invite/<redacted>?ref=<redacted>")},
          {"quillmere://open/timetable?date=2025-03-07",
           QStringLiteral("quillmere://open/timetable?date=2025-03-07")},
           {"quillmere://open/timetable?date=bad&key=secret",
            QStringLiteral("quillmere://open/timetable?date=<redacted>&key=<redacted>")},
            {"quillmere://open/manage", QStringLiteral("quillmere://open/manage")},
           };
    for (const auto& c : cases) {
        const QString logged = DeepLinkService::redacted(QUrl(QString::fromUtf8(c.link)));
        EXPECT_EQ(logged, c.logged) << c.link;
        EXPECT_FALSE(logged.contains(QStringLiteral("SecretToken123"))) << c.link;
    }
}

// The service over a hand-driven link source, a settable top route and a record of what it opened.
class DeepLinkServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeepLinkService::Options options;
        options.source = source;
        options.currentRoute = [this] { return top; };
        options.open = [this](const QString& route) { opened.append(route); };
        service = std::make_unique<DeepLinkService>(options);
    }

    void deliver(const char* link) { source->deliver(QUrl(QString::fromUtf8(link))); }

    std::shared_ptr<ManualDeepLinkSource> source = std::make_shared<ManualDeepLinkSource>();
    QString top = QStringLiteral("/home/feed");
    QStringList opened;
    std::unique_ptr<DeepLinkService> service;
};

TEST_F(DeepLinkServiceTest, StreamLinksOpenPagesAndGroupJoinRoutes)
{
    watch(service->start());
    deliver("quillmere://open/manage");
    deliver("quillmere://invite/Ab3_x-9Zq");
    deliver("https://quillmere.app/g/invite/Ab3_x-9Zq");
    deliver("https://quillmere.app/g/invite");
    deliver("quillmere://open/somethingElse");
    deliver("quillmere://invite/bad.token");
    EXPECT_EQ(opened, (QStringList{QStringLiteral("/home/manage"),
                                                  QStringLiteral("/invite/Ab3_x-9Zq"),
                                                                 QStringLiteral("/invite/Ab3_x-9Zq")}));
}

TEST_F(DeepLinkServiceTest, ReceivedLinksAreLoggedRedactedAndStreamErrorsDoNotEndTheStream)
{
    LogCapture log(QStringLiteral("DeepLinkService.info=true"));
    watch(service->start());
    deliver("quillmere://invite/SecretToken123");
    source->deliverError(std::make_exception_ptr(std::runtime_error("pipe broke")));
    deliver("quillmere://open/manage");

    EXPECT_EQ(log.texts(
        QtInfoMsg, QStringLiteral("DeepLinkService")),
        (QStringList{QStringLiteral("Received deep link: quillmere://invite/<redacted>"),
                                    QStringLiteral("Received deep link: quillmere://open/manage")}));
    const QStringList warnings = log.texts(QtWarningMsg, QStringLiteral("DeepLinkService"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("Deep link stream error")));
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("pipe broke")));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last(), QStringLiteral("/home/manage"));
}

TEST_F(DeepLinkServiceTest, LinksWhileTheSplashOrLockIsShownAreKeptTheLatestWinning)
{
    for (const QString& holding : {QStringLiteral("/splash"), QStringLiteral("/lock")}) {
        top = holding;
        watch(service->start());
        deliver("quillmere://open/manage");
        deliver("quillmere://open/timetable?date=2025-03-07");
        EXPECT_TRUE(opened.isEmpty()) << holding.toStdString();
        auto taken = watch(service->takePendingOpenRoute());
        ASSERT_TRUE(taken->succeeded());
        EXPECT_EQ(*taken->value, std::optional<QString>(QStringLiteral("/home/timetable?date=2025-03-07")));
        auto again = watch(service->takePendingOpenRoute());
        EXPECT_EQ(*again->value, std::nullopt);
    }
}

TEST_F(DeepLinkServiceTest, ALinkArrivingAfterTheSplashTookItsRouteIsOfferedWhenTheSplashGoes)
{
    top = QStringLiteral("/splash");
    watch(service->start());
    auto taken = watch(service->takePendingOpenRoute());
    ASSERT_TRUE(taken->succeeded());
    deliver("quillmere://open/manage"); // the decision is still running
    EXPECT_TRUE(opened.isEmpty());

    top = QStringLiteral("/home/feed");
    service->onRouteChanged(top);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/home/manage")});
    EXPECT_EQ(service->pendingRoute(), std::nullopt);
}

TEST_F(DeepLinkServiceTest, ARouteKeptDuringTheLockIsNotOpenedWhenTheUserLeavesForTheSignInPage)
{
    top = QStringLiteral("/lock");
    watch(service->start());
    service->onRouteChanged(top);
    deliver("quillmere://open/manage");
    top = QStringLiteral("/login");
    service->onRouteChanged(top);
    EXPECT_TRUE(opened.isEmpty());
    // The splash handing over to the lock screen keeps it too.
    top = QStringLiteral("/splash");
    service->onRouteChanged(top);
    deliver("quillmere://open/notifications");
    top = QStringLiteral("/lock");
    service->onRouteChanged(top);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(service->pendingRoute(), std::optional<QString>(QStringLiteral("/home/notifications")));
}

TEST_F(DeepLinkServiceTest, AScreenThatShowsTheRouteInPlaceKeepsItFromBeingPushed)
{
    watch(service->start());
    QStringList shownInPlace;
    qm::Disposer declines = DeepLinkService::addInPlaceHandler([](const QString&) { return false; });
    qm::Disposer timetable = DeepLinkService::addInPlaceHandler([&shownInPlace](const QString& route) {
        if (!route.startsWith(QStringLiteral("/home/timetable"))) return false;
        shownInPlace.append(route);
        return true;
    });
    deliver("quillmere://open/timetable?date=2025-03-07");
    deliver("quillmere://open/manage");
    EXPECT_EQ(shownInPlace, QStringList{QStringLiteral("/home/timetable?date=2025-03-07")});
    EXPECT_EQ(opened, QStringList{QStringLiteral("/home/manage")});

    timetable();
    declines();
    EXPECT_EQ(DeepLinkService::inPlaceHandlerCount(), 0u);
    deliver("quillmere://open/timetable");
    EXPECT_EQ(opened.last(), QStringLiteral("/home/timetable"));
}

TEST_F(DeepLinkServiceTest, TheColdStartLinkGivesItsTokenOnceAndItsRepeatOnTheStreamIsIgnoredOnce)
{
    LogCapture log(QStringLiteral("DeepLinkService.info=true"));
    source->setInitialLink(QUrl(QStringLiteral("quillmere://invite/Ab3_x-9Zq")));
    top = QStringLiteral("/splash");
    watch(service->start());

    auto first = watch(service->takeInitialInviteToken());
    auto second = watch(service->takeInitialInviteToken());
    EXPECT_EQ(*first->value, std::optional<QString>(QStringLiteral("Ab3_x-9Zq")));
    EXPECT_EQ(*second->value, std::nullopt);
    EXPECT_TRUE(
        log.texts(QtInfoMsg).contains(QStringLiteral("Cold-start deep link: quillmere://invite/<redacted>")));

    top = QStringLiteral("/home/feed");
    deliver("quillmere://invite/Ab3_x-9Zq"); // the platform's second delivery
    EXPECT_TRUE(opened.isEmpty());
    deliver("quillmere://invite/Ab3_x-9Zq"); // the user opens it again
    EXPECT_EQ(opened, QStringList{QStringLiteral("/invite/Ab3_x-9Zq")});
}

// A source whose initial link arrives only when the test says so.
struct SlowWait
{
    bool* ready;
    std::coroutine_handle<>* waiting;
    bool await_ready() const { return *ready; }
    void await_suspend(std::coroutine_handle<> h) { *waiting = h; }
    void await_resume() const {}
};

class SlowSource : public qm::DeepLinkSource
{
public:
    QCoro::Task<std::optional<QUrl>> initialLink() override
    {
        SlowWait wait{&_ready, &_waiting};
        co_await wait;
        co_return QUrl(QStringLiteral("quillmere://open/notifications"));
    }
    qm::Disposer listen(LinkListener, ErrorListener) override
    {
        return [] {};
    }
    void arrive()
    {
        _ready = true;
        if (_waiting) std::exchange(_waiting, nullptr).resume();
    }

private:
    bool _ready = false;
    std::coroutine_handle<> _waiting;
};

TEST_F(DeepLinkServiceTest, ThePendingRouteWaitsForASlowColdStartRead)
{
    auto slow = std::make_shared<SlowSource>();
    DeepLinkService::Options options;
    options.source = slow;
    options.currentRoute = [] { return QStringLiteral("/splash"); };
    options.open = [this](const QString& route) { opened.append(route); };
    DeepLinkService links(options);
    watch(links.start());

    auto token = watch(links.takeInitialInviteToken());
    auto route = watch(links.takePendingOpenRoute());
    EXPECT_FALSE(route->done);
    EXPECT_FALSE(token->done);
    slow->arrive();
    ASSERT_TRUE(route->succeeded());
    EXPECT_EQ(*route->value, std::optional<QString>(QStringLiteral("/home/notifications")));
    EXPECT_EQ(*token->value, std::nullopt);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DeepLinkServiceTest, AFailingColdStartReadGivesNothingAndIsLogged)
{
    LogCapture log;
    source->failInitialLink(std::make_exception_ptr(std::runtime_error("no plugin")));
    watch(service->start());
    auto token = watch(service->takeInitialInviteToken());
    auto route = watch(service->takePendingOpenRoute());
    ASSERT_TRUE(token->succeeded());
    ASSERT_TRUE(route->succeeded());
    EXPECT_EQ(*token->value, std::nullopt);
    EXPECT_EQ(*route->value, std::nullopt);
    const QStringList warnings = log.texts(QtWarningMsg, QStringLiteral("DeepLinkService"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("Failed to read initial deep link")));
}

TEST_F(DeepLinkServiceTest, StartingTwiceReadsAndListensOnce)
{
    source->setInitialLink(QUrl(QStringLiteral("quillmere://invite/Ab3_x-9Zq")));
    watch(service->start());
    watch(service->start());
    EXPECT_EQ(source->listenerCount(), 1);
    auto token = watch(service->takeInitialInviteToken());
    EXPECT_EQ(*token->value, std::optional<QString>(QStringLiteral("Ab3_x-9Zq")));
    service.reset();
    EXPECT_EQ(source->listenerCount(), 0);
}

} // namespace
