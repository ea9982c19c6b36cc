#pragma once
// ExamFormatEditorView ("/home/admin/programme/:programmeId/format/:courseId"): one subject's
// exam format as its controller holds it: a header card with the version's status, one card per
// paper with its sections and a line per section saying whether the question library can supply
// it, and, while the version is an editable draft, the controls that change papers and sections
// and a bottom bar with Save and Publish. The app bar's "More" menu copies the format to another
// exam or discards the draft.
//
// Keys: "exam-format-spinner", "exam-format-error", "exam-format-empty" (its button
// "exam-format-create"), "exam-format-header", "exam-format-status", "exam-format-change",
// "paper-<i>" (a card), "paper-<i>-name", "paper-<i>-minutes", "paper-<i>-instructions",
// "paper-<i>-remove", "paper-<i>-title", "paper-<i>-duration", "paper-<i>-add-section",
// "section-<i>-<j>" (a row; its menu "section-<i>-<j>-menu" with "up", "down", "remove"),
// "section-<i>-<j>-supply", "exam-format-add-paper", "exam-format-save", "exam-format-publish",
// "exam-format-more" (its menu "exam-format-more-menu" with "copy", "discard").
#include "quillmere_api_client/model/section_feasibility_dto.h"

#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class ExamFormatEditorController;

class ExamFormatEditorView : public QWidget
{
    Q_OBJECT
public:
    explicit ExamFormatEditorView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<ExamFormatEditorController>& controller() const { return _controller; }

    // "45 minutes", "2 h", "1 h 30 min".
    static QString minutesText(qint64 minutes);
    // "Library has 12 questions that fit", "Short: Algebra has 3 of 6", "Short: needs 10, library has 7".
    static QString supplyText(const qm::api::SectionFeasibilityDto& section, bool passages);
    static bool supplyFits(const qm::api::SectionFeasibilityDto& section);

private:
    std::shared_ptr<ExamFormatEditorController> _controller;
};

} // namespace qm
