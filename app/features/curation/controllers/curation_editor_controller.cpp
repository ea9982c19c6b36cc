#include "app/features/curation/controllers/curation_editor_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/http/api_error_mapper.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcCurationEditor, "CurationEditorController")

using RefType = qm::api::CurationNodeRefNodeTypeEnum;

QString editorMapped() { return ApiErrorMapper::map(std::current_exception()).message; }

QCoro::Task<std::vector<qm::api::ModuleDetail>>
editorModulesOf(std::shared_ptr<ContentHierarchyService> hierarchy, QString courseId)
{
    auto page = co_await hierarchy->listModules(std::move(courseId));
    co_return std::move(page.items);
}

QCoro::Task<std::vector<qm::api::SubtopicDetail>>
editorSubtopicsOf(std::shared_ptr<ContentHierarchyService> hierarchy, QString moduleId)
{
    auto page = co_await hierarchy->listSubtopics(std::move(moduleId));
    co_return std::move(page.items);
}

QCoro::Task<std::vector<qm::api::KnowledgePointDetail>>
editorPointsOf(std::shared_ptr<ContentHierarchyService> hierarchy, QString subtopicId)
{
    auto page = co_await hierarchy->listKnowledgePoints(std::move(subtopicId));
    co_return std::move(page.items);
}

// One course of a multi-course curation; a failed read becomes the section's message.
QCoro::Task<CurationCourseSection>
editorSection(std::function<QCoro::Task<std::vector<qm::api::ModuleDetail>>(QString)> listModules,
              qm::api::LibraryCourseReferenceDto course)
{
    CurationCourseSection section;
    section.courseId = course.courseId.value_or(QString());
    section.title = course.title && !course.title->isEmpty() ? *course.title : QStringLiteral("Untitled");
    section.code = course.code;
    try {
        auto reading = listModules(section.courseId);
        section.modules = co_await std::move(reading);
    } catch (...) {
        section.modules.clear();
        section.error = editorMapped();
    }
    co_return section;
}

std::optional<RefType> editorRefType(const QString& wire)
{
    RefType type{};
    if (!qm::api::fromWire(wire, type)) return std::nullopt;
    return type;
}

} // namespace

CurationEditorController::Deps
CurationEditorController::Deps::fromServices(std::shared_ptr<CurationService> curations,
                                             std::shared_ptr<ContentHierarchyService> hierarchy)
{
    Deps deps;
    deps.get = [curations](QString id) { return curations->get(std::move(id)); };
    deps.drift = [curations](QString id) { return curations->drift(std::move(id)); };
    deps.addNodes = [curations](QString id, Refs refs) {
        return curations->addNodes(std::move(id), std::move(refs));
    };
    deps.removeNodes = [curations](QString id, Refs refs) {
        return curations->removeNodes(std::move(id), std::move(refs));
    };
    deps.createNode = [curations](QString id, NewCurationNode node) {
        return curations->createNode(std::move(id), std::move(node));
    };
    deps.listModules = [hierarchy](QString id) { return editorModulesOf(hierarchy, std::move(id)); };
    deps.listSubtopics = [hierarchy](QString id) { return editorSubtopicsOf(hierarchy, std::move(id)); };
    deps.listKnowledgePoints = [hierarchy](QString id) { return editorPointsOf(hierarchy, std::move(id)); };
    deps.success = [](const QString& text) { NoticeService::success(text); };
    deps.failure = [](const QString& text) { NoticeService::error(text); };
    deps.info = [](const QString& text) { InfoNotice::show(text); };
    return deps;
}

CurationEditorController::Deps CurationEditorController::Deps::fromRegistry(ServiceRegistry& registry)
{
    return fromServices(registry.find<CurationService>(), registry.find<ContentHierarchyService>());
}

CurationEditorController::CurationEditorController(QString id, Deps deps)
    : curationId(std::move(id)), _deps(std::move(deps))
{}

const CurationTicks& CurationEditorController::ticks() const
{
    const Curation& now = curation();
    if (!_ticks || _ticksFor != now) {
        _ticksFor = now;
        // The curation's own list, kept alive with it: never copied.
        std::shared_ptr<const std::vector<qm::api::CurationNodeDto>> nodes;
        if (now && now->nodes)
            nodes = std::shared_ptr<const std::vector<qm::api::CurationNodeDto>>(now, &*now->nodes);
        _ticks = std::make_shared<const CurationTicks>(std::move(nodes));
    }
    return *_ticks;
}

// --- Loading ---------------------------------------------------------------------------------

