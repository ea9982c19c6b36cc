// The banners and indicators over every page: their wording tables, that each follows its
// service (and shows nothing without it), the generation pill's forms and the summary's ages on
// a fake clock, and the refresh line's flags.
#include "app/core/frame/generation_indicator.h"
#include "app/core/frame/generation_summary_dialog.h"
#include "app/core/frame/misconfigured_base_url_banner.h"
#include "app/core/frame/offline_banner.h"
#include "app/core/frame/page_frame.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/http/api_http_client.h"
#include "platform/state/clock.h"

#include "frame_fixture.h"

#include <QLoggingCategory>

#include <chrono>
#include <vector>

namespace qm::frametest {
namespace {

using namespace std::chrono_literals;

class BannersTest : public FrameTest
{};

TEST(OfflineBannerLabel, AgeWording)
{
    struct Case
    {
        std::optional<std::chrono::milliseconds> age;
        QString text;
    };
    const Case cases[] = {
        {std::nullopt, u"Offline - showing saved data"_s},
        {0ms, u"Offline - showing data saved just now"_s},
        {30s, u"Offline - showing data saved just now"_s},
        {59'999ms, u"Offline - showing data saved just now"_s},
        {1min, u"Offline - showing data saved 1m ago"_s},
        {59min + 59s, u"Offline - showing data saved 59m ago"_s},
        {60min, u"Offline - showing data saved 1h ago"_s},
        {23h + 59min, u"Offline - showing data saved 23h ago"_s},
        {24h, u"Offline - showing data saved 1d ago"_s},
        {72h + 5h, u"Offline - showing data saved 3d ago"_s},
        {-5s, u"Offline - showing data saved just now"_s}, // a clock step back is no future age
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfflineBanner::label(c.age), c.text) << (c.age ? c.age->count() : -1);
}

TEST_F(BannersTest, OfflineBannerFollowsTheNetworkStatus)
{
    OfflineBanner missing(nullptr, &registry);
    EXPECT_FALSE(missing.isVisibleTo(nullptr));

    auto status = withNetworkStatus();
    OfflineBanner banner(nullptr, &registry);
    EXPECT_FALSE(banner.isShowing());
    status->markServedFromStaleCache(12min);
    settle();
    EXPECT_TRUE(banner.isShowing());
    EXPECT_EQ(banner.text(), u"Offline - showing data saved 12m ago"_s);
    status->markOnline();
    settle();
    EXPECT_FALSE(banner.isShowing());
    EXPECT_TRUE(banner.text().isEmpty());
}

TEST(AddressBanner, ShowsOnlyForLocalAddressesWithTheAddressInItsMessage)
{
    struct Case
    {
        QString url;
        bool shows;
    };
    const Case cases[] = {
        {u"http://127.0.0.1:18480"_s, true},
        {u"http://localhost:8080/api"_s, true},
        {u"http://[::1]:8080"_s, true},
        {u"http://0.0.0.0"_s, true},
        {u"https://api.quillmere.example"_s, false},
        {u"http://127.0.0.2"_s, false},
        {u"not a url"_s, false},
    };
    for (const Case& c : cases) {
        // A release build.
        MisconfiguredBaseUrlBanner banner(nullptr, c.url, false);
        EXPECT_EQ(banner.isShowing(), c.shows) << c.url.toStdString();
        EXPECT_EQ(banner.text(), c.shows ? MisconfiguredBaseUrlBanner::message(c.url) : QString());
        // The development build points at the local demo service on purpose: no strip.
        MisconfiguredBaseUrlBanner development(nullptr, c.url, true);
        EXPECT_FALSE(development.isShowing()) << c.url.toStdString();
        EXPECT_TRUE(development.text().isEmpty());
        EXPECT_EQ(development.heightForWidth(1280), 0);
    }
    EXPECT_EQ(
        MisconfiguredBaseUrlBanner::message(u"http://localhost"_s),
        u"This build points at a local address (http://localhost) and cannot reach the Quillmere server. "
        u"It was packaged without the backend URL — reinstall a correctly built version."_s);
}

// The log line about a local built-in address: informational in the development build, critical
// in a release build, none for a real address.
TEST(AddressBanner, TheLogSaysWhichBuildPointsAtTheLocalMachine)
{
    struct Logged
    {
        QtMsgType type;
        QString text;
    };
    static std::vector<Logged> logged;
    logged.clear();
    QLoggingCategory::setFilterRules(u"ApiHttpClient.info=true"_s);
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (QLatin1String(context.category) == QLatin1String("ApiHttpClient"))
                logged.push_back({type, text});
        });
    reportBuiltInBaseUrl(u"http://127.0.0.1:18480"_s, true);
    reportBuiltInBaseUrl(u"http://127.0.0.1:18480"_s, false);
    reportBuiltInBaseUrl(u"https://api.quillmere.example"_s, false);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].type, QtInfoMsg);
    EXPECT_TRUE(logged[0].text.contains(u"demo service"_s)) << logged[0].text.toStdString();
    EXPECT_EQ(logged[1].type, QtCriticalMsg);
    EXPECT_TRUE(logged[1].text.contains(u"release build"_s)) << logged[1].text.toStdString();
}

