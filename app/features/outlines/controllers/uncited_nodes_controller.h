#pragma once
// UncitedNodesController: the topics and subtopics of a library course that no applied course
// outline lists ("/home/admin/library-course/:courseId/unused"), and the merge of a duplicate
// into another entry of the course (its questions and course outlines move there).
//
//   c->launch(c->mergeInto(entry, targetId));   // one merge per entry at a time
//   QString report = UncitedNodesController::describeMerge(entry, result);
//
// The merge targets (the course's topics, and a topic's subtopics once it is opened) are read
// once per page and shared by every entry's sheet. UI thread only.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/merge_result_dto.h"
#include "quillmere_api_client/model/module_detail.h"
#include "quillmere_api_client/model/subtopic_detail.h"
#include "quillmere_api_client/model/uncited_node_dto.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ContentHierarchyService;
class OutlineService;
class ServiceRegistry;

class UncitedNodesController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<OutlineService> outlines;
        std::shared_ptr<ContentHierarchyService> content;
        static Deps fromRegistry(ServiceRegistry& registry);
    };
    UncitedNodesController(Deps deps, QString courseId, std::optional<QString> title);
    const QString courseId;
    const std::optional<QString> title;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::vector<qm::api::UncitedNodeDto>> entries;
    Rx<QSet<QString>> merging;
    Rx<std::vector<qm::api::ModuleDetail>> modules;
    Rx<QHash<QString, std::vector<qm::api::SubtopicDetail>>> subtopicsByModule;
    Rx<QSet<QString>> expandedModules;
    Rx<bool> treeLoading{false};
    // "Ratios is now part of Ratio and proportion. 12 questions moved with it. Form 1 outline
    // now uses Ratio and proportion."
    static QString describeMerge(const qm::api::UncitedNodeDto& entry, const qm::api::MergeResultDto& result);
    // "Subtopic  ·  in Mechanics / Motion  ·  3 questions  ·  reached by 2 course outlines".
    static QString factsLine(const qm::api::UncitedNodeDto& entry);
    void onInit() override;
    void load() { launch(loadJob()); }
    [[nodiscard]] Job<> loadJob();
    void ensureTree() { launch(treeJob()); }
    [[nodiscard]] Job<> treeJob();
    void toggleModule(QString moduleId) { launch(toggleJob(std::move(moduleId))); }
    [[nodiscard]] Job<> toggleJob(QString moduleId);
    [[nodiscard]] Job<bool> mergeInto(qm::api::UncitedNodeDto entry, QString targetId);
    // The sheet's merge: `merged` runs once this merge succeeded (not on another sheet's).
    void startMerge(qm::api::UncitedNodeDto entry, QString targetId, std::function<void()> merged)
    {
        launch(mergeJob(std::move(entry), std::move(targetId), std::move(merged)));
    }

private:
    [[nodiscard]] Job<> mergeJob(qm::api::UncitedNodeDto entry, QString targetId,
                                 std::function<void()> merged);
    Deps _deps;
};

} // namespace qm
