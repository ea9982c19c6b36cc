// The shared HTTP client's hook chain.
//   BM_ChainOverFakeAdapter      requests per second through ApiHttpClient's whole chain (bearer
//                                token from the in-memory token store, epoch stamp, 204 hook)
//                                over an adapter that answers at once
//   BM_ChainOverheadOnLoopback   the same GET against the fake service on loopback, bare
//                                QNetworkAccessManager and through the chain, alternated in one
//                                run; counters bare_us, chain_us and ratio (chain / bare);
//                                keyring:0 with the in-memory token store, keyring:1 with the
//                                real secure store (needs a Secret Service, see below)
//   BM_KeyringRead               one real secure-store read (only with a Secret Service on the
//                                session bus, e.g. under dbus-run-session with gnome-keyring)
#include "app/core/http/api_http_client.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/keychain_secure_store.h"
#include "platform/storage/memory_secure_store.h"

#include "fake_service.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

// Named (not anonymous): coroutine frames of unity builds must not hold internal-linkage types.
namespace bench_http_chain {

using qm::api::ApiRequest;
using qm::api::RawResponse;

// Answers every request at once with a small JSON body.
class InstantAdapter : public qm::api::Transport
{
public:
    QCoro::Task<RawResponse> send(ApiRequest) override
    {
        RawResponse r;
        r.statusCode = 200;
        r.body = R"({"id":"u1","name":"Ada"})";
        co_return r;
    }
};

struct BenchDone
{
    bool done = false;
    bool failed = false;
    QEventLoop* loop = nullptr;
};

template <class T>
QCoro::Task<> benchFeed(QCoro::Task<T> task, std::shared_ptr<BenchDone> state)
{
    try {
        co_await task;
    } catch (...) {
        state->failed = true;
    }
    state->done = true;
    if (state->loop) state->loop->quit();
}

// Runs the task to its end; false when it failed.
template <class T>
bool benchRun(QCoro::Task<T> task)
{
    auto state = std::make_shared<BenchDone>();
    benchFeed<T>(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        state->loop = &loop;
        loop.exec();
        state->loop = nullptr;
    }
    return !state->failed;
}

ApiRequest benchGet(const QString& path)
{
    ApiRequest r;
    r.method = "GET";
    r.path = path;
    return r;
}

std::shared_ptr<qm::TokenStorageService> benchSignedIn(std::shared_ptr<qm::SecureStore> store = nullptr)
{
    if (!store) store = std::make_shared<qm::MemorySecureStore>();
    auto tokens = std::make_shared<qm::TokenStorageService>(std::move(store));
    benchRun(tokens->saveTokens(QStringLiteral("access-token"), QStringLiteral("refresh-token"), true));
    return tokens;
}

void BM_ChainOverFakeAdapter(benchmark::State& state)
{
    qm::ServiceRegistry registry;
    qm::ApiHttpClient::Options options;
    options.adapter = std::make_shared<InstantAdapter>();
    options.registry = &registry;
    qm::ApiHttpClient client(benchSignedIn(), options);
    const ApiRequest request = benchGet(QStringLiteral("/api/v1/users/me"));
    for (auto _ : state)
        benchRun(client.transport()->send(request));
    state.counters["requests_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainOverFakeAdapter)->Unit(benchmark::kMicrosecond);

QCoro::Task<> benchBareGet(QNetworkAccessManager* manager, QUrl url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization", "Bearer access-token");
    QNetworkReply* reply = manager->get(request);
    co_await reply;
    reply->readAll();
    reply->deleteLater();
}

bool benchHasSessionBus(benchmark::State& state)
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    state.SkipWithError("no session bus (run under dbus-run-session with a Secret Service)");
    return false;
}

// range(0): 0 = in-memory token store, 1 = the real secure store (keyring).
void BM_ChainOverheadOnLoopback(benchmark::State& state)
{
    const bool keyring = state.range(0) == 1;
    if (keyring && !benchHasSessionBus(state)) return;
    qm::test::FakeService service;
    service.start();
    service.json("GET", "/api/v1/users/me", 200, R"({"id":"u1","name":"Ada"})");
    const QUrl base(service.baseUrl());

    QNetworkAccessManager bare;
    qm::ServiceRegistry registry;
    qm::ApiHttpClient::Options options;
    options.adapter = std::make_shared<qm::NetworkSendAdapter>(base);
    options.registry = &registry;
    std::shared_ptr<qm::SecureStore> store;
    if (keyring) store = std::make_shared<qm::KeychainSecureStore>(QStringLiteral("QuillmereBench"));
    const auto tokens = benchSignedIn(store);
    qm::ApiHttpClient client(tokens, options);
    const ApiRequest request = benchGet(QStringLiteral("/api/v1/users/me"));
    const QUrl url(base.toString() + request.path);

    // Warm both connections first.
    benchRun(benchBareGet(&bare, url));
    benchRun(client.transport()->send(request));
    qint64 bareNs = 0;
    qint64 chainNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        benchRun(benchBareGet(&bare, url));
        bareNs += timer.nsecsElapsed();
        timer.start();
        benchRun(client.transport()->send(request));
        chainNs += timer.nsecsElapsed();
    }
    const double n = double(state.iterations());
    state.counters["bare_us"] = double(bareNs) / n / 1000.0;
    state.counters["chain_us"] = double(chainNs) / n / 1000.0;
    state.counters["ratio"] = bareNs > 0 ? double(chainNs) / double(bareNs) : 0.0;
    benchRun(tokens->clear()); // leaves nothing in a real keyring
    service.stop();
}
BENCHMARK(BM_ChainOverheadOnLoopback)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("keyring")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

void BM_KeyringRead(benchmark::State& state)
{
    if (!benchHasSessionBus(state)) return;
    auto store = std::make_shared<qm::KeychainSecureStore>(QStringLiteral("QuillmereBench"));
    if (!benchRun(store->write(QStringLiteral("bench.accessToken"), QStringLiteral("not-a-real-token")))) {
        state.SkipWithError("the secure store is unavailable");
        return;
    }
    bool failed = false;
    for (auto _ : state)
        failed = !benchRun(store->read(QStringLiteral("bench.accessToken"))) || failed;
    benchRun(store->remove(QStringLiteral("bench.accessToken")));
    if (failed) state.SkipWithError("a read of the secure store failed");
}
BENCHMARK(BM_KeyringRead)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace bench_http_chain

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
