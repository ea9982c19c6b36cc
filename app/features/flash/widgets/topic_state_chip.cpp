#include "app/features/flash/widgets/topic_state_chip.h"

#include "app/core/flash/topic_states.h"

namespace qm {

TopicStateChip::TopicStateChip(const qm::api::FlashTopicStateDto& state, QWidget* parent)
    : QMStatusChip(flash::topicChipLabel(state), toneFor(state), /*dense=*/false, parent)
{
    setObjectName(QStringLiteral("topic-state-chip"));
}

QMStatusTone TopicStateChip::toneFor(const qm::api::FlashTopicStateDto& state)
{
    const QString current = state.state.value_or(QString());
    if (current == QStringLiteral("READY")) return QMStatusTone::positive;
    if (current == QStringLiteral("PREPARING")) return QMStatusTone::caution;
    if (current == QStringLiteral("PASSED")) return QMStatusTone::info;
    return QMStatusTone::neutral;
}

} // namespace qm
