#pragma once
// HttpCacheHandler: the response cache's decisions for one request, without the hook chain.
// HttpCacheInterceptor (http_cache_interceptor.h) is the thin hook over it; tests drive this
// class directly.
//
//   qm::HttpCacheHandler cache(cacheService, networkStatus);
//   HttpCacheOutcome before = co_await cache.onRequest(request);   // pass, answer or fail
//   co_await cache.onResponse(request, answer);                    // saves / drops; never fails
//   HttpCacheOutcome after = co_await cache.onError(failure);      // pass, or answer offline
//
// Request (policy from extra "qmCachePolicy", see cache_policy.h; keep time from
// HttpCachePolicy, GET only):
//   savedOnly            the saved copy of any age, marked "fromCache" and "savedAt"; none (or
//                        a path that is never saved): fail with the CacheMiss failure
//   refresh, no keep     pass
//   standard with keep   a copy within its keep time answers at once, marked "fromCache";
//                        otherwise pass (a read failure is logged and passes)
// Response (2xx from the server): the offline state turns off; a GET with a keep time and
//   status 200 with a body is saved; any other method with status below 300 drops this scope's
//   saved answers under HttpCachePolicy::invalidationPrefixesFor(path). Failures are logged.
// Error (GET with a keep time; everything else passes unchanged):
//   403 / 404            the saved copy is deleted; the failure passes on
//   no response at all   (no connection, time-out, cancellation) with a saved copy: the offline
//                        state turns on and, unless the policy is refresh, the copy answers,
//                        marked "fromCache" and "stale", whatever its age
//   anything else        passes on
//   The CacheMiss failure of a saved-only read comes back as `fail` so the hook can send it
//   straight to the caller.
//
// Answers from the cache: status 200, the saved JSON text as the body, Content-Type
// application/json, and the extra values "fromCache" true plus "stale" true (offline) or
// "savedAt" (saved-only: local ISO 8601 time of saving).
//
// Log records go to "qm.core.http_cache" (read and write failures at warning level). UI thread
// only; several requests may be inside the handler at once.
#include "app/core/cache/cache_service.h"
#include "app/core/cache/network_status_service.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/api_request.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace qm {

namespace HttpCacheExtra {
inline const QString fromCache = QStringLiteral("fromCache");
inline const QString stale = QStringLiteral("stale");
inline const QString savedAt = QStringLiteral("savedAt");
} // namespace HttpCacheExtra

// The cause text of the failure of a saved-only read that finds nothing.
inline const QString kCacheMiss = QStringLiteral("CacheMiss");

// The failure of a saved-only read without a saved copy: kind Unknown, no response, message and
// cause "CacheMiss".
qm::api::ApiException cacheMissFailure(qm::api::ApiRequest request);
bool isCacheMiss(const qm::api::ApiException& error);

struct HttpCacheOutcome
{
    enum class Kind { pass, answer, fail };

    static HttpCacheOutcome passOn() { return HttpCacheOutcome{}; }
    static HttpCacheOutcome answerWith(qm::api::RawResponse response);
    static HttpCacheOutcome failWith(qm::api::ApiException error);

    Kind kind = Kind::pass;
    std::optional<qm::api::RawResponse> answer;
    std::optional<qm::api::ApiException> failure;
};

class HttpCacheHandler
{
public:
    // `status` may be null (nothing observes the offline state then).
    HttpCacheHandler(std::shared_ptr<CacheService> cache, std::shared_ptr<NetworkStatusService> status);

    [[nodiscard]] QCoro::Task<HttpCacheOutcome> onRequest(qm::api::ApiRequest request);
    [[nodiscard]] QCoro::Task<> onResponse(qm::api::ApiRequest request, qm::api::RawResponse response);
    [[nodiscard]] QCoro::Task<HttpCacheOutcome> onError(qm::api::ApiException error);

    // The keep time that applies to `request`: HttpCachePolicy::ttlFor for a GET, else nothing.
    static std::optional<std::chrono::seconds> keepTimeFor(const qm::api::ApiRequest& request);
    // A 200 answer carrying the saved copy and the given extra values.
    static qm::api::RawResponse answerFromSaved(const CachedPayload& saved, QVariantMap extra);

    CacheService& cache() const { return *_cache; }

private:
    [[nodiscard]] QCoro::Task<HttpCacheOutcome> answerSavedOnly(qm::api::ApiRequest request,
                                                                std::optional<std::chrono::seconds> keepTime);

    std::shared_ptr<CacheService> _cache;
    std::shared_ptr<NetworkStatusService> _status;
};

} // namespace qm
