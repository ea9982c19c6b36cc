#pragma once
// ParseSummaryController: what the service extracted from one material (parser, sections, pages,
// figures, characters, estimated tokens, the section outline) and the cost estimate of generating
// a given number of questions from it. Only the newest estimate's answer is kept, so the cost
// shown is always that of the count last asked for.
#include "app/core/resources/resource_service.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

enum class ParseSummaryPhase { idle, loading, ready, notParseableYet, failed };

class ParseSummaryController : public Controller
{
    Q_OBJECT
public:
    ParseSummaryController(std::shared_ptr<ResourceService> resources, QString resourceId);

    const QString resourceId;
    Rx<ParseSummaryPhase> phase{ParseSummaryPhase::idle};
    Rx<std::optional<qm::api::ParseSummaryDto>> summary{std::nullopt};
    Rx<std::optional<qint64>> pageCount{std::nullopt};
    Rx<std::optional<qint64>> imageCount{std::nullopt};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<bool> expanded{true};
    Rx<std::optional<GenerationEstimate>> estimate{std::nullopt};
    Rx<bool> estimating{false};
    Rx<std::optional<qint64>> estimateCount{std::nullopt}; // the count of the estimate shown

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadEstimate(qint64 count);
    void toggleExpanded() { expanded.set(!expanded.peek()); }
    QString collapsedLine() const;
    static int indentOf(std::optional<qint64> level);

private:
    std::shared_ptr<ResourceService> _resources;
    quint64 _estimates = 0;
};

} // namespace qm
