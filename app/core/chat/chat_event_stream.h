#pragma once
// The chat's server-sent event streams: the reader that turns byte chunks into events, and the
// connector that opens a stream over QNetworkReply.
//
//   ChatEventStreamParser parser;
//   for (const auto& event : parser.feed(chunk)) handle(event);   // chunks split anywhere
//   for (const auto& event : parser.finish()) handle(event);      // at the end of the bytes
//
// Reading rules: the bytes are UTF-8 (decoded statefully; malformed UTF-8 throws
// ChatStreamError); lines end at LF, CRLF or CR, also when a chunk ends between CR and LF; a
// line beginning ":" is a comment; "data:" lines add their remainder (leading white space
// removed) to the current event; every other non-empty line is ignored (the kind of an event
// is the "type" in its JSON); an empty line ends the event: its data lines joined by "\n" are
// read as a ChatStreamEvent, and one that does not read is dropped. At the end of the bytes
// collected data lines still make an event.
#include "quillmere_api_client/model/chat_stream_event.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QNetworkAccessManager;

namespace qm {

class TokenStorageService;

namespace api {
class Transport;
}

class ChatStreamError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ChatEventStreamParser
{
public:
    // The events completed by this chunk, in order.
    std::vector<qm::api::ChatStreamEvent> feed(const QByteArray& chunk);
    // The event still collected when the bytes end (at most one).
    std::vector<qm::api::ChatStreamEvent> finish();

    // The data texts completed by a chunk, before JSON reading (for measuring the reader).
    std::vector<QString> feedData(const QByteArray& chunk);
    std::vector<QString> finishData();

    // One event's JSON text (UTF-8) read as a ChatStreamEvent; none when it does not read.
    static std::optional<qm::api::ChatStreamEvent> decode(QByteArrayView data);

private:
    // The lines stay bytes: the chunk is only checked to be UTF-8 (by the decoder, which keeps
    // its state across chunks and drops a byte order mark at the very start), and each event's
    // data goes to the JSON reader as the bytes that came.
    template <class Take>
    void takeChunk(const QByteArray& chunk, Take&& take);
    template <class Take>
    void takeLines(QByteArrayView bytes, Take&& take);
    // `lasting`: the line lies in the chunk being read (not in the partial line's buffer).
    template <class Take>
    void endLine(QByteArrayView line, bool lasting, Take&& take);
    template <class Take>
    void endData(Take&& take);
    template <class Take>
    void takeEnd(Take&& take);

    QStringDecoder _decoder{QStringDecoder::Utf8};
    QByteArray _tail;      // the last bytes fed, to tell a cut-off sequence at the end
    QByteArray _partial;   // bytes of the line not yet ended
    bool _afterCr = false; // the last byte seen was a CR: a following LF belongs to it
    qsizetype _fed = 0;    // bytes fed so far (a byte order mark can only be in the first three)
    QByteArray _data;      // the data lines of the event, joined by "\n"
    QByteArrayView _single; // or its one data line, in the chunk being read (not null when set)
    bool _hasData = false;  // a data line came (it may have been empty)
};

// One open stream; destroying it cancels the request.
class ChatByteStream
{
public:
    virtual ~ChatByteStream() = default;
};

struct ChatStreamCallbacks
{
    // The answer came with a success status and a body will follow.
    std::function<void()> opened;
    std::function<void(QByteArray)> bytes;
    // The stream ended: nullptr for a normal end, else the failure (an ApiException with the
    // answer for failure statuses, so that a 404 can be told apart).
    std::function<void(std::exception_ptr)> ended;
};

class ChatStreamConnector
{
public:
    virtual ~ChatStreamConnector() = default;
    // Opens GET `path` with "Accept: text/event-stream". The callbacks run on the caller's
    // thread and never after the stream object is destroyed.
    virtual std::unique_ptr<ChatByteStream> open(QString path, ChatStreamCallbacks callbacks) = 0;
};

// Streams over QNetworkAccessManager with the signed-in user's bearer token. A 401 is answered
// once: a small request goes through the shared HTTP client (which refreshes the token pair
// for everyone), then the stream is opened again with the new token. No bytes for
// `receiveTimeout` fail the stream (ReceiveTimeout); the timer runs on the injectable clock.
class NetworkChatStreamConnector : public ChatStreamConnector
{
public:
    static constexpr std::chrono::milliseconds defaultReceiveTimeout{60'000};

    NetworkChatStreamConnector(QUrl baseUrl, std::shared_ptr<TokenStorageService> tokens,
                               std::shared_ptr<qm::api::Transport> shared,
                               std::chrono::milliseconds receiveTimeout = defaultReceiveTimeout);
    ~NetworkChatStreamConnector() override;

    std::unique_ptr<ChatByteStream> open(QString path, ChatStreamCallbacks callbacks) override;

    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
};

} // namespace qm
