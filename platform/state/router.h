#pragma once
// The route table: every path pattern in its fixed order, each with a binding, a view factory
// and guards, plus one entry for paths that match nothing.
//
// Adding a route (in the application's table):
//   entries.push_back(qm::RouteEntry{
//       .pattern = "/home/test/:testId",
//       .binding = std::make_shared<TestDetailBinding>(),
//       .view = [](const qm::RouteContext& route) -> QWidget* {
//           return new TestDetailView(route.param("testId"));
//       },
//       .guards = {std::make_shared<AuthGuard>()},
//   });
//   qm::RouteTable table(std::move(entries), unknownLinkEntry);
//
// Matching (`match`):
// - Only the part before "?" (and before any "#") is matched; the whole path must match.
// - Segments are "/"-separated; a ":name" pattern segment captures exactly one non-empty path
//   segment; any other pattern segment must equal the path segment exactly.
// - One trailing "/" is allowed: "/home/" opens the same entry as "/home". Empty inner
//   segments ("/home//feed") match nothing.
// - The first entry in table order wins, so a literal route must come before the parameter
//   route that would also match ("/home/test/create" before "/home/test/:testId").
// - An entry without a view factory is not built yet and is skipped.
// - Parameters: the query parameters ("+" read as a space, percent-decoded, the last of a
//   repeated name wins), then the path parameters (percent-decoded) laid over them.
//
// Opening (`resolve`): match; run every guard's onPageCalled in list order (a guard may hand
// back another entry, which then opens; null opens the unknown entry); then ask the guards in
// order for a redirect: the first answer restarts the resolution with the new path and no
// arguments, so the target's own guards run too. After kMaxRedirects redirects the chain is
// stopped, logged, and the unknown entry opens. The unknown entry never runs guards and gets
// no arguments.
#include "platform/state/registry.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace qm {

class Binding;
class Clock;
class Navigator;
struct RouteEntry;

using RouteParams = QMap<QString, QString>;

// What a page of a route is opened with; handed to the binding and the view factory. It is
// also the screen's context: the registry, navigator and clock it works with, so a test opens
// a screen over a registry and a fake clock of its own.
//
//   void HomeBinding::dependencies(const qm::RouteContext& route) {
//       route.services().lazyPut<HomeController>([route] { return std::make_shared<HomeController>(route); });
//   }
//   HomeView::HomeView(const qm::RouteContext& route) : _controller(route.find<HomeController>()) {}
//   HomeController::HomeController(const qm::RouteContext& route)
//       : _wayfinding(route.find<WayfindingService>()), _clock(route.clock()), _navigator(route.navigator) {}
//
// The pointers are set by the navigator that opened the page; a context made by hand without
// them falls back to the process-wide registry and clock.
struct RouteContext
{
    QString path;                        // the path as opened (after redirects), query included
    QString pattern;                     // the pattern of the entry that opened
    RouteParams params;                  // query parameters, then path parameters over them
    QVariant arguments;                  // what the caller passed beside the path; empty after a redirect
    int redirects = 0;                   // the guards' redirects that led here (0: opened as asked)
    quint64 scope = 0;                   // the registry scope of the page
    ServiceRegistry* registry = nullptr; // where the page's services and controllers are found
    Navigator* navigator = nullptr;      // the navigator that opened the page (may be null)
    Clock* clockSource = nullptr;        // the time of the page

    // The parameter, or `fallback` when absent.
    QString param(const QString& name, const QString& fallback = {}) const
    {
        return params.value(name, fallback);
    }
    bool hasParam(const QString& name) const { return params.contains(name); }

    // The registry of the page (the process-wide one when none was given).
    ServiceRegistry& services() const { return registry ? *registry : ServiceRegistry::instance(); }
    // The clock of the page (Clock::instance() when none was given).
    Clock& clock() const;
    // Finds a registered service or controller; throws RegistryError when absent.
    template <class T>
    std::shared_ptr<T> find(const QString& tag = {}) const
    {
        return services().find<T>(tag);
    }
    template <class T>
    std::shared_ptr<T> findOrNull(const QString& tag = {}) const
    {
        return services().findOrNull<T>(tag);
    }
};

class RouteGuard
{
public:
    virtual ~RouteGuard() = default;
    // Called when a page of the entry is about to open; returns the entry to open.
    virtual const RouteEntry* onPageCalled(const RouteEntry* entry) { return entry; }
    // Another path to open instead, or none.
    virtual std::optional<QString> redirect(const QString& path)
    {
        Q_UNUSED(path);
        return std::nullopt;
    }
};

struct RouteEntry
{
    QString pattern;
    std::shared_ptr<Binding> binding;                  // may be null: nothing to register
    std::function<QWidget*(const RouteContext&)> view; // null: not built yet, skipped
    std::vector<std::shared_ptr<RouteGuard>> guards;

    bool isBuilt() const { return bool(view); }
};

struct RouteMatch
{
    const RouteEntry* entry = nullptr;
    RouteParams params;
};

// The outcome of resolving a path: the entry to open and the context to open it with.
struct ResolvedRoute
{
    const RouteEntry* entry = nullptr;
    QString path;
    RouteParams params;
    QVariant arguments;
    bool unknown = false; // the unknown entry opens
    int redirects = 0;    // how many redirects were followed
};

class RouteTable
{
public:
    static constexpr int kMaxRedirects = 8;

    RouteTable();
    RouteTable(std::vector<RouteEntry> entries, RouteEntry unknown);

    void add(RouteEntry entry);
    void setUnknown(RouteEntry entry);

    const std::deque<RouteEntry>& entries() const { return _entries; }
    const RouteEntry& unknown() const { return _unknown; }

    // The first built entry whose pattern matches the whole path, with its parameters.
    std::optional<RouteMatch> match(const QString& path) const;
    // Match plus guards and redirects; the unknown entry when nothing matches.
    ResolvedRoute resolve(const QString& path, const QVariant& arguments = {}) const;

    // Helpers, public for tests and path builders.
    static QString pathPart(const QString& path);
    static RouteParams queryParams(const QString& path);
    static bool patternMatches(const QString& pattern, const QString& path,
                               RouteParams* pathParams = nullptr);
    // The path as it may be logged: the values of secret query parameters ("inviteToken") and
    // the token segment of an invite page ("/invite/<token>") replaced by "<redacted>".
    static QString loggablePath(const QString& path);

private:
    std::deque<RouteEntry> _entries; // deque: entry addresses stay valid on add
    RouteEntry _unknown;
};

} // namespace qm
