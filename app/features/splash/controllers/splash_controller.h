#pragma once
// SplashController: decides, once, where a run of the application starts: the lock screen, the
// home feed (with an invite's or a link's page on top), an invite's join page, the shared-device
// review, or the sign-in page. It also starts the session warm-up for a signed-in user and
// engages the app lock when it applies.
//
//   auto splash = std::make_shared<qm::SplashController>(qm::SplashController::Inputs::fromRegistry());
//   // onReady (after the splash view's first frame) runs decide() once.
//
// Every path of the decision ends in exactly one offAllNamed, followed by at most one toNamed,
// also when a step it awaits fails: the session check counts as signed out when it fails or
// takes more than 5 s, and a failure of any later step is logged and the decision goes on as if
// that step had answered nothing.
#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>

namespace qm {

class ServiceRegistry;

class SplashController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds sessionCheckLimit{5000};
    static inline const QString inviteArgument = QStringLiteral("invite");
    static inline const QString openArgument = QStringLiteral("open");

    using OptionalText = std::function<QCoro::Task<std::optional<QString>>()>;

    // What the decision reads and does; a missing optional service is an empty function.
    struct Inputs
    {
        std::function<QCoro::Task<bool>()> hasSession; // AuthService::hasSession
        std::function<void()> warmUp;                  // SessionWarmupService::warmUp, not awaited
        OptionalText takeInviteToken;                  // DeepLinkService
        OptionalText takePendingOpenRoute;             // DeepLinkService
        OptionalText takeLaunchRoute;                  // ExamAlertService, when registered
        std::function<bool()> reviewJoined;            // ReviewService's device, when registered
        std::function<bool()> lockAvailable;           // AppLockService::available, when registered
        std::function<QCoro::Task<>()> loadLock;       // AppLockService::load
        std::function<void()> lockForOpening;          // AppLockService::lockForOpening
        std::function<bool()> biometricEnabled;        // BiometricPreferenceService::isEnabled
        std::function<void(const QString&, const QVariant&)> offAllNamed;
        std::function<void(const QString&)> toNamed;

        static Inputs fromRegistry(ServiceRegistry* registry = nullptr);
    };

    explicit SplashController(Inputs inputs);

    void onReady() override;
    // The decision; ends with one navigation.
    [[nodiscard]] QCoro::Task<> decide();

private:
    Inputs _inputs;
    bool _decided = false;
};

} // namespace qm
