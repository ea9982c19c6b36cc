#pragma once
// CurationEditorController: "/home/admin/curation/:curationId", one curation of a library
// course (or of several) and the course hierarchy it narrows. There is no save: every tick is one
// write (add or remove node references) whose answer, the whole curation, replaces the copy held
// here; the tick states, status lines and overlaps are then read again from it (CurationTicks,
// built once per answer).
//
//   auto c = qm::findController<qm::CurationEditorController>(route, curationId);
//   c->selectModule(u"m1"_s);             // one POST; the answer is the new curation
//   c->moduleTickState(u"m1"_s);          // CurationTickState::whole once it has arrived
//   c->keepWhole(*c->overlapFor(u"MODULE"_s, u"m1"_s));
//
// Writes go one at a time: a write asked for while another runs does nothing. Reads are not
// held back by writes, but a load or drift read that began before a write's answer arrived never
// puts its older curation in place of that answer, so a tick never flips back; loads are
// numbered and only the newest one's answers are used. UI thread only.
#include "app/core/library_admin/curation_service.h"
#include "app/features/curation/models/curation_ticks.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/curation_detail_dto.h"
#include "quillmere_api_client/model/curation_drift_dto.h"
#include "quillmere_api_client/model/knowledge_point_detail.h"
#include "quillmere_api_client/model/module_detail.h"
#include "quillmere_api_client/model/subtopic_detail.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ContentHierarchyService;
class ServiceRegistry;

class CurationEditorController : public Controller
{
    Q_OBJECT
public:
    using Curation = std::shared_ptr<const qm::api::CurationDetailDto>;
    using Refs = std::vector<qm::api::CurationNodeRef>;

    struct Deps
    {
        std::function<QCoro::Task<qm::api::CurationDetailDto>(QString)> get;
        std::function<QCoro::Task<qm::api::CurationDriftDto>(QString)> drift;
        std::function<QCoro::Task<qm::api::CurationDetailDto>(QString, Refs)> addNodes;
        std::function<QCoro::Task<qm::api::CurationDetailDto>(QString, Refs)> removeNodes;
        std::function<QCoro::Task<qm::api::CurationDetailDto>(QString, NewCurationNode)> createNode;
        std::function<QCoro::Task<std::vector<qm::api::ModuleDetail>>(QString)> listModules;
        std::function<QCoro::Task<std::vector<qm::api::SubtopicDetail>>(QString)> listSubtopics;
        std::function<QCoro::Task<std::vector<qm::api::KnowledgePointDetail>>(QString)> listKnowledgePoints;
        std::function<void(const QString&)> success; // NoticeService::success
        std::function<void(const QString&)> failure; // NoticeService::error
        std::function<void(const QString&)> info;    // InfoNotice::show

        static Deps fromServices(std::shared_ptr<CurationService> curations,
                                 std::shared_ptr<ContentHierarchyService> hierarchy);
        static Deps fromRegistry(ServiceRegistry& registry);
    };

    static inline const QString createdNotice = QStringLiteral("Created and added to this curation.");
    static inline const QString driftAddedNotice = QStringLiteral("Added to the selection.");
    static inline const QString emptiedElsewhereNotice =
        QStringLiteral("Nothing is ticked in this curation now, so the whole course is examined. It may have "
                       "been changed somewhere else at the same time.");

    CurationEditorController(QString curationId, Deps deps);

    const QString curationId;

    // --- State ------------------------------------------------------------------------------
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<Curation> curation; // none until the first answer; replaced whole by every answer
    Rx<std::vector<qm::api::ModuleDetail>> modules;
    Rx<std::vector<CurationCourseSection>> sections; // two or more courses only
    Rx<std::map<QString, std::vector<qm::api::SubtopicDetail>>> subtopicsByModule;
    Rx<std::map<QString, std::vector<qm::api::KnowledgePointDetail>>> pointsBySubtopic;
    Rx<QSet<QString>> expandedModules;
    Rx<QSet<QString>> expandedSubtopics;
    Rx<QSet<QString>> loadingChildren;
    Rx<std::optional<qm::api::CurationDriftDto>> drift;
    Rx<bool> driftLoading{false};
    Rx<bool> busy{false};
    Rx<QSet<QString>> retryingCourses; // sections of a multi-course curation being read again

    void onInit() override { load(); }

    // --- Reading and opening ------------------------------------------------------------------
    void load();
    // Reads again the modules of one course of a multi-course curation whose read failed; the
    // section takes the new answer (or the new failure). Does nothing while that course is read.
    void retryCourse(const QString& courseId);
    void toggleModule(const QString& moduleId);
    void toggleSubtopic(const QString& subtopicId);
    bool isModuleExpanded(const QString& moduleId) const { return expandedModules().contains(moduleId); }
    bool isSubtopicExpanded(const QString& subtopicId) const
    {
        return expandedSubtopics().contains(subtopicId);
    }

