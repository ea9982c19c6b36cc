#include "app/features/auth/controllers/forgot_password_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"

#include <QLoggingCategory>
#include <QVariantMap>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcForgotPassword, "ForgotPasswordController")

const QString kForgotEmailKey = QStringLiteral("email");

} // namespace

ForgotPasswordController::ForgotPasswordController(Deps deps)
    : _deps(std::move(deps)), _email(_deps.email.trimmed())
{}

void ForgotPasswordController::sendCode(const QString& text)
{
    if (sending.peek()) return;
    errorMessage.set(std::nullopt);
    const QString address = text.trimmed();
    if (address.isEmpty() || !address.contains(QLatin1Char('@'))) {
        errorMessage.set(badEmailMessage);
        return;
    }
    sending.set(true);
    launch(requestCode(address), lcForgotPassword(), QStringLiteral("password reset code"));
}

Job<> ForgotPasswordController::requestCode(QString address)
{
    try {
        auto request = _deps.auth->forgotPassword(address);
        co_await std::move(request);
        _deps.navigation.toNamed(Routes::resetPassword, QVariantMap{{kForgotEmailKey, address}});
    } catch (...) {
        errorMessage.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    sending.set(false);
}

void ForgotPasswordController::backToLogin() { _deps.navigation.backOr(Routes::login); }

} // namespace qm
