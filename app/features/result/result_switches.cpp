#include "app/features/result/result_switches.h"

#include "app/core/chat/chat_switches.h"
#include "app/core/preferences/feature_flag_service.h"

namespace qm {

bool chatShareQuestionEnabled(ServiceRegistry* registry)
{
    return chatEnabled(registry) && featureEnabled(chatShareQuestionFlag, registry);
}

bool disputeOptionRulingEnabled(ServiceRegistry* registry)
{
    return featureEnabled(disputeOptionRulingFlag, registry);
}

bool tutorFirstDisputesEnabled(ServiceRegistry* registry)
{
    return featureEnabled(tutorFirstDisputesFlag, registry);
}

} // namespace qm
