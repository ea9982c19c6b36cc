#include "app/core/frame/app_bottom_nav.h"

#include "app/core/frame/app_nav_destinations.h"
#include "app/core/frame/app_nav_item.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/seams/pending_tests_count.h"
#include "app/core/seams/pending_tests_refresher.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "theme/theme_host.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_icon.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace qm {

namespace {
constexpr qreal navGlyph = 24;
constexpr int barDividerWidth = 1;

int badgeCount(qint64 count) { return int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max())); }

// The icon inside a badge that follows `count`, spoken through `label`.
QWidget* badgedIcon(QMIconView* glyph, std::shared_ptr<void> keep, Rx<qint64>* count,
                    QString (*label)(qint64), QWidget* parent)
{
    auto* badge = new QMCountBadge(0, glyph, QString(), AppNavDestinations::badgeCap, parent);
    autorun(badge, [badge, keep, count, label] {
        const qint64 n = count->value();
        badge->setCount(badgeCount(n));
        if (n >= 1) badge->setAccessibleName(label(n));
    });
    return badge;
}
} // namespace

AppBottomNav::AppBottomNav(int index, OnSelect onSelect, ServiceRegistry* registry, QWidget* parent)
    : QWidget(parent),
      _index(index),
      _onSelect(std::move(onSelect)),
      _registry(registry ? registry : &ServiceRegistry::instance())
{
    setObjectName(QStringLiteral("app-bottom-nav"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _row = new QWidget(this);
    auto* layout = new QHBoxLayout(_row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _showsBar = true; // until the first measure: a narrow bar
    watchTheme(this);
    autorun(this, [this] {
        const int n = AppNavDestinations::count(*_registry);
        if (n != _builtCount) {
            _builtCount = n;
            untracked([this] { rebuild(); });
        }
    });
}

QWidget* AppBottomNav::navIcon(int index, QWidget* parent, ServiceRegistry* registry)
{
    ServiceRegistry& reg = registry ? *registry : ServiceRegistry::instance();
    const auto& all = AppNavDestinations::all();
    const auto& destination = all[std::size_t(std::clamp(index, 0, int(all.size()) - 1))];
    auto* glyph = new QMIconView(
        destination.icon, navGlyph, [](const AppTheme& t) { return t.colorScheme.onSurfaceVariant; }, parent);
    if (index == AppNavDestinations::homeIndex) {
        auto pending = reg.findOrNull<PendingTestsRefresher>();
        if (auto* counted = dynamic_cast<PendingTestsCount*>(pending.get()))
            return badgedIcon(glyph, pending, &counted->pendingCount(),
                              &AppNavDestinations::pendingTestsLabel, parent);
    } else if (index == AppNavDestinations::manageIndex) {
        if (auto wayfinding = reg.findOrNull<WayfindingService>())
            return badgedIcon(glyph, wayfinding, &wayfinding->manageWaiting(),
                              &AppNavDestinations::manageWaitingLabel, parent);
    }
    return glyph;
}

void AppBottomNav::navigateToTab(int index)
{
    const auto& all = AppNavDestinations::all();
    if (index < 0 || index >= int(all.size())) {
        if (AppNavHooks::leaveGroupSpace) AppNavHooks::leaveGroupSpace();
        if (AppNavHooks::refreshChatSoon) AppNavHooks::refreshChatSoon();
        return;
    }
    // The group space is left only once the pages that close have agreed to go.
    NavigationService::instance().toRoot(all[std::size_t(index)].route, [] {
        if (AppNavHooks::leaveGroupSpace) AppNavHooks::leaveGroupSpace();
        if (AppNavHooks::refreshChatSoon) AppNavHooks::refreshChatSoon();
    });
}

void AppBottomNav::setIndex(int index)
{
    _index = index;
    const int selected = selectedIndex();
    for (AppNavItem* item : items())
        item->setSelected(item->destinationIndex() == selected);
}

int AppBottomNav::selectedIndex() const
{
    if (!_showsBar) return -1;
    return AppNavDestinations::clampIndex(_index, _builtCount);
}

std::vector<AppNavItem*> AppBottomNav::items() const
{
    std::vector<AppNavItem*> result;
    if (!_showsBar) return result;
    for (auto* item : _row->findChildren<AppNavItem*>(QString(), Qt::FindDirectChildrenOnly))
        result.push_back(item);
    std::sort(result.begin(), result.end(),
              [](AppNavItem* a, AppNavItem* b) { return a->destinationIndex() < b->destinationIndex(); });
    return result;
}

void AppBottomNav::rebuild()
{
    for (auto* item : _row->findChildren<AppNavItem*>(QString(), Qt::FindDirectChildrenOnly))
        delete item;
    auto* layout = static_cast<QHBoxLayout*>(_row->layout());
    if (_showsBar) {
        const auto& all = AppNavDestinations::all();
        for (int i = 0; i < _builtCount; ++i) {
            const auto& destination = all[std::size_t(i)];
            auto* item =
                new AppNavItem(destination, AppNavItem::Shape::bar, navIcon(i, nullptr, _registry), _row);
            connect(item, &QAbstractButton::clicked, this, [this, i] { choose(i); });
            layout->addWidget(item, 1);
        }
    }
    _row->setVisible(_showsBar);
    setIndex(_index);
    updateGeometry();
}

void AppBottomNav::choose(int index)
{
    if (_onSelect)
        _onSelect(index);
    else
        navigateToTab(index);
}

QSize AppBottomNav::sizeHint() const
{
    if (!_showsBar) return {0, 0};
    return {_row->sizeHint().width(), qMax(barHeight, _row->sizeHint().height()) + barDividerWidth};
}

QSize AppBottomNav::minimumSizeHint() const { return {0, _showsBar ? sizeHint().height() : 0}; }

void AppBottomNav::resizeEvent(QResizeEvent*)
{
    const bool shows = !AppNavDestinations::isWide(width());
    if (shows != _showsBar) {
        _showsBar = shows;
        rebuild();
    }
    _row->setGeometry(0, barDividerWidth, width(), qMax(0, height() - barDividerWidth));
}

void AppBottomNav::paintEvent(QPaintEvent*)
{
    if (!_showsBar) return;
    const AppTheme& t = activeTheme();
    QPainter p(this);
    p.fillRect(rect(), t.navigationRail.background);
    p.fillRect(QRect(0, 0, width(), barDividerWidth), t.colorScheme.outlineVariant);
}

} // namespace qm
