#include "app/core/chat/chat_event_stream.h"

#include "app/core/session/token_storage_service.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/json_codec.h"
#include "quillmere_api_client/src/transport.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcChatStream, "qm.chat.stream", QtWarningMsg)

const QString kDataField = QStringLiteral("data:");
} // namespace

// ---- the reader

std::optional<qm::api::ChatStreamEvent> ChatEventStreamParser::decode(const QString& data)
{
    try {
        return qm::api::fromJson<qm::api::ChatStreamEvent>(data.toUtf8());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void ChatEventStreamParser::endLine(QStringView line, std::vector<QString>& out)
{
    if (line.isEmpty()) {
        if (!_data.isEmpty()) {
            out.push_back(_data.join(QLatin1Char('\n')));
            _data.clear();
        }
        return;
    }
    if (line.front() == QLatin1Char(':')) return;
    if (line.startsWith(kDataField)) {
        QStringView rest = line.mid(kDataField.size());
        qsizetype start = 0;
        while (start < rest.size() && rest[start].isSpace())
            ++start;
        _data.append(rest.mid(start).toString());
    }
}

void ChatEventStreamParser::takeLines(QStringView text, std::vector<QString>& out)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    if (_afterCr && size > 0 && text[0] == QLatin1Char('\n')) start = 1;
    _afterCr = false;
    for (qsizetype i = start; i < size; ++i) {
        const QChar ch = text[i];
        if (ch != QLatin1Char('\n') && ch != QLatin1Char('\r')) continue;
        if (_partial.isEmpty()) {
            endLine(text.mid(start, i - start), out);
        } else {
            _partial.append(text.mid(start, i - start));
            endLine(_partial, out);
            _partial.clear();
        }
        if (ch == QLatin1Char('\r')) {
            if (i + 1 < size) {
                if (text[i + 1] == QLatin1Char('\n')) ++i;
            } else {
                _afterCr = true;
            }
        }
        start = i + 1;
    }
    if (start < size) _partial.append(text.mid(start));
}

std::vector<QString> ChatEventStreamParser::feedData(const QByteArray& chunk)
{
    const QString text = _decoder.decode(chunk);
    if (_decoder.hasError()) throw ChatStreamError("The chat stream sent malformed UTF-8");
    _tail += chunk.right(4);
    _tail = _tail.right(4);
    std::vector<QString> out;
    takeLines(text, out);
    return out;
}

std::vector<QString> ChatEventStreamParser::finishData()
{
    std::vector<QString> out;
    // A sequence cut off at the very end of the bytes is malformed too.
    for (qsizetype back = 1; back <= _tail.size() && back <= 4; ++back) {
        const auto byte = static_cast<unsigned char>(_tail[_tail.size() - back]);
        if ((byte & 0xC0) == 0x80) continue; // a continuation byte
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back) throw ChatStreamError("The chat stream ended inside a UTF-8 sequence");
        break;
    }
    if (!_partial.isEmpty()) {
        endLine(_partial, out);
        _partial.clear();
    }
    if (!_data.isEmpty()) {
        out.push_back(_data.join(QLatin1Char('\n')));
        _data.clear();
    }
    return out;
}

std::vector<qm::api::ChatStreamEvent> ChatEventStreamParser::feed(const QByteArray& chunk)
{
    std::vector<qm::api::ChatStreamEvent> events;
    for (const QString& data : feedData(chunk))
        if (auto event = decode(data)) events.push_back(std::move(*event));
    return events;
}

std::vector<qm::api::ChatStreamEvent> ChatEventStreamParser::finish()
{
    std::vector<qm::api::ChatStreamEvent> events;
    for (const QString& data : finishData())
        if (auto event = decode(data)) events.push_back(std::move(*event));
    return events;
}

// ---- the connector

struct NetworkChatStreamConnector::Shared
{
    QUrl baseUrl;
    std::shared_ptr<TokenStorageService> tokens;
    std::shared_ptr<qm::api::Transport> transport;
    std::chrono::milliseconds receiveTimeout;
    QNetworkAccessManager manager;
};

namespace {

struct StreamState
{
    std::shared_ptr<NetworkChatStreamConnector::Shared> shared;
    QString path;
    ChatStreamCallbacks callbacks;
    bool alive = true;
    bool retried = false;
    bool opened = false;
    QPointer<QNetworkReply> reply;
    TimerHandle idle;

