#pragma once
// ResetPasswordView: "/reset-password": "Enter your code", where the code went and for how long,
// the error and information cards, the fields "6-digit code", "New password (min. 8
// characters)" (hidden, with the kit's show/hide toggle) and "Type it again" (hidden; Enter
// submits), "Change password", "Send a new code" and a hint. Enter in the first two fields moves
// on to the next one.
//
// Keys (objectName): "reset-password-error", "reset-password-info", "reset-password-code",
// "reset-password-new", "reset-password-repeat", "reset-password-submit",
// "reset-password-resend".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class QMTextField;
class ResetPasswordController;

class ResetPasswordView : public QWidget
{
    Q_OBJECT
public:
    explicit ResetPasswordView(const RouteContext& route, QWidget* parent = nullptr);
    explicit ResetPasswordView(std::shared_ptr<ResetPasswordController> controller,
                               QWidget* parent = nullptr);

private:
    // The three fields' texts, unchanged, to the controller.
    void submit();

    std::shared_ptr<ResetPasswordController> _controller;
    QMTextField* _code = nullptr;
    QMTextField* _newPassword = nullptr;
    QMTextField* _repeated = nullptr;
};

} // namespace qm
