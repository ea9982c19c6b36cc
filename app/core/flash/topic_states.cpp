#include "app/core/flash/topic_states.h"

#include "app/core/common/time_labels.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace qm::flash {

namespace {

constexpr qint64 kTopicSecondsPerDay = 24 * 3600;
constexpr qint64 kTopicLastWeekdayAhead = 6;
constexpr qint64 kTopicMicrosPerSecond = 1000000;

const QString kTopicPreparing = QStringLiteral("PREPARING");
const QString kTopicReady = QStringLiteral("READY");
const QString kTopicPassed = QStringLiteral("PASSED");

// A wall time already shifted to the school's clock (held as UTC), in a pattern, unconverted.
QString topicFormatted(const QDateTime& utc, const QString& pattern)
{
    return TimeLabels::pattern(utc.date(), utc.time(), pattern);
}

QDateTime topicUtcMidnight(const QDate& date) { return QDateTime(date, QTime(0, 0), QTimeZone::utc()); }

QString topicStateOf(const FlashTopicStateDto& state) { return state.state.value_or(QString()); }

QString topicStateWord(const QString& state)
{
    if (state == kTopicPreparing) return QStringLiteral("Preparing");
    if (state == kTopicReady) return QStringLiteral("Ready");
    if (state == kTopicPassed) return QStringLiteral("Passed");
    return {};
}

qint64 topicPassMarkOf(const std::optional<FlashTopicStateDto>& state)
{
    if (!state || !state->topicTest || !state->topicTest->passMark) return defaultPassMark;
    return *state->topicTest->passMark;
}

QString topicTrimmed(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

// `day` and `today` are UTC midnights.
QString topicWordOn(const QDateTime& day, const QDateTime& today, bool withDate)
{
    const qint64 n = today.secsTo(day) / kTopicSecondsPerDay; // truncated toward zero
    if (n <= 0) return QStringLiteral("today");
    if (n == 1) return QStringLiteral("tomorrow");
    if (n <= kTopicLastWeekdayAhead)
        return topicFormatted(day, withDate ? QStringLiteral("EEEE d MMM") : QStringLiteral("EEEE"));
    return topicFormatted(day, QStringLiteral("EEE d MMM"));
}

QString topicWhereInFlash(const std::optional<QString>& subjectName)
{
    const QString name = topicTrimmed(subjectName);
    if (name.isEmpty()) return QStringLiteral("in your Flash");
    return QStringLiteral("in your ") + name + QStringLiteral(" Flash");
}

QString topicBackAtReadyMark()
{
    return QStringLiteral("when you're back at %1 of %2.").arg(readyMark).arg(lastTenSize);
}

} // namespace

QString toString(TopicTestStep step)
{
    static const char* const names[] = {"none", "passed", "waitsForWholeTopic", "composing", "resume",
                                        "held", "retake", "retakeClosed",       "start",     "sitNow"};
    return QStringLiteral("TopicTestStep.") + QString::fromLatin1(names[int(step)]);
}

QDateTime lagosClock(Instant t) { return t.toQDateTime().toUTC().addSecs(homeZoneOffsetSeconds); }

QDateTime lagosDay(Instant t) { return topicUtcMidnight(lagosClock(t).date()); }

QDateTime dateDay(const Date& d) { return topicUtcMidnight(QDate(d.year, d.month, d.day)); }

QString dayWord(Instant t, Instant now) { return topicWordOn(lagosDay(t), lagosDay(now), false); }

QString dayWordWithDate(Instant t, Instant now) { return topicWordOn(lagosDay(t), lagosDay(now), true); }

QString dateWord(const Date& d, Instant now) { return topicWordOn(dateDay(d), lagosDay(now), false); }

QString dayTime(Instant t) { return topicFormatted(lagosClock(t), QStringLiteral("EEE HH:mm")); }

QString percentText(std::optional<double> p)
{
    const double value = p.value_or(0.0);
    return QString::number(qint64(std::floor(value))) + QStringLiteral("%");
}

bool isLatestSitting(std::optional<Instant> satAt, const std::optional<FlashTopicStateDto>& state)
{
    if (!satAt || !state || !state->topicTest || !state->topicTest->lastSatAt) return false;
    const qint64 apart = std::llabs(satAt->micros - state->topicTest->lastSatAt->micros);
    return apart <= latestSittingSeconds * kTopicMicrosPerSecond;
}

bool reminderDue(const FlashTopicStateDto& state, Instant now)
{
    if (topicStateOf(state) != kTopicPassed || !state.nextReminderOn) return false;
    return dateDay(*state.nextReminderOn) <= lagosDay(now);
}

QString topicChipLabel(const FlashTopicStateDto& state)
{
    const QString current = topicStateOf(state);
    QString base;
    if (current == kTopicPreparing)
        base = QStringLiteral("Preparing %1/%2").arg(state.recentRight.value_or(0)).arg(lastTenSize);
    else if (current == kTopicReady || current == kTopicPassed)
        base = topicStateWord(current);
    else
        base = QStringLiteral("Not taught");
    if (state.remarkChange && state.remarkChange->previousState) {
        const QString previous = *state.remarkChange->previousState;
        const QString word = topicStateWord(previous);
        if (previous != current && !word.isEmpty()) return base + QStringLiteral(" · was ") + word;
    }
    return base;
}

QString lastTenLine(const FlashTopicStateDto& state)
{
    const qint64 answered = state.recentAnswered.value_or(0);
    if (answered <= 0) return QStringLiteral("Not answered yet in today's Flash");
    if (answered < lastTenSize) return QString::number(answered) + QStringLiteral(" answered so far");
    return QStringLiteral("%1 of your last %2 right").arg(state.recentRight.value_or(0)).arg(lastTenSize);
}

QString meterLine(const FlashTopicStateDto& state)
{
    if (topicStateOf(state) == kTopicPreparing) {
        if (state.recentRight.value_or(0) > readyMark - 1 && state.recentSittings.value_or(0) < 2)
            return QStringLiteral("One more day's Flash to be Ready");
        if (state.recentAnswered.value_or(0) > lastTenSize - 1)
            return QStringLiteral("Ready at %1 right").arg(readyMark);
    }
    return lastTenLine(state);
}

LastTenCounts lastTenDots(const FlashTopicStateDto& state)
{
    const int answered = int(std::clamp<qint64>(state.recentAnswered.value_or(0), 0, lastTenSize));
    const int right = int(std::clamp<qint64>(state.recentRight.value_or(0), 0, answered));
    return LastTenCounts{lastTenSize - answered, right, answered - right};
}

QString passedLine(const FlashTopicStateDto& state, Instant now)
{
    if (reminderDue(state, now)) return QStringLiteral("Reminder due today: it's in today's Flash.");
    QStringList parts;
    if (state.passedAt) {
        const QString date = topicFormatted(lagosClock(*state.passedAt), QStringLiteral("EEE d MMM"));
        if (state.topicTest && state.topicTest->lastPercentage)
            parts << QStringLiteral("Passed with ") + percentText(state.topicTest->lastPercentage) +
                                    QStringLiteral(" on ") + date;
        else
            parts << QStringLiteral("Passed on ") + date;
    }
    if (state.nextReminderOn)
        parts << QStringLiteral("next reminder ") +
                                topicFormatted(dateDay(*state.nextReminderOn), QStringLiteral("EEE d MMM"));
    if (parts.isEmpty()) return QStringLiteral("Passed");
    return parts.join(QStringLiteral(" · "));
}

std::optional<QString> remarkLine(const FlashTopicStateDto& state)
{
    if (!state.remarkChange) return std::nullopt;
    const auto& remark = *state.remarkChange;
    const QString cause = remark.questionNumber
        ? QStringLiteral("a correction to question ") + QString::number(*remark.questionNumber)
        : QStringLiteral("a corrected answer");
    QString sentence;
    if (remark.previousPercent && remark.newPercent)
        sentence = QStringLiteral("Your topic test changed from ") + percentText(remark.previousPercent) +
                                  QStringLiteral(" to ") + percentText(remark.newPercent) +
                                                 QStringLiteral(" after ") + cause + QStringLiteral(".");
    else
        sentence = QStringLiteral("Your topic test was re-marked after ") + cause + QStringLiteral(".");
    if (topicStateOf(state) == kTopicPassed) return QStringLiteral("You passed. ") + sentence;
    if (remark.previousState.value_or(QString()) == kTopicPassed)
        return sentence +
               QStringLiteral(" It is under the ") + QString::number(topicPassMarkOf(state)) +
                   QStringLiteral("% pass mark now. Retake it whenever you like; there is no waiting time.");
    return sentence;
}

TopicTestStep topicTestStep(const FlashTopicStateDto& state)
{
    const QString current = topicStateOf(state);
    if (current == kTopicPassed) return TopicTestStep::passed;
    if (current != kTopicPreparing && current != kTopicReady) return TopicTestStep::none;
    if (state.subtopicsOnly.value_or(false)) return TopicTestStep::waitsForWholeTopic;
    if (!state.topicTest || !state.topicTest->topicTestId) return TopicTestStep::composing;
    const auto& test = *state.topicTest;
    if (test.openAttemptId) return TopicTestStep::resume;
    const bool retake = test.nextIsRetake.value_or(false);
    if (test.heldUntil && !retake) return TopicTestStep::held;
    const bool canStart = test.canStart.value_or(false);
    if (retake) return canStart ? TopicTestStep::retake : TopicTestStep::retakeClosed;
    if (!canStart) return TopicTestStep::none;
    return current == kTopicReady ? TopicTestStep::start : TopicTestStep::sitNow;
}

QString heldButton(const FlashTopicTestStateDto& test)
{
    if (!test.heldUntil) return QStringLiteral("Not open yet");
    return (test.tutorChecking.value_or(false) ? QStringLiteral("Opens by ") : QStringLiteral("Opens ")) +
            dayTime(*test.heldUntil);
}

QString heldLine(const FlashTopicTestStateDto& test)
{
    const QString when = test.heldUntil ? dayTime(*test.heldUntil) : QStringLiteral("soon");
    if (test.tutorChecking.value_or(false))
        return QStringLiteral("Your tutor is checking this test. It opens by ") + when + QStringLiteral(".");
    return QStringLiteral("This test opens on ") + when + QStringLiteral(".");
}

QString retakeLine(const FlashTopicTestStateDto& test, Instant now)
{
    QString line;
    if (test.lastPercentage)
        line += QStringLiteral("Last score ") + percentText(test.lastPercentage) +
                               QStringLiteral(", the pass mark is ") +
                                              QString::number(test.passMark.value_or(defaultPassMark)) +
                                              QStringLiteral("%. ");
    if (test.retakeOpensAt)
        line += QStringLiteral("Your retake opens ") + dayWordWithDate(*test.retakeOpensAt, now) +
                               QStringLiteral(", or sooner ");
    else
        line += QStringLiteral("Your retake opens ");
    return line + topicBackAtReadyMark();
}

QString heldSummaryTitle(qint64 count, bool hasTutor, bool mayCheck)
{
    if (!hasTutor && !mayCheck)
        return QStringLiteral("This subject has no tutor, so nobody is checking its topic tests");
    const QString waits = count == 1 ? QStringLiteral("1 topic test waits")
                                     : QString::number(count) + QStringLiteral(" topic tests wait");
    return waits + (mayCheck ? QStringLiteral(" for your check") : QStringLiteral(" for the tutor's check"));
}

QString heldSummaryBody(std::optional<Instant> firstOpens)
{
    QString body = QStringLiteral("Each opens to students by itself 24 hours after it was drawn.");
    if (firstOpens) body += QStringLiteral(" The first opens ") + dayTime(*firstOpens) + QStringLiteral(".");
    return body;
}

TopicTestOutcome topicTestOutcome(Instant now, std::optional<double> percentage, std::optional<Instant> satAt,
                                  const std::optional<QString>& subjectName,
                                  const std::optional<FlashTopicStateDto>& state, const QString& topicTitle)
{
    const qint64 passMark = topicPassMarkOf(state);
    const bool passed = percentage && *percentage >= double(passMark);
    const bool latest = isLatestSitting(satAt, state);
    const QString where = topicWhereInFlash(subjectName);
    const QString current = state ? topicStateOf(*state) : QString();
    TopicTestOutcome outcome;
    outcome.passed = passed;
    if (passed) {
        outcome.title = QStringLiteral("Passed: ") + topicTitle + QStringLiteral(" is done.");
        if (latest && state->nextReminderOn && current == kTopicPassed) {
            const bool usualGap = !state->reminderGapDays || *state->reminderGapDays == usualReminderGapDays;
            outcome.body = (usualGap ? QStringLiteral("Reminders from ") : QStringLiteral("Next reminder ")) +
                            dateWord(*state->nextReminderOn, now) +
                            QStringLiteral(", ") + where + QStringLiteral(".");
        } else {
            outcome.body =
                QStringLiteral("It comes back now and then as a reminder ") + where + QStringLiteral(".");
        }
        return outcome;
    }
    outcome.title = percentText(percentage) + QStringLiteral(": the pass mark is ") +
                                                             QString::number(passMark) + QStringLiteral("%.");
    if (!state)
        outcome.body = QStringLiteral("Your topics show when the retake opens.");
    else if (current == kTopicPassed)
        outcome.body = QStringLiteral("You passed ") + topicTitle + QStringLiteral(" on a later sitting.");
    else if (!latest)
        outcome.body = QStringLiteral("This was an earlier sitting. Your topics show where you stand now.");
    else if (!state->topicTest || !state->topicTest->retakeOpensAt)
        outcome.body = QStringLiteral("Your retake is open: a fresh paper, from your topics.");
    else
        outcome.body = QStringLiteral("Your retake opens ") + dayWord(*state->topicTest->retakeOpensAt, now) +
            QStringLiteral(", or sooner when your Flash on ") + topicTitle +
                           QStringLiteral(" is back at %1 of %2.").arg(readyMark).arg(lastTenSize);
    return outcome;
}

std::optional<QString> recommendedStartMessage(const qm::api::FlashSessionDto& session,
                                               const std::optional<QString>& subjectName)
{
    const QString subject = topicTrimmed(subjectName);
    const QString name = subject.isEmpty() ? QStringLiteral("today's Flash")
                                           : QStringLiteral("today's ") + subject + QStringLiteral(" Flash");
    QString capitalised = name;
    capitalised[0] = capitalised[0].toUpper();
    QString message;
    if (session.resumed.value_or(false)) {
        message = QStringLiteral("Picking up ") + name + QStringLiteral(" where you left off.");
    } else {
        const qint64 reminders = session.reminderCount.value_or(0);
        if (reminders >= 1) {
            const QString phrase = reminders == 1
                ? QStringLiteral("1 of them a reminder from a topic you passed")
                : QString::number(reminders) + QStringLiteral(" of them reminders from topics you passed");
            if (session.questionCount)
                message = capitalised + QStringLiteral(": ") + QString::number(*session.questionCount) +
                                                       QStringLiteral(" questions, ") + phrase +
                                                                      QStringLiteral(".");
            else
                message = capitalised + QStringLiteral(": ") + phrase + QStringLiteral(".");
        }
    }
    const QString note = topicTrimmed(session.note);
    if (!note.isEmpty()) message = message.isEmpty() ? note : message + QStringLiteral(" ") + note;
    if (message.isEmpty()) return std::nullopt;
    return message;
}

QString customStartLabel(qint64 count, const QString& difficulty)
{
    if (difficulty == QStringLiteral("ANY")) return QStringLiteral("Start %1 questions").arg(count);
    return QStringLiteral("Start %1 %2 questions").arg(count).arg(difficulty.toLower());
}

std::vector<std::pair<QString, SubjectChipKind>> subjectChips(const qm::api::FlashTodaySubjectDto& subject)
{
    std::vector<std::pair<QString, SubjectChipKind>> chips;
    const qint64 preparing = subject.preparing.value_or(0);
    const qint64 ready = subject.ready.value_or(0);
    const qint64 reminders = subject.remindersDue.value_or(0);
    if (preparing > 0)
        chips.emplace_back(QStringLiteral("%1 preparing").arg(preparing), SubjectChipKind::preparing);
    if (ready > 0) chips.emplace_back(QStringLiteral("%1 ready").arg(ready), SubjectChipKind::ready);
    if (reminders > 0)
        chips.emplace_back(QStringLiteral("%1 %2").arg(reminders).arg(
            reminders == 1 ? QStringLiteral("reminder") : QStringLiteral("reminders")),
            SubjectChipKind::reminder);
    return chips;
}

QString nothingLine(const std::optional<QString>& line)
{
    QString text = topicTrimmed(line);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (text.isEmpty()) text = QStringLiteral("Nothing recommended today");
    return text + QStringLiteral(". Read ahead with Custom Flash.");
}

QString readyBannerTitle(const qm::api::FlashTodaySubjectDto& subject)
{
    QString name = topicTrimmed(subject.title);
    if (name.isEmpty()) name = QStringLiteral("this subject");
    const qint64 ready = subject.ready.value_or(0);
    if (ready < 2) return QStringLiteral("You're ready for a topic test in ") + name;
    return QStringLiteral("You're ready for %1 topic tests in ").arg(ready) + name;
}

qint64 readyTopicCount(const std::optional<qm::api::FlashTodayDto>& today)
{
    if (!today || !today->items) return 0;
    qint64 ready = 0;
    for (const auto& subject : *today->items)
        ready += subject.ready.value_or(0);
    return ready;
}

std::optional<QString> readyTopicsLine(const std::optional<qm::api::FlashTodayDto>& today)
{
    const qint64 ready = readyTopicCount(today);
    if (ready <= 0) return std::nullopt;
    if (ready == 1) return QStringLiteral("1 topic ready for its test");
    return QStringLiteral("%1 topics ready for their tests").arg(ready);
}

} // namespace qm::flash
