#include "app/core/screen/paged_list.h"

#include "app/core/http/api_error_mapper.h"
#include "platform/state/overlays.h"

#include <QDateTime>

namespace qm::detail {

void tellPageFailure(std::exception_ptr failure)
{
    if (LoadFailure::from(failure, QDateTime::currentDateTimeUtc()).cancelled) return;
    showNotice(ApiErrorMapper::map(failure).message, NoticeKind::Error);
}

} // namespace qm::detail
