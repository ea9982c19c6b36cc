#pragma once
// The difficulty evidence sheet: how students answered one question on their first try. The
// label against the band the answers point to and how sure that is, the share right on the scale
// of bands, the counts per kind of sitting, the strongest and weakest thirds, the choices per
// option and the earlier checks; until enough students have answered, how far the count has come.
//
//   qm::showDifficultyEvidenceSheet(controller, question);   // loads through the controller
//
// The sheet only reads: the controller loads the evidence and keeps it for the next opening.
#include "app/core/vetting/vetting_models.h"

#include "quillmere_api_client/model/question_difficulty_dto.h"

#include <QWidget>

namespace qm {

class VettingQueueController;

// Opens the sheet (it closes by itself when the controller closes).
void showDifficultyEvidenceSheet(VettingQueueController* controller, VettingQuestion question);

// The sheet's content for one evidence.
QWidget* difficultyEvidenceBody(const qm::api::QuestionDifficultyDto& evidence, const QString& stem,
                                const std::vector<VetOption>& options);

// The band scale's numbers: absent, NaN or infinite limits count as absent; hard in 0..1, easy in
// hard..1, the share in 0..1.
struct BandScaleFigures
{
    double hard = 0.5;
    double easy = 0.75;
    double share = 0;
    std::optional<double> low;
    std::optional<double> high;

    static BandScaleFigures of(const qm::api::QuestionDifficultyDto& evidence);
    // "23% right, sure between 10% and 35%", or "23% right".
    QString announcement() const;
    // Where the marker's left edge goes on a bar `width` wide.
    double markerLeft(double width) const;
};

// The line of one earlier check ("Kept Hard on 3 March 2025: “fine”").
QString difficultyHistoryLine(const qm::api::DifficultyHistoryDto& entry);
// The progress of a too-few count: counted limited to 0..minimum over minimum; 0 when minimum ≤ 0.
double tooFewProgress(qint64 counted, qint64 minimum);

} // namespace qm
