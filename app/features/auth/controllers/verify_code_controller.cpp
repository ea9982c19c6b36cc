#include "app/features/auth/controllers/verify_code_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "app/features/auth/controllers/email_code.h"
#include "platform/state/async.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcVerifyCode, "VerifyCodeController")

// The profile is read again after a check from the home card; what it gives does not matter
// here (the home feed reads it when it shows again), and a failure is no failure of the check.
QCoro::Task<> verifyCodeRefreshProfile(std::shared_ptr<AuthService> auth)
{
    try {
        auto read = auth->fetchMe(false);
        co_await std::move(read);
    } catch (...) {}
}

} // namespace

VerifyCodeController::VerifyCodeController(Deps deps) : _deps(std::move(deps)) {}

void VerifyCodeController::resetMessages()
{
    errorMessage.set(std::nullopt);
    infoMessage.set(std::nullopt);
}

void VerifyCodeController::verify(const QString& text)
{
    if (verifying.peek() || verified.peek()) return;
    resetMessages();
    const std::optional<QString> code = normaliseEmailCode(text);
    if (!code) {
        errorMessage.set(emailCodeText::badCode);
        return;
    }
    verifying.set(true);
    launch(check(*code), lcVerifyCode(), QStringLiteral("e-mail code check"));
}

Job<> VerifyCodeController::check(QString code)
{
    try {
        auto request = _deps.auth->verifyEmailWithCode(_deps.email, code);
        co_await std::move(request);
        verified.set(true);
        if (_deps.signedIn)
            detach(verifyCodeRefreshProfile(_deps.auth), lcVerifyCode(),
                   QStringLiteral("profile after verification"));
    } catch (...) {
        errorMessage.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    verifying.set(false);
}

void VerifyCodeController::sendNewCode()
{
    if (sending.peek()) return;
    resetMessages();
    sending.set(true);
    launch(requestCode(), lcVerifyCode(), QStringLiteral("new e-mail code"));
}

Job<> VerifyCodeController::requestCode()
{
    try {
        auto request = _deps.auth->resendVerification(_deps.email);
        co_await std::move(request);
        infoMessage.set(emailCodeText::newCodeSent);
    } catch (...) {
        errorMessage.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    sending.set(false);
}

void VerifyCodeController::later()
{
    if (_deps.signedIn)
        _deps.navigation.backOr(Routes::homeFeed);
    else
        _deps.navigation.offAllNamed(Routes::login);
}

void VerifyCodeController::finish()
{
    _deps.navigation.offAllNamed(_deps.signedIn ? Routes::homeFeed : Routes::login);
}

} // namespace qm
