#pragma once
// The words and numbers the test player shows, as plain functions so the screen's wording is
// tested without a window: the countdown, the hand-in question, section headers, passage
// headings and markers, option letters.
//
//   qm::PlayerTexts::timerLabel(std::chrono::seconds(3 * 3600 + 5 * 60 + 9));   // "3:05:09"
//   qm::PlayerTexts::submitQuestion(3, 1);
//   // "You have 3 unanswered questions and 1 flagged for review. Submit anyway?"
#include "quillmere_api_client/model/attempt_question_dto_options_inner.h"
#include "quillmere_api_client/model/test_section_dto.h"

#include <QColor>
#include <QRgb>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace qm {

// The player's state colours: the same meaning on every part of it.
namespace playerColors {
inline constexpr QRgb attention = 0xFFE0A100; // flagged, not synced, last minute, short sections
inline constexpr QRgb done = 0xFF1E9E5A;      // answered, saved, right
inline constexpr QRgb current = 0xFF2F6FED;   // the question in view
} // namespace playerColors

struct PlayerTexts
{
    // The countdown turns to its warning look at this many whole seconds or fewer.
    static constexpr qint64 warningSeconds = 60;

    // "Untimed" without a duration; "mm:ss" under an hour, else "h:mm:ss" (whole seconds).
    static QString timerLabel(std::optional<std::chrono::milliseconds> remaining);
    static bool timerWarning(std::optional<std::chrono::milliseconds> remaining);
    // "Time remaining " and the label.
    static QString timerSpoken(std::optional<std::chrono::milliseconds> remaining);

    // The title of the player's app bar in either layout.
    static QString answeredTitle(int answered, int count);
    static QString positionTitle(int index, int count);

    // The text of the hand-in question for these counts.
    static QString submitQuestion(int unanswered, int flagged);

    // Answers the server refused for good: the player's banner ("The server did not accept 1
    // answer"), one line per answer ("Question 3: " + the server's sentence), and the notice
    // after a hand-in that went ahead without them (1-based question numbers, in order; the
    // sentence is told when only one was refused).
    static QString refusedTitle(int count);
    static QString refusedLine(int number, const QString& sentence);
    static QString handedInWithoutRefused(const std::vector<int>& numbers, const QString& sentence);

    // "A", "B", ... for option indices 0, 1, ... (the characters after "Z" beyond the 26th).
    static QString optionLetter(int index);
    // The option's body, else its label, else empty.
    static QString optionText(const qm::api::AttemptQuestionDtoOptionsInner& option);

    // "SECTION C — Reading" for a section at position 2 named "Reading".
    static QString sectionTitle(const qm::api::TestSectionDto& section);
    // "Questions 1–10 · 2 marks each".
    static QString sectionSubLine(const qm::api::TestSectionDto& section);
    // Fewer questions were found than the exam format asks for.
    static bool sectionIsShort(const qm::api::TestSectionDto& section);
    static inline const QString shortSectionWarning = QStringLiteral(
        "This section is shorter than the real exam's: there weren't enough questions to fill it.");

    // "Passage" when the title is absent or empty.
    static QString passageTitle(const std::optional<QString>& title);
    // The passage card's heading: title · detail, else title · n question(s), else the title.
    static QString passageHeading(const std::optional<QString>& title, const std::optional<QString>& detail,
                                  int count);
    // "Question 4 is about Volcanoes" / "Questions 3–5 are about the passage" (1-based numbers).
    static QString passageMarker(int first, int last, const std::optional<QString>& title);
};

} // namespace qm
