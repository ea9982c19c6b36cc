#pragma once
// CurationQueueController: "/home/admin/curation-queue", the questions of the current space that
// still need filing under its hierarchy ("Curate questions"). A filter picks the unfiled ones or
// those lacking a level; a scope (one module or subtopic) lists what is filed there, to check it.
// Filing replaces a question's whole filing with the places ticked.
//
//   auto c = qm::findController<qm::CurationQueueController>(route);
//   c->setScope(c->scopeChoices().front());     // filter "all" under that module
//   c->file(question, {choice.attachment()});  // "Filed at 1 place(s)", then the list again
//
// Loads are numbered: an answer for an older filter, scope or space is dropped, so the list
// always belongs to what the chips and drop-down show. The places and scopes are read once (the
// first load that finds them empty). Each question's filing is guarded on its own (`filing`).
// UI thread only.
#include "app/core/content/content_hierarchy_models.h"
#include "app/core/vetting/curation_models.h"
#include "app/features/curation/models/curation_queue_models.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

class CurationQueueController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<QString>()> currentSpaceId; // SpaceService::mySpace's id
        std::function<QCoro::Task<std::vector<CurationQuestion>>(CurationFilter, QString spaceId,
                                                                 std::optional<QString> moduleId,
                                                                 std::optional<QString> subtopicId)>
            queue;
        std::function<QCoro::Task<std::vector<HierarchyCourseNode>>(QString spaceId)> hierarchy;
        std::function<QCoro::Task<std::vector<Attachment>>(QString questionId, std::vector<Attachment>)>
            categorise;
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> failure;

        static Deps fromRegistry(ServiceRegistry& registry);
    };

    explicit CurationQueueController(Deps deps);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::vector<CurationQuestion>> questions;
    Rx<std::vector<NodeChoice>> nodeChoices;
    Rx<std::vector<ScopeChoice>> scopeChoices;
    Rx<QSet<QString>> filing;
    Rx<CurationFilter> filter{CurationFilter::unfiled};
    Rx<std::optional<ScopeChoice>> scope;

    void onInit() override { load(); }
    void load();
    void setFilter(CurationFilter next);
    // A scope also sets the filter to "all"; none keeps the filter.
    void setScope(std::optional<ScopeChoice> next);
    void file(const CurationQuestion& question, std::vector<Attachment> places);

private:
    [[nodiscard]] Job<> loadJob(quint64 number);
    [[nodiscard]] Job<> fileJob(QString questionId, std::vector<Attachment> places);

    Deps _deps;
    quint64 _loadNumber = 0;
};

} // namespace qm
