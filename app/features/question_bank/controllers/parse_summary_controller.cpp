#include "app/features/question_bank/controllers/parse_summary_controller.h"

#include "app/core/http/api_error_mapper.h"

namespace qm {

ParseSummaryController::ParseSummaryController(std::shared_ptr<ResourceService> resources, QString id)
    : resourceId(std::move(id)), _resources(std::move(resources))
{}

Job<> ParseSummaryController::load()
{
    phase.set(ParseSummaryPhase::loading);
    error.set(std::nullopt);
    expanded.set(true);
    try {
        auto call = _resources->getParseSummary(resourceId);
        auto answer = co_await std::move(call);
        summary.set(std::move(answer.summary));
        pageCount.set(answer.pageCount);
        imageCount.set(answer.imageCount);
        phase.set(ParseSummaryPhase::ready);
    } catch (...) {
        const auto failure = std::current_exception();
        if (ApiErrorMapper::httpStatusOf(failure) == 422) {
            phase.set(ParseSummaryPhase::notParseableYet);
        } else {
            error.set(ApiErrorMapper::map(failure).message);
            phase.set(ParseSummaryPhase::failed);
        }
    }
}

Job<> ParseSummaryController::loadEstimate(qint64 count)
{
    const quint64 mine = ++_estimates;
    estimating.set(true);
    try {
        auto call = _resources->getGenerationEstimate(resourceId, count);
        auto answer = co_await std::move(call);
        // An older count's answer never replaces the newest one's.
        if (mine == _estimates) {
            estimate.set(answer);
            estimateCount.set(count);
        }
    } catch (...) {
        // The previous estimate stays.
    }
    if (mine == _estimates) estimating.set(false);
}

QString ParseSummaryController::collapsedLine() const
{
    const auto& s = summary();
    if (!s) return {};
    QString line =
        (s->sourceType ? QString::fromLatin1(qm::api::wireName(*s->sourceType)) : QStringLiteral("-")) +
             QStringLiteral(" · ") + QString::number(s->sectionCount.value_or(0)) +
                            QStringLiteral(" sections · ") + QString::number(s->extractedChars.value_or(0)) +
                                           QStringLiteral(" chars");
    const qint64 images = imageCount().value_or(0);
    if (images >= 1)
        line += QStringLiteral(" · ") + QString::number(images) +
                               (images == 1 ? QStringLiteral(" figure") : QStringLiteral(" figures"));
    return line;
}

int ParseSummaryController::indentOf(std::optional<qint64> level)
{
    if (!level || *level <= 1) return 0;
    return int(std::min<qint64>(*level - 1, 6)) * 12;
}

} // namespace qm
