#pragma once
// The shared HTTP client over a test's send adapter, as service tests use it: the services it
// finds are in `registry`, the page on top is the home feed and a forced sign-out navigates
// nowhere.
#include "app/core/http/api_http_client.h"
#include "app/core/session/token_storage_service.h"

#include <memory>

namespace qm::testing {

inline std::unique_ptr<ApiHttpClient> makeTestClient(std::shared_ptr<TokenStorageService> tokens,
                                                     std::shared_ptr<api::Transport> adapter,
                                                     ServiceRegistry* registry)
{
    ApiHttpClient::Options options;
    options.adapter = std::move(adapter);
    options.registry = registry;
    options.returnToSignIn = [] {};
    return std::make_unique<ApiHttpClient>(std::move(tokens), options);
}

} // namespace qm::testing
