// The application's exported entry point.
#include "app/app_entry.h"
#include "app/app_config.h"
#include "app/root_view.h"

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace {
qm::RootView* g_root = nullptr;
}

QM_APP_EXPORT int qm_app_main(int /*argc*/, const char* const* /*argv*/, QWidget* container)
{
    if (!container) return 2;
    auto* layout = container->layout();
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    g_root = new qm::RootView(container);
    layout->addWidget(g_root);
    return 0;
}

QM_APP_EXPORT void qm_app_open_route(const char* path)
{
    if (g_root && path) g_root->openRoute(QString::fromUtf8(path));
}
