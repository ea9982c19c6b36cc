#pragma once
// NavigationService: the one way controllers and services move between pages by route (a path
// constant or builder of Routes, optionally with an arguments value the page's binding reads).
// A stateless value over the navigator: use the shared instance, nothing is registered.
//
//   const auto& nav = qm::NavigationService::instance();
//   nav.toNamed(qm::Routes::testDetailPath(testId));
//   std::optional<QVariant> picked = co_await nav.toNamedForResult(qm::Routes::flash, args);
//   nav.backWithResult(QVariant(id));        // closes this page with a result
//   nav.backOr(qm::Routes::homeFeed);        // back, or to the home feed when nothing lies below
//   nav.toRoot(qm::Routes::manage);          // back to the home feed, the Manage page on top
//
// Every call that closes pages runs their leave checks first (see navigator.h): a page that
// answers stay keeps the stack as it was. toRoot asks once for every page it closes.
//
// toNamed and offNamed do nothing when the route is already the top page (same path). toRoot
// pops to the home feed ("/home/feed"), the root page of a signed-in user, or, when the stack
// holds none, replaces the whole stack with it; then it pushes the route unless it is the home
// feed itself. backOr goes back one page when one lies below, else toRoot(fallback).
//
// Without a navigator (none given and none installed) every call does nothing and
// toNamedForResult completes with none. An unknown route opens the unknown-link page.
// UI thread only.
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace qm {

class Navigator;
enum class LeaveChecks;

class NavigationService
{
public:
    // The shared instance: works on the installed navigator (Navigator::instance()).
    static const NavigationService& instance();

    // Over `navigator`; null: the installed navigator at each call.
    explicit NavigationService(Navigator* navigator = nullptr);

    // Pushes the page, unless the route is already on top.
    void toNamed(const QString& route, const QVariant& arguments = {}) const;
    // Pushes the page; completes with what it hands back when it closes, or none.
    [[nodiscard]] QCoro::Task<std::optional<QVariant>> toNamedForResult(QString route,
                                                                        QVariant arguments = {}) const;
    // Replaces the current page, unless the route is already on top.
    void offNamed(const QString& route, const QVariant& arguments = {}) const;
    // Replaces the whole page stack with the page; with LeaveChecks::skip without asking (after
    // confirmLeavingAll, or when the pages cannot stay).
    void offAllNamed(const QString& route, const QVariant& arguments = {}) const;
    void offAllNamed(const QString& route, const QVariant& arguments, LeaveChecks checks) const;
    // Asks the leave check of every page on the stack; true when all may be left (also without a
    // navigator).
    [[nodiscard]] QCoro::Task<bool> confirmLeavingAll() const;
    // Closes the current page, handing `result` to whoever waits for it.
    void backWithResult(const QVariant& result) const;
    // Back one page when the stack can go back; otherwise toRoot(fallback).
    void backOr(const QString& fallback) const;
    // Back to the home feed, then `route` on top of it (nothing more for the home feed).
    // `whenLeaving` runs first, once the pages that close have agreed to (a tab switch leaves the
    // group space there).
    void toRoot(const QString& route, std::function<void()> whenLeaving = {}) const;

private:
    Navigator* navigator() const;

    bool _useInstalled;
    QPointer<Navigator> _navigator;
};

} // namespace qm
