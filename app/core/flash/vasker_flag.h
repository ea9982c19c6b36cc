#pragma once
// The practice mascot's switch "flash_mascot", under "flash_questions" (not under
// "daily_flash"): the mascot can be on while today's Flash is off.
//
//   if (qm::flash::flashMascotEnabled()) _reactions = std::make_unique<qm::VaskerReactions>();
#include <QString>

namespace qm {

class ServiceRegistry;

namespace flash {

inline const QString flashMascotFlag = QStringLiteral("flash_mascot");

// `registry`: where the services are looked for; null: the process registry.
bool flashMascotEnabled(ServiceRegistry* registry = nullptr);

} // namespace flash
} // namespace qm
