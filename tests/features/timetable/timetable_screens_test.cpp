// The timetable screens over the demo service: the week with its lanes and the now line, the
// day view, an empty week, a failed load and Retry, quick steps where only the newest load
// writes, links shown in place only by the timetable on top, the event editor (new, read-only,
// a failed read, validation, saving and the reload it brings), the editor's rules, and the home
// card's loads.
#include "app/core/common/kept_alive.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/timetable/timetable_service.h"
#include "app/core/shared_ui/timetable_card_controller.h"
#include "app/core/shared_ui/timetable_grid.h"
#include "app/core/shared_ui/timetable_layout.h"
#include "app/features/timetable/bindings/timetable_bindings.h"
#include "app/features/timetable/controllers/timetable_controller.h"
#include "app/features/timetable/controllers/timetable_event_editor_controller.h"
#include "app/routes/app_pages.h"
#include "platform/state/navigator.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "qt_printers.h"
#include "request_settle.h"
#include "quillmere_api_client/api/timetable_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"
#include "unguarded_routes.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_text_field.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using qm::test::Failure;
using qm::test::ScreenHarness;

namespace {

class TimetableScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + u"/timetable"_s);
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        auto transport = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        auto& r = screen.registry();
        timetable = std::make_shared<qm::TimetableService>(std::make_shared<qm::api::TimetableApi>(transport),
                                                           [this] { ++changes; });
        r.put(timetable);
        r.put(std::make_shared<qm::TimetableZone>(qm::TimetableZone{QTimeZone::utc()}));
        std::vector<qm::RouteEntry> entries = qm::test::unguardedAppRoutes();
        screen.setRoutes(entries, qm::AppPages::unknownLink());
    }
    void TearDown() override
    {
        endRequests(screen, _network);
        if (auto* layer = screen.navigator().overlays()) layer->clearNotices();
        qm::KeptAlive::releaseAll();
    }

    QDate today() { return screen.clock().now().toUTC().date(); }
    void shots(const QString& name)
    {
        for (const QString& path : screen.shotSet(u"timetable/"_s + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    std::shared_ptr<qm::TimetableController> controllerOnTop()
    {
        const auto stack = screen.navigator().stack();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (it->pattern == qm::Routes::timetable)
                return screen.registry().find<qm::TimetableController>(u"timetable-page-"_s +
                                                                       QString::number(it->scope));
        return nullptr;
    }
    std::size_t rangeLoads() { return screen.service().requestsTo("GET", "/api/v1/timetable/events").size(); }
    QString noticeText()
    {
        auto* layer = screen.navigator().overlays();
        return layer ? layer->currentNoticeText() : QString();
    }

    ScreenHarness screen;
    std::shared_ptr<qm::TimetableService> timetable;
    int changes = 0;

private:
    QNetworkAccessManager _network;
};

TEST_F(TimetableScreens, TheWeekLaysOutItsLanesAndMarksNow)
{
    ASSERT_TRUE(screen.open(qm::Routes::timetable));
    auto* lecture = screen.waitFor("timetable-block-tt-mech");
    ASSERT_NE(lecture, nullptr);
    // Monday's three-lane cluster has room for one lane at this width, wide enough for the
    // lecture's title to read whole; the problem class, the lab and the reading group of the
    // other lanes are counted in the "+3" beside it, clear of the next day's line.
    EXPECT_GE(lecture->width(), qm::timetableMinLaneWidth - 2);
    for (const char* hidden : {"timetable-block-tt-tut", "timetable-block-tt-read"})
        EXPECT_EQ(screen.find(hidden), nullptr) << hidden;
    auto* more = screen.find<QAbstractButton>("timetable-more-tt-mech");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), u"+3"_s);
    EXPECT_GE(more->width(), more->sizeHint().width()) << "the count is cut";
    EXPECT_GT(more->x(), lecture->x() + lecture->width() - 1);
    EXPECT_LE(more->x() + more->width(), more->parentWidget()->width() - int(qm::timetableMoreMarkGap));
    auto* touchingA = screen.find("timetable-block-tt-opt");
    auto* touchingB = screen.find("timetable-block-tt-opt-tut");
    ASSERT_TRUE(touchingA && touchingB);
    EXPECT_EQ(touchingA->width(), touchingB->width()); // touching, so both full width
    EXPECT_GT(touchingA->width(), lecture->width());
    EXPECT_NE(screen.find("timetable-now"), nullptr);
    EXPECT_EQ(screen.find("timetable-today"), nullptr); // the week holds today
    EXPECT_NE(screen.find(u"timetable-heading-"_s + today().toString(Qt::ISODate)), nullptr);
    auto* scroll = screen.find<QScrollArea>("timetable-scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 7 * 56);
    shots(u"week"_s);
}

TEST_F(TimetableScreens, ACrowdedClusterListsItsEventsAndItsDayShowsEveryLane)
{
    ASSERT_TRUE(screen.open(qm::Routes::timetable));
    ASSERT_NE(screen.waitFor("timetable-more-tt-mech"), nullptr);
    // Too narrow for even one lane beside the mark: the mark stands for the whole cluster.
    screen.window().resize(ScreenHarness::kNarrowSize);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("timetable-more-tt-mech") == u"4 events"_s; }));
    EXPECT_EQ(screen.find("timetable-block-tt-mech"), nullptr);
    screen.window().resize(ScreenHarness::kWideSize);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("timetable-more-tt-mech") == u"+3"_s; }));

    // The mark lists the cluster by start; the one chosen opens.
    ASSERT_TRUE(screen.click("timetable-more-tt-mech"));
    ASSERT_NE(screen.waitFor("id-picker-row-3"), nullptr);
    EXPECT_EQ(screen.text("id-picker-title"), u"At the same time"_s);
    shots(u"week-crowded-list"_s);
    ASSERT_TRUE(screen.click("id-picker-row-3"));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* title = screen.find<qm::QMTextField>("event-title");
        return title && title->text() == u"Reading group"_s;
    }));
    ASSERT_TRUE(screen.navigator().back());

    // Monday's own day has room for the three lanes side by side.
    auto c = controllerOnTop();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(screen.waitUntil([&] { return c->days.peek().size() == 7u; }));
    const QString monday = c->days.peek().front().date().toString(Qt::ISODate);
    ASSERT_TRUE(screen.click(u"timetable-heading-"_s + monday));
    auto* reading = screen.waitFor("timetable-block-tt-read");
    ASSERT_NE(reading, nullptr);
    auto* lecture = screen.find("timetable-block-tt-mech");
    ASSERT_NE(lecture, nullptr);
    EXPECT_LT(lecture->x(), reading->x());
    EXPECT_NEAR(lecture->width(), reading->width(), 1);
    EXPECT_EQ(screen.find("timetable-more-tt-mech"), nullptr);
}