    void end(std::exception_ptr failure)
    {
        if (!alive) return;
        alive = false;
        idle.cancel();
        if (reply) {
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
        if (callbacks.ended) callbacks.ended(failure);
    }
};

qm::api::ApiRequest streamRequest(const QString& path)
{
    qm::api::ApiRequest request;
    request.method = "GET";
    request.path = path;
    return request;
}

QCoro::Task<> connectStream(std::shared_ptr<StreamState> state);

void armIdle(const std::shared_ptr<StreamState>& state)
{
    state->idle.cancel();
    std::weak_ptr<StreamState> weak = state;
    state->idle = Clock::instance().start(state->shared->receiveTimeout, [weak] {
        if (auto s = weak.lock())
            s->end(std::make_exception_ptr(
                qm::api::ApiException(qm::api::ApiExceptionKind::ReceiveTimeout, streamRequest(s->path),
                                      QStringLiteral("The chat stream went quiet"))));
    });
}

QCoro::Task<> refreshThenReconnect(std::shared_ptr<StreamState> state)
{
    // A request through the shared client: its 401 handling refreshes the token pair once.
    qm::api::ApiRequest probe;
    probe.method = "GET";
    probe.path = QStringLiteral("/api/v1/chat/preferences");
    probe.secure = {qm::api::SecurityScheme{}};
    try {
        co_await state->shared->transport->send(probe);
    } catch (const std::exception&) {}
    if (!state->alive) co_return;
    co_await connectStream(state);
}

QCoro::Task<> connectStream(std::shared_ptr<StreamState> state)
{
    std::optional<QString> token;
    try {
        if (state->shared->tokens) token = co_await state->shared->tokens->readAccessToken();
    } catch (const std::exception&) {}
    if (!state->alive) co_return;
    QUrl url = state->shared->baseUrl;
    url.setPath(url.path().chopped(url.path().endsWith(QLatin1Char('/')) ? 1 : 0) + state->path);
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/event-stream");
    if (token && !token->isEmpty()) request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = state->shared->manager.get(request);
    state->reply = reply;
    armIdle(state);
    std::weak_ptr<StreamState> weak = state;

    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [weak, reply] {
        auto s = weak.lock();
        if (!s || !s->alive || s->opened) return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status < 300 && status != 204) {
            s->opened = true;
            if (s->callbacks.opened) s->callbacks.opened();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [weak, reply] {
        auto s = weak.lock();
        if (!s || !s->alive || !s->opened) return;
        armIdle(s);
        const QByteArray bytes = reply->readAll();
        if (!bytes.isEmpty() && s->callbacks.bytes) s->callbacks.bytes(bytes);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [weak, reply] {
        auto s = weak.lock();
        reply->deleteLater();
        if (!s || !s->alive) return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (s->opened) {
            const QByteArray rest = reply->readAll();
            if (!rest.isEmpty() && s->callbacks.bytes) s->callbacks.bytes(rest);
            if (!s->alive) return;
            const bool normal = reply->error() == QNetworkReply::NoError ||
                                reply->error() == QNetworkReply::RemoteHostClosedError;
            s->end(normal ? nullptr
                          : std::make_exception_ptr(
                                qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError,
                                                      streamRequest(s->path), reply->errorString())));
            return;
        }
        if (status == 401 && !s->retried) {
            s->retried = true;
            s->idle.cancel();
            s->reply.clear();
            detach(refreshThenReconnect(s), lcChatStream(), QStringLiteral("reconnect the chat stream"));
            return;
        }
        if (status == 204 || (status >= 200 && status < 300)) {
            s->end(nullptr);
            return;
        }
        if (status > 0) {
            qm::api::RawResponse answer;
            answer.statusCode = status;
            answer.body = reply->readAll();
            s->end(std::make_exception_ptr(
                qm::api::ApiException(qm::api::ApiExceptionKind::BadResponse, streamRequest(s->path),
                                      QStringLiteral("The chat stream answered %1").arg(status), answer)));
            return;
        }
        s->end(std::make_exception_ptr(qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError,
                                                             streamRequest(s->path), reply->errorString())));
    });
}

class NetworkStream : public ChatByteStream
{
public:
    explicit NetworkStream(std::shared_ptr<StreamState> state) : _state(std::move(state)) {}
    ~NetworkStream() override
    {
        _state->callbacks = {};
        _state->end(nullptr);
    }

private:
    std::shared_ptr<StreamState> _state;
};

} // namespace

NetworkChatStreamConnector::NetworkChatStreamConnector(QUrl baseUrl,
                                                       std::shared_ptr<TokenStorageService> tokens,
                                                       std::shared_ptr<qm::api::Transport> shared,
                                                       std::chrono::milliseconds receiveTimeout)
    : _shared(std::make_shared<Shared>())
{
    _shared->baseUrl = std::move(baseUrl);
    _shared->tokens = std::move(tokens);
    _shared->transport = std::move(shared);
    _shared->receiveTimeout = receiveTimeout;
}

NetworkChatStreamConnector::~NetworkChatStreamConnector() = default;

std::unique_ptr<ChatByteStream> NetworkChatStreamConnector::open(QString path, ChatStreamCallbacks callbacks)
{
    auto state = std::make_shared<StreamState>();
    state->shared = _shared;
    state->path = std::move(path);
    state->callbacks = std::move(callbacks);
    detach(connectStream(state), lcChatStream(), QStringLiteral("open the chat stream"));
    return std::make_unique<NetworkStream>(state);
}

} // namespace qm
