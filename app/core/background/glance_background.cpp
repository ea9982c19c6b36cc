#include "app/core/background/glance_background.h"

namespace qm {

QCoro::Task<> GlanceBackground::cancel()
{
    co_return;
}

} // namespace qm
