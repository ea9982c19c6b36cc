#pragma once
// CacheStore: where the response cache keeps its saved answers, and the few whole-database
// operations it needs. The local database implements it over its table `cached_responses`
// (cache_key text unique, payload text, fetched_at date-time, with the row number); until that
// lands, and in tests, MemoryCacheStore keeps the rows in memory.
//
//   auto store = std::make_shared<qm::MemoryCacheStore>();
//   co_await store->upsert(u"u1|/api/v1/courses"_s, R"({"items":[]})", now);
//   std::optional<qm::CacheRow> row = co_await store->select(u"u1|/api/v1/courses"_s);
//
// Rules an implementation keeps:
//   - upsert replaces a row with the same key; the new row counts as the newest row (it gets
//     a new, highest row number, as SQLite's INSERT OR REPLACE does);
//   - removeByKeyPrefix matches the key's start exactly and case-sensitively: a SQL
//     implementation binds the prefix as a parameter and escapes the LIKE wildcards ('%', '_'
//     and its escape character) or compares substr(cache_key, 1, length(?)) instead;
//   - keepNewest(n) keeps the n rows with the newest fetched_at (on equal times the higher row
//     number counts as newer) and deletes the others, whatever their key;
//   - wipeUserData, holdsAnyUserData and unsentWorkCount speak for the whole local database
//     (every table, not only the cache).
// Failures are thrown; the response cache logs and ignores them. Use from the UI thread (a SQL
// implementation runs its statements on its own worker).
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>

namespace qm {

struct CacheRow
{
    QByteArray payload;  // the answer's JSON text
    QDateTime fetchedAt; // when it was saved
};

class CacheStore
{
public:
    virtual ~CacheStore() = default;

    [[nodiscard]] virtual QCoro::Task<std::optional<CacheRow>> select(QString key) = 0;
    [[nodiscard]] virtual QCoro::Task<> upsert(QString key, QByteArray payload, QDateTime fetchedAt) = 0;
    [[nodiscard]] virtual QCoro::Task<> remove(QString key) = 0;
    [[nodiscard]] virtual QCoro::Task<> removeByKeyPrefix(QString keyPrefix) = 0;
    [[nodiscard]] virtual QCoro::Task<> keepNewest(int count) = 0;

    // Deletes every row of every table of the local database, in one transaction.
    [[nodiscard]] virtual QCoro::Task<> wipeUserData() = 0;
    // Whether any table of the local database holds a row.
    [[nodiscard]] virtual QCoro::Task<bool> holdsAnyUserData() = 0;
    // Outbox messages plus local test answers not yet synced.
    [[nodiscard]] virtual QCoro::Task<int> unsentWorkCount() = 0;
};

// The in-memory store. Besides the cache rows it models the rest of the local database by two
// numbers (otherRows, unsentWork) and can be told to fail, for tests of the failure paths.
class MemoryCacheStore : public CacheStore
{
public:
    [[nodiscard]] QCoro::Task<std::optional<CacheRow>> select(QString key) override;
    [[nodiscard]] QCoro::Task<> upsert(QString key, QByteArray payload, QDateTime fetchedAt) override;
    [[nodiscard]] QCoro::Task<> remove(QString key) override;
    [[nodiscard]] QCoro::Task<> removeByKeyPrefix(QString keyPrefix) override;
    [[nodiscard]] QCoro::Task<> keepNewest(int count) override;
    [[nodiscard]] QCoro::Task<> wipeUserData() override;
    [[nodiscard]] QCoro::Task<bool> holdsAnyUserData() override;
    [[nodiscard]] QCoro::Task<int> unsentWorkCount() override;

    // What the store holds, for inspection.
    int size() const { return static_cast<int>(_rows.size()); }
    bool contains(const QString& key) const { return _rows.count(key) > 0; }
    QStringList keys() const;

    // Rows of the other tables of the local database; unsent work among them.
    int otherRows = 0;
    int unsentWork = 0;

    // When set, the matching operations throw std::runtime_error("cache store failure").
    bool failReads = false;   // select
    bool failWrites = false;  // upsert, keepNewest
    bool failDeletes = false; // remove, removeByKeyPrefix
    bool failWipe = false;    // wipeUserData

private:
    struct Row
    {
        CacheRow row;
        std::uint64_t number = 0;
    };
    std::map<QString, Row> _rows;
    std::uint64_t _nextNumber = 1;
};

} // namespace qm
