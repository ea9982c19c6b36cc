// The app usage report and AI generation over the demo service: the report's wording, the
// chart's rules, scope changes and the class picker's searches; the approval queue, the
// insights with their trend, the sessions and the materials.
#include "app/features/admin_console/controllers/app_usage_controller.h"
#include "app/features/admin_console/controllers/generation_controllers.h"
#include "app/features/admin_console/views/app_usage_view.h"
#include "app/features/admin_console/widgets/trend_line_chart.h"
#include "app/features/admin_console/widgets/usage_bar_chart.h"
#include "console_rig.h"
#include "format/qm_format.h"
#include "log_capture.h"
#include "quillmere_api_client/model/app_usage_active_day_dto.h"

#include <QCategoryAxis>
#include <QChartView>
#include <QLineEdit>
#include <QLineSeries>
#include <QRegularExpression>
#include <QTest>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::AppUsageController;
using qm::test::ConsoleScreens;
using qm::test::Failure;
using qm::test::FakeResponse;

qm::api::AppUsageReportDto usageReport(std::optional<QString> to, std::optional<qint64> y,
                                       std::optional<qint64> w)
{
    qm::api::AppUsageReportDto r;
    r.to = to;
    r.activeYesterday = y;
    r.activeSameDayLastWeek = w;
    return r;
}

TEST(AppUsageWords, TheWeekBeforeYesterdayAndTheWindow)
{
    // 2026-03-03 is a Tuesday: yesterday is Monday.
    EXPECT_EQ(AppUsageController::weekChangeLine(usageReport(u"2026-03-03"_s, 120, 100)),
              u"+20 on the Monday before"_s);
    EXPECT_EQ(AppUsageController::weekChangeLine(usageReport(u"2026-03-03"_s, 95, 100)),
              u"\u22125 on the Monday before"_s);
    EXPECT_EQ(AppUsageController::weekChangeLine(usageReport(u"2026-03-04"_s, 7, 7)),
              u"same as the Tuesday before"_s);
    EXPECT_EQ(AppUsageController::weekChangeLine(usageReport(u"2026-03-04"_s, std::nullopt, std::nullopt)),
              u"same as the Tuesday before"_s);
    EXPECT_EQ(AppUsageController::weekChangeLine(usageReport(std::nullopt, 3, 3)),
              u"same as the day before"_s);
    EXPECT_EQ(AppUsageController::weekChangeLine(usageReport(u"2026-03-03"_s, 2100, 100)),
              u"+2,000 on the Monday before"_s);

    // The first of March: yesterday is the last day of February.
    EXPECT_EQ(AppUsageController::yesterdayTitle(usageReport(u"2026-03-01"_s, {}, {})),
              u"Yesterday, Sat 28 Feb"_s);
    EXPECT_EQ(AppUsageController::yesterdayTitle(usageReport(u"2024-03-01"_s, {}, {})),
              u"Yesterday, Thu 29 Feb"_s);
    EXPECT_EQ(AppUsageController::yesterdayTitle(usageReport(u"not a date"_s, {}, {})), u"Yesterday"_s);

    qm::api::AppUsageReportDto window;
    window.from = u"2026-03-01"_s;
    window.to = u"2026-03-30"_s;
    EXPECT_EQ(AppUsageController::windowDaysOf(window), 30);
    window.from = u"2026-03-20"_s; // across the change to summer time in Europe
    window.to = u"2026-04-02"_s;
    EXPECT_EQ(AppUsageController::windowDaysOf(window), 14);
    window.from.reset();
    EXPECT_EQ(AppUsageController::windowDaysOf(window), 30);
    EXPECT_EQ(AppUsageController::windowDaysOf(std::nullopt), 30);

    EXPECT_EQ(AppUsageController::count(1234), u"1,234"_s);
    qm::api::AppUsageClassDto school;
    school.kind = u"INSTITUTION"_s;
    school.members = 1;
    EXPECT_EQ(AppUsageController::classDetail(school, 5), u"School \u00B7 1 student"_s);
    school.members = 1204;
    EXPECT_EQ(AppUsageController::classDetail(school, 5), u"School \u00B7 1,204 students"_s);
    qm::api::AppUsageClassDto small;
    small.kind = u"CLASS"_s;
    small.parentName = u"  Hill Side College "_s;
    small.tooSmall = true;
    EXPECT_EQ(AppUsageController::classDetail(small, 5),
              u"Class \u00B7 Hill Side College \u00B7 under 5 students"_s);
    EXPECT_EQ(AppUsageController::classDetail(small, 8),
              u"Class \u00B7 Hill Side College \u00B7 under 8 students"_s);
    small.kind = u"PROVIDER_CLASS"_s;
    small.parentName = u"  "_s;
    EXPECT_EQ(AppUsageController::classDetail(small, 5), u"Provider's class \u00B7 under 5 students"_s);
}

