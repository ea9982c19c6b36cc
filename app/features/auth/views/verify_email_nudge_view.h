#pragma once
// VerifyEmailNudgeView: "/verify-email/nudge", shown after a registration when the service sends
// verification links: the envelope, "Check your inbox", where the link went, a card with the
// information sentence once a new link was asked for, "Resend verification email" (nothing
// without a known address) and "I've verified, log me in". Errors are not shown here.
//
// A view of the shared AuthController (AuthBinding): the registered address, the busy flag and
// the information message are the controller's.
//
// Keys (objectName): "verify-nudge-text", "verify-nudge-info", "verify-nudge-resend",
// "verify-nudge-login".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class AuthController;

class VerifyEmailNudgeView : public QWidget
{
    Q_OBJECT
public:
    explicit VerifyEmailNudgeView(const RouteContext& route, QWidget* parent = nullptr);
    explicit VerifyEmailNudgeView(std::shared_ptr<AuthController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<AuthController> _controller;
};

} // namespace qm
