#pragma once
// VettingPreferenceService: the vetting queue's layout, a device preference stored under
// "vetting_layout" in the default key-value box ("continuous" when absent or unknown).
//
//   qm::VettingPreferenceService prefs(boxStore.defaultBox());
//   co_await prefs.setLayout(qm::PlayerLayout::oneAtATime);
//
// Registered once at start-up; the vetting queue's route binding hands it to each queue screen.
// The write goes through StorageWrites. UI thread only.
#include "app/core/preferences/test_player_preference_service.h"
#include "platform/storage/key_value_box.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace qm {

class VettingPreferenceService
{
public:
    static inline const QString layoutKey = QStringLiteral("vetting_layout");

    explicit VettingPreferenceService(KeyValueBox& defaultBox);

    PlayerLayout layout() const;
    [[nodiscard]] QCoro::Task<> setLayout(PlayerLayout layout);

private:
    KeyValueBox& _box;
};

} // namespace qm
