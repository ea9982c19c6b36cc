#pragma once
// StudyGateController: "/home/study-plan/:planId/topic/:itemId/gate", the gate question editor:
// the curator sees a topic's gate questions, reorders and removes them, adds others of the
// course (a passage's questions travel together) and saves the new list. Only the newest pool
// and subtopic answers write; the inputs are locked while a save runs; a filter that leaves no
// questions keeps the filters on screen.
//
//   StudyGateController::Deps deps;
//   deps.study = ...; deps.bank = ...; deps.content = ...;
//   deps.planId = u"plan-1"_s;  deps.itemId = u"item-1"_s;
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/gate_view_dto.h"
#include "quillmere_api_client/model/module_detail.h"
#include "quillmere_api_client/model/question_summary.h"
#include "quillmere_api_client/model/subtopic_detail.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ContentHierarchyService;
class GuidedStudyService;
class QuestionBankService;

class StudyGateController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 poolSize = 200;
    static constexpr int poolShown = 25;

    struct Deps
    {
        std::shared_ptr<GuidedStudyService> study;
        std::shared_ptr<QuestionBankService> bank;
        std::shared_ptr<ContentHierarchyService> content;
        QString planId;
        QString itemId;
        std::function<void(const QString&)> success;
    };

    explicit StudyGateController(Deps deps);

private:
    Deps _deps; // first: the computed values below read it

public:
    Rx<bool> loading{true};
    Rx<bool> saving{false};
    Rx<std::optional<QString>> error;
    Rx<std::optional<qm::api::GateViewDto>> gate;
    Rx<std::optional<QString>> topicTitle;
    Rx<std::vector<QString>> questionIds;
    Rx<QHash<QString, QString>> stems;
    Rx<bool> poolLoading{false};
    Rx<std::vector<qm::api::QuestionSummary>> pool;
    Rx<std::vector<qm::api::ModuleDetail>> modules;
    Rx<std::vector<qm::api::SubtopicDetail>> subtopics;
    Rx<std::optional<QString>> filterModule;
    Rx<std::optional<QString>> filterSubtopic;
    // Whether the last pool answer was read under a filter.
    Rx<bool> poolFiltered{false};
    // Whether the last pool read failed (the pool is then empty, whatever the filter).
    Rx<bool> poolFailed{false};
    std::optional<QString> spaceId;
    std::optional<QString> courseId;
    QHash<QString, QString> stimulusOf;

    Computed<bool> isReadOnly;
    Computed<bool> alreadySat;
    Computed<std::vector<qm::api::QuestionSummary>> available;
    Computed<bool> isDirty;
    Computed<std::optional<QString>> blocker;

    QString stemFor(const QString& id) const;
    // The inputs take no changes: a read-only gate, or a save running.
    bool locked() const { return isReadOnly.peek() || saving.peek(); }

    void onInit() override { load(); }
    void load();
    void reloadPool();
    void add(const QString& questionId);
    void removeAt(int index);
    void moveUp(int index);
    void moveDown(int index);
    void setFilterModule(std::optional<QString> moduleId);
    void setFilterSubtopic(std::optional<QString> subtopicId);
    void save();

private:
    void adopt(const qm::api::GateViewDto& answer);
    Job<> loadJob();
    Job<> contextJob();
    Job<> poolJob(int generation);
    Job<> subtopicsJob(QString moduleId, int generation);
    Job<> saveJob(std::vector<QString> ids);
    int _poolGeneration = 0;
    int _subtopicsGeneration = 0;
};

} // namespace qm
