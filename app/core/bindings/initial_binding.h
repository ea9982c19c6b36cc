#pragma once
// InitialBinding: the one place where the application's long-lived objects are made. Start-up
// runs dependencies() once, after the key-value store's default box is open and before the
// root view exists; it constructs every long-lived service and API group in a fixed order,
// registers each permanently under its own type, and completes the HTTP client's hook chain
// (the client's own hooks, then the response cache, then the server clock). Screens, bindings
// and services find these objects by type afterwards; nothing else registers them.
//
//   qm::InitialBinding::dependencies({.defaultBox = boxes.defaultBox(),
//                                     .secureStore = secureStore,
//                                     .askHandover = handoverQuestion});
//
// Objects made here and not registered belong to the service they are made for (the
// SignOutMarker of AuthService; the hooks appended to the transport's chain).
//
// Order of what is registered now (the full list grows as services arrive, each at its row):
//   CrashReportingService, ProductAnalyticsService, TokenStorageService, ApiHttpClient,
//   BiometricService, BiometricPreferenceService, TestPlayerPreferenceService,
//   VaskerPreferenceService, the 47 API groups from AuthApi to CurationsApi, CacheService (only
//   when a cache store is given), NetworkStatusService, AppLifecycleService, [cache hook],
//   [analytics hook], ServerClock, [server clock hook], AuthService, FeatureFlagService,
//   AppLockService, WayfindingService, NotificationService, NotificationCenterService,
//   AttentionService, AttentionCenterService, PushService, DesktopNotifierService,
//   SessionWarmupService, TextScaleService, GlanceApi, GlanceService, GlanceRefreshService,
//   ExamAlertService [first listener of the glance snapshots], DeepLinkService,
//   PendingInviteService, UpdateService.
// Services with per-user state join both sign-outs through their SignOutStep slots
// (AppLockForget, Wayfinding, NotificationCentre, AttentionCentre, PushStop, GlanceRefresh).
//
// Nothing is caught: a constructor that throws ends dependencies() (and start-up); what was
// registered before stays. UI thread only; the box and the registry outlive the objects.
#include "app/core/session/auth_service.h"

#include <QUrl>

#include <memory>

namespace qm {

class AppDatabase;

class AppLifecycleSource;
class CacheStore;
class KeyValueBox;
class SecureStore;
class ServiceRegistry;

namespace api {
class Transport;
}

class InitialBinding
{
public:
    struct Inputs
    {
        // The key-value store's default box, open and loaded.
        KeyValueBox* defaultBox = nullptr;
        // Where the tokens and the app-lock record live (the platform's credential store).
        std::shared_ptr<SecureStore> secureStore;
        // The device hand-over question of AuthService.
        AuthService::HandoverQuestion askHandover;
        // The device's database (chat, outbox, saved answers); none: the one in the
        // application-support folder. It opens its file at its first use.
        std::shared_ptr<AppDatabase> database;
        // The saved answers of the response cache; none: the database's table of them.
        std::shared_ptr<CacheStore> cacheStore;
        // The send adapter under the hook chain; none: the network on the built-in address.
        std::shared_ptr<qm::api::Transport> adapter;
        // The server the chat's live stream connects to; empty: the adapter's own when it is the
        // network's (NetworkSendAdapter), else the built-in address.
        QUrl streamBase;
        // Where the application's life cycle is read; none: Qt's application state.
        std::shared_ptr<AppLifecycleSource> lifecycleSource;
        // none: the process registry.
        ServiceRegistry* registry = nullptr;
    };

    // Throws std::invalid_argument without a default box or secure store.
    static void dependencies(Inputs inputs);
};

} // namespace qm
