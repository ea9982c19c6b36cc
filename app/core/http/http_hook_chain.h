#pragma once
// HttpHookChain: the shared HTTP client's transport. Generated API groups take it directly
// (it is a qm::api::Transport); it runs its hooks (see http_hook.h for the rules) around a send
// adapter, which is any qm::api::Transport: NetworkSendAdapter in the application, a fake in
// tests.
//
//   auto chain = std::make_shared<qm::HttpHookChain>(std::make_shared<qm::NetworkSendAdapter>(...));
//   chain->addHook(std::make_shared<BearerHook>(...));      // runs first
//   chain->addHook(cacheHook);                              // then this one
//   qm::api::UsersApi users(chain);
//
// An adapter answer with a status outside 200-299 becomes ApiException(BadResponse) carrying
// the answer, so all adapters behave alike. Hooks added while requests are under way take part
// from the next phase those requests enter. UI thread only.
#include "app/core/http/http_hook.h"
#include "quillmere_api_client/src/transport.h"

#include <memory>
#include <vector>

namespace qm {

class HttpHookChain : public qm::api::Transport
{
public:
    explicit HttpHookChain(std::shared_ptr<qm::api::Transport> adapter);

    // Appends a hook behind the ones already added.
    void addHook(std::shared_ptr<HttpHook> hook);
    const std::vector<std::shared_ptr<HttpHook>>& hooks() const { return _hooks; }
    qm::api::Transport& adapter() const { return *_adapter; }

    // Sends through every hook and the adapter; answers or throws ApiException (qm::Cancelled
    // passes through).
    [[nodiscard]] QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override;

private:
    [[nodiscard]] QCoro::Task<qm::api::RawResponse> errorPhase(qm::api::ApiException error, std::size_t from);

    std::shared_ptr<qm::api::Transport> _adapter;
    std::vector<std::shared_ptr<HttpHook>> _hooks;
};

} // namespace qm
