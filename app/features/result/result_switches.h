#pragma once
// The result page's switches, read afresh on each call from the switches cached on the device
// (false without a FeatureFlagService):
//   "chat_share_question"    only with "chat" on: a question can be sent into a conversation
//   "dispute_option_ruling"  a dispute may propose which option is right
//   "tutor_first_disputes"   the class tutor rules on a dispute before a subject expert
#include <QString>

namespace qm {

class ServiceRegistry;

inline const QString chatShareQuestionFlag = QStringLiteral("chat_share_question");
inline const QString disputeOptionRulingFlag = QStringLiteral("dispute_option_ruling");
inline const QString tutorFirstDisputesFlag = QStringLiteral("tutor_first_disputes");

// `registry`: where the flag service is looked for; null: the process registry.
bool chatShareQuestionEnabled(ServiceRegistry* registry = nullptr);
bool disputeOptionRulingEnabled(ServiceRegistry* registry = nullptr);
bool tutorFirstDisputesEnabled(ServiceRegistry* registry = nullptr);

} // namespace qm
