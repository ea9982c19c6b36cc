#include "app/core/local_db/app_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcLocalDb, "qm.localdb", QtWarningMsg)

const QStringList& companionSuffixes()
{
    // Read by the database's thread too, which may outlive the process's static objects.
    static const QStringList& suffixes = *new QStringList{
        QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return suffixes;
}

// Upgrade steps, numbered for the test hook.
enum UpgradeStep {
    kCreateAll = 0,
    kCachedResponses = 2,
    kOutbox = 3,
    kOutboxColumns = 4,
    kChatTables = 5,
    kLastOpened = 6,
    kAnswerRefusal = 7
};

void openAt(SqlConnection& c, const QString& path, const QString& documentsDir,
            const std::function<void(int)>& afterStep)
{
    QFileInfo file(path);
    if (!file.exists()) {
        QDir().mkpath(file.absolutePath());
        if (!documentsDir.isEmpty()) AppDatabase::moveFromDocuments(path, documentsDir);
    }
    c.open(path);
    // WAL with FULL synchronisation: a commit returns only after the log is on the disk, so
    // whatever the client reports as saved survives a crash or a power cut.
    c.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    c.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    AppDatabase::migrate(c, afterStep);
}
} // namespace

AppDatabase::AppDatabase() : AppDatabase(Options{}) {}

AppDatabase::AppDatabase(Options options)
{
    QString support = options.supportDir;
    if (support.isEmpty()) support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString documents = options.documentsDir;
    if (documents.isEmpty()) documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    _path = QDir(support).filePath(fileName);
    _documentsDir = documents;
    const QString path = _path;
    auto afterStep = options.afterUpgradeStep;
    _worker = std::make_unique<SqlWorker>(
        [path, documents, afterStep](SqlConnection& c) { openAt(c, path, documents, afterStep); });
}

AppDatabase::~AppDatabase() = default;

bool AppDatabase::noFileYet() const
{
    if (QFileInfo::exists(_path)) return false;
    return _documentsDir.isEmpty() || !QFileInfo::exists(QDir(_documentsDir).filePath(fileName));
}

void AppDatabase::migrate(SqlConnection& c, const std::function<void(int)>& afterStep)
{
    const int old = c.userVersion();
    if (old == schemaVersion || old > schemaVersion) return; // a newer file is left as it is
    auto step = [&afterStep](int number) {
        if (afterStep) afterStep(number);
    };
    // Every step and the new version in one transaction: a crash leaves the old version whole.
    c.transaction([&] {
        if (old == 0) {
            for (const LocalTable* table : localdb::allTables()) {
                c.exec(table->createSql);
                if (table == &localdb::chatMessages()) c.exec(localdb::chatMessagesByChannelSql());
            }
            step(kCreateAll);
        } else {
            if (old < 2) {
                c.exec(localdb::cachedResponses().createSql);
                step(kCachedResponses);
            }
            if (old < 3) {
                c.exec(localdb::outboxMessages().createSql);
                step(kOutbox);
            }
            if (old == 3) {
                c.exec(QStringLiteral("ALTER TABLE \"outbox_messages\" ADD COLUMN ") +
                                      localdb::outboxReplyToIdColumn());
                c.exec(QStringLiteral("ALTER TABLE \"outbox_messages\" ADD COLUMN ") +
                                      localdb::outboxForwardedColumn());
                step(kOutboxColumns);
            }
            if (old < 5) {
                c.exec(localdb::chatChannels().createSql);
                c.exec(localdb::chatMessages().createSql);
                c.exec(localdb::chatMessagesByChannelSql());
                c.exec(localdb::chatSyncCursor().createSql);
                step(kChatTables);
            }
            if (old == 5) {
                c.exec(QStringLiteral("ALTER TABLE \"chat_channels\" ADD COLUMN ") +
                                      localdb::chatChannelsLastOpenedAtColumn());
                step(kLastOpened);
            }
            if (old <= 6) {
                c.exec(QStringLiteral("ALTER TABLE \"local_answers\" ADD COLUMN ") +
                                      localdb::localAnswersRefusalColumn());
                step(kAnswerRefusal);
            }
        }
        c.setUserVersion(schemaVersion);
    });
}

