#include "app/core/flash/vasker_flag.h"

#include "app/core/flash/flash_flag.h"
#include "app/core/preferences/feature_flag_service.h"

namespace qm::flash {

bool flashMascotEnabled(ServiceRegistry* registry)
{
    return flash::flashQuestionsEnabled(registry) && featureEnabled(flashMascotFlag, registry);
}

} // namespace qm::flash
