// The application's exported entry point and its start-up: logging, the key-value store, the
// global registrations, then the root view.
#include "app/app_config.h"
#include "app/app_entry.h"
#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/background/glance_background.h"
#include "app/core/bindings/initial_binding.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/common/developer_log.h"
#include "app/core/common/time_labels.h"
#include "app/core/deep_links/deep_link_service.h"
#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/global_app_bar_actions.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/platform/single_instance.h"
#include "app/core/preferences/product_analytics_service.h"
#include "app/core/session/storage_writes.h"
#include "app/core/updater/crash_reporting_service.h"
#include "app/core/vetting/vetting_decision_sender.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/app_lock/controllers/app_lock_offer.h"
#include "app/features/auth/controllers/sign_in_app_lock_offer.h"
#include "app/features/vetting/widgets/vetting_quit_guard.h"
#include "app/root_view.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/storage/box_store.h"
#include "platform/storage/chunked_secure_store.h"
#include "platform/storage/keychain_secure_store.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

namespace {

Q_LOGGING_CATEGORY(lcStartup, "Startup")

// Where the secure store keeps this application's entries.
const QString kSecureStoreService = QStringLiteral("Quillmere");

// Lives until the process ends, after every service that holds one of its boxes.
std::unique_ptr<qm::BoxStore> g_boxes;
std::unique_ptr<qm::KeychainSecureStore> g_keychain;
qm::RootView* g_root = nullptr;

// Opens the key-value store, then makes and registers every long-lived object. Throws on a
// failure of either: start-up stops before the root view.
void startServices()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    g_boxes = std::make_unique<qm::BoxStore>(data + QStringLiteral("/boxes"));
    qm::StorageWrites::installOn(*g_boxes);
    qm::KeyValueBox& defaultBox = g_boxes->defaultBox();
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        // Queued writes reach the disk before the process ends.
        if (g_boxes) QCoro::waitFor(g_boxes->flushAll());
    });

    g_keychain = std::make_unique<qm::KeychainSecureStore>(kSecureStoreService);
    qm::InitialBinding::Inputs inputs;
    inputs.defaultBox = &defaultBox;
    inputs.secureStore = std::make_shared<qm::ChunkedSecureStore>(*g_keychain);
    inputs.askHandover = [](int unsent) {
        return qm::confirmDeviceHandover(unsent, qm::confirmDialogRunner());
    };
    qm::InitialBinding::dependencies(std::move(inputs));

    qm::ServiceRegistry& registry = qm::ServiceRegistry::instance();
    // Product analytics is switched off: its set-up completes at once.
    qm::detach(registry.find<qm::ProductAnalyticsService>()->init(), lcStartup(),
               QStringLiteral("product analytics"));
    // The link this start came with, and links later starts hand over, reach the deep links.
    qm::detach(registry.find<qm::DeepLinkService>()->start(), lcStartup(), QStringLiteral("deep links"));
    // No periodic glance task exists on the desktop; the step completes at once.
    qm::detach(qm::GlanceBackground::cancel(), lcStartup(), QStringLiteral("glance background cancel"));
    // After a password sign-in the app lock is offered again (when it is available).
    registry.put(std::make_shared<qm::SignInAppLockOffer>(
                     qm::SignInAppLockOffer{[] { return qm::maybeOfferAppLockAgain(); }}),
                 {}, /*permanent=*/true);
    // Every app bar that shows the global actions appends them after its own.
    qm::GlobalAppBarActions::install();
    // Choosing a destination leaves a group space and asks the chat for news, not waiting.
    qm::AppNavHooks::leaveGroupSpace = [] {
        if (auto spaces = qm::ServiceRegistry::instance().findOrNull<qm::SpaceService>())
            spaces->exitGroupSpace();
    };
    qm::AppNavHooks::refreshChatSoon = [] {
        if (auto chat = qm::ServiceRegistry::instance().findOrNull<qm::ChatEngine>())
            qm::detach(chat->refreshSoon(), lcStartup(), QStringLiteral("chat refresh"));
    };
}

// The system's font list is read on a thread of its own while start-up goes on: reading it
// (the font configuration and its caches) is the longest single step before the first page can
// lay out its text, and needs nothing of what start-up makes. The font database guards itself
// with its own lock, so the first page simply waits for whatever is left of it.
void warmFontsAside()
{
    std::thread([] { (void)QFontDatabase::families(); }).detach();
}

} // namespace

QM_APP_EXPORT int qm_app_main(int /*argc*/, const char* const* /*argv*/, QWidget* container)
{
    if (!container) return 2;
    // Dates and times in every sentence read in English (United States).
    qm::installDefaultLocale();
    // Records from warning up reach the developer log with their time, level and logger.
    qm::installDeveloperLog();
    // A start with a link while another copy runs hands the link over and ends here.
    if (!qm::startSingleInstance(QCoreApplication::arguments())) return QM_APP_HANDED_OVER;
    warmFontsAside();
    try {
        // Start-up runs inside crash reporting (which does nothing when the build has no key).
        qm::CrashReportingService::instance()->runWithReportingNow(
            qm::CrashReportingService::releaseNameNow(), [] { startServices(); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "app: start-up stopped: %s\n", error.what());
        return 1;
    }
    auto* layout = container->layout();
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    g_root = new qm::RootView(container);
    layout->addWidget(g_root);
    // The main window's visibility counts for the life cycle (time away, background toasts).
    qm::ServiceRegistry::instance().find<qm::AppLifecycleService>()->watchWindow(container->window());
    // A page with unsaved input asks before the window closes.
    g_root->navigator()->askBeforeClosing(container->window());
    // Held vetting decisions go out (or are told as lost) before the window closes.
    qm::VettingQuitGuard::install(container->window(),
                                  qm::ServiceRegistry::instance().findOrNull<qm::VettingDecisionSender>());
    return 0;
}

QM_APP_EXPORT void qm_app_open_route(const char* path)
{
    if (g_root && path) g_root->openRoute(QString::fromUtf8(path));
}
