#pragma once
// The vetting queue's filter bar (VettingFilterBar) and its topic sheet: difficulty chips with the
// number waiting beside each, the topic chip that opens the sheet, the "Difficulty checks" chip
// and "Clear filters". The bar only reads the controller and calls its filter operations; every
// change of a filter reloads the queue there. It has no margins at its sides: it stands in the
// page's header, which has the page insets.
//
//   auto* bar = new qm::VettingFilterBar(controller);
//   auto choice = co_await qm::showVettingTopicSheet(total, subtopicId, topicId, topics);
#include "app/features/vetting/controllers/vetting_queue_controller.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

namespace qm {

// The topic sheet's answer; all none means all topics.
struct VettingTopicChoice
{
    std::optional<QString> topicId;
    std::optional<QString> topicTitle;
    std::optional<QString> subtopicId;
    std::optional<QString> subtopicTitle;
};

class VettingFilterBar : public QWidget
{
    Q_OBJECT
public:
    explicit VettingFilterBar(VettingQueueController* controller, QWidget* parent = nullptr);
    // The label, then " " and the count when there is one.
    static QString chipLabel(const QString& label, std::optional<qint64> count);
    // "Topic: All topics", "Topic: Kinematics", "Topic: Kinematics › Speed".
    static QString topicLabel(const std::optional<QString>& topic, const std::optional<QString>& subtopic);

private:
    VettingQueueController* _c;
};

[[nodiscard]] QCoro::Task<std::optional<VettingTopicChoice>>
showVettingTopicSheet(qint64 total, std::optional<QString> pickedSubtopicId,
                      std::optional<QString> pickedTopicId, std::vector<VettingTopicCount> topics);

} // namespace qm
