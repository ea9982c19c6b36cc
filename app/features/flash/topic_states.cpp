#include "app/features/flash/topic_states.h"

namespace qm::flash {

qint64 readyTopicCount(const std::optional<qm::api::FlashTodayDto>& today)
{
    if (!today || !today->items) return 0;
    qint64 ready = 0;
    for (const auto& subject : *today->items)
        ready += subject.ready.value_or(0);
    return ready;
}

std::optional<QString> readyTopicsLine(const std::optional<qm::api::FlashTodayDto>& today)
{
    const qint64 ready = readyTopicCount(today);
    if (ready <= 0) return std::nullopt;
    if (ready == 1) return QStringLiteral("1 topic ready for its test");
    return QStringLiteral("%1 topics ready for their tests").arg(ready);
}

} // namespace qm::flash
