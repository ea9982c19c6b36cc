#pragma once
// A transport for tests: records every request and answers from a handler (or a queue of answers).
//
//   auto fake = std::make_shared<FakeTransport>();
//   fake->respondWith(200, R"({"accessToken":"a"})");       // next answers, in order
//   fake->setHandler([](const ApiRequest& r) { return RawResponse{...}; });  // or compute them
//   AuthApi api(fake);  ...  fake->requests().last().path
// A handler may throw (for example ApiException) to fail the call.
#include "quillmere_api_client/src/transport.h"

#include <QList>

#include <deque>
#include <functional>

namespace qm::api {

class FakeTransport : public Transport
{
public:
    using Handler = std::function<RawResponse(const ApiRequest&)>;

    QCoro::Task<RawResponse> send(ApiRequest request) override;

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void respond(RawResponse response) { queue_.push_back(std::move(response)); }
    void respondWith(int statusCode, QByteArray body = {});

    const QList<ApiRequest>& requests() const { return requests_; }
    void clear() { requests_.clear(); }

private:
    Handler handler_;
    std::deque<RawResponse> queue_;
    QList<ApiRequest> requests_;
};

} // namespace qm::api
