#include "app/core/screen/screen_page.h"

#include "platform/state/rx.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_label.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

void screenPageSpin()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A shown page in a window of its own, at a given size.
struct ScreenPageRig
{
    explicit ScreenPageRig(qm::ScreenPageOptions options, QSize size = {1280, 720})
    {
        window.resize(size);
        page = new qm::ScreenPage(QStringLiteral("notes"), std::move(options), &window);
        (new QVBoxLayout(&window))->addWidget(page);
        window.layout()->setContentsMargins(0, 0, 0, 0);
    }
    void show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        screenPageSpin();
    }
    // The named widget when it is visible on screen.
    QWidget* shown(const QString& name) const
    {
        for (QWidget* w : window.findChildren<QWidget*>(name))
            if (w->isVisibleTo(&window)) return w;
        return nullptr;
    }

    QWidget window;
    qm::ScreenPage* page = nullptr;
};

QLabel* screenPageRow(const QString& text, const QString& name)
{
    auto* row = new QLabel(text);
    row->setObjectName(name);
    return row;
}

TEST(ScreenPageTest, TheBodyFollowsTheLoadItIsBoundTo)
{
    // A load and whether the list is empty, and what each state shows and hides.
    struct Case
    {
        const char* what;
        qm::LoadState<std::vector<int>> load;
        bool empty;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    qm::LoadState<std::vector<int>> loading;
    loading.loading = true;
    qm::LoadState<std::vector<int>> failed;
    qm::ApiError down;
    down.message = QStringLiteral("The notes are down.");
    failed.error = down;
    qm::LoadState<std::vector<int>> none;
    none.value = std::vector<int>{};
    qm::LoadState<std::vector<int>> some;
    some.value = std::vector<int>{1};
    qm::LoadState<std::vector<int>> failedRefresh = some;
    failedRefresh.refreshError = qm::ApiError::generic();
    const std::vector<Case> cases{
        {"first load", loading, false, {"notes-loading"}, {"notes-error", "notes-list", "filter"}},
        {"failed with nothing shown", failed, false, {"notes-error", "notes-retry"}, {"notes-loading", "row"}},
        {"loaded, nothing in it", none, true, {"notes-empty", "filter"}, {"row", "notes-loading"}},
        {"loaded", some, false, {"row", "filter", "notes-list"}, {"notes-empty", "notes-error"}},
        {"a refresh failed over a value", failedRefresh, false, {"row"}, {"notes-error"}},
    };

    qm::Rx<qm::LoadState<std::vector<int>>> load;
    qm::Rx<bool> empty{false};
    ScreenPageRig rig({.title = QStringLiteral("Notes"), .refresh = [] {}});
    rig.page->setEmpty(qm::QMIconKind::inbox, QStringLiteral("No notes yet."));
    rig.page->addHeader(screenPageRow(QStringLiteral("Filter"), QStringLiteral("filter")));
    rig.page->column()->addWidget(screenPageRow(QStringLiteral("A note"), QStringLiteral("row")));
    rig.page->bindState([&] { return qm::ScreenState::of(load(), empty()); });
    rig.show();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load.set(c.load);
        empty.set(c.empty);
        screenPageSpin();
        for (const char* name : c.shown)
            EXPECT_NE(rig.shown(QString::fromLatin1(name)), nullptr) << name << " is hidden";
        for (const char* name : c.hidden)
            EXPECT_EQ(rig.shown(QString::fromLatin1(name)), nullptr) << name << " is shown";
    }
    load.set(failed);
    screenPageSpin();
    EXPECT_EQ(rig.page->errorState()->messageLabel()->text(), QStringLiteral("The notes are down."));
}

TEST(ScreenPageTest, RefreshRunsFromTheBarAndEveryRefreshKey)
{
    int refreshed = 0;
    ScreenPageRig rig({.title = QStringLiteral("Notes"), .refresh = [&] { ++refreshed; }});
    rig.page->column()->addWidget(screenPageRow(QStringLiteral("A note"), QStringLiteral("row")));
    rig.show();

    auto* button = qobject_cast<QAbstractButton*>(rig.shown(QStringLiteral("notes-refresh")));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName().isEmpty() ? button->toolTip() : button->accessibleName(),
              QStringLiteral("Refresh"));
    button->click();
    EXPECT_EQ(refreshed, 1);

    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{{Qt::Key_F5, Qt::NoModifier},
                                                                      {Qt::Key_R, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : keys) {
        const int before = refreshed;
        QTest::keyClick(rig.shown(QStringLiteral("row")), key, modifiers);
        screenPageSpin();
        EXPECT_EQ(refreshed, before + 1) << QKeySequence(int(key) | int(modifiers)).toString().toStdString();
    }

    // "Retry" runs the refresh when the page gives no retry of its own.
    rig.page->setState(qm::ScreenState::failed(QStringLiteral("Down.")));
    screenPageSpin();
    auto* retry = qobject_cast<QAbstractButton*>(rig.shown(QStringLiteral("notes-retry")));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), QStringLiteral("Retry"));
    const int before = refreshed;
    retry->click();
    EXPECT_EQ(refreshed, before + 1);
}

