#include "app/core/http/network_send_adapter.h"
#include "app/core/http/reply_wait.h"
#include "quillmere_api_client/src/network_transport.h"

#include "quillmere_api_client/src/api_exceptions.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <functional>
#include <memory>

namespace qm {

// Named (not anonymous) so the coroutine frame that holds these keeps external linkage.
namespace send_adapter_internal {

using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::api::RawResponse;

enum class SendPhase { Connecting, Sending, Receiving };
enum class SendStop { None, ConnectTimeout, SendTimeout, ReceiveTimeout, Cancelled };

// What the watchers of one reply share.
struct SendWatch
{
    SendPhase phase = SendPhase::Connecting;
    SendStop stop = SendStop::None;
    bool hasBody = false;
    bool uploaded = false;        // the whole body went out
    QTimer* phaseTimer = nullptr; // a child of the reply
    std::function<void()> cancel; // stops the call as cancelled
};

// Follows the reply's progress through its phases; a phase that outlasts its limit aborts the
// reply and records which one it was.
std::shared_ptr<SendWatch> watchReply(QNetworkReply* reply, const SendTimeouts& limits,
                                      std::optional<std::chrono::milliseconds> wholeLimit,
                                      const NetworkSendAdapter::ProgressObserver& progress,
                                      const ApiRequest& request)
{
    auto watch = std::make_shared<SendWatch>();
    watch->hasBody = request.body && !request.body->isEmpty();
    std::weak_ptr<SendWatch> weak = watch;
    QPointer<QNetworkReply> guard(reply);
    auto stopWith = [weak, guard](SendStop why) {
        auto held = weak.lock();
        if (!held || held->stop != SendStop::None) return;
        held->stop = why;
        if (guard) guard->abort();
    };
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    watch->phaseTimer = timer;
    auto enter = [weak, timer, limits](SendPhase phase) {
        auto held = weak.lock();
        if (!held || held->stop != SendStop::None) return;
        held->phase = phase;
        switch (phase) {
        case SendPhase::Connecting:
            timer->start(limits.connect);
            break;
        case SendPhase::Sending:
            timer->start(limits.send);
            break;
        case SendPhase::Receiving:
            timer->start(limits.receive);
            break;
        }
    };
    QObject::connect(timer, &QTimer::timeout, reply, [weak, stopWith] {
        auto held = weak.lock();
        if (!held) return;
        switch (held->phase) {
        case SendPhase::Connecting:
            stopWith(SendStop::ConnectTimeout);
            break;
        case SendPhase::Sending:
            stopWith(SendStop::SendTimeout);
            break;
        case SendPhase::Receiving:
            stopWith(SendStop::ReceiveTimeout);
            break;
        }
    });
    // requestSent comes once the headers are out (the body may still be going).
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [weak, enter](qint64 sent, qint64 total) {
        auto held = weak.lock();
        if (!held || held->phase == SendPhase::Receiving || sent <= 0) return;
        if (total > 0 && sent >= total) {
            held->uploaded = true;
            enter(SendPhase::Receiving);
        } else {
            enter(SendPhase::Sending);
        }
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [weak, enter] {
        auto held = weak.lock();
        if (held && held->phase == SendPhase::Connecting)
            enter(held->hasBody && !held->uploaded ? SendPhase::Sending : SendPhase::Receiving);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [enter] { enter(SendPhase::Receiving); });
    QObject::connect(reply, &QIODevice::readyRead, reply, [enter] { enter(SendPhase::Receiving); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [enter, progress, request](qint64 received, qint64 total) {
                         enter(SendPhase::Receiving);
                         if (progress && received > 0) progress(request, received, total);
                     });
    enter(SendPhase::Connecting);
    if (wholeLimit) {
        auto* whole = new QTimer(reply);
        whole->setSingleShot(true);
        QObject::connect(whole, &QTimer::timeout, reply, [stopWith] { stopWith(SendStop::ReceiveTimeout); });
        whole->start(*wholeLimit);
    }
    watch->cancel = [stopWith] { stopWith(SendStop::Cancelled); };
    return watch;
}

} // namespace send_adapter_internal

using namespace send_adapter_internal;

NetworkSendAdapter::NetworkSendAdapter(QUrl baseUrl, SendTimeouts timeouts, QNetworkAccessManager* manager)
    : _baseUrl(std::move(baseUrl)), _timeouts(timeouts)
{
    if (!manager) {
        _ownManager = std::make_unique<QNetworkAccessManager>();
        manager = _ownManager.get();
    }
    _manager = manager;
}

NetworkSendAdapter::~NetworkSendAdapter() = default;

QUrl NetworkSendAdapter::urlFor(const ApiRequest& request) const
{
    return qm::api::requestUrl(_baseUrl, request);
}

QCoro::Task<RawResponse> NetworkSendAdapter::send(ApiRequest request)
{
    if (!_manager)
        throw ApiException(ApiExceptionKind::Unknown, std::move(request),
                           QStringLiteral("No network manager."));
    if (request.options.cancel && request.options.cancel->isCancelled())
        throw ApiException(ApiExceptionKind::Cancel, std::move(request),
                           QStringLiteral("The request was cancelled."));

    QNetworkRequest nr = qm::api::networkRequestFor(_baseUrl, request);

    // The standard operations: a custom verb without a body never reports requestSent.
    const QByteArray body = request.body.value_or(QByteArray());
    QNetworkReply* reply = nullptr;
    if (request.method == "GET" && body.isEmpty())
        reply = _manager->get(nr);
    else if (request.method == "HEAD" && body.isEmpty())
        reply = _manager->head(nr);
    else if (request.method == "DELETE" && body.isEmpty())
        reply = _manager->deleteResource(nr);
    else if (request.method == "POST")
        reply = _manager->post(nr, body);
    else if (request.method == "PUT")
        reply = _manager->put(nr, body);
    else
        reply = _manager->sendCustomRequest(nr, request.method, body);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });

    const std::shared_ptr<SendWatch> watch =
        watchReply(reply, _timeouts, request.options.timeout, _progress, request);
    int cancelId = 0;
    if (request.options.cancel) {
        const std::function<void()> stop = watch->cancel;
        cancelId = request.options.cancel->onCancel([stop] { stop(); });
    }

    auto finished = replyFinished(reply);
    co_await std::move(finished);
    if (request.options.cancel) request.options.cancel->removeCallback(cancelId);
    watch->phaseTimer->stop();

    switch (watch->stop) {
    case SendStop::None:
        break;
    case SendStop::Cancelled:
        throw ApiException(ApiExceptionKind::Cancel, std::move(request),
                           QStringLiteral("The request was cancelled."));
    case SendStop::ConnectTimeout:
        throw ApiException(ApiExceptionKind::ConnectionTimeout, std::move(request),
                           QStringLiteral("Could not connect to the service in time."));
    case SendStop::SendTimeout:
        throw ApiException(ApiExceptionKind::SendTimeout, std::move(request),
                           QStringLiteral("Sending the request took too long."));
    case SendStop::ReceiveTimeout:
        throw ApiException(ApiExceptionKind::ReceiveTimeout, std::move(request),
                           QStringLiteral("The service took too long to answer."));
    }

    RawResponse raw = qm::api::rawResponseOf(*reply, nr);
    if (raw.statusCode == 204) raw.body.clear();
    if (raw.statusCode == 0) qm::api::throwUnanswered(*reply, std::move(request));
    co_return raw;
}

} // namespace qm