void AppDatabase::moveFromDocuments(const QString& supportPath, const QString& documentsDir)
{
    const QString source = QDir(documentsDir).filePath(fileName);
    if (!QFileInfo::exists(source)) return;
    // Copy every companion first; only when all copies exist are the sources deleted, so a
    // failure never splits the main file from its log.
    QStringList copied;
    QStringList sources;
    for (const QString& suffix : companionSuffixes()) {
        const QString from = source + suffix;
        if (!QFileInfo::exists(from)) continue;
        const QString to = supportPath + suffix;
        QFile::remove(to);
        if (!QFile::copy(from, to)) {
            qCWarning(lcLocalDb) << "Could not copy the database file" << from << "- it stays where it is";
            for (const QString& made : copied)
                QFile::remove(made);
            return;
        }
        copied << to;
        sources << from;
    }
    for (const QString& from : sources) {
        if (!QFile::remove(from)) qCWarning(lcLocalDb) << "Could not delete the moved database file" << from;
    }
}

QCoro::Task<bool> AppDatabase::holdsAnyUserData()
{
    return run<bool>([](SqlConnection& c) {
        for (const LocalTable* table : localdb::allTables()) {
            if (c.queryOne(QStringLiteral("SELECT 1 AS one FROM \"%1\" LIMIT 1").arg(table->name)))
                return true;
        }
        return false;
    });
}

QCoro::Task<int> AppDatabase::unsentWorkCount()
{
    return run<int>([](SqlConnection& c) {
        const auto outbox = c.queryOne(QStringLiteral("SELECT COUNT(local_id) AS n FROM outbox_messages"));
        // Answers of an attempt that is no longer in progress (handed in, abandoned, cancelled),
        // and answers the server refused for good, can never reach the server, so they are not
        // work that a hand-over would lose.
        static const QString countAnswers =
            QStringLiteral(
            "SELECT COUNT(question_id) AS n FROM local_answers WHERE synced = 0 AND refusal IS NULL AND NOT "
            "EXISTS (SELECT 1 FROM "
            "local_attempts WHERE local_attempts.id = local_answers.attempt_id AND local_attempts.status <> ?)");
        const auto answers = c.queryOne(countAnswers, {SqlValue(QStringLiteral("IN_PROGRESS"))});
        const qint64 a = outbox ? outbox->optionalInteger(QStringLiteral("n")).value_or(0) : 0;
        const qint64 b = answers ? answers->optionalInteger(QStringLiteral("n")).value_or(0) : 0;
        return int(a + b);
    });
}

QCoro::Task<> AppDatabase::wipeUserData()
{
    return transaction<void>([](SqlConnection& c) {
        for (const LocalTable* table : localdb::allTables())
            c.execute(QStringLiteral("DELETE FROM \"%1\"").arg(table->name));
    });
}

QCoro::Task<std::optional<CacheRow>> AppDatabase::select(QString key)
{
    return run<std::optional<CacheRow>>([key](SqlConnection& c) -> std::optional<CacheRow> {
        const auto row =
            c.queryOne(QStringLiteral("SELECT payload, fetched_at FROM cached_responses WHERE cache_key = ?"),
                                      {SqlValue(key)});
        if (!row) return std::nullopt;
        return CacheRow{row->bytes(QStringLiteral("payload")),
                                   localdb::fromStoredSeconds(row->integer(QStringLiteral("fetched_at")))};
    });
}

QCoro::Task<> AppDatabase::upsert(QString key, QByteArray payload, QDateTime fetchedAt)
{
    return run<void>([key, payload, fetchedAt](SqlConnection& c) {
        ColumnValues values;
        values.set(QStringLiteral("cache_key"), key)
                       .set(QStringLiteral("payload"), QString::fromUtf8(payload))
                                .set(QStringLiteral("fetched_at"), localdb::toStoredSeconds(fetchedAt));
        localsql::insertOrReplace(c, localdb::cachedResponses(), values);
    });
}

QCoro::Task<> AppDatabase::remove(QString key)
{
    return run<void>([key](SqlConnection& c) {
        c.execute(QStringLiteral("DELETE FROM cached_responses WHERE cache_key = ?"), {SqlValue(key)});
    });
}

QCoro::Task<> AppDatabase::removeByKeyPrefix(QString keyPrefix)
{
    return run<void>([keyPrefix](SqlConnection& c) {
        c.execute(QStringLiteral("DELETE FROM cached_responses WHERE substr(cache_key, 1, length(?)) = ?"),
                                 {SqlValue(keyPrefix), SqlValue(keyPrefix)});
    });
}

QCoro::Task<> AppDatabase::keepNewest(int count)
{
    return run<void>([count](SqlConnection& c) {
        c.execute(QStringLiteral("DELETE FROM cached_responses WHERE rowid NOT IN (SELECT rowid FROM cached_responses "
                                 "ORDER BY fetched_at DESC, rowid DESC LIMIT ?)"),
            {SqlValue(qint64(std::max(count, 0)))});
    });
}

} // namespace qm
