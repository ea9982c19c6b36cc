// The application's exported entry point: the process checks (locale, logging, one running
// copy, crash reporting), then the start-up of app_start.h.
#include "app/app_entry.h"
#include "app/app_start.h"
#include "app/core/common/time_labels.h"
#include "app/core/platform/single_instance.h"
#include "app/core/updater/crash_reporting_service.h"
#include "app/root_view.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <exception>

namespace {

// Records below WARNING are dropped where they are made (QT_LOGGING_RULES still overrides this
// for a developer who wants them).
void setUpLogging() { QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false")); }

} // namespace

QM_APP_EXPORT int qm_app_main(int /*argc*/, const char* const* /*argv*/, QWidget* container)
{
    if (!container) return 2;
    // Dates and times in every sentence read in English (United States).
    qm::installDefaultLocale();
    setUpLogging();
    // A start with a link while another copy runs hands the link over and ends here.
    if (!qm::startSingleInstance(QCoreApplication::arguments())) return QM_APP_HANDED_OVER;
    try {
        // Start-up runs inside crash reporting (which does nothing when the build has no key).
        qm::CrashReportingService::instance()->runWithReportingNow(
            qm::CrashReportingService::releaseNameNow(), [] { qm::AppStart::startServices({}); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "app: start-up stopped: %s\n", error.what());
        return 1;
    }
    qm::AppStart::openRootView(container);
    return 0;
}

QM_APP_EXPORT void qm_app_open_route(const char* path)
{
    if (qm::RootView* root = qm::AppStart::rootView(); root && path) root->openRoute(QString::fromUtf8(path));
}
