#pragma once
// FlashSummarySource: what the core services use of flash practice. The study services'
// FlashService implements this interface and is registered under it as well as its own type.
//
//   if (auto flash = registry.findOrNull<qm::FlashSummarySource>()) co_await flash->refreshSummary();
#include "quillmere_api_client/model/flash_summary_dto.h"
#include "quillmere_api_client/model/flash_today_dto.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace qm {

class FlashSummarySource
{
public:
    virtual ~FlashSummarySource() = default;

    // GET "/api/v1/flash/summary": keeps the answer in the service's summary and gives it; HTTP
    // 404 keeps none; every other failure passes to the caller.
    [[nodiscard]] virtual QCoro::Task<std::optional<qm::api::FlashSummaryDto>> refreshSummary() = 0;
    // GET "/api/v1/flash/today": keeps the answer as today's state and gives it; HTTP 404 keeps
    // none; every other failure passes to the caller.
    [[nodiscard]] virtual QCoro::Task<std::optional<qm::api::FlashTodayDto>> refreshToday() = 0;
};

} // namespace qm
