#pragma once
// The wordings the question bank screens build from what they show: a block that could not be
// read, the heading of the similar-questions warning, a passage's entry in a choice, the place
// of a question in its passage, and plain one-line text of a markdown stem.
//
//   qm::QuestionLabels::failureLine(failure)   // "• 1. What is… (no A. B. C. D. options found)"
//   qm::QuestionLabels::similarHeading(3)      // "This looks like 3 already here"
#include "app/features/question_bank/question_block_parser.h"
#include "quillmere_api_client/model/stimulus_summary_dto.h"

#include <QString>

#include <optional>

class QColor;

namespace qm {

class AppTheme;

// The warning and success shades of the question screens, light and dark.
QColor questionAmber(const AppTheme& theme);
QColor questionGreen(const AppTheme& theme);

class QuestionLabels
{
public:
    // A failed block on one line: white space runs as one space, cut at 90 characters with "…".
    static QString failureLine(const ParseFailure& failure);
    static QString similarHeading(qsizetype count);
    // The title, else the snippet, else "Passage".
    static QString passageEntry(const qm::api::StimulusSummaryDto& passage);
    // "Question 1 of this passage" for position 0 (and for none).
    static QString positionLine(std::optional<qint64> position);
    // A markdown text as plain words, cut after `limit` characters with "…".
    static QString plainLine(const std::optional<QString>& markdown, int limit = 160);
    // "A", "B", ... for 0, 1, ...
    static QString letter(int index);
};

} // namespace qm
