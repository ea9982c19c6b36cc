#include "app/root_view.h"
#include "app/routes/app_pages.h"
#include "app/core/widgets/overlay_theme.h"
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
    _navigator = new Navigator(AppPages::table(), ServiceRegistry::instance(), this);
    layout->addWidget(_navigator);
    Navigator::setInstance(_navigator);
    followThemeForOverlays(_navigator->overlays());
    _navigator->replaceAll(QString::fromLatin1(AppPages::initialRoute));
}

RootView::~RootView()
{
    if (Navigator::instance() == _navigator) Navigator::setInstance(nullptr);
}

void RootView::openRoute(const QString& path)
{
    _navigator->push(path);
}

} // namespace qm
