#pragma once
// VerifyCodeView: the page of "/verify-email/code". Until the address is verified it shows the
// code form: the envelope, "Enter your code", where the code went, the error and information
// cards, the "6-digit code" field (Enter checks it), "Verify", "Send a new code", a hint and
// "Not now" (signed in) or "Verify later and log in". Afterwards the success panel: a green
// check, "Your email is verified" and "Done" (signed in) or "Go to log in".
//
// Keys (objectName): "verify-code-form", "verify-code-field", "verify-code-submit",
// "verify-code-resend", "verify-code-later", "verify-code-error", "verify-code-info",
// "verify-code-verified", "verify-code-finish".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class VerifyCodeController;

class VerifyCodeView : public QWidget
{
    Q_OBJECT
public:
    explicit VerifyCodeView(const RouteContext& route, QWidget* parent = nullptr);
    explicit VerifyCodeView(std::shared_ptr<VerifyCodeController> controller, QWidget* parent = nullptr);

    VerifyCodeController& controller() const { return *_controller; }

private:
    QWidget* buildForm();
    QWidget* buildVerified();

    std::shared_ptr<VerifyCodeController> _controller;
};

} // namespace qm
