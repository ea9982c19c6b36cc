#include "app/app_start.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/background/glance_background.h"
#include "app/core/bindings/initial_binding.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/deep_links/deep_link_service.h"
#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/back_arrow.h"
#include "app/core/frame/global_app_bar_actions.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/platform/desktop_motion.h"
#include "app/core/platform/share_service.h"
#include "app/core/platform/system_share_sheet.h"
#include "app/core/preferences/product_analytics_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/storage_writes.h"
#include "app/core/vetting/vetting_decision_sender.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/core/widgets/share_dialog.h"
#include "app/features/app_lock/controllers/app_lock_offer.h"
#include "app/features/auth/controllers/sign_in_app_lock_offer.h"
#include "app/features/splash/controllers/session_check_ahead.h"
#include "app/features/vetting/widgets/vetting_quit_guard.h"
#include "app/root_view.h"
#include "platform/state/app_end.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/storage/box_store.h"
#include "platform/storage/chunked_secure_store.h"
#include "platform/storage/keychain_secure_store.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcStartup, "Startup")
// The application's end step, told at debug level (QT_LOGGING_RULES="AppEnd.debug=true"): a
// process that ended without it still ends, through the registry's own clearing, so this line
// is how one tells that the host ran it.
Q_LOGGING_CATEGORY(lcAppEnd, "AppEnd")

// Where the secure store keeps this application's entries.
const QString kSecureStoreService = QStringLiteral("Quillmere");

// Lives until the process ends, after every service that holds one of its boxes.
std::unique_ptr<BoxStore> g_boxes;
std::unique_ptr<KeychainSecureStore> g_keychain;
RootView* g_root = nullptr;

} // namespace

void AppStart::startServices(Options options)
{
    // The desktop's request for fewer animations is asked for first, so that its answer (which
    // start-up does not wait for) is in before the first animated page, and followed from then on.
    // On Windows the host hands it over through the engine table instead.
    if (std::unique_ptr<DesktopMotionSource> motion = DesktopMotionSource::create())
        ServiceRegistry::instance().put(std::make_shared<DesktopMotionService>(std::move(motion)), {},
                                        /*permanent=*/true);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    g_boxes = std::make_unique<BoxStore>(data + QStringLiteral("/boxes"));
    StorageWrites::installOn(*g_boxes);
    KeyValueBox& defaultBox = g_boxes->defaultBox();
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        // Queued writes reach the disk before the process ends.
        QCoro::waitFor(flushStorage());
    });

    InitialBinding::Inputs inputs;
    inputs.defaultBox = &defaultBox;
    if (options.secureStore) {
        inputs.secureStore = std::move(options.secureStore);
    } else {
        g_keychain = std::make_unique<KeychainSecureStore>(kSecureStoreService);
        inputs.secureStore = std::make_shared<ChunkedSecureStore>(*g_keychain);
    }
    inputs.adapter = std::move(options.adapter);
    inputs.streamBase = std::move(options.streamBase);
    inputs.askHandover = [](int unsent) { return confirmDeviceHandover(unsent, confirmDialogRunner()); };
    InitialBinding::dependencies(std::move(inputs));

    ServiceRegistry& registry = ServiceRegistry::instance();
    // The secure store's read of the session begins now, beside the making and first paint of
    // the splash, whose decision then takes its answer.
    registry.put(std::make_shared<SessionCheckAhead>(registry.find<AuthService>()->hasSession()), {},
                 /*permanent=*/true);
    // Product analytics is switched off: its set-up completes at once.
    detach(registry.find<ProductAnalyticsService>()->init(), lcStartup(),
           QStringLiteral("product analytics"));
    // The link this start came with, and links later starts hand over, reach the deep links.
    detach(registry.find<DeepLinkService>()->start(), lcStartup(), QStringLiteral("deep links"));
    // No periodic glance task exists on the desktop; the step completes at once.
    detach(GlanceBackground::cancel(), lcStartup(), QStringLiteral("glance background cancel"));
    // After a password sign-in the app lock is offered again (when it is available).
    registry.put(
        std::make_shared<SignInAppLockOffer>(SignInAppLockOffer{[] { return maybeOfferAppLockAgain(); }}), {},
        /*permanent=*/true);
    // Every app bar that shows the global actions appends them after its own.
    GlobalAppBarActions::install();
    // Every app bar of a page above another leads with the back arrow.
    BackArrow::install();
    // Sharing opens the system's share sheet where there is one (Windows), else offers what this
    // desktop can do (copy, e-mail, save the picture); the sheet falls back to that offer.
    ShareService::installDefaultBackend(
        [] { return systemShareSheetOr(std::make_shared<DesktopShareBackend>()); });
    // Choosing a destination leaves a group space and asks the chat for news, not waiting.
    AppNavHooks::leaveGroupSpace = [] {
        if (auto spaces = ServiceRegistry::instance().findOrNull<SpaceService>()) spaces->exitGroupSpace();
    };
    AppNavHooks::refreshChatSoon = [] {
        if (auto chat = ServiceRegistry::instance().findOrNull<ChatEngine>())
            detach(chat->refreshSoon(), lcStartup(), QStringLiteral("chat refresh"));
    };
}

RootView* AppStart::openRootView(QWidget* container)
{
    auto* layout = container->layout();
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    g_root = new RootView(container);
    layout->addWidget(g_root);
    ServiceRegistry& registry = ServiceRegistry::instance();
    // The main window's visibility counts for the life cycle (time away, background toasts).
    registry.find<AppLifecycleService>()->watchWindow(container->window());
    // A page with unsaved input asks before the window closes.
    g_root->navigator()->askBeforeClosing(container->window());
    // Alt+Left and the mouse's back button press the back arrow of the page on top.
    BackArrow::watchWindow(container->window(), g_root->navigator());
    // Held vetting decisions go out (or are told as lost) before the window closes.
    VettingQuitGuard::install(container->window(), registry.findOrNull<VettingDecisionSender>());
    return g_root;
}

RootView* AppStart::rootView() { return g_root; }

void AppStart::endServices()
{
    g_root = nullptr;
    qm::endServices();
    // What the services wrote as they closed reaches the disk after what the quit path flushed.
    QCoro::waitFor(flushStorage());
    const int delivered = deliverPostedEvents();
    qCDebug(lcAppEnd).noquote() << "the services closed and the storage flushed;" << delivered
                                << "events delivered after";
}

QCoro::Task<> AppStart::flushStorage()
{
    if (g_boxes) co_await g_boxes->flushAll();
}

} // namespace qm
