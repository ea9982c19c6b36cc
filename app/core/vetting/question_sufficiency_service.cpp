#include "app/core/vetting/question_sufficiency_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

QString sufficiencySortWire(SufficiencySort sort)
{
    switch (sort) {
    case SufficiencySort::scoreAsc:
        return QStringLiteral("SCORE_ASC");
    case SufficiencySort::scoreDesc:
        return QStringLiteral("SCORE_DESC");
    case SufficiencySort::code:
        break;
    }
    return QStringLiteral("CODE");
}

QString sufficiencySortLabel(SufficiencySort sort)
{
    switch (sort) {
    case SufficiencySort::scoreAsc:
        return QStringLiteral("Lowest first");
    case SufficiencySort::scoreDesc:
        return QStringLiteral("Highest first");
    case SufficiencySort::code:
        break;
    }
    return QStringLiteral("By course code");
}

QuestionSufficiencyService::QuestionSufficiencyService(std::shared_ptr<qm::api::AdminApi> admin)
    : _admin(std::move(admin))
{}

QCoro::Task<qm::api::CourseSufficiencyPageDto>
QuestionSufficiencyService::courses(std::optional<QString> disciplineId, qint64 page, QString q,
                                    SufficiencySort sort)
{
    auto call = _admin->sufficiencyCourses(sufficiencySortWire(sort), page, std::move(disciplineId),
                                           trimmedOrNothing(q), kPageSize);
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "sufficiency courses");
}

QCoro::Task<qm::api::CourseSufficiencyDetailDto> QuestionSufficiencyService::course(QString courseId)
{
    auto call = _admin->courseSufficiency(std::move(courseId));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "course sufficiency");
}

QCoro::Task<qm::api::TopicSufficiencyDetailDto> QuestionSufficiencyService::topic(QString courseId,
                                                                                  QString moduleId)
{
    auto call = _admin->topicSufficiency(std::move(courseId), std::move(moduleId));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "topic sufficiency");
}

QCoro::Task<qm::api::NodeSufficiencyPageDto>
QuestionSufficiencyService::points(QString courseId, QString subtopicId, qint64 page)
{
    auto call =
        _admin->subtopicPointsSufficiency(std::move(courseId), std::move(subtopicId), page, kPageSize);
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "point sufficiency");
}

} // namespace qm
