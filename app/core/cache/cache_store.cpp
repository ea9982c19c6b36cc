#include "app/core/cache/cache_store.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace qm {

namespace {
void failMemoryStoreIf(bool fail)
{
    if (fail) throw std::runtime_error("cache store failure");
}
} // namespace

QCoro::Task<std::optional<CacheRow>> MemoryCacheStore::select(QString key)
{
    failMemoryStoreIf(failReads);
    const auto found = _rows.find(key);
    if (found == _rows.end()) co_return std::nullopt;
    // A named copy: QCoro moves from a non-const lvalue of another type handed to co_return.
    CacheRow copy = found->second.row;
    co_return copy;
}

QCoro::Task<> MemoryCacheStore::upsert(QString key, QByteArray payload, QDateTime fetchedAt)
{
    failMemoryStoreIf(failWrites);
    _rows[key] = Row{CacheRow{std::move(payload), std::move(fetchedAt)}, _nextNumber++};
    co_return;
}

QCoro::Task<> MemoryCacheStore::remove(QString key)
{
    failMemoryStoreIf(failDeletes);
    _rows.erase(key);
    co_return;
}

QCoro::Task<> MemoryCacheStore::removeByKeyPrefix(QString keyPrefix)
{
    failMemoryStoreIf(failDeletes);
    std::erase_if(_rows, [&keyPrefix](const auto& entry) { return entry.first.startsWith(keyPrefix); });
    co_return;
}

QCoro::Task<> MemoryCacheStore::keepNewest(int count)
{
    failMemoryStoreIf(failWrites);
    if (static_cast<int>(_rows.size()) <= count) co_return;
    // Newest first: later fetched_at, then higher row number.
    std::vector<std::tuple<qint64, std::uint64_t, QString>> order;
    order.reserve(_rows.size());
    for (const auto& [key, row] : _rows)
        order.emplace_back(row.row.fetchedAt.toMSecsSinceEpoch(), row.number, key);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) > std::tie(std::get<0>(b), std::get<1>(b));
    });
    for (std::size_t i = static_cast<std::size_t>(std::max(count, 0)); i < order.size(); ++i)
        _rows.erase(std::get<2>(order[i]));
    co_return;
}

QCoro::Task<> MemoryCacheStore::wipeUserData()
{
    failMemoryStoreIf(failWipe);
    _rows.clear();
    otherRows = 0;
    unsentWork = 0;
    co_return;
}

QCoro::Task<bool> MemoryCacheStore::holdsAnyUserData() { co_return !_rows.empty() || otherRows > 0; }

QCoro::Task<int> MemoryCacheStore::unsentWorkCount() { co_return unsentWork; }

QStringList MemoryCacheStore::keys() const
{
    QStringList out;
    for (const auto& entry : _rows)
        out.append(entry.first);
    return out;
}

} // namespace qm