TEST(AppUsageWords, ADayWithoutAReadableDateIsLeftOffTheChartAndLogged)
{
    std::vector<qm::api::AppUsageActiveDayDto> days(4);
    days[0].day = u"2026-03-01"_s;
    days[0].students = 4;
    days[1].day = u"yesterday"_s;
    days[1].students = 9;
    days[2].students = 2; // no date at all
    days[3].day = u"2026-03-04"_s;
    qm::testing::LogCapture log;
    const auto bars = AppUsageController::barsOf(days);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].day, QDate(2026, 3, 1));
    EXPECT_EQ(bars.back().day, QDate(2026, 3, 4)); // the last readable day stays the last bar, "Today"
    EXPECT_EQ(bars.back().students, 0);
    EXPECT_TRUE(log.texts(QtWarningMsg).join(u"\n"_s).contains(u"left off the chart"_s));
}

TEST(UsageChartRules, RodsAxisLabelsAndTiles)
{
    EXPECT_EQ(qm::UsageBarChart::rodWidth(45), 6);
    EXPECT_EQ(qm::UsageBarChart::rodWidth(46), 3);
    // The value axis: from a labelled 0 in round steps to a top with room above the tallest bar.
    struct Axis
    {
        qint64 largest;
        qint64 top;
        std::vector<double> ticks;
    };
    for (const Axis& a : std::vector<Axis>{
             {437, 600, {0, 200, 400, 600}}, // least top 503
             {40, 50, {0, 25, 50}},          // 46
             {100, 150, {0, 50, 100, 150}},  // 115
             {89, 150, {0, 50, 100, 150}},   // 103
             {180, 300, {0, 100, 200, 300}}, // 207
             {3, 4, {0, 2, 4}},
             {1, 2, {0, 1, 2}},
             {0, 4, {0, 2, 4}},
             {8700, 15000, {0, 5000, 10000, 15000}}, // 10005: 4 × 2,500 falls short
         }) {
        SCOPED_TRACE(a.largest);
        EXPECT_EQ(qm::UsageBarChart::axisTop(a.largest), a.top);
        std::vector<double> ticks;
        for (const auto& [label, value] : qm::UsageBarChart::axisLabels(a.largest)) {
            ticks.push_back(value);
            EXPECT_EQ(label, qm::formatNumber(qint64(value)));
        }
        EXPECT_EQ(ticks, a.ticks);
        EXPECT_GE(double(a.top), std::ceil(double(a.largest) * 1.15));
    }
    EXPECT_EQ(qm::UsageBarChart::labelIndices(30), (std::vector<int>{0, 15, 29}));
    EXPECT_EQ(qm::UsageBarChart::labelIndices(1), (std::vector<int>{0}));
    EXPECT_EQ(qm::UsageBarChart::labelIndices(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(qm::AppUsageView::kpiTilesPerRow(639, 4), 2);
    EXPECT_EQ(qm::AppUsageView::kpiTilesPerRow(640, 4), 4);
    EXPECT_EQ(qm::AppUsageView::kpiTilesPerRow(640, 3), 3);
}

TEST_F(ConsoleScreens, TheReportForAllStudentsWithItsChart)
{
    ASSERT_TRUE(screen.open(u"/home/admin/app-usage"_s));
    ASSERT_TRUE(screen.waitFor("app-usage-chart"));
    EXPECT_EQ(screen.text("app-usage-scope-name"), u"All students"_s);
    EXPECT_EQ(screen.text("app-usage-window"), u"Last 30 days, Lagos time. Staff accounts are left out."_s);
    EXPECT_TRUE(screen.find("app-usage-kpi-yesterday"));
    EXPECT_TRUE(screen.waitFor("app-usage-row-review")); // no students: in the table, not among the chips
    EXPECT_TRUE(screen.waitFor("app-usage-chip-study_plan"));
    EXPECT_FALSE(screen.find("app-usage-chip-review"));
    EXPECT_EQ(screen.find<qm::UsageBarChart>("app-usage-chart")->bars().size(), 30u);
    EXPECT_EQ(screen.find<qm::UsageBarChart>("app-usage-chart")->bars().back().label, u"Today"_s);
    {
        // The drawn value axis: 0 at its base, then round steps to a top above the tallest bar.
        auto* drawn = screen.find<qm::UsageBarChart>("app-usage-chart");
        auto* view = drawn->findChild<QChartView*>();
        ASSERT_TRUE(view);
        const auto axes = view->chart()->axes(Qt::Vertical);
        ASSERT_EQ(axes.size(), 1);
        auto* left = qobject_cast<QCategoryAxis*>(axes.front());
        ASSERT_TRUE(left);
        qint64 largest = 0;
        for (const auto& bar : drawn->bars())
            largest = std::max(largest, bar.value);
        const QStringList labels = left->categoriesLabels();
        ASSERT_GE(labels.size(), 3);
        EXPECT_EQ(labels.front(), u"0"_s);
        EXPECT_EQ(left->endValue(u"0"_s), 0.0);
        const double step = left->endValue(labels[1]);
        const QString digits = QString::number(qint64(step)).remove(QRegularExpression(u"0+$"_s));
        EXPECT_TRUE((QStringList{u"1"_s, u"2"_s, u"25"_s, u"5"_s}).contains(digits)) << step;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(left->endValue(labels[i]), step * double(i)) << labels[i].toStdString();
            EXPECT_EQ(labels[i], qm::formatNumber(qint64(step) * i));
        }
        EXPECT_GT(left->endValue(labels.back()), double(largest));
        EXPECT_EQ(left->max(), left->endValue(labels.back()));
    }
    shots(u"usage-all"_s);

    // Left and Right move the tooltip from bar to bar; the bars stay drawn under it.
    auto* chart = screen.find<qm::UsageBarChart>("app-usage-chart");
    reveal(u"app-usage-chart"_s);
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Left);
    EXPECT_EQ(chart->tipIndex(), std::optional<int>(29));
    QTest::keyClick(chart, Qt::Key_Left);
    EXPECT_EQ(chart->tipIndex(), std::optional<int>(28));
    EXPECT_TRUE(chart->tipText().endsWith(u" students"_s) || chart->tipText().endsWith(u" student"_s));
    QTest::keyClick(chart, Qt::Key_Right);
    EXPECT_EQ(chart->tipIndex(), std::optional<int>(29));
    screen.shot(u"console/usage-tooltip"_s);

    // A feature on the chart: from its row, and off again from the same row.
    auto c = screen.registry().find<AppUsageController>();
    reveal(u"app-usage-row-study_plan"_s);
    ASSERT_TRUE(screen.click("app-usage-row-study_plan"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("app-usage-chart-title") == u"Study plans: students each day"_s; }));
    ASSERT_TRUE(screen.click("app-usage-row-study_plan"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("app-usage-chart-title") == u"Students who did something, each day"_s; }));
}

