#pragma once
// Sign-out steps that write down when they ran (and the user id they were given), for the
// tests of the two sign-outs.
#include "app/core/session/sign_out_steps.h"
#include "platform/state/registry.h"

#include <QStringList>

#include <memory>

namespace qm::testing {

[[nodiscard]] inline QCoro::Task<> signOutStepDone() { co_return; }

// Registers a step in `slot` that appends `name` (and " <user id>" when given one) to `log`.
inline void addLoggingStep(ServiceRegistry& registry, SignOutSlot slot, const QString& name,
                           std::shared_ptr<QStringList> log)
{
    registry.put<SignOutStep>(std::make_shared<SignOutCall>([log, name](std::optional<QString> user) {
                                  log->append(user ? name + QLatin1Char(' ') + *user : name);
                                  return signOutStepDone();
                              }),
                              signOutTag(slot));
}

} // namespace qm::testing
