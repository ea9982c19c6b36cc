#include "app/core/frame/global_app_bar_actions.h"

#include "app/core/app_lock/app_lock_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/notifications/notification_center_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_steps.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_icon_button.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcActions, "GlobalAppBarActions", QtWarningMsg)

constexpr int actionsMenuIconSize = 24;
constexpr int menuItemPaddingH = 16;
constexpr int menuIconGap = 12;
constexpr int menuRadius = 8;

const QString notificationsRoute = QStringLiteral("/home/notifications");
const QString accountRoute = QStringLiteral("/home/account");
const QString loginRoute = QStringLiteral("/login");

QString menuStyleSheet(const AppTheme& t)
{
    return QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: 4px 0; }"
                          "QMenu::item { min-height: %5px; padding: 0 %6px 0 %7px; background: transparent; }"
                          "QMenu::item:selected { background: %8; }"
                          "QMenu::icon { padding-left: %6px; }")
            .arg(t.dialogSurface().name(QColor::HexArgb), t.colorScheme.onSurface.name(QColor::HexArgb),
                 t.colorScheme.outlineVariant.name(QColor::HexArgb))
            .arg(menuRadius)
            .arg(GlobalAppBarActions::menuItemHeight)
            .arg(menuItemPaddingH)
            .arg(menuIconGap)
            .arg(withAlpha(t.colorScheme.onSurface, 0.08).name(QColor::HexArgb));
}
} // namespace

struct GlobalAppBarActions::Entry
{
    QString label;
    QMIconKind icon;
    std::function<void()> action;
};

GlobalAppBarActions::GlobalAppBarActions(QWidget* parent) : GlobalAppBarActions(Options{}, parent) {}

