#pragma once
// VaskerPreferenceService: whether the practice mascot is hidden and whether its sound is on.
// Device preferences in the default key-value box, kept across sign-out:
//
//   "vasker_hidden"  boolean, false when absent
//   "vasker_sound"   boolean, false when absent
//
//   auto prefs = std::make_shared<qm::VaskerPreferenceService>(boxStore.defaultBox());
//   qm::autorun(widget, [&] { mascot->setVisible(!prefs->hidden().value()); });
//   co_await prefs->setSoundOn(true);
//
// Both observables are loaded when the service is constructed (a stored value that is not a
// boolean reads as false). A setter changes the observable first, then writes the key through
// StorageWrites and hands back the write's task; a failed write leaves the observable changed
// for this run. Registered permanently at start-up. UI thread only.
#include "platform/state/rx.h"
#include "platform/storage/key_value_box.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace qm {

class VaskerPreferenceService
{
public:
    static inline const QString hiddenKey = QStringLiteral("vasker_hidden");
    static inline const QString soundKey = QStringLiteral("vasker_sound");

    explicit VaskerPreferenceService(KeyValueBox& defaultBox);

    Rx<bool>& hidden() { return _hidden; }
    Rx<bool>& soundOn() { return _soundOn; }

    [[nodiscard]] QCoro::Task<> setHidden(bool hidden);
    [[nodiscard]] QCoro::Task<> setSoundOn(bool soundOn);

private:
    KeyValueBox& _box;
    Rx<bool> _hidden{false};
    Rx<bool> _soundOn{false};
};

} // namespace qm
