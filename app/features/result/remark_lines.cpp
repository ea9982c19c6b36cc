#include "app/features/result/remark_lines.h"

#include "app/core/common/time_labels.h"

#include <QDateTime>

#include <cmath>

namespace qm {

namespace {

const QString kRemarkRuling = QStringLiteral("RULING");
const QString kRemarkFix = QStringLiteral("FIX");

QString remarkTrimmed(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

} // namespace

QString remarkDate(const QDateTime& at) { return TimeLabels::pattern(at, QStringLiteral("d MMM")); }

std::optional<QString> rescoredLine(const qm::api::ScoreDto& score)
{
    if (!score.rescoredAt || !score.previousPointsAwarded) return std::nullopt;
    QString line = QStringLiteral("Was ") + QString::number(*score.previousPointsAwarded);
    if (score.pointsPossible) line += QStringLiteral("/") + QString::number(*score.pointsPossible);
    if (score.previousPercentage)
        line += QStringLiteral(" (") + QString::number(qint64(std::round(*score.previousPercentage))) +
                               QStringLiteral("%)");
    return line + QStringLiteral(" · re-marked ") + remarkDate(score.rescoredAt->toQDateTime()) +
                                 QStringLiteral(" after a corrected answer");
}

QString answerRemarkNote(const qm::api::AnswerRemarkDto& remark)
{
    const QString from = remarkTrimmed(remark.fromLabel);
    const QString to = remarkTrimmed(remark.toLabel);
    const std::optional<QString> date =
        remark.at ? std::optional<QString>(remarkDate(remark.at->toQDateTime())) : std::nullopt;
    const bool wasRight = remark.wasCorrect == true;
    const bool nowRight = remark.nowCorrect == true;
    if (from.isEmpty() || to.isEmpty()) {
        const QString opening = date
            ? QStringLiteral("Re-marked on ") + *date + QStringLiteral(": ") : QStringLiteral("Re-marked: ");
        return opening + (nowRight == wasRight
                          ? QStringLiteral("a correction to this question did not change your mark for it.")
                          : QStringLiteral("a correction to this question changed your score."));
    }
    const QString first =
        date ? QStringLiteral("Re-marked on ") + *date + QStringLiteral(".") : QStringLiteral("Re-marked.");
    const QString cause = remark.cause.value_or(QString());
    QString second;
    if (cause == kRemarkRuling)
        second = QStringLiteral("A student's dispute showed the answer was ") + to +
                                QStringLiteral(", not ") + from + QStringLiteral(", and an expert agreed.");
    else if (cause == kRemarkFix)
        second = QStringLiteral("A tutor found the answer was ") + to +
                                QStringLiteral(", not ") + from + QStringLiteral(", and an expert agreed.");
    else
        second = QStringLiteral("The answer was corrected from ") + from +
                                QStringLiteral(" to ") + to + QStringLiteral(".");
    QString third;
    if (!wasRight && nowRight)
        third = QStringLiteral("You chose ") + to + QStringLiteral(", so this question now counts as right.");
    else if (wasRight && !nowRight)
        third = QStringLiteral("You chose ") + from +
                               QStringLiteral(", so this question no longer counts as right.");
    else
        third = QStringLiteral("Your mark for it is the same.");
    return first + QStringLiteral(" ") + second + QStringLiteral(" ") + third;
}

std::optional<QString> handInLine(const qm::api::ScoreDto& score)
{
    const QString by = score.submittedBy.value_or(QString());
    if (by == QStringLiteral("TIME_UP"))
        return QStringLiteral("Time was up, so the answers saved were handed in.");
    if (by == QStringLiteral("TEST_ENDED"))
        return QStringLiteral("The test ended, so the answers saved were handed in.");
    return std::nullopt;
}

QString awaitingChipText(qint64 count)
{
    return QString::number(count) + QStringLiteral(" awaiting grading");
}

QString awaitingChipLabel(qint64 count)
{
    return QString::number(count) + QStringLiteral(" question") + (count == 1 ? QString()
                                                                              : QStringLiteral("s")) +
                                                                       QStringLiteral(" awaiting grading");
}

QString sectionBarLabel(const qm::api::SectionScoreDto& section)
{
    return section.name.value_or(QString()) +
           QStringLiteral(": ") + QString::number(section.pointsAwarded.value_or(0)) +
                          QStringLiteral(" of ") + QString::number(section.pointsPossible.value_or(0));
}

QString passageRangeLabel(qint64 lowest, qint64 highest)
{
    if (lowest == highest) return QStringLiteral("Question ") + QString::number(lowest);
    return QStringLiteral("Questions %1–%2").arg(lowest).arg(highest);
}

QString flashTodayLine(qint64 answered, qint64 streakDays)
{
    return QStringLiteral("%1 answered today · %2 %3 in a row")
                              .arg(answered)
                              .arg(streakDays)
                              .arg(streakDays == 1 ? QStringLiteral("day") : QStringLiteral("days"));
}

AnswerMark answerMarkOf(const qm::api::AnswerResultDto& answer)
{
    using Status = qm::api::AnswerResultDtoScoreStatusEnum;
    if (answer.scoreStatus == Status::UNSCORED || answer.scoreStatus == Status::PENDING)
        return AnswerMark::awaiting;
    if (answer.isCorrect == true) return AnswerMark::correct;
    if (answer.isCorrect == false) return AnswerMark::incorrect;
    return AnswerMark::notGraded;
}

QString answerMarkLabel(AnswerMark mark)
{
    switch (mark) {
    case AnswerMark::awaiting:
        return QStringLiteral("Awaiting grading");
    case AnswerMark::correct:
        return QStringLiteral("Correct");
    case AnswerMark::incorrect:
        return QStringLiteral("Incorrect");
    case AnswerMark::notGraded:
        return QStringLiteral("Not graded");
    }
    return {};
}

} // namespace qm
