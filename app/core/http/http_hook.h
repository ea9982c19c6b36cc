#pragma once
// HttpHook: one link of the shared HTTP client's hook chain (HttpHookChain), and HttpHookStep,
// what a hook decides at each of its three phases.
//
// A request travels like this through a chain of hooks h0, h1, ... hn-1 over a send adapter:
//
//   request phase   h0.onRequest -> h1.onRequest -> ... -> adapter sends
//   response phase  (2xx answer)  h0.onResponse -> h1.onResponse -> ... -> caller gets the answer
//   error phase     (failure)     h0.onError    -> h1.onError    -> ... -> caller gets the failure
//
// Any answer whose status lies outside 200-299 becomes an ApiException of kind BadResponse
// holding the answer (whatever the adapter did), so it reaches the error phase. Hooks run in the
// order they were added, in every phase.
//
// What a hook may answer (return one step; every phase takes all three kinds):
//
//   HttpHookStep::next()            pass on unchanged to the next hook of the same phase
//   HttpHookStep::next(request)     request phase: pass on a changed request (headers, extra)
//   HttpHookStep::next(response)    response phase: pass on a changed answer
//   HttpHookStep::next(error)       error phase: pass on another failure in place of this one
//   HttpHookStep::resolve(answer)   answer the request now: the chain ends, the caller gets
//                                   `answer`, and no later hook (of any phase) sees it
//   HttpHookStep::reject(error)     fail the request: from the request or response phase the
//                                   failure enters the error phase at its first hook (h0); from
//                                   the error phase it goes straight to the caller, skipping
//                                   the later error hooks
//
// Throwing from a hook counts as reject: an ApiException as it is, anything else wrapped as an
// ApiException of kind Unknown carrying the request and the exception's text as its cause.
// (qm::Cancelled is not wrapped: it passes through to the caller.)
//
// Sending again: a hook may send a request once more through the WHOLE chain (all request
// hooks run again, so the bearer token and session epoch are stamped afresh) and answer with
// its result:
//
//   QCoro::Task<HttpHookStep> MyHook::onError(qm::api::ApiException error, HttpHookChain* chain)
//   {
//       if (error.statusCode() != 503) co_return HttpHookStep::next();
//       qm::api::ApiRequest again = error.request();            // as the adapter got it
//       again.options.extra.insert(u"myRetried"_s, true);       // mark it, or it loops
//       co_return HttpHookStep::resolve(co_await chain->send(std::move(again)));
//   }
//
// (A failure of chain->send escapes the hook and counts as reject, see above; catch it to pass
// on the first failure instead.)
//
// The request a hook sees carries the per-request extra values in request.options.extra; their
// keys are in qm::HttpExtra below. error.request() is the request as it was when it failed
// (after the request hooks that ran). In onResponse, `request` is the request the adapter sent.
//
// Writing a hook: derive, override the phases you need (the defaults pass on), take parameters
// by value (they are coroutines; the chain comes as a pointer, it outlives every request), and
// add it with chain.addHook(std::make_shared<MyHook>()). The chain keeps its hooks for its
// lifetime; hooks run on the UI thread; several requests may be inside the same hook at once.
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/api_request.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace qm {

class HttpHookChain;

// Keys of the per-request extra values (ApiRequest::options.extra) of the shared client.
namespace HttpExtra {
// qint64: the session epoch read when the bearer hook began (stamped on every pass).
inline const QString sessionEpoch = QStringLiteral("qmSessionEpoch");
// bool: true once the request was repeated after a token refresh.
inline const QString retried = QStringLiteral("qmRetried");
// bool: true once the request was repeated after chat-policy agreement.
inline const QString chatPolicyRetried = QStringLiteral("qmChatPolicyRetried");
// QString: a cache policy by name, set by the caller.
inline const QString cachePolicy = QStringLiteral("qmCachePolicy");
} // namespace HttpExtra

// What a hook decided; see the table at the top of this file.
class HttpHookStep
{
public:
    enum class Action { Next, Resolve, Reject };

    static HttpHookStep next();
    static HttpHookStep next(qm::api::ApiRequest changed);
    static HttpHookStep next(qm::api::RawResponse changed);
    static HttpHookStep next(qm::api::ApiException changed);
    static HttpHookStep resolve(qm::api::RawResponse answer);
    static HttpHookStep reject(qm::api::ApiException error);

    Action action() const { return _action; }
    const std::optional<qm::api::ApiRequest>& request() const { return _request; }
    const std::optional<qm::api::RawResponse>& response() const { return _response; }
    const std::optional<qm::api::ApiException>& error() const { return _error; }

private:
    HttpHookStep() = default;
    Action _action = Action::Next;
    std::optional<qm::api::ApiRequest> _request;
    std::optional<qm::api::RawResponse> _response;
    std::optional<qm::api::ApiException> _error;
};

class HttpHook
{
public:
    virtual ~HttpHook() = default;

    // Before sending. Default: next().
    [[nodiscard]] virtual QCoro::Task<HttpHookStep> onRequest(qm::api::ApiRequest request,
                                                              HttpHookChain* chain);
    // A 2xx answer to `request`. Default: next().
    [[nodiscard]] virtual QCoro::Task<HttpHookStep>
    onResponse(qm::api::RawResponse response, qm::api::ApiRequest request, HttpHookChain* chain);
    // A failure (transport failure, time-out, cancel, or a status outside 200-299 as
    // BadResponse with the answer in error.response()). Default: next().
    [[nodiscard]] virtual QCoro::Task<HttpHookStep> onError(qm::api::ApiException error,
                                                            HttpHookChain* chain);
};

} // namespace qm
