#pragma once
// maybeOfferAppLockAgain: after a password sign-in, asks a user whose app lock went with their
// last sign-out on this device whether to choose a PIN again, and opens the PIN page in mode
// setUp when they say yes.
//
//   qm::detach(qm::maybeOfferAppLockAgain(), log, u"app-lock offer"_s);   // not waited for
//
// Nothing happens without a registered AppLockService and AuthService, or while the lock is on
// (the remembered offer then stays). Otherwise the remembered offer is read and removed
// (AppLockService::takeOfferFor, so it is asked at most once and only of its own user) and,
// when it names the signed-in user, the dialog "Lock Quillmere again?" asks: "Choose a PIN"
// opens "/home/account/app-lock-pin" with {"mode": "setUp"}; "Not now" or closing the dialog
// does nothing further.
#include "widgets/device_handover.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>

namespace qm {

class ServiceRegistry;

struct AppLockOfferHooks
{
    // Shows the question; none: the in-window confirm dialog (showConfirmDialog).
    ConfirmDialogRunner ask;
    // Opens a route with arguments; none: NavigationService::toNamed.
    std::function<void(const QString& route, const QVariant& arguments)> open;
};

// The question the offer asks.
ConfirmDialogRequest appLockOfferRequest();

// The services of `registry` (the process one when null).
[[nodiscard]] QCoro::Task<> maybeOfferAppLockAgain(ServiceRegistry* registry = nullptr,
                                                   AppLockOfferHooks hooks = {});

} // namespace qm
