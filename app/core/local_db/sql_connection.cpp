#include "app/core/local_db/sql_connection.h"

#include <sqlite3.h>

namespace qm {

namespace {
// How long a statement waits for another process holding the file (never ours: one connection).
constexpr int kBusyTimeoutMs = 5000;
} // namespace

SqlError::SqlError(const QString& message, int code) : std::runtime_error(message.toStdString()), _code(code)
{}

SqlValue sqlText(const std::optional<QString>& text)
{
    if (!text) return SqlValue{};
    return SqlValue{*text};
}

SqlValue sqlInt(const std::optional<qint64>& number)
{
    if (!number) return SqlValue{};
    return SqlValue{*number};
}

SqlRow::SqlRow(std::shared_ptr<const QStringList> names, std::vector<SqlValue> values)
    : _names(std::move(names)), _values(std::move(values))
{}

int SqlRow::index(const QString& column) const { return int(_names->indexOf(column)); }

const SqlValue& SqlRow::at(const QString& column) const
{
    const int i = index(column);
    if (i < 0) throw SqlError(QStringLiteral("No column %1 in the result").arg(column));
    return _values[std::size_t(i)];
}

bool SqlRow::isNull(const QString& column) const
{
    return std::holds_alternative<std::monostate>(at(column));
}

std::optional<QString> SqlRow::optionalText(const QString& column) const
{
    const SqlValue& value = at(column);
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    if (const auto* number = std::get_if<qint64>(&value)) return QString::number(*number);
    if (const auto* real = std::get_if<double>(&value)) return QString::number(*real);
    if (const auto* blob = std::get_if<QByteArray>(&value)) return QString::fromUtf8(*blob);
    return std::nullopt;
}

QString SqlRow::text(const QString& column) const
{
    auto value = optionalText(column);
    if (!value) throw SqlError(QStringLiteral("Column %1 is NULL").arg(column));
    return *value;
}

std::optional<qint64> SqlRow::optionalInteger(const QString& column) const
{
    const SqlValue& value = at(column);
    if (const auto* number = std::get_if<qint64>(&value)) return *number;
    if (const auto* real = std::get_if<double>(&value)) return qint64(*real);
    if (const auto* text = std::get_if<QString>(&value)) {
        bool ok = false;
        const qint64 parsed = text->toLongLong(&ok);
        if (ok) return parsed;
        throw SqlError(QStringLiteral("Column %1 is not a number").arg(column));
    }
    if (std::holds_alternative<QByteArray>(value))
        throw SqlError(QStringLiteral("Column %1 is not a number").arg(column));
    return std::nullopt;
}

qint64 SqlRow::integer(const QString& column) const
{
    auto value = optionalInteger(column);
    if (!value) throw SqlError(QStringLiteral("Column %1 is NULL").arg(column));
    return *value;
}

QByteArray SqlRow::bytes(const QString& column) const
{
    const SqlValue& value = at(column);
    if (const auto* blob = std::get_if<QByteArray>(&value)) return *blob;
    if (const auto* text = std::get_if<QString>(&value)) return text->toUtf8();
    if (std::holds_alternative<std::monostate>(value))
        throw SqlError(QStringLiteral("Column %1 is NULL").arg(column));
    return optionalText(column)->toUtf8();
}

SqlConnection::SqlConnection() = default;

SqlConnection::~SqlConnection() { close(); }

void SqlConnection::open(const QString& path)
{
    close();
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        if (db) sqlite3_close_v2(db);
        throw SqlError(QStringLiteral("Cannot open %1: %2").arg(path, message), rc);
    }
    _db = db;
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(_db, 1);
}

void SqlConnection::close()
{
    for (auto& [sql, statement] : _statements)
        sqlite3_finalize(statement);
    _statements.clear();
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _depth = 0;
    _rollbackOnly = false;
}

void SqlConnection::fail(const QString& what, int code) const
{
    const QString message = _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("not open");
    throw SqlError(QStringLiteral("%1: %2").arg(message, what), code);
}

void SqlConnection::exec(const QString& sql)
{
    if (!_db) throw SqlError(QStringLiteral("The database is not open"));
    char* error = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(_db, text.constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw SqlError(QStringLiteral("%1: %2").arg(message, sql), rc);
    }
}

sqlite3_stmt* SqlConnection::prepared(const QString& sql)
{
    if (!_db) throw SqlError(QStringLiteral("The database is not open"));
    if (auto found = _statements.find(sql); found != _statements.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                      &statement, nullptr);
    if (rc != SQLITE_OK) fail(sql, rc);
    _statements.emplace(sql, statement);
    return statement;
}

