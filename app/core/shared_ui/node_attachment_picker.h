#pragma once
// Where in a space's content a resource belongs: a sheet with one drop-down per level (a course,
// then optionally a module, a subtopic and a knowledge point), each read when the level above is
// chosen. The deepest chosen level is the answer. Opened for a group's space, the group's course
// is chosen in advance, also when it belongs to another space (the levels below are then read
// through the space that uses it).
//
//   auto picked = co_await qm::showNodeAttachmentPicker(&registry, spaceId, groupId);
//
// A lower level's list that arrives after the choice above it changed is dropped, so the list
// shown always belongs to the choice above it (else a resource would be filed under the wrong
// course). Keys: "node-attachment-picker", "picker-error" with "picker-retry", "picker-loading",
// "picker-course", "picker-module", "picker-subtopic", "picker-point" (drop-downs, each with a
// "-spinner"), "picker-use".
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/course_detail.h"
#include "quillmere_api_client/model/knowledge_point_detail.h"
#include "quillmere_api_client/model/module_detail.h"
#include "quillmere_api_client/model/subtopic_detail.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ContentHierarchyService;
class GroupsService;
class ServiceRegistry;

// The level chosen: its type, id and label ("Course: ", "Module: ", "Subtopic: " or
// "Knowledge Point: " and the title).
struct NodeAttachmentSelection
{
    QString nodeType; // "COURSE", "MODULE", "SUBTOPIC", "KNOWLEDGE_POINT"
    QString nodeId;
    QString label;
    bool operator==(const NodeAttachmentSelection&) const = default;
};

class NodeAttachmentPickerController : public Controller
{
    Q_OBJECT
public:
    static inline const QString kCoursesFailed = QStringLiteral("Could not load courses.");

    struct Deps
    {
        std::shared_ptr<ContentHierarchyService> hierarchy;
        std::shared_ptr<GroupsService> groups; // none: no group course chosen in advance
    };

    NodeAttachmentPickerController(Deps deps, QString spaceId, std::optional<QString> groupId);

    const QString spaceId;
    const std::optional<QString> groupId;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::vector<qm::api::CourseDetail>> courses;
    Rx<std::vector<qm::api::ModuleDetail>> modules;
    Rx<std::vector<qm::api::SubtopicDetail>> subtopics;
    Rx<std::vector<qm::api::KnowledgePointDetail>> knowledgePoints;
    Rx<std::optional<qm::api::CourseDetail>> course;
    Rx<std::optional<qm::api::ModuleDetail>> module;
    Rx<std::optional<qm::api::SubtopicDetail>> subtopic;
    Rx<std::optional<qm::api::KnowledgePointDetail>> knowledgePoint;
    Rx<bool> loadingModules{false};
    Rx<bool> loadingSubtopics{false};
    Rx<bool> loadingKnowledgePoints{false};

    // The deepest chosen level; none while no course is chosen.
    Computed<std::optional<NodeAttachmentSelection>> currentSelection;

    // The picker's space when the course has a space of its own that is another; else none.
    std::optional<QString> consumingSpaceIdFor(const qm::api::CourseDetail& course) const;

    void onInit() override;
    [[nodiscard]] Job<> loadCourses();
    [[nodiscard]] Job<> selectCourse(std::optional<qm::api::CourseDetail> chosen);
    [[nodiscard]] Job<> selectModule(std::optional<qm::api::ModuleDetail> chosen);
    [[nodiscard]] Job<> selectSubtopic(std::optional<qm::api::SubtopicDetail> chosen);
    void selectKnowledgePoint(std::optional<qm::api::KnowledgePointDetail> chosen);

private:
    [[nodiscard]] Job<std::optional<QString>> groupCourseId();

    Deps _deps;
    // Every choice numbers the reads below it; an answer whose number is no longer the latest
    // belongs to a choice that was replaced meanwhile.
    quint64 _courseChoice = 0;
    quint64 _moduleChoice = 0;
    quint64 _subtopicChoice = 0;
};

[[nodiscard]] QCoro::Task<std::optional<NodeAttachmentSelection>>
showNodeAttachmentPicker(ServiceRegistry* registry, QString spaceId, std::optional<QString> groupId);

} // namespace qm
