// The back arrow of pages above another: where the hook gives one, what pressing it does (a page
// that asks before it is left still asks), and the window's Alt+Left, Back key and mouse back
// button, on app bars of real pages in a shown window.
#include "app/core/frame/back_arrow.h"

#include "platform/state/overlays.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_icon_button.h"

#include "frame_fixture.h"
#include "wait_limit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <map>

namespace qm::frametest {
namespace {

// A page: an app bar over a text field, as a screen builds it.
struct PageSpec
{
    bool implies = true;                // automaticallyImplyLeading
    bool ownArrow = false;              // a back button of the page's own as its leading
    std::function<void()> ownBack = {}; // what the page's own button does
    bool guarded = false;               // a leave check that answers `leaveAnswer`
};

QCoro::Task<> openDialog(bool* closed)
{
    co_await showDialog<bool>([](OverlayResult<bool>) { return new QWidget; });
    *closed = true;
}

class BackArrowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BackArrow::install();
        window.resize(800, 600);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(table(), registry, &window);
        layout->addWidget(navigator);
        Navigator::setInstance(navigator);
        BackArrow::watchWindow(&window, navigator);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        Navigator::setInstance(nullptr);
        QMAppBar::impliedLeading = {};
    }

    std::shared_ptr<const RouteTable> table()
    {
        specs[u"/home/library"_s] = {.ownArrow = true, .ownBack = [this] { ++ownBackPresses; }};
        specs[u"/login"_s] = {.implies = false};
        specs[u"/home/chat/policy"_s] = {.guarded = true};
        auto routes = std::make_shared<RouteTable>();
        for (const QString& pattern : Routes::patterns()) {
            routes->add(RouteEntry{.pattern = pattern,
                                   .binding = nullptr,
                                   .view = [this](const RouteContext& route) { return page(route); },
                                   .guards = {}});
        }
        return routes;
    }

    QWidget* page(const RouteContext& route)
    {
        const PageSpec spec = specs.count(route.pattern) ? specs.at(route.pattern) : PageSpec{};
        auto* page = new QWidget;
        page->setObjectName(route.pattern);
        QMAppBarOptions options{.automaticallyImplyLeading = spec.implies, .showGlobalActions = false};
        if (spec.ownArrow) {
            auto* own = new QMIconButton(QMIconKind::arrowBack, u"Back"_s);
            own->setObjectName(u"own-back"_s);
            QObject::connect(own, &QAbstractButton::clicked, own, spec.ownBack);
            options.leading = own;
        }
        auto* column = new QVBoxLayout(page);
        column->addWidget(new QMAppBar(route.pattern, options));
        auto* field = new QLineEdit;
        field->setObjectName(u"field"_s);
        column->addWidget(field);
        column->addStretch();
        if (spec.guarded) {
            setLeaveCheck(route, [this] { return askToLeave(); });
        }
        return page;
    }

    // The stack's paths, bottom first.
    QStringList paths() const
    {
        QStringList out;
        for (const auto& info : navigator->stack())
            out << info.path;
        return out;
    }

    QMIconButton* arrow() const { return BackArrow::shownOn(navigator->currentPage()); }
    // The hook's button on the page on top, shown or not.
    QMIconButton* impliedButton() const
    {
        return navigator->currentPage()
                   ? navigator->currentPage()->findChild<QMIconButton*>(BackArrow::objectName)
                   : nullptr;
    }

    bool waitUntil(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, qm::testing::scaledWaitMs(2000));
    }

    void openOverFeed(const QString& path)
    {
        navigator->replaceAll(u"/home/feed"_s);
        navigator->push(path);
        settle();
    }

    QWidget* field() const { return navigator->currentPage()->findChild<QLineEdit*>(u"field"_s); }

    ServiceRegistry registry;
    QWidget window;
    Navigator* navigator = nullptr;
    std::map<QString, PageSpec> specs;
    int ownBackPresses = 0;
    // The guarded page's leave check: counts the question and answers `leaveAnswer`.
    QCoro::Task<LeaveAnswer> askToLeave()
    {
        ++leaveAsks;
        co_return leaveAnswer;
    }

    int leaveAsks = 0;
    LeaveAnswer leaveAnswer = LeaveAnswer::leave;
};

