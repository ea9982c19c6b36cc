#include "app/core/content/content_hierarchy_service.h"

#include "app/core/organisation/direct_requests.h"
#include "app/core/organisation/service_answers.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <rapidjson/document.h>

#include <utility>

namespace qm {

namespace {

constexpr qint64 kHierarchyFirstPage = 0;
constexpr bool kIncludeOutOfScope = false;

} // namespace

ContentHierarchyService::ContentHierarchyService(std::shared_ptr<qm::api::CoursesApi> courses,
                                                 std::shared_ptr<qm::api::ModulesApi> modules,
                                                 std::shared_ptr<qm::api::SubtopicsApi> subtopics,
                                                 std::shared_ptr<qm::api::KnowledgePointsApi> knowledgePoints,
                                                 std::shared_ptr<qm::api::Transport> transport)
    : _courses(std::move(courses)),
      _modules(std::move(modules)),
      _subtopics(std::move(subtopics)),
      _knowledgePoints(std::move(knowledgePoints)),
      _transport(std::move(transport))
{}

QCoro::Task<DecodedPage<qm::api::CourseDetail>> ContentHierarchyService::listCourses(QString spaceId, CachePolicy policy)
{
    const auto answer = co_await _courses->apiV1CoursesGet(std::move(spaceId), kHierarchyFirstPage, kPageSize,
                                                           withCachePolicy(policy));
    co_return envelopePage<qm::api::CourseDetail>(answer, "course page");
}

QCoro::Task<qm::api::CourseDetail> ContentHierarchyService::getCourse(QString courseId, Consuming consuming)
{
    const auto answer = co_await _courses->apiV1CoursesCourseIdGet(std::move(courseId),
                                                                   std::move(consuming.consumingSpaceId));
    co_return requiredBody(answer, "course");
}

QCoro::Task<DecodedPage<qm::api::ModuleDetail>>
ContentHierarchyService::listModules(QString courseId, Consuming consuming, CachePolicy policy)
{
    const auto answer = co_await _modules->apiV1ModulesGet(std::move(courseId), kHierarchyFirstPage, kPageSize,
                                                           std::move(consuming.consumingSpaceId),
                                                           kIncludeOutOfScope, withCachePolicy(policy));
    co_return typedPage(std::optional(requiredBody(answer, "module page")));
}

QCoro::Task<DecodedPage<qm::api::SubtopicDetail>>
ContentHierarchyService::listSubtopics(QString moduleId, Consuming consuming, CachePolicy policy)
{
    const auto answer = co_await _subtopics->apiV1SubtopicsGet(
        std::move(moduleId), kHierarchyFirstPage, kPageSize, std::move(consuming.consumingSpaceId),
        kIncludeOutOfScope, withCachePolicy(policy));
    co_return typedPage(std::optional(requiredBody(answer, "subtopic page")));
}

QCoro::Task<DecodedPage<qm::api::KnowledgePointDetail>>
ContentHierarchyService::listKnowledgePoints(QString subtopicId, Consuming consuming, CachePolicy policy)
{
    const auto answer = co_await _knowledgePoints->apiV1KnowledgePointsGet(
        std::move(subtopicId), kHierarchyFirstPage, kPageSize, std::move(consuming.consumingSpaceId),
        kIncludeOutOfScope, withCachePolicy(policy));
    co_return typedPage(std::optional(requiredBody(answer, "knowledge point page")));
}

QCoro::Task<HierarchyTree> ContentHierarchyService::loadHierarchyTree(QString spaceId)
{
    auto request = sendDirect(
        _transport, QByteArrayLiteral("GET"),
                                      directPath({QStringLiteral("courses"), QStringLiteral("hierarchy")}),
                                                 {{QStringLiteral("spaceId"), std::move(spaceId)}});
    const DirectObject answer = co_await std::move(request);
    try {
        co_return HierarchyTree::fromJson(answer.value().value());
    } catch (const HierarchyReadError& error) {
        throw qm::api::ApiException(
            qm::api::ApiExceptionKind::Unknown, answer._request,
            QStringLiteral("The hierarchy could not be read: %1").arg(QString::fromUtf8(error.what())),
                           answer._raw);
    }
}

QCoro::Task<std::vector<HierarchyCourseNode>> ContentHierarchyService::loadHierarchy(QString spaceId)
{
    auto load = loadHierarchyTree(std::move(spaceId));
    HierarchyTree tree = co_await std::move(load);
    co_return std::move(tree.courses);
}

QCoro::Task<qm::api::CourseDetail> ContentHierarchyService::createCourse(QString spaceId, QString title,
                                                                         std::optional<QString> description)
{
    qm::api::CreateCourseRequest body;
    body.spaceId = std::move(spaceId);
    body.title = std::move(title);
    body.description = std::move(description);
    const auto answer = co_await _courses->apiV1CoursesPost(std::move(body));
    co_return requiredBody(answer, "course");
}

QCoro::Task<qm::api::CourseDetail> ContentHierarchyService::updateCourse(QString courseId, QString title,
                                                                         std::optional<QString> description)
{
    qm::api::UpdateCourseRequest body;
    body.title = std::move(title);
    body.description = std::move(description);
    const auto answer = co_await _courses->apiV1CoursesCourseIdPatch(std::move(courseId), std::move(body));
    co_return requiredBody(answer, "course");
}

QCoro::Task<> ContentHierarchyService::archiveCourse(QString courseId)
{
    co_await _courses->apiV1CoursesCourseIdDelete(std::move(courseId));
}

QCoro::Task<qm::api::ModuleDetail> ContentHierarchyService::createModule(QString courseId, QString title)
{
    qm::api::CreateModuleRequest body;
    body.courseId = std::move(courseId);
    body.title = std::move(title);
    const auto answer = co_await _modules->apiV1ModulesPost(std::move(body));
    co_return requiredBody(answer, "module");
}

QCoro::Task<qm::api::ModuleDetail> ContentHierarchyService::updateModule(QString moduleId, QString title)
{
    qm::api::UpdateModuleRequest body;
    body.title = std::move(title);
    const auto answer = co_await _modules->apiV1ModulesModuleIdPatch(std::move(moduleId), std::move(body));
    co_return requiredBody(answer, "module");
}

QCoro::Task<> ContentHierarchyService::archiveModule(QString moduleId)
{
    co_await _modules->apiV1ModulesModuleIdDelete(std::move(moduleId));
}

QCoro::Task<qm::api::SubtopicDetail> ContentHierarchyService::createSubtopic(QString moduleId, QString title)
{
    qm::api::CreateSubtopicRequest body;
    body.moduleId = std::move(moduleId);
    body.title = std::move(title);
    const auto answer = co_await _subtopics->apiV1SubtopicsPost(std::move(body));
    co_return requiredBody(answer, "subtopic");
}

QCoro::Task<qm::api::SubtopicDetail> ContentHierarchyService::updateSubtopic(QString subtopicId,
                                                                             QString title)
{
    qm::api::UpdateSubtopicRequest body;
    body.title = std::move(title);
    const auto answer =
        co_await _subtopics->apiV1SubtopicsSubtopicIdPatch(std::move(subtopicId), std::move(body));
    co_return requiredBody(answer, "subtopic");
}

QCoro::Task<> ContentHierarchyService::archiveSubtopic(QString subtopicId)
{
    co_await _subtopics->apiV1SubtopicsSubtopicIdDelete(std::move(subtopicId));
}

QCoro::Task<qm::api::KnowledgePointDetail>
ContentHierarchyService::createKnowledgePoint(QString subtopicId, QString title,
                                              std::optional<QString> description)
{
    qm::api::CreateKnowledgePointRequest body;
    body.subtopicId = std::move(subtopicId);
    body.title = std::move(title);
    body.description = std::move(description);
    const auto answer = co_await _knowledgePoints->apiV1KnowledgePointsPost(std::move(body));
    co_return requiredBody(answer, "knowledge point");
}

QCoro::Task<qm::api::KnowledgePointDetail>
ContentHierarchyService::updateKnowledgePoint(QString knowledgePointId, QString title,
                                              std::optional<QString> description)
{
    qm::api::UpdateKnowledgePointRequest body;
    body.title = std::move(title);
    body.description = std::move(description);
    const auto answer = co_await _knowledgePoints->apiV1KnowledgePointsKnowledgePointIdPatch(
        std::move(knowledgePointId), std::move(body));
    co_return requiredBody(answer, "knowledge point");
}

QCoro::Task<> ContentHierarchyService::archiveKnowledgePoint(QString knowledgePointId)
{
    co_await _knowledgePoints->apiV1KnowledgePointsKnowledgePointIdDelete(std::move(knowledgePointId));
}

} // namespace qm
