// The hook chain: phase order, what answering, failing, passing on and sending again do, and
// how adapter statuses and thrown exceptions become failures.
#include "app/core/http/http_hook_chain.h"

#include "fake_send_adapter.h"
#include "http_test_support.h"
#include "qt_printers.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

using qm::HttpHookChain;
using qm::HttpHookStep;
using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::api::RawResponse;
using qm::testing::FakeSendAdapter;
using qm::testing::finish;

// A hook that logs each phase under its name and answers what the test scripted.
class ScriptedHook : public qm::HttpHook
{
public:
    ScriptedHook(QString name, std::shared_ptr<QStringList> log)
        : _name(std::move(name)), _log(std::move(log))
    {}

    std::function<HttpHookStep(ApiRequest&)> request;
    std::function<HttpHookStep(RawResponse&)> response;
    std::function<HttpHookStep(ApiException&)> error;

    QCoro::Task<HttpHookStep> onRequest(ApiRequest r, HttpHookChain*) override
    {
        _log->append(_name + QStringLiteral(".request"));
        co_return request ? request(r) : HttpHookStep::next();
    }
    QCoro::Task<HttpHookStep> onResponse(RawResponse r, ApiRequest, HttpHookChain*) override
    {
        _log->append(_name + QStringLiteral(".response"));
        co_return response ? response(r) : HttpHookStep::next();
    }
    QCoro::Task<HttpHookStep> onError(ApiException e, HttpHookChain*) override
    {
        _log->append(_name + QStringLiteral(".error"));
        co_return error ? error(e) : HttpHookStep::next();
    }

private:
    QString _name;
    std::shared_ptr<QStringList> _log;
};

ApiRequest chainGet(const QString& path)
{
    ApiRequest r;
    r.method = "GET";
    r.path = path;
    return r;
}

class HookChainTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    std::shared_ptr<HttpHookChain> chain = std::make_shared<HttpHookChain>(adapter);
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();

    std::shared_ptr<ScriptedHook> add(const QString& name)
    {
        auto hook = std::make_shared<ScriptedHook>(name, log);
        chain->addHook(hook);
        return hook;
    }
};

TEST_F(HookChainTest, RunsRequestHooksThenResponseHooksInOrderAndPassesChanges)
{
    auto a = add(QStringLiteral("a"));
    add(QStringLiteral("b"));
    a->request = [](ApiRequest& r) {
        r.headers.append(qMakePair(QByteArray("X-A"), QByteArray("1")));
        return HttpHookStep::next(r);
    };
    adapter->setHandler([](const ApiRequest&) { return FakeSendAdapter::answer(200, "x"); });

    auto probe = finish(chain->send(chainGet(QStringLiteral("/api/v1/x"))));
    ASSERT_TRUE(probe->value);
    EXPECT_EQ(probe->value->body, QByteArray("x"));
    EXPECT_EQ(*log, (QStringList{"a.request", "b.request", "a.response", "b.response"}));
    ASSERT_EQ(adapter->requests().size(), 1);
    EXPECT_EQ(adapter->requests()[0].headers.value(0).first, QByteArray("X-A"));
}

TEST_F(HookChainTest, AnAnswerFromARequestHookSkipsTheAdapterAndEveryLaterHook)
{
    auto a = add(QStringLiteral("a"));
    add(QStringLiteral("b"));
    a->request = [](ApiRequest&) { return HttpHookStep::resolve(FakeSendAdapter::answer(200, "saved")); };

    auto probe = finish(chain->send(chainGet(QStringLiteral("/api/v1/x"))));
    ASSERT_TRUE(probe->value);
    EXPECT_EQ(probe->value->body, QByteArray("saved"));
    EXPECT_EQ(*log, QStringList{"a.request"});
    EXPECT_TRUE(adapter->requests().isEmpty());
}

TEST_F(HookChainTest, AFailureStatusEntersTheErrorPhaseAsBadResponseWithTheAnswer)
{
    add(QStringLiteral("a"));
    add(QStringLiteral("b"));
    adapter->setHandler([](const ApiRequest&) { return FakeSendAdapter::answer(503, "down"); });

    auto probe = finish(chain->send(chainGet(QStringLiteral("/api/v1/x"))));
    const auto error = probe->errorAs<ApiException>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ApiExceptionKind::BadResponse);
    EXPECT_EQ(error->statusCode(), 503);
    EXPECT_EQ(error->response()->body, QByteArray("down"));
    EXPECT_EQ(*log, (QStringList{"a.request", "b.request", "a.error", "b.error"}));
}

