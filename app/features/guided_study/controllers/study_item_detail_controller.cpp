#include "app/features/guided_study/controllers/study_item_detail_controller.h"

#include "app/core/attempts/attempt_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/study_bank/guided_study_words.h"

#include <algorithm>

namespace qm {

namespace {

QString topicFailure(const std::exception_ptr& failure) { return ApiErrorMapper::map(failure).message; }

bool topicCancelled(const std::exception_ptr& failure)
{
    return LoadFailure::from(failure, QDateTime::currentDateTimeUtc()).cancelled;
}

std::vector<qm::api::StudyPlanItemDto> everyItemInOrder(const qm::api::StudyPlanDto& plan)
{
    auto items = plan.items.value_or(std::vector<qm::api::StudyPlanItemDto>{});
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a.position.value_or(0) < b.position.value_or(0);
    });
    return items;
}

} // namespace

StudyItemDetailController::StudyItemDetailController(Deps deps)
    : _deps(std::move(deps)),
      page(
          *this, [this](CachePolicy policy) { return fetch(policy); }, _deps.clock),
      plan([this]() -> std::optional<qm::api::StudyPlanDto> {
          const auto* shown = page().get();
          return shown ? shown->plan : std::nullopt;
      }),
      gone([this] {
          const auto* shown = page().get();
          return shown && shown->gone;
      }),
      item([this]() -> std::optional<qm::api::StudyPlanItemDto> {
          const auto& shown = plan();
          if (!shown) return std::nullopt;
          for (const auto& i : everyItemInOrder(*shown))
              if (i.itemId == _deps.itemId) return i;
          return std::nullopt;
      }),
      isPassed([this] {
          return item() && item()->progressStatus.value_or(QString()) == QStringLiteral("PASSED");
      }),
      isLocked([this] {
          return item() && item()->progressStatus.value_or(QString()) == QStringLiteral("LOCKED");
      }),
      canCurateGate([this] { return plan() && plan()->curator.value_or(false); }),
      hasUsedPrepTest([this] { return !prepTests().empty(); }),
      lockedReason([this]() -> QString {
          const auto& topic = item();
          const auto& shown = plan();
          if (!topic || !shown) return QStringLiteral("Locked.");
          // Every item counts here, included or not.
          qm::api::StudyPlanDto all = *shown;
          auto items = everyItemInOrder(*shown);
          for (auto& i : items)
              i.included = true;
          all.items = items;
          return studyLockedReason(all, items, *topic);
      })
{}

void StudyItemDetailController::onInit()
{
    page.watchResumes();
    load();
}

void StudyItemDetailController::load()
{
    actionError.set(std::nullopt);
    page.start();
}

QCoro::Task<StudyTopicPage> StudyItemDetailController::fetch(CachePolicy policy)
{
    auto study = _deps.study;
    StudyTopicPage result;
    auto answer = co_await study->plan(_deps.planId, policy);
    bool holds = false;
    if (answer)
        for (const auto& i : answer->items.value_or(std::vector<qm::api::StudyPlanItemDto>{}))
            if (i.itemId == _deps.itemId) holds = true;
    if (!holds) {
        // Only the server says an item is gone; a saved plan without it shows nothing.
        if (policy == CachePolicy::savedOnly) throw std::runtime_error("the saved plan does not hold the item");
        result.gone = true;
        co_return result;
    }
    result.plan = std::move(answer);
    // The histories follow the plan they belong to: they load once, with the server's plan.
    if (policy == CachePolicy::savedOnly) co_return result;
    std::optional<QString> gateTestId;
    for (const auto& i : result.plan->items.value_or(std::vector<qm::api::StudyPlanItemDto>{}))
        if (i.itemId == _deps.itemId) gateTestId = i.gateTestId;
    if (!gateTestId) {
        attempts.set({});
    } else {
        const int generation = ++_attemptsGeneration;
        attemptsLoading.set(true);
        attemptsError.set(std::nullopt);
        launch(attemptsJob(*gateTestId, generation), QStringLiteral("gate attempts"));
    }
    loadPrepTests();
    co_return result;
}

void StudyItemDetailController::loadAttempts()
{
    const auto& topic = item.peek();
    if (!topic || !topic->gateTestId) {
        attempts.set({});
        return;
    }
    const int generation = ++_attemptsGeneration;
    attemptsLoading.set(true);
    attemptsError.set(std::nullopt);
    launch(attemptsJob(*topic->gateTestId, generation), QStringLiteral("gate attempts"));
}