void CurationEditorController::load()
{
    const quint64 number = ++_loadNumber;
    loading.set(true);
    error.set(std::nullopt);
    launch(loadJob(number, _writeStamp), lcCurationEditor(), QStringLiteral("loading a curation"));
}

Job<> CurationEditorController::loadJob(quint64 number, quint64 stamp)
{
    try {
        auto reading = _deps.get(curationId);
        qm::api::CurationDetailDto answer = co_await std::move(reading);
        if (number != _loadNumber) co_return;
        // A write answered since this read began: its curation is newer than this one.
        if (stamp == _writeStamp) curation.set(std::make_shared<const qm::api::CurationDetailDto>(answer));
        std::vector<qm::api::LibraryCourseReferenceDto> courses;
        for (const auto& course :
             answer.libraryCourses.value_or(std::vector<qm::api::LibraryCourseReferenceDto>{}))
            if (course.courseId && !course.courseId->isEmpty()) courses.push_back(course);
        if (courses.size() < 2) {
            sections.set({});
            const QString courseId = answer.libraryCourseId.value_or(QString());
            if (!courseId.isEmpty()) {
                auto listing = _deps.listModules(courseId);
                std::vector<qm::api::ModuleDetail> read = co_await std::move(listing);
                if (number != _loadNumber) co_return;
                modules.set(std::move(read));
            }
        } else {
            std::vector<QCoro::Task<CurationCourseSection>> reads;
            reads.reserve(courses.size());
            for (const auto& course : courses)
                reads.push_back(editorSection(_deps.listModules, course));
            auto joined = whenAll(std::move(reads));
            std::vector<CurationCourseSection> read = co_await std::move(joined);
            if (number != _loadNumber) co_return;
            std::vector<qm::api::ModuleDetail> first = read.front().modules;
            sections.set(std::move(read));
            modules.set(std::move(first));
        }
        loadDrift();
    } catch (...) {
        if (number != _loadNumber) co_return;
        error.set(editorMapped());
    }
    loading.set(false);
}

void CurationEditorController::retryCourse(const QString& courseId)
{
    if (courseId.isEmpty() || retryingCourses.peek().contains(courseId)) return;
    bool known = false;
    for (const auto& section : sections.peek())
        known = known || section.courseId == courseId;
    if (!known) return;
    retryingCourses.update([&](QSet<QString>& all) { all.insert(courseId); });
    launch(retryCourseJob(_loadNumber, courseId), lcCurationEditor(), QStringLiteral("reading a course again"));
}

Job<> CurationEditorController::retryCourseJob(quint64 number, QString courseId)
{
    qm::api::LibraryCourseReferenceDto course;
    for (const auto& section : sections.peek())
        if (section.courseId == courseId) {
            course.courseId = section.courseId;
            course.title = section.title;
            course.code = section.code;
        }
    auto reading = editorSection(_deps.listModules, course);
    CurationCourseSection read = co_await std::move(reading);
    retryingCourses.update([&](QSet<QString>& all) { all.remove(courseId); });
    if (number != _loadNumber) co_return; // a newer load read every course again
    const auto& now = sections.peek();
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i].courseId != courseId) continue;
        if (i == 0) modules.set(read.modules);
        sections.update([&](std::vector<CurationCourseSection>& all) { all[i] = read; });
        break;
    }
}

void CurationEditorController::loadDrift()
{
    const quint64 number = ++_driftNumber;
    driftLoading.set(true);
    launch(driftJob(number, _writeStamp), lcCurationEditor(), QStringLiteral("reading a curation's drift"));
}

Job<> CurationEditorController::driftJob(quint64 number, quint64 stamp)
{
    try {
        auto reading = _deps.drift(curationId);
        qm::api::CurationDriftDto answer = co_await std::move(reading);
        if (number != _driftNumber) co_return; // a newer read owns the drift
        if (stamp != _writeStamp) {
            // The curation changed while this was read: what it says may be out of date.
            loadDrift();
            co_return;
        }
        drift.set(std::move(answer));
    } catch (...) {
        if (number != _driftNumber) co_return;
        // The drift is a hint: the last one read stays.
    }
    driftLoading.set(false);
}

// --- Opening rows ------------------------------------------------------------------------------

void CurationEditorController::toggleModule(const QString& moduleId)
{
    if (expandedModules.peek().contains(moduleId)) {
        expandedModules.update([&](QSet<QString>& open) { open.remove(moduleId); });
        return;
    }
    expandedModules.update([&](QSet<QString>& open) { open.insert(moduleId); });
    if (subtopicsByModule.peek().count(moduleId)) return;
    loadingChildren.update([&](QSet<QString>& ids) { ids.insert(moduleId); });
    launch(subtopicsJob(moduleId), lcCurationEditor(), QStringLiteral("reading a module's subtopics"));
}

