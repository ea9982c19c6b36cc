#include "app/core/resources/resumable_upload_service.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/http/secure_address.h"
#include "app/core/organisation/service_answers.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/failure_text.h"
#include "platform/storage/worker_call.h"
#include "quillmere_api_client/model/multipart_upload_part_dto.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QHash>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <map>

namespace qm {

using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::CallOptions;
using qm::api::CancelToken;
using qm::api::MultipartPartUrlDto;
using qm::api::MultipartUploadDto;
using qm::api::MultipartUploadPartDto;

namespace {

Q_LOGGING_CATEGORY(lcUpload, "ResumableUploadService")

const QString kFeatureDisabled = QStringLiteral("FEATURE_DISABLED");
const QString kPartsMismatch = QStringLiteral("UPLOAD_PARTS_MISMATCH");

// The run was paused or cancelled: it ends quietly.
class Stopped : public std::runtime_error
{
public:
    Stopped() : std::runtime_error("The upload was stopped.") {}
};

// A part PUT made no progress within the stall time.
class Stalled : public std::runtime_error
{
public:
    Stalled() : std::runtime_error("The part made no progress.") {}
};

// The server no longer knows the upload.
class UploadGone : public std::runtime_error
{
public:
    UploadGone() : std::runtime_error("The server no longer knows the upload.") {}
};

const QStringList kUploadNodeTypes = {QStringLiteral("COURSE"), QStringLiteral("MODULE"), QStringLiteral("SUBTOPIC"), QStringLiteral("KNOWLEDGE_POINT")};
const QStringList kUploadSourceTypes = {QStringLiteral("LECTURE"), QStringLiteral("PAST_PAPER"), QStringLiteral("TEXTBOOK"), QStringLiteral("OTHER")};

void checkTypes(const ResumableUploadRequest& input)
{
    if (input.attachedNodeType && !kUploadNodeTypes.contains(*input.attachedNodeType))
        throw ServiceArgumentError(
            QStringLiteral("Unknown attached node type: %1").arg(*input.attachedNodeType));
    if (input.sourceType && !kUploadSourceTypes.contains(*input.sourceType))
        throw ServiceArgumentError(QStringLiteral("Unknown source type: %1").arg(*input.sourceType));
}

ApiException missingField(const qm::api::ApiRequest& request, const QString& what)
{
    return ApiException(ApiExceptionKind::Unknown, request,
                        QStringLiteral("The answer holds no %1.").arg(what));
}

// The stall watchdog of one part PUT.
struct PartWatch
{
    CancelToken token;
    TimerHandle timer;
    bool stalled = false;
};

void armWatchdog(const std::shared_ptr<PartWatch>& watch, std::chrono::milliseconds delay)
{
    watch->timer.cancel();
    std::weak_ptr<PartWatch> weak = watch;
    watch->timer = Clock::instance().start(delay, [weak] {
        const auto held = weak.lock();
        if (!held) return;
        held->stalled = true;
        held->token.cancel();
    });
}

} // namespace

// --- Shared parts of the service and the state of a run

struct ResumableUploadService::Shared
{
    std::shared_ptr<qm::api::ResourcesApi> api;
    std::shared_ptr<UploadResumeStore> store;
    std::shared_ptr<UploadStorageClient> storage;
    Backoff backoff;
    std::chrono::milliseconds stallTime{partStallTime};
    bool allowLoopbackHttp = false;
};

struct UploadRun::State
{
    std::shared_ptr<ResumableUploadService::Shared> shared;
    ResumableUploadRequest input;
    std::shared_ptr<UploadEvents> events;
    std::shared_ptr<detail::Outcome<void>> finished = std::make_shared<detail::Outcome<void>>();
    CancelToken runCancel;
    std::optional<CancelToken> partCancel;
    std::shared_ptr<detail::Outcome<void>> backoffWaiter;
    TimerHandle backoffTimer;
    bool started = false;
    bool stopped = false;
    std::optional<QString> contentHash;
    std::optional<QString> uploadId;
    qint64 sent = 0;
    bool resumed = false;
    int backoffAttempts = 0;
    int unknownErrors = 0;
    int serverErrors = 0;

