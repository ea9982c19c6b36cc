#include "app/features/tests/scope/test_scope_picker_model.h"

#include "app/core/content/content_hierarchy_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcScopePicker, "qm.tests.scope_picker")

const QString kSpCoursePrefix = QStringLiteral("Course: ");
const QString kSpModulePrefix = QStringLiteral("Module: ");
const QString kSpSubtopicPrefix = QStringLiteral("Subtopic: ");
const QString kSpKnowledgePointPrefix = QStringLiteral("Knowledge Point: ");
const QString kSpResourcePrefix = QStringLiteral("Resource: ");

QCoro::Task<std::vector<qm::api::GroupSummary>> spMyGroups(std::shared_ptr<GroupsService> groups)
{
    auto call = groups->listMyGroups();
    DecodedPage<qm::api::GroupSummary> page = co_await std::move(call);
    co_return std::move(page.items);
}

QCoro::Task<std::vector<qm::api::CourseDetail>> spCourses(std::shared_ptr<ContentHierarchyService> content,
                                                          QString spaceId)
{
    auto call = content->listCourses(std::move(spaceId));
    DecodedPage<qm::api::CourseDetail> page = co_await std::move(call);
    co_return std::move(page.items);
}

QCoro::Task<std::vector<qm::api::ModuleDetail>> spModules(std::shared_ptr<ContentHierarchyService> content,
                                                          QString courseId, std::optional<QString> consuming)
{
    ContentHierarchyService::Consuming where;
    where.consumingSpaceId = std::move(consuming);
    auto call = content->listModules(std::move(courseId), where);
    DecodedPage<qm::api::ModuleDetail> page = co_await std::move(call);
    co_return std::move(page.items);
}

QCoro::Task<std::vector<qm::api::SubtopicDetail>>
spSubtopics(std::shared_ptr<ContentHierarchyService> content, QString moduleId,
            std::optional<QString> consuming)
{
    ContentHierarchyService::Consuming where;
    where.consumingSpaceId = std::move(consuming);
    auto call = content->listSubtopics(std::move(moduleId), where);
    DecodedPage<qm::api::SubtopicDetail> page = co_await std::move(call);
    co_return std::move(page.items);
}

QCoro::Task<std::vector<qm::api::KnowledgePointDetail>>
spKnowledgePoints(std::shared_ptr<ContentHierarchyService> content, QString subtopicId,
                  std::optional<QString> consuming)
{
    ContentHierarchyService::Consuming where;
    where.consumingSpaceId = std::move(consuming);
    auto call = content->listKnowledgePoints(std::move(subtopicId), where);
    DecodedPage<qm::api::KnowledgePointDetail> page = co_await std::move(call);
    co_return std::move(page.items);
}

QCoro::Task<qm::api::CourseDetail> spCourse(std::shared_ptr<ContentHierarchyService> content,
                                            QString courseId, std::optional<QString> consuming)
{
    ContentHierarchyService::Consuming where;
    where.consumingSpaceId = std::move(consuming);
    auto call = content->getCourse(std::move(courseId), where);
    co_return co_await std::move(call);
}

template <class Node>
bool spHasId(const std::vector<Node>& nodes, const QString& id)
{
    return std::any_of(nodes.begin(), nodes.end(), [&](const Node& node) { return node.id == id; });
}

template <class Node>
std::optional<TestScopeSelection> spSelection(const QString& space, const QString& type,
                                              const QString& prefix, const Node& node)
{
    if (!node.id) return std::nullopt;
    return TestScopeSelection{space, type, *node.id, prefix + node.title.value_or(QString()), std::nullopt};
}

} // namespace

TestScopeSources TestScopeSources::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    TestScopeSources sources;
    if (auto groups = where.findOrNull<GroupsService>())
        sources.listMyGroups = [groups] { return spMyGroups(groups); };
    if (auto content = where.findOrNull<ContentHierarchyService>()) {
        sources.listCourses = [content](QString spaceId) { return spCourses(content, std::move(spaceId)); };
        sources.getCourse = [content](QString courseId, std::optional<QString> consuming) {
            return spCourse(content, std::move(courseId), std::move(consuming));
        };
        sources.listModules = [content](QString courseId, std::optional<QString> consuming) {
            return spModules(content, std::move(courseId), std::move(consuming));
        };
        sources.listSubtopics = [content](QString moduleId, std::optional<QString> consuming) {
            return spSubtopics(content, std::move(moduleId), std::move(consuming));
        };
        sources.listKnowledgePoints = [content](QString subtopicId, std::optional<QString> consuming) {
            return spKnowledgePoints(content, std::move(subtopicId), std::move(consuming));
        };
    }
    sources.listResources = scopeResourceLister(&where);
    return sources;
}

