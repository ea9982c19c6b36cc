#pragma once
// NetworkSendAdapter: the real send adapter under the shared HTTP client's hook chain, one
// QNetworkAccessManager request per call against a base address.
//
//   auto adapter = std::make_shared<qm::NetworkSendAdapter>(QUrl(u"https://api.example"_s));
//   qm::NetworkSendAdapter quick(base, {.connect = 200ms, .send = 200ms, .receive = 200ms});  // tests
//
// Time-outs, each its own ApiException kind, so a time-out is never mistaken for a cancel:
//   connect  (ConnectionTimeout) from the start until the request headers are out (for another
//                                verb without a body, e.g. an empty PATCH: until answer bytes)
//   send     (SendTimeout)       the longest pause while the request body goes out
//   receive  (ReceiveTimeout)    the longest pause between answer bytes, from the moment the
//                                request is sent until the answer is complete
//   CallOptions::timeout, when set, also limits the whole transfer (ReceiveTimeout).
// CallOptions::cancel aborts the call with kind Cancel. A network failure without an answer is
// ConnectionError (BadCertificate for a failed TLS handshake). Every HTTP answer is returned,
// whatever its status (the hook chain turns statuses outside 200-299 into BadResponse); a 204
// answer has no data. Use from the thread of the manager (the UI thread).
#include "quillmere_api_client/src/transport.h"

#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace qm {

struct SendTimeouts
{
    std::chrono::milliseconds connect{15'000};
    std::chrono::milliseconds send{30'000};
    std::chrono::milliseconds receive{30'000};
};

class NetworkSendAdapter : public qm::api::Transport
{
public:
    // Download progress of one request: bytes received, bytes expected (-1 when unknown).
    using ProgressObserver = std::function<void(const qm::api::ApiRequest&, qint64 received, qint64 total)>;

    // `manager` must outlive the adapter's calls; nullptr makes one owned by the adapter.
    explicit NetworkSendAdapter(QUrl baseUrl, SendTimeouts timeouts = {},
                                QNetworkAccessManager* manager = nullptr);
    ~NetworkSendAdapter() override;

    [[nodiscard]] QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override;

    QUrl urlFor(const qm::api::ApiRequest& request) const;
    const QUrl& baseUrl() const { return _baseUrl; }
    const SendTimeouts& timeouts() const { return _timeouts; }
    void setProgressObserver(ProgressObserver observer) { _progress = std::move(observer); }

private:
    std::unique_ptr<QNetworkAccessManager> _ownManager;
    QPointer<QNetworkAccessManager> _manager;
    QUrl _baseUrl;
    SendTimeouts _timeouts;
    ProgressObserver _progress;
};

} // namespace qm