void SqlConnection::bindAll(sqlite3_stmt* statement, const std::vector<SqlValue>& params, const QString& sql)
{
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != int(params.size()))
        throw SqlError(
            QStringLiteral("%1 values for %2 parameters: %3").arg(params.size()).arg(expected).arg(sql));
    for (int i = 0; i < expected; ++i) {
        const SqlValue& value = params[std::size_t(i)];
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::monostate>(value)) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (const auto* number = std::get_if<qint64>(&value)) {
            rc = sqlite3_bind_int64(statement, i + 1, *number);
        } else if (const auto* real = std::get_if<double>(&value)) {
            rc = sqlite3_bind_double(statement, i + 1, *real);
        } else if (const auto* text = std::get_if<QString>(&value)) {
            const QByteArray utf8 = text->toUtf8();
            rc = sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else if (const auto* blob = std::get_if<QByteArray>(&value)) {
            rc = sqlite3_bind_blob(statement, i + 1, blob->constData(), int(blob->size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) fail(sql, rc);
    }
}

int SqlConnection::execute(const QString& sql, const std::vector<SqlValue>& params)
{
    sqlite3_stmt* statement = prepared(sql);
    bindAll(statement, params, sql);
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        sqlite3_reset(statement);
        fail(sql, rc);
    }
    sqlite3_reset(statement);
    return sqlite3_changes(_db);
}

SqlConnection::Statement SqlConnection::statement(const QString& sql)
{
    return Statement(*this, prepared(sql), sql);
}

SqlConnection::Statement& SqlConnection::Statement::bindText(int index, const char* utf8, qsizetype size)
{
    const int rc = sqlite3_bind_text(_statement, index, utf8, int(size), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) _connection.fail(_sql, rc);
    return *this;
}

SqlConnection::Statement& SqlConnection::Statement::bindInteger(int index, qint64 value)
{
    const int rc = sqlite3_bind_int64(_statement, index, value);
    if (rc != SQLITE_OK) _connection.fail(_sql, rc);
    return *this;
}

int SqlConnection::Statement::run()
{
    int rc = sqlite3_step(_statement);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(_statement);
    sqlite3_reset(_statement);
    if (rc != SQLITE_DONE) _connection.fail(_sql, rc);
    return sqlite3_changes(_connection._db);
}

void SqlConnection::forEach(const QString& sql, const std::vector<SqlValue>& params,
                            const std::function<void(const SqlRow&)>& each)
{
    sqlite3_stmt* statement = prepared(sql);
    bindAll(statement, params, sql);
    const int columns = sqlite3_column_count(statement);
    auto names = std::make_shared<QStringList>();
    for (int c = 0; c < columns; ++c)
        names->append(QString::fromUtf8(sqlite3_column_name(statement, c)));
    std::shared_ptr<const QStringList> shared = names;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<SqlValue> values;
        values.reserve(std::size_t(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                values.emplace_back(qint64(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                values.emplace_back(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                values.emplace_back(QString::fromUtf8(text, sqlite3_column_bytes(statement, c)));
                break;
            }
            case SQLITE_BLOB: {
                const auto* blob = static_cast<const char*>(sqlite3_column_blob(statement, c));
                values.emplace_back(QByteArray(blob, sqlite3_column_bytes(statement, c)));
                break;
            }
            default:
                values.emplace_back(std::monostate{});
            }
        }
        try {
            each(SqlRow(shared, std::move(values)));
        } catch (...) {
            sqlite3_reset(statement);
            throw;
        }
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(statement);
        fail(sql, rc);
    }
    sqlite3_reset(statement);
}

std::vector<SqlRow> SqlConnection::query(const QString& sql, const std::vector<SqlValue>& params)
{
    std::vector<SqlRow> rows;
    forEach(sql, params, [&rows](const SqlRow& row) { rows.push_back(row); });
    return rows;
}

std::optional<SqlRow> SqlConnection::queryOne(const QString& sql, const std::vector<SqlValue>& params)
{
    auto rows = query(sql, params);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

void SqlConnection::transaction(const std::function<void()>& block)
{
    if (_depth > 0) {
        ++_depth;
        try {
            block();
        } catch (...) {
            --_depth;
            _rollbackOnly = true;
            throw;
        }
        --_depth;
        return;
    }
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    _depth = 1;
    _rollbackOnly = false;
    try {
        block();
        if (_rollbackOnly)
            throw SqlError(QStringLiteral("A nested transaction failed; everything is rolled back"));
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        _depth = 0;
        _rollbackOnly = false;
        if (sqlite3_get_autocommit(_db) == 0) {
            try {
                exec(QStringLiteral("ROLLBACK"));
            } catch (...) {}
        }
        throw;
    }
    _depth = 0;
}

void SqlConnection::cacheTransaction(const std::function<void()>& block)
{
    if (_depth > 0) {
        transaction(block);
        return;
    }
    // 0 OFF, 1 NORMAL, 2 FULL, 3 EXTRA; a connection already at NORMAL or below stays as it is.
    const auto row = queryOne(QStringLiteral("PRAGMA synchronous"));
    const qint64 level = row ? row->integer(QStringLiteral("synchronous")) : 1;
    if (level <= 1) {
        transaction(block);
        return;
    }
    const QString restore = QStringLiteral("PRAGMA synchronous = %1").arg(level);
    exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    try {
        transaction(block);
    } catch (...) {
        try {
            exec(restore);
        } catch (...) {}
        throw;
    }
    exec(restore);
}

int SqlConnection::userVersion()
{
    auto row = queryOne(QStringLiteral("PRAGMA user_version"));
    return row ? int(row->integer(QStringLiteral("user_version"))) : 0;
}

void SqlConnection::setUserVersion(int version)
{
    exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

} // namespace qm
