#include "app/core/app_lock/biometric_preference_service.h"

#include "app/core/session/storage_writes.h"

namespace qm {

BiometricPreferenceService::BiometricPreferenceService(KeyValueBox& defaultBox) : _box(defaultBox) {}

bool BiometricPreferenceService::isEnabled() const { return _box.get(enabledKey).toBool(false); }

QCoro::Task<> BiometricPreferenceService::setEnabled(bool enabled)
{
    return StorageWrites::write(_box, enabledKey, enabled);
}

bool BiometricPreferenceService::hasBeenPrompted() const { return _box.get(promptedKey).toBool(false); }

QCoro::Task<> BiometricPreferenceService::markPrompted()
{
    return StorageWrites::write(_box, promptedKey, true);
}

} // namespace qm
