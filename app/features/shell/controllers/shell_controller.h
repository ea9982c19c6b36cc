#pragma once
// ShellController: the tab shell at "/home": the signed-in user's roles (for the admin action),
// the chosen tab, sign-out, and at its first showing the update check and the session warm-up.
//
//   shell->selectIndex(1);   // "Vasks": pushes "/home/groups" on top of the shell
//   shell->retry();          // the profile again, after "We couldn't load your profile."
//
// The shell is also where a page refused by its feature switch falls back to. Opened in place of
// such a page (deps.standAside, set by the binding from the route's redirects), it stands aside
// right after its own opening: its page closes and the person is back on the home feed, as the
// Home tab of any page takes them there (the feed below is popped to, never a second one pushed),
// so nothing stays above or below the feed that they never opened.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/user_profile.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class ServiceRegistry;
struct RouteContext;

class ShellController : public Controller
{
    Q_OBJECT
public:
    static inline const QString profileErrorMessage =
        QStringLiteral("We couldn't load your profile. Pull to retry.");

    struct Tab
    {
        QString label;
        QString route;
    };
    // The four tabs, shared by the bar, the rail and the placeholder.
    static const std::vector<Tab>& tabs();

    struct Deps
    {
        std::function<QCoro::Task<qm::api::UserProfile>()> fetchMe; // AuthService::fetchMe
        std::function<QCoro::Task<bool>()> logout;                  // AuthService::logout
        std::function<void()> clearSessionState; // notices and the manifest (the session cleared the rest)
        std::function<QCoro::Task<>()> checkForUpdate; // UpdateService + the update prompt
        std::function<void()> warmUp;                  // SessionWarmupService::warmUp
        std::function<void(const QString&)> toNamed;
        // Sign-out moves without asking again: the pages were asked first (confirmLeaving).
        std::function<void(const QString&)> offAllNamed;
        // The pages' leave checks before signing out; empty: nothing to ask.
        std::function<QCoro::Task<bool>()> confirmLeaving;
        // Opened in place of a page a guard refused: run once, on the turn after the shell's
        // opening, to leave it for the home feed (standAsideFor); empty when opened as asked.
        std::function<void()> standAside;

        static Deps fromRegistry(ServiceRegistry* registry = nullptr);
    };

    // Closes the shell page of `route` and leads to the home feed: back to the feed below it
    // (the pages between them asked first, as a tab switch asks), or the feed in the shell's
    // place when none lies below. Nothing happens once another page stands on top of the shell.
    static std::function<void()> standAsideFor(const RouteContext& route);

    explicit ShellController(Deps deps);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<QStringList> roles;
    Rx<int> selectedIndex{0};

    bool isAdmin() const;

    void onInit() override;
    void onReady() override;
    void retry();
    void selectIndex(int index);
    void logout();
    void openSubscriptions();
    void openAdminInsights();

private:
    void loadProfile();

    Deps _deps;
    quint64 _loads = 0;
};

} // namespace qm
