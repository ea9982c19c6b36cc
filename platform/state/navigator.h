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
//   nav->pushView([image](const qm::RouteContext&) { return new PictureView(image); }); // no route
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
//
// Leave checks: a page with input it would lose registers a check (usually through
// setLeaveCheck(route, check) from its controller), a coroutine answering leave or stay:
//   qm::setLeaveCheck(route, qm::discardChangesCheck([this] { return hasChanges(); }));
// back, replace, replaceAll and popUntil (so toRoot and a tab switch) run the checks of the pages
// they would close, top page first, and go on only when every one answered leave; a stay keeps
// the stack, and so the page with its typed text and scroll, as it was. A navigation asked for
// while a check is asking is dropped, so one attempt asks once; a navigation whose question was
// answered leave is dropped too when the stack changed meanwhile. askBeforeClosing(window) asks
// the same before the window closes. Sign-out asks first (confirmLeaving over the whole stack)
// and then moves with LeaveChecks::skip; so do forced moves that cannot stay (the session ended,
// the app lock signs out). A check without a page (the page closed) is never run.
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QStackedWidget;

namespace qm {

class Clock;

// What a leave check answers.
enum class LeaveAnswer { leave, stay };
// A page's question before it is left; a failure counts as stay.
using LeaveCheck = std::function<QCoro::Task<LeaveAnswer>()>;
// Whether a navigation runs the leave checks of the pages it closes.
enum class LeaveChecks { ask, skip };

// Registers (or, with an empty check, removes) the leave check of the page of `route`; it goes
// with the page. Nothing happens for a route without a navigator.
void setLeaveCheck(const RouteContext& route, LeaveCheck check);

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
    // Pushes a page that has no route (a picture shown whole over its conversation): `view`
    // builds it in a registry scope of its own, as a route's view is built, and back() closes it
    // like any other page. Its path and pattern are empty, so what follows the route on top (the
    // rail, the current destination) stays as the page below left it. A view that throws is
    // logged and nothing opens.
    void pushView(std::function<QWidget*(const RouteContext&)> view);
    // Replaces the top page (pushes when the stack is empty).
    void replace(const QString& path, const QVariant& arguments = {});
    // Replaces the whole stack with one page.
    void replaceAll(const QString& path, const QVariant& arguments = {},
                    LeaveChecks checks = LeaveChecks::ask);
    // Closes the top page with an optional result; false (nothing happens) on the only page. True
    // also when the page's leave check is asked first (and may keep it).
    bool back(std::optional<QVariant> result = std::nullopt);
    // Back when a page lies below, else replaceAll(fallback).
    void backOr(const QString& fallbackPath);
    // Pops down to the first page.
    void toRoot();
    // Pops pages until `stop` holds for the top page or only one page is left.
    void popUntil(const std::function<bool(const PageInfo&)>& stop);

    // Leave checks (see the top of this file). The check of the page with registry scope `scope`;
    // an empty check removes it.
    void setLeaveCheck(quint64 scope, LeaveCheck check);
    bool hasLeaveCheck(quint64 scope) const;
    // Asks the checks of the pages with these scopes that are on the stack, top page first, and
    // completes with true when every one answered leave (at once when none has a check); false on
    // the first stay, and while another question is open (that one is not asked twice).
    [[nodiscard]] QCoro::Task<bool> confirmLeaving(std::vector<quint64> scopes);
    // The same over the whole stack (sign-out, the window's close).
    [[nodiscard]] QCoro::Task<bool> confirmLeavingAll();
    // Runs `navigation` once the pages with these scopes may be left: at once when none has a check
    // (or inside withoutLeaveChecks), else after their checks answered leave and only when the top
    // page is still the one that was on top; never on stay. Navigations inside `navigation` do
    // not ask again.
    void leaveThen(std::vector<quint64> scopes, std::function<void()> navigation);
    // Runs `navigation` now without asking any page.
    void withoutLeaveChecks(const std::function<void()>& navigation);
    bool isAskingToLeave() const { return _askingToLeave; }
    // The scopes of the pages popUntil(stop) would close, top first (asks `stop` once per page).
    std::vector<quint64> scopesPoppedUntil(const std::function<bool(const PageInfo&)>& stop) const;
    std::vector<quint64> allScopes() const;
    // Asks the leave checks before `window` closes (a close event is held until they answered
    // leave). Only while the navigator is visible: a page layer the app lock covers cannot show a
    // question, so the window then closes as it would without checks.
    void askBeforeClosing(QWidget* window);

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

    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void replaceNow(const QString& path, const QVariant& arguments);
    void replaceAllNow(const QString& path, const QVariant& arguments);
    void backNow(std::optional<QVariant> result);
    void popPages(std::size_t count);
    bool anyLeaveCheck(const std::vector<quint64>& scopes) const;
    quint64 topPageId() const;
    QCoro::Task<> leaveThenAsync(std::vector<quint64> scopes, std::function<void()> navigation);

    std::shared_ptr<const RouteTable> _table;
    ServiceRegistry& _registry;
    QStackedWidget* _stack = nullptr;
    OverlayLayer* _overlays = nullptr;
    std::vector<std::unique_ptr<Page>> _pages;
    quint64 _nextPageId = 1;
    int _observerId = 0;
    RoutingCallback _routingCallback;
    Clock* _clock = nullptr;
    std::map<quint64, LeaveCheck> _leaveChecks; // by page scope; set while a page is built too
    bool _askingToLeave = false;
    int _skipLeaveChecks = 0;
    QPointer<QWidget> _closingWindow;
    bool _closeAnswered = false;
};

} // namespace qm
