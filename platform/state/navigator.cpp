#include "platform/state/navigator.h"

#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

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
    _registry.removeScope(page->context.scope);
    if (page->result) page->result->complete(std::move(result));
}

void Navigator::pushPage(const QString& path, const QVariant& arguments,
                         std::optional<detail::OneShot<QVariant>> result)
{
    auto page = openPage(_table->resolve(path, arguments));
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

void Navigator::replace(const QString& path, const QVariant& arguments)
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

void Navigator::replaceAll(const QString& path, const QVariant& arguments)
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
    auto top = std::move(_pages.back());
    _pages.pop_back();
    if (QWidget* below = _pages.back()->widget) _stack->setCurrentWidget(below);
    closePage(std::move(top), std::move(result));
    notifyChanged();
    return true;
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
    bool popped = false;
    while (_pages.size() > 1) {
        if (stop) {
            const auto pages = stack();
            if (stop(pages.back())) break;
        }
        auto top = std::move(_pages.back());
        _pages.pop_back();
        if (QWidget* below = _pages.back()->widget) _stack->setCurrentWidget(below);
        closePage(std::move(top), std::nullopt);
        popped = true;
    }
    if (popped) notifyChanged();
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
