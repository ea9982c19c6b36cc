#include "app/core/local_db/attempt_store.h"

namespace qm {

namespace {

const QString kSelectAnswers =
    QStringLiteral(
    "SELECT attempt_id, question_id, selected_option_id, response_text, synced, updated_at, refusal "
    "FROM local_answers WHERE attempt_id = ? ORDER BY question_id");
const QString kSelectUnsynced =
    QStringLiteral(
    "SELECT attempt_id, question_id, selected_option_id, response_text, synced, updated_at, refusal "
    "FROM local_answers WHERE attempt_id = ? AND synced = 0 AND refusal IS NULL ORDER BY question_id");
const QString kSelectAnswer =
    QStringLiteral(
    "SELECT attempt_id, question_id, selected_option_id, response_text, synced, updated_at, refusal "
    "FROM local_answers WHERE attempt_id = ? AND question_id = ?");
const QString kReplaceAnswer = QStringLiteral(
    "INSERT OR REPLACE INTO local_answers (attempt_id, question_id, selected_option_id, response_text, "
    "synced, updated_at) VALUES (?, ?, ?, ?, ?, ?)");
const QString kSeedAnswer = QStringLiteral(
    "INSERT OR IGNORE INTO local_answers (attempt_id, question_id, selected_option_id, response_text, "
    "synced, updated_at) VALUES (?, ?, ?, ?, 1, ?)");
const QString kMarkSyncedIf =
    QStringLiteral(
    "UPDATE local_answers SET synced = 1, refusal = NULL WHERE attempt_id = ? AND question_id = ? "
    "AND selected_option_id IS ? AND response_text IS ?");
const QString kMarkRefusedIf =
    QStringLiteral(
    "UPDATE local_answers SET refusal = ? WHERE attempt_id = ? AND question_id = ? AND synced = 0 "
    "AND selected_option_id IS ? AND response_text IS ?");
// Answers the server refused for good stay: it will take none of them, and the student's value
// is kept on the device.
const QString kDropUnsent =
    QStringLiteral("DELETE FROM local_answers WHERE attempt_id = ? AND synced = 0 AND refusal IS NULL");
const QString kUnsentCount = QStringLiteral(
    "SELECT COUNT(question_id) AS n FROM local_answers WHERE attempt_id = ? AND synced = 0 AND refusal IS NULL");
const QString kSelectAttempt = QStringLiteral(
    "SELECT id, test_id, space_id, status, time_limit_seconds, started_at FROM local_attempts WHERE id = ?");
const QString kSetStatus = QStringLiteral("UPDATE local_attempts SET status = ? WHERE id = ?");
const QString kAttemptsWithUnsent = QStringLiteral(
    "SELECT DISTINCT attempt_id FROM local_answers WHERE synced = 0 AND refusal IS NULL AND NOT EXISTS (SELECT 1 FROM "
    "local_attempts WHERE local_attempts.id = local_answers.attempt_id AND local_attempts.status <> ?) "
    "ORDER BY attempt_id");

std::vector<LocalAnswer> readAnswers(SqlConnection& c, const QString& sql, const QString& attemptId)
{
    std::vector<LocalAnswer> out;
    for (const SqlRow& row : c.query(sql, {SqlValue(attemptId)}))
        out.push_back(LocalAnswer::read(row));
    return out;
}

} // namespace

AttemptStore::AttemptStore(std::shared_ptr<AppDatabase> database) : _database(std::move(database)) {}

QCoro::Task<> AttemptStore::mirrorAttempt(LocalAttempt attempt)
{
    return _database->run<void>([attempt](SqlConnection& c) {
        ColumnValues values;
        values.set(QStringLiteral("id"), attempt.id)
                       .set(QStringLiteral("test_id"), attempt.testId)
                                .set(QStringLiteral("space_id"), attempt.spaceId)
                                         .set(QStringLiteral("status"), attempt.status)
                                                  .set(QStringLiteral("time_limit_seconds"),
                                                                      sqlInt(attempt.timeLimitSeconds))
                                                           .set(QStringLiteral("started_at"),
                                                               localdb::toStoredSeconds(attempt.startedAt));
        localsql::insertOrReplace(c, localdb::localAttempts(), values);
    });
}

QCoro::Task<std::optional<LocalAttempt>> AttemptStore::attempt(QString attemptId)
{
    return _database->run<std::optional<LocalAttempt>>(
        [attemptId](SqlConnection& c) -> std::optional<LocalAttempt> {
            const auto row = c.queryOne(kSelectAttempt, {SqlValue(attemptId)});
            if (!row) return std::nullopt;
            return LocalAttempt::read(*row);
        });
}

QCoro::Task<bool> AttemptStore::setStatus(QString attemptId, QString status)
{
    return _database->run<bool>([attemptId, status](SqlConnection& c) {
        return c.execute(kSetStatus, {SqlValue(status), SqlValue(attemptId)}) > 0;
    });
}

QCoro::Task<int> AttemptStore::seedFromServer(QString attemptId, std::vector<ServerAnswer> answers,
                                              QDateTime now)
{
    return _database->transaction<int>([attemptId, answers, now](SqlConnection& c) {
        int added = 0;
        const qint64 at = localdb::toStoredSeconds(now);
        for (const ServerAnswer& answer : answers) {
            added += c.execute(kSeedAnswer, {SqlValue(attemptId), SqlValue(answer.questionId),
                                             sqlText(answer.selectedOptionId), sqlText(answer.responseText),
                                             SqlValue(at)});
        }
        return added;
    });
}

QCoro::Task<> AttemptStore::writeAnswer(QString attemptId, QString questionId,
                                        std::optional<QString> selectedOptionId,
                                        std::optional<QString> responseText, bool synced, QDateTime now)
{
    return _database->run<void>([=](SqlConnection& c) {
        c.execute(kReplaceAnswer,
                  {SqlValue(attemptId), SqlValue(questionId), sqlText(selectedOptionId),
                   sqlText(responseText), sqlBool(synced), SqlValue(localdb::toStoredSeconds(now))});
    });
}

QCoro::Task<bool> AttemptStore::markSyncedIf(QString attemptId, QString questionId,
                                             std::optional<QString> selectedOptionId,
                                             std::optional<QString> responseText)
{
    return _database->run<bool>([=](SqlConnection& c) {
        return c.execute(kMarkSyncedIf, {SqlValue(attemptId), SqlValue(questionId), sqlText(selectedOptionId),
                                         sqlText(responseText)}) > 0;
    });
}

QCoro::Task<bool> AttemptStore::markRefusedIf(QString attemptId, QString questionId,
                                              std::optional<QString> selectedOptionId,
                                              std::optional<QString> responseText, QString refusal)
{
    return _database->run<bool>([=](SqlConnection& c) {
        return c.execute(kMarkRefusedIf, {SqlValue(refusal), SqlValue(attemptId), SqlValue(questionId),
                                          sqlText(selectedOptionId), sqlText(responseText)}) > 0;
    });
}

QCoro::Task<std::optional<LocalAnswer>> AttemptStore::answer(QString attemptId, QString questionId)
{
    return _database->run<std::optional<LocalAnswer>>(
        [attemptId, questionId](SqlConnection& c) -> std::optional<LocalAnswer> {
            const auto row = c.queryOne(kSelectAnswer, {SqlValue(attemptId), SqlValue(questionId)});
            if (!row) return std::nullopt;
            return LocalAnswer::read(*row);
        });
}

QCoro::Task<std::vector<LocalAnswer>> AttemptStore::answers(QString attemptId, bool unsyncedOnly)
{
    return _database->run<std::vector<LocalAnswer>>([attemptId, unsyncedOnly](SqlConnection& c) {
        return readAnswers(c, unsyncedOnly ? kSelectUnsynced : kSelectAnswers, attemptId);
    });
}

QCoro::Task<int> AttemptStore::unsentCount(QString attemptId)
{
    return _database->run<int>([attemptId](SqlConnection& c) {
        const auto row = c.queryOne(kUnsentCount, {SqlValue(attemptId)});
        return row ? int(row->optionalInteger(QStringLiteral("n")).value_or(0)) : 0;
    });
}

QCoro::Task<int> AttemptStore::dropUnsent(QString attemptId)
{
    return _database->run<int>(
        [attemptId](SqlConnection& c) { return c.execute(kDropUnsent, {SqlValue(attemptId)}); });
}

QCoro::Task<std::vector<QString>> AttemptStore::attemptsWithUnsent()
{
    return _database->run<std::vector<QString>>([](SqlConnection& c) {
        std::vector<QString> ids;
        for (const SqlRow& row : c.query(kAttemptsWithUnsent, {SqlValue(AttemptStore::inProgress)}))
            ids.push_back(row.text(QStringLiteral("attempt_id")));
        return ids;
    });
}

} // namespace qm
