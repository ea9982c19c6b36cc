#include "app/core/preferences/vetting_preference_service.h"

#include "app/core/session/storage_writes.h"

namespace qm {

VettingPreferenceService::VettingPreferenceService(KeyValueBox& defaultBox) : _box(defaultBox) {}

PlayerLayout VettingPreferenceService::layout() const
{
    return PlayerLayout::fromStored(_box.get(layoutKey));
}

QCoro::Task<> VettingPreferenceService::setLayout(PlayerLayout layout)
{
    return StorageWrites::write(_box, layoutKey, layout.wireName());
}

} // namespace qm