TEST_F(HookChainTest, ErrorHooksMayAnswerReplaceOrEndTheFailure)
{
    auto a = add(QStringLiteral("a"));
    auto b = add(QStringLiteral("b"));
    adapter->setHandler([](const ApiRequest&) { return FakeSendAdapter::answer(500); });

    // Answering ends the chain: b never sees the failure.
    a->error = [](ApiException&) {
        return HttpHookStep::resolve(FakeSendAdapter::answer(200, "offline copy"));
    };
    auto answered = finish(chain->send(chainGet(QStringLiteral("/api/v1/x"))));
    ASSERT_TRUE(answered->value);
    EXPECT_EQ(answered->value->body, QByteArray("offline copy"));
    EXPECT_FALSE(log->contains("b.error"));

    // Passing on another failure: the next hook and the caller get it.
    log->clear();
    a->error = [](ApiException& e) {
        return HttpHookStep::next(
            ApiException(ApiExceptionKind::Unknown, e.request(), QStringLiteral("other")));
    };
    std::optional<QString> seenByB;
    b->error = [&seenByB](ApiException& e) {
        seenByB = e.message();
        return HttpHookStep::next();
    };
    auto replaced = finish(chain->send(chainGet(QStringLiteral("/api/v1/x"))));
    EXPECT_EQ(seenByB, QStringLiteral("other"));
    EXPECT_EQ(replaced->errorAs<ApiException>()->message(), QStringLiteral("other"));

    // Rejecting from the error phase skips the later error hooks.
    log->clear();
    a->error = [](ApiException& e) {
        return HttpHookStep::reject(
            ApiException(ApiExceptionKind::Cancel, e.request(), QStringLiteral("stop")));
    };
    auto rejected = finish(chain->send(chainGet(QStringLiteral("/api/v1/x"))));
    EXPECT_EQ(rejected->errorAs<ApiException>()->kind(), ApiExceptionKind::Cancel);
    EXPECT_FALSE(log->contains("b.error"));
}

TEST_F(HookChainTest, ARejectOrThrowBeforeTheErrorPhaseEntersItAtTheFirstHook)
{
    auto a = add(QStringLiteral("a"));
    auto b = add(QStringLiteral("b"));
    b->request = [](ApiRequest&) -> HttpHookStep { throw std::runtime_error("store gone"); };

    auto thrown = finish(chain->send(chainGet(QStringLiteral("/api/v1/x"))));
    const auto error = thrown->errorAs<ApiException>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ApiExceptionKind::Unknown);
    EXPECT_EQ(error->cause(), QStringLiteral("store gone"));
    EXPECT_EQ(*log, (QStringList{"a.request", "b.request", "a.error", "b.error"}));
    EXPECT_TRUE(adapter->requests().isEmpty());

    // A response hook that rejects a 2xx answer hands it to the error hooks from the start.
    log->clear();
    b->request = nullptr;
    b->response = [](RawResponse& r) {
        ApiRequest request;
        return HttpHookStep::reject(
            ApiException(ApiExceptionKind::BadResponse, request, QStringLiteral("bad"), r));
    };
    auto rejected = finish(chain->send(chainGet(QStringLiteral("/api/v1/x"))));
    EXPECT_EQ(rejected->errorAs<ApiException>()->message(), QStringLiteral("bad"));
    EXPECT_EQ(*log,
              (QStringList{"a.request", "b.request", "a.response", "b.response", "a.error", "b.error"}));
}

// Sends the failed request once more through the whole chain, marked so it does not loop.
class RetryOnceHook : public qm::HttpHook
{
public:
    QCoro::Task<HttpHookStep> onError(ApiException error, HttpHookChain* chain) override
    {
        if (error.request().options.extra.value(QStringLiteral("again")).toBool())
            co_return HttpHookStep::next();
        ApiRequest again = error.request();
        again.options.extra.insert(QStringLiteral("again"), true);
        co_return HttpHookStep::resolve(co_await chain->send(std::move(again)));
    }
};

TEST_F(HookChainTest, AHookSendsAgainThroughTheWholeChain)
{
    add(QStringLiteral("a"));
    chain->addHook(std::make_shared<RetryOnceHook>());
    int calls = 0;
    adapter->setHandler(
        [&calls](const ApiRequest&) { return FakeSendAdapter::answer(++calls == 1 ? 502 : 200, "ok"); });

    auto probe = finish(chain->send(chainGet(QStringLiteral("/api/v1/x"))));
    ASSERT_TRUE(probe->value);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(*log, (QStringList{"a.request", "a.error", "a.request", "a.response"}));
    EXPECT_TRUE(adapter->requests()[1].options.extra.value(QStringLiteral("again")).toBool());
}

} // namespace
