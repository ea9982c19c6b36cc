#include "app/core/navigation/navigation_service.h"

#include "app/core/navigation/routes.h"
#include "platform/state/navigator.h"
#include "platform/state/router.h"

namespace qm {

const NavigationService& NavigationService::instance()
{
    static const NavigationService shared;
    return shared;
}

NavigationService::NavigationService(Navigator* navigator)
    : _useInstalled(navigator == nullptr), _navigator(navigator)
{}

Navigator* NavigationService::navigator() const
{
    return _useInstalled ? Navigator::instance() : _navigator.data();
}

void NavigationService::toNamed(const QString& route, const QVariant& arguments) const
{
    Navigator* nav = navigator();
    if (!nav || (nav->depth() > 0 && nav->currentPath() == route)) return;
    nav->push(route, arguments);
}

QCoro::Task<std::optional<QVariant>> NavigationService::toNamedForResult(QString route,
                                                                         QVariant arguments) const
{
    Navigator* nav = navigator();
    if (!nav) co_return std::nullopt;
    co_return co_await nav->pushForResult(std::move(route), std::move(arguments));
}

void NavigationService::offNamed(const QString& route, const QVariant& arguments) const
{
    Navigator* nav = navigator();
    if (!nav || (nav->depth() > 0 && nav->currentPath() == route)) return;
    nav->replace(route, arguments);
}

void NavigationService::offAllNamed(const QString& route, const QVariant& arguments) const
{
    if (Navigator* nav = navigator()) nav->replaceAll(route, arguments);
}

void NavigationService::backWithResult(const QVariant& result) const
{
    if (Navigator* nav = navigator()) nav->back(result);
}

void NavigationService::backOr(const QString& fallback) const
{
    Navigator* nav = navigator();
    if (!nav) return;
    if (nav->canGoBack()) {
        nav->back();
        return;
    }
    toRoot(fallback);
}

void NavigationService::toRoot(const QString& route) const
{
    Navigator* nav = navigator();
    if (!nav) return;
    const auto isHomeFeed = [](const QString& path) {
        return RouteTable::pathPart(path) == Routes::homeFeed;
    };
    nav->popUntil([&isHomeFeed](const Navigator::PageInfo& top) { return isHomeFeed(top.path); });
    if (nav->depth() == 0 || !isHomeFeed(nav->currentPath())) nav->replaceAll(Routes::homeFeed);
    if (route != Routes::homeFeed) nav->push(route);
}

} // namespace qm