TEST(ScreenPageTest, APageWithoutRefreshHasNoButtonAndItsOwnRetry)
{
    int retried = 0;
    ScreenPageRig rig({.title = QStringLiteral("Question"),
                       .retry = [&] { ++retried; },
                       .retryLabel = QStringLiteral("Try again")});
    rig.show();
    EXPECT_EQ(rig.window.findChild<QWidget*>(QStringLiteral("notes-refresh")), nullptr);
    rig.page->setState(qm::ScreenState::failed(QStringLiteral("Down.")));
    screenPageSpin();
    auto* retry = qobject_cast<QAbstractButton*>(rig.shown(QStringLiteral("notes-retry")));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), QStringLiteral("Try again"));
    retry->click();
    EXPECT_EQ(retried, 1);
}

TEST(ScreenPageTest, GivenNamesReplaceTheScheme)
{
    ScreenPageRig rig({.refresh = [] {},
                       .names = {.view = QStringLiteral("homeView"),
                                 .loading = QStringLiteral("home-spinner"),
                                 .list = QStringLiteral("home-body"),
                                 .refresh = QStringLiteral("page-refresh")}});
    rig.page->setState(qm::ScreenState::loading());
    rig.show();
    EXPECT_EQ(rig.page->objectName(), QStringLiteral("homeView"));
    EXPECT_NE(rig.shown(QStringLiteral("home-spinner")), nullptr);
    EXPECT_NE(rig.shown(QStringLiteral("page-refresh")), nullptr);
    EXPECT_NE(rig.window.findChild<QScrollArea*>(QStringLiteral("home-body")), nullptr);
    // The parts it did not name keep the scheme.
    EXPECT_NE(rig.window.findChild<QWidget*>(QStringLiteral("notes-error")), nullptr);
}

TEST(ScreenPageTest, AFoldPageTakesTheFoldsTitleAndPutsItsTabsAboveTheOwnStrip)
{
    auto* tabs = screenPageRow(QStringLiteral("Fold tabs"), QStringLiteral("fold-tabs"));
    auto* own = screenPageRow(QStringLiteral("Own tabs"), QStringLiteral("own-tabs"));
    ScreenPageRig rig({.title = QStringLiteral("Verification"),
                       .fold = qm::ScreenFold{QStringLiteral("Requests"), tabs},
                       .barBottom = own});
    rig.show();
    EXPECT_EQ(rig.page->appBar()->title(), QStringLiteral("Requests"));
    ASSERT_TRUE(rig.page->appBar()->isAncestorOf(tabs));
    ASSERT_TRUE(rig.page->appBar()->isAncestorOf(own));
    EXPECT_LT(tabs->mapTo(&rig.window, QPoint()).y(), own->mapTo(&rig.window, QPoint()).y());
}

TEST(ScreenPageTest, TheColumnIsCappedAndCentredWithinTheInsets)
{
    struct Case
    {
        QSize window;
        int maxWidth;
        int expectedWidth;
    };
    const std::vector<Case> cases{
        {{1280, 720}, qm::kScreenColumnWidth, qm::kScreenColumnWidth},
        {{1280, 720}, qm::kScreenWideColumnWidth, qm::kScreenWideColumnWidth},
        {{600, 900}, qm::kScreenColumnWidth, 600 - 2 * qm::px(qm::Space::l)},
        {{1280, 720}, 0, 1280 - 2 * qm::px(qm::Space::l)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width());
        SCOPED_TRACE(c.maxWidth);
        ScreenPageRig rig({.title = QStringLiteral("Notes"), .maxWidth = c.maxWidth}, c.window);
        auto* row = screenPageRow(QStringLiteral("A note"), QStringLiteral("row"));
        rig.page->column()->addWidget(row);
        rig.show();
        const QWidget* viewport = rig.page->scroll()->viewport();
        const QRect placed(row->mapTo(viewport, QPoint()), row->size());
        EXPECT_EQ(placed.width(), c.expectedWidth);
        EXPECT_LE(std::abs(placed.left() - (viewport->width() - placed.right() - 1)), 1) << "not centred";
        EXPECT_EQ(placed.top(), qm::px(qm::Space::l));
    }
}

