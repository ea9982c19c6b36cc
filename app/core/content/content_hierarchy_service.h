#pragma once
// ContentHierarchyService: the course hierarchy of a space — courses, their modules, the
// modules' subtopics and the subtopics' knowledge points. Lists one level at a time (the first
// page of up to 100), reads a course, creates, renames and archives nodes at every level, and
// loads the whole hierarchy of a space at once with its question corpus and targets.
//
//   auto content = registry.find<qm::ContentHierarchyService>();
//   qm::DecodedPage<qm::api::CourseDetail> courses = co_await content->listCourses(spaceId);
//   auto modules = co_await content->listModules(courseId, {.consumingSpaceId = spaceId});
//   qm::HierarchyTree tree = co_await content->loadHierarchyTree(spaceId);
//   co_await content->listCourses(spaceId, qm::CachePolicy::refresh);   // the server, not a copy
//
// It keeps nothing between calls, so several screens may call it at once. Failures pass on
// unchanged (the HTTP client's exception); an answer without a body where one is required
// fails with an ApiException of kind Unknown. A hierarchy answer with a value of the wrong
// JSON type anywhere fails the whole load the same way (nothing partial is returned). No
// operation sends a position, a course code or units; a description that is none is not sent.
// The four lists are read under the cache policy given (standard when none is).
// UI thread only.
#include "app/core/cache/cache_policy.h"
#include "app/core/content/content_hierarchy_models.h"
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "quillmere_api_client/src/transport.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ContentHierarchyService
{
public:
    static constexpr qint64 kPageSize = 100;

    // Where the content is being used; sent as "consumingSpaceId" only when given.
    struct Consuming
    {
        std::optional<QString> consumingSpaceId;
    };

    ContentHierarchyService(std::shared_ptr<qm::api::CoursesApi> courses,
                            std::shared_ptr<qm::api::ModulesApi> modules,
                            std::shared_ptr<qm::api::SubtopicsApi> subtopics,
                            std::shared_ptr<qm::api::KnowledgePointsApi> knowledgePoints,
                            std::shared_ptr<qm::api::Transport> transport);

    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::CourseDetail>> listCourses(QString spaceId,
                                                                              CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<qm::api::CourseDetail> getCourse(QString courseId, Consuming consuming = {});
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ModuleDetail>>
    listModules(QString courseId, Consuming consuming = {}, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::SubtopicDetail>>
    listSubtopics(QString moduleId, Consuming consuming = {}, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::KnowledgePointDetail>>
    listKnowledgePoints(QString subtopicId, Consuming consuming = {}, CachePolicy policy = CachePolicy::standard);

    // GET "/api/v1/courses/hierarchy"; an empty answer is an empty tree.
    [[nodiscard]] QCoro::Task<HierarchyTree> loadHierarchyTree(QString spaceId);
    // The tree's courses only.
    [[nodiscard]] QCoro::Task<std::vector<HierarchyCourseNode>> loadHierarchy(QString spaceId);

    [[nodiscard]] QCoro::Task<qm::api::CourseDetail>
    createCourse(QString spaceId, QString title, std::optional<QString> description = std::nullopt);
    [[nodiscard]] QCoro::Task<qm::api::CourseDetail>
    updateCourse(QString courseId, QString title, std::optional<QString> description = std::nullopt);
    [[nodiscard]] QCoro::Task<> archiveCourse(QString courseId);

    [[nodiscard]] QCoro::Task<qm::api::ModuleDetail> createModule(QString courseId, QString title);
    [[nodiscard]] QCoro::Task<qm::api::ModuleDetail> updateModule(QString moduleId, QString title);
    [[nodiscard]] QCoro::Task<> archiveModule(QString moduleId);

    [[nodiscard]] QCoro::Task<qm::api::SubtopicDetail> createSubtopic(QString moduleId, QString title);
    [[nodiscard]] QCoro::Task<qm::api::SubtopicDetail> updateSubtopic(QString subtopicId, QString title);
    [[nodiscard]] QCoro::Task<> archiveSubtopic(QString subtopicId);

    [[nodiscard]] QCoro::Task<qm::api::KnowledgePointDetail>
    createKnowledgePoint(QString subtopicId, QString title,
                         std::optional<QString> description = std::nullopt);
    [[nodiscard]] QCoro::Task<qm::api::KnowledgePointDetail>
    updateKnowledgePoint(QString knowledgePointId, QString title,
                         std::optional<QString> description = std::nullopt);
    [[nodiscard]] QCoro::Task<> archiveKnowledgePoint(QString knowledgePointId);

private:
    std::shared_ptr<qm::api::CoursesApi> _courses;
    std::shared_ptr<qm::api::ModulesApi> _modules;
    std::shared_ptr<qm::api::SubtopicsApi> _subtopics;
    std::shared_ptr<qm::api::KnowledgePointsApi> _knowledgePoints;
    std::shared_ptr<qm::api::Transport> _transport;
};

} // namespace qm
