#include "app/core/session/server_clock_interceptor.h"

#include "app/core/session/server_clock.h"

namespace qm {

ServerClockInterceptor::ServerClockInterceptor(std::shared_ptr<ServerClock> clock) : _clock(std::move(clock))
{}

QCoro::Task<HttpHookStep> ServerClockInterceptor::onResponse(qm::api::RawResponse response,
                                                             qm::api::ApiRequest, HttpHookChain*)
{
    for (const auto& [name, value] : response.headers) {
        if (name.compare("date", Qt::CaseInsensitive) == 0) {
            _clock->learnFromDateHeader(value);
            break;
        }
    }
    co_return HttpHookStep::next();
}

} // namespace qm
