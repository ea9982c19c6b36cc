#pragma once
// CacheService: the response cache's saved answers, per account, over a CacheStore.
//
//   auto cache = std::make_shared<qm::CacheService>(store, boxes.open(u"default"_s));
//   const QString key = cache->keyFor(u"/api/v1/tests"_s, {{u"size"_s, u"20"_s}, {u"page"_s, u"0"_s}});
//       // "u1|/api/v1/tests?page=0&size=20" while the user scope is u1
//   co_await cache->write(key, body);
//   std::optional<qm::CachedPayload> saved = co_await cache->read(key);
//   if (saved && saved->isFreshFor(300s)) ...
//   co_await cache->invalidatePrefix(u"/api/v1/attempts"_s);   // this scope's rows only
//   co_await cache->setUserScope(account.id);                 // another account: wipes first
//
// User scope: the key-value entry "cache.userScope" of the default box (written through
// StorageWrites): the id of the account whose data the device holds, "-" when none. Every key
// starts with it, so accounts never see each other's answers. Saved answers stay across runs
// and sign-outs; they (and every other table of the local database, and the device folders of
// the registered device clearers) are wiped only when another account becomes the scope.
//
// Keys: scope + "|" + path, then, with query parameters, "?" + the pairs written "key=value"
// (values as given, not percent-encoded), sorted as whole texts and joined with "&".
//
// Size: every 25th write of a run prunes the store to the 600 newest rows, whatever their
// scope. Time comes from the injected Clock (Clock::instance() when none is given).
//
// Failures of the store are thrown to the caller (the cache hook logs and ignores them).
// UI thread only; the box must outlive the service.
#include "app/core/cache/cache_store.h"
#include "platform/state/clock.h"
#include "platform/storage/key_value_box.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

// One saved answer as read: its JSON text and its age (now minus the time it was saved).
struct CachedPayload
{
    QByteArray json;
    std::chrono::milliseconds age{0};
    QDateTime savedAt;

    // True while the age is at most the keep time.
    bool isFreshFor(std::chrono::milliseconds keepTime) const { return age <= keepTime; }
};

class CacheService
{
public:
    using Query = QList<QPair<QString, QString>>;
    // Removes what the device keeps of one account outside the local database (for example
    // the saved question figures, then the avatar pictures). Its failure is ignored.
    using DeviceClearer = std::function<QCoro::Task<>()>;

    static inline const QString userScopeKey = QStringLiteral("cache.userScope");
    static inline const QString noUserScope = QStringLiteral("-");
    static constexpr int maxRows = 600;
    static constexpr int writesPerPrune = 25;

    // `box` is the default key-value box; it and `clock` (when given) must outlive the service.
    CacheService(std::shared_ptr<CacheStore> store, KeyValueBox& box, Clock* clock = nullptr);

    // The stored "cache.userScope", or "-" when absent (or not text).
    QString userScope() const;
    // An absent or empty id counts as "-". Same as the current scope: nothing. Otherwise, in
    // order: clear(), each device clearer (failures ignored), then store the new scope. A failure
    // of clear() fails the call and leaves the scope unchanged.
    [[nodiscard]] QCoro::Task<> setUserScope(std::optional<QString> accountId);
    // Appends a device clearer; the global registrations add the figure and avatar folders.
    void addDeviceClearer(DeviceClearer clearer);

    // Wipes the whole local database (every row of every table, not only the cache).
    [[nodiscard]] QCoro::Task<> clear();

    QString keyFor(const QString& path, const Query& query) const;
    static QString makeKey(const QString& scope, const QString& path, const Query& query);

    // The saved answer under `key`, or nothing.
    [[nodiscard]] QCoro::Task<std::optional<CachedPayload>> read(QString key);
    // Saves (replacing) the answer under `key`, time-stamped now; every 25th write also prunes.
    [[nodiscard]] QCoro::Task<> write(QString key, QByteArray json);
    // Deletes the answer under `key`.
    [[nodiscard]] QCoro::Task<> remove(QString key);
    // Deletes this scope's answers whose path starts with `pathPrefix`.
    [[nodiscard]] QCoro::Task<> invalidatePrefix(QString pathPrefix);
    // Keeps the 600 newest rows.
    [[nodiscard]] QCoro::Task<> prune();

    // When the stored scope is neither "-" nor `accountId` and the local database holds any
    // row: the number of unsent items (which may be 0). Otherwise nothing.
    [[nodiscard]] QCoro::Task<std::optional<int>> otherAccountData(QString accountId);

    // Writes since the last prune of this run (0 to 24).
    int writeCounter() const { return _writeCounter; }

private:
    Clock& clock() const { return _clock ? *_clock : Clock::instance(); }

    std::shared_ptr<CacheStore> _store;
    KeyValueBox& _box;
    Clock* _clock;
    std::vector<DeviceClearer> _deviceClearers;
    int _writeCounter = 0;
};

} // namespace qm