    qint64 size() const { return input.content.size(); }

    void report(UploadPhase phase, qint64 sentBytes, qint64 total, bool resumedFlag = false,
                std::optional<qm::api::ResourceDetail> resource = std::nullopt, bool deduplicated = false)
    {
        UploadProgressEvent event;
        event.phase = phase;
        event.sent = sentBytes;
        event.total = total;
        event.resumed = resumedFlag;
        event.resource = std::move(resource);
        event.deduplicated = deduplicated;
        events->add(std::move(event));
    }
    void throwIfStopped() const
    {
        if (stopped) throw Stopped();
    }
};

namespace {

using RunState = std::shared_ptr<UploadRun::State>;

// The length of part n (from 1).
qint64 partLength(const UploadRun::State& s, qint64 partSize, qint64 partCount, qint64 n)
{
    return n < partCount ? partSize : s.size() - (partCount - 1) * partSize;
}

bool isTransient(UploadRun::State& s, const ApiException& failure)
{
    switch (failure.kind()) {
    case ApiExceptionKind::ConnectionTimeout:
    case ApiExceptionKind::SendTimeout:
    case ApiExceptionKind::ReceiveTimeout:
    case ApiExceptionKind::ConnectionError:
        return true;
    case ApiExceptionKind::BadCertificate:
    case ApiExceptionKind::Cancel:
        return false;
    case ApiExceptionKind::BadResponse: {
        const int status = failure.statusCode().value_or(0);
        if (status == 408 || status == 425 || status == 429) return true;
        if (status < 500) return false;
        return ++s.serverErrors <= ResumableUploadService::maxServerErrors;
    }
    case ApiExceptionKind::Unknown:
        return ++s.unknownErrors <= ResumableUploadService::maxUnknownErrors;
    }
    return false;
}

std::optional<QString> errorCodeOf(std::exception_ptr failure) { return ApiErrorMapper::map(failure).code; }

QCoro::Task<> waitForConnection(RunState s)
{
    s->throwIfStopped();
    s->report(UploadPhase::waitingForConnection, s->sent, s->size(), s->resumed);
    const std::chrono::milliseconds delay = s->shared->backoff(s->backoffAttempts);
    auto waiter = std::make_shared<detail::Outcome<void>>();
    s->backoffWaiter = waiter;
    s->backoffTimer = Clock::instance().start(delay, [waiter] { waiter->succeed({}); });
    co_await detail::awaitOutcome<void, false>(waiter);
    s->backoffTimer.cancel();
    s->backoffWaiter.reset();
    ++s->backoffAttempts;
    s->throwIfStopped();
}

// Every REST call of a run: retried after a wait while transient; a stop, a refusal of
// resumable uploads and a 410 become the run's own signals.
template <class T>
QCoro::Task<T> callApi(RunState s, std::function<QCoro::Task<T>(CallOptions)> call)
{
    for (;;) {
        s->throwIfStopped();
        std::exception_ptr failure;
        try {
            CallOptions options;
            options.cancel = s->runCancel;
            auto task = call(std::move(options));
            T answer = co_await std::move(task);
            co_return answer;
        } catch (const ApiException&) {
            failure = std::current_exception();
        }
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException& e) {
            if (s->stopped || e.kind() == ApiExceptionKind::Cancel) throw Stopped();
            if (errorCodeOf(failure) == kFeatureDisabled) throw ResumableUploadsDisabled();
            if (e.statusCode() == 410) throw UploadGone();
            if (!isTransient(*s, e)) throw;
        }
        co_await waitForConnection(s);
    }
}

QCoro::Task<> forget(RunState s)
{
    if (!s->contentHash) co_return;
    try {
        auto removing = s->shared->store->remove(*s->contentHash, s->input.spaceId, s->input.attachedNodeType,
                                                 s->input.attachedNodeId);
        co_await std::move(removing);
    } catch (const std::exception& e) {
        qCWarning(lcUpload) << "Could not forget an upload record:" << e.what();
    }
}

QCoro::Task<std::optional<MultipartUploadDto>> savedUpload(RunState s, QString uploadId)
{
    const auto api = s->shared->api;
    std::exception_ptr failure;
    try {
        std::function<QCoro::Task<qm::api::ApiResponse<MultipartUploadDto>>(CallOptions)> call =
            [api, uploadId](CallOptions options) {
                return api->getMultipartUpload(uploadId, std::move(options));
            };
        auto task = callApi(s, std::move(call));
        auto answer = co_await std::move(task);
        co_return answer.value;
    } catch (const ApiException&) {
        failure = std::current_exception();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& e) {
        const int status = e.statusCode().value_or(0);
        if (status != 403 && status != 404) throw;
    }
    co_return std::nullopt;
}

QCoro::Task<> applyDetails(RunState s, QString resourceId)
{
    qm::api::UpdateResourceRequest body;
    body.title = s->input.title;
    body.sourceType =
        requestWireValue<qm::api::UpdateResourceRequestSourceTypeEnum>(s->input.sourceType, "source type");
    body.examYear = s->input.examYear;
    body.examLabel = s->input.examLabel;
    const auto api = s->shared->api;
    std::exception_ptr failure;
    try {
        std::function<QCoro::Task<qm::api::ApiResponse<qm::api::ResourceDetail>>(CallOptions)> call =
            [api, resourceId, body](CallOptions options) {
                return api->apiV1ResourcesResourceIdPatch(resourceId, body, std::move(options));
            };
        auto task = callApi(s, std::move(call));
        co_await std::move(task);
        co_return;
    } catch (const ApiException&) {
        failure = std::current_exception();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& e) {
        if (e.statusCode() == 404) throw UploadGone();
        throw;
    }
}

// Opens a new upload or continues the saved one; none when the run is already done.
QCoro::Task<std::optional<MultipartUploadDto>> openUpload(RunState s)
{
    const auto& input = s->input;
    checkTypes(input);
    qm::api::StartMultipartUploadRequest body;
    body.spaceId = input.spaceId;
    body.title = input.title;
    body.sourceType =
        requestWireValue<qm::api::StartMultipartUploadRequestSourceTypeEnum>(input.sourceType, "source type");
    body.examYear = input.examYear;
    body.examLabel = input.examLabel;
    body.attachedNodeType = requestWireValue<qm::api::StartMultipartUploadRequestAttachedNodeTypeEnum>(
        input.attachedNodeType, "attached node type");
    body.attachedNodeId = input.attachedNodeId;
    body.mimeType = input.mimeType;
    body.contentHash = *s->contentHash;
    body.sizeBytes = s->size();

    const auto saved =
        s->shared->store->find(*s->contentHash, input.spaceId, input.attachedNodeType, input.attachedNodeId);
    if (saved) {
        s->uploadId = saved->uploadId;
        const auto upload = co_await savedUpload(s, saved->uploadId);
        using Status = qm::api::MultipartUploadDtoStatusEnum;
        if (upload && upload->status == Status::COMPLETED && upload->resource) {
            co_await forget(s);
            s->report(UploadPhase::done, s->size(), s->size(), false, upload->resource, false);
            co_return std::nullopt;
        }
        if (upload && upload->status == Status::ACTIVE && upload->contentHash == s->contentHash &&
            upload->sizeBytes == s->size()) {
            co_await applyDetails(s, upload->resourceId.value_or(saved->resourceId));
            MultipartUploadDto usable = *upload;
            if (!usable.id) usable.id = saved->uploadId;
            co_return usable;
        }
        co_await forget(s);
        s->uploadId.reset();
    }

    const auto api = s->shared->api;
    std::function<QCoro::Task<qm::api::ApiResponse<qm::api::StartMultipartUploadResponse>>(CallOptions)>
        call =
            [api, body](CallOptions options) { return api->startMultipartUpload(body, std::move(options)); };
    auto task = callApi(s, std::move(call));
    const auto answer = co_await std::move(task);
    const auto started = requiredBody(answer, "started upload");
    if (started.existingResource) {
        s->report(UploadPhase::done, s->size(), s->size(), false, started.existingResource, true);
        co_return std::nullopt;
    }
    if (!started.upload || !started.upload->id || !started.upload->resourceId)
        throw missingField(answer.request, QStringLiteral("upload"));
    const MultipartUploadDto upload = *started.upload;
    s->uploadId = upload.id;
    UploadResumeRecord record;
    record.uploadId = *upload.id;
    record.resourceId = *upload.resourceId;
    record.contentHash = *s->contentHash;
    record.sizeBytes = s->size();
    record.fileName = input.fileName;
    record.spaceId = input.spaceId;
    record.attachedNodeType = input.attachedNodeType;
    record.attachedNodeId = input.attachedNodeId;
    record.savedAt = Clock::instance().now().toLocalTime();
    try {
        co_await s->shared->store->save(record);
    } catch (const std::exception& e) {
        // The upload goes on; it just cannot be resumed after a restart.
        qCWarning(lcUpload) << "Could not keep the upload record:" << e.what();
    }
    co_return upload;
}

struct Geometry
{
    qint64 partSize = 0;
    qint64 partCount = 0;
};

// The parts the storage holds at their full length (with an etag), in the order listed.
QCoro::Task<std::vector<MultipartUploadPartDto>> heldParts(RunState s, QString uploadId, Geometry geometry)
{
    std::vector<MultipartUploadPartDto> held;
    QHash<qint64, std::size_t> index;
    const auto api = s->shared->api;
    qint64 page = 0;
    qint64 pages = 0;
    do {
        std::function<QCoro::Task<qm::api::ApiResponse<qm::api::PageResponse>>(CallOptions)> call =
            [api, uploadId, page](CallOptions options) {
                return api->listMultipartUploadParts(uploadId, page, ResumableUploadService::partsPageSize,
                                                     std::move(options));
            };
        auto task = callApi(s, std::move(call));
        const auto answer = co_await std::move(task);
        const auto decoded = envelopePage<MultipartUploadPartDto>(answer, "parts page");
        for (const auto& part : decoded.items) {
            if (!part.partNumber || !part.sizeBytes || !part.etag) continue;
            const qint64 n = *part.partNumber;
            if (n < 1 || n > geometry.partCount) continue;
            if (*part.sizeBytes != partLength(*s, geometry.partSize, geometry.partCount, n)) continue;
            if (const auto it = index.constFind(n); it != index.cend()) {
                held[*it] = part;
            } else {
                index.insert(n, held.size());
                held.push_back(part);
            }
        }
        pages = decoded.totalPages;
        ++page;
    } while (page < pages);
    co_return held;
}

QCoro::Task<> putPart(RunState s, QUrl url, qint64 offset, qint64 length)
{
    StoragePut put;
    put.url = std::move(url);
    if (const auto& held = s->input.content.held()) {
        put.bytes = *held;
        put.offset = offset;
    } else {
        // Only this part of a file on disk is in memory while it is sent. It is read before the
        // stall watchdog starts: the watchdog times the network, not the disk.
        auto reading = s->input.content.read(offset, length);
        put.bytes = co_await std::move(reading);
        s->throwIfStopped();
        put.offset = 0;
    }
    put.length = length;
    put.contentType = ResumableUploadService::partContentType;

    auto watch = std::make_shared<PartWatch>();
    s->partCancel = watch->token;
    const std::chrono::milliseconds stall = s->shared->stallTime;
    armWatchdog(watch, stall);
    put.cancel = watch->token;
    const qint64 before = s->sent;
    std::weak_ptr<UploadRun::State> weak = s;
    std::weak_ptr<PartWatch> weakWatch = watch;
    put.onProgress = [weak, weakWatch, before, length, stall](qint64 partSent) {
        const auto held = weak.lock();
        const auto heldWatch = weakWatch.lock();
        if (!held || !heldWatch || heldWatch->token.isCancelled()) return;
        armWatchdog(heldWatch,
                    partSent < length ? stall : stall * ResumableUploadService::stallAfterLastByteFactor);
        held->report(UploadPhase::uploading, before + partSent, held->size(), held->resumed);
    };

    std::exception_ptr failure;
    try {
        auto task = s->shared->storage->put(std::move(put));
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    watch->timer.cancel();
    s->partCancel.reset();
    if (!failure) co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& e) {
        if (e.kind() != ApiExceptionKind::Cancel) throw;
        if (watch->stalled && !s->stopped) throw Stalled();
        throw Stopped();
    }
}

bool expiresSoon(const MultipartPartUrlDto& url)
{
    if (!url.expiresAt) return true;
    const qint64 limitMs = Clock::instance().nowMs() + std::chrono::duration_cast<std::chrono::milliseconds>(
                                                           ResumableUploadService::urlRefreshMargin)
                                                           .count();
    return url.expiresAt->toMillis() < limitMs;
}

QCoro::Task<> sendParts(RunState s, QString uploadId, Geometry geometry, std::vector<qint64> missing,
                        std::map<qint64, MultipartPartUrlDto>* urls, int* refusals)
{
    const auto api = s->shared->api;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        s->throwIfStopped();
        const qint64 n = missing[i];
        auto it = urls->find(n);
        if (it == urls->end() || expiresSoon(it->second)) {
            qm::api::MultipartPartUrlsRequest body;
            for (std::size_t j = i; j < missing.size() && j < i + ResumableUploadService::urlBatchSize; ++j)
                body.partNumbers.push_back(missing[j]);
            std::function<QCoro::Task<qm::api::ApiResponse<qm::api::MultipartPartUrlsResponse>>(CallOptions)>
                call = [api, uploadId, body](CallOptions options) {
                    return api->presignMultipartUploadParts(uploadId, body, std::move(options));
                };
            auto task = callApi(s, std::move(call));
            const auto answer = co_await std::move(task);
            const auto given = requiredBody(answer, "part addresses");
            urls->clear();
            for (const auto& url : given.urls.value_or(std::vector<MultipartPartUrlDto>{})) {
                if (url.partNumber && url.url) (*urls)[*url.partNumber] = url;
            }
            it = urls->find(n);
            if (it == urls->end())
                throw missingField(answer.request, QStringLiteral("address of part %1").arg(n));
        }
        const QUrl address(*it->second.url);
        if (!isSecureAddress(address, s->shared->allowLoopbackHttp))
            throw ServiceStateError(insecureUploadAddressMessage);
        const qint64 length = partLength(*s, geometry.partSize, geometry.partCount, n);
        auto put = putPart(s, address, (n - 1) * geometry.partSize, length);
        co_await std::move(put);
        s->sent += length;
        s->backoffAttempts = 0;
        s->unknownErrors = 0;
        s->serverErrors = 0;
        *refusals = 0;
    }
}

