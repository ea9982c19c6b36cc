#pragma once
// AppNavigationRail: the navigation rail of a wide window (labels always shown).
//
//   auto* rail = new qm::AppNavigationRail(std::nullopt);                 // nothing selected
//   auto* rail = new qm::AppNavigationRail(index, [this](int i) { selectTab(i); });
//   rail->setIndex(1);
//
// The same destinations as the bottom bar (AppNavDestinations: three or four, following
// WayfindingService's manage-tab flag), each an icon (with its live badge, as
// AppBottomNav::navIcon) over its label; the selected one carries the kit's indicator. The
// selected index is the given one clamped to the destinations, or none without an index.
// Choosing runs the callback when one was given, else AppBottomNav::navigateToTab. Every
// destination is reachable by Tab; the focus ring shows for keyboard focus.
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class AppNavItem;
class ServiceRegistry;

class AppNavigationRail : public QWidget
{
    Q_OBJECT
public:
    using OnSelect = std::function<void(int index)>;
    static constexpr int railWidth = 80;

    explicit AppNavigationRail(std::optional<int> index, OnSelect onSelect = {},
                               ServiceRegistry* registry = nullptr, QWidget* parent = nullptr);

    void setIndex(std::optional<int> index);
    std::optional<int> index() const { return _index; }
    // The destination shown selected, or none.
    std::optional<int> selectedIndex() const;
    std::vector<AppNavItem*> items() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    void choose(int index);

    std::optional<int> _index;
    OnSelect _onSelect;
    ServiceRegistry* _registry;
    int _builtCount = -1;
    QWidget* _column = nullptr;
};

} // namespace qm
