#pragma once
// The types of the attempt service that its callers (the test player, the result page) see:
// the failures it raises and the outcomes it answers.
#include "quillmere_api_client/model/score_dto.h"

#include <QMap>
#include <QString>

#include <optional>
#include <stdexcept>

namespace qm {

// The server answered "TIME_UP" to a save: the attempt's time is over. The attempt's unsent
// answers have been dropped from the device; `droppedAnswers` says how many.
class AttemptTimeUpException : public std::runtime_error
{
public:
    explicit AttemptTimeUpException(QString attemptId, int droppedAnswers = 0);
    const QString& attemptId() const { return _attemptId; }
    int droppedAnswers() const { return _droppedAnswers; }
    // "AttemptTimeUpException(" + attempt id + ")".
    QString text() const;

private:
    QString _attemptId;
    int _droppedAnswers;
};

// An answer could not be written to the device's database: nothing was sent, and the player
// shows `message` ("Could not save on this device") instead of a spinning indicator.
class AnswerNotStoredError : public std::runtime_error
{
public:
    static inline const QString sentence = QStringLiteral("Could not save on this device");

    explicit AnswerNotStoredError(QString cause);
    QString message() const { return sentence; }
    // What the database said (for the log, never shown).
    const QString& cause() const { return _cause; }

private:
    QString _cause;
};

// A voluntary hand-in found answers that are still not on the server after the replay; the
// attempt was not handed in.
class UnsentAnswersError : public std::runtime_error
{
public:
    explicit UnsentAnswersError(int count);
    int count() const { return _count; }
    // "1 answer is not saved yet. Check your connection and try again." (or "N answers are ...").
    QString message() const;

private:
    int _count;
};

// The outcome of one save of an answer.
struct AnswerSave
{
    bool onServer = false; // the server holds the answer (or settled it with its own final one)
    // The server refused this answer for good, in its own words: it is kept on the device, not
    // sent again, and no hand-in waits for it.
    std::optional<QString> refusal;
    bool operator==(const AnswerSave&) const = default;
};

// The outcome of one flash answer.
struct FlashAnswer
{
    bool saved = false;          // the answer reached the server or was settled by it
    std::optional<bool> correct; // the server's verdict; none when it gave none
    bool kept = false;           // refused: the question already has a final answer
    std::optional<QString> refusal; // refused for good, as for AnswerSave
    bool operator==(const FlashAnswer&) const = default;
};

// The result of an attempt and the vetting status of each question.
struct AttemptResult
{
    qm::api::ScoreDto score;
    QMap<QString, QString> vettingStatusByQuestion;
};

// A hand-in at the end of the time: the result, and how many of the student's answers did not
// reach the server (dropped when the server said the time was over, or still unsent).
struct TimeUpHandIn
{
    qm::api::ScoreDto score;
    int answersNotSaved = 0;
};

} // namespace qm