// A capped column stands where it stands on a page without a scroll bar (so a person moving
// between a long page and a short one sees every column start at one place); a column that
// fills the page gives the scroll bar its room. The header and a column footer follow it.
TEST(ScreenPageTest, TheHeaderAndAColumnFooterLineUpWithTheColumnAlsoBesideAScrollBar)
{
    for (QSize size : {QSize(1280, 720), QSize(600, 900)}) {
        SCOPED_TRACE(size.width());
        ScreenPageRig rig({.title = QStringLiteral("Notes"), .maxWidth = qm::kScreenWideColumnWidth}, size);
        rig.page->setHeader(screenPageRow(QStringLiteral("Search"), QStringLiteral("header")));
        rig.page->addColumnFooter(screenPageRow(QStringLiteral("Write"), QStringLiteral("footer")));
        auto* row = screenPageRow(QStringLiteral("A note"), QStringLiteral("row"));
        rig.page->column()->addWidget(row);
        rig.show();
        const auto span = [&](const char* name) {
            const QWidget* w = rig.shown(QString::fromLatin1(name));
            return w ? std::pair(w->mapTo(&rig.window, QPoint()).x(), w->width()) : std::pair(-1, -1);
        };
        const auto linedUp = [&] { return span("header") == span("row") && span("footer") == span("row"); };
        const QWidget* bar = rig.page->scroll()->verticalScrollBar();
        EXPECT_FALSE(bar->isVisible());
        EXPECT_TRUE(linedUp()) << span("header").first << " " << span("row").first;
        const auto before = span("row");
        // Rows enough to scroll: the bands follow the column.
        for (int i = 0; i < 60; ++i)
            rig.page->column()->addWidget(screenPageRow(QStringLiteral("More"), QStringLiteral("more")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && linedUp(); }))
            << span("header").first << " " << span("row").first << " " << span("footer").first;
        EXPECT_EQ(span("footer").first, span("header").first);
        const auto after = span("row");
        const QWidget* viewport = rig.page->scroll()->viewport();
        EXPECT_LE(after.first + after.second, viewport->mapTo(&rig.window, QPoint()).x() + viewport->width() -
                                                  qm::px(qm::Space::l))
            << "the column reaches under the scroll bar";
        if (size.width() == 1280) {
            EXPECT_EQ(after, before) << "the scroll bar moved a capped column";
        } else {
            EXPECT_EQ(after.first, before.first);
            EXPECT_LT(after.second, before.second) << "the scroll bar takes its room from a full column";
        }
    }
}

// A bottom bar's buttons stand on the column, given as the footer or under a divider in one.
TEST(ScreenPageTest, ABottomBarKeepsToTheColumn)
{
    for (const bool underDivider : {false, true}) {
        for (QSize size : {QSize(1280, 720), QSize(600, 900)}) {
            SCOPED_TRACE(underDivider);
            SCOPED_TRACE(size.width());
            ScreenPageRig rig({.title = QStringLiteral("Notes")}, size);
            auto* row = screenPageRow(QStringLiteral("A note"), QStringLiteral("row"));
            rig.page->column()->addWidget(row);
            auto* buttons = screenPageRow(QStringLiteral("Publish"), QStringLiteral("buttons"));
            auto* bar = new qm::QMBottomBar(buttons);
            if (underDivider) {
                auto* area = new QWidget;
                auto* column = new QVBoxLayout(area);
                column->setContentsMargins(0, 0, 0, 0);
                auto* divider = new QWidget;
                divider->setObjectName(QStringLiteral("divider"));
                divider->setFixedHeight(1);
                column->addWidget(divider);
                column->addWidget(bar);
                rig.page->addFooter(area);
            } else {
                rig.page->addFooter(bar);
            }
            rig.show();
            const auto span = [&](const char* name) {
                const QWidget* w = rig.shown(QString::fromLatin1(name));
                return w ? std::pair(w->mapTo(&rig.window, QPoint()).x(), w->width()) : std::pair(-1, -1);
            };
            EXPECT_TRUE(QTest::qWaitFor([&] { return span("buttons") == span("row"); }))
                << span("buttons").first << "+" << span("buttons").second << " against " << span("row").first
                << "+" << span("row").second;
            if (underDivider) {
                EXPECT_EQ(span("divider").second, rig.window.width()) << "the divider still spans";
            }
            EXPECT_GT(buttons->mapTo(&rig.window, QPoint()).y(), row->mapTo(&rig.window, QPoint()).y());
        }
    }
}

