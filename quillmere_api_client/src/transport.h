#pragma once
// The layer under every API group: sends one request, answers the raw response or throws
// ApiException (transport failures, time-outs, cancellation, failure statuses).
#include "quillmere_api_client/src/api_request.h"

#include <QCoro/QCoroTask>

namespace qm::api {

class Transport
{
public:
    virtual ~Transport() = default;
    virtual QCoro::Task<RawResponse> send(ApiRequest request) = 0;
};

} // namespace qm::api
