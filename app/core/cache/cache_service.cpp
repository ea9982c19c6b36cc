#include "app/core/cache/cache_service.h"

#include "app/core/session/storage_writes.h"

#include <QJsonValue>
#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <exception>

namespace qm {

Q_LOGGING_CATEGORY(lcCacheService, "qm.core.cache_service", QtWarningMsg)

CacheService::CacheService(std::shared_ptr<CacheStore> store, KeyValueBox& box, Clock* clock)
    : _store(std::move(store)), _box(box), _clock(clock)
{}

QString CacheService::userScope() const
{
    const QJsonValue stored = _box.get(userScopeKey);
    if (!stored.isString() || stored.toString().isEmpty()) return noUserScope;
    return stored.toString();
}

namespace {
// Logging stays out of coroutine frames (the logging macros hold file-local types).
void noteDeviceClearFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCInfo(lcCacheService) << "A device folder could not be cleared:" << e.what();
    } catch (...) {
        qCInfo(lcCacheService) << "A device folder could not be cleared";
    }
}
} // namespace

QCoro::Task<> CacheService::setUserScope(std::optional<QString> accountId)
{
    const QString next = (accountId && !accountId->isEmpty()) ? *accountId : noUserScope;
    if (next == userScope()) co_return;
    co_await clear();
    // Copy: a clearer added while these run does not invalidate the loop.
    const std::vector<DeviceClearer> clearers = _deviceClearers;
    for (const DeviceClearer& clearer : clearers) {
        try {
            co_await clearer();
        } catch (...) {
            noteDeviceClearFailure(std::current_exception());
        }
    }
    co_await StorageWrites::write(_box, userScopeKey, next);
}

void CacheService::addDeviceClearer(DeviceClearer clearer)
{
    if (clearer) _deviceClearers.push_back(std::move(clearer));
}

QCoro::Task<> CacheService::clear() { co_await _store->wipeUserData(); }

QString CacheService::makeKey(const QString& scope, const QString& path, const Query& query)
{
    QString key = scope + QLatin1Char('|') + path;
    if (query.isEmpty()) return key;
    QStringList pairs;
    pairs.reserve(query.size());
    for (const auto& [name, value] : query)
        pairs.append(name + QLatin1Char('=') + value);
    std::sort(pairs.begin(), pairs.end());
    key += QLatin1Char('?') + pairs.join(QLatin1Char('&'));
    return key;
}

QString CacheService::keyFor(const QString& path, const Query& query) const
{
    return makeKey(userScope(), path, query);
}

QCoro::Task<std::optional<CachedPayload>> CacheService::read(QString key)
{
    const std::optional<CacheRow> row = co_await _store->select(key);
    if (!row) co_return std::nullopt;
    const qint64 ageMs = row->fetchedAt.msecsTo(clock().now());
    co_return CachedPayload{row->payload, std::chrono::milliseconds(ageMs), row->fetchedAt};
}

QCoro::Task<> CacheService::write(QString key, QByteArray json)
{
    co_await _store->upsert(std::move(key), std::move(json), clock().now());
    ++_writeCounter;
    if (_writeCounter >= writesPerPrune) {
        _writeCounter = 0;
        co_await prune();
    }
}

QCoro::Task<> CacheService::remove(QString key) { co_await _store->remove(std::move(key)); }

QCoro::Task<> CacheService::invalidatePrefix(QString pathPrefix)
{
    co_await _store->removeByKeyPrefix(userScope() + QLatin1Char('|') + pathPrefix);
}

QCoro::Task<> CacheService::prune() { co_await _store->keepNewest(maxRows); }

QCoro::Task<std::optional<int>> CacheService::otherAccountData(QString accountId)
{
    const QString stored = userScope();
    if (stored == noUserScope || stored == accountId) co_return std::nullopt;
    const bool holds = co_await _store->holdsAnyUserData();
    if (!holds) co_return std::nullopt;
    const int unsent = co_await _store->unsentWorkCount();
    co_return unsent;
}

} // namespace qm
