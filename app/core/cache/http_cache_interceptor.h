#pragma once
// HttpCacheInterceptor: the response cache's hook on the shared HTTP client, added second in
// the chain, right behind the client's own bearer / 204 / 409 / 401 hook:
//
//   auto cache = std::make_shared<qm::CacheService>(cacheStore, defaultBox);
//   auto status = std::make_shared<qm::NetworkStatusService>();
//   chain->addHook(std::make_shared<qm::HttpCacheInterceptor>(cache, status));
//   chain->addHook(analyticsHook);   // then request analytics, then the server clock
//
// Each phase hands the request to HttpCacheHandler (see http_cache_handler.h for the rules):
//   onRequest   a saved copy that answers resolves the request (no later hook sees it); a
//               saved-only read without a copy rejects with the CacheMiss failure;
//   onResponse  saves or drops saved answers, then passes the answer on unchanged;
//   onError     an offline answer from a saved copy resolves the request; the CacheMiss
//               failure (which the chain brings back through the error phase) goes straight to
//               the caller; everything else passes on unchanged.
//
// Without a registered CacheService the registrations simply add no cache hook.
#include "app/core/cache/http_cache_handler.h"
#include "app/core/http/http_hook.h"

#include <memory>

namespace qm {

class HttpCacheInterceptor : public HttpHook
{
public:
    // `status` may be null.
    HttpCacheInterceptor(std::shared_ptr<CacheService> cache, std::shared_ptr<NetworkStatusService> status);

    [[nodiscard]] QCoro::Task<HttpHookStep> onRequest(qm::api::ApiRequest request,
                                                      HttpHookChain* chain) override;
    [[nodiscard]] QCoro::Task<HttpHookStep>
    onResponse(qm::api::RawResponse response, qm::api::ApiRequest request, HttpHookChain* chain) override;
    [[nodiscard]] QCoro::Task<HttpHookStep> onError(qm::api::ApiException error,
                                                    HttpHookChain* chain) override;

    HttpCacheHandler& handler() { return _handler; }

private:
    static HttpHookStep toStep(HttpCacheOutcome outcome);

    HttpCacheHandler _handler;
};

} // namespace qm