TEST_F(ConsoleScreens, PickingAClassAndATooSmallOne)
{
    ASSERT_TRUE(screen.open(u"/home/admin/app-usage"_s));
    ASSERT_TRUE(screen.waitFor("app-usage-scope"));
    ASSERT_TRUE(screen.click("app-usage-scope"));
    ASSERT_TRUE(screen.waitFor("app-usage-picker-class-phy-ss2"));
    shots(u"usage-picker"_s);
    ASSERT_TRUE(screen.click("app-usage-picker-class-phy-ss2"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("app-usage-window").startsWith(u"212 students. Last 30 days"_s); }));
    EXPECT_EQ(screen.text("app-usage-scope-name"), u"Physics SS2"_s);
    const auto asked = screen.service().requestsTo("GET", "/api/v1/admin/usage");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().queryValue("classId"), "class-phy-ss2");
    shots(u"usage-class"_s);

    auto c = screen.registry().find<AppUsageController>();
    qm::api::AppUsageClassDto small;
    small.id = u"class-chem-club"_s;
    small.name = u"Chemistry club"_s;
    c->pick(small);
    ASSERT_TRUE(screen.waitFor("app-usage-too-small"));
    EXPECT_TRUE(
        screen.text("app-usage-too-small-text").startsWith(u"Fewer than 5 students: only the totals show"_s));
    // The sections of the larger class go as the new answer is laid out.
    EXPECT_TRUE(screen.waitUntil([&] {
        return !screen.find("app-usage-chart-card") && !screen.find("app-usage-features") &&
               !screen.find("app-usage-kpi-yesterday"); // the server sent no figure for one day
    }));
    EXPECT_TRUE(screen.find("app-usage-how"));
    shots(u"usage-too-small"_s);
}

