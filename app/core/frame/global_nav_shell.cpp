#include "app/core/frame/global_nav_shell.h"

#include "app/core/frame/app_nav_destinations.h"
#include "app/core/frame/app_navigation_rail.h"
#include "platform/state/navigator.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "theme/theme_host.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace qm {

namespace {
constexpr int railDividerWidth = 1;

bool startsWithAny(const QString& route, std::initializer_list<QLatin1StringView> prefixes)
{
    for (auto prefix : prefixes)
        if (route.startsWith(prefix)) return true;
    return false;
}

bool equalsAny(const QString& route, std::initializer_list<QLatin1StringView> names)
{
    for (auto name : names)
        if (route == name) return true;
    return false;
}

class RailDivider final : public QWidget
{
public:
    explicit RailDivider(QWidget* parent) : QWidget(parent)
    {
        setFixedWidth(railDividerWidth);
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), activeTheme().colorScheme.outlineVariant);
    }
};
// Dims the rail as each open dialog's or sheet's scrim dims the page, and takes the clicks
// meant for it while it shows.
class RailVeil final : public QWidget
{
public:
    explicit RailVeil(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("global-nav-rail-veil"));
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

    void setLayers(int layers)
    {
        _layers = std::max(layers, 0);
        setVisible(_layers > 0);
        if (_layers > 0) raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Scrims stacked over the page let (1 - a)^n of it through; the rail gets the same.
        qreal through = 1;
        for (int i = 0; i < _layers; ++i)
            through *= 1 - OverlayLayer::kScrimAlpha / 255.0;
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, qRound(255 * (1 - through))));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    int _layers = 0;
};
} // namespace

Rx<std::optional<QString>>& GlobalNavShell::currentRoute()
{
    static Rx<std::optional<QString>> route{std::nullopt};
    return route;
}

void GlobalNavShell::setCurrentRoute(std::optional<QString> route) { currentRoute().set(std::move(route)); }

bool GlobalNavShell::showsNav(const std::optional<QString>& route)
{
    using namespace Qt::Literals::StringLiterals;
    if (!route) return false;
    const QString& r = *route;
    if (equalsAny(r, {"/splash"_L1, "/lock"_L1, "/login"_L1, "/register"_L1, "/verify-email/nudge"_L1,
                      "/verify-email"_L1, "/home"_L1}))
        return false;
    if (!r.startsWith("/home"_L1)) return false;
    if (r.contains("/attempt/"_L1) && !r.endsWith("/result"_L1)) return false;
    return true;
}

std::optional<int> GlobalNavShell::navIndex(const QString& route)
{
    using namespace Qt::Literals::StringLiterals;
    if (route == "/home/manage"_L1) return AppNavDestinations::manageIndex;
    if (route.startsWith("/home/analytics"_L1)) return AppNavDestinations::progressIndex;
    if (startsWithAny(route,
                      {"/home/group"_L1, "/home/class"_L1, "/home/my-class"_L1, "/home/study-plan"_L1}))
        return AppNavDestinations::vasksIndex;
    if (equalsAny(route, {"/home/feed"_L1, "/home/my-space"_L1, "/home/tests"_L1}) ||
        startsWithAny(route,
                      {"/home/my-space"_L1, "/home/test"_L1, "/home/resource"_L1, "/home/questions"_L1}))
        return AppNavDestinations::homeIndex;
    return std::nullopt;
}

GlobalNavShell::GlobalNavShell(QWidget* page, ServiceRegistry* registry, QWidget* parent)
    : QWidget(parent),
      _page(page ? page : new QWidget),
      _registry(registry ? registry : &ServiceRegistry::instance())
{
    setObjectName(QStringLiteral("global-nav-shell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _railArea = new QWidget(this);
    _railArea->setObjectName(QStringLiteral("global-nav-rail-area"));
    auto* railRow = new QHBoxLayout(_railArea);
    railRow->setContentsMargins(0, 0, 0, 0);
    railRow->setSpacing(0);
    _rail = new AppNavigationRail(std::nullopt, {}, _registry, _railArea);
    railRow->addWidget(_rail);
    railRow->addWidget(new RailDivider(_railArea));
    row->addWidget(_railArea);
    row->addWidget(_page, 1);
    _railVeil = new RailVeil(_railArea);
    _railArea->installEventFilter(this);
    // While the page's navigator has a dialog or sheet open, the rail is dimmed and takes no input,
    // as the page under the scrim.
    if (auto* navigator = qobject_cast<Navigator*>(_page)) {
        if (OverlayLayer* overlays = navigator->overlays()) {
            const auto follow = [this, layer = QPointer<OverlayLayer>(overlays)] {
                veilRail(layer ? layer->openOverlayCount() : 0);
            };
            connect(overlays, &OverlayLayer::overlayOpened, this, follow);
            connect(overlays, &OverlayLayer::overlayClosed, this, follow);
        }
    }
    autorun(this, [this] {
        currentRoute().value();
        refresh();
    });
}

GlobalNavShell::~GlobalNavShell()
{
    if (_watchedWindow) _watchedWindow->removeEventFilter(this);
}

AppNavigationRail* GlobalNavShell::rail() const
{
    return _railArea->isVisibleTo(const_cast<GlobalNavShell*>(this)) ? _rail : nullptr;
}

int GlobalNavShell::mediaWidth() const
{
    const QWidget* w = window();
    return w ? w->width() : width();
}

void GlobalNavShell::refresh()
{
    const std::optional<QString> route = currentRoute().peek();
    const bool shows = AppNavDestinations::isWide(mediaWidth()) && showsNav(route);
    if (shows) _rail->setIndex(navIndex(*route));
    if (_railArea->isVisibleTo(this) != shows) _railArea->setVisible(shows);
}

void GlobalNavShell::watchWindow()
{
    QWidget* w = window();
    if (w == _watchedWindow) return;
    if (_watchedWindow) _watchedWindow->removeEventFilter(this);
    _watchedWindow = (w && w != this) ? w : nullptr;
    if (_watchedWindow) _watchedWindow->installEventFilter(this);
}

void GlobalNavShell::veilRail(int openOverlays)
{
    _rail->setEnabled(openOverlays == 0);
    _railVeil->setGeometry(_railArea->rect());
    static_cast<RailVeil*>(_railVeil)->setLayers(openOverlays);
}

bool GlobalNavShell::railVeiled() const { return _railVeil->isVisibleTo(_railArea) && !_rail->isEnabled(); }

bool GlobalNavShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _railArea && event->type() == QEvent::Resize) _railVeil->setGeometry(_railArea->rect());
    if (watched == _watchedWindow && event->type() == QEvent::Resize) refresh();
    return QWidget::eventFilter(watched, event);
}

void GlobalNavShell::resizeEvent(QResizeEvent*)
{
    watchWindow();
    refresh();
}

void GlobalNavShell::showEvent(QShowEvent*)
{
    watchWindow();
    refresh();
}

} // namespace qm
