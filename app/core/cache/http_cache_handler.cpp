#include "app/core/cache/http_cache_handler.h"

#include "app/core/cache/cache_policy.h"
#include "app/core/cache/http_cache_policy.h"
#include "platform/state/failure_text.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <exception>
#include <stdexcept>

namespace qm {

Q_LOGGING_CATEGORY(lcHttpCache, "qm.core.http_cache", QtWarningMsg)

namespace {

// Logging stays out of the coroutine frames (the logging macros hold file-local types).
void warnHttpCache(const QString& message, std::exception_ptr error)
{
    qCWarning(lcHttpCache).noquote() << message + QStringLiteral(": ") + failureText(error);
}

void noteHttpCache(const QString& message) { qCInfo(lcHttpCache).noquote() << message; }

bool isHttpGet(const qm::api::ApiRequest& request) { return request.method.toUpper() == "GET"; }

} // namespace

qm::api::ApiException cacheMissFailure(qm::api::ApiRequest request)
{
    return qm::api::ApiException(qm::api::ApiExceptionKind::Unknown, std::move(request), kCacheMiss,
                                 std::nullopt, kCacheMiss);
}

bool isCacheMiss(const qm::api::ApiException& error)
{
    return error.kind() == qm::api::ApiExceptionKind::Unknown && !error.response() &&
           error.cause() == kCacheMiss;
}

HttpCacheOutcome HttpCacheOutcome::answerWith(qm::api::RawResponse response)
{
    HttpCacheOutcome outcome;
    outcome.kind = Kind::answer;
    outcome.answer = std::move(response);
    return outcome;
}

HttpCacheOutcome HttpCacheOutcome::failWith(qm::api::ApiException error)
{
    HttpCacheOutcome outcome;
    outcome.kind = Kind::fail;
    outcome.failure = std::move(error);
    return outcome;
}

HttpCacheHandler::HttpCacheHandler(std::shared_ptr<CacheService> cache,
                                   std::shared_ptr<NetworkStatusService> status)
    : _cache(std::move(cache)), _status(std::move(status))
{
    if (!_cache) throw std::invalid_argument("HttpCacheHandler needs a CacheService");
}

std::optional<std::chrono::seconds> HttpCacheHandler::keepTimeFor(const qm::api::ApiRequest& request)
{
    if (!isHttpGet(request)) return std::nullopt;
    return HttpCachePolicy::ttlFor(request.path, request.query);
}

qm::api::RawResponse HttpCacheHandler::answerFromSaved(const CachedPayload& saved, QVariantMap extra)
{
    qm::api::RawResponse answer;
    answer.statusCode = 200;
    answer.statusMessage = QStringLiteral("OK");
    answer.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    answer.body = saved.json;
    answer.extra = std::move(extra);
    return answer;
}

QCoro::Task<HttpCacheOutcome> HttpCacheHandler::onRequest(qm::api::ApiRequest request)
{
    const std::optional<std::chrono::seconds> keepTime = keepTimeFor(request);
    const CachePolicy policy = cachePolicyOf(request.options);
    if (policy == CachePolicy::savedOnly) co_return co_await answerSavedOnly(std::move(request), keepTime);
    if (!keepTime || policy == CachePolicy::refresh) co_return HttpCacheOutcome::passOn();

    std::optional<CachedPayload> saved;
    try {
        saved = co_await _cache->read(_cache->keyFor(request.path, request.query));
    } catch (...) {
        warnHttpCache(QString(u"Cache read failed for " + request.path + u" (falling through to network)"),
                      std::current_exception());
        co_return HttpCacheOutcome::passOn();
    }
    // A keep time of zero never answers while the network works, even for a copy saved this
    // very millisecond.
    if (saved && *keepTime > std::chrono::seconds::zero() && saved->isFreshFor(*keepTime)) {
        co_return HttpCacheOutcome::answerWith(answerFromSaved(*saved, {{HttpCacheExtra::fromCache, true}}));
    }
    co_return HttpCacheOutcome::passOn();
}

QCoro::Task<HttpCacheOutcome> HttpCacheHandler::answerSavedOnly(qm::api::ApiRequest request,
                                                                std::optional<std::chrono::seconds> keepTime)
{
    std::optional<CachedPayload> saved;
    if (keepTime) {
        try {
            saved = co_await _cache->read(_cache->keyFor(request.path, request.query));
        } catch (...) {
            warnHttpCache(QString(u"Cache read failed for " + request.path), std::current_exception());
        }
    }
    if (!saved) co_return HttpCacheOutcome::failWith(cacheMissFailure(std::move(request)));
    const QString savedAt = saved->savedAt.toLocalTime().toString(Qt::ISODateWithMs);
    co_return HttpCacheOutcome::answerWith(
        answerFromSaved(*saved, {{HttpCacheExtra::fromCache, true}, {HttpCacheExtra::savedAt, savedAt}}));
}

QCoro::Task<> HttpCacheHandler::onResponse(qm::api::ApiRequest request, qm::api::RawResponse response)
{
    if (_status) _status->markOnline();
    try {
        if (isHttpGet(request)) {
            const std::optional<std::chrono::seconds> keepTime = keepTimeFor(request);
            if (keepTime && response.statusCode == 200 && !response.body.isEmpty()) {
                co_await _cache->write(_cache->keyFor(request.path, request.query), response.body);
            }
        } else if (response.statusCode < 300) {
            const QStringList prefixes = HttpCachePolicy::invalidationPrefixesFor(request.path);
            for (const QString& prefix : prefixes)
                co_await _cache->invalidatePrefix(prefix);
        }
    } catch (...) {
        warnHttpCache(QString(u"Cache write/invalidate failed for " + request.path + u" (non-fatal)"),
                      std::current_exception());
    }
}

QCoro::Task<HttpCacheOutcome> HttpCacheHandler::onError(qm::api::ApiException error)
{
    if (isCacheMiss(error)) co_return HttpCacheOutcome::failWith(std::move(error));
    const qm::api::ApiRequest& request = error.request();
    const std::optional<std::chrono::seconds> keepTime = keepTimeFor(request);
    if (!keepTime) co_return HttpCacheOutcome::passOn();

    const std::optional<int> status = error.statusCode();
    if (status == 403 || status == 404) {
        try {
            co_await _cache->remove(_cache->keyFor(request.path, request.query));
        } catch (...) {
            warnHttpCache(QString(u"Could not drop the saved copy of " + request.path),
                          std::current_exception());
        }
        co_return HttpCacheOutcome::passOn();
    }
    if (error.response()) co_return HttpCacheOutcome::passOn();

    std::optional<CachedPayload> saved;
    try {
        saved = co_await _cache->read(_cache->keyFor(request.path, request.query));
    } catch (...) {
        warnHttpCache(QString(u"Stale cache read failed for " + request.path), std::current_exception());
        co_return HttpCacheOutcome::passOn();
    }
    if (!saved) co_return HttpCacheOutcome::passOn();
    if (cachePolicyOf(request.options) == CachePolicy::refresh) {
        if (_status) _status->markServedFromStaleCache(saved->age);
        co_return HttpCacheOutcome::passOn();
    }
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(saved->age).count();
    noteHttpCache(QString(u"Offline: serving " + request.path + u" from cache (age " +
                          QString::number(minutes) + u"m)"));
    if (_status) _status->markServedFromStaleCache(saved->age);
    co_return HttpCacheOutcome::answerWith(
        answerFromSaved(*saved, {{HttpCacheExtra::fromCache, true}, {HttpCacheExtra::stale, true}}));
}

} // namespace qm
