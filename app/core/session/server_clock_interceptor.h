#pragma once
// ServerClockInterceptor: the last hook of the shared HTTP client. It teaches the ServerClock
// from the Date header of every answer from the server, and passes the answer on unchanged.
//
//   transport->addHook(std::make_shared<qm::ServerClockInterceptor>(serverClock));
//
// Only the response phase: failures teach nothing, and answers from the response cache end
// the chain at the cache hook, before this one.
#include "app/core/http/http_hook.h"

#include <memory>

namespace qm {

class ServerClock;

class ServerClockInterceptor : public HttpHook
{
public:
    explicit ServerClockInterceptor(std::shared_ptr<ServerClock> clock);

    [[nodiscard]] QCoro::Task<HttpHookStep>
    onResponse(qm::api::RawResponse response, qm::api::ApiRequest request, HttpHookChain* chain) override;

private:
    std::shared_ptr<ServerClock> _clock;
};

} // namespace qm
