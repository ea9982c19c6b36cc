#pragma once
// ShellView: the tab shell's page. While the profile loads, a spinner; after a failure, the
// message with "Retry"; once ready, the body shows, when it is at least 800 pixels wide, the rail
// and a 1-pixel divider down its whole height and beside them the content: "My study plans" at
// its top (nothing while guided study is off; within the page insets, a page column wide at most)
// and the chosen tab's placeholder under it; narrower, the content alone, and the bottom bar below
// (which itself shows nothing at 800 or more). The study plans are the page's content, so they
// stand beside the rail, never above it.
//
// On the one page frame. Keys: "shell-spinner", "shell-error" (its button "shell-retry"),
// "shell-ready", "shell-rail", "shell-divider", "shell-content", "shell-study-plans",
// "shell-bottom-nav", "shell-insights", "shell-subscription", "shell-logout".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class AppBottomNav;
class AppNavigationRail;
class PlaceholderView;
class ServiceRegistry;
class ShellController;

// The ready body: the rail and divider beside the content (the study plans over the
// placeholder), following its own width.
class ShellBody : public QWidget
{
    Q_OBJECT
public:
    ShellBody(ShellController& controller, ServiceRegistry* registry, QWidget* parent = nullptr);
    bool showsRail() const;
    AppNavigationRail* rail() const { return _rail; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    AppNavigationRail* _rail = nullptr;
    QWidget* _divider = nullptr;
};

class ShellView : public QWidget
{
    Q_OBJECT
public:
    explicit ShellView(const RouteContext& route, QWidget* parent = nullptr);
    // `registry`: where the bar and the rail read the navigation (the process one when null).
    explicit ShellView(std::shared_ptr<ShellController> controller, ServiceRegistry* registry = nullptr,
                       QWidget* parent = nullptr);

    AppBottomNav* bottomNav() const { return _bottom; }
    ShellBody* body() const { return _ready; }

private:
    std::shared_ptr<ShellController> _controller;
    ShellBody* _ready = nullptr;
    AppBottomNav* _bottom = nullptr;
};

} // namespace qm
