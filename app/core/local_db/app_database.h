#pragma once
// AppDatabase: the device's one SQLite file ("quillmere_attempts.sqlite" in the per-user
// application-support folder), schema version 6 with seven tables and one index. It is the
// response cache's store (CacheStore) and the base of ChatStore and the outbox.
//
//   auto db = std::make_shared<qm::AppDatabase>();            // nothing touches the disk yet
//   int n = co_await db->run<int>([](qm::SqlConnection& c) { return c.execute(sql, values); });
//   co_await db->transaction<void>([](qm::SqlConnection& c) { ...several statements... });
//
// The first job finds the file (moving one left in the documents folder by earlier versions),
// opens it in WAL mode with synchronous=FULL and upgrades its schema; a failure there fails
// that job and the next job tries again. Jobs run one at a time on the database's own thread;
// a job is synchronous code over the connection, so a transaction is one job and nothing from
// outside can come between its statements. Nested transactions join the outer one.
// Use from the UI thread. Logger: "qm.localdb".
#include "app/core/cache/cache_store.h"
#include "app/core/local_db/local_tables.h"
#include "app/core/local_db/sql_worker.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace qm {

class AppDatabase : public CacheStore
{
public:
    static constexpr int schemaVersion = 7;
    static inline const QString fileName = QStringLiteral("quillmere_attempts.sqlite");

    struct Options
    {
        // The folder of the file; none: the application-support folder.
        QString supportDir;
        // Where earlier versions kept the file; none: the documents folder.
        QString documentsDir;
        // Called after each upgrade step with its number (tests: a throw stands for a crash).
        std::function<void(int step)> afterUpgradeStep;
    };

    AppDatabase();
    explicit AppDatabase(Options options);
    ~AppDatabase() override;

    // The file's path (decided when the object is made).
    QString path() const { return _path; }
    // True while there is no file to open: none at the path and none left in the documents
    // folder. Reading jobs would then find no rows, and the first job would make an empty file.
    bool noFileYet() const;

    template <class T>
    [[nodiscard]] QCoro::Task<T> run(std::function<T(SqlConnection&)> job)
    {
        return _worker->run<T>(std::move(job));
    }
    template <class T>
    [[nodiscard]] QCoro::Task<T> transaction(std::function<T(SqlConnection&)> job)
    {
        return runWithin<T>(&SqlConnection::transaction, std::move(job));
    }

    // A transaction that writes only copies of what the server holds: its commit does not wait
    // for the disk (SqlConnection::cacheTransaction). Never for the outbox or answers.
    template <class T>
    [[nodiscard]] QCoro::Task<T> cacheTransaction(std::function<T(SqlConnection&)> job)
    {
        return runWithin<T>(&SqlConnection::cacheTransaction, std::move(job));
    }

    // Whole-database operations of the device hand-over.
    [[nodiscard]] QCoro::Task<bool> holdsAnyUserData() override;
    [[nodiscard]] QCoro::Task<int> unsentWorkCount() override;
    [[nodiscard]] QCoro::Task<> wipeUserData() override;

    // The response cache's rows (table cached_responses).
    [[nodiscard]] QCoro::Task<std::optional<CacheRow>> select(QString key) override;
    [[nodiscard]] QCoro::Task<> upsert(QString key, QByteArray payload, QDateTime fetchedAt) override;
    [[nodiscard]] QCoro::Task<> remove(QString key) override;
    [[nodiscard]] QCoro::Task<> removeByKeyPrefix(QString keyPrefix) override;
    [[nodiscard]] QCoro::Task<> keepNewest(int count) override;

    // Synchronous pieces, public for the worker jobs and the tests.
    static void migrate(SqlConnection& c, const std::function<void(int)>& afterStep = {});
    // Moves the file and its companions from `documentsDir` to `supportPath`; never throws.
    static void moveFromDocuments(const QString& supportPath, const QString& documentsDir);

private:
    // `job` on the worker inside one of the connection's transactions (`within`).
    template <class T>
    [[nodiscard]] QCoro::Task<T> runWithin(void (SqlConnection::*within)(const std::function<void()>&),
                                           std::function<T(SqlConnection&)> job)
    {
        if constexpr (std::is_void_v<T>) {
            return _worker->run<void>(
                [within, job = std::move(job)](SqlConnection& c) { (c.*within)([&] { job(c); }); });
        } else {
            return _worker->run<T>([within, job = std::move(job)](SqlConnection& c) {
                std::optional<T> result;
                (c.*within)([&] { result.emplace(job(c)); });
                return std::move(*result);
            });
        }
    }
    QString _path;
    QString _documentsDir;
    std::unique_ptr<SqlWorker> _worker;
};

} // namespace qm
