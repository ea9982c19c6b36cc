#include "app/features/guided_study/controllers/study_gate_controller.h"

#include "app/core/content/content_hierarchy_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/screen/load_state.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/study_bank/question_bank_service.h"

#include <algorithm>

namespace qm {

namespace {

bool gateCancelled(const std::exception_ptr& failure)
{
    return LoadFailure::from(failure, QDateTime::currentDateTimeUtc()).cancelled;
}

std::vector<QString> savedIds(const std::optional<qm::api::GateViewDto>& gate)
{
    std::vector<QString> ids;
    if (!gate) return ids;
    for (const auto& q : gate->questions.value_or(std::vector<qm::api::GateQuestionDto>{}))
        if (q.questionId) ids.push_back(*q.questionId);
    return ids;
}

} // namespace

StudyGateController::StudyGateController(Deps deps)
    : _deps(std::move(deps)),
      isReadOnly([this] { return !(gate() && gate()->editable.value_or(false)); }),
      alreadySat([this] { return gate() && gate()->alreadySat.value_or(false); }),
      available([this] {
          std::vector<qm::api::QuestionSummary> shown;
          const auto& ids = questionIds();
          for (const auto& q : pool())
              if (q.id && std::find(ids.begin(), ids.end(), *q.id) == ids.end()) shown.push_back(q);
          return shown;
      }),
      isDirty([this] { return savedIds(gate()) != questionIds(); }),
      blocker([this]() -> std::optional<QString> {
          if (isReadOnly() && alreadySat())
              return QStringLiteral("Somebody has already sat this gate. Changing it now would rewrite what their score meant.");
          if (isReadOnly()) return QStringLiteral("This gate is not yours to change.");
          if (questionIds().empty()) return QStringLiteral("A gate needs at least one question.");
          if (!isDirty()) return QStringLiteral("Nothing has changed yet.");
          return std::nullopt;
      })
{}

QString StudyGateController::stemFor(const QString& id) const
{
    const auto& known = stems.peek();
    const auto found = known.constFind(id);
    return found != known.constEnd() ? *found : id;
}

void StudyGateController::adopt(const qm::api::GateViewDto& answer)
{
    gate.set(answer);
    questionIds.set(savedIds(answer));
    auto known = stems.peek();
    for (const auto& q : answer.questions.value_or(std::vector<qm::api::GateQuestionDto>{})) {
        if (!q.questionId) continue;
        if (q.stem) known.insert(*q.questionId, *q.stem);
        if (q.stimulusId) stimulusOf.insert(*q.questionId, *q.stimulusId);
    }
    stems.set(std::move(known));
}

void StudyGateController::load() { launch(loadJob(), QStringLiteral("gate")); }

Job<> StudyGateController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _deps.study->gate(_deps.itemId);
        const auto answer = co_await std::move(read);
        if (!answer) {
            error.set(QStringLiteral("That gate test could not be found."));
            loading.set(false);
            co_return;
        }
        adopt(*answer);
    } catch (...) {
        const auto failure = std::current_exception();
        if (gateCancelled(failure)) co_return;
        error.set(ApiErrorMapper::map(failure).message);
    }
    loading.set(false);
    auto context = contextJob();
    co_await std::move(context);
}

Job<> StudyGateController::contextJob()
{
    poolLoading.set(true);
    try {
        auto read = _deps.study->plan(_deps.planId);
        const auto plan = co_await std::move(read);
        spaceId = plan ? plan->spaceId : std::nullopt;
        courseId = plan ? plan->courseId : std::nullopt;
        std::optional<qm::api::StudyPlanItemDto> item;
        if (plan)
            for (const auto& i : plan->items.value_or(std::vector<qm::api::StudyPlanItemDto>{}))
                if (i.itemId == _deps.itemId) item = i;
        topicTitle.set(item ? item->scopeTitle : std::nullopt);
        if (!spaceId || !courseId) {
            poolLoading.set(false);
            co_return;
        }
        try {
            auto listed = _deps.content->listModules(*courseId);
            modules.set((co_await std::move(listed)).items);
        } catch (...) {
            modules.set({});
        }
        if (item && item->scopeNodeId) {
            const QString type = item->scopeNodeType.value_or(QString());
            if (type == QStringLiteral("MODULE")) {
                filterModule.set(item->scopeNodeId);
                try {
                    auto listed = _deps.content->listSubtopics(*item->scopeNodeId);
                    subtopics.set((co_await std::move(listed)).items);
                } catch (...) {
                    subtopics.set({});
                }
            } else if (type == QStringLiteral("SUBTOPIC")) {
                filterSubtopic.set(item->scopeNodeId);
            }
        }
    } catch (...) {
        spaceId.reset();
        courseId.reset();
    }
    poolLoading.set(false);
    reloadPool();
}

void StudyGateController::reloadPool()
{
    const int generation = ++_poolGeneration;
    if (!spaceId || !courseId) {
        pool.set({});
        poolLoading.set(false);
        return;
    }
    poolLoading.set(true);
    launch(poolJob(generation), QStringLiteral("gate pool"));
}

