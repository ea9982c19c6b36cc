#pragma once
// The chat's feature switches, read through FeatureFlagService (false when it is not
// registered): "chat"; "chat" and "chat_policy"; "chat" and "chat_read_receipts_setting".
class QString;

namespace qm {

class ServiceRegistry;

bool chatEnabled(ServiceRegistry* registry = nullptr);
bool chatPolicyEnabled(ServiceRegistry* registry = nullptr);
bool chatReadReceiptsSettingEnabled(ServiceRegistry* registry = nullptr);

} // namespace qm