TEST_F(BackArrowTest, ShowsOnPagesAboveAnotherButNotOnRootsTabRootsOrPagesThatAskForNone)
{
    struct Case
    {
        QStringList stack;
        bool arrow;
    };
    const Case cases[] = {
        {{u"/home/feed"_s}, false},                    // the first page
        {{u"/home/account"_s}, false},                 // any page alone on the stack
        {{u"/home/feed"_s, u"/home/test/t1"_s}, true}, // pushed from the home feed
        {{u"/home/feed"_s, u"/home/account"_s, u"/home/account/profile"_s}, true},
        {{u"/home/feed"_s, u"/home/groups"_s}, false}, // a tab's root page
        {{u"/home/feed"_s, u"/home/analytics"_s}, false},
        {{u"/home/feed"_s, u"/home/manage"_s}, false},
        {{u"/home/feed"_s, u"/home/groups"_s, u"/home/chat"_s}, true}, // above a tab's root
        {{u"/splash"_s, u"/login"_s}, false},                          // asks for no implied arrow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack.join(u" > "_s).toStdString());
        navigator->replaceAll(c.stack.first());
        for (qsizetype i = 1; i < c.stack.size(); ++i)
            navigator->push(c.stack[i]);
        settle();
        ASSERT_EQ(paths(), c.stack);
        EXPECT_EQ(arrow() != nullptr, c.arrow);
    }

    openOverFeed(u"/home/test/t1"_s);
    QMIconButton* shown = arrow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), BackArrow::objectName);
    EXPECT_EQ(shown->toolTip(), u"Back"_s);
    EXPECT_EQ(shown->accessibleName(), u"Back"_s);
    EXPECT_EQ(shown->iconKind(), QMIconKind::arrowBack);
    // The title moves over for it; on the page below it stood at the bar's start.
    auto* bar = navigator->currentPage()->findChild<QMAppBar*>();
    EXPECT_GT(bar->findChild<QWidget*>(u"qm-app-bar-title"_s)->x(), shown->geometry().right());
}

TEST_F(BackArrowTest, AnAppBarOnNoPageAndOneWithItsOwnLeadingGetNone)
{
    openOverFeed(u"/home/test/t1"_s);
    QMAppBar loose(u"Sheet"_s);
    loose.show();
    settle();
    EXPECT_EQ(BackArrow::shownOn(&loose), nullptr);

    auto* own = new QWidget;
    QMAppBar withOwn(u"Own"_s, {.leading = own});
    EXPECT_EQ(withOwn.leading(), own);
    EXPECT_EQ(withOwn.findChild<QMIconButton*>(BackArrow::objectName), nullptr);

    openOverFeed(u"/home/library"_s);
    EXPECT_EQ(impliedButton(), nullptr);
    ASSERT_NE(arrow(), nullptr);
    EXPECT_EQ(arrow()->objectName(), u"own-back"_s); // the page's own arrow counts as its arrow
}

TEST_F(BackArrowTest, PressingItGoesBackToThePageBelow)
{
    navigator->replaceAll(u"/home/feed"_s);
    navigator->push(u"/home/account"_s);
    navigator->push(u"/home/account/profile"_s);
    settle();
    QTest::mouseClick(arrow(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return paths() == QStringList{u"/home/feed"_s, u"/home/account"_s}; }));
    // The page below keeps its own arrow.
    ASSERT_NE(arrow(), nullptr);
    QTest::mouseClick(arrow(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return paths() == QStringList{u"/home/feed"_s}; }));
    EXPECT_EQ(arrow(), nullptr);
}

TEST_F(BackArrowTest, AGuardedPageAsksFirstAndAStayKeepsIt)
{
    openOverFeed(u"/home/chat/policy"_s);
    leaveAnswer = LeaveAnswer::stay;
    QTest::mouseClick(arrow(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return leaveAsks == 1 && !navigator->isAskingToLeave(); }));
    settle();
    EXPECT_EQ(paths(), (QStringList{u"/home/feed"_s, u"/home/chat/policy"_s}));

    leaveAnswer = LeaveAnswer::leave;
    QTest::keyClick(field(), Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return paths() == QStringList{u"/home/feed"_s}; }));
    EXPECT_EQ(leaveAsks, 2);
}

