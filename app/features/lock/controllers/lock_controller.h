#pragma once
// LockController: the fingerprint lock screen "/lock", met at start by a signed-in user who
// switched fingerprint unlock on while the app lock is not available. It asks Windows Hello at
// once; success lands the user where they were going (the invite, or the page handed over),
// and the way out is to sign in with the password.
//
//   auto lock = std::make_shared<qm::LockController>(qm::LockController::Deps::fromRegistry(),
//                                                    invite, open);
//   lock->onReady();        // the first prompt
//   lock->retry();          // after a cancelled prompt
//   lock->usePassword();    // back to the sign-in page, the stored session kept
//
// Phases: authenticating, failed (the prompt gave no), unavailable (no usable Windows Hello;
// final). There is no limit on retries; a retry while a prompt is open is ignored.
//
// What it opens after unlocking is checked: an invite only as a valid token (letters, digits,
// "_" and "-", at least 8), put into the path percent-encoded; a route only when it matches a
// route of the table (never "/splash" or "/lock" again); anything else is dropped and the home
// feed shows alone.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class BiometricService;
class ServiceRegistry;

enum class LockPhase { authenticating, failed, unavailable };

class LockController : public Controller
{
    Q_OBJECT
public:
    static inline const QString inviteArgument = QStringLiteral("invite");
    static inline const QString openArgument = QStringLiteral("open");

    struct Deps
    {
        std::shared_ptr<BiometricService> biometrics;
        // AuthService::lockSession: the cached profile goes, the stored tokens stay.
        std::function<void()> lockSession;
        // DeepLinkService::takePendingOpenRoute; none when that service is not registered.
        std::function<QCoro::Task<std::optional<QString>>()> takePendingOpenRoute;
        std::function<void(const QString& route, const QVariant& arguments)> offAllNamed;
        std::function<void(const QString& route)> toNamed;

        // BiometricService (required), AuthService, DeepLinkService when registered, and
        // NavigationService.
        static Deps fromRegistry(ServiceRegistry* registry = nullptr);
    };

    LockController(Deps deps, std::optional<QString> invite, std::optional<QString> open);

    Rx<LockPhase> phase{LockPhase::authenticating};

    const std::optional<QString>& invite() const { return _invite; }
    const std::optional<QString>& open() const { return _open; }

    void onReady() override;
    void retry();
    void usePassword();

    // The route may be opened after unlocking: a path of the route table other than the splash
    // and the lock screen.
    static bool isOpenableRoute(const QString& route);

private:
    [[nodiscard]] Job<> attempt();
    [[nodiscard]] Job<> proceed();

    Deps _deps;
    std::optional<QString> _invite;
    std::optional<QString> _open;
    bool _prompting = false;
};

} // namespace qm