TEST_F(ConsoleScreens, AFailedScopeChangePutsTheOldScopeBack)
{
    ASSERT_TRUE(screen.open(u"/home/admin/app-usage"_s));
    ASSERT_TRUE(screen.waitFor("app-usage-chart"));
    auto c = screen.registry().find<AppUsageController>();
    screen.service().failNext("GET", "/api/v1/admin/usage",
                              Failure::status(500, "BOOM", "The figures are late."));
    qm::api::AppUsageClassDto klass;
    klass.id = u"class-phy-ss2"_s;
    klass.name = u"Physics SS2"_s;
    c->pick(klass);
    ASSERT_TRUE(screen.waitFor("app-usage-reload-error"));
    EXPECT_EQ(screen.text("app-usage-reload-error"), u"The figures are late."_s);
    EXPECT_FALSE(c->scope.peek().has_value());
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("app-usage-scope-name") == u"All students"_s; }));
    EXPECT_TRUE(screen.find("app-usage-chart")); // the old report stays
    // Picking what is already chosen sends nothing.
    const std::size_t before = requestsTo("GET", "/api/v1/admin/usage");
    c->pick(std::nullopt);
    screen.settle();
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/usage"), before);
}

TEST_F(ConsoleScreens, ASwitchedOffReportLeavesWithoutAMessage)
{
    ASSERT_TRUE(screen.open(u"/home/admin/features"_s));
    screen.service().failNext("GET", "/api/v1/admin/usage",
                              Failure::status(403, "FEATURE_DISABLED", "The usage report is switched off."));
    // The page may leave before it is ever ready, so wait for its read and its leaving instead.
    screen.navigator().push(u"/home/admin/app-usage"_s);
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/admin/usage"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.find("features-view") && !screen.find("app-usage-view"); }));
    EXPECT_FALSE(noticeText().contains(u"switched off"_s));
}