Job<> CurationEditorController::subtopicsJob(QString moduleId)
{
    try {
        auto reading = _deps.listSubtopics(moduleId);
        std::vector<qm::api::SubtopicDetail> read = co_await std::move(reading);
        subtopicsByModule.update([&](auto& all) { all[moduleId] = std::move(read); });
    } catch (...) {
        if (_deps.failure) _deps.failure(editorMapped());
    }
    loadingChildren.update([&](QSet<QString>& ids) { ids.remove(moduleId); });
}

void CurationEditorController::toggleSubtopic(const QString& subtopicId)
{
    if (expandedSubtopics.peek().contains(subtopicId)) {
        expandedSubtopics.update([&](QSet<QString>& open) { open.remove(subtopicId); });
        return;
    }
    expandedSubtopics.update([&](QSet<QString>& open) { open.insert(subtopicId); });
    if (pointsBySubtopic.peek().count(subtopicId)) return;
    loadingChildren.update([&](QSet<QString>& ids) { ids.insert(subtopicId); });
    launch(pointsJob(subtopicId), lcCurationEditor(), QStringLiteral("reading a subtopic's points"));
}

Job<> CurationEditorController::pointsJob(QString subtopicId)
{
    try {
        auto reading = _deps.listKnowledgePoints(subtopicId);
        std::vector<qm::api::KnowledgePointDetail> read = co_await std::move(reading);
        pointsBySubtopic.update([&](auto& all) { all[subtopicId] = std::move(read); });
    } catch (...) {
        if (_deps.failure) _deps.failure(editorMapped());
    }
    loadingChildren.update([&](QSet<QString>& ids) { ids.remove(subtopicId); });
}

// --- Writes ----------------------------------------------------------------------------------

void CurationEditorController::takeAnswer(qm::api::CurationDetailDto answer)
{
    ++_writeStamp;
    curation.set(std::make_shared<const qm::api::CurationDetailDto>(std::move(answer)));
}

void CurationEditorController::addNode(const QString& wireType, const QString& id)
{
    if (busy.peek()) return;
    const auto type = editorRefType(wireType);
    if (!type || id.isEmpty()) return;
    busy.set(true);
    launch(addJob(Refs{{*type, id}}), lcCurationEditor(), QStringLiteral("ticking a curation row"));
}

Job<> CurationEditorController::addJob(Refs refs)
{
    try {
        auto adding = _deps.addNodes(curationId, std::move(refs));
        qm::api::CurationDetailDto answer = co_await std::move(adding);
        takeAnswer(std::move(answer));
    } catch (...) {
        if (_deps.failure) _deps.failure(editorMapped());
    }
    busy.set(false);
}

void CurationEditorController::removeNode(const QString& wireType, const QString& id)
{
    const auto type = editorRefType(wireType);
    if (!type || id.isEmpty()) return;
    removeRefs(Refs{{*type, id}});
}

void CurationEditorController::removeRefs(Refs refs)
{
    if (refs.empty() || busy.peek()) return;
    busy.set(true);
    launch(removeJob(std::move(refs)), lcCurationEditor(), QStringLiteral("unticking curation rows"));
}

Job<> CurationEditorController::removeJob(Refs refs)
{
    auto removing = removeUnderBusy(std::move(refs));
    co_await std::move(removing);
    busy.set(false);
}

Job<> CurationEditorController::removeUnderBusy(Refs refs)
{
    try {
        const Curation before = curation.peek();
        const std::size_t held = before && before->nodes ? before->nodes->size() : 0;
        const std::size_t sent = refs.size();
        auto removing = _deps.removeNodes(curationId, std::move(refs));
        qm::api::CurationDetailDto answer = co_await std::move(removing);
        const bool emptied = !answer.nodes || answer.nodes->empty();
        takeAnswer(std::move(answer));
        if (emptied && sent < held && _deps.info) _deps.info(emptiedElsewhereNotice);
    } catch (...) {
        if (_deps.failure) _deps.failure(editorMapped());
    }
}

void CurationEditorController::keepWhole(const OverlappingTick& overlap) { removeRefs(overlap.refs); }

void CurationEditorController::keepOnlyTickedInside(const OverlappingTick& overlap)
{
    removeNode(overlap.nodeType, overlap.nodeId);
}