TestScopePickerModel::TestScopePickerModel(TestScopeSources sources, TestScopePickerInputs inputs)
    : activeSpaceId(inputs.spaceId),
      spaces(std::vector<ScopeSpaceOption>{{inputs.spaceId, mySpaceName}}),
      currentSelection([this]() -> std::optional<TestScopeSelection> {
          const QString space = activeSpaceId();
          if (resourceMode()) {
              const auto resource = chosenResource();
              if (!resource) return std::nullopt;
              return spSelection(space, resourceType, kSpResourcePrefix, *resource);
          }
          if (const auto point = chosenKnowledgePoint())
              return spSelection(space, knowledgePointType, kSpKnowledgePointPrefix, *point);
          if (const auto subtopic = chosenSubtopic())
              return spSelection(space, subtopicType, kSpSubtopicPrefix, *subtopic);
          if (const auto module = chosenModule())
              return spSelection(space, moduleType, kSpModulePrefix, *module);
          if (const auto course = chosenCourse())
              return spSelection(space, courseType, kSpCoursePrefix, *course);
          return std::nullopt;
      }),
      _sources(std::move(sources)),
      _inputs(std::move(inputs))
{
    if (_inputs.startIn && *_inputs.startIn != _inputs.spaceId) {
        activeSpaceId.set(*_inputs.startIn);
        std::vector<ScopeSpaceOption> entries = spaces.peek();
        entries.push_back({*_inputs.startIn, _inputs.startInLabel.value_or(thisGroupName)});
        spaces.set(std::move(entries));
        if (_inputs.startInCourseId) _preferredCourses[*_inputs.startIn] = *_inputs.startInCourseId;
    }
}

TestScopePickerModel::~TestScopePickerModel() { _jobs.close(); }

void TestScopePickerModel::start() { _jobs.launch(runStart(), lcScopePicker(), QStringLiteral("start")); }

Job<> TestScopePickerModel::runStart()
{
    auto spacesLoad = runLoadSpaces();
    co_await std::move(spacesLoad);
    auto coursesLoad = runLoadCourses();
    co_await std::move(coursesLoad);
}

Job<> TestScopePickerModel::runLoadSpaces()
{
    if (!_sources.listMyGroups) co_return;
    std::vector<qm::api::GroupSummary> groups;
    try {
        auto call = _sources.listMyGroups();
        groups = co_await std::move(call);
    } catch (...) {
        co_return; // the space list stays as it was
    }
    std::vector<ScopeSpaceOption> answered;
    for (const auto& group : groups) {
        if (!group.spaceId || *group.spaceId == _inputs.spaceId) continue;
        const bool seen = std::any_of(answered.begin(), answered.end(), [&](const ScopeSpaceOption& entry) {
            return entry.id == *group.spaceId;
        });
        if (seen) continue;
        const QString name = group.name && !group.name->isEmpty() ? *group.name : groupName;
        answered.push_back({*group.spaceId, name});
    }
    for (const auto& group : groups) {
        if (group.spaceId && group.courseId) _preferredCourses[*group.spaceId] = *group.courseId;
    }
    if (answered.empty()) co_return;
    const std::vector<ScopeSpaceOption> before = spaces.peek();
    std::vector<ScopeSpaceOption> next;
    if (!before.empty()) next.push_back(before.front());
    for (std::size_t i = 1; i < before.size(); ++i) {
        const bool listed = std::any_of(answered.begin(), answered.end(), [&](const ScopeSpaceOption& entry) {
            return entry.id == before[i].id;
        });
        if (!listed) next.push_back(before[i]);
    }
    next.insert(next.end(), answered.begin(), answered.end());
    spaces.set(std::move(next));
}

void TestScopePickerModel::reloadCourses()
{
    _jobs.launch(runLoadCourses(), lcScopePicker(), QStringLiteral("courses"));
}