TEST_F(ConsoleScreens, TheClassSearchDropsAnOlderAnswer)
{
    qm::test::FakeGate older; // the answer for "ab" comes after the one for "abc"
    screen.service().route(
        "GET", "/api/v1/admin/usage/classes", [older](const qm::test::FakeRequest& request) {
            const bool old = request.queryValue("q") == "ab";
            QJsonArray items{QJsonObject{{"id", old ? "class-old" : "class-new"},
                                         {"name", old ? "Old match" : "New match"}}};
            auto answer = FakeResponse::json(200, QJsonObject{{"items", items}, {"totalElements", 1}});
            if (old) answer.until(older);
            return answer;
        });
    ASSERT_TRUE(screen.open(u"/home/admin/app-usage"_s));
    ASSERT_TRUE(screen.waitFor("app-usage-scope"));
    auto c = screen.registry().find<AppUsageController>();
    c->searchClasses(u"a"_s);
    c->searchClasses(u"ab"_s);
    screen.fakeClock()->advance(350ms);
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/admin/usage/classes"));
    c->searchClasses(u"abc"_s);
    screen.fakeClock()->advance(349ms);
    screen.settle();
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/usage/classes"), 1u);
    screen.fakeClock()->advance(1ms);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->classes.peek().empty(); }));
    older.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    ASSERT_EQ(c->classes.peek().size(), 1u);
    EXPECT_EQ(c->classes.peek()[0].id, u"class-new"_s);
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/usage/classes"), 2u);
}

TEST_F(ConsoleScreens, AFailedSearchOverRowsSaysSoAndTheRowsSayWhatTheyAnswer)
{
    ASSERT_TRUE(screen.open(u"/home/admin/app-usage"_s));
    ASSERT_TRUE(screen.waitFor("app-usage-scope"));
    ASSERT_TRUE(screen.click("app-usage-scope"));
    ASSERT_TRUE(screen.waitFor("app-usage-picker-inst-hillside"));
    screen.service().failNext("GET", "/api/v1/admin/usage/classes",
                              Failure::status(500, "BOOM", "The search is down."));
    ASSERT_TRUE(screen.type(u"app-usage-picker-search"_s, u"bio"_s));
    screen.fakeClock()->advance(350ms);
    ASSERT_TRUE(screen.waitFor("app-usage-picker-retry"));
    EXPECT_EQ(screen.text("app-usage-picker-error"), u"The search is down."_s);
    EXPECT_EQ(screen.text("app-usage-picker-stale"), u"Still showing every school and class."_s);
    EXPECT_TRUE(screen.find("app-usage-picker-inst-hillside"));
    screen.shot(u"console/usage-picker-failed"_s);
    ASSERT_TRUE(screen.click("app-usage-picker-retry"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("app-usage-picker-inst-hillside"); }));
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find("app-usage-picker-stale"); }));
    EXPECT_TRUE(screen.waitFor("app-usage-picker-class-0"));

    // "Show more" pages on, 20 at a time.
    ASSERT_TRUE(screen.press(QString(), Qt::Key_Escape));
    auto c = screen.registry().find<AppUsageController>();
    c->searchClasses(QString());
    screen.fakeClock()->advance(350ms);
    ASSERT_TRUE(screen.waitUntil([&] { return c->classes.peek().size() == 20u; }));
    EXPECT_EQ(c->classTotal.peek(), 45);
    c->loadMoreClasses();
    c->loadMoreClasses();
    ASSERT_TRUE(screen.waitUntil([&] { return c->classes.peek().size() == 40u && !c->loadingMore.peek(); }));
    c->loadMoreClasses();
    ASSERT_TRUE(screen.waitUntil([&] { return c->classes.peek().size() == 45u && !c->loadingMore.peek(); }));
    c->loadMoreClasses();
    screen.settle();
    EXPECT_FALSE(c->hasMoreClasses());
    const auto pages = screen.service().requestsTo("GET", "/api/v1/admin/usage/classes");
    EXPECT_EQ(pages.back().queryValue("page"), "2");
}