// Completes with the held parts; false when the server answered "UPLOAD_PARTS_MISMATCH".
QCoro::Task<bool> complete(RunState s, QString uploadId, std::vector<MultipartUploadPartDto> held)
{
    s->report(UploadPhase::completing, s->size(), s->size(), false);
    qm::api::CompleteMultipartUploadRequest body;
    for (const auto& part : held)
        body.parts.push_back({*part.partNumber, *part.etag});
    const auto api = s->shared->api;
    std::exception_ptr failure;
    std::optional<qm::api::ApiResponse<qm::api::ResourceDetail>> answer;
    try {
        std::function<QCoro::Task<qm::api::ApiResponse<qm::api::ResourceDetail>>(CallOptions)> call =
            [api, uploadId, body](CallOptions options) {
                return api->completeMultipartUpload(uploadId, body, std::move(options));
            };
        auto task = callApi(s, std::move(call));
        answer = co_await std::move(task);
    } catch (const ApiException&) {
        failure = std::current_exception();
    }
    if (failure) {
        if (errorCodeOf(failure) == kPartsMismatch) co_return false;
        std::rethrow_exception(failure);
    }
    const auto resource = requiredBody(*answer, "resource");
    co_await forget(s);
    s->report(UploadPhase::done, s->size(), s->size(), false, resource, false);
    co_return true;
}

