#include "screen_harness.h"

#include "demo_data.h"
#include "shots_setting.h"
#include "task_probe.h"

#include "app/core/common/kept_alive.h"
#include "app/core/widgets/overlay_theme.h"
#include "theme/theme_host.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

namespace qm::test {

namespace {

constexpr int kSettleRounds = 4;

RouteEntry screenHarnessUnknownEntry()
{
    RouteEntry entry;
    entry.pattern = QStringLiteral("/unknown");
    entry.view = [](const RouteContext&) -> QWidget* {
        auto* page = new QLabel(QStringLiteral("No page at this address"));
        page->setObjectName(QStringLiteral("screenHarnessUnknownPage"));
        page->setTextFormat(Qt::PlainText);
        return page;
    };
    return entry;
}

QString screenHarnessSizeName(const QSize& size)
{
    return QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

} // namespace

ScreenHarness::ScreenHarness(ScreenHarnessOptions options) : _options(std::move(options))
{
    _service.start();
    if (_options.demoData) installDemoData(_service);
    if (_options.registry) {
        _registry = _options.registry;
    } else {
        _ownRegistry = std::make_unique<ServiceRegistry>();
        _registry = _ownRegistry.get();
    }
    if (_options.fakeClock) {
        _fakeClock = std::make_unique<FakeClock>();
        _clockOverride = std::make_unique<ScopedClockOverride>(*_fakeClock);
    }
    ThemeHost::instance().setBrightness(_options.brightness);
    ThemeHost::instance().applyToApplication();
    _window = std::make_unique<QWidget>();
    _window->setObjectName(QStringLiteral("screenHarnessWindow"));
    auto* layout = new QVBoxLayout(_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _window->resize(_options.size);
    _window->setAutoFillBackground(true);
    _window->show();
    _table = std::make_shared<const RouteTable>(std::vector<RouteEntry>{}, screenHarnessUnknownEntry());
}

ScreenHarness::~ScreenHarness()
{
    // Pages first (their scopes leave the registry and their controllers close), then the
    // registry, then the clock they used, then the service they talked to.
    _window.reset();
    _navigator = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The controllers the screens kept alive go as at a sign-out: their release routines outlive
    // any one test and would otherwise point at a registry that is gone when a later test of the
    // same process signs out.
    KeptAlive::releaseAll();
    if (_ownRegistry) _ownRegistry->clear();
    _ownRegistry.reset();
    _clockOverride.reset();
    _fakeClock.reset();
    ThemeHost::instance().setBrightness(Brightness::light);
    _service.stop();
}

Clock& ScreenHarness::clock() { return _fakeClock ? static_cast<Clock&>(*_fakeClock) : Clock::instance(); }

void ScreenHarness::setRoutes(std::vector<RouteEntry> entries, RouteEntry unknown)
{
    if (!unknown.isBuilt()) unknown = screenHarnessUnknownEntry();
    setRoutes(std::make_shared<const RouteTable>(std::move(entries), std::move(unknown)));
}

void ScreenHarness::setRoutes(std::shared_ptr<const RouteTable> table)
{
    _table = std::move(table);
    rebuildNavigator(); // at once: Navigator::instance() is the one the routes open in
}

void ScreenHarness::rebuildNavigator()
{
    delete _navigator;
    _navigator = new Navigator(_table, *_registry, _window.get());
    _navigator->setClock(&clock());
    _window->layout()->addWidget(_navigator);
    Navigator::setInstance(_navigator);
    // Dialogs and sheets in the theme's colours, as the root view styles them.
    followThemeForOverlays(_navigator->overlays());
    QObject::connect(_navigator, &Navigator::pageReady, _navigator,
                     [this](QWidget*, const QString&) { ++_readyCount; });
}

Navigator& ScreenHarness::navigator()
{
    if (!_navigator) rebuildNavigator();
    return *_navigator;
}

QWidget* ScreenHarness::page() const { return _navigator ? _navigator->currentPage() : nullptr; }

bool ScreenHarness::open(const QString& path, const QVariant& arguments)
{
    const quint64 before = _readyCount;
    navigator().replaceAll(path, arguments);
    return waitForPage(before);
}

bool ScreenHarness::push(const QString& path, const QVariant& arguments)
{
    const quint64 before = _readyCount;
    navigator().push(path, arguments);
    return waitForPage(before);
}

bool ScreenHarness::waitForPage(quint64 before)
{
    return waitUntil([&] { return _readyCount > before; });
}

bool ScreenHarness::waitUntil(const std::function<bool()>& condition, int limitMs)
{
    return qm::testing::spinUntil(condition, limitMs);
}

bool ScreenHarness::waitForEnabled(const QString& objectName, bool enabled, int limitMs)
{
    return waitUntil(
        [&] {
            QWidget* widget = find(objectName);
            return widget && widget->isEnabled() == enabled;
        },
        limitMs);
}

// The animations of the window that end by themselves and still run: of its widgets, and of the
// items of its graphics scenes (a chart's series).
static std::vector<const QAbstractAnimation*> runningAnimations(const QWidget* window)
{
    std::vector<const QAbstractAnimation*> running;
    if (!window) return running;
    std::vector<const QObject*> owners{window};
    for (const QGraphicsView* view : window->findChildren<QGraphicsView*>()) {
        if (!view->scene()) continue;
        for (QGraphicsItem* item : view->scene()->items())
            if (const QGraphicsObject* object = item->toGraphicsObject()) owners.push_back(object);
    }
    for (const QObject* owner : owners) {
        for (const QAbstractAnimation* animation : owner->findChildren<QAbstractAnimation*>()) {
            if (animation->state() != QAbstractAnimation::Running || animation->loopCount() < 0) continue;
            // A loading block pulses to and fro, one finite run after another, while it shows.
            if (animation->parent() && animation->parent()->inherits("qm::QMSkeleton")) continue;
            running.push_back(animation);
        }
    }
    return running;
}

// Well past the kit's own motions (a label floats in 150 ms).
constexpr int kShotAnimationLimitMs = 1500;

bool ScreenHarness::waitForAnimations(int limitMs)
{
    if (waitUntil([&] { return runningAnimations(_window.get()).empty(); }, limitMs)) return true;
    for (const QAbstractAnimation* animation : runningAnimations(_window.get()))
        qWarning() << "still animating:" << animation->metaObject()->className() << "of"
                   << (animation->parent() ? animation->parent()->metaObject()->className() : "nothing")
                   << (animation->parent() ? animation->parent()->objectName() : QString());
    return false;
}

void ScreenHarness::settle()
{
    for (int round = 0; round < kSettleRounds; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QWidget* ScreenHarness::findVisible(const QString& objectName, const QMetaObject& type) const
{
    if (!_window) return nullptr;
    const auto candidates = _window->findChildren<QWidget*>(objectName);
    for (QWidget* widget : candidates) {
        if (widget->isVisible() && type.cast(widget)) return widget;
    }
    return nullptr;
}

QString ScreenHarness::text(const QString& objectName) const
{
    QWidget* widget = find(objectName);
    if (!widget) return {};
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (auto* rich = qobject_cast<QTextEdit*>(widget)) return rich->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return plain->toPlainText();
    return widget->property("text").toString();
}

bool ScreenHarness::reveal(const QString& objectName) { return reveal(find(objectName)); }

bool ScreenHarness::reveal(QWidget* widget)
{
    if (!widget) return false;
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(widget);
    settle();
    return true;
}

bool ScreenHarness::click(const QString& objectName)
{
    QWidget* widget = find(objectName);
    if (!widget || !widget->isEnabled()) return false;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    settle();
    return true;
}

bool ScreenHarness::type(const QString& objectName, const QString& text)
{
    QWidget* widget = find(objectName);
    if (!widget || !widget->isEnabled()) return false;
    _window->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(widget, text);
    settle();
    return true;
}

bool ScreenHarness::press(const QString& objectName, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* widget = objectName.isEmpty() ? QApplication::focusWidget() : find(objectName);
    if (!widget) return false;
    QTest::keyClick(widget, Qt::Key(key), modifiers);
    settle();
    return true;
}

QString ScreenHarness::shotsDir()
{
    const QString dir = qEnvironmentVariable("QM_SHOTS_DIR");
    return dir.isEmpty() ? QStringLiteral("shots") : dir;
}

QString ScreenHarness::shot(const QString& name, ShotOptions options)
{
    if (!_window) return {};
    const Brightness previousBrightness = ThemeHost::instance().brightness();
    const QSize previousSize = _window->size();
    if (options.brightness) ThemeHost::instance().setBrightness(*options.brightness);
    if (options.size) _window->resize(*options.size);
    ThemeHost::instance().applyToApplication();
    settle();
    // What the kit still animates (a label floating up after typing) is shot where it comes to
    // rest, not on its way; a long run of a page's own is not waited out to its end.
    waitForAnimations(kShotAnimationLimitMs);
    settle();

    const QImage image = _window->grab().toImage();
    const QString dir = shotsDir();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    bool saved = !image.isNull();
    if (saved && qm::test::shotsWritten()) {
        QDir().mkpath(dir);
        saved = image.save(path);
    }

    if (options.brightness) ThemeHost::instance().setBrightness(previousBrightness);
    if (options.size) _window->resize(previousSize);
    ThemeHost::instance().applyToApplication();
    settle();
    return saved ? path : QString();
}

std::vector<QString> ScreenHarness::shotSet(const QString& name)
{
    std::vector<QString> paths;
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        for (const QSize& size : {kWideSize, kNarrowSize}) {
            const QString tone =
                brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
            paths.push_back(
                shot(name + QLatin1Char('-') + tone + QLatin1Char('-') + screenHarnessSizeName(size),
                     ShotOptions{brightness, size}));
        }
    }
    return paths;
}

} // namespace qm::test
