#include "app/core/http/http_hook.h"

namespace qm {

HttpHookStep HttpHookStep::next() { return HttpHookStep(); }

HttpHookStep HttpHookStep::next(qm::api::ApiRequest changed)
{
    HttpHookStep step;
    step._request = std::move(changed);
    return step;
}

HttpHookStep HttpHookStep::next(qm::api::RawResponse changed)
{
    HttpHookStep step;
    step._response = std::move(changed);
    return step;
}

HttpHookStep HttpHookStep::next(qm::api::ApiException changed)
{
    HttpHookStep step;
    step._error = std::move(changed);
    return step;
}

HttpHookStep HttpHookStep::resolve(qm::api::RawResponse answer)
{
    HttpHookStep step;
    step._action = Action::Resolve;
    step._response = std::move(answer);
    return step;
}

HttpHookStep HttpHookStep::reject(qm::api::ApiException error)
{
    HttpHookStep step;
    step._action = Action::Reject;
    step._error = std::move(error);
    return step;
}

QCoro::Task<HttpHookStep> HttpHook::onRequest(qm::api::ApiRequest, HttpHookChain*)
{
    co_return HttpHookStep::next();
}

QCoro::Task<HttpHookStep> HttpHook::onResponse(qm::api::RawResponse, qm::api::ApiRequest, HttpHookChain*)
{
    co_return HttpHookStep::next();
}

QCoro::Task<HttpHookStep> HttpHook::onError(qm::api::ApiException, HttpHookChain*)
{
    co_return HttpHookStep::next();
}

} // namespace qm