QCoro::Task<> sendAndFinish(RunState s, MultipartUploadDto upload)
{
    const QString uploadId = *upload.id;
    if (!upload.partSizeBytes || !upload.partCount)
        throw ApiException(ApiExceptionKind::Unknown, storageRequestFor(QUrl()),
                           QStringLiteral("The upload holds no part size."));
    const Geometry geometry{*upload.partSizeBytes, *upload.partCount};
    // Parts must cover the file exactly, so no part reads outside its bytes.
    const qint64 last = geometry.partCount > 0 ? s->size() - (geometry.partCount - 1) * geometry.partSize : 0;
    if (geometry.partSize <= 0 || geometry.partCount <= 0 || last <= 0 || last > geometry.partSize)
        throw ApiException(ApiExceptionKind::Unknown, storageRequestFor(QUrl()),
                           QStringLiteral("The upload's parts do not fit the file."));

    std::map<qint64, MultipartPartUrlDto> urls;
    int refusals = 0;
    int mismatches = 0;
    bool firstRound = true;
    while (!s->stopped) {
        auto listing = heldParts(s, uploadId, geometry);
        const std::vector<MultipartUploadPartDto> held = co_await std::move(listing);
        qint64 heldBytes = 0;
        QSet<qint64> heldNumbers;
        for (const auto& part : held) {
            heldBytes += *part.sizeBytes;
            heldNumbers.insert(*part.partNumber);
        }
        s->sent = heldBytes;
        if (firstRound) s->resumed = heldBytes > 0;
        firstRound = false;
        s->report(UploadPhase::uploading, s->sent, s->size(), s->resumed);

        std::vector<qint64> missing;
        for (qint64 n = 1; n <= geometry.partCount; ++n)
            if (!heldNumbers.contains(n)) missing.push_back(n);

        if (missing.empty()) {
            auto completing = complete(s, uploadId, held);
            if (co_await std::move(completing)) co_return;
            if (++mismatches > ResumableUploadService::maxMismatches)
                throw ServiceStateError(ResumableUploadService::mismatchMessage);
            continue;
        }

        std::exception_ptr failure;
        bool stalled = false;
        try {
            auto sending = sendParts(s, uploadId, geometry, missing, &urls, &refusals);
            co_await std::move(sending);
            continue;
        } catch (const Stalled&) {
            stalled = true;
        } catch (const ApiException&) {
            failure = std::current_exception();
        }
        if (stalled) {
            co_await waitForConnection(s);
            continue;
        }
        s->throwIfStopped();
        urls.clear();
        bool transient = false;
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException& e) {
            transient = isTransient(*s, e);
            if (!transient) {
                const int status = e.statusCode().value_or(0);
                if (status != 403 && status != 404) throw;
                if (++refusals > ResumableUploadService::maxRefusals) throw;
            }
        }
        if (transient) co_await waitForConnection(s);
    }
    throw Stopped();
}

