#pragma once
// ResetPasswordController: "/reset-password", where the code from the e-mail and a new password
// (typed twice) change the password. The e-mail is the one the code went to, fixed when the
// binding creates the controller.
//
//   controller->changePassword(code, repeated, newPassword);   // checks, then changes; success
//                                                                // hands the sign-in page its
//                                                                // notice and opens a fresh "/login"
//   controller->sendNewCode();                                   // asks for another code
//   controller->enterAddress();                                  // no address: "/forgot-password"
//
// The checks, in this order, each stopping with its sentence and no request: the code is not six
// digits after clean-up; the new password is shorter than 8 characters; the two passwords
// differ. Changing and sending have flags of their own: both may be in flight together, neither
// starts twice. The client keeps no waiting time between requests and counts no attempts.
#include "app/core/navigation/navigation_service.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class AuthService;

class ResetPasswordController : public Controller
{
    Q_OBJECT
public:
    static constexpr int minPasswordLength = 8;
    static inline const QString shortPasswordMessage =
        QStringLiteral("Use at least 8 characters for the new password.");
    static inline const QString mismatchMessage = QStringLiteral("The two passwords don't match.");

    struct Deps
    {
        std::shared_ptr<AuthService> auth;
        NavigationService navigation;
        QString email;
    };

    explicit ResetPasswordController(Deps deps);

    const QString& email() const { return _deps.email; }

    Rx<bool> changing{false};
    Rx<bool> sending{false};
    Rx<std::optional<QString>> errorMessage{std::nullopt};
    Rx<std::optional<QString>> infoMessage{std::nullopt};

    // The sentence that stops a change before any request, or none when the fields pass.
    static std::optional<QString> problemWith(const QString& codeText, const QString& repeated,
                                              const QString& newPassword);

    void changePassword(const QString& codeText, const QString& repeated, const QString& newPassword);
    void sendNewCode();
    // Opened without an address: replaces this page with the one where the address is typed.
    void enterAddress();

private:
    [[nodiscard]] Job<> change(QString code, QString newPassword);
    [[nodiscard]] Job<> requestCode();
    void resetMessages();

    Deps _deps;
};

} // namespace qm
