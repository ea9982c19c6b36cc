#pragma once
// ShellView: the tab shell's page. While the profile loads, a spinner; after a failure, the
// message with "Retry"; once ready, the body shows "My study plans" at its top (nothing while
// guided study is off), then the rail, a 1-pixel divider and the chosen tab's placeholder when it
// is at least 800 pixels wide, the placeholder alone when narrower, and the bottom bar below
// (which itself shows nothing at 800 or more).
//
// On the one page frame. Keys: "shell-spinner", "shell-error" (its button "shell-retry"),
// "shell-ready", "shell-rail", "shell-divider", "shell-bottom-nav", "shell-insights",
// "shell-subscription", "shell-logout".
#include <QWidget>

#include <memory>


namespace qm {

struct RouteContext;

class AppBottomNav;
class AppNavigationRail;
class PlaceholderView;
class ServiceRegistry;
class ShellController;

// The ready body: the study plans over the rail and divider beside the placeholder, following
// its own width.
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
