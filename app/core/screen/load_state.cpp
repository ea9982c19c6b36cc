#include "app/core/screen/load_state.h"

#include "quillmere_api_client/src/api_exceptions.h"

namespace qm {

namespace {
constexpr int kStatusForbidden = 403;
constexpr int kStatusNotFound = 404;
} // namespace

bool sameApiError(const ApiError& a, const ApiError& b)
{
    return a.message == b.message && a.code == b.code && a.requestId == b.requestId && a.status == b.status &&
           a.fieldErrors == b.fieldErrors && a.details == b.details;
}

bool sameApiError(const std::optional<ApiError>& a, const std::optional<ApiError>& b)
{
    if (a.has_value() != b.has_value()) return false;
    return !a || sameApiError(*a, *b);
}

LoadFailure LoadFailure::from(std::exception_ptr failure, const QDateTime& now)
{
    LoadFailure judged;
    if (!failure) {
        judged.error = ApiError::generic();
        return judged;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const Cancelled&) {
        judged.cancelled = true;
    } catch (const api::ApiException& error) {
        if (error.kind() == api::ApiExceptionKind::Cancel) {
            judged.cancelled = true; // the call was cancelled on purpose
            return judged;
        }
        judged.error = ApiErrorMapper::map(error, now);
        if (const auto& response = error.response()) {
            judged.status = response->statusCode;
            judged.refused =
                response->statusCode == kStatusForbidden || response->statusCode == kStatusNotFound;
        } else {
            judged.unreached = true;
        }
    } catch (const std::exception& error) {
        judged.error = ApiErrorMapper::map(error, now);
    } catch (...) {
        judged.error = ApiErrorMapper::map(std::current_exception(), now);
    }
    return judged;
}

} // namespace qm
