#pragma once
// VerifyEmailLandingView: the page a verification link opens, "/verify-email?token=...". Without
// a token: a broken-link state, "This verification link is missing or malformed." and "Back to
// login", and no request. With one, the page checks it once after its first frame: two skeleton
// bars while the check runs; a refusal shows the mapped sentence with "Back to login"; success
// shows a green check, "Your email is verified. You can log in now." and "Go to login".
//
// Keys (objectName): "verify-link-missing", "verify-link-loading", "verify-link-error",
// "verify-link-error-text", "verify-link-done", "verify-link-done-text", "verify-link-back"
// (the missing state's button), "verify-link-error-back", "verify-link-login".
//
// A view of the shared AuthController (AuthBinding): the check is AuthController::verifyEmail,
// its busy flag, error and information messages are what the page shows.
#include <QString>
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class AuthController;

class VerifyEmailLandingView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString tokenParameter = QStringLiteral("token");

    explicit VerifyEmailLandingView(const RouteContext& route, QWidget* parent = nullptr);
    VerifyEmailLandingView(std::shared_ptr<AuthController> controller, QString token,
                           QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<AuthController> _controller;
    QString _token;
    bool _checkScheduled = false;
};

} // namespace qm
