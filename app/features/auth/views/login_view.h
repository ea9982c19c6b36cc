#pragma once
// LoginView: the page of "/login". The kit's app bar "Log in" (no back arrow, no global
// actions) over a centred column at most 420 points wide: the heading "Welcome back", the error
// card, the information line, the fields "Email" and "Password", "Forgot password?" (while the
// service sends e-mail codes), "Log in", "Unlock with fingerprint" (while offered), the way to
// registration, the invite-link button and "Review a test" (while review is available). The two
// checks those two buttons wait for go out after the page's first frame.
//
// Submitting (the button, or Enter in the password field): the e-mail trimmed, the password as
// typed; an empty one shows "Enter your email and password." and sends nothing. While a sign-in
// runs a second submit is ignored.
//
// Keys (objectName): "loginView", "login-heading", "errorBanner", "login-info",
// "login-info-text", "login-email", "login-password", "login-forgot-password", "login-submit",
// "login-biometric", "login-register", "invite-link-button", "login-review-a-test".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class AuthController;
class QMTextField;

class LoginView : public QWidget
{
    Q_OBJECT
public:
    explicit LoginView(const RouteContext& route, QWidget* parent = nullptr);
    explicit LoginView(std::shared_ptr<AuthController> controller, QWidget* parent = nullptr);

    AuthController& controller() const { return *_controller; }

private:
    void build();
    void submit();

    std::shared_ptr<AuthController> _controller;
    QMTextField* _email = nullptr;
    QMTextField* _password = nullptr;
};

} // namespace qm
