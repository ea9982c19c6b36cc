#pragma once
// ApiHttpClient: the one configured HTTP client of the REST API. Every generated API group and
// every service that calls the API directly sends through its transport():
//
//   auto client = std::make_shared<qm::ApiHttpClient>(tokenStore);      // at start-up, once
//   registry.put(client, {}, /*permanent=*/true);
//   client->transport()->addHook(cacheHook);  // then analytics, then the server clock
//   qm::api::UsersApi users(client->transport());
//
// Its own hook (the first of the chain):
//   request   adds "Authorization: Bearer <access token>" unless the path is public
//             (isPublicAuthPath) and stamps extra qmSessionEpoch with the epoch read before
//             anything is awaited; a failing token store fails the request (never left pending);
//   response  a 204 answer has no data;
//   error     409 "CHAT_POLICY_REQUIRED": asks the registered ChatPolicyGate once and repeats
//             (extra qmChatPolicyRetried); 401: one token refresh shared by every waiting
//             request (single flight), then one repeat (extra qmRetried); a repeat that fails
//             gives the caller the first 401. When the server will not refresh (no refresh
//             token, or the refresh refused with 401) the session ends (forced sign-out, see
//             sign_out_steps.h) and the 401 reaches the caller. Any other refresh failure
//             keeps the session and fails the request with that failure, aimed at it.
// An answer stamped with an older session epoch never refreshes, repeats or ends the session.
// A background client (background = true) never asks for chat-policy agreement and never ends
// the session. Tokens are never logged. Logger: "ApiHttpClient". UI thread only.
#include "app/core/http/http_hook_chain.h"
#include "app/core/http/network_send_adapter.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class ServiceRegistry;
class TokenStorageService;

// True when the built-in base address (or `baseUrl`) points at the local machine: its host is
// exactly "127.0.0.1", "localhost", "::1" or "0.0.0.0". An unparsable address has no host.
bool isMisconfiguredReleaseBaseUrl();
bool isMisconfiguredReleaseBaseUrl(const QString& baseUrl);
// Whether this is the development build against the local demo service, where a local address is
// the intended one (QM_DEVELOPMENT_BUILD), rather than a release build.
bool isDevelopmentBuild();
// Says in the log where the built-in address points when it is a local one: one informational
// line in the development build, a critical one in a release build; nothing otherwise.
void reportBuiltInBaseUrl(const QString& baseUrl, bool developmentBuild);

class ApiHttpClient
{
public:
    static inline const QString sessionExpiredNotice =
        QStringLiteral("Your session expired. Please sign in again.");

    struct Options
    {
        bool background = false;
        // The send adapter; none: a NetworkSendAdapter on the built-in base address with the
        // default time-outs (connect 15 s, send 30 s, receive 30 s).
        std::shared_ptr<qm::api::Transport> adapter;
        // Where the chat-policy gate and the sign-out steps are found; none: the process registry.
        ServiceRegistry* registry = nullptr;
        // How the forced sign-out goes back to the sign-in page (the client knows no routes);
        // none: the page stays.
        std::function<void()> returnToSignIn;
    };

    explicit ApiHttpClient(std::shared_ptr<TokenStorageService> tokens, bool background = false);
    ApiHttpClient(std::shared_ptr<TokenStorageService> tokens, Options options);
    ~ApiHttpClient();
    ApiHttpClient(const ApiHttpClient&) = delete;
    ApiHttpClient& operator=(const ApiHttpClient&) = delete;

    // The configured transport with its hook chain; lives as long as its longest holder.
    const std::shared_ptr<HttpHookChain>& transport() const { return _transport; }
    bool background() const;
    // Whether a token refresh is under way.
    bool refreshing() const;

    // The sign-in, registration, refresh, e-mail verification and password-reset paths (matched
    // as the ending of the path) and anything under "/api/v1/review/".
    static bool isPublicAuthPath(const QString& path);

    // The response hook that empties 204 answers (a hook of its own for clients without the
    // rest of this set).
    static std::shared_ptr<HttpHook> noContentAsNull();

    struct Core;

private:
    std::shared_ptr<Core> _core;
    std::shared_ptr<HttpHookChain> _transport;
};

} // namespace qm
