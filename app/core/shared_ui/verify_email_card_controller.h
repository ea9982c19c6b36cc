#pragma once
// VerifyEmailCardController: the home feed's reminder to verify the e-mail address. It offers
// the card only to a signed-in user whose profile is still "PENDING_VERIFICATION", with an id
// and an address, whose reminder is not hidden on this device, and while the service sends
// e-mail codes. "Send code" asks for a code and opens "/verify-email/code" {"email": address,
// "signedIn": true}; "Later" hides the card for that account for 7 days
// ("verifyReminderHiddenUntil:<user id>", through VerifyReminderStore).
//
//   registry.lazyPut<qm::VerifyEmailCardController>([&registry] {
//       return std::make_shared<qm::VerifyEmailCardController>(
//           qm::VerifyEmailCardController::Deps::fromRegistry(registry));
//   });
//
// resolve runs once per controller (from onInit); any failure while deciding leaves the card
// hidden. A failed "Send code" shows the mapped sentence inside the card, which stays.
#include "app/core/navigation/navigation_service.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class AuthService;
class ServiceRegistry;
class VerifyReminderStore;

class VerifyEmailCardController : public Controller
{
    Q_OBJECT
public:
    static inline const QString pendingStatus = QStringLiteral("PENDING_VERIFICATION");

    struct Deps
    {
        std::shared_ptr<AuthService> auth;
        // The hidden-reminder entries of the default box; none: nothing is remembered.
        std::shared_ptr<VerifyReminderStore> reminders;
        NavigationService navigation;

        // AuthService must be registered; VerifyReminderStore is taken when it is.
        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator = nullptr);
    };

    explicit VerifyEmailCardController(Deps deps);

    Rx<bool> visible{false};
    Rx<bool> sending{false};
    Rx<std::optional<QString>> error{std::nullopt};

    const std::optional<QString>& userId() const { return _userId; }
    const std::optional<QString>& email() const { return _email; }

    void onInit() override;
    [[nodiscard]] Job<> resolve();
    void sendCode();
    void later();

private:
    [[nodiscard]] Job<> requestCode(QString address);

    Deps _deps;
    std::optional<QString> _userId;
    std::optional<QString> _email;
};

} // namespace qm
