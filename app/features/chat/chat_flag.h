#pragma once
// The chat's switches, one accessor each, read afresh on every call from the feature-flag
// service (all false when it is not registered). The eight abilities count only while "chat"
// is on. A conversation copies the ones it needs when it opens.
//
//   if (qm::chat::pollsEnabled()) ...;
#include "app/core/preferences/feature_switches.h"

namespace qm::chat {

inline bool enabled() { return chatEnabled(); }
inline bool policyEnabled() { return chatPolicyEnabled(); }
inline bool readReceiptsSettingEnabled() { return chatReadReceiptsSettingEnabled(); }
inline bool controlEnabled() { return chatControlEnabled(); }
inline bool pastePicturesEnabled() { return chatPastePicturesEnabled(); }
inline bool editEnabled() { return chatEditEnabled(); }
inline bool searchEnabled() { return chatSearchEnabled(); }
inline bool pollsEnabled() { return chatPollsEnabled(); }
inline bool shareQuestionEnabled() { return chatShareQuestionEnabled(); }

} // namespace qm::chat
