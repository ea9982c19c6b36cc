#include "app/features/guided_study/controllers/study_plan_dashboard_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/study_bank/guided_study_words.h"

#include <QVariantMap>

namespace qm {

namespace {

QString failureText(const std::exception_ptr& failure) { return ApiErrorMapper::map(failure).message; }

bool cancelledFailure(const std::exception_ptr& failure)
{
    return LoadFailure::from(failure, QDateTime::currentDateTimeUtc()).cancelled;
}

} // namespace

StudyPlanDashboardController::StudyPlanDashboardController(Deps deps)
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
      includedItems([this] {
          const auto& shown = plan();
          return shown ? studyIncludedItems(*shown) : std::vector<qm::api::StudyPlanItemDto>{};
      }),
      totalCount([this] { return qint64(includedItems().size()); }),
      passedCount([this] {
          qint64 passed = 0;
          for (const auto& item : includedItems())
              if (item.progressStatus.value_or(QString()) == QStringLiteral("PASSED")) ++passed;
          return passed;
      }),
      completionFraction(
          [this] { return totalCount() > 0 ? double(passedCount()) / double(totalCount()) : 0.0; }),
      daysLeft([this]() -> std::optional<qint64> {
          const auto& shown = plan();
          return shown ? studyDaysLeft(today(), shown->endDate) : std::nullopt;
      }),
      isOffTrack([this] { return studyIsOffTrack(includedItems(), today()); }),
      isDraft([this] {
          const auto& shown = plan();
          return shown && shown->status.value_or(QString()) == QStringLiteral("DRAFT");
      }),
      canSetGateReveal([this] {
          const auto& shown = plan();
          return shown && shown->curator.value_or(false);
      }),
      gateRevealAnswers([this] {
          const auto& shown = plan();
          return shown && shown->gateRevealAnswers.value_or(false);
      }),
      canManageFinalTest([this] {
          const auto& shown = plan();
          return shown && shown->canManageFinalTest.value_or(false);
      }),
      capstoneAvailability([this] {
          const auto& shown = plan();
          return shown ? studyCapstoneAvailability(*shown) : QStringLiteral("AUTO");
      }),
      topicsWithoutGate([this] {
          const auto* shown = page().get();
          return shown ? studyTopicsWithoutGate(shown->readiness) : QSet<QString>{};
      })
{}

QDate StudyPlanDashboardController::today() const
{
    if (_deps.today) return _deps.today();
    return QDate::currentDate();
}

void StudyPlanDashboardController::onInit()
{
    page.watchResumes(nullptr, [this] { onShown(); });
    load();
}

void StudyPlanDashboardController::onShown()
{
    if (page.isStale() && !page.running()) load();
}

void StudyPlanDashboardController::load()
{
    LoadOptions options;
    options.refusalClears = false; // a 404 goes to the gone state through the service
    page.start(std::move(options));
}

QCoro::Task<StudyPlanPage> StudyPlanDashboardController::fetch(CachePolicy policy)
{
    auto service = _deps.service;
    const QString id = _deps.planId;
    StudyPlanPage result;
    result.plan = co_await service->plan(id, policy);
    result.gone = !result.plan;
    if (result.plan) {
        try {
            result.readiness = co_await service->readiness(id, policy);
        } catch (...) {
            result.readiness.reset(); // no readiness: no topic shows the missing-test warning
        }
    }
    co_return result;
}

void StudyPlanDashboardController::showPlan(qm::api::StudyPlanDto answer)
{
    StudyPlanPage next;
    if (const auto* shown = page.peek().get()) next = *shown;
    next.plan = std::move(answer);
    next.gone = false;
    page.supersede();
    page.setValue(std::move(next));
}

QString StudyPlanDashboardController::lockedReason(const qm::api::StudyPlanItemDto& item) const
{
    const auto& shown = plan.peek();
    if (!shown) return QStringLiteral("Locked.");
    return studyLockedReason(*shown, includedItems.peek(), item);
}

void StudyPlanDashboardController::setGateRevealAnswers(bool value)
{
    if (savingReveal.peek()) return;
    savingReveal.set(true);
    launch(revealJob(value), QStringLiteral("gate answers switch"));
}

Job<> StudyPlanDashboardController::revealJob(bool value)
{
    std::exception_ptr failure;
    std::optional<qm::api::StudyPlanDto> answer;
    try {
        auto sent = _deps.service->updatePlan(_deps.planId, value, std::nullopt);
        answer = co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    savingReveal.set(false);
    if (failure) {
        if (cancelledFailure(failure)) co_return;
        if (_deps.failure) _deps.failure(failureText(failure));
        load();
        co_return;
    }
    if (answer) showPlan(std::move(*answer));
    if (_deps.success)
        _deps.success(value ? QStringLiteral("Gate tests will show the answers after submitting.")
                            : QStringLiteral("Gate tests will keep the answers hidden."));
}

void StudyPlanDashboardController::setCapstoneAvailability(const QString& value)
{
    if (savingAvailability.peek() || value == capstoneAvailability.peek()) return;
    savingAvailability.set(true);
    launch(availabilityJob(value), QStringLiteral("final test availability"));
}

Job<> StudyPlanDashboardController::availabilityJob(QString value)
{
    std::exception_ptr failure;
    std::optional<qm::api::StudyPlanDto> answer;
    try {
        auto sent = _deps.service->setCapstoneAvailability(_deps.planId, value);
        answer = co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    savingAvailability.set(false);
    if (failure) {
        if (cancelledFailure(failure)) co_return;
        if (_deps.failure) _deps.failure(failureText(failure));
        load();
        co_return;
    }
    if (answer) showPlan(std::move(*answer));
    if (_deps.success)
        _deps.success(value == QStringLiteral("OPEN")
                      ? QStringLiteral("The final test is open to every member now.")
                      : value == QStringLiteral("CLOSED")
                            ? QStringLiteral("The final test is closed to every member.")
                            : QStringLiteral("The final test opens on its own again."));
}

void StudyPlanDashboardController::replan()
{
    if (replanning.peek()) return;
    replanning.set(true);
    replanError.set(std::nullopt);
    launch(replanJob(), QStringLiteral("replan"));
}

Job<> StudyPlanDashboardController::replanJob()
{
    std::exception_ptr failure;
    std::optional<qm::api::StudyPlanDto> answer;
    try {
        auto sent = _deps.service->replan(_deps.planId);
        answer = co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    replanning.set(false);
    if (failure) {
        if (!cancelledFailure(failure)) replanError.set(failureText(failure));
        co_return;
    }
    if (answer) showPlan(std::move(*answer));
}

void StudyPlanDashboardController::cancelPlan()
{
    if (cancelling.peek()) return;
    cancelling.set(true);
    launch(cancelJob(), QStringLiteral("cancel plan"));
}

Job<> StudyPlanDashboardController::cancelJob()
{
    std::exception_ptr failure;
    try {
        auto sent = _deps.service->withdraw(_deps.planId);
        co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    cancelling.set(false);
    if (failure) {
        if (!cancelledFailure(failure) && _deps.failure) _deps.failure(failureText(failure));
        co_return;
    }
    if (_deps.success)
        _deps.success(QStringLiteral("Plan cancelled. What was already done stays on record."));
    if (_deps.back) _deps.back();
}

void StudyPlanDashboardController::adjustSchedule()
{
    if (_deps.toNamed)
        _deps.toNamed(Routes::studyPlanCreate, QVariantMap{{QStringLiteral("planId"), _deps.planId}});
}

void StudyPlanDashboardController::openItem(const qm::api::StudyPlanItemDto& item)
{
    if (!item.itemId || item.itemId->isEmpty() || !_deps.toNamed) return;
    QString path = Routes::studyItemDetail;
    path.replace(QStringLiteral(":planId"), _deps.planId).replace(QStringLiteral(":itemId"), *item.itemId);
    _deps.toNamed(path, QVariant());
}

void StudyPlanDashboardController::openCohort()
{
    if (!_deps.toNamed) return;
    QString path = Routes::studyPlanCohort;
    path.replace(QStringLiteral(":planId"), _deps.planId);
    _deps.toNamed(path, QVariant());
}

} // namespace qm
