#pragma once
// RegisterView: the page of "/register". The kit's app bar "Create your account" with a back
// button (no global actions) over a centred column at most 420 points wide: the heading "Start
// your Quillmere", a line about the first minutes, the error card (the sentence and one line
// per field error, "field: message", in the server's order), the fields "Full name", "Email" and
// "Password (min. 8 characters)", "Create account" and "Already have an account? Log in".
//
// Submitting (the button, or Enter in the password field): the name and the e-mail trimmed,
// the password as typed; any of them empty shows "Fill in your name, email, and password." and
// sends nothing. The address's form and the password's length are the server's to check. While a
// registration runs a second submit is ignored.
//
// Keys (objectName): "registerView", "register-back", "register-heading", "registerErrorBanner"
// (its lines "auth-field-error-<n>"), "register-name", "register-email", "register-password",
// "register-submit", "register-login".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class AuthController;
class QMTextField;

class RegisterView : public QWidget
{
    Q_OBJECT
public:
    explicit RegisterView(const RouteContext& route, QWidget* parent = nullptr);
    explicit RegisterView(std::shared_ptr<AuthController> controller, QWidget* parent = nullptr);

    AuthController& controller() const { return *_controller; }

private:
    void build();
    void submit();

    std::shared_ptr<AuthController> _controller;
    QMTextField* _name = nullptr;
    QMTextField* _email = nullptr;
    QMTextField* _password = nullptr;
};

} // namespace qm
