#include "app/root_view.h"
#include "app/core/frame/app_text_scale.h"
#include "app/core/frame/global_nav_shell.h"
#include "app/core/frame/page_frame.h"
#include "app/core/widgets/overlay_theme.h"
#include "app/features/app_lock/views/app_lock_gate.h"
#include "app/routes/app_pages.h"
#include "platform/state/navigator.h"
#include "theme/system_color_scheme.h"
#include "theme/theme_host.h"

#include <QVBoxLayout>

namespace qm {

RootView::RootView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rootView"));
    // Light and dark themes, following the system's setting.
    ThemeHost& themes = ThemeHost::instance();
    themes.followSystem(SystemColorScheme::create());
    themes.applyToApplication();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _navigator = new Navigator(AppPages::table(), ServiceRegistry::instance());
    // From the outside in: the text scale, the app-lock gate, the page frame (rail, banners,
    // indicators) and the navigator with its overlays, wrapped once so they stay while pages come
    // and go below them. Everything the navigator shows, dialogs and notices included, lies
    // under the gate.
    auto* frame = new PageFrame(_navigator);
    _gate = new AppLockGate(frame);
    layout->addWidget(new AppTextScale(_gate, nullptr, nullptr, this));
    Navigator::setInstance(_navigator);
    followThemeForOverlays(_navigator->overlays());
    // The page frame follows the route on top: whether the rail shows, which destination is current.
    _navigator->setRoutingCallback([](const QString& pattern, const QString&) {
        if (pattern.isEmpty()) return;
        GlobalNavShell::setCurrentRoute(pattern);
    });
    _navigator->replaceAll(QString::fromLatin1(AppPages::initialRoute));
}

RootView::~RootView()
{
    if (Navigator::instance() == _navigator) Navigator::setInstance(nullptr);
}

void RootView::openRoute(const QString& path) { _navigator->push(path); }

} // namespace qm
