#include "app/core/app_lock/app_lifecycle_service.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace qm {

// ---- ManualAppLifecycleSource ------------------------------------------------------------

struct ManualAppLifecycleSource::Listeners
{
    struct Entry
    {
        std::function<void(AppLifecycleEvent)> fn;
        bool active = true;
    };
    std::vector<std::shared_ptr<Entry>> items;
};

ManualAppLifecycleSource::ManualAppLifecycleSource() : _listeners(std::make_shared<Listeners>()) {}

ManualAppLifecycleSource::~ManualAppLifecycleSource()
{
    for (auto& entry : _listeners->items)
        entry->active = false;
}

Disposer ManualAppLifecycleSource::listen(std::function<void(AppLifecycleEvent)> listener)
{
    auto entry = std::make_shared<Listeners::Entry>();
    entry->fn = std::move(listener);
    _listeners->items.push_back(entry);
    std::weak_ptr<Listeners> weakList = _listeners;
    std::weak_ptr<Listeners::Entry> weakEntry = entry;
    return [weakList, weakEntry] {
        auto entry = weakEntry.lock();
        if (!entry) return;
        entry->active = false;
        if (auto list = weakList.lock()) std::erase(list->items, entry);
    };
}

void ManualAppLifecycleSource::post(AppLifecycleEvent event)
{
    // A copy, so listeners may subscribe or unsubscribe while being called.
    const auto snapshot = _listeners->items;
    for (const auto& entry : snapshot) {
        if (entry->active) entry->fn(event);
    }
}

int ManualAppLifecycleSource::listenerCount() const { return int(_listeners->items.size()); }

// ---- QtAppLifecycleSource ----------------------------------------------------------------

QtAppLifecycleSource::QtAppLifecycleSource()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::applicationStateChanged, this,
                         [this](Qt::ApplicationState state) { onApplicationState(int(state)); });
    }
}

QtAppLifecycleSource::~QtAppLifecycleSource()
{
    for (const auto& window : _windows) {
        if (window) window->removeEventFilter(this);
    }
}

Disposer QtAppLifecycleSource::listen(std::function<void(AppLifecycleEvent)> listener)
{
    return _hub.listen(std::move(listener));
}

void QtAppLifecycleSource::watchWindow(QWidget* window)
{
    if (!window) return;
    for (const auto& known : _windows) {
        if (known == window) return;
    }
    _windows.emplace_back(window);
    window->installEventFilter(this);
}

bool QtAppLifecycleSource::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->isWindow()) {
        switch (event->type()) {
        case QEvent::Show:
            if (!widget->isMinimized()) deliver(AppLifecycleEvent::show);
            break;
        case QEvent::Hide:
            deliver(AppLifecycleEvent::hide);
            break;
        case QEvent::WindowStateChange: {
            auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const bool wasMinimized = change->oldState() & Qt::WindowMinimized;
            const bool isMinimized = widget->windowState() & Qt::WindowMinimized;
            if (isMinimized && !wasMinimized)
                deliver(AppLifecycleEvent::hide);
            else if (!isMinimized && wasMinimized && widget->isVisible())
                deliver(AppLifecycleEvent::show);
            break;
        }
        default:
            break;
        }
    }
    return false; // only watching
}

void QtAppLifecycleSource::onApplicationState(int state)
{
    switch (Qt::ApplicationState(state)) {
    case Qt::ApplicationActive:
        // The first activation at start-up is no return from anywhere.
        if (_away) {
            _away = false;
            deliver(AppLifecycleEvent::resume);
        }
        break;
    case Qt::ApplicationInactive:
        _away = true;
        deliver(AppLifecycleEvent::inactive);
        break;
    case Qt::ApplicationHidden:
        _away = true;
        deliver(AppLifecycleEvent::hide);
        break;
    case Qt::ApplicationSuspended:
        _away = true;
        deliver(AppLifecycleEvent::pause);
        break;
    }
}

void QtAppLifecycleSource::deliver(AppLifecycleEvent event) { _hub.post(event); }

// ---- AppLifecycleService -----------------------------------------------------------------

AppLifecycleService::AppLifecycleService() : AppLifecycleService(std::make_shared<QtAppLifecycleSource>()) {}

AppLifecycleService::AppLifecycleService(std::shared_ptr<AppLifecycleSource> source)
    : _source(std::move(source))
{
    if (!_source) _source = std::make_shared<QtAppLifecycleSource>();
}

AppLifecycleService::~AppLifecycleService()
{
    if (_subscription) _subscription();
}

void AppLifecycleService::onInit()
{
    if (_subscription) return;
    _subscription = _source->listen([this](AppLifecycleEvent event) { handle(event); });
}

void AppLifecycleService::onClose()
{
    if (_subscription) {
        auto stop = std::move(_subscription);
        _subscription = nullptr;
        stop();
    }
}

Disposer AppLifecycleService::listen(std::function<void(AppLifecycleEvent)> listener)
{
    return _followers.listen(std::move(listener));
}

void AppLifecycleService::watchWindow(QWidget* window)
{
    if (auto* qt = dynamic_cast<QtAppLifecycleSource*>(_source.get())) qt->watchWindow(window);
}

void AppLifecycleService::handle(AppLifecycleEvent event)
{
    switch (event) {
    case AppLifecycleEvent::resume:
        resumes.update([](int& count) { ++count; });
        inForeground.set(true);
        break;
    case AppLifecycleEvent::show:
        inForeground.set(true);
        break;
    case AppLifecycleEvent::inactive:
    case AppLifecycleEvent::hide:
    case AppLifecycleEvent::pause:
        inForeground.set(false);
        break;
    }
    _followers.post(event);
}

} // namespace qm