    // --- Writes ---------------------------------------------------------------------------------
    void selectModule(const QString& id) { addNode(QStringLiteral("MODULE"), id); }
    void selectSubtopic(const QString& id) { addNode(QStringLiteral("SUBTOPIC"), id); }
    void selectKp(const QString& id) { addNode(QStringLiteral("KP"), id); }
    void deselectModule(const QString& id) { removeNode(QStringLiteral("MODULE"), id); }
    void deselectSubtopic(const QString& id) { removeNode(QStringLiteral("SUBTOPIC"), id); }
    void deselectKp(const QString& id) { removeNode(QStringLiteral("KP"), id); }
    void keepWhole(const OverlappingTick& overlap);
    void keepOnlyTickedInside(const OverlappingTick& overlap);
    void explainCovered(bool isKnowledgePoint, const QString& moduleId,
                        const std::optional<QString>& subtopicId = std::nullopt);
    // nodeType "MODULE" (parent: a course), "SUBTOPIC" (a module) or "KP" (a subtopic).
    void createNode(const QString& nodeType, const QString& parentId, const QString& title,
                    const std::optional<QString>& description = std::nullopt);
    void addDriftItem(const qm::api::CurationDriftItemDto& item);
    void removeFollowedItem(const qm::api::CurationDriftItemDto& item);

    // --- The tick rules over the current curation (each a lookup) ------------------------------
    // The rules of the curation now held; follows `curation` when read inside a binding.
    const CurationTicks& ticks() const;
    // The same, shared (rows keep pieces of it by an aliasing pointer).
    std::shared_ptr<const CurationTicks> sharedTicks() const
    {
        ticks();
        return _ticks;
    }
    bool isNodeSelected(const QString& wireType, const QString& id) const
    {
        return ticks().isNodeSelected(wireType, id);
    }
    TickedInside tickedInsideModule(const QString& id) const { return ticks().tickedInsideModule(id); }
    TickedInside tickedInsideSubtopic(const QString& id) const { return ticks().tickedInsideSubtopic(id); }
    CurationTickState moduleTickState(const QString& id) const { return ticks().moduleTickState(id); }
    CurationTickState subtopicTickState(const QString& id, const QString& moduleId) const
    {
        return ticks().subtopicTickState(id, moduleId);
    }
    CurationTickState kpTickState(const QString& id, const QString& moduleId, const QString& subtopicId) const
    {
        return ticks().kpTickState(id, moduleId, subtopicId);
    }
    std::optional<QString> moduleStatusLabel(const QString& id) const
    {
        return ticks().moduleStatusLabel(id);
    }
    std::optional<QString> subtopicStatusLabel(const QString& id, const QString& moduleId) const
    {
        return ticks().subtopicStatusLabel(id, moduleId);
    }
    QString coveredExplanation(bool isKnowledgePoint, const QString& moduleId,
                               const std::optional<QString>& subtopicId = std::nullopt) const
    {
        return ticks().coveredExplanation(isKnowledgePoint, moduleId, subtopicId);
    }
    const std::vector<OverlappingTick>& overlappingTicks() const { return ticks().overlappingTicks(); }
    const OverlappingTick* overlapFor(const QString& wireType, const QString& id) const
    {
        return ticks().overlapFor(wireType, id);
    }
    std::optional<QString> overlapSummary() const { return ticks().overlapSummary(); }
    bool removingLastNodeWidensToWholeCourse() const { return ticks().removingLastNodeWidensToWholeCourse(); }
    bool isMultiCourse() const { return sections().size() > 1; }

private:
    void addNode(const QString& wireType, const QString& id);
    void removeNode(const QString& wireType, const QString& id);
    void removeRefs(Refs refs);
    void loadDrift();
    // Takes a write's answer in place of the copy.
    void takeAnswer(qm::api::CurationDetailDto answer);

    [[nodiscard]] Job<> loadJob(quint64 number, quint64 stamp);
    [[nodiscard]] Job<> driftJob(quint64 number, quint64 stamp);
    [[nodiscard]] Job<> retryCourseJob(quint64 number, QString courseId);
    [[nodiscard]] Job<> addJob(Refs refs);
    [[nodiscard]] Job<> removeJob(Refs refs);
    [[nodiscard]] Job<> removeFollowedJob(Refs refs);
    [[nodiscard]] Job<> createJob(QString nodeType, QString parentId, QString title,
                                  std::optional<QString> description);
    [[nodiscard]] Job<> addDriftJob(Refs refs);
    [[nodiscard]] Job<> subtopicsJob(QString moduleId);
    [[nodiscard]] Job<> pointsJob(QString subtopicId);
    // The write itself, without the busy flag (the callers hold it).
    [[nodiscard]] Job<> removeUnderBusy(Refs refs);

    Deps _deps;
    quint64 _loadNumber = 0;
    quint64 _driftNumber = 0;
    quint64 _writeStamp = 0; // raised by every write answer taken
    mutable Curation _ticksFor;
    mutable std::shared_ptr<const CurationTicks> _ticks;
};

} // namespace qm
