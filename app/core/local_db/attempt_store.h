#pragma once
// AttemptStore: the only reader and writer of the two attempt tables, local_attempts and
// local_answers, over the device's database. Every statement binds its values; every write is
// its own committed transaction (the database runs WAL with synchronous=FULL), so when a write's
// task completes the row is on the disk.
//
//   qm::AttemptStore store(database);
//   co_await store.writeAnswer(u"a1"_s, u"q1"_s, u"opt-b"_s, std::nullopt, /*synced=*/false, now);
//   bool marked = co_await store.markSyncedIf(u"a1"_s, u"q1"_s, u"opt-b"_s, std::nullopt);
//   // false: the row no longer holds that value (a newer answer was written meanwhile)
//
// Use from the UI thread.
#include "app/core/local_db/app_database.h"
#include "app/core/local_db/local_tables.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

// One answer as the server holds it (a copy taken from the server's attempt).
struct ServerAnswer
{
    QString questionId;
    std::optional<QString> selectedOptionId;
    std::optional<QString> responseText;
};

class AttemptStore
{
public:
    static inline const QString inProgress = QStringLiteral("IN_PROGRESS");
    static inline const QString submitted = QStringLiteral("SUBMITTED");

    explicit AttemptStore(std::shared_ptr<AppDatabase> database);

    // local_attempts: insert or replace the row.
    [[nodiscard]] QCoro::Task<> mirrorAttempt(LocalAttempt attempt);
    [[nodiscard]] QCoro::Task<std::optional<LocalAttempt>> attempt(QString attemptId);
    // Sets the status of the row (nothing when there is none); answers whether a row changed.
    [[nodiscard]] QCoro::Task<bool> setStatus(QString attemptId, QString status);

    // Inserts each answer as synced, in one transaction, leaving every row the device already
    // holds for that (attempt, question) as it is; answers how many rows were added.
    [[nodiscard]] QCoro::Task<int> seedFromServer(QString attemptId, std::vector<ServerAnswer> answers,
                                                  QDateTime now);
    // Insert or replace of one answer with both answer columns as given.
    [[nodiscard]] QCoro::Task<> writeAnswer(QString attemptId, QString questionId,
                                            std::optional<QString> selectedOptionId,
                                            std::optional<QString> responseText, bool synced, QDateTime now);
    // Sets synced only while the row still holds exactly these answer columns; answers whether
    // it did (compare-and-set, so a late confirmation never marks a newer answer).
    [[nodiscard]] QCoro::Task<bool> markSyncedIf(QString attemptId, QString questionId,
                                                 std::optional<QString> selectedOptionId,
                                                 std::optional<QString> responseText);
    // Notes that the server refused these answer columns for good (`refusal`: its sentence),
    // only while the row still holds them unsynced; answers whether it did. A refused row stays
    // unsynced, but is no longer unsent: no replay sends it and no hand-in waits for it, until
    // a new write of the answer (which clears the refusal).
    [[nodiscard]] QCoro::Task<bool> markRefusedIf(QString attemptId, QString questionId,
                                                  std::optional<QString> selectedOptionId,
                                                  std::optional<QString> responseText, QString refusal);
    [[nodiscard]] QCoro::Task<std::optional<LocalAnswer>> answer(QString attemptId, QString questionId);
    // The attempt's rows ordered by question id; `unsyncedOnly`: those still to send (synced =
    // false and not refused).
    [[nodiscard]] QCoro::Task<std::vector<LocalAnswer>> answers(QString attemptId, bool unsyncedOnly = false);
    // How many rows are still to send (unsynced, not refused).
    [[nodiscard]] QCoro::Task<int> unsentCount(QString attemptId);
    // Deletes the attempt's rows still to send (refused rows stay); answers how many went.
    [[nodiscard]] QCoro::Task<int> dropUnsent(QString attemptId);
    // The ids of attempts in progress that hold rows still to send (what a restart has to send).
    [[nodiscard]] QCoro::Task<std::vector<QString>> attemptsWithUnsent();

private:
    std::shared_ptr<AppDatabase> _database;
};

} // namespace qm