Job<> TestScopePickerModel::runLoadCourses()
{
    const quint64 mine = ++_courseLoads;
    loadingCourses.set(true);
    const QString space = activeSpaceId.peek();
    std::vector<qm::api::CourseDetail> listed;
    bool failed = !_sources.listCourses;
    if (!failed) {
        try {
            auto call = _sources.listCourses(space);
            listed = co_await std::move(call);
        } catch (...) {
            failed = true;
        }
    }
    if (mine != _courseLoads) co_return; // a newer load (or another space) took over
    if (failed) {
        courseError.set(courseErrorText);
        loadingCourses.set(false);
        co_return;
    }
    const auto preferred = _preferredCourses.find(space);
    if (preferred != _preferredCourses.end() && !spHasId(listed, preferred->second) && _sources.getCourse) {
        try {
            auto call = _sources.getCourse(preferred->second, space);
            qm::api::CourseDetail course = co_await std::move(call);
            if (mine != _courseLoads) co_return;
            listed.push_back(std::move(course));
        } catch (...) {
            // The list goes without it.
        }
        if (mine != _courseLoads) co_return;
    }
    courses.set(std::move(listed));
    courseError.set(std::nullopt);
    loadingCourses.set(false);
}

void TestScopePickerModel::dropLoadsFrom(Level level)
{
    switch (level) {
    case Level::modules:
        ++_moduleLoads;
        loadingModules.set(false);
        [[fallthrough]];
    case Level::subtopics:
        ++_subtopicLoads;
        loadingSubtopics.set(false);
        [[fallthrough]];
    case Level::knowledgePoints:
        ++_knowledgePointLoads;
        loadingKnowledgePoints.set(false);
        [[fallthrough]];
    case Level::resources:
        ++_resourceLoads;
        loadingResources.set(false);
        break;
    }
}

void TestScopePickerModel::selectSpace(std::optional<QString> spaceId)
{
    if (!spaceId || *spaceId == activeSpaceId.peek()) return;
    activeSpaceId.set(*spaceId);
    chosenCourse.set(std::nullopt);
    chosenModule.set(std::nullopt);
    chosenSubtopic.set(std::nullopt);
    chosenKnowledgePoint.set(std::nullopt);
    chosenResource.set(std::nullopt);
    courses.set({});
    modules.set({});
    subtopics.set({});
    knowledgePoints.set({});
    resources.set({});
    dropLoadsFrom(Level::modules);
    reloadCourses();
}

void TestScopePickerModel::selectCourse(std::optional<qm::api::CourseDetail> course)
{
    chosenCourse.set(course);
    chosenModule.set(std::nullopt);
    chosenSubtopic.set(std::nullopt);
    chosenKnowledgePoint.set(std::nullopt);
    chosenResource.set(std::nullopt);
    modules.set({});
    subtopics.set({});
    knowledgePoints.set({});
    resources.set({});
    dropLoadsFrom(Level::modules);
    if (!course || !course->id) return;
    _jobs.launch(runLoadModules(*course->id, consumingSpaceIdFor(*course)), lcScopePicker(),
                 QStringLiteral("modules"));
}

void TestScopePickerModel::selectModule(std::optional<qm::api::ModuleDetail> module)
{
    chosenModule.set(module);
    chosenSubtopic.set(std::nullopt);
    chosenKnowledgePoint.set(std::nullopt);
    chosenResource.set(std::nullopt);
    subtopics.set({});
    knowledgePoints.set({});
    resources.set({});
    dropLoadsFrom(Level::subtopics);
    if (!module || !module->id) return;
    const auto course = chosenCourse.peek();
    _jobs.launch(runLoadSubtopics(*module->id, course ? consumingSpaceIdFor(*course) : std::nullopt),
                 lcScopePicker(), QStringLiteral("subtopics"));
}

void TestScopePickerModel::selectSubtopic(std::optional<qm::api::SubtopicDetail> subtopic)
{
    chosenSubtopic.set(subtopic);
    chosenKnowledgePoint.set(std::nullopt);
    chosenResource.set(std::nullopt);
    knowledgePoints.set({});
    resources.set({});
    dropLoadsFrom(Level::knowledgePoints);
    if (!subtopic || !subtopic->id) return;
    const auto course = chosenCourse.peek();
    _jobs.launch(runLoadKnowledgePoints(*subtopic->id, course ? consumingSpaceIdFor(*course) : std::nullopt),
                 lcScopePicker(), QStringLiteral("knowledge points"));
}

void TestScopePickerModel::selectKnowledgePoint(std::optional<qm::api::KnowledgePointDetail> point)
{
    chosenKnowledgePoint.set(std::move(point));
}

void TestScopePickerModel::selectResource(std::optional<qm::api::ResourceDetail> resource)
{
    chosenResource.set(std::move(resource));
}

void TestScopePickerModel::setResourceMode(bool on)
{
    resourceMode.set(on);
    chosenResource.set(std::nullopt);
    resources.set({});
    dropLoadsFrom(Level::resources);
    if (on) loadResourcesForCurrentSelection();
}

