#include "platform/state/navigator.h"

#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/failure_text.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLoggingCategory>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcQmNavigator, "qm.navigator", QtWarningMsg)

Navigator* gInstalledNavigator = nullptr;

class NavigatorFirstPaintWatcher : public QObject
{
public:
    NavigatorFirstPaintWatcher(QWidget* widget, std::function<void()> fn)
        : QObject(widget), _fn(std::move(fn))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !_painted) {
            _painted = true;
            watched->removeEventFilter(this);
            // After the paint has finished: the frame is on screen when this runs.
            QTimer::singleShot(0, this, [this] {
                auto fn = std::move(_fn);
                deleteLater();
                if (fn) fn();
            });
        }
        return false;
    }

private:
    std::function<void()> _fn;
    bool _painted = false;
};

QWidget* navigatorPlaceholderPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("qmMissingPage"));
    return page;
}
} // namespace

void setLeaveCheck(const RouteContext& route, LeaveCheck check)
{
    if (route.navigator) route.navigator->setLeaveCheck(route.scope, std::move(check));
}

void runAfterFirstPaint(QWidget* widget, std::function<void()> fn)
{
    if (!widget || !fn) return;
    new NavigatorFirstPaintWatcher(widget, std::move(fn));
}

Navigator::Navigator(std::shared_ptr<const RouteTable> table, ServiceRegistry& registry, QWidget* parent)
    : QWidget(parent),
      _table(table ? std::move(table) : std::make_shared<const RouteTable>()),
      _registry(registry)
{
    setObjectName(QStringLiteral("qmNavigator"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _stack = new QStackedWidget(this);
    _stack->setObjectName(QStringLiteral("qmPageStack"));
    layout->addWidget(_stack);
    _overlays = new OverlayLayer(this, _stack);
    _observerId = _registry.addConstructionObserver(
        [this](ServiceRegistry::ScopeId scope, const std::shared_ptr<Lifecycle>& lifecycle) {
            onConstructed(scope, lifecycle);
        });
}

Navigator::~Navigator()
{
    if (gInstalledNavigator == this) setInstance(nullptr);
    _registry.removeConstructionObserver(_observerId);
    delete _overlays;
    _overlays = nullptr;
    while (!_pages.empty()) {
        auto page = std::move(_pages.back());
        _pages.pop_back();
        delete page->widget.data();
        _registry.removeScope(page->context.scope);
        if (page->result) page->result->complete(std::nullopt);
    }
}

Navigator* Navigator::instance() { return gInstalledNavigator; }

void Navigator::setInstance(Navigator* navigator)
{
    gInstalledNavigator = navigator;
    OverlayLayer::setCurrent(navigator ? navigator->overlays() : nullptr);
}

QWidget* Navigator::pageLayer() const { return _stack; }

Clock& Navigator::clock() const { return _clock ? *_clock : Clock::instance(); }

bool Navigator::buildPage(Page& page, const RouteEntry& entry)
{
    try {
        ScopeGuard scope(_registry, page.context.scope);
        if (entry.binding) entry.binding->dependencies(page.context);
        QWidget* widget = entry.view ? entry.view(page.context) : navigatorPlaceholderPage();
        if (!widget) throw std::runtime_error("the view factory returned no widget");
        page.widget = widget;
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcQmNavigator).noquote() << "opening" << RouteTable::loggablePath(page.context.path) << "("
                                           << entry.pattern << ") failed:" << e.what();
    }
    _leaveChecks.erase(page.context.scope);
    _registry.removeScope(page.context.scope);
    return false;
}

std::unique_ptr<Navigator::Page> Navigator::openPage(const ResolvedRoute& resolved)
{
    auto page = std::make_unique<Page>();
    page->id = _nextPageId++;
    page->entry = resolved.entry;
    page->unknown = resolved.unknown;
    page->context.path = resolved.path;
    page->context.pattern = resolved.entry->pattern;
    page->context.params = resolved.params;
    page->context.arguments = resolved.arguments;
    page->context.redirects = resolved.redirects;
    page->context.scope = _registry.newScopeId();
    page->context.registry = &_registry;
    page->context.navigator = this;
    page->context.clockSource = &clock();
    if (buildPage(*page, *resolved.entry)) return page;

    const RouteEntry& unknown = _table->unknown();
    if (!page->unknown) {
        page->entry = &unknown;
        page->unknown = true;
        page->context.pattern = unknown.pattern;
        page->context.arguments = QVariant();
        page->context.scope = _registry.newScopeId();
        if (buildPage(*page, unknown)) return page;
    }
    page->widget = navigatorPlaceholderPage();
    return page;
}

void Navigator::showPage(std::unique_ptr<Page> page)
{
    QWidget* widget = page->widget;
    _stack->addWidget(widget);
    _stack->setCurrentWidget(widget);
    const quint64 id = page->id;
    runAfterFirstPaint(widget, [this, id] { onFirstPaint(id); });
    QTimer::singleShot(kReadyFallbackMs, this, [this, id] { onFirstPaint(id); });
    _pages.push_back(std::move(page));
}

void Navigator::closePage(std::unique_ptr<Page> page, std::optional<QVariant> result)
{
    if (QWidget* widget = page->widget) {
        _stack->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
    _leaveChecks.erase(page->context.scope);
    _registry.removeScope(page->context.scope);
    if (page->result) page->result->complete(std::move(result));
}

void Navigator::pushPage(const QString& path, const QVariant& arguments,
                         std::optional<detail::OneShot<QVariant>> result)
{
    const ResolvedRoute resolved = _table->resolve(path, arguments);
    // A page its guard refused, whose fallback is the page the person is on (credits asked for
    // from the home feed): they stay where they are, never on a second copy of the same page.
    if (resolved.redirects > 0 && !resolved.unknown && !_pages.empty() &&
        _pages.back()->context.path == resolved.path && _pages.back()->entry == resolved.entry) {
        if (result) result->complete(std::nullopt);
        return;
    }
    auto page = openPage(resolved);
    page->result = std::move(result);
    showPage(std::move(page));
    notifyChanged();
}

void Navigator::push(const QString& path, const QVariant& arguments)
{
    pushPage(path, arguments, std::nullopt);
}

QCoro::Task<std::optional<QVariant>> Navigator::pushForResult(QString path, QVariant arguments)
{
    detail::OneShot<QVariant> shot;
    pushPage(path, arguments, shot);
    co_return co_await shot;
}

void Navigator::pushView(std::function<QWidget*(const RouteContext&)> view)
{
    RouteEntry entry;
    entry.view = std::move(view);
    if (!entry.view) return;
    auto page = std::make_unique<Page>();
    page->id = _nextPageId++;
    page->context.scope = _registry.newScopeId();
    page->context.registry = &_registry;
    page->context.navigator = this;
    page->context.clockSource = &clock();
    if (!buildPage(*page, entry)) return;
    showPage(std::move(page));
    notifyChanged();
}

void Navigator::replace(const QString& path, const QVariant& arguments)
{
    if (_pages.empty()) {
        replaceNow(path, arguments);
        return;
    }
    leaveThen({_pages.back()->context.scope}, [this, path, arguments] { replaceNow(path, arguments); });
}

void Navigator::replaceNow(const QString& path, const QVariant& arguments)
{
    const ResolvedRoute resolved = _table->resolve(path, arguments);
    if (!_pages.empty()) {
        auto top = std::move(_pages.back());
        _pages.pop_back();
        closePage(std::move(top), std::nullopt);
    }
    showPage(openPage(resolved));
    notifyChanged();
}

void Navigator::replaceAll(const QString& path, const QVariant& arguments, LeaveChecks checks)
{
    if (checks == LeaveChecks::skip) {
        withoutLeaveChecks([this, &path, &arguments] { replaceAllNow(path, arguments); });
        return;
    }
    leaveThen(allScopes(), [this, path, arguments] { replaceAllNow(path, arguments); });
}

void Navigator::replaceAllNow(const QString& path, const QVariant& arguments)
{
    const ResolvedRoute resolved = _table->resolve(path, arguments);
    while (!_pages.empty()) {
        auto top = std::move(_pages.back());
        _pages.pop_back();
        closePage(std::move(top), std::nullopt);
    }
    showPage(openPage(resolved));
    notifyChanged();
}

bool Navigator::back(std::optional<QVariant> result)
{
    if (_pages.size() <= 1) return false;
    leaveThen({_pages.back()->context.scope}, [this, result] { backNow(result); });
    return true;
}

void Navigator::backNow(std::optional<QVariant> result)
{
    if (_pages.size() <= 1) return;
    auto top = std::move(_pages.back());
    _pages.pop_back();
    if (QWidget* below = _pages.back()->widget) _stack->setCurrentWidget(below);
    closePage(std::move(top), std::move(result));
    notifyChanged();
}

void Navigator::backOr(const QString& fallbackPath)
{
    if (!back()) replaceAll(fallbackPath);
}

void Navigator::toRoot()
{
    popUntil([](const PageInfo&) { return false; });
}

void Navigator::popUntil(const std::function<bool(const PageInfo&)>& stop)
{
    // `stop` is asked once per page, here (a caller may count in it); that many pages close, at
    // once or after their leave checks.
    std::vector<quint64> closing = scopesPoppedUntil(stop);
    const std::size_t count = closing.size();
    leaveThen(std::move(closing), [this, count] { popPages(count); });
}

void Navigator::popPages(std::size_t count)
{
    bool popped = false;
    for (std::size_t i = 0; i < count && _pages.size() > 1; ++i) {
        auto top = std::move(_pages.back());
        _pages.pop_back();
        if (QWidget* below = _pages.back()->widget) _stack->setCurrentWidget(below);
        closePage(std::move(top), std::nullopt);
        popped = true;
    }
    if (popped) notifyChanged();
}

std::vector<quint64> Navigator::scopesPoppedUntil(const std::function<bool(const PageInfo&)>& stop) const
{
    std::vector<quint64> scopes;
    const auto pages = stack();
    for (std::size_t i = pages.size(); i > 1; --i) {
        if (stop && stop(pages[i - 1])) break;
        scopes.push_back(pages[i - 1].scope);
    }
    return scopes;
}

std::vector<quint64> Navigator::allScopes() const
{
    std::vector<quint64> scopes;
    for (auto it = _pages.rbegin(); it != _pages.rend(); ++it)
        scopes.push_back((*it)->context.scope);
    return scopes;
}

void Navigator::setLeaveCheck(quint64 scope, LeaveCheck check)
{
    if (check) {
        _leaveChecks[scope] = std::move(check);
    } else {
        _leaveChecks.erase(scope);
    }
}

bool Navigator::hasLeaveCheck(quint64 scope) const
{
    return pageWithScope(scope) && _leaveChecks.count(scope) > 0;
}

bool Navigator::anyLeaveCheck(const std::vector<quint64>& scopes) const
{
    return std::any_of(scopes.begin(), scopes.end(), [this](quint64 scope) { return hasLeaveCheck(scope); });
}

quint64 Navigator::topPageId() const { return _pages.empty() ? 0 : _pages.back()->id; }

QCoro::Task<bool> Navigator::confirmLeaving(std::vector<quint64> scopes)
{
    if (!anyLeaveCheck(scopes)) co_return true;
    if (_askingToLeave) co_return false;
    _askingToLeave = true;
    QPointer<Navigator> self(this);
    // Top page first: the one the person is looking at asks before those below it.
    std::vector<quint64> ordered;
    for (auto it = _pages.rbegin(); it != _pages.rend(); ++it) {
        if (std::find(scopes.begin(), scopes.end(), (*it)->context.scope) != scopes.end())
            ordered.push_back((*it)->context.scope);
    }
    for (const quint64 scope : ordered) {
        const auto found = _leaveChecks.find(scope);
        // Closed or cleared while an earlier one asked.
        if (!pageWithScope(scope) || found == _leaveChecks.end()) continue;
        LeaveCheck check = found->second;
        LeaveAnswer answer = LeaveAnswer::stay;
        try {
            auto asked = check();
            answer = co_await std::move(asked);
        } catch (const std::exception& e) {
            logFailure(lcQmNavigator(), QtWarningMsg, "a leave check failed, the page stays:", e.what());
        } catch (...) {
            logFailure(lcQmNavigator(), QtWarningMsg, "a leave check failed, the page stays");
        }
        if (!self) co_return false;
        if (answer != LeaveAnswer::leave) {
            _askingToLeave = false;
            co_return false;
        }
    }
    _askingToLeave = false;
    co_return true;
}

QCoro::Task<bool> Navigator::confirmLeavingAll() { return confirmLeaving(allScopes()); }

void Navigator::leaveThen(std::vector<quint64> scopes, std::function<void()> navigation)
{
    if (!navigation) return;
    if (_skipLeaveChecks > 0 || !anyLeaveCheck(scopes)) {
        withoutLeaveChecks(navigation);
        return;
    }
    if (_askingToLeave) return; // this attempt's page is already asking
    detach(leaveThenAsync(std::move(scopes), std::move(navigation)), lcQmNavigator(),
           QStringLiteral("a navigation after its leave checks"));
}

QCoro::Task<> Navigator::leaveThenAsync(std::vector<quint64> scopes, std::function<void()> navigation)
{
    QPointer<Navigator> self(this);
    const quint64 top = topPageId();
    auto asked = confirmLeaving(std::move(scopes));
    const bool leave = co_await std::move(asked);
    if (!self || !leave) co_return;
    if (topPageId() != top) co_return; // the stack moved on while the page asked
    withoutLeaveChecks(navigation);
}

void Navigator::withoutLeaveChecks(const std::function<void()>& navigation)
{
    if (!navigation) return;
    ++_skipLeaveChecks;
    try {
        navigation();
    } catch (...) {
        --_skipLeaveChecks;
        throw;
    }
    --_skipLeaveChecks;
}

void Navigator::askBeforeClosing(QWidget* window)
{
    if (_closingWindow) _closingWindow->removeEventFilter(this);
    _closingWindow = window;
    _closeAnswered = false;
    if (window) window->installEventFilter(this);
}

bool Navigator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == _closingWindow.data()) {
        if (_closeAnswered || !isVisible() || !anyLeaveCheck(allScopes())) return false;
        event->ignore();
        leaveThen(allScopes(), [this] {
            _closeAnswered = true;
            if (_closingWindow) _closingWindow->close();
        });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

const RouteContext* Navigator::currentRoute() const
{
    return _pages.empty() ? nullptr : &_pages.back()->context;
}

QString Navigator::currentPath() const { return _pages.empty() ? QString() : _pages.back()->context.path; }

QString Navigator::currentPattern() const
{
    return _pages.empty() ? QString() : _pages.back()->context.pattern;
}

QWidget* Navigator::currentPage() const { return _pages.empty() ? nullptr : _pages.back()->widget.data(); }

std::vector<Navigator::PageInfo> Navigator::stack() const
{
    std::vector<PageInfo> pages;
    pages.reserve(_pages.size());
    for (const auto& page : _pages) {
        pages.push_back(PageInfo{page->context.path, page->context.pattern, page->context.scope,
                                 page->widget.data(), page->unknown, page->ready});
    }
    return pages;
}

void Navigator::notifyChanged()
{
    const QString pattern = currentPattern();
    const QString path = currentPath();
    if (_routingCallback) _routingCallback(pattern, path);
    Q_EMIT routeChanged(pattern, path);
}

Navigator::Page* Navigator::pageWithScope(quint64 scope) const
{
    for (const auto& page : _pages) {
        if (page->context.scope == scope) return page.get();
    }
    return nullptr;
}

void Navigator::onFirstPaint(quint64 pageId)
{
    Page* page = nullptr;
    for (const auto& candidate : _pages) {
        if (candidate->id == pageId) page = candidate.get();
    }
    if (!page || page->ready) return;
    page->ready = true;
    const QPointer<QWidget> widget = page->widget;
    const QString path = page->context.path;
    for (const auto& lifecycle : _registry.constructedInScope(page->context.scope)) {
        if (auto* controller = dynamic_cast<Controller*>(lifecycle.get())) controller->markReady();
    }
    Q_EMIT pageReady(widget.data(), path);
}

void Navigator::onConstructed(quint64 scope, const std::shared_ptr<Lifecycle>& lifecycle)
{
    Page* page = pageWithScope(scope);
    if (!page || !page->ready) return;
    if (!dynamic_cast<Controller*>(lifecycle.get())) return;
    std::weak_ptr<Lifecycle> weak = lifecycle;
    QTimer::singleShot(0, this, [weak] {
        if (auto alive = weak.lock()) {
            if (auto* controller = dynamic_cast<Controller*>(alive.get())) controller->markReady();
        }
    });
}

} // namespace qm