TEST_F(TimetableScreens, ADateOpensItsDayAndTheLinkIsShownInPlaceOnlyOnTop)
{
    const QDate day = today();
    ASSERT_TRUE(screen.open(qm::Routes::timetable + u"?date="_s + day.toString(Qt::ISODate)));
    ASSERT_NE(screen.waitFor("timetable-block-tt-today"), nullptr);
    EXPECT_EQ(screen.find("timetable-heading-" + day.toString(Qt::ISODate)),
              nullptr); // a day has no heading row
    EXPECT_EQ(screen.text("timetable-range"), QLocale().toString(day, u"ddd d MMM yyyy"_s));
    // The day's first event stands in view from where it opened, above the add button; an event
    // before the morning (the tail of last night's, as the demo's Thursday has) keeps the morning
    // at the top instead.
    const QList<QWidget*> blocks =
        screen.window().findChildren<QWidget*>(QRegularExpression(u"^timetable-block-"_s));
    auto* add = screen.find("timetable-add");
    auto* scroll = screen.find<QScrollArea>("timetable-scroll");
    ASSERT_TRUE(!blocks.empty() && add && scroll);
    const int morning = int(qm::timetableScrollToHour * qm::timetableHourHeight);
    bool beforeMorning = false;
    int firstTop = std::numeric_limits<int>::max();
    for (QWidget* block : blocks) {
        if (block->mapTo(scroll->widget(), QPoint(0, 0)).y() < morning) beforeMorning = true;
        firstTop = std::min(firstTop, block->mapToGlobal(QPoint(0, 0)).y());
    }
    if (beforeMorning) {
        EXPECT_EQ(scroll->verticalScrollBar()->value(), morning);
    } else {
        EXPECT_GE(firstTop, scroll->viewport()->mapToGlobal(QPoint(0, 0)).y());
        EXPECT_LT(firstTop + 56, add->mapToGlobal(QPoint(0, 0)).y());
    }
    shots(u"day"_s);

    auto first = controllerOnTop();
    ASSERT_NE(first, nullptr);
    // A link to another day switches the open timetable.
    const QDate other = day.addDays(-3);
    EXPECT_TRUE(first->showInPlace(qm::Routes::timetable + u"?date="_s + other.toString(Qt::ISODate)));
    EXPECT_EQ(first->anchor.peek().date(), other);
    EXPECT_FALSE(first->showInPlace(qm::Routes::homeFeed));

    // A second timetable on top: only it answers.
    ASSERT_TRUE(screen.push(qm::Routes::timetable));
    auto second = controllerOnTop();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_FALSE(first->showInPlace(qm::Routes::timetable + u"?date=2024-02-29"_s));
    EXPECT_TRUE(second->showInPlace(qm::Routes::timetable + u"?date=2024-02-29"_s));
    EXPECT_EQ(second->mode.peek(), qm::TimetableViewMode::day);
    EXPECT_EQ(second->rangeLabel.peek(), u"Thu 29 Feb 2024"_s);
    // Under its own editor it still answers; a word that is no date shows today.
    ASSERT_TRUE(screen.push(qm::Routes::timetableEvent));
    EXPECT_TRUE(second->showInPlace(qm::Routes::timetable + u"?date=tomorrow"_s));
    EXPECT_EQ(second->anchor.peek().date(), day);
}

