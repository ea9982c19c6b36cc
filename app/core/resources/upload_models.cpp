#include "app/core/resources/upload_models.h"

#include "app/core/organisation/service_answers.h"

#include <QJsonObject>

#include <openssl/evp.h>

namespace qm {

namespace {

const QString kUploadId = QStringLiteral("uploadId");
const QString kResourceId = QStringLiteral("resourceId");
const QString kContentHash = QStringLiteral("contentHash");
const QString kSizeBytes = QStringLiteral("sizeBytes");
const QString kFileName = QStringLiteral("fileName");
const QString kSpaceId = QStringLiteral("spaceId");
const QString kAttachedNodeType = QStringLiteral("attachedNodeType");
const QString kAttachedNodeId = QStringLiteral("attachedNodeId");
const QString kSavedAt = QStringLiteral("savedAt");
const QString kAccountId = QStringLiteral("accountId");
const QString kSavedAtFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

QJsonValue recordText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// A string member, none when absent or null; false when of another kind.
bool readRecordText(const QJsonObject& object, const QString& key, std::optional<QString>& out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return true;
    if (!value.isString()) return false;
    out = value.toString();
    return true;
}

} // namespace

const char* toString(UploadPhase phase)
{
    switch (phase) {
    case UploadPhase::hashing:
        return "hashing";
    case UploadPhase::uploading:
        return "uploading";
    case UploadPhase::waitingForConnection:
        return "waitingForConnection";
    case UploadPhase::completing:
        return "completing";
    case UploadPhase::done:
        return "done";
    }
    return "?";
}

ResumableUploadsDisabled::ResumableUploadsDisabled()
    : std::runtime_error("The server does not take resumable uploads.")
{}

// --- UploadEvents

void UploadEvents::listen(Listener listener)
{
    if (_listening) return;
    _listening = true;
    _listener = std::move(listener);
    auto buffered = std::move(_buffer);
    _buffer.clear();
    for (const auto& item : buffered)
        deliver(item);
    if (_closed && !_doneDelivered) {
        _doneDelivered = true;
        if (_listener.onDone) _listener.onDone();
    }
    if (auto onListen = std::move(_onListen)) onListen();
}

void UploadEvents::add(UploadProgressEvent event)
{
    if (_closed) return;
    if (_listening)
        deliver(Item(std::move(event)));
    else
        _buffer.emplace_back(std::move(event));
}

void UploadEvents::addError(std::exception_ptr failure)
{
    if (_closed) return;
    if (_listening)
        deliver(Item(std::move(failure)));
    else
        _buffer.emplace_back(std::move(failure));
}

void UploadEvents::close()
{
    if (_closed) return;
    _closed = true;
    if (_listening && !_doneDelivered) {
        _doneDelivered = true;
        if (_listener.onDone) _listener.onDone();
    }
}

void UploadEvents::deliver(const Item& item)
{
    if (const auto* event = std::get_if<UploadProgressEvent>(&item)) {
        if (_listener.onEvent) _listener.onEvent(*event);
    } else if (_listener.onError) {
        _listener.onError(std::get<std::exception_ptr>(item));
    }
}

// --- UploadResumeRecord

std::optional<UploadResumeRecord> UploadResumeRecord::fromJson(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    UploadResumeRecord record;
    for (const auto& [key, target] :
         {std::pair{&kUploadId, &record.uploadId}, std::pair{&kResourceId, &record.resourceId},
          std::pair{&kContentHash, &record.contentHash}, std::pair{&kSpaceId, &record.spaceId}}) {
        const QJsonValue member = object.value(*key);
        if (!member.isString()) return std::nullopt;
        *target = member.toString();
    }
    const QJsonValue size = object.value(kSizeBytes);
    if (!size.isDouble()) return std::nullopt;
    const double sizeValue = size.toDouble();
    if (sizeValue != double(qint64(sizeValue))) return std::nullopt; // an integer only
    record.sizeBytes = qint64(sizeValue);
    const QJsonValue savedAt = object.value(kSavedAt);
    if (!savedAt.isString()) return std::nullopt;
    record.savedAt = QDateTime::fromString(savedAt.toString(), Qt::ISODateWithMs);
    if (!record.savedAt.isValid()) return std::nullopt;
    record.savedAt = record.savedAt.toLocalTime();
    std::optional<QString> fileName;
    if (!readRecordText(object, kFileName, fileName)) return std::nullopt;
    record.fileName = fileName.value_or(QString());
    if (!readRecordText(object, kAttachedNodeType, record.attachedNodeType)) return std::nullopt;
    if (!readRecordText(object, kAttachedNodeId, record.attachedNodeId)) return std::nullopt;
    if (!readRecordText(object, kAccountId, record.accountId)) return std::nullopt;
    return record;
}

QJsonObject UploadResumeRecord::toJson() const
{
    QJsonObject object;
    object.insert(kUploadId, uploadId);
    object.insert(kResourceId, resourceId);
    object.insert(kContentHash, contentHash);
    object.insert(kSizeBytes, double(sizeBytes));
    object.insert(kFileName, fileName.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(fileName));
    object.insert(kSpaceId, spaceId);
    object.insert(kAttachedNodeType, recordText(attachedNodeType));
    object.insert(kAttachedNodeId, recordText(attachedNodeId));
    object.insert(kSavedAt, savedAt.toLocalTime().toString(kSavedAtFormat));
    if (accountId) object.insert(kAccountId, *accountId);
    return object;
}

QString UploadResumeRecord::keyFor(const QString& contentHash, const QString& spaceId,
                                   const std::optional<QString>& attachedNodeType,
                                   const std::optional<QString>& attachedNodeId)
{
    return contentHash + QLatin1Char('|') + spaceId + QLatin1Char('|') +
           attachedNodeType.value_or(QString()) + QLatin1Char('|') + attachedNodeId.value_or(QString());
}

// --- ContentHasher

struct ContentHasher::State
{
    EVP_MD_CTX* context = nullptr;
};

ContentHasher::ContentHasher() : _state(std::make_unique<State>())
{
    _state->context = EVP_MD_CTX_new();
    if (!_state->context || EVP_DigestInit_ex(_state->context, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available.");
}

ContentHasher::~ContentHasher()
{
    if (_state->context) EVP_MD_CTX_free(_state->context);
}

void ContentHasher::addData(QByteArrayView slice)
{
    if (slice.isEmpty()) return;
    if (EVP_DigestUpdate(_state->context, slice.data(), size_t(slice.size())) != 1)
        throw std::runtime_error("SHA-256 failed.");
}

QString ContentHasher::hexDigest()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(_state->context, digest, &length) != 1)
        throw std::runtime_error("SHA-256 failed.");
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

QString ContentHasher::sha256Hex(QByteArrayView bytes)
{
    ContentHasher hasher;
    hasher.addData(bytes);
    return hasher.hexDigest();
}

void throwUnknownValue(const char* what, const QString& text)
{
    throw ServiceArgumentError(QStringLiteral("Unknown %1: %2").arg(QLatin1String(what), text));
}

// --- Upload addresses

} // namespace qm
