#pragma once
// VerifyCodeController: the page "/verify-email/code", where the six-digit code sent by e-mail
// proves the address. Opened after a registration (signed out) or from the home feed's card
// (signed in); the e-mail and the signed-in flag are fixed when the binding creates it.
//
//   controller->verify(field->text());     // cleans the code; a bad one shows a sentence, no request
//   controller->sendNewCode();             // asks for a new code
//   controller->later();                   // signed in: back; else a fresh "/login"
//   controller->finish();                  // after success: "/home/feed" or "/login"
//
// Checking and sending have flags of their own: both may be in flight together, neither starts
// twice (a second call while its flag is set does nothing). Failures show the sentence of
// ApiErrorMapper as the error message; the typed code stays in the field. Once verified is true
// the page shows the success panel for good.
#include "app/core/navigation/navigation_service.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class AuthService;

class VerifyCodeController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<AuthService> auth;
        NavigationService navigation;
        QString email;
        bool signedIn = false;
    };

    explicit VerifyCodeController(Deps deps);

    const QString& email() const { return _deps.email; }
    bool signedIn() const { return _deps.signedIn; }

    Rx<bool> verifying{false};
    Rx<bool> sending{false};
    Rx<bool> verified{false};
    Rx<std::optional<QString>> errorMessage{std::nullopt};
    Rx<std::optional<QString>> infoMessage{std::nullopt};

    void verify(const QString& text);
    void sendNewCode();
    void later();
    void finish();

private:
    [[nodiscard]] Job<> check(QString code);
    [[nodiscard]] Job<> requestCode();
    void resetMessages();

    Deps _deps;
};

} // namespace qm
