#pragma once
// Topic-state wording: every sentence, chip label and small figure that tells a student where a
// topic stands in Flash. Pure functions over the flash models and the present time; they keep
// nothing, call nothing and never fail on a missing field (an absent value reads as the default
// each function names).
//
//   qm::flash::readyTopicsLine(today);                          // "3 topics ready for their tests"
//   qm::flash::topicChipLabel(state);                           // "Preparing 6/10", "Ready · was Passed"
//   qm::flash::topicTestOutcome(now, 72.0, satAt, u"Biology"_s, state, u"Cells"_s);
//   qm::flash::dayWord(retakeOpensAt, now);                     // "today", "tomorrow", "Thursday"
//
// Days and clock times are those of a fixed zone one hour ahead of UTC (the service's home
// zone), whatever the device's own zone, and every pattern is formatted in US English.
#include "quillmere_api_client/model/flash_session_dto.h"
#include "quillmere_api_client/model/flash_today_dto.h"
#include "quillmere_api_client/model/flash_today_subject_dto.h"
#include "quillmere_api_client/model/flash_topic_state_dto.h"
#include "quillmere_api_client/model/flash_topic_test_state_dto.h"
#include "quillmere_api_client/src/date.h"
#include "quillmere_api_client/src/instant.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace qm::flash {

// The meter covers the last 10 answers; 8 right of them makes a topic ready (the server alone
// decides; the texts quote these numbers).
inline constexpr int lastTenSize = 10;
inline constexpr int readyMark = 8;
inline constexpr int defaultPassMark = 80;
// A sitting is the latest when it lies within this many seconds of the topic test's last one.
inline constexpr qint64 latestSittingSeconds = 60;
// The service's home zone, as an offset from UTC.
inline constexpr qint64 homeZoneOffsetSeconds = 3600;
// "Reminders from" is said for the usual gap between reminders.
inline constexpr qint64 usualReminderGapDays = 3;

// What a topic test sitting came to, for the result page's banner.
struct TopicTestOutcome
{
    bool passed = false;
    QString title;
    QString body;
    friend bool operator==(const TopicTestOutcome&, const TopicTestOutcome&) = default;
};

enum class TopicTestStep {
    none,
    passed,
    waitsForWholeTopic,
    composing,
    resume,
    held,
    retake,
    retakeClosed,
    start,
    sitNow,
};
// "TopicTestStep." and the value's name.
QString toString(TopicTestStep step);

enum class SubjectChipKind { preparing, ready, reminder };

// The ten dots of the meter: empty, right and wrong ones (they add up to 10).
struct LastTenCounts
{
    int empty = lastTenSize;
    int right = 0;
    int wrong = 0;
    friend bool operator==(const LastTenCounts&, const LastTenCounts&) = default;
};

using qm::api::Date;
using qm::api::FlashTopicStateDto;
using qm::api::FlashTopicTestStateDto;
using qm::api::Instant;

// --- The fixed clock
// `t` as the wall clock of the home zone (a UTC date-time whose fields read as that clock).
QDateTime lagosClock(Instant t);
// The home-zone day of `t`, as a UTC midnight.
QDateTime lagosDay(Instant t);
// A calendar day as the UTC midnight of that day.
QDateTime dateDay(const Date& d);

// --- Day words
// "today" (also for a past day), "tomorrow", the weekday's name up to 6 days ahead, else
// "Thu 11 Jun".
QString dayWord(Instant t, Instant now);
// The same with the date after the weekday's name ("Wednesday 10 Jun").
QString dayWordWithDate(Instant t, Instant now);
QString dateWord(const Date& d, Instant now);
// "Thu 09:30" on the home zone's clock.
QString dayTime(Instant t);
// The floor of `p` and "%" (0% when absent).
QString percentText(std::optional<double> p);

// --- One topic
bool isLatestSitting(std::optional<Instant> satAt, const std::optional<FlashTopicStateDto>& state);
bool reminderDue(const FlashTopicStateDto& state, Instant now);
QString topicChipLabel(const FlashTopicStateDto& state);
QString meterLine(const FlashTopicStateDto& state);
QString lastTenLine(const FlashTopicStateDto& state);
LastTenCounts lastTenDots(const FlashTopicStateDto& state);
QString passedLine(const FlashTopicStateDto& state, Instant now);
std::optional<QString> remarkLine(const FlashTopicStateDto& state);
TopicTestStep topicTestStep(const FlashTopicStateDto& state);

// --- Topic tests
QString heldButton(const FlashTopicTestStateDto& test);
QString heldLine(const FlashTopicTestStateDto& test);
QString retakeLine(const FlashTopicTestStateDto& test, Instant now);
QString heldSummaryTitle(qint64 count, bool hasTutor, bool mayCheck);
QString heldSummaryBody(std::optional<Instant> firstOpens);
TopicTestOutcome topicTestOutcome(Instant now, std::optional<double> percentage, std::optional<Instant> satAt,
                                  const std::optional<QString>& subjectName,
                                  const std::optional<FlashTopicStateDto>& state, const QString& topicTitle);

// --- Today's Flash
std::optional<QString> recommendedStartMessage(const qm::api::FlashSessionDto& session,
                                               const std::optional<QString>& subjectName);
QString customStartLabel(qint64 count, const QString& difficulty);
std::vector<std::pair<QString, SubjectChipKind>> subjectChips(const qm::api::FlashTodaySubjectDto& subject);
QString nothingLine(const std::optional<QString>& line);
QString readyBannerTitle(const qm::api::FlashTodaySubjectDto& subject);

// The topics ready for their tests over today's subjects (absent counts as 0).
qint64 readyTopicCount(const std::optional<qm::api::FlashTodayDto>& today);
// None when no topic is ready.
std::optional<QString> readyTopicsLine(const std::optional<qm::api::FlashTodayDto>& today);

} // namespace qm::flash