TEST(IndicatorPillWording, LabelsAndSpokenText)
{
    struct Case
    {
        bool building;
        int jobs;
        QString wide;
        QString spoken;
    };
    const Case cases[] = {
        {false, 1, u"Queued"_s, u"Queued — 1 generation in progress. Tap for details."_s},
        {true, 1, u"Generating…"_s, u"Generating… — 1 generation in progress. Tap for details."_s},
        {true, 3, u"Generating… (3)"_s, u"Generating… — 3 generations in progress. Tap for details."_s},
        {false, 2, u"Queued (2)"_s, u"Queued — 2 generations in progress. Tap for details."_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IndicatorPill::wideText(c.building, c.jobs), c.wide);
        EXPECT_EQ(IndicatorPill::spokenLabel(c.building, c.jobs), c.spoken);
    }
}

TEST_F(BannersTest, GenerationIndicatorFollowsTheJobsAndTheWidth)
{
    GenerationIndicator missing(nullptr, &registry);
    EXPECT_FALSE(missing.isShowing());

    auto tracker = withGenerationTracker();
    GenerationIndicator indicator(nullptr, &registry);
    indicator.setWindowWidth(600);
    EXPECT_FALSE(indicator.isShowing());

    tracker->list.set({GenerationJob{u"r1"_s, u"Fractions"_s, QDateTime::currentDateTime(), false}});
    settle();
    ASSERT_TRUE(indicator.isShowing());
    EXPECT_FALSE(indicator.pill()->isWide());
    EXPECT_TRUE(indicator.pill()->shownText().isEmpty()); // the spinner alone
    EXPECT_EQ(indicator.pill()->accessibleName(), u"Queued — 1 generation in progress. Tap for details."_s);

    tracker->list.update([](auto& jobs) {
        jobs.push_back(GenerationJob{u"r2"_s, u"Decimals"_s, QDateTime::currentDateTime(), true});
        jobs.push_back(GenerationJob{u"r3"_s, u"Ratios"_s, QDateTime::currentDateTime(), false});
    });
    indicator.setWindowWidth(800);
    settle();
    EXPECT_TRUE(indicator.pill()->isWide());
    EXPECT_EQ(indicator.pill()->shownText(), u"Generating… (3)"_s);
    EXPECT_GT(indicator.pill()->sizeHint().width(), indicator.pill()->sizeHint().height() * 2);

    const QPoint at = indicator.anchorIn(QSize(1280, 720));
    EXPECT_EQ(at.x() + indicator.sizeHint().width(), 1280 - GenerationIndicator::rightInset);
    EXPECT_EQ(at.y() + indicator.sizeHint().height(), 720 - GenerationIndicator::bottomInset);

    tracker->list.set({});
    settle();
    EXPECT_FALSE(indicator.isShowing());
}

