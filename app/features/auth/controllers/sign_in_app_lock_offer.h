#pragma once
// SignInAppLockOffer: the app-lock offer ("Lock Quillmere again?") that the sign-in page starts,
// without waiting, after a password sign-in has landed while the app lock is available. The lock
// pages supply the routine; start-up registers it, and AuthController finds it in the registry:
//
//   registry.put(std::make_shared<qm::SignInAppLockOffer>(
//                    qm::SignInAppLockOffer{[] { return qm::maybeOfferAppLockAgain(); }}),
//                {}, true);
//
// Without a registration no app-lock offer is made. UI thread only.
#include <QCoro/QCoroTask>

#include <functional>

namespace qm {

struct SignInAppLockOffer
{
    std::function<QCoro::Task<>()> maybeOfferAppLockAgain;
};

} // namespace qm
