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

#include <algorithm>
#include <cstring>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcChatStream, "qm.chat.stream", QtWarningMsg)

} // namespace

// ---- the reader

namespace {

constexpr char kData[] = "data:";
constexpr qsizetype kDataLength = sizeof(kData) - 1;

// The length of the white space that starts `bytes` (valid UTF-8), as QChar::isSpace reads
// characters.
qsizetype leadingSpace(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            if (!QChar::isSpace(char32_t(lead))) break;
            ++at;
            continue;
        }
        // Every white space character beyond ASCII takes two or three bytes.
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (length == 4 || at + length > bytes.size()) break;
        char32_t code = length == 2 ? lead & 0x1F : lead & 0x0F;
        for (int i = 1; i < length; ++i)
            code = (code << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
        if (!QChar::isSpace(code)) break;
        at += length;
    }
    return at;
}

// An event's data as text; a byte order mark in it is a character like any other.
QString textOf(QByteArrayView data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(data);
}

} // namespace

std::optional<qm::api::ChatStreamEvent> ChatEventStreamParser::decode(QByteArrayView data)
{
    try {
        return qm::api::fromJson<qm::api::ChatStreamEvent>(data);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <class Take>
void ChatEventStreamParser::endData(Take&& take)
{
    if (!_hasData) return;
    if (_data.isEmpty() && !_single.isNull()) {
        take(_single);
    } else {
        take(QByteArrayView(_data));
        // The buffer keeps its room for the next event.
        _data.truncate(0);
    }
    _single = {};
    _hasData = false;
}

template <class Take>
void ChatEventStreamParser::endLine(QByteArrayView line, bool lasting, Take&& take)
{
    if (line.isEmpty()) {
        endData(take);
        return;
    }
    if (line.front() == ':') return;
    if (line.size() < kDataLength || std::memcmp(line.data(), kData, kDataLength) != 0) return;
    QByteArrayView rest = line.sliced(kDataLength);
    rest = rest.sliced(leadingSpace(rest));
    if (!_hasData && lasting) {
        // The event's only data line so far, in the chunk itself: read from there, uncopied.
        _single = rest.isNull() ? QByteArrayView("", 0) : rest;
        _hasData = true;
        return;
    }
    if (!_single.isNull()) {
        _data.append(_single);
        _single = {};
    }
    if (_hasData) _data.append('\n');
    _data.append(rest);
    _hasData = true;
}

template <class Take>
void ChatEventStreamParser::takeLines(QByteArrayView bytes, Take&& take)
{
    const char* const data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    if (_afterCr && size > 0 && data[0] == '\n') start = 1;
    _afterCr = false;
    // Lines end at LF, CR or CRLF; LF is searched for at speed, CR only where there is one.
    const auto find = [&](char byte, qsizetype from) -> qsizetype {
        const void* at = from < size ? std::memchr(data + from, byte, std::size_t(size - from)) : nullptr;
        return at ? static_cast<const char*>(at) - data : size;
    };
    qsizetype nextLf = find('\n', start);
    qsizetype nextCr = find('\r', start);
    while (start < size) {
        if (nextLf < start) nextLf = find('\n', start);
        if (nextCr < start) nextCr = find('\r', start);
        const qsizetype end = std::min(nextLf, nextCr);
        if (end >= size) break;
        const QByteArrayView line(data + start, end - start);
        if (_partial.isEmpty()) {
            endLine(line, true, take);
        } else {
            _partial.append(line);
            endLine(QByteArrayView(_partial), false, take);
            _partial.truncate(0);
        }
        qsizetype next = end + 1;
        if (data[end] == '\r') {
            if (next < size) {
                if (data[next] == '\n') ++next;
            } else {
                _afterCr = true;
            }
        }
        start = next;
    }
    if (start < size) _partial.append(QByteArrayView(data + start, size - start));
    // A data line read in place must not outlive the chunk it is in.
    if (!_single.isNull()) {
        _data.append(_single);
        _single = {};
    }
}

template <class Take>
void ChatEventStreamParser::takeChunk(const QByteArray& chunk, Take&& take)
{
    // The decoder checks the bytes (its text is not used) and drops a byte order mark at the
    // very start of the stream: the same bytes are skipped here.
    const QString checked = _decoder.decode(chunk);
    if (_decoder.hasError()) throw ChatStreamError("The chat stream sent malformed UTF-8");
    (void)checked;
    _tail += chunk.right(4);
    _tail = _tail.right(4);
    QByteArrayView bytes(chunk);
    if (_fed < 3) {
        static constexpr char kBom[] = "\xEF\xBB\xBF";
        qsizetype skip = 0;
        // Bytes of a mark cut across the first chunks wait in the partial line until it is whole.
        const QByteArray head = _partial + bytes.first(std::min<qsizetype>(bytes.size(), 3 - _fed)).toByteArray();
        if (head.size() == 3 && head == QByteArrayView(kBom, 3)) {
            skip = 3 - _partial.size();
            _partial.truncate(0);
        }
        _fed += bytes.size();
        bytes = bytes.sliced(skip);
    } else {
        _fed += bytes.size();
    }
    takeLines(bytes, take);
}

template <class Take>
void ChatEventStreamParser::takeEnd(Take&& take)
{
    // A sequence cut off at the very end of the bytes is malformed too.
    for (qsizetype back = 1; back <= _tail.size() && back <= 4; ++back) {
        const auto byte = static_cast<unsigned char>(_tail[_tail.size() - back]);
        if ((byte & 0xC0) == 0x80) continue; // a continuation byte
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back) throw ChatStreamError("The chat stream ended inside a UTF-8 sequence");
        break;
    }
    if (!_partial.isEmpty()) {
        endLine(QByteArrayView(_partial), false, take);
        _partial.truncate(0);
    }
    endData(take);
}

std::vector<QString> ChatEventStreamParser::feedData(const QByteArray& chunk)
{
    std::vector<QString> out;
    takeChunk(chunk, [&out](QByteArrayView data) { out.push_back(textOf(data)); });
    return out;
}

std::vector<QString> ChatEventStreamParser::finishData()
{
    std::vector<QString> out;
    takeEnd([&out](QByteArrayView data) { out.push_back(textOf(data)); });
    return out;
}

std::vector<qm::api::ChatStreamEvent> ChatEventStreamParser::feed(const QByteArray& chunk)
{
    std::vector<qm::api::ChatStreamEvent> events;
    // About as many events as a chunk of small events holds, so the list grows once at most.
    events.reserve(std::size_t(chunk.size() / 128 + 1));
    takeChunk(chunk, [&events](QByteArrayView data) {
        if (auto event = decode(data)) events.push_back(std::move(*event));
    });
    return events;
}

std::vector<qm::api::ChatStreamEvent> ChatEventStreamParser::finish()
{
    std::vector<qm::api::ChatStreamEvent> events;
    takeEnd([&events](QByteArrayView data) {
        if (auto event = decode(data)) events.push_back(std::move(*event));
    });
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