TEST(ScreenPageTest, ShowMoreShowsWhileThereIsMoreAndNeverOverTheEmptyState)
{
    qm::Rx<bool> more{false};
    qm::Rx<bool> busy{false};
    int asked = 0;
    ScreenPageRig rig({.title = QStringLiteral("Notes")});
    rig.page->setEmpty(qm::QMIconKind::inbox, QStringLiteral("No notes yet."));
    rig.page->bindMore([&] { return more(); }, [&] { return busy(); }, [&] { ++asked; });
    rig.show();
    EXPECT_EQ(rig.shown(QStringLiteral("notes-more")), nullptr);

    more.set(true);
    screenPageSpin();
    auto* button = qobject_cast<qm::QMButton*>(rig.shown(QStringLiteral("notes-more")));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(asked, 1);
    busy.set(true);
    screenPageSpin();
    EXPECT_FALSE(button->isEnabled());

    rig.page->setState(qm::ScreenState::empty());
    screenPageSpin();
    EXPECT_EQ(rig.shown(QStringLiteral("notes-more")), nullptr);
    EXPECT_NE(rig.shown(QStringLiteral("notes-empty")), nullptr);
}

// A page whose next page must wait (a typed search still pending) holds "Show more" back
// without its spinner, and words it itself.
TEST(ScreenPageTest, ShowMoreWaitsWhileNotEnabledAndTakesThePagesWords)
{
    qm::Rx<bool> busy{false};
    qm::Rx<bool> searching{true};
    qm::Rx<int> held{20};
    int asked = 0;
    ScreenPageRig rig({.title = QStringLiteral("Notes")});
    rig.page->bindMore([] { return true; }, [&] { return busy(); }, [&] { ++asked; }, [&] { return !searching(); });
    rig.page->bindMoreLabel([&]() -> QString { return QStringLiteral("Show more (%1 of 45)").arg(held()); });
    rig.show();
    auto* button = qobject_cast<qm::QMButton*>(rig.shown(QStringLiteral("notes-more")));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label(), QStringLiteral("Show more (20 of 45)"));
    EXPECT_FALSE(button->isEnabled()) << "the search is pending";
    EXPECT_FALSE(button->busy());

    searching.set(false);
    screenPageSpin();
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(asked, 1);
    busy.set(true);
    screenPageSpin();
    EXPECT_TRUE(button->busy());
    EXPECT_FALSE(button->isEnabled());
    busy.set(false);
    held.set(40);
    searching.set(true);
    screenPageSpin();
    EXPECT_EQ(button->label(), QStringLiteral("Show more (40 of 45)"));
    EXPECT_FALSE(button->isEnabled()) << "a busy spell ended never enables it past its condition";
}

TEST(ScreenPageTest, OwnContentFillsTheBodyAndTheEmptyStateStandsApart)
{
    ScreenPageRig rig({.title = QStringLiteral("Conversation")});
    rig.page->setEmpty(qm::QMIconKind::inbox, QStringLiteral("No messages yet."));
    auto* list = screenPageRow(QStringLiteral("The long list"), QStringLiteral("messages"));
    rig.page->setContent(list);
    auto* composer = screenPageRow(QStringLiteral("Write"), QStringLiteral("composer"));
    rig.page->addFooter(composer);
    rig.show();

    EXPECT_NE(rig.shown(QStringLiteral("messages")), nullptr);
    EXPECT_EQ(rig.window.findChild<QScrollArea*>(QStringLiteral("notes-list")), nullptr);
    // The list takes the height between the bar and the footer.
    EXPECT_EQ(list->mapTo(&rig.window, QPoint(0, list->height())).y(), composer->mapTo(&rig.window, QPoint()).y());

    rig.page->setState(qm::ScreenState::empty());
    screenPageSpin();
    EXPECT_EQ(rig.shown(QStringLiteral("messages")), nullptr);
    EXPECT_NE(rig.shown(QStringLiteral("notes-empty")), nullptr);
    EXPECT_NE(rig.shown(QStringLiteral("composer")), nullptr);
}

} // namespace
