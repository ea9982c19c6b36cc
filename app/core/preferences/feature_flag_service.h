#pragma once
// FeatureFlagService: the server's feature switches, kept on the device and answered
// synchronously at any time.
//
//   auto flags = std::make_shared<qm::FeatureFlagService>(featureFlagsApi, boxStore.defaultBox());
//   if (flags->isEnabled(QStringLiteral("chat"))) ...;          // the stored answer, never fails
//   FeatureFlagMap fresh = co_await flags->fetchAndCache();      // session warm-up
//   if (qm::creditsEnabled()) ...;                               // wallet, prices, paid classes
//
// Stored form: the key-value key "featureFlags" (default box) holds one JSON object of switch
// name -> boolean, as built from the last server answer. Only fetchAndCache() writes it; it is
// kept across sign-out, account changes and restarts. A member counts as on only when its value
// is the boolean true, and a stored value that is not an object means "no switches".
//
// The stored switches are an observable (stored()): the service reads the key when it is made
// and again on every write of the key (fetchAndCache()'s, or any other writer's), so isEnabled()
// answers synchronously from memory and records its read in the update or computed value that
// calls it. A view that reads a switch inside a binding therefore follows it while it stands:
//
//   qm::bindVisible(button, [registry] { return qm::chatEnabled(registry); });
//
// answeredOnThisRun() is process-wide: true only once a server answer of this run of the
// program named "credits_wallet" as on; it is observable the same way. The credits accessor
// needs both that and the stored value, so a switch remembered from an earlier run never opens
// the wallet on its own.
//
// Everything outside this service reads switches through accessors: featureEnabled(name)
// answers false when no FeatureFlagService is registered, else isEnabled(name).
//
// Failures: fetchAndCache(), adminFlags() and setFlag() pass on the HTTP client's failures
// unchanged (nothing is recorded or stored when the fetch fails). UI thread only. No per-user
// state: sign-out does not touch it.
#include "platform/state/rx.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/model/admin_feature_flag_dto.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

// Switch name -> on/off. Handed out by value (implicitly shared), so callers cannot change the
// service's own map.
using FeatureFlagMap = QMap<QString, bool>;

class FeatureFlagService
{
public:
    // The key-value key of the stored switches.
    static inline const QString storageKey = QStringLiteral("featureFlags");
    // The switch that answeredOnThisRun() reports.
    static inline const QString creditsWalletFlag = QStringLiteral("credits_wallet");

    FeatureFlagService(std::shared_ptr<qm::api::FeatureFlagsApi> api, KeyValueBox& defaultBox);
    ~FeatureFlagService();
    FeatureFlagService(const FeatureFlagService&) = delete;
    FeatureFlagService& operator=(const FeatureFlagService&) = delete;

    // The stored value of the switch; false for a switch that is not stored. No network. Read
    // inside an update function, the update runs again when the stored switches change.
    bool isEnabled(const QString& name) const;

    // The stored switches as last written under "featureFlags".
    const Observable<FeatureFlagMap>& stored() const { return _stored; }

    // Asks the server for the switches, records them as this run's answer, stores them under
    // "featureFlags" (waiting for the write) and returns them.
    [[nodiscard]] QCoro::Task<FeatureFlagMap> fetchAndCache();

    // "credits_wallet" in this run's latest server answer; false before any answer arrived.
    // Recorded as a read like isEnabled().
    static bool answeredOnThisRun();

    // The staff list of every switch, in the server's order; empty when the answer has no list.
    [[nodiscard]] QCoro::Task<std::vector<qm::api::AdminFeatureFlagDto>> adminFlags();

    // Turns one switch on or off, then fetches the device's switches again, then gives the
    // server's answer to the change (none when it had no body).
    [[nodiscard]] QCoro::Task<std::optional<qm::api::AdminFeatureFlagDto>> setFlag(QString name,
                                                                                   bool enabled);

    // Builds a switch map from a stored value (exposed for the accessors' tests).
    static FeatureFlagMap parseStored(const QJsonValue& stored);

    // Test support: forgets this run's answer (the process-wide map) so a test starts "fresh".
    static void resetRunAnswerForTests();

private:
    void readStored();

    std::shared_ptr<qm::api::FeatureFlagsApi> _api;
    KeyValueBox& _box;
    Rx<FeatureFlagMap> _stored;
    std::function<void()> _stopWatching;
};

// The shared accessor: false when no FeatureFlagService is registered in `registry` (none: the
// process registry), else its isEnabled(name).
bool featureEnabled(const QString& name, ServiceRegistry* registry = nullptr);

// The credits accessor: true only when this run's server answer named "credits_wallet" as on
// and the stored switch is on too.
bool creditsEnabled(ServiceRegistry* registry = nullptr);

} // namespace qm
