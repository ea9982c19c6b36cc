#pragma once
// GlobalNavShell: the frame around the page the navigator shows: the navigation rail on the
// left in a wide window, the page taking the rest.
//
//   qm::GlobalNavShell::setCurrentRoute(pattern);      // the root view, on every route change
//   auto* shell = new qm::GlobalNavShell(navigator);   // the page (or an empty box)
//   bool rail = qm::GlobalNavShell::showsNav(u"/home/tests"_s);        // true
//   std::optional<int> i = qm::GlobalNavShell::navIndex(u"/home/groups"_s); // 1 ("Vasks")
//
// currentRoute is one process-wide observable: the name (pattern) of the route on top, none
// before the first page. The rail area follows it and the window's width: it holds an
// AppNavigationRail with navIndex(route) and a 1-pixel divider when the window is at least 800
// wide and showsNav(route); otherwise it is empty. The window is the shell's top-level widget.
//
// While a dialog or sheet of the page's navigator is open, the rail is dimmed as the page is
// under the scrim, and takes no input.
//
// showsNav: no route, "/splash", "/lock", "/login", "/register", "/verify-email/nudge",
// "/verify-email" and "/home" itself show no rail; nor does a route outside "/home", nor one
// holding "/attempt/" unless it ends with "/result".
// navIndex, first match: exactly "/home/manage" 3; "/home/analytics…" 2; "/home/group…",
// "/home/class…", "/home/my-class…", "/home/study-plan…" 1; exactly "/home/feed",
// "/home/my-space", "/home/tests" or "/home/my-space…", "/home/test…", "/home/resource…",
// "/home/questions…" 0; else none.
#include "platform/state/rx.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

class AppNavigationRail;
class ServiceRegistry;

class GlobalNavShell : public QWidget
{
    Q_OBJECT
public:
    explicit GlobalNavShell(QWidget* page, ServiceRegistry* registry = nullptr, QWidget* parent = nullptr);
    ~GlobalNavShell() override;

    static Rx<std::optional<QString>>& currentRoute();
    static void setCurrentRoute(std::optional<QString> route);

    static bool showsNav(const std::optional<QString>& route);
    static std::optional<int> navIndex(const QString& route);

    QWidget* page() const { return _page; }
    // The rail while it shows, else null.
    AppNavigationRail* rail() const;
    // Whether the rail is dimmed and disabled under an open dialog or sheet of the page's navigator.
    bool railVeiled() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void refresh();
    void veilRail(int openOverlays);
    void watchWindow();
    int mediaWidth() const;

    QWidget* _page;
    ServiceRegistry* _registry;
    QWidget* _railArea = nullptr;
    AppNavigationRail* _rail = nullptr;
    QWidget* _railVeil = nullptr;
    QPointer<QWidget> _watchedWindow;
};

} // namespace qm
