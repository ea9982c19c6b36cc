#include "app/core/vetting/question_difficulty_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

QString difficultyDecisionWire(DifficultyDecision decision)
{
    switch (decision) {
    case DifficultyDecision::change:
        return QStringLiteral("CHANGE");
    case DifficultyDecision::keep:
        return QStringLiteral("KEEP");
    case DifficultyDecision::undo:
        break;
    }
    return QStringLiteral("UNDO");
}

QuestionDifficultyService::QuestionDifficultyService(std::shared_ptr<qm::api::AdminApi> admin,
                                                     std::shared_ptr<qm::api::QuestionsApi> questions)
    : _admin(std::move(admin)), _questions(std::move(questions))
{}

QCoro::Task<qm::api::DifficultyReportDto> QuestionDifficultyService::report(qint64 page, QString q)
{
    auto call = _admin->difficultyReportCourses(page, trimmedOrNothing(q), kReportPageSize);
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "difficulty report");
}

QCoro::Task<qm::api::QuestionDifficultyDto>
QuestionDifficultyService::evidence(QString questionId, std::optional<QString> spaceId)
{
    auto call = _questions->getQuestionDifficulty(std::move(questionId), std::move(spaceId));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "question difficulty");
}

QCoro::Task<qm::api::QuestionDifficultyDto>
QuestionDifficultyService::decide(QString questionId, QString checkId, DifficultyDecision decision,
                                  std::optional<QString> note, std::optional<QString> spaceId)
{
    qm::api::DifficultyDecisionRequest body;
    body.checkId = std::move(checkId);
    body.decision = difficultyDecisionWire(decision);
    body.note = trimmedOrNothing(note);
    body.spaceId = std::move(spaceId);
    auto call = _questions->decideDifficultyCheck(std::move(questionId), std::move(body));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "question difficulty");
}

} // namespace qm
