#pragma once
// The application's start-up after the process checks: the key-value store, the global
// registrations, the start-up jobs, then the root view in the host's container. qm_app_main runs
// it with the defaults; the app walk runs the same steps over its own secure store and service.
//
//   qm::AppStart::startServices({});                       // throws when a service cannot start
//   qm::RootView* root = qm::AppStart::openRootView(container);
//
//   qm::AppStart::Options options;                         // the app walk
//   options.secureStore = std::make_shared<qm::MemorySecureStore>();
//   options.adapter = std::make_shared<qm::NetworkSendAdapter>(QUrl(demo.baseUrl()));
//   qm::AppStart::startServices(std::move(options));
//
//   const int code = QApplication::exec();                 // the window closed
//   delete container;                                      // the root view goes first
//   qm::AppStart::endServices();                           // then the services
//
// Once per process, UI thread only. The key-value store, the secure store and the registry's
// objects live until the process ends.
#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>

class QWidget;

namespace qm {

class RootView;
class SecureStore;

namespace api {
class Transport;
}

class AppStart
{
public:
    struct Options
    {
        // Where the tokens and the app-lock record live; none: the desktop's keychain.
        std::shared_ptr<SecureStore> secureStore;
        // The send adapter under the HTTP client's hooks; none: the built-in service address.
        std::shared_ptr<qm::api::Transport> adapter;
        // The server the chat's live stream connects to, for an adapter that wraps the network's;
        // empty: the adapter's own address, else the built-in one.
        QUrl streamBase;
    };

    // Opens the key-value store, makes and registers every long-lived object and sets the
    // start-up jobs going. Throws on a failure of either: start-up stops before the root view.
    static void startServices(Options options);
    // The root view inside `container`, which the window's life cycle, leave checks and held
    // vetting decisions follow.
    static RootView* openRootView(QWidget* container);
    // The root view opened last (null before).
    static RootView* rootView();
    // The application's end, once its event loop has ended and the root view is gone, before
    // the application object goes: every service closes (the chat's streams with it), what they
    // posted on the way is delivered, and what they queued to write reaches the disk. Once the
    // loop has ended; safe to call again.
    static void endServices();
    // Completes once every box has written what was queued so far (the application's quit waits
    // for it; the app walk ends with it). At once before startServices.
    [[nodiscard]] static QCoro::Task<> flushStorage();
};

} // namespace qm
