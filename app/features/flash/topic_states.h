#pragma once
// Topic-state wording: what today's Flash card says about topics ready for their tests.
//
//   qm::flash::readyTopicCount(today);   // the sum of `ready` over today's subjects
//   qm::flash::readyTopicsLine(today);   // "1 topic ready for its test", "3 topics ready ..."
#include "quillmere_api_client/model/flash_today_dto.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qm::flash {

// The topics ready for their tests over today's subjects (absent counts as 0).
qint64 readyTopicCount(const std::optional<qm::api::FlashTodayDto>& today);
// None when no topic is ready.
std::optional<QString> readyTopicsLine(const std::optional<qm::api::FlashTodayDto>& today);

} // namespace qm::flash
