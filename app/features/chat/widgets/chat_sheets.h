#pragma once
// The chat's dialogs and sheets: the forward sheet, the picture chooser and the message menu.
// Reports use the shared report reason sheet (report_reason_sheet.h).
#include "app/core/shared_ui/report_reason_sheet.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/channel_summary_dto.h"

#include <QCoro/QCoroTask>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

// The forward sheet: up to five of `targets`, in the list's order; none when dismissed.
[[nodiscard]] QCoro::Task<std::optional<std::vector<qm::api::ChannelSummaryDto>>>
showForwardSheet(std::vector<qm::api::ChannelSummaryDto> targets);

// "Take a photo" (true) or "Choose a picture" (false); none when dismissed. The camera row
// follows `cameraPresent` while the sheet is open (a camera plugged in or out): off, with
// `noCameraReason` under it, while it is false. `owner` keeps the observable alive meanwhile.
[[nodiscard]] QCoro::Task<std::optional<bool>> showPictureChooser(std::shared_ptr<const void> owner,
                                                                  const Observable<bool>* cameraPresent,
                                                                  QString noCameraReason);

struct MenuEntry
{
    int action = 0;
    QString label;
    bool dangerous = false;
};
// The message menu, standing over `over` (the bubble's rectangle in the overlay layer's host, see
// OverlayOptions::position; none: centred): answers the chosen entry's action, none when dismissed.
[[nodiscard]] QCoro::Task<std::optional<int>> showMessageMenu(std::vector<MenuEntry> entries,
                                                              std::optional<QRect> over = std::nullopt);

} // namespace qm
