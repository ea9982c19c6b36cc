#include "app/features/question_sufficiency/controllers/sufficiency_course_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/vetting/question_sufficiency_service.h"
#include "app/features/question_sufficiency/sufficiency_text.h"

namespace qm {

SufficiencyCourseController::SufficiencyCourseController(
    std::shared_ptr<QuestionSufficiencyService> sufficiency, Navigator* navigator, QString course,
    std::optional<QString> title)
    : courseId(std::move(course)),
      titleArgument(std::move(title)),
      _sufficiency(std::move(sufficiency)),
      _navigator(navigator)
{}

std::optional<qm::api::CourseSufficiencyDto> SufficiencyCourseController::course() const
{
    const auto& held = detail();
    return held ? held->course : std::nullopt;
}

QString SufficiencyCourseController::title() const
{
    if (const auto shown = course()) {
        const QString label = SufficiencyText::courseLabel(shown->code, shown->title);
        if (!label.isEmpty()) return label;
    }
    const QString given = titleArgument.value_or(QString()).trimmed();
    return given.isEmpty() ? QStringLiteral("Question sufficiency") : given;
}

qint64 SufficiencyCourseController::perPoint() const
{
    const auto& held = detail();
    if (!held || !held->floorPerPoint) return 12;
    const auto& floor = *held->floorPerPoint;
    return floor.easy.value_or(0) + floor.medium.value_or(0) + floor.hard.value_or(0);
}

qint64 SufficiencyCourseController::vettedTarget() const
{
    const auto& held = detail();
    return held && held->vettedTargetPct ? *held->vettedTargetPct : 80;
}

Job<> SufficiencyCourseController::load()
{
    const int seq = ++_seq;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _sufficiency->course(courseId);
        qm::api::CourseSufficiencyDetailDto answer = co_await std::move(read);
        if (seq != _seq) co_return;
        ++_generation;
        openTopics.set({});
        topicDetails.set({});
        topicsLoading.set({});
        topicErrors.set({});
        openSubtopics.set({});
        points.set({});
        pointTotals.set({});
        pointsLoading.set({});
        pointErrors.set({});
        detail.set(std::move(answer));
    } catch (...) {
        if (seq != _seq) co_return;
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        if (mapped.code == QStringLiteral("FEATURE_DISABLED"))
            NavigationService(_navigator).backOr(Routes::homeFeed);
        else
            error.set(mapped.message);
    }
    if (seq == _seq) loading.set(false);
}

void SufficiencyCourseController::toggleTopic(const qm::api::NodeSufficiencyDto& topic)
{
    if (!topic.nodeId) return;
    const QString id = *topic.nodeId;
    if (openTopics.peek().contains(id)) {
        openTopics.update([&](QSet<QString>& open) { open.remove(id); });
        return;
    }
    openTopics.update([&](QSet<QString>& open) { open.insert(id); });
    if (!topicDetails.peek().contains(id)) launch(loadTopic(id));
}

Job<> SufficiencyCourseController::loadTopic(QString topicId)
{
    if (topicsLoading.peek().contains(topicId)) co_return;
    const int generation = _generation;
    topicsLoading.update([&](QSet<QString>& busy) { busy.insert(topicId); });
    topicErrors.update([&](QMap<QString, QString>& errors) { errors.remove(topicId); });
    try {
        auto read = _sufficiency->topic(courseId, topicId);
        qm::api::TopicSufficiencyDetailDto answer = co_await std::move(read);
        if (generation != _generation) co_return;
        topicDetails.update(
            [&](QMap<QString, qm::api::TopicSufficiencyDetailDto>& held) { held.insert(topicId, answer); });
    } catch (...) {
        if (generation != _generation) co_return;
        const QString message = ApiErrorMapper::map(std::current_exception()).message;
        topicErrors.update([&](QMap<QString, QString>& errors) { errors.insert(topicId, message); });
    }
    topicsLoading.update([&](QSet<QString>& busy) { busy.remove(topicId); });
}

void SufficiencyCourseController::toggleSubtopic(const qm::api::NodeSufficiencyDto& subtopic)
{
    if (!subtopic.nodeId) return;
    const QString id = *subtopic.nodeId;
    if (openSubtopics.peek().contains(id)) {
        openSubtopics.update([&](QSet<QString>& open) { open.remove(id); });
        return;
    }
    openSubtopics.update([&](QSet<QString>& open) { open.insert(id); });
    if (!points.peek().contains(id)) launch(loadPoints(id));
}

Job<> SufficiencyCourseController::loadPoints(QString subtopicId, bool more)
{
    if (pointsLoading.peek().contains(subtopicId)) co_return;
    const int generation = _generation;
    std::vector<qm::api::NodeSufficiencyDto> base;
    if (more) base = points.peek().value(subtopicId);
    pointsLoading.update([&](QSet<QString>& busy) { busy.insert(subtopicId); });
    pointErrors.update([&](QMap<QString, QString>& errors) { errors.remove(subtopicId); });
    const qint64 page = more ? qint64(base.size()) / kPointsPage : 0;
    try {
        auto read = _sufficiency->points(courseId, subtopicId, page);
        const qm::api::NodeSufficiencyPageDto answer = co_await std::move(read);
        if (generation != _generation) co_return;
        for (const auto& point : answer.items.value_or(std::vector<qm::api::NodeSufficiencyDto>{}))
            base.push_back(point);
        const qint64 held = qint64(base.size());
        points.update([&](QMap<QString, std::vector<qm::api::NodeSufficiencyDto>>& map) {
            map.insert(subtopicId, base);
        });
        pointTotals.update(
            [&](QMap<QString, qint64>& map) { map.insert(subtopicId, answer.totalElements.value_or(held)); });
    } catch (...) {
        if (generation != _generation) co_return;
        const QString message = ApiErrorMapper::map(std::current_exception()).message;
        pointErrors.update([&](QMap<QString, QString>& errors) { errors.insert(subtopicId, message); });
    }
    pointsLoading.update([&](QSet<QString>& busy) { busy.remove(subtopicId); });
}

bool SufficiencyCourseController::hasMorePoints(const QString& subtopicId) const
{
    return qint64(points().value(subtopicId).size()) < pointTotals().value(subtopicId, 0);
}

} // namespace qm
