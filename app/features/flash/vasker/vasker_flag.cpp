#include "app/features/flash/vasker/vasker_flag.h"

#include "app/core/preferences/feature_flag_service.h"
#include "app/features/flash/flash_flag.h"

namespace qm::flash {

bool flashMascotEnabled(ServiceRegistry* registry)
{
    return flash::flashQuestionsEnabled(registry) && featureEnabled(flashMascotFlag, registry);
}

} // namespace qm::flash
