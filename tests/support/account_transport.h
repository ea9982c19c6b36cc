#pragma once
// A screen test signed in to the demo service as one demo account: a transport that sends every
// request with that account's access token, straight to the demo service.
//
//   QNetworkAccessManager network;   // outlives the transport
//   transport = qm::test::demoAccountTransport(screen, network, demoStudentEmail);
//   screen.registry().put(std::make_shared<SpaceService>(std::make_shared<qm::api::SpacesApi>(transport)));
#include "demo_accounts.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <memory>
#include <string>

namespace qm::test {

// Sends every request with one account's access token (as it is, without one when it is empty).
class AccountTransport : public qm::api::Transport
{
public:
    AccountTransport(std::shared_ptr<qm::api::Transport> inner, QByteArray token)
        : _inner(std::move(inner)), _token(std::move(token))
    {}
    QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override
    {
        if (!_token.isEmpty())
            request.headers.append(
                {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + _token});
        return _inner->send(std::move(request));
    }

private:
    std::shared_ptr<qm::api::Transport> _inner;
    QByteArray _token;
};

// A transport to the harness's demo service as the demo account `email`, with a fresh token.
inline std::shared_ptr<qm::api::Transport>
demoAccountTransport(ScreenHarness& screen, QNetworkAccessManager& network, const std::string& email)
{
    const QByteArray token = demoAccountBook(screen.service())
                                 ->issue(email)
                                 .value(QStringLiteral("accessToken")).toString().toUtf8();
    return std::make_shared<AccountTransport>(
        std::make_shared<qm::api::NetworkTransport>(&network, QUrl(screen.baseUrl())), token);
}

} // namespace qm::test
