#pragma once
// The wording of the taught-topics page: its explainers, the questions it asks before an
// operation, who ticked what and when, and the lines of a class topic test. Pure functions.
//
//   qm::taught::whoAndWhen(u"Sam Okafor"_s, tickedAt);      // "Sam Okafor, 2 Nov"
//   qm::taught::tickedTopics(3);                             // "the 3 topics you've ticked"
//   qm::taught::checkLines(test, hasTutor);                  // the chip and line of its check
#include "quillmere_api_client/model/flash_class_topic_test_dto.h"
#include "quillmere_api_client/src/instant.h"
#include "widgets/qm_tones.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qm::taught {

using qm::api::FlashClassTopicTestDto;
using qm::api::Instant;

// The explainer: an optional lead in semi-bold, then the rest.
struct Explainer
{
    QString lead;
    QString text;
    QString whole() const { return lead.isEmpty() ? text : lead + text; }
};

// A question the page asks before an operation.
struct Question
{
    QString title;
    QString body;
    QString confirm;
};

// The check state of a drawn topic test: a chip in a tone, a text beside the chip, a line below.
struct CheckLines
{
    QString chip;
    QMStatusTone tone = QMStatusTone::neutral;
    QString beside; // empty: nothing beside the chip
    QString line;   // empty: no line below
};

// The page's facts an explainer or a question reads.
struct PageFacts
{
    bool taughtOnly = false;
    bool allTopics = false;
    bool anyTicked = false;
    bool planActive = false;
    bool statesEnabled = false;
    std::optional<qint64> tickedTopicCount{};
    std::optional<QString> title{};
};

// None when both are none; else the name, then the day in local time ("2 Nov"), joined by ", ".
std::optional<QString> whoAndWhen(const std::optional<QString>& who, const std::optional<Instant>& when);
// " Ticking a whole topic also draws ..." with topic states on and no active plan, else empty.
QString topicTestLine(const PageFacts& facts);
// "the topics you've ticked" while the count is unknown, else "the 3 topics you've ticked".
QString tickedTopics(std::optional<qint64> count);
Explainer explainer(const PageFacts& facts);
// The All topics card's subtitle.
QString allTopicsSubtitle(bool on, const std::optional<QString>& by, const std::optional<Instant>& at);
// "2 subtopics", "1 subtopic".
QString subtopicCountTitle(qsizetype count);

// --- Questions
Question firstTickQuestion(const PageFacts& facts);
Question untickQuestion(const std::optional<QString>& topicTitle);
Question clearQuestion();
Question allTopicsQuestion(bool on, const PageFacts& facts);
Question redrawQuestion(const FlashClassTopicTestDto& test);

// --- A class topic test
// "Topic test · 10 questions" and what may still change.
QString topicTestHeadline(const FlashClassTopicTestDto& test);
// None for a check status without lines (none, or an unknown one).
std::optional<CheckLines> checkLines(const FlashClassTopicTestDto& test, bool hasTutor);
// The sentence about the tutor for a user who may not change the paper; none when not shown.
std::optional<QString> tutorOnlyLine(const FlashClassTopicTestDto& test, bool hasTutor);
// "Topic test" followed by what it holds, "Drawing ..." and the partly-ticked line.
inline const QString composingLine = QStringLiteral("Drawing the topic test… pull down to refresh.");
inline const QString partlyTickedLine =
    QStringLiteral("The topic test is drawn when you tick the whole topic.");

} // namespace qm::taught
