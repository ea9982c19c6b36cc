#include "app/features/auth/controllers/reset_password_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "app/features/auth/controllers/email_code.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcResetPassword, "ResetPasswordController")

} // namespace

ResetPasswordController::ResetPasswordController(Deps deps) : _deps(std::move(deps)) {}

void ResetPasswordController::resetMessages()
{
    errorMessage.set(std::nullopt);
    infoMessage.set(std::nullopt);
}

std::optional<QString> ResetPasswordController::problemWith(const QString& codeText, const QString& repeated,
                                                            const QString& newPassword)
{
    if (!normaliseEmailCode(codeText)) return emailCodeText::badCode;
    if (newPassword.size() < minPasswordLength) return shortPasswordMessage;
    if (newPassword != repeated) return mismatchMessage;
    return std::nullopt;
}

void ResetPasswordController::changePassword(const QString& codeText, const QString& repeated,
                                             const QString& newPassword)
{
    if (changing.peek()) return;
    resetMessages();
    if (const auto problem = problemWith(codeText, repeated, newPassword)) {
        errorMessage.set(*problem);
        return;
    }
    changing.set(true);
    launch(change(*normaliseEmailCode(codeText), newPassword), lcResetPassword(),
           QStringLiteral("password reset"));
}

Job<> ResetPasswordController::change(QString code, QString newPassword)
{
    try {
        auto request = _deps.auth->resetPasswordWithCode(_deps.email, code, newPassword);
        co_await std::move(request);
    } catch (...) {
        errorMessage.set(ApiErrorMapper::map(std::current_exception()).message);
        changing.set(false);
        co_return;
    }
    changing.set(false);
    // The new sign-in page takes the notice once; this page leaves with the stack.
    _deps.auth->setSignInNotice(AuthService::passwordChangedNotice);
    _deps.navigation.offAllNamed(Routes::login);
}

void ResetPasswordController::enterAddress() { _deps.navigation.offNamed(Routes::forgotPassword); }

void ResetPasswordController::sendNewCode()
{
    if (sending.peek()) return;
    resetMessages();
    sending.set(true);
    launch(requestCode(), lcResetPassword(), QStringLiteral("new reset code"));
}

Job<> ResetPasswordController::requestCode()
{
    try {
        auto request = _deps.auth->forgotPassword(_deps.email);
        co_await std::move(request);
        infoMessage.set(emailCodeText::newCodeSent);
    } catch (...) {
        errorMessage.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    sending.set(false);
}

} // namespace qm
