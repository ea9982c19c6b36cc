#include "app/core/preferences/feature_flag_service.h"

#include "app/core/session/storage_writes.h"
#include "platform/state/registry.h"

#include <QJsonObject>

namespace qm {

namespace {

// The switch map of this run's latest server answer, shared by every instance; never stored.
Rx<FeatureFlagMap>& answeredThisRun()
{
    static Rx<FeatureFlagMap> answered;
    return answered;
}

} // namespace

FeatureFlagService::FeatureFlagService(std::shared_ptr<qm::api::FeatureFlagsApi> api, KeyValueBox& defaultBox)
    : _api(std::move(api)), _box(defaultBox)
{
    readStored();
    _stopWatching = _box.watch(storageKey, [this] { readStored(); });
}

FeatureFlagService::~FeatureFlagService()
{
    if (_stopWatching) _stopWatching();
}

void FeatureFlagService::readStored() { _stored.set(parseStored(_box.get(storageKey))); }

FeatureFlagMap FeatureFlagService::parseStored(const QJsonValue& stored)
{
    FeatureFlagMap parsed;
    if (!stored.isObject()) return parsed;
    const QJsonObject object = stored.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QJsonValue value = it.value();
        parsed.insert(it.key(), value.isBool() && value.toBool());
    }
    return parsed;
}

bool FeatureFlagService::isEnabled(const QString& name) const { return _stored.value().value(name, false); }

QCoro::Task<FeatureFlagMap> FeatureFlagService::fetchAndCache()
{
    auto api = _api;
    const auto answer = co_await api->apiV1FeatureFlagsGet();

    FeatureFlagMap fresh;
    if (answer.value && answer.value->flags) {
        for (const qm::api::FeatureFlagDto& flag : *answer.value->flags) {
            if (!flag.key) continue;
            fresh.insert(*flag.key, flag.enabled.value_or(false)); // a later entry replaces an earlier one
        }
    }

    // This run's answer counts even if storing it fails below.
    answeredThisRun().set(fresh);

    QJsonObject stored;
    for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it)
        stored.insert(it.key(), it.value());
    // The box announces the write at once: the stored switches follow before it is on disk.
    co_await StorageWrites::write(_box, storageKey, stored);
    co_return fresh;
}

bool FeatureFlagService::answeredOnThisRun()
{
    return answeredThisRun().value().value(creditsWalletFlag, false);
}

void FeatureFlagService::resetRunAnswerForTests() { answeredThisRun().set({}); }

QCoro::Task<std::vector<qm::api::AdminFeatureFlagDto>> FeatureFlagService::adminFlags()
{
    auto api = _api;
    auto answer = co_await api->listAdminFeatureFlags();
    if (!answer.value || !answer.value->flags) co_return std::vector<qm::api::AdminFeatureFlagDto>{};
    co_return std::move(*answer.value->flags);
}

QCoro::Task<std::optional<qm::api::AdminFeatureFlagDto>> FeatureFlagService::setFlag(QString name,
                                                                                     bool enabled)
{
    auto api = _api;
    qm::api::ToggleFeatureFlagRequest body;
    body.enabled = enabled;
    auto changed = co_await api->toggleFeatureFlag(name, body);
    co_await fetchAndCache();
    co_return changed.value;
}

bool featureEnabled(const QString& name, ServiceRegistry* registry)
{
    ServiceRegistry& reg = registry ? *registry : ServiceRegistry::instance();
    auto flags = reg.findOrNull<FeatureFlagService>();
    return flags && flags->isEnabled(name);
}

bool creditsEnabled(ServiceRegistry* registry)
{
    // Both are read (no short cut), so an update that asks follows either of them.
    const bool answered = FeatureFlagService::answeredOnThisRun();
    const bool stored = featureEnabled(FeatureFlagService::creditsWalletFlag, registry);
    return answered && stored;
}

} // namespace qm