std::optional<QString> TestScopePickerModel::consumingSpaceIdFor(const qm::api::CourseDetail& course) const
{
    const QString active = activeSpaceId.peek();
    if (course.spaceId && *course.spaceId != active) return active;
    return std::nullopt;
}

Job<> TestScopePickerModel::runLoadModules(QString courseId, std::optional<QString> consuming)
{
    const quint64 mine = ++_moduleLoads;
    loadingModules.set(true);
    try {
        if (!_sources.listModules) throw std::runtime_error("no content service");
        auto call = _sources.listModules(std::move(courseId), std::move(consuming));
        std::vector<qm::api::ModuleDetail> listed = co_await std::move(call);
        if (mine != _moduleLoads) co_return;
        modules.set(std::move(listed));
    } catch (...) {
        // The list stays empty; picking the course again retries.
    }
    if (mine != _moduleLoads) co_return;
    loadingModules.set(false);
    if (resourceMode.peek()) loadResourcesForCurrentSelection();
}

Job<> TestScopePickerModel::runLoadSubtopics(QString moduleId, std::optional<QString> consuming)
{
    const quint64 mine = ++_subtopicLoads;
    loadingSubtopics.set(true);
    try {
        if (!_sources.listSubtopics) throw std::runtime_error("no content service");
        auto call = _sources.listSubtopics(std::move(moduleId), std::move(consuming));
        std::vector<qm::api::SubtopicDetail> listed = co_await std::move(call);
        if (mine != _subtopicLoads) co_return;
        subtopics.set(std::move(listed));
    } catch (...) {
        // The list stays empty.
    }
    if (mine != _subtopicLoads) co_return;
    loadingSubtopics.set(false);
    if (resourceMode.peek()) loadResourcesForCurrentSelection();
}

Job<> TestScopePickerModel::runLoadKnowledgePoints(QString subtopicId, std::optional<QString> consuming)
{
    const quint64 mine = ++_knowledgePointLoads;
    loadingKnowledgePoints.set(true);
    try {
        if (!_sources.listKnowledgePoints) throw std::runtime_error("no content service");
        auto call = _sources.listKnowledgePoints(std::move(subtopicId), std::move(consuming));
        std::vector<qm::api::KnowledgePointDetail> listed = co_await std::move(call);
        if (mine != _knowledgePointLoads) co_return;
        knowledgePoints.set(std::move(listed));
    } catch (...) {
        // The list stays empty.
    }
    if (mine != _knowledgePointLoads) co_return;
    loadingKnowledgePoints.set(false);
    if (resourceMode.peek()) loadResourcesForCurrentSelection();
}

void TestScopePickerModel::loadResourcesForCurrentSelection()
{
    if (!chosenKnowledgePoint.peek() && !chosenSubtopic.peek() && !chosenModule.peek() &&
        !chosenCourse.peek())
        return;
    _jobs.launch(runLoadResources(), lcScopePicker(), QStringLiteral("resources"));
}

Job<> TestScopePickerModel::runLoadResources()
{
    QString type;
    std::optional<QString> id;
    if (const auto point = chosenKnowledgePoint.peek()) {
        type = knowledgePointType;
        id = point->id;
    } else if (const auto subtopic = chosenSubtopic.peek()) {
        type = subtopicType;
        id = subtopic->id;
    } else if (const auto module = chosenModule.peek()) {
        type = moduleType;
        id = module->id;
    } else if (const auto course = chosenCourse.peek()) {
        type = courseType;
        id = course->id;
    }
    if (!id) co_return;
    const quint64 mine = ++_resourceLoads;
    loadingResources.set(true);
    try {
        if (!_sources.listResources) throw std::runtime_error("no resource service");
        auto call = _sources.listResources(activeSpaceId.peek(), type, *id);
        std::vector<qm::api::ResourceDetail> listed = co_await std::move(call);
        if (mine != _resourceLoads) co_return;
        resources.set(std::move(listed));
    } catch (...) {
        // The list stays as it was.
    }
    if (mine != _resourceLoads) co_return;
    loadingResources.set(false);
}

std::optional<TestScopeSelection> TestScopePickerModel::answer() const
{
    const std::optional<TestScopeSelection> selection = currentSelection.peek();
    if (!selection) return std::nullopt;
    std::optional<QString> name;
    for (const ScopeSpaceOption& entry : spaces.peek()) {
        if (entry.id == activeSpaceId.peek()) {
            name = entry.name;
            break;
        }
    }
    return selection->named(name);
}

} // namespace qm
