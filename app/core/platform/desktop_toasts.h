#pragma once
// DesktopToasts: the operating system's desktop notifications ("toasts"), reduced to what the
// application needs: set up once with the application's identity and a click callback, then
// show plain toasts of a title, a body and a payload text that comes back on a click.
//
//   std::shared_ptr<qm::DesktopToasts> toasts = qm::DesktopToasts::forPlatform();
//   bool ready = co_await toasts->setUp(qm::ToastSetup::quillmere(), [](QString payload) { ... });
//   bool shown = co_await toasts->show(qm::Toast{42, title, body, payload});
//
// Implementations: linux/dbus_desktop_toasts.h (the freedesktop notification service on the
// session bus; honestly unavailable without a bus or a notification daemon), win/ (Windows toast
// notifications over a small function table, see desktop_toast_table.h). Tests use a fake.
//
// Failures are answers, not exceptions: setUp and show give false when nothing could be shown.
// Titles and bodies are shown as plain text (never markup). UI thread only.
#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

// Who shows the toasts.
struct ToastSetup
{
    QString appName;        // shown by the system as the sender
    QString appUserModelId; // the Windows application user-model id
    QString activatorGuid;  // the Windows toast activator (a fixed GUID of the application)

    // The application's own values ("Quillmere", "Quillmere.Desktop", its activator GUID).
    static ToastSetup quillmere();
};

// One toast: no buttons, inputs, pictures, progress bars or extra rows.
struct Toast
{
    // Toasts with the same id are the same notification: showing one again replaces it.
    quint32 id = 0;
    QString title;
    QString body;
    // Handed to the click callback; a toast without one does nothing when clicked.
    std::optional<QString> payload;
};

class DesktopToasts
{
public:
    // Called on the UI thread with the payload of a clicked toast (never for a toast without
    // a payload).
    using ClickHandler = std::function<void(const QString& payload)>;

    virtual ~DesktopToasts() = default;

    // Whether this platform can show toasts at all (a desktop session with a notification
    // service); false means every setUp and show gives false.
    virtual bool available() const = 0;
    // Prepares the notifier; true when toasts can be shown from now on. A second call replaces
    // the click handler.
    [[nodiscard]] virtual QCoro::Task<bool> setUp(ToastSetup setup, ClickHandler onClick) = 0;
    // Shows one toast; false when it could not be shown (not set up, no service, refused).
    [[nodiscard]] virtual QCoro::Task<bool> show(Toast toast) = 0;

    // The implementation for the running platform.
    static std::shared_ptr<DesktopToasts> forPlatform();
};

} // namespace qm