GlobalAppBarActions::GlobalAppBarActions(Options options, QWidget* parent)
    : QWidget(parent),
      _options(std::move(options)),
      _registry(_options.registry ? _options.registry : &ServiceRegistry::instance())
{
    setObjectName(QStringLiteral("global-actions"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    if (auto centre = _registry->findOrNull<NotificationCenterService>()) {
        _bell = new QMIconButton(QMIconKind::notifications, QStringLiteral("Notifications"));
        _bell->setObjectName(QStringLiteral("global-bell"));
        auto* badge = new QMCountBadge(0, _bell, QString(), badgeCap, this);
        badge->setObjectName(QStringLiteral("global-bell-badge"));
        autorun(badge, [badge, centre] {
            const qint64 n = centre->unread.value();
            badge->setCount(int(std::clamp<qint64>(n, 0, std::numeric_limits<int>::max())));
            if (n >= 1) badge->setAccessibleName(unreadLabel(n));
        });
        connect(_bell, &QAbstractButton::clicked, this, [this] { navigation().toNamed(notificationsRoute); });
        row->addWidget(badge, 0, Qt::AlignVCenter);
    }

    _more = new QMIconButton(QMIconKind::moreVert, QStringLiteral("More"), this);
    _more->setObjectName(QStringLiteral("global-more"));
    _more->hide();
    connect(_more, &QAbstractButton::clicked, this, [this] { openMenu(); });
    row->addWidget(_more, 0, Qt::AlignVCenter);

    if (_options.routeName) ensureTopLevelKnown(false);
    if (auto lock = _registry->findOrNull<AppLockService>()) {
        autorun(this, [this, lock] {
            const std::optional<AppLockRecord>& record = lock->record.value();
            _lockAvailable = record && record->enabled && lock->isOn();
            untracked([this] { refreshMenu(); });
        });
    } else {
        refreshMenu();
    }
}

GlobalAppBarActions::~GlobalAppBarActions() = default;

void GlobalAppBarActions::install() { install(Options{}); }

void GlobalAppBarActions::install(Options options)
{
    QMAppBar::globalActions = [options](QMAppBar* bar) {
        return QList<QWidget*>{new GlobalAppBarActions(options, bar)};
    };
}

bool GlobalAppBarActions::isTopLevelRoute(const QString& route)
{
    using namespace Qt::Literals::StringLiterals;
    return route == "/home/feed"_L1 || route == "/home/groups"_L1 || route == "/home/analytics"_L1 ||
           route == "/home/manage"_L1;
}

QString GlobalAppBarActions::unreadLabel(qint64 count)
{
    return count == 1 ? QStringLiteral("1 unread notification")
                      : QString::number(count) + QStringLiteral(" unread notifications");
}

const NavigationService& GlobalAppBarActions::navigation() const
{
    return _options.navigation ? *_options.navigation : NavigationService::instance();
}

std::optional<QString> GlobalAppBarActions::pageRoute(bool fallback) const
{
    if (_options.routeName) return _options.routeName();
    Navigator* navigator = Navigator::instance();
    if (!navigator) return fallback ? std::optional<QString>(QString()) : std::nullopt;
    for (const Navigator::PageInfo& page : navigator->stack())
        if (page.widget && (page.widget == this || page.widget->isAncestorOf(this))) return page.pattern;
    // The bar's page is still being opened (not on the stack yet), or the bar is on no page.
    if (fallback) return navigator->currentPattern();
    return std::nullopt;
}

void GlobalAppBarActions::ensureTopLevelKnown(bool fallback)
{
    if (_isTopLevelRoute) return;
    if (const std::optional<QString> route = pageRoute(fallback)) _isTopLevelRoute = isTopLevelRoute(*route);
}

std::vector<GlobalAppBarActions::Entry> GlobalAppBarActions::entries() const
{
    std::vector<Entry> result;
    if (_isTopLevelRoute.value_or(false)) {
        result.push_back(
            {accountLabel, QMIconKind::manageAccounts, [this] { navigation().toNamed(accountRoute); }});
        ServiceRegistry* registry = _registry;
        const NavigationService* nav = &navigation();
        result.push_back({logoutLabel, QMIconKind::logout, [registry, nav] {
                              detach(logout({}, registry, nav), lcActions(), QStringLiteral("sign out"));
                          }});
    }
    if (_lockAvailable) {
        ServiceRegistry* registry = _registry;
        result.push_back({lockLabel, QMIconKind::lock, [registry] {
                              if (auto lock = registry->findOrNull<AppLockService>()) lock->lockForOpening();
                          }});
    }
    return result;
}

QList<QString> GlobalAppBarActions::menuLabels() const
{
    QList<QString> labels;
    for (const Entry& e : entries())
        labels.push_back(e.label);
    return labels;
}

bool GlobalAppBarActions::trigger(const QString& label)
{
    for (const Entry& e : entries()) {
        if (e.label == label) {
            e.action();
            return true;
        }
    }
    return false;
}

void GlobalAppBarActions::refreshMenu()
{
    const bool any = !entries().empty();
    if (_more->isVisibleTo(this) != any) {
        _more->setVisible(any);
        updateGeometry();
    }
}

QMenu* GlobalAppBarActions::menu()
{
    if (!_menu) {
        _menu = new QMenu(this);
        _menu->setObjectName(QStringLiteral("global-menu"));
    }
    _menu->clear();
    const AppTheme& t = activeTheme();
    _menu->setStyleSheet(menuStyleSheet(t));
    _menu->setFont(scaledFont(t.textTheme.bodyLarge));
    for (const Entry& e : entries()) {
        // A single "&" would mark a shortcut letter ("Account & security").
        QString text = e.label;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action =
            _menu->addAction(makeIcon(e.icon, t.colorScheme.onSurfaceVariant, actionsMenuIconSize), text);
        action->setObjectName(QStringLiteral("global-menu-") +
                                             e.label.section(QLatin1Char(' '), 0, 0).toLower());
        connect(action, &QAction::triggered, this, [action = e.action] { action(); });
    }
    return _menu;
}

void GlobalAppBarActions::openMenu()
{
    QMenu* m = menu();
    if (m->isEmpty()) return;
    m->popup(_more->mapToGlobal(QPoint(_more->width() - m->sizeHint().width(), _more->height())));
}

void GlobalAppBarActions::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (_isTopLevelRoute) return;
    ensureTopLevelKnown(false);
    if (_isTopLevelRoute) {
        refreshMenu();
        return;
    }
    // The page is being opened and joins the navigator's stack right after it is shown.
    QTimer::singleShot(0, this, [this] {
        ensureTopLevelKnown(true);
        refreshMenu();
    });
}

QCoro::Task<> GlobalAppBarActions::logout(QPointer<GlobalAppBarActions>, ServiceRegistry* registry,
                                          const NavigationService* navigation)
{
    auto auth = registry->findOrNull<AuthService>();
    if (!auth) co_return;
    // A page with unsaved input asks first; a stay keeps the session and every page.
    auto asked = navigation->confirmLeavingAll();
    if (!co_await std::move(asked)) co_return;
    const bool tookEffect = co_await auth->logout();
    if (!tookEffect) co_return; // a newer sign-in overtook this one: stay where the user is
    if (auto spaces = registry->findOrNull<SignOutStep>(signOutTag(SignOutSlot::SpaceCache)))
        co_await spaces->run(std::nullopt);
    navigation->offAllNamed(loginRoute, QVariant(), LeaveChecks::skip);
}

} // namespace qm
