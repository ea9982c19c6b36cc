#pragma once
// ForgotPasswordView: "/forgot-password": "Reset your password", what happens next, the error
// card, the "Email" field (pre-filled with the address the sign-in page handed over; Enter sends)
// and "Send code", then "Back to log in".
//
// Keys (objectName): "forgot-password-error", "forgot-password-email", "forgot-password-send",
// "forgot-password-back".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class ForgotPasswordController;

class ForgotPasswordView : public QWidget
{
    Q_OBJECT
public:
    explicit ForgotPasswordView(const RouteContext& route, QWidget* parent = nullptr);
    explicit ForgotPasswordView(std::shared_ptr<ForgotPasswordController> controller,
                                QWidget* parent = nullptr);

private:
    std::shared_ptr<ForgotPasswordController> _controller;
};

} // namespace qm
