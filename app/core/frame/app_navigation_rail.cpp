#include "app/core/frame/app_navigation_rail.h"

#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/app_nav_destinations.h"
#include "app/core/frame/app_nav_item.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "theme/theme_host.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {
constexpr int railTopInset = 12;
constexpr int railItemSpacing = 4;
} // namespace

AppNavigationRail::AppNavigationRail(std::optional<int> index, OnSelect onSelect, ServiceRegistry* registry,
                                     QWidget* parent)
    : QWidget(parent),
      _index(index),
      _onSelect(std::move(onSelect)),
      _registry(registry ? registry : &ServiceRegistry::instance())
{
    setObjectName(QStringLiteral("app-navigation-rail"));
    setFixedWidth(railWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, railTopInset, 0, railTopInset);
    column->setSpacing(railItemSpacing);
    column->addStretch(1);
    watchTheme(this);
    autorun(this, [this] {
        const int n = AppNavDestinations::count(*_registry);
        if (n != _builtCount) {
            _builtCount = n;
            untracked([this] { rebuild(); });
        }
    });
}

void AppNavigationRail::rebuild()
{
    for (AppNavItem* item : items())
        delete item;
    auto* column = static_cast<QVBoxLayout*>(layout());
    const auto& all = AppNavDestinations::all();
    for (int i = 0; i < _builtCount; ++i) {
        auto* item = new AppNavItem(all[std::size_t(i)], AppNavItem::Shape::rail,
                                    AppBottomNav::navIcon(i, nullptr, _registry), this);
        connect(item, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        column->insertWidget(i, item);
    }
    setIndex(_index);
}

void AppNavigationRail::setIndex(std::optional<int> index)
{
    _index = index;
    const std::optional<int> selected = selectedIndex();
    for (AppNavItem* item : items())
        item->setSelected(selected && item->destinationIndex() == *selected);
}

std::optional<int> AppNavigationRail::selectedIndex() const
{
    if (!_index) return std::nullopt;
    return AppNavDestinations::clampIndex(*_index, _builtCount);
}

std::vector<AppNavItem*> AppNavigationRail::items() const
{
    std::vector<AppNavItem*> result;
    for (auto* item : findChildren<AppNavItem*>(QString(), Qt::FindDirectChildrenOnly))
        result.push_back(item);
    std::sort(result.begin(), result.end(),
              [](AppNavItem* a, AppNavItem* b) { return a->destinationIndex() < b->destinationIndex(); });
    return result;
}

void AppNavigationRail::choose(int index)
{
    if (_onSelect)
        _onSelect(index);
    else
        AppBottomNav::navigateToTab(index);
}

QSize AppNavigationRail::sizeHint() const { return {railWidth, QWidget::sizeHint().height()}; }

void AppNavigationRail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), activeTheme().navigationRail.background);
}

} // namespace qm
