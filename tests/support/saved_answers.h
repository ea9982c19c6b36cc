#pragma once
// The application's response cache in front of a test's transport: GET answers are saved (over
// an in-memory store), a saved-only read is answered from them or fails with
// the cache miss, a refresh read always asks the server, as in the application.
//
//   qm::test::SavedAnswers saved;                       // outlives the services using it
//   auto transport = saved.wrap(std::make_shared<qm::api::NetworkTransport>(...));
#include "app/core/cache/cache_service.h"
#include "app/core/cache/cache_store.h"
#include "app/core/cache/http_cache_interceptor.h"
#include "app/core/cache/network_status_service.h"
#include "app/core/http/http_hook_chain.h"
#include "box_settle.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/src/transport.h"
#include "task_probe.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

class SavedAnswers
{
public:
    SavedAnswers()
        : _box(KeyValueBox::open(_dir.path(), QStringLiteral("default"))),
          _cache(std::make_shared<CacheService>(std::make_shared<MemoryCacheStore>(), *_box))
    {
        // The device holds one account's answers. The box takes the entry at once (the file
        // follows); nothing here turns the event loop, so the window under test activates as
        // it would without a cache.
        _scoping = qm::testing::watch(_box->put(CacheService::userScopeKey, QStringLiteral("test-account")));
    }
    // The box's queued work finishes while the cache still lives.
    ~SavedAnswers() { qm::testing::settleBox(*_box); }
    SavedAnswers(const SavedAnswers&) = delete;
    SavedAnswers& operator=(const SavedAnswers&) = delete;

    std::shared_ptr<qm::api::Transport> wrap(std::shared_ptr<qm::api::Transport> inner)
    {
        auto chain = std::make_shared<HttpHookChain>(std::move(inner));
        chain->addHook(std::make_shared<HttpCacheInterceptor>(_cache, std::make_shared<NetworkStatusService>()));
        return chain;
    }

    // Forgets the saved answers of a path family ("/api/v1/courses"), as a change there would.
    void forget(const QString& prefix)
    {
        const auto forgetting = qm::testing::watch(_cache->invalidatePrefix(prefix));
        EXPECT_TRUE(qm::testing::spinUntil([&] { return forgetting->done; }));
    }

private:
    QTemporaryDir _dir;
    std::unique_ptr<KeyValueBox> _box; // the cache's account entry
    std::shared_ptr<CacheService> _cache;
    std::shared_ptr<qm::testing::TaskProbe<void>> _scoping;
};

} // namespace qm::test
