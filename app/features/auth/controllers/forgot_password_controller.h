#pragma once
// ForgotPasswordController: "/forgot-password", where a user who forgot the password asks for a
// six-digit code by e-mail. The sign-in page opens it with the address typed there.
//
//   controller->sendCode(field->text());   // trimmed; without "@": a sentence, no request;
//                                          // any success opens "/reset-password" {"email": address}
//   controller->backToLogin();             // back to the sign-in page, or a fresh "/login"
//
// A second sendCode while one runs does nothing. A failure shows the mapped sentence.
#include "app/core/navigation/navigation_service.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class AuthService;

class ForgotPasswordController : public Controller
{
    Q_OBJECT
public:
    static inline const QString badEmailMessage = QStringLiteral("Type the email you signed up with.");

    struct Deps
    {
        std::shared_ptr<AuthService> auth;
        NavigationService navigation;
        QString email;
    };

    explicit ForgotPasswordController(Deps deps);

    // The address handed over by the sign-in page, without the blanks around it.
    const QString& email() const { return _email; }

    Rx<bool> sending{false};
    Rx<std::optional<QString>> errorMessage{std::nullopt};

    void sendCode(const QString& text);
    void backToLogin();

private:
    [[nodiscard]] Job<> requestCode(QString address);

    Deps _deps;
    QString _email;
};

} // namespace qm
