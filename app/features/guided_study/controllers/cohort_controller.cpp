#include "app/features/guided_study/controllers/cohort_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/screen/load_state.h"
#include "app/core/study_bank/guided_study_service.h"

#include <cmath>

namespace qm {

QString cohortWhole(double value) { return QString::number(qint64(std::floor(value + 0.5))); }

QString cohortOneDecimal(double value)
{
    // Scaled by ten in whole numbers first, so 2.25 is 22.5 and rounds up to 2.3.
    const double tenths = std::floor(std::round(value * 1e6) / 1e5 + 0.5);
    return QString::number(tenths / 10.0, 'f', 1);
}

CohortController::CohortController(std::shared_ptr<GuidedStudyService> service, QString planId)
    : _service(std::move(service)), _planId(std::move(planId))
{}

void CohortController::onInit() { load(); }

void CohortController::load()
{
    const int generation = ++_generation;
    loading.set(true);
    error.set(std::nullopt);
    refused.set(false);
    launch(loadJob(generation, view.peek(), shownView.peek()), QStringLiteral("cohort"));
}

void CohortController::setView(const QString& next)
{
    if (next == view.peek()) return;
    view.set(next);
    load();
}

Job<> CohortController::loadJob(int generation, QString wanted, QString previous)
{
    std::exception_ptr failure;
    std::optional<qm::api::CohortDto> answer;
    try {
        auto read = _service->cohort(_planId, wanted);
        answer = co_await std::move(read);
    } catch (...) {
        failure = std::current_exception();
    }
    if (generation != _generation) co_return; // a newer load writes
    if (failure) {
        const LoadFailure judged = LoadFailure::from(failure, QDateTime::currentDateTimeUtc());
        if (!judged.cancelled) {
            if (judged.status == 403)
                refused.set(true);
            else
                error.set(judged.error.message);
            // The numbers shown stay those of the view they were counted in.
            if (cohort.peek()) view.set(previous);
        }
    } else {
        if (answer) cohort.set(std::move(answer));
        shownView.set(wanted);
    }
    loading.set(false);
}

} // namespace qm
