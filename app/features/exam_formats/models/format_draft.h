#pragma once
// The exam format as the editor changes it: plain, mutable drafts of the papers, their sections
// and the topics a section draws from, made from a format's paper layout (`ExamFormatSpec`) and turned back into
// a new one when it is saved.
//
//   std::vector<qm::DraftPaper> papers = qm::draftFrom(format.spec, titles);   // node id -> title
//   papers[0].sections.push_back(qm::DraftSection{.name = u"Comprehension"_s, .count = 2});
//   qm::api::ExamFormatSpec spec = qm::specFrom(papers);
//
// Drafts have no identity beyond their place in their list. The layout carries no
// titles: the caller supplies them ("A topic" when it has none). Saving drops a source without
// a node, writes "MCQ" as every section's question type, sends passage fields only for passage
// sections and leaves blank instructions out.
#include "quillmere_api_client/model/exam_format_spec.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace qm {

inline const QString kDraftUnitQuestion = QStringLiteral("QUESTION");
inline const QString kDraftUnitPassage = QStringLiteral("PASSAGE");
inline const QString kDraftNodeModule = QStringLiteral("MODULE");
inline const QString kDraftNodeSubtopic = QStringLiteral("SUBTOPIC");

// One topic a section draws from: a module ("MODULE") or a subtopic ("SUBTOPIC") of the course.
struct DraftSource
{
    QString nodeType;
    QString nodeId;
    QString title;
    std::optional<qint64> count; // a fixed number from this topic; none: shared in proportion
    bool operator==(const DraftSource&) const = default;
};

// What the topic picker gives.
struct TopicChoice
{
    QString nodeType;
    QString nodeId;
    QString title;
    bool operator==(const TopicChoice&) const = default;
};

struct DraftSection
{
    QString name{};
    QString instructions{};
    QString unit = kDraftUnitQuestion; // "QUESTION" or "PASSAGE"
    std::optional<qint64> count{};     // questions, or passages
    std::optional<qint64> passageMin{};
    std::optional<qint64> passageMax{};
    QString stimulusType = QStringLiteral("PASSAGE"); // "PASSAGE", "IMAGE" or "TABLE"
    qint64 marks = 1;
    std::vector<DraftSource> sources{}; // none: the whole course

    bool isPassages() const { return unit == kDraftUnitPassage; }
    // Every source has a count (and there is at least one).
    bool hasTopicCounts() const;
    // An independent copy (sources included).
    DraftSection copy() const { return *this; }
    // "2 passages of 4–6 · 2 marks each · the whole course".
    QString summary() const;
    // Appends the choice as a source without a count.
    void add(const TopicChoice& choice);
    bool operator==(const DraftSection&) const = default;
};

struct DraftPaper
{
    DraftPaper() = default;
    DraftPaper(QString paperName, std::optional<qint64> minutes, QString paperInstructions = QString(),
               std::vector<DraftSection> paperSections = {})
        : name(std::move(paperName)),
          durationMinutes(minutes),
          instructions(std::move(paperInstructions)),
          sections(std::move(paperSections))
    {}

    QString name;
    std::optional<qint64> durationMinutes;
    QString instructions;
    std::vector<DraftSection> sections;
    bool operator==(const DraftPaper&) const = default;
};

inline const QString kDraftUntitledTopic = QStringLiteral("A topic");

// The drafts of a paper layout (none: no papers); `titles` names the sources by node id.
std::vector<DraftPaper> draftFrom(const std::optional<qm::api::ExamFormatSpec>& spec,
                                  const QHash<QString, QString>& titles);
// A new paper layout from the drafts.
qm::api::ExamFormatSpec specFrom(const std::vector<DraftPaper>& papers);

} // namespace qm