TEST(TimetableGridOpening, ADayWhoseOnlyEventIsOutOfSightFromSevenOpensWithItInView)
{
    const QDateTime day(QDate(2024, 1, 8), QTime(0, 0), QTimeZone::utc());
    qm::TimetableEntry late;
    late.id = u"late"_s;
    late.title = u"Study session"_s;
    late.start = day.addSecs(16 * 3600);
    late.end = day.addSecs(17 * 3600 + 1800);
    QWidget window;
    auto* grid = new qm::TimetableGrid({day}, {late}, day.addSecs(8 * 3600), &window);
    grid->setCoveredBelow(90);
    grid->setGeometry(0, 0, 800, 500);
    window.resize(800, 500);
    window.show();
    auto* scroll = grid->scrollArea();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->viewport()->height() > 0; }));
    auto* block = grid->findChild<QWidget*>(u"timetable-block-late"_s);
    ASSERT_NE(block, nullptr);
    const int top = block->mapTo(scroll->viewport(), QPoint(0, 0)).y();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + 56, scroll->viewport()->height() - 90); // its first hour clear of the button
    // Scrolled by hand, a rebuild of the same range keeps the place.
    scroll->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_TRUE(grid->scrolledByHand());
    grid->resize(800, 480);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
}

TEST_F(TimetableScreens, AnEmptyWeekAFailureAndRetry)
{
    ASSERT_TRUE(screen.open(qm::Routes::timetable));
    ASSERT_NE(screen.waitFor("timetable-block-tt-mech"), nullptr);
    EXPECT_EQ(screen.find("timetable-nothing"), nullptr);
    ASSERT_TRUE(screen.click("timetable-next"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !screen.find("timetable-block-tt-mech") && !controllerOnTop()->loading.peek(); }));
    EXPECT_NE(screen.find("timetable-today"), nullptr);
    EXPECT_EQ(screen.find("timetable-now"), nullptr);
    // The empty week says so over its empty grid; the floating button alone adds an event.
    ASSERT_NE(screen.waitFor("timetable-nothing"), nullptr);
    EXPECT_EQ(screen.text("timetable-nothing-text"), u"No events this week."_s);
    EXPECT_TRUE(screen.find("timetable-nothing")->findChildren<QAbstractButton*>().isEmpty());
    EXPECT_NE(screen.find("timetable-grid"), nullptr);
    shots(u"empty"_s);
    const auto saysNothing = [&](const QString& text) {
        return screen.waitUntil(
            [&] { return screen.find("timetable-nothing") && screen.text("timetable-nothing-text") == text; });
    };
    ASSERT_TRUE(screen.click("timetable-mode-day"));
    ASSERT_TRUE(saysNothing(u"No events on this day."_s));
    shots(u"empty-day"_s);
    EXPECT_TRUE(screen.find("timetable-nothing")->findChildren<QAbstractButton*>().isEmpty());
    ASSERT_TRUE(screen.click("timetable-add"));
    ASSERT_NE(screen.waitFor("event-scope"), nullptr);
    ASSERT_TRUE(screen.navigator().back());
    ASSERT_TRUE(screen.click("timetable-mode-week"));
    ASSERT_TRUE(saysNothing(u"No events this week."_s));

    // Failing with nothing shown: the error and Retry.
    screen.service().failNext("GET", "/api/v1/timetable/events",
                              Failure::status(500, "BOOM", "The timetable is down."));
    ASSERT_TRUE(screen.click("timetable-today"));
    ASSERT_NE(screen.waitFor("timetable-error"), nullptr);
    EXPECT_EQ(screen.find("timetable-grid"), nullptr);
    EXPECT_EQ(screen.find("timetable-nothing"), nullptr);
    shots(u"error"_s);
    ASSERT_TRUE(screen.click("timetable-retry"));
    EXPECT_NE(screen.waitFor("timetable-block-tt-mech"), nullptr);
    EXPECT_NE(screen.find("timetable-now"), nullptr);
}

