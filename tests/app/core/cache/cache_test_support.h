#pragma once
// Shared pieces of the response cache tests: a cache over the in-memory store with a scope set,
// a fake clock for ages, request builders and a capture of the cache's log records.
#include "app/core/cache/cache_policy.h"
#include "app/core/cache/cache_service.h"
#include "app/core/cache/cache_store.h"
#include "app/core/cache/http_cache_handler.h"
#include "app/core/cache/network_status_service.h"
#include "box_settle.h"

#include "platform/state/clock.h"
#include "platform/storage/key_value_box.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/api_request.h"

#include "log_capture.h"
#include "task_probe.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace qm::cachetest {

using Query = QList<QPair<QString, QString>>;

// Runs a task to its end (turning the event loop while it waits, at most 5 s of real time) and
// gives its value or throws its failure.
template <class T>
T finish(QCoro::Task<T> task)
{
    const auto probe = qm::testing::watch(std::move(task));
    if (!qm::testing::spinUntil([&] { return probe->done; }))
        throw std::runtime_error("the task did not finish");
    if (probe->error) std::rethrow_exception(probe->error);
    if constexpr (!std::is_void_v<T>) return std::move(*probe->value);
}

inline qm::api::ApiRequest makeRequest(QByteArray method, QString path, Query query = {},
                                       std::optional<CachePolicy> policy = std::nullopt)
{
    qm::api::ApiRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.query = std::move(query);
    if (policy) request.options = withCachePolicy(*policy);
    return request;
}

inline qm::api::ApiRequest getRequest(QString path, Query query = {},
                                      std::optional<CachePolicy> policy = std::nullopt)
{
    return makeRequest("GET", std::move(path), std::move(query), policy);
}

inline qm::api::RawResponse okAnswer(QByteArray body, int status = 200)
{
    qm::api::RawResponse response;
    response.statusCode = status;
    response.body = std::move(body);
    return response;
}

// A failure without any answer (no connection, time-out, cancellation).
inline qm::api::ApiException
offline(qm::api::ApiRequest request,
        qm::api::ApiExceptionKind kind = qm::api::ApiExceptionKind::ConnectionError)
{
    return qm::api::ApiException(kind, std::move(request), QStringLiteral("no connection"));
}

// A failure carrying the server's answer with `status`.
inline qm::api::ApiException statusFailure(qm::api::ApiRequest request, int status)
{
    qm::api::RawResponse response;
    response.statusCode = status;
    response.body = R"({"message":"no"})";
    return qm::api::ApiException(qm::api::ApiExceptionKind::BadResponse, std::move(request),
                                 QStringLiteral("status"), response);
}

// Log records of the response cache while alive, with their levels.
class CacheLog : public qm::testing::LogCapture
{
public:
    CacheLog() : LogCapture(QStringLiteral("qm.core.http_cache.info=true")) {}
    QStringList warnings() const { return texts(QtWarningMsg, QStringLiteral("qm.core.http_cache")); }
    QStringList infos() const { return texts(QtInfoMsg, QStringLiteral("qm.core.http_cache")); }
};

// A cache for the account "u1" over the in-memory store, with its own fake clock.
class CacheFixture : public ::testing::Test
{
protected:
    CacheFixture()
    {
        box = qm::KeyValueBox::open(dir.path(), QStringLiteral("default"));
        store = std::make_shared<qm::MemoryCacheStore>();
        cache = std::make_shared<qm::CacheService>(store, *box, &clock);
        status = std::make_shared<qm::NetworkStatusService>();
        handler = std::make_unique<qm::HttpCacheHandler>(cache, status);
        finish(cache->setUserScope(QStringLiteral("u1")));
    }
    // The box's queued file work finishes while the test's objects still live.
    ~CacheFixture() override { qm::testing::settleBox(*box); }

    // Saves `body` for a GET of path and query under the current scope, now.
    void save(const QString& path, const QByteArray& body, const Query& query = {})
    {
        finish(cache->write(cache->keyFor(path, query), body));
    }
    bool hasSaved(const QString& path, const Query& query = {}) const
    {
        return store->contains(cache->keyFor(path, query));
    }

    QTemporaryDir dir;
    qm::FakeClock clock;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::MemoryCacheStore> store;
    std::shared_ptr<qm::CacheService> cache;
    std::shared_ptr<qm::NetworkStatusService> status;
    std::unique_ptr<qm::HttpCacheHandler> handler;
};

} // namespace qm::cachetest
