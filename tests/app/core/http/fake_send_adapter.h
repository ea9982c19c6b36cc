#pragma once
// FakeSendAdapter: a send adapter for unit tests of the hook chain. Records every request and
// answers from a handler (any status: the chain turns non-2xx answers into failures); a
// handler may throw an ApiException (a time-out, a cancel). Requests for which holdWhen()
// answers true wait until release(), so many requests can meet inside the hooks at once;
// holdWhen() starts a new hold (requests held before it keep waiting for their release).
// delayBy() makes each request wait the time it gives before it is answered.
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/transport.h"

#include <QCoro/QCoroTimer>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>

namespace qm::testing {

class FakeSendAdapter : public qm::api::Transport
{
public:
    using Handler = std::function<qm::api::RawResponse(const qm::api::ApiRequest&)>;
    using Predicate = std::function<bool(const qm::api::ApiRequest&)>;

    void setHandler(Handler handler) { _handler = std::move(handler); }
    void holdWhen(Predicate predicate)
    {
        _hold = std::move(predicate);
        _released = std::make_shared<bool>(false);
    }
    void release() { *_released = true; }
    void delayBy(std::function<std::chrono::milliseconds(const qm::api::ApiRequest&)> delay)
    {
        _delay = std::move(delay);
    }

    [[nodiscard]] QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override
    {
        _requests.append(request);
        if (_hold && _hold(request)) {
            const auto released = _released;
            while (!*released)
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        }
        if (_delay) {
            const std::chrono::milliseconds wait = _delay(request);
            if (wait.count() > 0) co_await QCoro::sleepFor(wait);
        }
        if (_handler) co_return _handler(request);
        qm::api::RawResponse ok;
        ok.statusCode = 200;
        co_return ok;
    }

    const QList<qm::api::ApiRequest>& requests() const { return _requests; }
    int countTo(const QString& path) const
    {
        int n = 0;
        for (const auto& r : _requests)
            n += r.path == path ? 1 : 0;
        return n;
    }

    static qm::api::RawResponse answer(int status, QByteArray body = {})
    {
        qm::api::RawResponse r;
        r.statusCode = status;
        r.body = std::move(body);
        return r;
    }

    // The value of the request's "Authorization" header (empty when there is none).
    static QByteArray bearerOf(const qm::api::ApiRequest& request)
    {
        for (const auto& [name, value] : request.headers)
            if (name.compare("Authorization", Qt::CaseInsensitive) == 0) return value;
        return {};
    }

private:
    Handler _handler;
    Predicate _hold;
    std::function<std::chrono::milliseconds(const qm::api::ApiRequest&)> _delay;
    std::shared_ptr<bool> _released = std::make_shared<bool>(false);
    QList<qm::api::ApiRequest> _requests;
};

} // namespace qm::testing
