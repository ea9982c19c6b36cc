#pragma once
// AppBottomNav: the bottom navigation bar of a top-level page in a narrow window.
//
//   auto* bar = new qm::AppBottomNav(0);                          // home feed: tab 0
//   auto* bar = new qm::AppBottomNav(index, [this](int i) { selectTab(i); });   // the tab shell
//   bar->setIndex(2);
//   QWidget* icon = qm::AppBottomNav::navIcon(3, parent);         // the icon with its live badge
//   qm::AppBottomNav::navigateToTab(1);                            // what a destination does
//
// The bar measures the width it is given: at 800 or more it is an empty box 0 high (the rail
// takes over); below 800 it shows the destinations of AppNavDestinations (three or four,
// following WayfindingService's manage-tab flag) with the page's index clamped to them. Each
// destination is a button reachable by Tab (Enter, Return or Space chooses it; the focus ring
// shows for keyboard focus). Choosing runs the page's callback when it gave one, else
// navigateToTab.
//
// navigateToTab(i): NavigationService::toRoot(route of i), which first runs the leave checks of
// the pages it closes; once they agreed, AppNavHooks::leaveGroupSpace (SpaceService.exitGroupSpace),
// then AppNavHooks::refreshChatSoon (ChatService.refreshSoon, not waited for), each when set, run
// before the pages move. An index outside 0..3 runs the hooks and opens nothing.
//
// Badges: index 0 wraps the icon in a QMCountBadge with the count of tests to sit when
// PendingTestsRefresher is registered (the count through PendingTestsCount on that instance);
// index 3 does the same with WayfindingService's manageWaiting. The largest number shown is 99.
// Both follow their counts. Services are looked up in `registry` (the process registry when
// null) when the widget is built.
#include <QWidget>

#include <functional>
#include <vector>

namespace qm {

class AppNavItem;
class ServiceRegistry;

// What leaving a tab asks of services the frame does not know; set once at start-up.
struct AppNavHooks
{
    // SpaceService.exitGroupSpace when that service is registered; empty: skipped.
    static inline std::function<void()> leaveGroupSpace;
    // ChatService.refreshSoon when that service is registered, not waited for; empty: skipped.
    static inline std::function<void()> refreshChatSoon;
};

class AppBottomNav : public QWidget
{
    Q_OBJECT
public:
    using OnSelect = std::function<void(int index)>;
    static constexpr int barHeight = 80;

    explicit AppBottomNav(int index, OnSelect onSelect = {}, ServiceRegistry* registry = nullptr,
                          QWidget* parent = nullptr);

    void setIndex(int index);
    int index() const { return _index; }
    // The destination shown selected (the index clamped to the destinations); -1 while wide.
    int selectedIndex() const;
    // Whether the bar shows (its width is below 800).
    bool showsBar() const { return _showsBar; }
    // The destination buttons, in order (empty while wide).
    std::vector<AppNavItem*> items() const;

    // The icon of a destination with its live badge (indexes 0 and 3), owned by `parent`.
    static QWidget* navIcon(int index, QWidget* parent = nullptr, ServiceRegistry* registry = nullptr);
    // What choosing a destination does when the page gave no callback (see above).
    static void navigateToTab(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    void choose(int index);

    int _index;
    OnSelect _onSelect;
    ServiceRegistry* _registry;
    bool _showsBar = false;
    int _builtCount = -1;
    QWidget* _row = nullptr;
};

} // namespace qm