TEST_F(TimetableScreens, OnlyTheNewestOfTwoQuickStepsIsShown)
{
    ASSERT_TRUE(screen.open(qm::Routes::timetable));
    ASSERT_NE(screen.waitFor("timetable-block-tt-mech"), nullptr);
    ASSERT_TRUE(screen.click("timetable-next"));
    auto c = controllerOnTop();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loading.peek() && c->entries.peek().empty(); }));
    // Back to this week, held; then at once to the week before (empty), answered.
    qm::test::FakeGate thisWeek;
    screen.service().failNext("GET", "/api/v1/timetable/events", Failure::held(thisWeek));
    ASSERT_TRUE(screen.click("timetable-previous"));
    ASSERT_TRUE(thisWeek.waitForHeld());
    ASSERT_TRUE(screen.click("timetable-previous"));
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/timetable/events", 4).has_value());
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loading.peek(); }));
    // This week's events arrive last and are dropped.
    thisWeek.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    EXPECT_TRUE(c->entries.peek().empty());
    EXPECT_EQ(screen.find("timetable-block-tt-mech"), nullptr);
    EXPECT_EQ(c->loadGeneration(), 4);
}

TEST_F(TimetableScreens, SwitchingModesKeepsTheAnchorDay)
{
    ASSERT_TRUE(screen.open(qm::Routes::timetable));
    auto c = controllerOnTop();
    ASSERT_NE(c, nullptr);
    const QDate anchor = c->anchor.peek().date();
    c->next();
    c->next();
    ASSERT_TRUE(screen.click("timetable-mode-day"));
    ASSERT_TRUE(screen.waitUntil([&] { return c->mode.peek() == qm::TimetableViewMode::day; }));
    EXPECT_EQ(c->anchor.peek().date(), anchor.addDays(14));
    EXPECT_EQ(c->days.peek().size(), 1u);
    c->previous();
    EXPECT_EQ(c->anchor.peek().date(), anchor.addDays(13));
    ASSERT_TRUE(screen.click("timetable-today"));
    EXPECT_EQ(c->anchor.peek().date(), today());
    EXPECT_EQ(c->mode.peek(), qm::TimetableViewMode::day);
}

