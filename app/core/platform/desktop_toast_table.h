#pragma once
// TableDesktopToasts: desktop toasts over a small table of platform functions, so that the
// platform code stays a thin shell and everything else (the toast document, escaping, the
// set-up rule, turning an activation into a click) is portable and tested everywhere. The
// Windows toasts (win/windows_desktop_toasts.h) fill the table with the system's toast calls.
//
//   qm::ToastFunctions table;
//   table.initialize = [](const qm::ToastSetup& s, auto onActivated) { ...; return true; };
//   table.show = [](const QString& tag, const QString& xml) { ...; return true; };
//   auto toasts = std::make_shared<qm::TableDesktopToasts>(std::move(table));
#include "app/core/platform/desktop_toasts.h"

#include <QString>

#include <functional>

namespace qm {

struct ToastFunctions
{
    // Called with the launch text of an activated (clicked) toast.
    using Activated = std::function<void(const QString& launch)>;

    // Registers the application's identity and the activation callback; true when toasts can
    // be shown. Empty: the platform has no toasts.
    std::function<bool(const ToastSetup& setup, Activated onActivated)> initialize;
    // Shows the toast document under a tag (a toast with the same tag replaces it); true on
    // success.
    std::function<bool(const QString& tag, const QString& document)> show;
};

class TableDesktopToasts : public DesktopToasts
{
public:
    explicit TableDesktopToasts(ToastFunctions functions);

    bool available() const override;
    [[nodiscard]] QCoro::Task<bool> setUp(ToastSetup setup, ClickHandler onClick) override;
    [[nodiscard]] QCoro::Task<bool> show(Toast toast) override;

    // The toast document: the payload as the launch text, the title and the body as the two
    // text rows; every value escaped, so nothing in them becomes markup.
    static QString document(const Toast& toast);
    // The tag of a toast id (its decimal digits).
    static QString tag(quint32 id);

private:
    void activated(const QString& launch) const;

    ToastFunctions _functions;
    ClickHandler _onClick;
    bool _ready = false;
};

} // namespace qm