Job<> StudyItemDetailController::attemptsJob(QString testId, int generation)
{
    std::exception_ptr failure;
    DecodedPage<qm::api::AttemptSummary> answer;
    try {
        auto read = _deps.attempts->listAttempts(testId, std::nullopt, 20);
        answer = co_await std::move(read);
    } catch (...) {
        failure = std::current_exception();
    }
    if (generation != _attemptsGeneration) co_return;
    if (failure) {
        if (!topicCancelled(failure)) attemptsError.set(topicFailure(failure));
    } else {
        attempts.set(std::move(answer.items));
    }
    attemptsLoading.set(false);
}

void StudyItemDetailController::loadPrepTests()
{
    const int generation = ++_prepGeneration;
    prepLoading.set(true);
    prepError.set(std::nullopt);
    launch(prepHistoryJob(generation), QStringLiteral("prep tests"));
}

Job<> StudyItemDetailController::prepHistoryJob(int generation)
{
    std::exception_ptr failure;
    DecodedPage<qm::api::PrepTestHistoryDto> answer;
    try {
        auto read = _deps.study->prepTestHistory(_deps.itemId);
        answer = co_await std::move(read);
    } catch (...) {
        failure = std::current_exception();
    }
    if (generation != _prepGeneration) co_return;
    if (failure) {
        if (!topicCancelled(failure)) prepError.set(topicFailure(failure));
    } else {
        prepTests.set(std::move(answer.items));
    }
    prepLoading.set(false);
}

void StudyItemDetailController::launchGate()
{
    if (launching.peek()) return;
    const auto& topic = item.peek();
    if (!topic || !topic->gateTestId || topic->gateTestId->isEmpty()) {
        actionError.set(notPreparedSentence);
        return;
    }
    launching.set(true);
    actionError.set(std::nullopt);
    launch(launchJob(*topic->gateTestId), QStringLiteral("gate attempt"));
}

Job<> StudyItemDetailController::launchJob(QString testId)
{
    std::exception_ptr failure;
    std::optional<QString> attemptId;
    try {
        auto started = _deps.attempts->startOrResumeAttempt(testId);
        const auto attempt = co_await std::move(started);
        attemptId = attempt.id;
        if (!attemptId || attemptId->isEmpty()) throw std::runtime_error("the attempt has no id");
    } catch (...) {
        failure = std::current_exception();
    }
    launching.set(false);
    if (failure) {
        if (!topicCancelled(failure)) actionError.set(topicFailure(failure));
        co_return;
    }
    if (_deps.toNamed) _deps.toNamed(Routes::testTakePath(testId, *attemptId), QVariant());
}

void StudyItemDetailController::createPrepTest()
{
    if (creatingPrep.peek()) return;
    if (!item.peek()) {
        actionError.set(noScopeSentence);
        return;
    }
    creatingPrep.set(true);
    actionError.set(std::nullopt);
    launch(prepJob(), QStringLiteral("prep test"));
}

Job<> StudyItemDetailController::prepJob()
{
    std::exception_ptr failure;
    std::optional<QString> testId;
    try {
        auto made = _deps.study->createPrepTest(_deps.itemId);
        const auto test = co_await std::move(made);
        testId = test.id;
    } catch (...) {
        failure = std::current_exception();
    }
    creatingPrep.set(false);
    if (failure) {
        if (topicCancelled(failure)) co_return;
        actionError.set(topicFailure(failure));
        if (ApiErrorMapper::httpStatusOf(failure) == 409) loadPrepTests();
        co_return;
    }
    if (!testId || testId->isEmpty()) {
        actionError.set(noIdSentence);
        co_return;
    }
    loadPrepTests();
    if (_deps.toNamed) _deps.toNamed(Routes::testDetailPath(*testId), QVariant());
}

void StudyItemDetailController::openGateCuration()
{
    if (_deps.toNamed) _deps.toNamed(Routes::studyItemGatePath(_deps.planId, _deps.itemId), QVariant());
}

void StudyItemDetailController::openAttemptResult(const qm::api::AttemptSummary& summary)
{
    const auto& topic = item.peek();
    if (!topic || !topic->gateTestId || !summary.id || !_deps.toNamed) return;
    _deps.toNamed(Routes::testResultPath(*topic->gateTestId, *summary.id), QVariant());
}

} // namespace qm
