#pragma once
// FlashSummarySource: what the core services use of flash practice. The study services'
// FlashService implements this interface and is registered under it as well as its own type.
//
//   if (auto flash = registry.findOrNull<qm::FlashSummarySource>()) co_await flash->refreshSummary();
//   qm::autorun(widget, [&] { card->setToday(flash->today.value()); });
//
// The two observables hold what the refreshes kept, whoever ran them (the session's warm-up, the
// home feed, a flash page): a page that reads them follows every refresh, not only its own.
#include "platform/state/rx.h"
#include "quillmere_api_client/model/flash_summary_dto.h"
#include "quillmere_api_client/model/flash_today_dto.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace qm {

class FlashSummarySource
{
public:
    virtual ~FlashSummarySource() = default;

    // The last summary read (or returned by a change of the reminder); none at start.
    Rx<std::optional<qm::api::FlashSummaryDto>> summary{std::nullopt};
    // The last today's state read; none at start.
    Rx<std::optional<qm::api::FlashTodayDto>> today{std::nullopt};

    // GET "/api/v1/flash/summary": keeps the answer in `summary` and gives it; HTTP 404 keeps
    // none; every other failure passes to the caller.
    [[nodiscard]] virtual QCoro::Task<std::optional<qm::api::FlashSummaryDto>> refreshSummary() = 0;
    // GET "/api/v1/flash/today": keeps the answer in `today` and gives it; HTTP 404 keeps none;
    // every other failure passes to the caller.
    [[nodiscard]] virtual QCoro::Task<std::optional<qm::api::FlashTodayDto>> refreshToday() = 0;
};

} // namespace qm