// Gives the event loop one turn. A file's hash may be ready before the run first waits (a small
// file, or slices that finished before they were awaited on a busy machine): without this turn
// the start would go out from inside upload(), before a pause or cancel its caller asks for
// right after it, leaving an upload open on the server that nothing aborts.
struct UploadTurn
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QTimer::singleShot(0, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

QCoro::Task<> runSteps(RunState s)
{
    const auto weak = std::weak_ptr<UploadRun::State>(s);
    const qint64 size = s->size();
    s->report(UploadPhase::hashing, 0, size);
    auto hashing = ResumableUploadService::hashContent(
        s->input.content,
        [weak] {
            const auto held = weak.lock();
            return !held || held->stopped;
        },
        [weak, size](qint64 hashed) {
            if (const auto held = weak.lock(); held && !held->stopped)
                held->report(UploadPhase::hashing, hashed, size);
        });
    const std::optional<QString> hash = co_await std::move(hashing);
    if (!hash) throw Stopped();
    UploadTurn turn;
    co_await turn;
    s->throwIfStopped();
    s->contentHash = *hash;

    int restarts = 0;
    for (;;) {
        std::exception_ptr disabled;
        try {
            auto opening = openUpload(s);
            const auto upload = co_await std::move(opening);
            if (!upload) co_return;
            s->uploadId = upload->id;
            auto sending = sendAndFinish(s, *upload);
            co_await std::move(sending);
            co_return;
        } catch (const UploadGone&) {
        } catch (const ResumableUploadsDisabled&) {
            disabled = std::current_exception();
        }
        co_await forget(s);
        if (disabled) std::rethrow_exception(disabled);
        s->uploadId.reset();
        s->sent = 0;
        s->resumed = false;
        if (++restarts > ResumableUploadService::maxUploadRestarts)
            throw ServiceStateError(ResumableUploadService::discardedMessage);
    }
}

QCoro::Task<> runUpload(RunState s)
{
    std::exception_ptr failure;
    try {
        auto steps = runSteps(s);
        co_await std::move(steps);
    } catch (const Stopped&) {
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCInfo(lcUpload).noquote() << "An upload failed:" << ApiErrorMapper::logSummary(failure);
        s->events->addError(failure);
    }
    s->finished->succeed({});
    s->events->close();
}

void stopRun(const RunState& s)
{
    s->stopped = true;
    if (const auto waiter = s->backoffWaiter) {
        s->backoffTimer.cancel();
        waiter->succeed({});
    }
    if (const auto part = s->partCancel) {
        CancelToken token = *part;
        token.cancel();
    }
    if (!s->runCancel.isCancelled()) s->runCancel.cancel();
}

QCoro::Task<> abortUpload(std::shared_ptr<qm::api::ResourcesApi> api, QString uploadId)
{
    try {
        co_await api->abortMultipartUpload(uploadId);
    } catch (const ApiException& e) {
        qCInfo(lcUpload) << "The server did not take the abort of an upload:" << qm::api::toString(e.kind());
    }
}

} // namespace

