#include "app/core/preferences/test_player_preference_service.h"

#include "app/core/session/storage_writes.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace qm {

PlayerLayout PlayerLayout::fromWire(const QString& name)
{
    if (name == QLatin1String("oneAtATime")) return oneAtATime;
    return continuous;
}

PlayerLayout PlayerLayout::fromStored(const QJsonValue& stored)
{
    return stored.isString() ? fromWire(stored.toString()) : PlayerLayout(continuous);
}

QString PlayerLayout::wireName() const
{
    return _value == oneAtATime ? QStringLiteral("oneAtATime") : QStringLiteral("continuous");
}

QString PlayerLayout::toString() const { return QStringLiteral("PlayerLayout.") + wireName(); }

TestPlayerPreferenceService::TestPlayerPreferenceService(KeyValueBox& defaultBox) : _box(defaultBox) {}

PlayerLayout TestPlayerPreferenceService::layout() const
{
    return PlayerLayout::fromStored(_box.get(layoutKey));
}

QCoro::Task<> TestPlayerPreferenceService::setLayout(PlayerLayout layout)
{
    return StorageWrites::write(_box, layoutKey, layout.wireName());
}

QSet<QString> TestPlayerPreferenceService::flaggedFor(const QString& attemptId) const
{
    QSet<QString> flagged;
    const QJsonValue stored = _box.get(flagsKey(attemptId));
    if (!stored.isArray()) return flagged;
    for (const QJsonValue& item : stored.toArray()) {
        if (item.isString()) flagged.insert(item.toString());
    }
    return flagged;
}

QCoro::Task<> TestPlayerPreferenceService::setFlaggedFor(QString attemptId, QSet<QString> questionIds)
{
    QStringList ids(questionIds.cbegin(), questionIds.cend());
    std::sort(ids.begin(), ids.end());
    return StorageWrites::write(_box, flagsKey(attemptId), QJsonArray::fromStringList(ids));
}

QCoro::Task<> TestPlayerPreferenceService::clearFlagsFor(QString attemptId)
{
    return StorageWrites::remove(_box, flagsKey(attemptId));
}

} // namespace qm
