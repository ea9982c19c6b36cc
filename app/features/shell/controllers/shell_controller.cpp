#include "app/features/shell/controllers/shell_controller.h"

#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/notifications/notification_center_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/shared_ui/update_dialog.h"
#include "app/core/updater/update_service.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcShell, "ShellController")

const QString kShellCAdmin = QStringLiteral("ADMIN");

QCoro::Task<std::optional<qm::api::UserProfile>>
shellcFetchProfile(std::function<QCoro::Task<qm::api::UserProfile>()> fetchMe)
{
    try {
        co_return co_await fetchMe();
    } catch (const std::exception& failure) {
        qCWarning(lcShell) << "Failed to fetch profile" << failure.what();
        co_return std::nullopt;
    }
}

QCoro::Task<> shellcLoadAndSettle(std::function<QCoro::Task<qm::api::UserProfile>()> fetchMe,
                                  std::function<void(std::optional<qm::api::UserProfile>)> settle)
{
    settle(co_await shellcFetchProfile(std::move(fetchMe)));
}

QCoro::Task<> shellcSignOut(ShellController::Deps deps)
{
    if (deps.confirmLeaving) {
        auto asked = deps.confirmLeaving();
        if (!co_await std::move(asked)) co_return; // a page keeps its changes: still signed in
    }
    if (!co_await deps.logout()) co_return; // a newer session stepped in: stay
    if (deps.clearSessionState) deps.clearSessionState();
    deps.offAllNamed(Routes::login);
}

} // namespace

const std::vector<ShellController::Tab>& ShellController::tabs()
{
    static const std::vector<Tab> list{
        {QStringLiteral("Home"), Routes::homeFeed}, {QStringLiteral("Vasks"), Routes::groups},
                                                     {QStringLiteral("Progress"), Routes::analytics},
                                                      {QStringLiteral("Manage"), Routes::manage},
                                                     };
    return list;
}

ShellController::Deps ShellController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    Deps deps;
    auto auth = where.find<AuthService>();
    deps.fetchMe = [auth] { return auth->fetchMe(); };
    deps.logout = [auth] { return auth->logout(); };
    ServiceRegistry* reg = &where;
    deps.clearSessionState = [reg] {
        if (auto centre = reg->findOrNull<NotificationCenterService>()) centre->clear();
        if (auto wayfinding = reg->findOrNull<WayfindingService>()) wayfinding->clearCache();
    };
    deps.checkForUpdate = [] { return checkForUpdateAndPrompt(&lcShell()); };
    deps.warmUp = [reg] {
        if (auto warmup = reg->findOrNull<SessionWarmupService>())
            detach(warmup->warmUp(), lcShell(), QStringLiteral("session warm-up"));
    };
    deps.toNamed = [](const QString& route) { NavigationService::instance().toNamed(route); };
    deps.offAllNamed = [](const QString& route) {
        NavigationService::instance().offAllNamed(route, QVariant(), LeaveChecks::skip);
    };
    deps.confirmLeaving = [] { return NavigationService::instance().confirmLeavingAll(); };
    return deps;
}

std::function<void()> ShellController::standAsideFor(const RouteContext& route)
{
    const QPointer<Navigator> navigator(route.navigator);
    const quint64 shellScope = route.scope;
    return [navigator, shellScope] {
        Navigator* nav = navigator.data();
        if (!nav) return;
        const std::vector<Navigator::PageInfo> pages = nav->stack();
        if (pages.empty() || pages.back().scope != shellScope) return; // the person moved on
        // The shell holds no input, so it closes without asking; the feed takes its place when
        // nothing lies below it (the refused page was the first one opened).
        nav->withoutLeaveChecks([nav] {
            if (!nav->back()) nav->replace(Routes::homeFeed);
        });
        // Then to the feed below, as the Home tab goes: pages above it ask before they close, and
        // one that stays keeps the person where they tapped.
        NavigationService(nav).toRoot(Routes::homeFeed);
    };
}

ShellController::ShellController(Deps deps) : _deps(std::move(deps)) {}

bool ShellController::isAdmin() const
{
    for (const QString& role : roles.value())
        if (role.toUpper() == kShellCAdmin) return true;
    return false;
}

void ShellController::onInit()
{
    loadProfile();
    // On the next turn, once the shell's own opening has ended (before its first frame, so its
    // update check and warm-up never run): back to the home feed.
    if (_deps.standAside) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (_deps.standAside) _deps.standAside();
            },
            Qt::QueuedConnection);
    }
}

void ShellController::onReady()
{
    if (_deps.checkForUpdate) detach(_deps.checkForUpdate(), lcShell(), QStringLiteral("update check"));
    if (_deps.warmUp) _deps.warmUp();
}

void ShellController::retry() { loadProfile(); }

void ShellController::loadProfile()
{
    loading.set(true);
    error.set(std::nullopt);
    const quint64 run = ++_loads;
    const Lifetime::Token alive = token();
    auto settle = [this, alive, run](std::optional<qm::api::UserProfile> profile) {
        if (!alive || run != _loads) return;
        if (profile) {
            const auto list = profile->roles.value_or(std::vector<QString>{});
            roles.set(QStringList(list.begin(), list.end()));
        } else {
            error.set(profileErrorMessage);
        }
        loading.set(false);
    };
    detach(shellcLoadAndSettle(_deps.fetchMe, std::move(settle)), lcShell(), QStringLiteral("profile"));
}

void ShellController::selectIndex(int index)
{
    selectedIndex.set(index);
    if (index < 0 || index >= int(tabs().size())) return;
    _deps.toNamed(tabs()[size_t(index)].route);
}

void ShellController::logout() { detach(shellcSignOut(_deps), lcShell(), QStringLiteral("sign-out")); }

void ShellController::openSubscriptions() { _deps.toNamed(Routes::subscriptions); }

void ShellController::openAdminInsights() { _deps.toNamed(Routes::adminGenerationInsights); }

} // namespace qm
