#include "app/features/my_space/controllers/hierarchy_controllers.h"

#include "app/core/common/notice_service.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/resources/resource_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "format/qm_format.h"
#include "platform/state/registry.h"

#include "platform/state/failure_text.h"

#include <QLoggingCategory>
#include <QVariantMap>


namespace qm {

Q_LOGGING_CATEGORY(lcHierarchy, "qm.myspace.hierarchy", QtWarningMsg)

namespace {

const QString kBusyMessage = QStringLiteral("Another change is still being saved. Try again in a moment.");

QString textOr(const std::optional<QString>& text) { return text.value_or(QString()); }

template <class Detail>
std::vector<HierarchyItem> itemsOf(const std::vector<Detail>& details)
{
    std::vector<HierarchyItem> items;
    items.reserve(details.size());
    for (const Detail& detail : details)
        items.push_back(HierarchyItem::of(detail));
    return items;
}

// One load of a level. A free coroutine: it may finish after the page closed.
QCoro::Task<HierarchyRows> hierarchyFetch(HierarchyLevel level, HierarchyLevelController::RouteIds ids,
                                          std::shared_ptr<ContentHierarchyService> content,
                                          std::shared_ptr<SpaceService> spaces, CachePolicy policy)
{
    // Every read of one pass goes under the same policy: the saved pass never waits on the
    // network, the fresh pass never takes a saved copy while the server answers.
    const ContentHierarchyService::Consuming via{.consumingSpaceId = ids.groupSpaceId};
    HierarchyRows result;
    switch (level) {
    case HierarchyLevel::courses: {
        const qm::api::SpaceDetail space = co_await spaces->mySpace(policy);
        result.countSpaceId = space.id.value_or(QString());
        auto page = co_await content->listCourses(result.countSpaceId, policy);
        result.rows = itemsOf(page.items);
        co_return result;
    }
    case HierarchyLevel::modules: {
        auto page = co_await content->listModules(ids.courseId, via, policy);
        result.rows = itemsOf(page.items);
        break;
    }
    case HierarchyLevel::subtopics: {
        auto page = co_await content->listSubtopics(ids.moduleId, via, policy);
        result.rows = itemsOf(page.items);
        break;
    }
    case HierarchyLevel::knowledgePoints: {
        auto page = co_await content->listKnowledgePoints(ids.subtopicId, via, policy);
        result.rows = itemsOf(page.items);
        break;
    }
    }
    // The lower levels count in the current space, whatever space they list through.
    const qm::api::SpaceDetail current = co_await spaces->mySpace(policy);
    result.countSpaceId = current.id.value_or(QString());
    co_return result;
}

} // namespace

HierarchyItem HierarchyItem::of(const qm::api::CourseDetail& course)
{
    return {.id = textOr(course.id),
            .title = textOr(course.title),
            .description = course.description,
            .code = course.code,
            .questionCount = course.questionCount,
            .library = course.library_.value_or(false)};
}

HierarchyItem HierarchyItem::of(const qm::api::ModuleDetail& module)
{
    return {.id = textOr(module.id), .title = textOr(module.title), .questionCount = module.questionCount};
}

HierarchyItem HierarchyItem::of(const qm::api::SubtopicDetail& subtopic)
{
    return {
        .id = textOr(subtopic.id), .title = textOr(subtopic.title), .questionCount = subtopic.questionCount};
}

HierarchyItem HierarchyItem::of(const qm::api::KnowledgePointDetail& point)
{
    return {.id = textOr(point.id),
            .title = textOr(point.title),
            .description = point.description,
            .questionCount = point.questionCount};
}

HierarchyLevelController::Deps
HierarchyLevelController::Deps::fromRegistry(ServiceRegistry& registry, Navigator* navigator, Clock* clock)
{
    Deps deps;
    deps.content = registry.find<ContentHierarchyService>();
    deps.resources = registry.find<ResourceService>();
    deps.spaces = registry.find<SpaceService>();
    if (registry.isRegistered<QuestionBankService>())
        deps.questionBank = registry.find<QuestionBankService>();
    deps.navigator = navigator;
    deps.clock = clock;
    return deps;
}

HierarchyLevelController::HierarchyLevelController(HierarchyLevel level, Deps deps, RouteIds routeIds)
    : level(level),
      ids(std::move(routeIds)),
      feed(
          *this,
          [level, routeIds = ids, content = deps.content, spaces = deps.spaces](CachePolicy policy) {
              return hierarchyFetch(level, routeIds, content, spaces, policy);
          },
          deps.clock),
      items([this] {
          const auto& state = feed.value();
          return state.value ? state.value->rows : std::vector<HierarchyItem>{};
      }),
      loading([this] { return feed.value().loading; }),
      error([this]() -> std::optional<QString> {
          const auto& state = feed.value();
          if (state.error) return state.error->message;
          return actionError.value();
      }),
      _deps(std::move(deps))
{}

QString HierarchyLevelController::nodeTypeOf(HierarchyLevel level)
{
    switch (level) {
    case HierarchyLevel::courses:
        return QStringLiteral("COURSE");
    case HierarchyLevel::modules:
        return QStringLiteral("MODULE");
    case HierarchyLevel::subtopics:
        return QStringLiteral("SUBTOPIC");
    case HierarchyLevel::knowledgePoints:
        break;
    }
    return QStringLiteral("KNOWLEDGE_POINT");
}

QString HierarchyLevelController::countLine(const QHash<QString, qint64>& counts, const HierarchyItem& item)
{
    const auto found = counts.constFind(item.id);
    QString line = QStringLiteral("Resources: ") + (found == counts.constEnd() ? QStringLiteral("\u2026")
                                                                               : QString::number(*found));
    const qint64 questions = item.questionCount.value_or(0);
    if (questions == 1)
        line += QStringLiteral(" \u00b7 1 question");
    else if (questions > 1)
        line += QStringLiteral(" \u00b7 ") + QString::number(questions) + QStringLiteral(" questions");
    return line;
}

QString HierarchyLevelController::generationNotice(bool awaitingApproval, qint64 count)
{
    if (awaitingApproval)
        return QStringLiteral("Sent for approval. The build starts once an admin approves it.");
    return QStringLiteral("Generating ") + formatCount(count, QStringLiteral("question")) +
           QStringLiteral(". They appear here when the build finishes.");
}

void HierarchyLevelController::onInit()
{
    _resumes = detail::watchAppResumes(nullptr, [this] { onShown(); });
    load();
}

void HierarchyLevelController::onClose()
{
    if (_resumes) std::exchange(_resumes, {})();
}

void HierarchyLevelController::onShown()
{
    if (feed.isStale() && !feed.running()) load();
}

void HierarchyLevelController::load() { launch(loadJob()); }

Job<> HierarchyLevelController::loadJob()
{
    actionError.set(std::nullopt);
    auto run = feed.load();
    const LoadOutcome outcome = co_await std::move(run);
    if (outcome != LoadOutcome::loaded || !feed.peek().value) co_return;
    const HierarchyRows loaded = *feed.peek().value;
    if (level == HierarchyLevel::courses) _spaceId = loaded.countSpaceId;
    // Neither the counts nor the course kind hold up the rows.
    startCounts(loaded.rows, loaded.countSpaceId);
    if (level == HierarchyLevel::modules) launch(courseKindJob(++_kindGeneration));
}

void HierarchyLevelController::setRows(std::vector<HierarchyItem> rows)
{
    if (!feed.peek().value) return;
    HierarchyRows next = *feed.peek().value;
    next.rows = std::move(rows);
    feed.setValue(std::move(next));
}

void HierarchyLevelController::startCounts(std::vector<HierarchyItem> rows, QString spaceId)
{
    const quint64 generation = ++_countGeneration;
    const QString nodeType = nodeTypeOf(level);
    for (const HierarchyItem& row : rows)
        if (!row.id.isEmpty()) launch(countOne(generation, row.id, nodeType, spaceId));
}

Job<> HierarchyLevelController::countOne(quint64 generation, QString id, QString nodeType, QString spaceId)
{
    try {
        // The counts follow the fresh rows: the server's, not a saved copy.
        auto asking = _deps.resources->countResources(spaceId, nodeType, id, CachePolicy::refresh);
        const qint64 count = co_await std::move(asking);
        // A count of an older load never lands over a newer load's.
        if (generation != _countGeneration) co_return;
        counts.update([&](QHash<QString, qint64>& map) { map.insert(id, count); });
    } catch (const Cancelled&) {
        throw; // the page closed
    } catch (...) {
        // The row keeps showing its count as pending; a reload asks again.
        logFailure(lcHierarchy(), QtInfoMsg, "No resource count for a node:",
                   ApiErrorMapper::logSummary(std::current_exception()).toUtf8().constData());
    }
}

Job<> HierarchyLevelController::courseKindJob(quint64 generation)
{
    bool library = false;
    try {
        auto reading = _deps.content->getCourse(ids.courseId);
        const qm::api::CourseDetail course = co_await std::move(reading);
        library = course.library_.value_or(false);
    } catch (...) {
        library = false;
    }
    if (generation == _kindGeneration) libraryCourse.set(library);
}

bool HierarchyLevelController::refuseWhileBusy()
{
    if (!busy.peek()) return false;
    formError.set(kBusyMessage);
    if (!formOpen) NoticeService::error(kBusyMessage);
    return true;
}

void HierarchyLevelController::failChange(std::exception_ptr failure)
{
    const QString message = ApiErrorMapper::map(failure).message;
    actionError.set(message);
    formError.set(message);
    if (!formOpen) NoticeService::error(message);
}

QCoro::Task<HierarchyItem> HierarchyLevelController::sendCreate(HierarchyItemFormResult form)
{
    const auto content = _deps.content;
    switch (level) {
    case HierarchyLevel::courses: {
        std::optional<QString> space = _spaceId;
        if (!space) {
            // Before the list reached the space: the create waits for it.
            const qm::api::SpaceDetail current = co_await _deps.spaces->mySpace();
            space = current.id;
            if (!space) throw std::runtime_error("no space");
        }
        co_return HierarchyItem::of(co_await content->createCourse(*space, form.title, form.description));
    }
    case HierarchyLevel::modules:
        co_return HierarchyItem::of(co_await content->createModule(ids.courseId, form.title));
    case HierarchyLevel::subtopics:
        co_return HierarchyItem::of(co_await content->createSubtopic(ids.moduleId, form.title));
    case HierarchyLevel::knowledgePoints:
        break;
    }
    co_return HierarchyItem::of(
        co_await content->createKnowledgePoint(ids.subtopicId, form.title, form.description));
}

QCoro::Task<HierarchyItem> HierarchyLevelController::sendRename(QString id, HierarchyItemFormResult form)
{
    const auto content = _deps.content;
    switch (level) {
    case HierarchyLevel::courses:
        co_return HierarchyItem::of(co_await content->updateCourse(id, form.title, form.description));
    case HierarchyLevel::modules:
        co_return HierarchyItem::of(co_await content->updateModule(id, form.title));
    case HierarchyLevel::subtopics:
        co_return HierarchyItem::of(co_await content->updateSubtopic(id, form.title));
    case HierarchyLevel::knowledgePoints:
        break;
    }
    co_return HierarchyItem::of(co_await content->updateKnowledgePoint(id, form.title, form.description));
}

QCoro::Task<> HierarchyLevelController::sendArchive(QString id)
{
    const auto content = _deps.content;
    switch (level) {
    case HierarchyLevel::courses:
        co_await content->archiveCourse(id);
        co_return;
    case HierarchyLevel::modules:
        co_await content->archiveModule(id);
        co_return;
    case HierarchyLevel::subtopics:
        co_await content->archiveSubtopic(id);
        co_return;
    case HierarchyLevel::knowledgePoints:
        break;
    }
    co_await content->archiveKnowledgePoint(id);
}

Job<> HierarchyLevelController::createJob(HierarchyItemFormResult form)
{
    if (refuseWhileBusy()) co_return;
    busy.set(true);
    formError.set(std::nullopt);
    try {
        auto sending = sendCreate(std::move(form));
        HierarchyItem created = co_await std::move(sending);
        std::vector<HierarchyItem> rows = items.peek();
        rows.push_back(std::move(created));
        if (feed.peek().value)
            setRows(std::move(rows));
        else
            feed.setValue(HierarchyRows{std::move(rows), _spaceId.value_or(QString())});
        actionError.set(std::nullopt);
        formSaved.set(formSaved.peek() + 1);
    } catch (...) {
        failChange(std::current_exception());
    }
    busy.set(false);
}

Job<> HierarchyLevelController::renameJob(QString id, HierarchyItemFormResult form)
{
    if (refuseWhileBusy()) co_return;
    busy.set(true);
    formError.set(std::nullopt);
    try {
        auto sending = sendRename(id, std::move(form));
        HierarchyItem renamed = co_await std::move(sending);
        std::vector<HierarchyItem> rows = items.peek();
        bool found = false;
        for (HierarchyItem& row : rows)
            if (row.id == id) {
                // The answer of a rename may leave out what the list read (a code, a count).
                if (!renamed.code) renamed.code = row.code;
                if (!renamed.questionCount) renamed.questionCount = row.questionCount;
                if (renamed.id.isEmpty()) renamed.id = id;
                row = renamed;
                found = true;
            }
        if (found) setRows(std::move(rows));
        actionError.set(std::nullopt);
        formSaved.set(formSaved.peek() + 1);
    } catch (...) {
        failChange(std::current_exception());
    }
    busy.set(false);
}

Job<> HierarchyLevelController::archiveJob(QString id)
{
    if (refuseWhileBusy()) co_return;
    busy.set(true);
    try {
        auto sending = sendArchive(id);
        co_await std::move(sending);
        std::vector<HierarchyItem> rows = items.peek();
        std::erase_if(rows, [&](const HierarchyItem& row) { return row.id == id; });
        setRows(std::move(rows));
        actionError.set(std::nullopt);
    } catch (...) {
        const QString message = ApiErrorMapper::map(std::current_exception()).message;
        actionError.set(message);
        NoticeService::error(message);
    }
    busy.set(false);
}

void HierarchyLevelController::openItem(const HierarchyItem& item) const
{
    if (item.id.isEmpty()) return;
    const NavigationService nav(_deps.navigator);
    switch (level) {
    case HierarchyLevel::courses:
        nav.toNamed(Routes::courseDetailPath(item.id));
        return;
    case HierarchyLevel::modules:
        nav.toNamed(Routes::moduleDetailPath(ids.courseId, item.id, ids.groupSpaceId));
        return;
    case HierarchyLevel::subtopics:
        nav.toNamed(Routes::subtopicDetailPath(ids.courseId, ids.moduleId, item.id, ids.groupSpaceId));
        return;
    case HierarchyLevel::knowledgePoints:
        break;
    }
    openResources(item.id, item.title);
}

void HierarchyLevelController::openResources(const QString& id, const QString& title) const
{
    if (id.isEmpty()) return;
    NavigationService(_deps.navigator)
        .toNamed(Routes::resourceListPath(nodeTypeOf(level), id),
                 QVariantMap{{QStringLiteral("title"), title}});
}

void HierarchyLevelController::openTestCreate() const
{
    NavigationService(_deps.navigator).toNamed(Routes::testCreate);
}

QCoro::Task<std::vector<TopicSubtopic>> HierarchyLevelController::subtopicsOf(QString moduleId) const
{
    const auto content = _deps.content;
    auto page = co_await content->listSubtopics(std::move(moduleId));
    std::vector<TopicSubtopic> subtopics;
    for (const auto& row : page.items)
        if (row.id) subtopics.push_back({*row.id, row.title.value_or(QString())});
    co_return subtopics;
}

Job<> HierarchyLevelController::generateJob(QString moduleId, GenerateTopicQuestionsInput input)
{
    if (!_deps.questionBank) co_return;
    QuestionBankService::TopicRequest request;
    request.questionTypes = input.questionTypes;
    request.count = input.count;
    request.difficulty = input.difficulty;
    request.subtopicShares = input.subtopicShares;
    request.diagramBased = input.diagramBased;
    request.avoidExistingQuestions = input.avoidExistingQuestions;
    try {
        auto sending = _deps.questionBank->generateTopicQuestions(std::move(moduleId), std::move(request));
        const QuestionBankService::EnsureBankResult result = co_await std::move(sending);
        NoticeService::success(generationNotice(result.awaitingApproval(), input.count));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<> HierarchyLevelController::studyPlanJob()
{
    try {
        auto reading = _deps.spaces->mySpace();
        const qm::api::SpaceDetail space = co_await std::move(reading);
        if (!space.id) co_return;
        NavigationService(_deps.navigator)
            .toNamed(Routes::studyPlanCreate, QVariantMap{{QStringLiteral("spaceId"), *space.id},
                                                           {QStringLiteral("courseId"), ids.courseId}});
    } catch (...) {
        actionError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
}

} // namespace qm