// --- Generation ---

TEST_F(ConsoleScreens, ApprovingTwiceSendsOneRequestAndTheQueueEmpties)
{
    ASSERT_TRUE(screen.open(u"/home/admin/generation-approvals"_s));
    ASSERT_TRUE(screen.waitFor("request-gen-lab-sheet"));
    shots(u"approvals"_s);
    auto c = screen.registry().find<qm::GenerationApprovalController>();
    ASSERT_EQ(c->requests.peek().size(), 3u);
    const qm::PendingGeneration bare = c->requests.peek()[2];
    EXPECT_EQ(bare.sessionId, u"gen-lab-sheet"_s);
    EXPECT_FALSE(bare.parseable);
    qm::test::FakeGate approved;
    screen.service().failNext("POST", "/api/v1/admin/generation-requests/:sessionId/approve",
                              Failure::held(approved));
    c->approve(bare);
    c->approve(bare);
    approved.open();
    ASSERT_TRUE(waitForNotice(u"Approved — generation started."_s));
    EXPECT_EQ(requestsTo("POST", "/api/v1/admin/generation-requests/:sessionId/approve"), 1u);
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("request-gen-lab-sheet"); }));
    clearNotices();

    screen.service().failNext("POST", "/api/v1/admin/generation-requests/:sessionId/deny",
                              Failure::status(409, "ALREADY_DECIDED", "Someone decided on this already."));
    ASSERT_TRUE(clickShown(u"request-deny-gen-phy-notes"_s));
    ASSERT_TRUE(waitForNotice(u"Someone decided on this already."_s));
    EXPECT_TRUE(screen.find("request-gen-phy-notes"));
    clearNotices();
    ASSERT_TRUE(clickShown(u"request-deny-gen-phy-notes"_s));
    ASSERT_TRUE(waitForNotice(u"Denied — nothing was generated."_s));
    ASSERT_TRUE(clickShown(u"request-approve-gen-waec-bio"_s));
    ASSERT_TRUE(screen.waitFor("approvals-empty"));
}

TEST_F(ConsoleScreens, GenerationRequestsAreReadByTheirOwnRules)
{
    screen.service().json(
        "GET", "/api/v1/admin/generation-requests", 200,
        R"({"items":[{"sessionId":"g1","requestedCount":3.7,"noveltyRound":1.0,"pageCount":12,"createdAt":"soon"}]})");
    ASSERT_TRUE(screen.open(u"/home/admin/generation-approvals"_s));
    ASSERT_TRUE(screen.waitFor("request-g1"));
    auto c = screen.registry().find<qm::GenerationApprovalController>();
    ASSERT_EQ(c->requests.peek().size(), 1u);
    EXPECT_EQ(c->requests.peek()[0].requestedCount, std::optional<qint64>(3));
    EXPECT_EQ(c->requests.peek()[0].noveltyRound, 1);
    EXPECT_FALSE(c->requests.peek()[0].createdAt.has_value());

    for (const char* body :
         {R"({"items":[{"sessionId":"g1","pageCount":"twelve"}]})", R"({"items":[{"pageCount":1}]})",
          R"({"items":[{"sessionId":"g1","parseable":"yes"}]})"}) {
        SCOPED_TRACE(body);
        screen.service().json("GET", "/api/v1/admin/generation-requests", 200, body);
        c->load();
        ASSERT_TRUE(screen.waitUntil([&] { return c->phase.peek() == qm::ApprovalPhase::failed; }));
        EXPECT_EQ(c->error.peek(), std::optional<QString>(u"Something went wrong. Please try again."_s));
    }
}

