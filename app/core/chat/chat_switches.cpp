#include "app/core/chat/chat_switches.h"

#include "app/core/preferences/feature_flag_service.h"

#include <QString>

namespace qm {

bool chatEnabled(ServiceRegistry* registry) { return featureEnabled(QStringLiteral("chat"), registry); }

bool chatPolicyEnabled(ServiceRegistry* registry)
{
    return chatEnabled(registry) && featureEnabled(QStringLiteral("chat_policy"), registry);
}

bool chatReadReceiptsSettingEnabled(ServiceRegistry* registry)
{
    return chatEnabled(registry) && featureEnabled(QStringLiteral("chat_read_receipts_setting"), registry);
}

} // namespace qm
