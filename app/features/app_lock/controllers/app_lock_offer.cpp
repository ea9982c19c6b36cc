#include "app/features/app_lock/controllers/app_lock_offer.h"

#include "app/core/app_lock/app_lock_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/app_lock/controllers/app_lock_pin_controller.h"
#include "platform/state/registry.h"

#include <QVariantMap>

#include <memory>
#include <optional>

namespace qm {

ConfirmDialogRequest appLockOfferRequest()
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Lock Quillmere again?");
    request.text =
        QStringLiteral("You had Quillmere locked with a PIN on this device. Signing out removed it. "
                                  "Choose a PIN to lock it again.");
    request.cancelLabel = QStringLiteral("Not now");
    request.confirmLabel = QStringLiteral("Choose a PIN");
    request.dismissibleByTapOutside = true;
    return request;
}

QCoro::Task<> maybeOfferAppLockAgain(ServiceRegistry* registry, AppLockOfferHooks hooks)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    const std::shared_ptr<AppLockService> lock = where.findOrNull<AppLockService>();
    const std::shared_ptr<AuthService> auth = where.findOrNull<AuthService>();
    if (!lock || !auth) co_return;
    if (lock->isOn()) co_return;

    auto take = lock->takeOfferFor(auth->cachedUserId());
    const bool offered = co_await std::move(take);
    if (!offered) co_return;

    ConfirmDialogRunner ask = hooks.ask ? hooks.ask : ConfirmDialogRunner(&showConfirmDialog);
    auto question = ask(appLockOfferRequest());
    const std::optional<bool> answer = co_await std::move(question);
    if (!answer || !*answer) co_return;

    const QVariantMap arguments{
        {AppLockPinController::modeArgument, appLockPinModeName(AppLockPinMode::setUp)}};
    if (hooks.open)
        hooks.open(Routes::accountAppLockPin, arguments);
    else
        NavigationService::instance().toNamed(Routes::accountAppLockPin, arguments);
}

} // namespace qm
