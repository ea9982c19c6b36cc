#pragma once
// CachePolicy: how the response cache treats one GET request.
//
//   standard   use a fresh saved copy, else the network (the default)
//   savedOnly  answer only from the saved copy, never the network (no copy: ApiException of kind
//              Unknown with the cause "CacheMiss", see isCacheMiss in http_cache_handler.h)
//   refresh    always the network; a saved copy only stands in as "offline" state, never as
//              the answer
//
// The policy travels with the request, in its extra values under "qmCachePolicy" (its name as
// text). There is no hidden per-coroutine state: a caller that wants another policy than
// standard passes it down explicitly in the CallOptions of the calls it makes:
//
//   auto page = co_await tests.listTests(..., qm::withCachePolicy(qm::CachePolicy::refresh));
//   qm::api::CallOptions options = ...;                        // already carrying a time-out
//   co_await users.me(qm::withCachePolicy(qm::CachePolicy::savedOnly, std::move(options)));
//
// A service method that sends several requests on behalf of its caller takes a CachePolicy
// parameter (default standard) and hands withCachePolicy(policy) to each call.
#include "quillmere_api_client/src/api_request.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace qm {

enum class CachePolicy {
    standard,
    savedOnly,
    refresh,
};

// The name that stands in "qmCachePolicy": "standard", "savedOnly" or "refresh".
QString cachePolicyName(CachePolicy policy);
// The policy of that exact name, or nothing.
std::optional<CachePolicy> cachePolicyFromName(const QString& name);

// The policy named in extra["qmCachePolicy"]; standard when absent, not text, or unknown.
CachePolicy cachePolicyOf(const QVariantMap& extra);
CachePolicy cachePolicyOf(const qm::api::CallOptions& options);

// `options` with extra["qmCachePolicy"] set to the policy's name (replacing any earlier one).
qm::api::CallOptions withCachePolicy(CachePolicy policy, qm::api::CallOptions options = {});

} // namespace qm