void CurationEditorController::explainCovered(bool isKnowledgePoint, const QString& moduleId,
                                              const std::optional<QString>& subtopicId)
{
    if (_deps.info) _deps.info(ticks().coveredExplanation(isKnowledgePoint, moduleId, subtopicId));
}

void CurationEditorController::createNode(const QString& nodeType, const QString& parentId,
                                          const QString& title, const std::optional<QString>& description)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty() || busy.peek()) return;
    busy.set(true);
    launch(createJob(nodeType, parentId, trimmed, description), lcCurationEditor(),
           QStringLiteral("creating a curation node"));
}

Job<> CurationEditorController::createJob(QString nodeType, QString parentId, QString title,
                                          std::optional<QString> description)
{
    try {
        NewCurationNode node;
        node.description = std::move(description);
        node.nodeType = nodeType;
        node.parentId = parentId;
        node.title = std::move(title);
        auto creating = _deps.createNode(curationId, std::move(node));
        qm::api::CurationDetailDto answer = co_await std::move(creating);
        takeAnswer(std::move(answer));
        if (nodeType == QLatin1String("MODULE")) {
            auto listing = _deps.listModules(parentId);
            std::vector<qm::api::ModuleDetail> read = co_await std::move(listing);
            const auto& now = sections.peek();
            int at = -1;
            for (int i = 0; i < int(now.size()); ++i)
                if (now[std::size_t(i)].courseId == parentId) {
                    at = i;
                    break;
                }
            if (at >= 0)
                sections.update([&](std::vector<CurationCourseSection>& all) {
                    all[std::size_t(at)] = all[std::size_t(at)].withModules(read);
                });
            if (at <= 0) modules.set(std::move(read));
        } else if (nodeType == QLatin1String("SUBTOPIC")) {
            if (subtopicsByModule.peek().count(parentId)) {
                auto listing = _deps.listSubtopics(parentId);
                std::vector<qm::api::SubtopicDetail> read = co_await std::move(listing);
                subtopicsByModule.update([&](auto& all) { all[parentId] = std::move(read); });
            }
        } else if (pointsBySubtopic.peek().count(parentId)) {
            auto listing = _deps.listKnowledgePoints(parentId);
            std::vector<qm::api::KnowledgePointDetail> read = co_await std::move(listing);
            pointsBySubtopic.update([&](auto& all) { all[parentId] = std::move(read); });
        }
        if (_deps.success) _deps.success(createdNotice);
    } catch (...) {
        if (_deps.failure) _deps.failure(editorMapped());
    }
    busy.set(false);
}

namespace {

std::optional<qm::api::CurationNodeRef> editorDriftRef(const qm::api::CurationDriftItemDto& item)
{
    if (!item.childNodeType || !item.childNodeId) return std::nullopt;
    RefType type{};
    if (!qm::api::fromWire(QString::fromLatin1(qm::api::wireName(*item.childNodeType)), type))
        return std::nullopt;
    return qm::api::CurationNodeRef{type, *item.childNodeId};
}

} // namespace

void CurationEditorController::addDriftItem(const qm::api::CurationDriftItemDto& item)
{
    const auto ref = editorDriftRef(item);
    if (!ref || busy.peek()) return;
    busy.set(true);
    launch(addDriftJob(Refs{*ref}), lcCurationEditor(), QStringLiteral("adding a drift item"));
}

Job<> CurationEditorController::addDriftJob(Refs refs)
{
    try {
        auto adding = _deps.addNodes(curationId, std::move(refs));
        qm::api::CurationDetailDto answer = co_await std::move(adding);
        takeAnswer(std::move(answer));
        const quint64 number = ++_driftNumber;
        driftLoading.set(true);
        auto reading = driftJob(number, _writeStamp);
        co_await std::move(reading);
        if (_deps.success) _deps.success(driftAddedNotice);
    } catch (...) {
        if (_deps.failure) _deps.failure(editorMapped());
    }
    busy.set(false);
}

void CurationEditorController::removeFollowedItem(const qm::api::CurationDriftItemDto& item)
{
    const auto ref = editorDriftRef(item);
    if (!ref) return;
    launch(removeFollowedJob(Refs{*ref}), lcCurationEditor(), QStringLiteral("removing a followed item"));
}

Job<> CurationEditorController::removeFollowedJob(Refs refs)
{
    if (!busy.peek()) {
        busy.set(true);
        auto removing = removeUnderBusy(std::move(refs));
        co_await std::move(removing);
        busy.set(false);
    }
    loadDrift();
}

} // namespace qm
