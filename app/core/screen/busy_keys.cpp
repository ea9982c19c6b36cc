#include "app/core/screen/busy_keys.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/screen/load_state.h"

#include <QDateTime>

namespace qm {

QString failureSentence(std::exception_ptr failure) { return ApiErrorMapper::map(failure).message; }

std::optional<QString> failureCode(std::exception_ptr failure) { return ApiErrorMapper::map(failure).code; }

std::optional<int> failureStatus(std::exception_ptr failure) { return ApiErrorMapper::httpStatusOf(failure); }

bool isCancellation(std::exception_ptr failure)
{
    return LoadFailure::from(failure, QDateTime::currentDateTimeUtc()).cancelled;
}

} // namespace qm
