// The application's exported entry point: crash reporting first, then the process checks
// (locale, logging, one running copy), then the start-up of app_start.h inside crash reporting.
#include "app/app_entry.h"
#include "app/app_start.h"
#include "app/core/common/developer_log.h"
#include "app/core/common/time_labels.h"
#include "app/core/navigation/routes.h"
#include "app/core/platform/single_instance.h"
#include "app/core/updater/crash_reporting_service.h"
#include "app/root_view.h"
#include "platform/state/navigator.h"
#include "platform/state/thread_start.h"
#include "platform/storage/keychain_secure_store.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kListenForLaterStartsLimit{500};

// The system's font list is read on a thread of its own while start-up goes on: reading it
// (the font configuration and its caches) is the longest single step before the first page can
// lay out its text, and needs nothing of what start-up makes. The font database guards itself
// with its own lock, so the first page simply waits for whatever is left of it.
std::thread warmFontsAside()
{
    return std::thread([] {
        qm::ThreadStart::run();
        (void)QFontDatabase::families();
    });
}

// The desktop keychain's client library (which the secure store loads when it first reads, and
// the splash reads the session before it can show any page) is loaded and bound beside
// start-up in the same way, once the session bus it needs is known to be there; the store's own
// load then finds it loaded. It stays loaded, as the store keeps it.
std::thread warmSecureStoreAside()
{
    return std::thread([] {
        qm::ThreadStart::run();
        qm::KeychainSecureStore::prepareClient();
    });
}

} // namespace

QM_APP_EXPORT int qm_app_main(int /*argc*/, const char* const* /*argv*/, QWidget* container)
{
    if (!container) return 2;
    // Crash reporting is set up before anything else, and before the first thread of ours starts:
    // its hooks include the start hook that gives every thread its own room for the native crash
    // handler, so a thread started earlier would overflow its stack without a report. (It does
    // nothing when the build has no key; the events an earlier run left go out with start-up.)
    const QString release = qm::CrashReportingService::releaseNameNow();
    try {
        qm::CrashReportingService::instance()->setUpNow(release);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "app: crash reporting could not be set up: %s\n", error.what());
        return 1;
    }
    // Both go next: the keychain's side connects to the session bus (the session check asks it
    // next) and, when there is one, loads the library, whose load holds the dynamic loader's lock
    // for some milliseconds; the steps up to the registrations need no new thread and overlap it.
    std::thread keychain = warmSecureStoreAside();
    std::thread fonts = warmFontsAside();
    // Dates and times in every sentence read in English (United States).
    qm::installDefaultLocale();
    // Records from warning up reach the developer log with their time, level and logger.
    qm::installDeveloperLog();
    // A start with a link while another copy runs hands the link over and ends here (before
    // anything a second copy must not do), once the two threads are done with what the
    // application object's end takes down.
    if (!qm::startSingleInstance(QCoreApplication::arguments())) {
        for (std::thread* aside : {&keychain, &fonts})
            if (aside->joinable()) aside->join();
        return QM_APP_HANDED_OVER;
    }
    for (std::thread* aside : {&keychain, &fonts})
        if (aside->joinable()) aside->detach();
    try {
        // Start-up runs inside crash reporting, set up above.
        qm::CrashReportingService::instance()->runWithReportingNow(release,
                                                                   [] { qm::AppStart::startServices({}); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "app: start-up stopped: %s\n", error.what());
        return 1;
    }
    qm::RootView* root = qm::AppStart::openRootView(container);
    // This copy hears the links of later starts once the page it lands on is on screen, and at
    // the latest half a second from now (a start can wait at its splash for the keyring).
    qm::listenForLaterStartsOnceLanded(root->navigator(), qm::Routes::splash, kListenForLaterStartsLimit);
    return 0;
}

QM_APP_EXPORT void qm_app_open_route(const char* path)
{
    if (qm::RootView* root = qm::AppStart::rootView(); root && path) root->openRoute(QString::fromUtf8(path));
}

QM_APP_EXPORT void qm_app_end(void) { qm::AppStart::endServices(); }