TEST_F(ConsoleScreens, InsightsWithRunsATrendAndSpaces)
{
    ASSERT_TRUE(screen.open(u"/home/admin/generation-insights"_s));
    ASSERT_TRUE(screen.waitFor("insights-trend"));
    EXPECT_EQ(screen.text("insights-kpi-reuse-value"), u"46%"_s);
    EXPECT_EQ(screen.text("insights-kpi-cold-value"), u"6"_s);       // failed and successful cold builds
    EXPECT_EQ(screen.text("insights-kpi-tokens-value"), u"68300"_s); // input and output, no grouping
    auto c = screen.registry().find<qm::GenerationInsightsController>();
    ASSERT_EQ(c->perSpace.peek().size(), 4u); // the SPACE snapshot without an id is left out
    EXPECT_EQ(c->perSpace.peek()[0].scopeSpaceId,
              std::optional<QString>(u"space-bio-waec-0002"_s)); // most vetted first
    ASSERT_EQ(c->trend.peek().size(), 30u);
    EXPECT_FALSE(c->trendRates()[25].has_value()); // gaps keep their place, oldest first
    // One line through every rate present: 27 points, the gaps bridged at their own places.
    const QLineSeries* line = screen.find<qm::TrendLineChart>("insights-trend-chart")->line();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->count(), 27);
    EXPECT_EQ(line->at(11).x(), 11);
    EXPECT_EQ(line->at(12).x(), 13); // over the gap at 12
    EXPECT_EQ(line->at(23).x(), 26); // over the gaps at 24 and 25
    EXPECT_TRUE(screen.find("insights-space-space-bio-waec-0002"));
    shots(u"insights-runs"_s);
    ASSERT_TRUE(clickShown(u"insights-materials"_s));
    ASSERT_TRUE(screen.waitFor("material-2"));
    EXPECT_EQ(screen.text("material-totals-0"),
              u"120 questions \u00B7 3 warm / 3 cold \u00B7 51000 tokens"_s);
    EXPECT_TRUE(screen.find("material-cost-1"));
    // The material whose one session is still running has no cost yet.
    EXPECT_EQ(screen.text("material-totals-3"), u"0 questions \u00B7 0 warm / 0 cold \u00B7 0 tokens"_s);
    EXPECT_FALSE(screen.find("material-cost-3"));
    shots(u"materials"_s);
}

TEST_F(ConsoleScreens, ATrendWithAGapBetweenTwoRatesDrawsOneLineThroughBoth)
{
    screen.service().json(
        "GET", "/api/v1/admin/moat-metrics/trend", 200,
        R"({"items":[{"scopeType":"GLOBAL","bankReuseRate":0.5},{"scopeType":"GLOBAL"},{"scopeType":"GLOBAL","bankReuseRate":0.2}]})");
    ASSERT_TRUE(screen.open(u"/home/admin/generation-insights"_s));
    ASSERT_TRUE(screen.waitFor("insights-trend-chart"));
    const QLineSeries* line = screen.find<qm::TrendLineChart>("insights-trend-chart")->line();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->count(), 2);
    EXPECT_EQ(line->at(0), QPointF(0, 0.2)); // oldest first
    EXPECT_EQ(line->at(1), QPointF(2, 0.5));
    EXPECT_FALSE(line->pointsVisible());
}

TEST_F(ConsoleScreens, InsightsWithoutRunsOrHistory)
{
    screen.service().json("GET", "/api/v1/admin/generation-insights", 200, R"({"totalSessions":0})");
    screen.service().json("GET", "/api/v1/admin/moat-metrics/latest", 200,
                          R"({"items":[{"scopeType":"SPACE"}]})");
    screen.service().json("GET", "/api/v1/admin/moat-metrics/trend", 200,
                          R"({"items":[{"scopeType":"GLOBAL"},{"scopeType":"GLOBAL","bankReuseRate":0.3}]})");
    ASSERT_TRUE(screen.open(u"/home/admin/generation-insights"_s));
    ASSERT_TRUE(screen.waitFor("insights-no-runs"));
    EXPECT_TRUE(screen.find("insights-no-trend"));
    EXPECT_FALSE(screen.find("insights-trend"));
    EXPECT_EQ(screen.text("insights-corpus-vetted-value"), u"0"_s);
    EXPECT_EQ(screen.text("insights-corpus-coverage-value"), u"\u2014"_s);
    EXPECT_TRUE(screen.find("insights-materials"));
    shots(u"insights-none"_s);
}