// --- ResumableUploadService

ResumableUploadService::ResumableUploadService(std::shared_ptr<qm::api::ResourcesApi> api,
                                               std::shared_ptr<UploadResumeStore> store)
    : ResumableUploadService(std::move(api), std::move(store), Options())
{}

ResumableUploadService::ResumableUploadService(std::shared_ptr<qm::api::ResourcesApi> api,
                                               std::shared_ptr<UploadResumeStore> store, Options options)
    : _shared(std::make_shared<Shared>()), _store(store)
{
    _shared->api = std::move(api);
    _shared->store = std::move(store);
    _shared->storage =
        options.storage ? std::move(options.storage) : std::make_shared<NetworkUploadStorageClient>();
    _shared->backoff =
        options.backoff ? std::move(options.backoff) : Backoff(&ResumableUploadService::defaultBackoff);
    _shared->stallTime = options.stallTime;
    _shared->allowLoopbackHttp = options.allowLoopbackHttp.value_or(serviceOnLoopback());
}

std::shared_ptr<UploadRun> ResumableUploadService::upload(ResumableUploadRequest request)
{
    auto run = std::make_shared<UploadRun>(_shared, std::move(request));
    std::erase_if(_runs, [](const std::weak_ptr<UploadRun>& weak) {
        const auto held = weak.lock();
        return !held || held->isFinished();
    });
    _runs.push_back(run);
    run->start();
    return run;
}