TEST_F(TimetableScreens, AReadOnlyEventShowsWhereItIsPublishedAndOffersNoSave)
{
    ASSERT_TRUE(screen.open(qm::Routes::timetable));
    ASSERT_NE(screen.waitFor("timetable-block-tt-exam"), nullptr);
    const auto before = rangeLoads();
    ASSERT_TRUE(screen.click("timetable-block-tt-exam"));
    ASSERT_NE(screen.waitFor("event-published"), nullptr);
    EXPECT_EQ(screen.text("event-published"),
              u"Published to Physics SS2. Only its tutors and coordinators can change it."_s);
    EXPECT_EQ(screen.find("event-save"), nullptr);
    EXPECT_EQ(screen.find("event-delete"), nullptr);
    EXPECT_EQ(screen.find("exam-alert-offer"), nullptr); // the desktop offers no reminders
    auto* title = screen.find<qm::QMTextField>("event-title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->isEnabled());
    EXPECT_EQ(title->text(), u"Mid-term physics"_s);
    // Its day as weekday, day, month and year; its times in the locale's short time (9:00 AM).
    const auto tileText = [&](const char* key) {
        auto* tile = screen.find<qm::QMListTile>(key);
        return tile ? tile->subtitleLabel()->text() : QString();
    };
    EXPECT_TRUE(QRegularExpression(u"^[A-Z][a-z]{2} [0-9]{1,2} [A-Z][a-z]{2} [0-9]{4}$"_s)
                    .match(tileText("event-date"))
                    .hasMatch())
        << tileText("event-date").toStdString();
    const auto localTime = [](int hour) {
        const QDateTime utc(QDate(2024, 1, 8), QTime(hour, 0), QTimeZone::utc());
        return QLocale(QLocale::English, QLocale::UnitedStates)
            .toString(utc.toLocalTime().time(), u"h:mm AP"_s);
    };
    EXPECT_EQ(tileText("event-starts"), localTime(9));
    EXPECT_EQ(tileText("event-ends"), localTime(11));
    EXPECT_TRUE(screen.service().requestsTo("GET", "/api/v1/timetable/options").empty());
    shots(u"editor-read-only"_s);
    // Back without a result: no reload.
    ASSERT_TRUE(screen.navigator().back());
    ASSERT_NE(screen.waitFor("timetable-grid"), nullptr);
    screen.settle();
    EXPECT_EQ(rangeLoads(), before);
}

TEST_F(TimetableScreens, AnEventThatCannotBeReadOffersRetryButNeverSave)
{
    screen.service().failNext("GET", "/api/v1/timetable/events/:eventId",
                              Failure::status(500, "BOOM", "The event is out of reach."));
    ASSERT_TRUE(screen.open(qm::Routes::timetableEvent, QVariantMap{{u"eventId"_s, u"tt-read"_s}}));
    ASSERT_NE(screen.waitFor("event-load-error"), nullptr);
    EXPECT_EQ(screen.find("event-save"), nullptr);
    EXPECT_EQ(screen.find("event-delete"), nullptr);
    shots(u"editor-load-error"_s);
    ASSERT_TRUE(screen.click("event-retry"));
    ASSERT_NE(screen.waitFor("event-save"), nullptr);
    EXPECT_EQ(screen.find<qm::QMTextField>("event-title")->text(), u"Reading group"_s);
    EXPECT_NE(screen.find("event-delete"), nullptr);
}

TEST_F(TimetableScreens, ANewEventIsCheckedSavedAndReloadsTheTimetable)
{
    ASSERT_TRUE(screen.open(qm::Routes::timetable));
    ASSERT_NE(screen.waitFor("timetable-block-tt-mech"), nullptr);
    const auto before = rangeLoads();
    ASSERT_TRUE(screen.click("timetable-add"));
    ASSERT_NE(screen.waitFor("event-scope"), nullptr); // options loaded: "Who sees it"
    ASSERT_TRUE(screen.click("event-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("event-error") == u"Give the event a title."_s; }));
    shots(u"editor-new-error"_s);
    ASSERT_TRUE(screen.type("event-title-input", u"Group revision"_s));
    ASSERT_TRUE(screen.click("event-scope-CLASS"));
    ASSERT_TRUE(screen.click("event-save"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text("event-error") == u"Choose the class to publish to."_s; }));
    EXPECT_TRUE(screen.service().requestsTo("POST", "/api/v1/timetable/events").empty());
    ASSERT_TRUE(screen.click("event-scope-PERSONAL"));
    // The problem went with "Just me": the form says nothing more.
    EXPECT_TRUE(screen.waitUntil([&] { return screen.find("event-error") == nullptr; }));
    ASSERT_TRUE(screen.click("event-type-TUTORIAL"));
    shots(u"editor-new"_s);
    ASSERT_TRUE(screen.click("event-save"));
    auto posted = screen.service().waitForRequestTo("POST", "/api/v1/timetable/events");
    ASSERT_TRUE(posted.has_value());
    const QJsonObject body = posted->json.object();
    EXPECT_EQ(body.value("title").toString(), u"Group revision"_s);
    EXPECT_EQ(body.value("eventType").toString(), u"TUTORIAL"_s);
    EXPECT_EQ(body.value("scope").toString(), u"PERSONAL"_s);
    EXPECT_FALSE(body.contains("targetSpaceId"));
    EXPECT_FALSE(body.contains("venue"));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Added to your timetable."_s; }));
    ASSERT_NE(screen.waitFor("timetable-grid"), nullptr);
    EXPECT_TRUE(screen.waitUntil([&] { return rangeLoads() > before; }));
    EXPECT_EQ(changes, 1);
}

TEST_F(TimetableScreens, DeletingAsksFirstAndSaysSo)
{
    ASSERT_TRUE(screen.open(qm::Routes::timetable));
    ASSERT_NE(screen.waitFor("timetable-block-tt-today"), nullptr);
    ASSERT_TRUE(screen.click("timetable-block-tt-today"));
    ASSERT_NE(screen.waitFor("event-delete"), nullptr);
    EXPECT_TRUE(qm::isDestructive(screen.find("event-delete"))) << "the delete button is drawn in red";
    ASSERT_TRUE(screen.click("event-delete"));
    ASSERT_NE(screen.waitFor("dialog-cancel"), nullptr);
    EXPECT_TRUE(qm::isDestructive(screen.find("dialog-confirm"))) << "and so is the answer that deletes";
    ASSERT_TRUE(screen.click("dialog-cancel"));
    screen.settle();
    EXPECT_TRUE(screen.service().requestsTo("DELETE", "/api/v1/timetable/events/:eventId").empty());
    ASSERT_TRUE(screen.click("event-delete"));
    ASSERT_NE(screen.waitFor("dialog-confirm"), nullptr);
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.service().waitForRequestTo("DELETE", "/api/v1/timetable/events/:eventId").has_value());
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Deleted."_s; }));
    EXPECT_NE(screen.waitFor("timetable-grid"), nullptr);
}

TEST_F(TimetableScreens, TheEditorsRules)
{
    const QDateTime tenTwenty(today(), QTime(10, 20), QTimeZone::utc());
    screen.fakeClock()->setNowMs(tenTwenty.toMSecsSinceEpoch());
    ASSERT_TRUE(screen.open(qm::Routes::timetableEvent, QVariant(u"not a map"_s)));
    ASSERT_NE(screen.waitFor("event-scope"), nullptr);
    const auto stack = screen.navigator().stack();
    auto c = screen.registry().find<qm::TimetableEventEditorController>(u"timetable-page-"_s +
                                                                        QString::number(stack.back().scope));
    // A new event at 10:20 proposes 11:00 to 12:00 today, a lecture, personal, no repeat.
    EXPECT_EQ(c->start.peek(), QDateTime(today(), QTime(11, 0), QTimeZone::utc()));
    EXPECT_EQ(c->end.peek(), QDateTime(today(), QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(c->type.peek(), qm::TimetableEventType::lecture);
    EXPECT_EQ(c->repeat.peek(), qm::TimetableRepeat::none);
    EXPECT_EQ(c->scope.peek(), qm::TimetableScope::personal);
    EXPECT_EQ(qm::TimetableEventEditorController::nextHour(
                  QDateTime(QDate(2024, 1, 8), QTime(23, 40), QTimeZone::utc())),
              QDateTime(QDate(2024, 1, 9), QTime(0, 0), QTimeZone::utc()));

    // setStart keeps the length; a length at or below zero becomes an hour.
    c->setStart(QDateTime(today(), QTime(10, 0), QTimeZone::utc()));
    c->setEnd(QDateTime(today(), QTime(11, 30), QTimeZone::utc()));
    c->setStart(QDateTime(today(), QTime(13, 0), QTimeZone::utc()));
    EXPECT_EQ(c->end.peek().time(), QTime(14, 30));
    c->title.set(u"Revision"_s);
    c->pickEndTime(QTime(9, 0));
    EXPECT_EQ(c->draft.peek().validate(), u"The event must end after it starts."_s);
    c->pickStartTime(QTime(15, 0));
    EXPECT_EQ(c->end.peek().time(), QTime(16, 0));
    c->pickDate(today().addDays(2));
    EXPECT_EQ(c->start.peek(), QDateTime(today().addDays(2), QTime(15, 0), QTimeZone::utc()));
    EXPECT_EQ(c->end.peek(), QDateTime(today().addDays(2), QTime(16, 0), QTimeZone::utc()));

    // A repeat gets an end 91 days on; "Does not repeat" keeps it but it is not sent.
    c->setRepeat(qm::TimetableRepeat::weekly);
    ASSERT_TRUE(c->repeatUntil.peek().has_value());
    EXPECT_EQ(c->repeatUntil.peek()->date(), today().addDays(2 + 91));
    ASSERT_NE(screen.waitFor("event-until"), nullptr);
    c->setRepeat(qm::TimetableRepeat::none);
    EXPECT_TRUE(c->repeatUntil.peek().has_value());
    EXPECT_FALSE(qm::TimetableService::createBody(c->draft.peek()).repeatUntil.has_value());

    // A course fills an empty title only.
    c->title.set(QString());
    c->pickCourse(qm::TimetableCourseOption{u"course-mech"_s, u"Mechanics"_s, std::nullopt});
    EXPECT_EQ(c->title.peek(), u"Mechanics"_s);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.find<qm::QMTextField>("event-title")->text() == u"Mechanics"_s; }));
    c->pickCourse(qm::TimetableCourseOption{u"course-waves"_s, u"Waves and optics"_s, std::nullopt});
    EXPECT_EQ(c->title.peek(), u"Mechanics"_s);
    EXPECT_EQ(c->courseId.peek(), u"course-waves"_s);

    // Switching scope clears a target the new scope does not offer; switching back restores nothing.
    c->setScope(qm::TimetableScope::klass);
    c->setTargetSpaceId(u"space-phy-ss2"_s);
    c->setScope(qm::TimetableScope::course);
    EXPECT_EQ(c->targetSpaceId.peek(), std::nullopt);
    EXPECT_EQ(c->targetsForScope.peek().size(), 1u);
    c->setScope(qm::TimetableScope::klass);
    EXPECT_EQ(c->targetSpaceId.peek(), std::nullopt);
}

