#include "app/core/http/http_hook_chain.h"

#include "platform/state/async.h"

#include <exception>

namespace qm {

namespace {

using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::api::RawResponse;

ApiException hookChainWrapped(const ApiRequest& request, const char* what)
{
    return ApiException(ApiExceptionKind::Unknown, request,
                        QStringLiteral("A request hook failed."), std::nullopt, QString::fromUtf8(what));
}

// The failure in flight as the chain's exception: API failures as they are, anything else wrapped.
// A cancellation is no failure of the request: it goes on unwinding the caller.
ApiException hookChainFailure(const ApiRequest& request)
{
    try {
        throw;
    } catch (const Cancelled&) {
        throw;
    } catch (const ApiException& error) {
        return error;
    } catch (const std::exception& error) {
        return hookChainWrapped(request, error.what());
    }
}

bool hookChainStatusOk(int status) { return status >= 200 && status <= 299; }

} // namespace

HttpHookChain::HttpHookChain(std::shared_ptr<qm::api::Transport> adapter) : _adapter(std::move(adapter)) {}

void HttpHookChain::addHook(std::shared_ptr<HttpHook> hook)
{
    if (hook) _hooks.push_back(std::move(hook));
}

QCoro::Task<RawResponse> HttpHookChain::send(ApiRequest request)
{
    std::optional<ApiException> failure;

    // Request phase.
    for (std::size_t i = 0; i < _hooks.size() && !failure; ++i) {
        const std::shared_ptr<HttpHook> hook = _hooks[i];
        std::optional<HttpHookStep> step;
        try {
            step.emplace(co_await hook->onRequest(request, this));
        } catch (...) {
            failure.emplace(hookChainFailure(request));
        }
        if (!step) break;
        switch (step->action()) {
        case HttpHookStep::Action::Next:
            if (step->request()) request = *step->request();
            break;
        case HttpHookStep::Action::Resolve:
            co_return step->response().value_or(RawResponse{});
        case HttpHookStep::Action::Reject:
            failure.emplace(step->error().value_or(hookChainWrapped(request, "rejected")));
            break;
        }
    }

    // Send.
    std::optional<RawResponse> answer;
    if (!failure) {
        try {
            answer.emplace(co_await _adapter->send(request));
        } catch (...) {
            failure.emplace(hookChainFailure(request));
        }
        if (answer && !hookChainStatusOk(answer->statusCode)) {
            const QString message = QStringLiteral("The service answered status %1.").arg(answer->statusCode);
            failure.emplace(
                ApiException(ApiExceptionKind::BadResponse, request, message, std::move(*answer)));
            answer.reset();
        }
    }

    // Response phase.
    for (std::size_t i = 0; answer && i < _hooks.size(); ++i) {
        const std::shared_ptr<HttpHook> hook = _hooks[i];
        std::optional<HttpHookStep> step;
        try {
            step.emplace(co_await hook->onResponse(*answer, request, this));
        } catch (...) {
            failure.emplace(hookChainFailure(request));
        }
        if (!step) {
            answer.reset();
            break;
        }
        switch (step->action()) {
        case HttpHookStep::Action::Next:
            if (step->response()) answer = *step->response();
            break;
        case HttpHookStep::Action::Resolve:
            co_return step->response().value_or(RawResponse{});
        case HttpHookStep::Action::Reject:
            failure.emplace(step->error().value_or(hookChainWrapped(request, "rejected")));
            answer.reset();
            break;
        }
    }
    if (answer) co_return std::move(*answer);

    co_return co_await errorPhase(std::move(*failure), 0);
}

QCoro::Task<RawResponse> HttpHookChain::errorPhase(ApiException error, std::size_t from)
{
    for (std::size_t i = from; i < _hooks.size(); ++i) {
        const std::shared_ptr<HttpHook> hook = _hooks[i];
        std::optional<HttpHookStep> step;
        try {
            step.emplace(co_await hook->onError(error, this));
        } catch (const Cancelled&) {
            throw;
        } catch (const ApiException&) {
            throw;
        } catch (const std::exception& thrown) {
            throw hookChainWrapped(error.request(), thrown.what());
        }
        switch (step->action()) {
        case HttpHookStep::Action::Next:
            if (step->error()) error = *step->error();
            break;
        case HttpHookStep::Action::Resolve:
            co_return step->response().value_or(RawResponse{});
        case HttpHookStep::Action::Reject:
            throw step->error().value_or(error);
        }
    }
    throw error;
}

} // namespace qm
