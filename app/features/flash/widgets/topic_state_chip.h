#pragma once
// TopicStateChip: where a topic stands in Flash, as the kit's status chip: the label of
// topicChipLabel ("Preparing 6/10", "Ready · was Passed") in the tone of the current state
// (ready positive, preparing caution, passed info, anything else neutral).
//
//   auto* chip = new qm::TopicStateChip(state);
#include "quillmere_api_client/model/flash_topic_state_dto.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_tones.h"

namespace qm {

class TopicStateChip : public QMStatusChip
{
    Q_OBJECT
public:
    explicit TopicStateChip(const qm::api::FlashTopicStateDto& state, QWidget* parent = nullptr);

    static QMStatusTone toneFor(const qm::api::FlashTopicStateDto& state);
};

} // namespace qm