QCoro::Task<> ResumableUploadService::forgetSession()
{
    std::vector<std::shared_ptr<UploadRun>> live;
    for (const auto& weak : _runs)
        if (auto held = weak.lock()) live.push_back(std::move(held));
    _runs.clear();
    for (const auto& run : live) {
        auto pausing = run->pause();
        co_await std::move(pausing);
    }
    co_await _store->clear();
}

std::chrono::milliseconds ResumableUploadService::backoffFor(int attempt, double factor)
{
    const int shift = std::min(std::max(attempt, 0), 5);
    const qint64 seconds = std::min<qint64>(qint64(2) << shift, longestBackoff.count());
    return std::chrono::milliseconds(qint64(std::llround(double(seconds) * 1000.0 * factor)));
}

std::chrono::milliseconds ResumableUploadService::defaultBackoff(int attempt)
{
    const double factor = 0.8 + QRandomGenerator::global()->generateDouble() * 0.4;
    return backoffFor(attempt, factor);
}

QCoro::Task<std::optional<QString>> ResumableUploadService::hashContent(FileContent content,
                                                                        std::function<bool()> stopped,
                                                                        std::function<void(qint64)> progress)
{
    auto hasher = std::make_shared<ContentHasher>();
    const qint64 size = content.size();
    const std::optional<QByteArray> held = content.held();
    const std::shared_ptr<const ContentSource> source = content.source();
    for (qint64 offset = 0; offset < size; offset += hashSliceBytes) {
        if (stopped && stopped()) co_return std::nullopt;
        const qint64 length = std::min(hashSliceBytes, size - offset);
        auto slice = onWorker<bool>([hasher, held, source, offset, length] {
            if (held)
                hasher->addData(QByteArrayView(*held).sliced(offset, length));
            else
                hasher->addData(source->readAt(offset, length));
            return true;
        });
        co_await std::move(slice);
        if (progress) progress(offset + length);
    }
    co_return hasher->hexDigest();
}

