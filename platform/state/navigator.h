#pragma once
// The navigator: the page stack of the main window and the overlay layer above it.
//
//   auto table = std::make_shared<qm::RouteTable>(appRoutes(), unknownLinkEntry());
//   auto* navigator = new qm::Navigator(table);          // registry: ServiceRegistry::instance()
//   qm::Navigator::setInstance(navigator);                // process-wide access, overlays too
//   navigator->setRoutingCallback([](const QString& pattern, const QString& path) { ... });
//   navigator->replaceAll(QStringLiteral("/splash"));
//
// Every page's RouteContext carries this navigator, its registry and its clock (setClock;
// Clock::instance() unless set), so a screen finds what it needs through its route.
//
// Moving between pages:
//   nav->push("/home/tests");                             // on top
//   auto picked = co_await nav->pushForResult("/home/pick", args);   // none when closed without one
//   nav->back(QVariant(42));                              // closes the top page with a result
//   nav->replace("/home/feed"); nav->replaceAll("/login"); nav->backOr("/home/feed"); nav->toRoot();
//
// Opening a page: the route table resolves the path (match, guards, redirects); the navigator
// opens a fresh registry scope, runs the binding's dependencies() and the view factory inside
// it, and shows the view on top (only the top page is visible). After the page's first frame,
// `pageReady` is emitted and every controller constructed in that scope gets onReady() (also
// those constructed later while the page is on the stack). A page that cannot paint (the window
// is not shown, the page is covered at once, or a lock screen hides the navigator) is counted
// ready kReadyFallback after it opened, so onReady never waits for the screen forever. Closing a page hides it, deletes it
// (deleteLater, as a click handler of the page may be running) and removes its registry scope,
// so its non-permanent registrations go and their controllers get onClose(). Replacing closes
// the old pages before the new one's binding runs, so a route replaced by itself gets fresh
// controllers. A binding or view factory that throws is logged and the unknown entry opens.
//
// Views that must run code after their first frame use `qm::runAfterFirstPaint(widget, fn)`.
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedWidget;

namespace qm {

class Clock;

// Runs `fn` once, on the event-loop turn after the widget's first paint event. Nothing runs
// when the widget is deleted first.
void runAfterFirstPaint(QWidget* widget, std::function<void()> fn);

class Navigator : public QWidget
{
    Q_OBJECT
public:
    struct PageInfo
    {
        QString path;
        QString pattern;
        quint64 scope = 0;
        QWidget* widget = nullptr;
        bool unknown = false;
        bool ready = false;
    };
    using RoutingCallback = std::function<void(const QString& currentPattern, const QString& currentPath)>;
    static constexpr int kReadyFallbackMs = 250;

    explicit Navigator(std::shared_ptr<const RouteTable> table,
                       ServiceRegistry& registry = ServiceRegistry::instance(), QWidget* parent = nullptr);
    ~Navigator() override;

    // The navigator installed by the root view (null when none). Installing also makes its
    // overlay layer the one behind qm::showNotice / qm::showDialog.
    static Navigator* instance();
    static void setInstance(Navigator* navigator);

    void push(const QString& path, const QVariant& arguments = {});
    // Pushes and completes when that page closes: with the result handed to back(), else none.
    [[nodiscard]] QCoro::Task<std::optional<QVariant>> pushForResult(QString path, QVariant arguments = {});
    // Replaces the top page (pushes when the stack is empty).
    void replace(const QString& path, const QVariant& arguments = {});
    // Replaces the whole stack with one page.
    void replaceAll(const QString& path, const QVariant& arguments = {});
    // Closes the top page with an optional result; false (nothing happens) on the only page.
    bool back(std::optional<QVariant> result = std::nullopt);
    // Back when a page lies below, else replaceAll(fallback).
    void backOr(const QString& fallbackPath);
    // Pops down to the first page.
    void toRoot();
    // Pops pages until `stop` holds for the top page or only one page is left.
    void popUntil(const std::function<bool(const PageInfo&)>& stop);

    // The context of the top page (null when the stack is empty).
    const RouteContext* currentRoute() const;
    QString currentPath() const;
    QString currentPattern() const;
    QWidget* currentPage() const;
    bool canGoBack() const { return _pages.size() > 1; }
    int depth() const { return int(_pages.size()); }
    std::vector<PageInfo> stack() const;

    // Called after every change of the stack with the top page's pattern and path.
    void setRoutingCallback(RoutingCallback callback) { _routingCallback = std::move(callback); }

    // The clock handed to the pages it opens (in their RouteContext); Clock::instance() when
    // none is set. The clock must outlive the navigator.
    void setClock(Clock* clock) { _clock = clock; }
    Clock& clock() const;

    OverlayLayer* overlays() const { return _overlays; }
    QWidget* pageLayer() const;
    const RouteTable& table() const { return *_table; }
    ServiceRegistry& registry() const { return _registry; }

Q_SIGNALS:
    void routeChanged(const QString& pattern, const QString& path);
    void pageReady(QWidget* page, const QString& path);

private:
    struct Page
    {
        quint64 id = 0;
        RouteContext context;
        const RouteEntry* entry = nullptr;
        bool unknown = false;
        bool ready = false;
        QPointer<QWidget> widget;
        std::optional<detail::OneShot<QVariant>> result;
    };

    std::unique_ptr<Page> openPage(const ResolvedRoute& resolved);
    bool buildPage(Page& page, const RouteEntry& entry);
    void showPage(std::unique_ptr<Page> page);
    void closePage(std::unique_ptr<Page> page, std::optional<QVariant> result);
    void pushPage(const QString& path, const QVariant& arguments,
                  std::optional<detail::OneShot<QVariant>> result);
    void onFirstPaint(quint64 pageId);
    void onConstructed(quint64 scope, const std::shared_ptr<Lifecycle>& lifecycle);
    Page* pageWithScope(quint64 scope) const;
    void notifyChanged();

    std::shared_ptr<const RouteTable> _table;
    ServiceRegistry& _registry;
    QStackedWidget* _stack = nullptr;
    OverlayLayer* _overlays = nullptr;
    std::vector<std::unique_ptr<Page>> _pages;
    quint64 _nextPageId = 1;
    int _observerId = 0;
    RoutingCallback _routingCallback;
    Clock* _clock = nullptr;
};

} // namespace qm