TEST_F(TimetableScreens, TheHomeCardKeepsItsEntriesWhenALoadFails)
{
    auto card = std::make_shared<qm::TimetableCardController>(timetable, nullptr);
    screen.registry().put(card);
    ASSERT_TRUE(screen.waitUntil([&] { return !card->loading.peek(); }));
    EXPECT_FALSE(card->failed.peek());
    const auto shown = card->entries.peek();
    EXPECT_LE(shown.size(), 2u);
    screen.service().failNext("GET", "/api/v1/timetable/upcoming", Failure::status(500));
    card->load();
    ASSERT_TRUE(screen.waitUntil([&] { return !card->loading.peek(); }));
    EXPECT_TRUE(card->failed.peek());
    EXPECT_EQ(card->entries.peek(), shown);
    // Two loads at once: the slow first answer does not replace the second.
    screen.service().json("GET", "/api/v1/timetable/upcoming", 200, "[]");
    qm::test::FakeGate first;
    screen.service().failNext(
        "GET", "/api/v1/timetable/upcoming",
        Failure::answer(
            qm::test::FakeResponse::json(
                200,
                std::string(
                    R"([{"eventId":"late","occurrenceStart":"2030-01-01T09:00:00Z","occurrenceEnd":"2030-01-01T10:00:00Z"}])")))
            .until(first));
    card->load();
    ASSERT_TRUE(first.waitForHeld());
    card->load();
    ASSERT_TRUE(screen.waitUntil([&] { return !card->loading.peek(); }));
    first.open();
    ASSERT_TRUE(screen.waitUntil([&] { return card->jobs().active() == 0; }));
    EXPECT_TRUE(card->entries.peek().empty());
    EXPECT_FALSE(card->failed.peek());
}

} // namespace

namespace {

TEST_F(TimetableScreens, TheHomeCardReloadsOnceTheTimetableItOpenedIsClosed)
{
    ASSERT_TRUE(screen.open(qm::Routes::timetableEvent)); // any page to open the timetable over
    auto* navigator = &screen.navigator();
    auto card = std::make_shared<qm::TimetableCardController>(
        timetable, [navigator](QString path, QVariant arguments) {
            return qm::NavigationService(navigator).toNamedForResult(std::move(path), std::move(arguments));
        });
    screen.registry().put(card);
    ASSERT_TRUE(screen.waitUntil([&] { return !card->loading.peek(); }));
    const auto before = screen.service().requestsTo("GET", "/api/v1/timetable/upcoming").size();
    card->openTimetable();
    ASSERT_NE(screen.waitFor("timetable-grid"), nullptr);
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/timetable/upcoming").size(), before);
    ASSERT_TRUE(screen.navigator().back());
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.service().requestsTo("GET", "/api/v1/timetable/upcoming").size() == before + 1;
    }));
}

} // namespace
