#include "app/core/preferences/vasker_preference_service.h"

#include "app/core/session/storage_writes.h"

namespace qm {

namespace {
bool storedFlag(const KeyValueBox& box, const QString& key)
{
    const QJsonValue value = box.get(key);
    return value.isBool() && value.toBool();
}
} // namespace

VaskerPreferenceService::VaskerPreferenceService(KeyValueBox& defaultBox)
    : _box(defaultBox), _hidden(storedFlag(defaultBox, hiddenKey)), _soundOn(storedFlag(defaultBox, soundKey))
{}

QCoro::Task<> VaskerPreferenceService::setHidden(bool hidden)
{
    _hidden.set(hidden);
    return StorageWrites::write(_box, hiddenKey, hidden);
}

QCoro::Task<> VaskerPreferenceService::setSoundOn(bool soundOn)
{
    _soundOn.set(soundOn);
    return StorageWrites::write(_box, soundKey, soundOn);
}

} // namespace qm
