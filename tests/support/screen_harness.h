#pragma once
// ScreenHarness: opens real screens in a real window against the fake service, waits until they
// are ready, drives them by objectName and saves shots a person can look at.
//
//   qm::test::ScreenHarness screen;                         // fake service with the demo data,
//                                                           // own registry, FakeClock, 1280x720
//   screen.registry().put<WayfindingService>(...);          // services pointed at screen.baseUrl()
//   screen.setRoutes({homeFeedEntry()});                    // or setRoutes(appRouteTable())
//   ASSERT_TRUE(screen.open("/home/feed"));                 // first frame painted
//   ASSERT_TRUE(screen.waitFor("homeFeedList"));            // visible, bounded wait
//   ASSERT_TRUE(screen.waitForEnabled("refreshButton"));    // visible and taking input
//   EXPECT_EQ(screen.text("homeGreeting"), u"Hello, Ada"_s);
//   screen.type("searchField", u"algebra"_s);
//   screen.click("searchButton");
//   ASSERT_TRUE(screen.waitUntil([&] { return screen.find("noResults"); }));
//   screen.shot("home-feed");                               // <shots>/home-feed.png, as shown now
//   screen.shotSet("home-feed");                            // light and dark, wide and narrow
//
// Every wait is a bounded "try until" loop over the event loop (kWaitLimitMs unless given,
// scaled by QM_TEST_WAIT_SCALE); it answers false when the time runs out, so a test fails with
// its own message instead of hanging. An answer the test wants late is held on a FakeGate. find() looks in the page on top and in the overlays (dialogs, sheets, notices) and
// counts only visible widgets, so a screen's states are told apart by what shows. The pages get the harness's registry, navigator and
// clock through their RouteContext. Shots go to $QM_SHOTS_DIR (the test main sets <build>/shots).
#include "fake_service.h"

#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"
#include "theme/app_colors.h"

#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm::test {

struct ScreenHarnessOptions
{
    bool demoData = true;  // install the demo data in the fake service
    bool fakeClock = true; // pages get a FakeClock (also Clock::instance())
    QSize size{1280, 720}; // the window's size
    Brightness brightness = Brightness::light;
    ServiceRegistry* registry = nullptr; // null: a registry of the harness's own
};

struct ShotOptions
{
    std::optional<Brightness> brightness{}; // none: as it is
    std::optional<QSize> size{};            // none: as it is
};

class ScreenHarness
{
public:
    static constexpr int kWaitLimitMs = 5000;
    static inline const QSize kWideSize{1280, 720};
    static inline const QSize kNarrowSize{600, 900};

    explicit ScreenHarness(ScreenHarnessOptions options = {});
    ~ScreenHarness();
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    FakeService& service() { return _service; }
    QString baseUrl() const { return _service.baseUrl(); }
    ServiceRegistry& registry() { return *_registry; }
    // The clock of the pages: the FakeClock when fakeClock is on, else Clock::instance().
    Clock& clock();
    FakeClock* fakeClock() { return _fakeClock.get(); }

    // The routes the navigator opens: makes the navigator anew (installed as Navigator::instance(),
    // its dialogs and sheets in the theme's colours as the root view styles them).
    void setRoutes(std::vector<RouteEntry> entries, RouteEntry unknown = {});
    void setRoutes(std::shared_ptr<const RouteTable> table);

    // Replaces the stack with the route and waits until its page has painted its first frame.
    bool open(const QString& path, const QVariant& arguments = {});
    // Pushes the route on top and waits the same way.
    bool push(const QString& path, const QVariant& arguments = {});
    Navigator& navigator();
    QWidget& window() { return *_window; }
    QWidget* page() const;

    bool waitUntil(const std::function<bool()>& condition, int limitMs = kWaitLimitMs);
    // Lets queued work run (zero-delay timers, autorun re-runs, posted deletes).
    void settle();
    // Waits until no animation of the window that ends by itself still runs (a field's label
    // floating into place, a row's shake), so a shot shows where things end; spinners, bars and
    // loading blocks, which run for as long as they show, are not waited for.
    bool waitForAnimations(int limitMs = kWaitLimitMs);

    // The visible widget with this objectName (and type), or null.
    template <class W = QWidget>
    W* find(const QString& objectName) const
    {
        return qobject_cast<W*>(findVisible(objectName, W::staticMetaObject));
    }
    // Waits until find() answers.
    template <class W = QWidget>
    W* waitFor(const QString& objectName, int limitMs = kWaitLimitMs)
    {
        W* found = nullptr;
        waitUntil([&] { return (found = find<W>(objectName)) != nullptr; }, limitMs);
        return found;
    }
    // Waits until the widget shows and takes input (with `enabled` false: shows and does not).
    bool waitForEnabled(const QString& objectName, bool enabled = true, int limitMs = kWaitLimitMs);
    // The text of a label, button, line edit or text edit; empty when absent.
    QString text(const QString& objectName) const;

    // Scrolls each scroll area around the widget so that it shows, then lets events run, so a
    // click lands on it (false when it is absent). A page may rebuild what it shows meanwhile:
    // look the widget up again before using it.
    bool reveal(const QString& objectName);
    bool reveal(QWidget* widget);
    // Clicks the middle of the widget (false when it is absent or disabled).
    bool click(const QString& objectName);
    // Focuses the widget and types the text key by key.
    bool type(const QString& objectName, const QString& text);
    // Sends one key to the widget (or the focused widget when the name is empty).
    bool press(const QString& objectName, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Saves the window as <shots>/<name>.png and returns the file's path (empty on failure).
    // With QM_SHOTS=off (shots_setting.h) the window is grabbed at each size and tone but no
    // file is written: the path returned is where it would have gone.
    QString shot(const QString& name, ShotOptions options = {});
    // Light and dark at the wide and the narrow size: <name>-light-1280x720.png and so on.
    std::vector<QString> shotSet(const QString& name);
    static QString shotsDir();

private:
    QWidget* findVisible(const QString& objectName, const QMetaObject& type) const;
    bool waitForPage(quint64 before);
    void rebuildNavigator();

    FakeService _service;
    std::unique_ptr<ServiceRegistry> _ownRegistry;
    ServiceRegistry* _registry;
    std::unique_ptr<FakeClock> _fakeClock;
    std::unique_ptr<ScopedClockOverride> _clockOverride;
    std::shared_ptr<const RouteTable> _table;
    std::unique_ptr<QWidget> _window;
    Navigator* _navigator = nullptr;
    quint64 _readyCount = 0;
    ScreenHarnessOptions _options;
};

} // namespace qm::test