TEST(GenerationSessionWords, ASessionsStartReadsAsItsLocalDayAndClock)
{
    // Year, month and day, then hour and minute on the 24-hour clock, each padded to two digits.
    EXPECT_EQ(qm::GenerationSessionsController::createdText(
                  QDateTime(QDate(2025, 3, 7), QTime(9, 5), Qt::LocalTime)),
              u"2025-03-07 09:05"_s);
    EXPECT_EQ(qm::GenerationSessionsController::createdText(
                  QDateTime(QDate(2026, 12, 31), QTime(23, 59), Qt::LocalTime)),
              u"2026-12-31 23:59"_s);
}

TEST(GenerationSessionWords, NamedStatesReadAsWordsAndAnyOtherAsSent)
{
    const std::vector<std::pair<QString, QString>> cases{
        {u"SUCCEEDED"_s, u"Succeeded"_s},
        {u"WARM_HIT"_s, u"Warm hit (free)"_s},
        {u"FAILED"_s, u"Failed"_s},
        {u"RUNNING"_s, u"Running"_s},
        {u"PENDING_APPROVAL"_s, u"Awaiting approval"_s},
        {u"DENIED"_s, u"Denied"_s},
        {u"UNKNOWN"_s, u"UNKNOWN"_s}, // a session read without a state
        {u"QUOTE_EXPIRED"_s, u"QUOTE_EXPIRED"_s},
        {u"succeeded"_s, u"succeeded"_s}, // matched exactly, as the pill's colour is
        {QString(), QString()},
    };
    for (const auto& [status, label] : cases)
        EXPECT_EQ(qm::GenerationSessionsController::statusLabel(status), label) << status.toStdString();
}

TEST_F(ConsoleScreens, SessionsOfEveryStatus)
{
    ASSERT_TRUE(screen.open(u"/home/admin/generation-insights/sessions"_s));
    ASSERT_TRUE(screen.waitFor("session-ses-7"));
    EXPECT_EQ(screen.text("session-status-text-ses-7"), u"UNKNOWN"_s); // sent without a state
    EXPECT_EQ(screen.text("session-status-text-ses-2"), u"Warm hit (free)"_s);
    EXPECT_EQ(screen.text("session-outcome-ses-7"),
              u"0 persisted \u00B7 0 in / 0 out tokens \u00B7 0 calls"_s);
    EXPECT_FALSE(screen.find("session-material-ses-7"));
    EXPECT_EQ(screen.text("session-material-ses-1"),
              u"2.5 MB \u00B7 48 pages \u00B7 6 figures \u00B7 48.3k chars"_s);
    EXPECT_EQ(screen.text("session-outcome-ses-1"), u"40 requested \u00B7 38 persisted \u00B7 2 dups dropped "
                                                    u"\u00B7 2/3 passages \u00B7 12000 in / 9100 out tokens "
                                                    u"\u00B7 4 calls"_s);
    EXPECT_EQ(screen.text("session-cost-ses-4"), u"unpriced"_s);
    shots(u"sessions"_s);

    // One unreadable entry fails the whole list; the rows do not stay behind the message.
    screen.service().json("GET", "/api/v1/admin/generation-insights/sessions", 200,
                          R"({"items":[{"sessionId":"ok"},{"sessionId":"bad","inputTokens":"many"}]})");
    auto c = screen.registry().find<qm::GenerationSessionsController>();
    c->load();
    ASSERT_TRUE(screen.waitFor("sessions-error"));
    EXPECT_FALSE(screen.find("session-ses-1"));
}

} // namespace
