#pragma once
// QuestionDifficultyService: the per-course report of measured question difficulty, the
// evidence behind one question's difficulty check, and the reviewer's decision on a check. A
// thin layer over AdminApi and QuestionsApi.
//
//   auto difficulty = registry.find<qm::QuestionDifficultyService>();
//   qm::api::DifficultyReportDto page = co_await difficulty->report(0, searchText);  // q trimmed
//   qm::api::QuestionDifficultyDto now = co_await difficulty->decide(
//       questionId, checkId, qm::DifficultyDecision::keep, reason, spaceId);
//
// No operation catches or maps a failure; an answer without a body fails with the standard
// missing-body error. A 409 to decide is an ordinary failure (the caller reads the evidence
// again). Keeps no state. UI thread only.
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/questions_api.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
#include <optional>

namespace qm {

// The reviewer's decision on a difficulty check.
enum class DifficultyDecision {
    change, // give the question the measured band as its label
    keep,   // keep the current label (for a possible fault: the key is right)
    undo,   // undo the automatic change: back to the label the question had
};

inline constexpr std::array kDifficultyDecisions{DifficultyDecision::change, DifficultyDecision::keep,
                                                 DifficultyDecision::undo};

// The text sent as "decision": "CHANGE", "KEEP", "UNDO".
QString difficultyDecisionWire(DifficultyDecision decision);

class QuestionDifficultyService
{
public:
    static constexpr qint64 kReportPageSize = 20;

    QuestionDifficultyService(std::shared_ptr<qm::api::AdminApi> admin,
                              std::shared_ptr<qm::api::QuestionsApi> questions);

    // `q` is sent trimmed, and left out when blank.
    [[nodiscard]] QCoro::Task<qm::api::DifficultyReportDto> report(qint64 page, QString q);
    [[nodiscard]] QCoro::Task<qm::api::QuestionDifficultyDto>
    evidence(QString questionId, std::optional<QString> spaceId = std::nullopt);
    // The question's difficulty after the decision. The note is sent trimmed and only when not
    // blank; the space only when given.
    [[nodiscard]] QCoro::Task<qm::api::QuestionDifficultyDto>
    decide(QString questionId, QString checkId, DifficultyDecision decision,
           std::optional<QString> note = std::nullopt, std::optional<QString> spaceId = std::nullopt);

private:
    std::shared_ptr<qm::api::AdminApi> _admin;
    std::shared_ptr<qm::api::QuestionsApi> _questions;
};

} // namespace qm
