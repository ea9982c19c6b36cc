#include "app/core/flash/flash_flag.h"

#include "app/core/flash/flash_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "platform/state/registry.h"

namespace qm::flash {

bool flashQuestionsEnabled(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    const auto flags = where.findOrNull<FeatureFlagService>();
    return flags && where.isRegistered<FlashService>() && flags->isEnabled(flashQuestionsFlag);
}

bool dailyFlashEnabled(ServiceRegistry* registry)
{
    return flash::flashQuestionsEnabled(registry) && featureEnabled(dailyFlashFlag, registry);
}

bool flashTopicStatesEnabled(ServiceRegistry* registry)
{
    return flash::dailyFlashEnabled(registry) && featureEnabled(flashTopicStatesFlag, registry);
}

bool topicTestReviewEnabled(ServiceRegistry* registry)
{
    return flash::flashTopicStatesEnabled(registry) && featureEnabled(topicTestReviewFlag, registry);
}

} // namespace qm::flash
