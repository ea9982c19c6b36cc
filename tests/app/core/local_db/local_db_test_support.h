#pragma once
// Shared pieces of the local database and chat tests: running a task to its end, a database in
// a temporary folder, and raw SQLite access for fixtures of older file versions.
#include "app/core/local_db/app_database.h"

#include "task_probe.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace qm::dbtest {

// Runs a task to its end (turning the event loop, at most 10 s) and gives its value or throws.
template <class T>
T finish(QCoro::Task<T> task)
{
    const auto probe = qm::testing::watch(std::move(task));
    if (!qm::testing::spinUntil([&] { return probe->done; }, 10000))
        throw std::runtime_error("the task did not finish");
    if (probe->error) std::rethrow_exception(probe->error);
    if constexpr (!std::is_void_v<T>) return std::move(*probe->value);
}

// Raw SQL on a file, outside our layer: fixtures and inspection.
class RawFile
{
public:
    explicit RawFile(const QString& path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &_db) != SQLITE_OK)
            throw std::runtime_error("cannot open fixture");
    }
    ~RawFile() { sqlite3_close(_db); }
    void exec(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql);
        }
    }
    // The first column of the first row as text ("" for none or NULL).
    std::string scalar(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_db));
        std::string out;
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return out;
    }
    int version() { return std::stoi(scalar("PRAGMA user_version")); }
    bool hasTable(const std::string& name)
    {
        return scalar("SELECT name FROM sqlite_master WHERE name = '" + name + "'") == name;
    }
    bool hasColumn(const std::string& table, const std::string& column)
    {
        return scalar("SELECT name FROM pragma_table_info('" + table + "') WHERE name = '" + column + "'") ==
               column;
    }

private:
    sqlite3* _db = nullptr;
};

// A database in a fresh temporary folder ("support" and "documents" beneath it).
class TempDatabase
{
public:
    TempDatabase() : TempDatabase(AppDatabase::Options{}) {}
    explicit TempDatabase(AppDatabase::Options options)
    {
        if (options.supportDir.isEmpty()) options.supportDir = supportDir();
        if (options.documentsDir.isEmpty()) options.documentsDir = documentsDir();
        _options = options;
        db = std::make_shared<AppDatabase>(options);
    }
    QString supportDir() const { return _dir.filePath(QStringLiteral("support")); }
    QString documentsDir() const { return _dir.filePath(QStringLiteral("documents")); }
    QString path() const { return QDir(supportDir()).filePath(AppDatabase::fileName); }
    // A new AppDatabase over the same folders (a restart).
    void reopen(std::function<void(int)> afterStep = {})
    {
        db.reset();
        auto options = _options;
        options.afterUpgradeStep = std::move(afterStep);
        db = std::make_shared<AppDatabase>(options);
    }
    void close() { db.reset(); }

    std::shared_ptr<AppDatabase> db;

private:
    QTemporaryDir _dir;
    AppDatabase::Options _options;
};

} // namespace qm::dbtest
