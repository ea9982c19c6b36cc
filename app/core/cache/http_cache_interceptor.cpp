#include "app/core/cache/http_cache_interceptor.h"

namespace qm {

HttpCacheInterceptor::HttpCacheInterceptor(std::shared_ptr<CacheService> cache,
                                           std::shared_ptr<NetworkStatusService> status)
    : _handler(std::move(cache), std::move(status))
{}

HttpHookStep HttpCacheInterceptor::toStep(HttpCacheOutcome outcome)
{
    switch (outcome.kind) {
    case HttpCacheOutcome::Kind::answer:
        return HttpHookStep::resolve(std::move(*outcome.answer));
    case HttpCacheOutcome::Kind::fail:
        return HttpHookStep::reject(std::move(*outcome.failure));
    case HttpCacheOutcome::Kind::pass:
        break;
    }
    return HttpHookStep::next();
}

QCoro::Task<HttpHookStep> HttpCacheInterceptor::onRequest(qm::api::ApiRequest request, HttpHookChain*)
{
    HttpCacheOutcome outcome = co_await _handler.onRequest(std::move(request));
    co_return toStep(std::move(outcome));
}

QCoro::Task<HttpHookStep> HttpCacheInterceptor::onResponse(qm::api::RawResponse response,
                                                           qm::api::ApiRequest request, HttpHookChain*)
{
    co_await _handler.onResponse(std::move(request), response);
    co_return HttpHookStep::next();
}

QCoro::Task<HttpHookStep> HttpCacheInterceptor::onError(qm::api::ApiException error, HttpHookChain*)
{
    HttpCacheOutcome outcome = co_await _handler.onError(std::move(error));
    co_return toStep(std::move(outcome));
}

} // namespace qm
