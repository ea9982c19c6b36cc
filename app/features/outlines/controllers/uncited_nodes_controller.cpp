#include "app/features/outlines/controllers/uncited_nodes_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/content/outline_service.h"
#include "app/core/http/api_error_mapper.h"
#include "platform/state/registry.h"

namespace qm {

using qm::api::UncitedNodeDto;
using qm::api::UncitedNodeDtoNodeTypeEnum;

UncitedNodesController::Deps UncitedNodesController::Deps::fromRegistry(ServiceRegistry& registry)
{
    return Deps{registry.find<OutlineService>(), registry.find<ContentHierarchyService>()};
}

UncitedNodesController::UncitedNodesController(Deps deps, QString course, std::optional<QString> given)
    : courseId(std::move(course)), title(std::move(given)), _deps(std::move(deps))
{}

QString UncitedNodesController::describeMerge(const UncitedNodeDto& entry,
                                              const qm::api::MergeResultDto& result)
{
    const QString target =
        result.into && result.into->title ? *result.into->title : QStringLiteral("the other entry");
    QString report =
        entry.title.value_or(QStringLiteral("It")) + QStringLiteral(" is now part of ") + target + u'.';
    const qint64 moved = result.questionsMoved.value_or(0);
    if (moved != 0)
        report += u' ' + QString::number(moved) +
                  (moved == 1 ? QStringLiteral(" question") : QStringLiteral(" questions")) +
                   QStringLiteral(" moved with it.");
    const std::vector<QString> kept = result.outlinesKept.value_or(std::vector<QString>{});
    if (!kept.empty()) {
        QStringList names;
        for (const QString& name : kept)
            names << name;
        report += u' ' + names.join(QStringLiteral(", ")) +
                                    QStringLiteral(" now ") + (kept.size() == 1 ? QStringLiteral("uses")
                                                                                : QStringLiteral("use")) +
                                                               u' ' + target + u'.';
    }
    return report;
}

QString UncitedNodesController::factsLine(const UncitedNodeDto& entry)
{
    QStringList parts;
    parts << (entry.nodeType == UncitedNodeDtoNodeTypeEnum::MODULE ? QStringLiteral("Topic")
                                                                   : QStringLiteral("Subtopic"));
    if (entry.path && !entry.path->isEmpty()) parts << QStringLiteral("in ") + *entry.path;
    const qint64 questions = entry.questionCount.value_or(0);
    parts << QString::number(questions) +
                 (questions == 1 ? QStringLiteral(" question") : QStringLiteral(" questions"));
    const qint64 outlines = entry.outlineCount.value_or(0);
    if (outlines > 0)
        parts << QStringLiteral("reached by ") + QString::number(outlines) +
                                QStringLiteral(" course ") + (outlines == 1 ? QStringLiteral("outline")
                                                                            : QStringLiteral("outlines"));
    return parts.join(QStringLiteral("  \u00b7  "));
}

void UncitedNodesController::onInit() { load(); }

Job<> UncitedNodesController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto reading = _deps.outlines->uncited(courseId);
        auto page = co_await std::move(reading);
        entries.set(std::move(page.items));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> UncitedNodesController::treeJob()
{
    if (!modules.peek().empty() || treeLoading.peek()) co_return;
    treeLoading.set(true);
    try {
        auto reading = _deps.content->listModules(courseId);
        auto page = co_await std::move(reading);
        modules.set(std::move(page.items));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    treeLoading.set(false);
}

Job<> UncitedNodesController::toggleJob(QString moduleId)
{
    if (expandedModules.peek().contains(moduleId)) {
        expandedModules.update([&](QSet<QString>& open) { open.remove(moduleId); });
        co_return;
    }
    expandedModules.update([&](QSet<QString>& open) { open.insert(moduleId); });
    if (subtopicsByModule.peek().contains(moduleId)) co_return;
    try {
        auto reading = _deps.content->listSubtopics(moduleId);
        auto page = co_await std::move(reading);
        subtopicsByModule.update([&](auto& map) { map.insert(moduleId, std::move(page.items)); });
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<bool> UncitedNodesController::mergeInto(UncitedNodeDto entry, QString targetId)
{
    if (!entry.nodeId || merging.peek().contains(*entry.nodeId)) co_return false;
    const QString id = *entry.nodeId;
    merging.update([&](QSet<QString>& ids) { ids.insert(id); });
    bool done = false;
    try {
        const auto type = entry.nodeType == UncitedNodeDtoNodeTypeEnum::MODULE
                              ? OutlineService::MergeNodeType::MODULE
                              : OutlineService::MergeNodeType::SUBTOPIC;
        auto sending = _deps.outlines->merge(courseId, type, id, targetId);
        const qm::api::MergeResultDto result = co_await std::move(sending);
        NoticeService::success(describeMerge(entry, result));
        entries.update([&](std::vector<UncitedNodeDto>& list) {
            std::erase_if(list, [&](const UncitedNodeDto& e) { return e.nodeId == entry.nodeId; });
        });
        done = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    merging.update([&](QSet<QString>& ids) { ids.remove(id); });
    co_return done;
}

Job<> UncitedNodesController::mergeJob(UncitedNodeDto entry, QString targetId, std::function<void()> merged)
{
    auto sending = mergeInto(std::move(entry), std::move(targetId));
    if (co_await std::move(sending) && merged) merged();
}

} // namespace qm
