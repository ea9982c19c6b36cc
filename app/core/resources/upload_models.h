#pragma once
// The shared vocabulary of file uploads: the progress events both uploads report (the
// resumable one and the single-shot fallback), the single-listener stream that carries them,
// the record kept on the device to resume an unfinished multipart upload, the content hash and
// the rule for which upload addresses the client will send bytes to.
//
//   auto events = run->events();
//   events->listen({.onEvent = [](const qm::UploadProgressEvent& e) { ... },
//                   .onError = [](std::exception_ptr failure) { ... },   // then onDone
//                   .onDone = [] { ... }});
//
// UploadEvents buffers what is added before its listener arrives and replays it on listen();
// nothing is added once it is closed. UI thread only.
#include "quillmere_api_client/model/resource_detail.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace qm {

enum class UploadPhase { hashing, uploading, waitingForConnection, completing, done };

const char* toString(UploadPhase phase);

struct UploadProgressEvent
{
    UploadPhase phase = UploadPhase::hashing;
    qint64 sent = 0;
    qint64 total = 0;
    std::optional<qm::api::ResourceDetail> resource; // only in the phase done
    bool resumed = false;
    bool deduplicated = false;
};

// The server refuses resumable uploads ("FEATURE_DISABLED"): the caller falls back to the
// single-shot upload.
class ResumableUploadsDisabled : public std::runtime_error
{
public:
    ResumableUploadsDisabled();
};

class UploadEvents
{
public:
    struct Listener
    {
        std::function<void(const UploadProgressEvent&)> onEvent;
        std::function<void(std::exception_ptr)> onError;
        std::function<void()> onDone;
    };

    // Replays what was buffered, then passes on what comes, then runs the listen hook. A second
    // listen is ignored.
    void listen(Listener listener);
    // Runs once, when the listener arrives (work that starts only then).
    void setOnListen(std::function<void()> onListen) { _onListen = std::move(onListen); }
    bool isClosed() const { return _closed; }
    bool hasListener() const { return _listening; }

    // Producer side.
    void add(UploadProgressEvent event);
    void addError(std::exception_ptr failure);
    void close();

private:
    using Item = std::variant<UploadProgressEvent, std::exception_ptr>;
    void deliver(const Item& item);

    Listener _listener;
    std::function<void()> _onListen;
    std::vector<Item> _buffer;
    bool _listening = false;
    bool _closed = false;
    bool _doneDelivered = false;
};

// What is kept under "resumableUploads" to find an unfinished upload again.
struct UploadResumeRecord
{
    QString uploadId;
    QString resourceId;
    QString contentHash;
    qint64 sizeBytes = 0;
    QString fileName;
    QString spaceId;
    std::optional<QString> attachedNodeType;
    std::optional<QString> attachedNodeId;
    QDateTime savedAt; // local date and time
    // The account that opened the upload; a record is never resumed for another account.
    std::optional<QString> accountId;

    // None when a required member is missing or of the wrong kind, or savedAt does not parse.
    static std::optional<UploadResumeRecord> fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    // content hash | space id | node type | node id (an absent value: an empty segment).
    static QString keyFor(const QString& contentHash, const QString& spaceId,
                          const std::optional<QString>& attachedNodeType,
                          const std::optional<QString>& attachedNodeId);
    QString key() const { return keyFor(contentHash, spaceId, attachedNodeType, attachedNodeId); }
    bool operator==(const UploadResumeRecord&) const = default;
};

// SHA-256 over slices fed in order, with the processor's SHA instructions where it has them.
class ContentHasher
{
public:
    ContentHasher();
    ~ContentHasher();
    ContentHasher(const ContentHasher&) = delete;
    ContentHasher& operator=(const ContentHasher&) = delete;

    void addData(QByteArrayView slice);
    // 64 lower-case hexadecimal digits; the hasher is spent afterwards.
    QString hexDigest();

    static QString sha256Hex(QByteArrayView bytes);

private:
    struct State;
    std::unique_ptr<State> _state;
};

// The wire value of a request enumeration named by `text` (none for none); a text that names no
// member fails with a ServiceArgumentError naming it ("Unknown <what>: <text>").
[[noreturn]] void throwUnknownValue(const char* what, const QString& text);
template <class Enum>
std::optional<Enum> requestWireValue(const std::optional<QString>& text, const char* what)
{
    if (!text) return std::nullopt;
    Enum value{};
    if (!fromWire(QStringView(*text), value)) throwUnknownValue(what, *text); // found next to Enum
    return value;
}

// The sentence of a refused upload address.
inline const QString insecureUploadAddressMessage =
    QStringLiteral("The server gave an upload address that is not secure.");

} // namespace qm
