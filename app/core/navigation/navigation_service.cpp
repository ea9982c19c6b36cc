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
    offAllNamed(route, arguments, LeaveChecks::ask);
}

void NavigationService::offAllNamed(const QString& route, const QVariant& arguments, LeaveChecks checks) const
{
    if (Navigator* nav = navigator()) nav->replaceAll(route, arguments, checks);
}

QCoro::Task<bool> NavigationService::confirmLeavingAll() const
{
    QPointer<Navigator> nav = navigator();
    if (!nav) co_return true;
    co_return co_await nav->confirmLeavingAll();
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

void NavigationService::toRoot(const QString& route, std::function<void()> whenLeaving) const
{
    Navigator* nav = navigator();
    if (!nav) {
        if (whenLeaving) whenLeaving();
        return;
    }
    const auto isHomeFeed = [](const QString& path) {
        return RouteTable::pathPart(path) == Routes::homeFeed;
    };
    const auto stopAtHome = [isHomeFeed](const Navigator::PageInfo& top) { return isHomeFeed(top.path); };
    // The pages that close: those above the home feed, or every page when none is the home feed.
    std::vector<quint64> closing = nav->scopesPoppedUntil(stopAtHome);
    const auto pages = nav->stack();
    const bool homeStays = !pages.empty() && pages.size() > closing.size() &&
                           isHomeFeed(pages[pages.size() - closing.size() - 1].path);
    if (!homeStays) closing = nav->allScopes();
    QPointer<Navigator> guard(nav);
    nav->leaveThen(std::move(closing), [guard, route, whenLeaving, stopAtHome, isHomeFeed] {
        if (whenLeaving) whenLeaving();
        Navigator* n = guard.data();
        if (!n) return;
        n->popUntil(stopAtHome);
        if (n->depth() == 0 || !isHomeFeed(n->currentPath())) n->replaceAll(Routes::homeFeed);
        if (route != Routes::homeFeed) n->push(route);
    });
}

} // namespace qm
