#include "app/features/curation/controllers/curation_queue_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcCurationQueue, "CurationQueueController")

QCoro::Task<QString> queueSpaceIdOf(std::shared_ptr<SpaceService> spaces)
{
    qm::api::SpaceDetail space = co_await spaces->mySpace();
    if (!space.id || space.id->isEmpty()) throw ServiceStateError(SpaceService::noSpaceMessage);
    co_return *space.id;
}

} // namespace

CurationQueueController::Deps CurationQueueController::Deps::fromRegistry(ServiceRegistry& registry)
{
    auto spaces = registry.find<SpaceService>();
    auto bank = registry.find<QuestionBankService>();
    auto hierarchy = registry.find<ContentHierarchyService>();
    Deps deps;
    deps.currentSpaceId = [spaces] { return queueSpaceIdOf(spaces); };
    deps.queue = [bank](CurationFilter filter, QString spaceId, std::optional<QString> moduleId,
                        std::optional<QString> subtopicId) {
        return bank->curationQueue(filter, std::move(spaceId), std::move(moduleId), std::move(subtopicId));
    };
    deps.hierarchy = [hierarchy](QString spaceId) { return hierarchy->loadHierarchy(std::move(spaceId)); };
    deps.categorise = [bank](QString id, std::vector<Attachment> places) {
        return bank->categoriseQuestion(std::move(id), std::move(places));
    };
    deps.success = [](const QString& text) { NoticeService::success(text); };
    deps.failure = [](const QString& text) { NoticeService::error(text); };
    return deps;
}

CurationQueueController::CurationQueueController(Deps deps) : _deps(std::move(deps)) {}

void CurationQueueController::load()
{
    const quint64 number = ++_loadNumber;
    loading.set(true);
    error.set(std::nullopt);
    launch(loadJob(number), lcCurationQueue(), QStringLiteral("loading the filing queue"));
}

Job<> CurationQueueController::loadJob(quint64 number)
{
    try {
        auto finding = _deps.currentSpaceId();
        const QString spaceId = co_await std::move(finding);
        if (number != _loadNumber) co_return;
        const std::optional<ScopeChoice> where = scope.peek();
        std::optional<QString> moduleId;
        std::optional<QString> subtopicId;
        if (where) (where->isSubtopic ? subtopicId : moduleId) = where->id;
        auto reading = _deps.queue(filter.peek(), spaceId, moduleId, subtopicId);
        std::vector<CurationQuestion> read = co_await std::move(reading);
        if (number != _loadNumber) co_return; // the filter, scope or space has moved on
        questions.set(std::move(read));
        if (nodeChoices.peek().empty()) {
            auto walking = _deps.hierarchy(spaceId);
            std::vector<HierarchyCourseNode> courses = co_await std::move(walking);
            if (number != _loadNumber) co_return;
            CurationChoices choices = curationChoicesOf(courses);
            nodeChoices.set(std::move(choices.nodes));
            scopeChoices.set(std::move(choices.scopes));
        }
    } catch (...) {
        if (number != _loadNumber) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void CurationQueueController::setFilter(CurationFilter next)
{
    filter.set(next);
    load();
}

void CurationQueueController::setScope(std::optional<ScopeChoice> next)
{
    const bool narrowed = next.has_value();
    scope.set(std::move(next));
    if (narrowed) filter.set(CurationFilter::all);
    load();
}

void CurationQueueController::file(const CurationQuestion& question, std::vector<Attachment> places)
{
    if (question.id.isEmpty() || filing.peek().contains(question.id)) return;
    const QString id = question.id;
    filing.update([&](QSet<QString>& ids) { ids.insert(id); });
    launch(fileJob(id, std::move(places)), lcCurationQueue(), QStringLiteral("filing a question"));
}

Job<> CurationQueueController::fileJob(QString questionId, std::vector<Attachment> places)
{
    try {
        const std::size_t count = places.size();
        auto saving = _deps.categorise(questionId, std::move(places));
        co_await std::move(saving);
        if (_deps.success) _deps.success(filedNotice(count));
        const quint64 number = ++_loadNumber;
        loading.set(true);
        error.set(std::nullopt);
        auto reloading = loadJob(number);
        co_await std::move(reloading);
    } catch (...) {
        if (_deps.failure) _deps.failure(ApiErrorMapper::map(std::current_exception()).message);
    }
    filing.update([&](QSet<QString>& ids) { ids.remove(questionId); });
}

} // namespace qm
