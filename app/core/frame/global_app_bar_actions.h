#pragma once
// GlobalAppBarActions: the actions every page's app bar carries after its own: the
// notification bell with the unread count, and the "More" menu (account page, sign-out, "Lock
// now").
//
//   qm::GlobalAppBarActions::install();        // start-up, before the first screen: every
//                                              // QMAppBar with global actions gets one
//   auto* actions = new qm::GlobalAppBarActions; // what the hook gives each bar
//
// Bell (objectName "global-bell"): only while NotificationCenterService is registered; its icon
// sits in a QMCountBadge with the unread count (largest shown 99), spoken "1 unread
// notification" / "N unread notifications"; pressing it opens "/home/notifications".
// Menu (button "global-more", tooltip "More"; menu "global-menu"), entries in order:
//   "Account & security"  on a top-level route   opens "/home/account"
//   "Log out"             on a top-level route   AuthService.logout, then (when it took effect)
//                                                the space cache cleared and "/login" as the
//                                                whole history; overtaken: stay
//   "Lock now"            the app lock is on     AppLockService.lockForOpening
// No entries: no button. The top-level test ("/home/feed", "/home/groups", "/home/analytics",
// "/home/manage") is taken once, when the actions are first shown, from the route of the page
// the bar sits on (the navigator's top page when the bar is on none); the lock entry follows
// AppLockService's record for as long as the bar lives. Services are looked up in the registry
// given (the process registry when null) when the actions are built.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace qm {

class QMIconButton;
class NavigationService;
class QMAppBar;
class ServiceRegistry;

class GlobalAppBarActions : public QWidget
{
    Q_OBJECT
public:
    static inline const QString accountLabel = QStringLiteral("Account & security");
    static inline const QString logoutLabel = QStringLiteral("Log out");
    static inline const QString lockLabel = QStringLiteral("Lock now");
    static constexpr int menuItemHeight = 48;
    static constexpr int badgeCap = 99;

    struct Options
    {
        ServiceRegistry* registry = nullptr;           // null: the process registry
        const NavigationService* navigation = nullptr; // null: NavigationService::instance()
        // The route the top-level test reads; empty: the route of the page the bar sits on.
        std::function<QString()> routeName;
    };

    explicit GlobalAppBarActions(QWidget* parent = nullptr);
    GlobalAppBarActions(Options options, QWidget* parent);
    ~GlobalAppBarActions() override;

    // Sets QMAppBar::globalActions to give each bar one GlobalAppBarActions built with `options`.
    static void install();
    static void install(Options options);
    static bool isTopLevelRoute(const QString& route);
    // The spoken label of the bell's badge.
    static QString unreadLabel(qint64 count);

    // The bell, or null without NotificationCenterService.
    QMIconButton* bell() const { return _bell; }
    // The "More" button, or null while the menu has no entries.
    QMIconButton* moreButton() const { return _more; }
    // The labels of the menu's entries now, in order (empty: no menu).
    QList<QString> menuLabels() const;
    // Runs the entry with this label as choosing it would; false when there is none.
    bool trigger(const QString& label);
    // The pop-up menu as built for the entries now (owned by the actions).
    QMenu* menu();

protected:
    void showEvent(QShowEvent*) override;

private:
    struct Entry;
    std::vector<Entry> entries() const;
    // Takes the top-level test when the page's route can be read; `fallback`: read the
    // navigator's top page when the bar's own page is not found.
    void ensureTopLevelKnown(bool fallback);
    void refreshMenu();
    void openMenu();
    std::optional<QString> pageRoute(bool fallback) const;
    const NavigationService& navigation() const;
    [[nodiscard]] static QCoro::Task<> logout(QPointer<GlobalAppBarActions> self, ServiceRegistry* registry,
                                              const NavigationService* navigation);

    Options _options;
    ServiceRegistry* _registry;
    std::optional<bool> _isTopLevelRoute;
    bool _lockAvailable = false;
    QMIconButton* _bell = nullptr;
    QMIconButton* _more = nullptr;
    QMenu* _menu = nullptr;
};

} // namespace qm
