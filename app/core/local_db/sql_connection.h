#pragma once
// SqlConnection: one SQLite connection with a cache of prepared statements. Every value is
// bound as a parameter; rows come back as SqlRow (values by column name). Used only on the
// database worker's thread (see sql_worker.h); AppDatabase hands it to the jobs it runs.
//
//   conn.exec(u"CREATE TABLE t (a TEXT)"_s);
//   conn.execute(u"INSERT INTO t (a) VALUES (?)"_s, {SqlValue(u"x"_s)});
//   std::vector<SqlRow> rows = conn.query(u"SELECT a FROM t WHERE a = ?"_s, {SqlValue(u"x"_s)});
//   conn.transaction([&] { ...statements... });   // nested calls join the outer transaction
//
// Failures throw SqlError with SQLite's message and the statement.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

class SqlError : public std::runtime_error
{
public:
    explicit SqlError(const QString& message, int code = 0);
    int code() const { return _code; }

private:
    int _code;
};

// NULL, INTEGER, REAL, TEXT or BLOB.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

inline SqlValue sqlNull() { return SqlValue{}; }
SqlValue sqlText(const std::optional<QString>& text);
SqlValue sqlInt(const std::optional<qint64>& number);
inline SqlValue sqlBool(bool value) { return SqlValue{qint64(value ? 1 : 0)}; }

// One result row: the values with the names of the result columns.
class SqlRow
{
public:
    SqlRow(std::shared_ptr<const QStringList> names, std::vector<SqlValue> values);

    bool has(const QString& column) const { return index(column) >= 0; }
    const SqlValue& at(const QString& column) const;
    bool isNull(const QString& column) const;
    // Typed reads; a NULL in a required read throws SqlError naming the column.
    QString text(const QString& column) const;
    std::optional<QString> optionalText(const QString& column) const;
    qint64 integer(const QString& column) const;
    std::optional<qint64> optionalInteger(const QString& column) const;
    QByteArray bytes(const QString& column) const;

private:
    int index(const QString& column) const;
    std::shared_ptr<const QStringList> _names;
    std::vector<SqlValue> _values;
};

class SqlConnection
{
public:
    SqlConnection();
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens (creating) the file; throws SqlError.
    void open(const QString& path);
    void close();
    bool isOpen() const { return _db != nullptr; }

    // Runs statements without parameters or results (DDL, pragmas); several may be joined by ";".
    void exec(const QString& sql);
    // Runs one statement with bound parameters; answers the number of rows changed.
    int execute(const QString& sql, const std::vector<SqlValue>& params = {});
    // Runs one query with bound parameters.
    std::vector<SqlRow> query(const QString& sql, const std::vector<SqlValue>& params = {});
    std::optional<SqlRow> queryOne(const QString& sql, const std::vector<SqlValue>& params = {});
    // Calls `each` per result row without keeping them (large reads).
    void forEach(const QString& sql, const std::vector<SqlValue>& params,
                 const std::function<void(const SqlRow&)>& each);

    // One statement prepared once for many runs in a loop (bulk writes): each value is bound on
    // its own, text straight from UTF-8 bytes, and run() steps it to its end. The statement is the
    // connection's cached one for this SQL; it stays usable while the connection is open.
    class Statement
    {
    public:
        Statement& bindText(int index, const char* utf8, qsizetype size);
        Statement& bindText(int index, const QByteArray& utf8)
        {
            return bindText(index, utf8.constData(), utf8.size());
        }
        Statement& bindInteger(int index, qint64 value);
        // Steps to the end and resets; answers the number of rows changed.
        int run();

    private:
        friend class SqlConnection;
        Statement(SqlConnection& connection, sqlite3_stmt* statement, QString sql)
            : _connection(connection), _statement(statement), _sql(std::move(sql))
        {}
        SqlConnection& _connection;
        sqlite3_stmt* _statement;
        QString _sql;
    };
    Statement statement(const QString& sql);

    // Runs `block` in a transaction (BEGIN IMMEDIATE ... COMMIT). Inside another transaction it
    // joins that one: its work commits or rolls back with the outermost. A block that throws
    // rolls back the whole transaction, also when an outer block catches the failure.
    void transaction(const std::function<void()>& block);
    // The same for a transaction that writes only copies of what the server holds (chat pages,
    // receipts): its commit does not wait for the disk (synchronous=NORMAL under the write-ahead
    // log, for this commit alone). A power cut may lose it and the later such commits, never the
    // file's consistency nor an earlier commit; the next commit at the connection's own level syncs
    // the log with these frames in it. The connection's level is back when it returns, also after
    // a failure. Inside another transaction it joins that one, which commits at its own level.
    void cacheTransaction(const std::function<void()>& block);
    bool inTransaction() const { return _depth > 0; }

    int userVersion();
    void setUserVersion(int version);

    sqlite3* handle() const { return _db; }

private:
    sqlite3_stmt* prepared(const QString& sql);
    void bindAll(sqlite3_stmt* statement, const std::vector<SqlValue>& params, const QString& sql);
    [[noreturn]] void fail(const QString& what, int code) const;

    sqlite3* _db = nullptr;
    std::map<QString, sqlite3_stmt*> _statements;
    int _depth = 0;
    bool _rollbackOnly = false;
};

} // namespace qm
