#pragma once
// PushService: push messages, which the desktop application does not receive. start() (called
// by every session warm-up) does nothing; stop() (AuthService, at sign-out and when it ends
// the session of an erased account, through the PushStop sign-out slot) clears the service's
// state, which stays empty on this platform.
//
//   registry.put<qm::SignOutStep>(qm::PushService::signOutStep(push), qm::signOutTag(qm::SignOutSlot::PushStop), true);
#include "app/core/session/sign_out_steps.h"
#include "platform/state/registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace qm {

class PushService : public Lifecycle
{
public:
    PushService();
    ~PushService() override;

    // Nothing to start: no push messages arrive on this platform.
    void start();
    [[nodiscard]] QCoro::Task<> stop();

    void onClose() override;

    // The device's push registration token; never set on this platform.
    const std::optional<QString>& token() const { return _token; }

    // The step of the PushStop sign-out slot: stop().
    static std::shared_ptr<SignOutStep> signOutStep(std::shared_ptr<PushService> push);

private:
    std::optional<QString> _token;
};

} // namespace qm