// --- UploadRun

UploadRun::UploadRun(std::shared_ptr<ResumableUploadService::Shared> shared, ResumableUploadRequest request)
    : _state(std::make_shared<State>()), _events(std::make_shared<UploadEvents>())
{
    _state->shared = std::move(shared);
    _state->input = std::move(request);
    _state->events = _events;
}

UploadRun::~UploadRun()
{
    // A run dropped by its owner stops; its record stays as after a pause.
    if (!_state->finished->done()) stopRun(_state);
}

void UploadRun::start()
{
    if (_state->started) return;
    _state->started = true;
    detach(runUpload(_state), lcUpload(), QStringLiteral("upload run"));
}

QCoro::Task<> UploadRun::finished() { return detail::awaitOutcome<void, true>(_state->finished); }

bool UploadRun::isFinished() const { return _state->finished->done(); }

std::optional<QString> UploadRun::uploadId() const { return _state->uploadId; }

std::optional<QString> UploadRun::contentHash() const { return _state->contentHash; }

QCoro::Task<> UploadRun::pause()
{
    const auto s = _state;
    stopRun(s);
    if (!s->started) {
        s->finished->succeed({});
        s->events->close();
    }
    auto waiting = detail::awaitOutcome<void, true>(s->finished);
    co_await std::move(waiting);
}

QCoro::Task<> UploadRun::cancel()
{
    const auto s = _state;
    auto pausing = pause();
    co_await std::move(pausing);
    if (s->uploadId) {
        auto aborting = abortUpload(s->shared->api, *s->uploadId);
        co_await std::move(aborting);
    }
    if (s->contentHash) {
        try {
            auto removing = s->shared->store->remove(*s->contentHash, s->input.spaceId,
                                                     s->input.attachedNodeType, s->input.attachedNodeId);
            co_await std::move(removing);
        } catch (const std::exception& e) {
            logFailure(lcUpload(), QtWarningMsg, "Could not forget an upload record:", e.what());
        }
    }
}

} // namespace qm