TEST(GenerationSummaryAges, Wording)
{
    struct Case
    {
        std::chrono::seconds age;
        QString text;
    };
    const Case cases[] = {
        {0s, u"just now"_s},   {4s, u"just now"_s},    {5s, u"5s ago"_s},        {59s, u"59s ago"_s},
        {60s, u"1 min ago"_s}, {119s, u"1 min ago"_s}, {3600s, u"60 min ago"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GenerationSummaryDialog::ageLabel(c.age), c.text) << c.age.count();
    EXPECT_EQ(GenerationSummaryDialog::stateLine(true, 5s), u"Generating · started 5s ago"_s);
    EXPECT_EQ(GenerationSummaryDialog::stateLine(false, 0s), u"Queued · started just now"_s);
}

TEST_F(BannersTest, GenerationSummaryListsJobsAndKeepsAgesCurrent)
{
    FakeClock clock;
    auto tracker = withGenerationTracker();
    {
        GenerationSummaryDialog empty(tracker, &clock);
        EXPECT_EQ(empty.shownLines(), QStringList{u"No active generations."_s});
    }
    tracker->list.set({GenerationJob{u"r1"_s, u"Fractions"_s, clock.now().addSecs(-4), true},
                       GenerationJob{u"r2"_s, u"Decimals"_s, clock.now().addSecs(-58), false}});
    bool closed = false;
    auto dialog = std::make_unique<GenerationSummaryDialog>(tracker, &clock);
    dialog->setOnClose([&] { closed = true; });
    EXPECT_EQ(dialog->shownLines(), (QStringList{u"Fractions"_s, u"Generating · started just now"_s,
                                                 u"Decimals"_s, u"Queued · started 58s ago"_s}));
    clock.advance(1s);
    EXPECT_EQ(dialog->shownLines()[1], u"Generating · started 5s ago"_s);
    clock.advance(1s);
    EXPECT_EQ(dialog->shownLines()[3], u"Queued · started 1 min ago"_s);

    tracker->list.set({});
    settle();
    EXPECT_EQ(dialog->shownLines(), QStringList{u"No active generations."_s});

    auto* close = dialog->findChild<QAbstractButton*>(u"generation-summary-close"_s);
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_TRUE(closed);
    dialog.reset();
    clock.advance(3s); // no tick after the dialog went
}

TEST(RefreshingStripFlags, LineOnlyWhileRefreshingSavedData)
{
    struct Case
    {
        bool refreshing;
        bool loading;
        bool line;
    };
    const Case cases[] = {
        {false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
    Rx<bool> refreshing{false};
    Rx<bool> loading{false};
    RefreshingStrip strip(refreshing, loading);
    for (const Case& c : cases) {
        refreshing.set(c.refreshing);
        loading.set(c.loading);
        settle();
        EXPECT_EQ(strip.showsLine(), c.line) << c.refreshing << c.loading;
        EXPECT_EQ(strip.accessibleName(), c.line ? u"Refreshing"_s : QString());
        EXPECT_EQ(strip.sizeHint().height(), RefreshingStrip::stripHeight);
    }
}

TEST_F(BannersTest, FramePlacesTheLayersAtTheirEdges)
{
    auto status = withNetworkStatus();
    auto tracker = withGenerationTracker();
    PageFrame frame(new QWidget, &registry);
    frame.resize(1280, 720);
    frame.show();
    status->markServedFromStaleCache(3h);
    tracker->list.set({GenerationJob{u"r1"_s, u"Fractions"_s, QDateTime::currentDateTime(), true}});
    settle();
    const QRect offline = frame.offlineBanner()->geometry();
    EXPECT_EQ(offline.bottom(), 719);
    EXPECT_EQ(offline.width(), 1280);
    // The page ends where the strip begins, so its bottom bar is not covered.
    EXPECT_EQ(frame.shell()->geometry(), QRect(0, 0, 1280, offline.top()));
    const QRect pill = frame.generationIndicator()->geometry();
    EXPECT_EQ(pill.right(), 1280 - 1 - GenerationIndicator::rightInset);
    EXPECT_EQ(pill.bottom(), offline.top() - 1 - GenerationIndicator::bottomInset);
    // Back online, the page has the whole height again.
    status->markOnline();
    settle();
    EXPECT_FALSE(frame.offlineBanner()->isVisible());
    EXPECT_EQ(frame.shell()->geometry(), QRect(0, 0, 1280, 720));
    EXPECT_TRUE(frame.generationIndicator()->pill()->isWide());
    // The address banner of this build (a local test address) lies along the top.
    if (frame.addressBanner()->isShowing()) {
        EXPECT_EQ(frame.addressBanner()->geometry().top(), 0);
    }
}

} // namespace
} // namespace qm::frametest