Job<> StudyGateController::poolJob(int generation)
{
    QuestionBankService::QuestionFilter filter;
    filter.courseId = courseId;
    if (filterSubtopic.peek())
        filter.subtopicId = filterSubtopic.peek();
    else
        filter.moduleId = filterModule.peek();
    const bool filtered = filter.subtopicId.has_value() || filter.moduleId.has_value();
    std::vector<qm::api::QuestionSummary> answer;
    bool ok = true;
    try {
        auto listed = _deps.bank->listQuestions(poolSize, *spaceId, filter);
        answer = (co_await std::move(listed)).items;
    } catch (...) {
        ok = false;
    }
    if (generation != _poolGeneration) co_return; // a newer filter's answer writes
    if (ok) {
        auto known = stems.peek();
        for (const auto& q : answer) {
            if (!q.id) continue;
            if (q.stem) known.insert(*q.id, *q.stem);
            if (q.stimulusId) stimulusOf.insert(*q.id, *q.stimulusId);
        }
        stems.set(std::move(known));
    }
    poolFiltered.set(filtered);
    poolFailed.set(!ok);
    pool.set(ok ? std::move(answer) : std::vector<qm::api::QuestionSummary>{});
    poolLoading.set(false);
}

void StudyGateController::setFilterModule(std::optional<QString> moduleId)
{
    if (saving.peek()) return;
    filterModule.set(moduleId);
    filterSubtopic.set(std::nullopt);
    subtopics.set({});
    const int generation = ++_subtopicsGeneration;
    if (moduleId) launch(subtopicsJob(*moduleId, generation), QStringLiteral("gate subtopics"));
    reloadPool();
}

Job<> StudyGateController::subtopicsJob(QString moduleId, int generation)
{
    std::vector<qm::api::SubtopicDetail> answer;
    try {
        auto listed = _deps.content->listSubtopics(moduleId);
        answer = (co_await std::move(listed)).items;
    } catch (...) {
        answer.clear();
    }
    if (generation != _subtopicsGeneration) co_return;
    subtopics.set(std::move(answer));
}

void StudyGateController::setFilterSubtopic(std::optional<QString> subtopicId)
{
    if (saving.peek()) return;
    filterSubtopic.set(std::move(subtopicId));
    reloadPool();
}

void StudyGateController::add(const QString& questionId)
{
    if (locked()) return;
    auto ids = questionIds.peek();
    if (std::find(ids.begin(), ids.end(), questionId) != ids.end()) return;
    const auto passage = stimulusOf.constFind(questionId);
    if (passage == stimulusOf.constEnd()) {
        ids.push_back(questionId);
        questionIds.set(std::move(ids));
        return;
    }
    std::vector<qm::api::QuestionSummary> together;
    for (const auto& q : pool.peek())
        if (q.id && q.stimulusId == *passage) together.push_back(q);
    std::stable_sort(together.begin(), together.end(), [](const auto& a, const auto& b) {
        return a.stimulusPosition.value_or(qint64(1) << 30) < b.stimulusPosition.value_or(qint64(1) << 30);
    });
    std::vector<QString> adding;
    for (const auto& q : together)
        adding.push_back(*q.id);
    if (std::find(adding.begin(), adding.end(), questionId) == adding.end()) adding.push_back(questionId);
    for (const QString& id : adding)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    questionIds.set(std::move(ids));
}

void StudyGateController::removeAt(int index)
{
    if (locked()) return;
    auto ids = questionIds.peek();
    if (index < 0 || index >= int(ids.size())) return;
    const auto passage = stimulusOf.constFind(ids[index]);
    if (passage == stimulusOf.constEnd()) {
        ids.erase(ids.begin() + index);
    } else {
        const QString shared = *passage;
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [&](const QString& id) { return stimulusOf.value(id) == shared; }),
                  ids.end());
    }
    questionIds.set(std::move(ids));
}

void StudyGateController::moveUp(int index)
{
    if (locked()) return;
    auto ids = questionIds.peek();
    if (index <= 0 || index >= int(ids.size())) return;
    std::swap(ids[index - 1], ids[index]);
    questionIds.set(std::move(ids));
}

void StudyGateController::moveDown(int index)
{
    if (locked()) return;
    auto ids = questionIds.peek();
    if (index < 0 || index + 1 >= int(ids.size())) return;
    std::swap(ids[index], ids[index + 1]);
    questionIds.set(std::move(ids));
}

void StudyGateController::save()
{
    if (blocker.peek() || saving.peek()) return;
    saving.set(true);
    error.set(std::nullopt);
    launch(saveJob(questionIds.peek()), QStringLiteral("gate save"));
}

Job<> StudyGateController::saveJob(std::vector<QString> ids)
{
    try {
        auto sent = _deps.study->replaceGateQuestions(_deps.itemId, ids);
        const auto answer = co_await std::move(sent);
        if (!answer) {
            error.set(QStringLiteral("Could not save the gate. Please try again."));
        } else {
            adopt(*answer);
            if (_deps.success) _deps.success(QStringLiteral("Gate test updated."));
        }
    } catch (...) {
        const auto failure = std::current_exception();
        if (!gateCancelled(failure)) error.set(ApiErrorMapper::map(failure).message);
    }
    saving.set(false);
}

} // namespace qm
