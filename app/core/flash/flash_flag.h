#pragma once
// The flash feature's switches. They form a tree under "flash_questions": a switch is read only
// while its parent is on and is off whenever its parent is off. Each accessor is evaluated
// afresh on every call, from the switches cached on the device.
//
//   "flash_questions"            FeatureFlagService and FlashService registered, and the flag on
//   ├ "daily_flash"
//   │ └ "flash_topic_states"
//   │   └ "topic_test_review"
//   └ "flash_mascot"             (vasker/vasker_flag.h)
//
//   if (qm::flash::dailyFlashEnabled()) ...;            // the process registry
//   qm::flash::flashTopicStatesEnabled(&route.services());
#include <QString>

namespace qm {

class ServiceRegistry;

namespace flash {

inline const QString flashQuestionsFlag = QStringLiteral("flash_questions");
inline const QString dailyFlashFlag = QStringLiteral("daily_flash");
inline const QString flashTopicStatesFlag = QStringLiteral("flash_topic_states");
inline const QString topicTestReviewFlag = QStringLiteral("topic_test_review");

// `registry`: where the services are looked for; null: the process registry.
bool flashQuestionsEnabled(ServiceRegistry* registry = nullptr);
bool dailyFlashEnabled(ServiceRegistry* registry = nullptr);
bool flashTopicStatesEnabled(ServiceRegistry* registry = nullptr);
bool topicTestReviewEnabled(ServiceRegistry* registry = nullptr);

} // namespace flash
} // namespace qm