// Each way of asking for back from the window, on the page with the hook's arrow and on one with
// its own (it runs the page's own action, not the navigator's back).
TEST_F(BackArrowTest, TheWindowsBackKeysAndMouseButtonPressTheArrowOfThePageOnTop)
{
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> ways{
        {"Alt+Left", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier); }},
        {"Back key", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Back); }},
        {"mouse back", [](QWidget* w) { QTest::mouseClick(w, Qt::BackButton); }},
    };
    for (const auto& [name, press] : ways) {
        SCOPED_TRACE(name);
        openOverFeed(u"/home/account/profile"_s);
        press(field());
        ASSERT_TRUE(waitUntil([&] { return paths() == QStringList{u"/home/feed"_s}; }));

        openOverFeed(u"/home/library"_s);
        const int before = ownBackPresses;
        press(field());
        settle();
        EXPECT_EQ(ownBackPresses, before + 1);
        EXPECT_EQ(paths(), (QStringList{u"/home/feed"_s, u"/home/library"_s}));
    }
}

// Where no arrow shows the key goes to the page as it would; a dialog over the page keeps it; a
// held key moves once; plain Left and other modifiers are the page's.
TEST_F(BackArrowTest, TheKeysDoNothingWhereNoArrowShowsOrTheKeyIsNotTheBackKey)
{
    navigator->replaceAll(u"/home/feed"_s);
    settle();
    struct KeyCatcher : QObject
    {
        int backKeys = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Back)
                ++backKeys;
            return false;
        }
    } catcher;
    field()->installEventFilter(&catcher);
    QTest::keyClick(field(), Qt::Key_Back);
    EXPECT_EQ(catcher.backKeys, 1) << "the first page receives the key itself";

    openOverFeed(u"/home/account/profile"_s);
    for (Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier)}) {
        QTest::keyClick(field(), Qt::Key_Left, mods);
        settle();
    }
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier, QString(), /*autorep=*/true);
    QApplication::sendEvent(field(), &held);
    settle();
    EXPECT_EQ(navigator->depth(), 2);

    bool closed = false;
    QCoro::Task<> dialog = openDialog(&closed);
    settle();
    QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
    QTest::mouseClick(navigator->currentPage(), Qt::BackButton);
    settle();
    EXPECT_EQ(navigator->depth(), 2) << "the page under a dialog stays";
    navigator->overlays()->dismissAll();
    ASSERT_TRUE(waitUntil([&] { return closed; }));
}

// The arrow at rest is the glyph alone: no disc when it appears under a pointer at rest (a page
// opened where the last click was); the disc once the pointer moves over it, gone once it leaves.
TEST(BackArrowLook, TheHaloShowsOnlyOnceThePointerMovesOverIt)
{
    QWidget window;
    window.resize(200, 100);
    auto* arrow = new QMIconButton(QMIconKind::arrowBack, u"Back"_s, &window);
    arrow->move(20, 20);
    arrow->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A point inside the disc, clear of the glyph.
    const QPoint inDisc(6, QMIconButton::side / 2);
    const auto discPixel = [&] {
        return arrow->grab().toImage().pixelColor(inDisc * arrow->devicePixelRatio());
    };
    const auto restingPixel = [&] {
        QMIconButton plain(QMIconKind::arrowBack, u"Back"_s);
        plain.resize(arrow->size());
        return plain.grab().toImage().pixelColor(inDisc * plain.devicePixelRatio());
    }();

    QTest::mouseMove(&window, QPoint(40, 40));
    arrow->show();
    settle();
    ASSERT_TRUE(arrow->underMouse());
    EXPECT_EQ(discPixel(), restingPixel) << "appeared under a pointer at rest";

    QTest::mouseMove(&window, QPoint(42, 41));
    settle();
    EXPECT_NE(discPixel(), restingPixel) << "the pointer moved over it";

    QTest::mouseMove(&window, QPoint(150, 80));
    settle();
    EXPECT_EQ(discPixel(), restingPixel) << "the pointer left";
}

} // namespace
} // namespace qm::frametest
