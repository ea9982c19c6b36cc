// Renders the page frame offscreen into $QM_SHOTS_DIR/frame/ for a person to look at: the frame
// with the rail and with the bottom bar, each banner, the generation pill and its summary, and
// the app-bar menu; light and dark, wide (1280x720) and narrow (600x900).
#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/generation_indicator.h"
#include "app/core/frame/generation_summary_dialog.h"
#include "app/core/frame/global_app_bar_actions.h"
#include "app/core/frame/global_nav_shell.h"
#include "app/core/frame/misconfigured_base_url_banner.h"
#include "app/core/frame/offline_banner.h"
#include "app/core/frame/page_frame.h"
#include "app/core/frame/refreshing_strip.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_card.h"
#include "widgets/qm_label.h"

#include "frame_fixture.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QVBoxLayout>

namespace qm::frametest {
namespace {

using namespace std::chrono_literals;

struct ShotSize
{
    const char* name;
    QSize size;
};
constexpr ShotSize wide{"wide", {1280, 720}};
constexpr ShotSize narrow{"narrow", {600, 900}};

class FrameShots : public FrameTest
{
protected:
    void SetUp() override
    {
        dir = qEnvironmentVariable("QM_SHOTS_DIR") + u"/frame"_s;
        QDir().mkpath(dir);
        GlobalAppBarActions::install(
            GlobalAppBarActions::Options{.registry = &registry, .routeName = [] { return u"/home/feed"_s; }});
        GlobalNavShell::setCurrentRoute(u"/home/feed"_s);
    }
    void TearDown() override
    {
        QMAppBar::globalActions = {};
        GlobalNavShell::setCurrentRoute(std::nullopt);
        FrameTest::TearDown();
    }

    // A home-feed-like page: the app bar with its refresh line, a few cards, and in a narrow
    // window the bottom bar the page places itself.
    QWidget* page()
    {
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, activeTheme().scaffoldBackground);
        page->setPalette(pal);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(
            new QMAppBar(u"Home"_s, QMAppBarOptions{.bottom = new RefreshingStrip(refreshing, loading)}));
        auto* body = new QWidget;
        auto* cards = new QVBoxLayout(body);
        cards->setContentsMargins(16, 16, 16, 16);
        cards->setSpacing(12);
        for (const QString& title : {u"Tests to sit"_s, u"Your Vasks"_s, u"Recent results"_s}) {
            auto* content = new QWidget;
            auto* lines = new QVBoxLayout(content);
            lines->addWidget(new QMLabel(title, [](const AppTheme& t) { return t.textTheme.titleMedium; }));
            lines->addWidget(new QMLabel(u"Everything for this week in one place."_s, bodyMediumStyle()));
            cards->addWidget(new QMCard(content));
        }
        cards->addStretch(1);
        column->addWidget(body, 1);
        column->addWidget(new AppBottomNav(0, {}, &registry));
        return page;
    }

    void save(QWidget& w, const QString& name, Brightness b, const ShotSize& s)
    {
        const QString file = dir + u"/"_s + name + u"-"_s + (b == Brightness::dark ? u"dark"_s : u"light"_s) +
                             u"-"_s + QString::fromLatin1(s.name) + u".png"_s;
        w.resize(s.size);
        w.show();
        settle();
        w.resize(s.size);
        settle();
        EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
    }

    void services()
    {
        withWayfinding(true, 3);
        withPendingTests(2);
        withNotificationCentre(4);
    }

    QString dir;
    Rx<bool> refreshing{true};
    Rx<bool> loading{false};
};

TEST_F(FrameShots, FrameWithRailAndWithBottomBar)
{
    services();
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        ThemeHost::instance().setBrightness(b);
        for (const ShotSize& s : {wide, narrow}) {
            PageFrame frame(page(), &registry);
            frame.addressBanner()->hide(); // a release build's strip has its own shot below
            save(frame, u"frame"_s, b, s);
            // Keyboard focus on the second destination shows its focus ring.
            QApplication::setActiveWindow(&frame);
            for (QWidget* vasks : frame.findChildren<QWidget*>(u"nav-vasks"_s)) {
                if (!vasks->isVisible()) continue;
                vasks->setFocus(Qt::TabFocusReason);
                save(frame, u"frame-focus"_s, b, s);
            }
            EXPECT_EQ(frame.shell()->rail() != nullptr, s.size.width() >= 800);
        }
    }
}

TEST_F(FrameShots, EachBanner)
{
    services();
    auto status = withNetworkStatus();
    status->markServedFromStaleCache(2h + 10min);
    auto tracker = withGenerationTracker();
    const QDateTime now = QDateTime::currentDateTime();
    tracker->list.set({GenerationJob{u"r1"_s, u"Fractions and decimals, set 2"_s, now.addSecs(-75), true},
                       GenerationJob{u"r2"_s, u"Ratio word problems"_s, now.addSecs(-20), false},
                       GenerationJob{u"r3"_s, u"Angles in polygons"_s, now.addSecs(-3), false}});
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        ThemeHost::instance().setBrightness(b);
        for (const ShotSize& s : {wide, narrow}) {
            PageFrame frame(page(), &registry);
            auto* address = frame.addressBanner();
            address->hide();
            save(frame, u"banner-offline-and-generation"_s, b, s);
            // As a release build packaged with a local address shows it.
            address->decide(u"http://127.0.0.1:18480"_s, false);
            save(frame, u"banner-address"_s, b, s);
        }
        GenerationSummaryDialog summary(tracker);
        summary.setAutoFillBackground(true);
        QPalette pal = summary.palette();
        pal.setColor(QPalette::Window, activeTheme().dialogSurface());
        summary.setPalette(pal);
        save(summary, u"generation-summary"_s, b,
             ShotSize{"dialog", QSize(420, summary.sizeHint().height())});
    }
}

TEST_F(FrameShots, AppBarMenu)
{
    services();
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        ThemeHost::instance().setBrightness(b);
        GlobalAppBarActions actions(
            GlobalAppBarActions::Options{.registry = &registry, .routeName = [] { return u"/home/feed"_s; }},
            nullptr);
        QMenu* menu = actions.menu();
        menu->adjustSize();
        save(*menu, u"app-bar-menu"_s, b, ShotSize{"menu", menu->sizeHint().expandedTo(QSize(240, 0))});
    }
}

} // namespace
} // namespace qm::frametest
