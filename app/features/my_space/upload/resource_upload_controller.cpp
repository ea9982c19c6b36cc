#include "app/features/my_space/upload/resource_upload_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/resources/resource_service.h"
#include "app/core/resources/resumable_upload_service.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"

#include <QLoggingCategory>
#include <QUrl>

#include <cmath>

namespace qm {

Q_LOGGING_CATEGORY(lcResourceUpload, "qm.myspace.upload", QtWarningMsg)

namespace {

// The end of an upload's event stream: none when it ended without an error.
using StreamEnd = detail::OneShot<std::exception_ptr>;

StreamEnd listenTo(const std::shared_ptr<UploadEvents>& events,
                   std::function<void(const UploadProgressEvent&)> onEvent)
{
    StreamEnd end;
    auto failure = std::make_shared<std::exception_ptr>();
    events->listen({.onEvent = std::move(onEvent),
                    .onError = [failure](std::exception_ptr error) { *failure = error; },
                    .onDone = [end, failure] { end.complete(*failure); }});
    return end;
}

std::optional<double> fractionOf(const UploadProgressEvent& event)
{
    if (event.total == 0) return std::nullopt;
    return double(event.sent) / double(event.total);
}

bool isDisabledFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ResumableUploadsDisabled&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

ResourceUploadController::ResourceUploadController(Deps deps, Target target)
    : spaceId(target.spaceId),
      groupId(target.groupId),
      slideReaderEnabled(deps.slideReaderEnabled),
      attachedNodeType(target.attachedNodeType),
      attachedNodeId(target.attachedNodeId),
      attachedNodeLabel(target.attachedNodeLabel),
      _deps(std::move(deps))
{}

ResourceUploadController::~ResourceUploadController() { *_alive = false; }

bool ResourceUploadController::isBusy(ResourceUploadStatus s)
{
    switch (s) {
    case ResourceUploadStatus::hashing:
    case ResourceUploadStatus::uploading:
    case ResourceUploadStatus::waitingForConnection:
    case ResourceUploadStatus::completing:
    case ResourceUploadStatus::cancelling:
        return true;
    default:
        return false;
    }
}

bool ResourceUploadController::isPdf(const PickedResourceFile& file)
{
    if (file.mimeType.value_or(QString()).toLower() == QLatin1String("application/pdf")) return true;
    return file.name.toLower().endsWith(QLatin1String(".pdf"));
}

bool ResourceUploadController::isConvertible(const PickedResourceFile& file)
{
    const QString name = file.name.toLower();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) return false;
    static const QStringList convertible{
        QStringLiteral("ppt"),  QStringLiteral("pptx"), QStringLiteral("doc"),
                                                                       QStringLiteral("docx"), QStringLiteral("odp"),  QStringLiteral("odt")};
    return convertible.contains(name.mid(dot + 1));
}

bool ResourceUploadController::isWebAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QString ResourceUploadController::megabytes(qint64 bytes)
{
    const double tenths = std::floor(double(bytes) / 1048576.0 * 10.0 + 0.5);
    QString text = QString::number(tenths / 10.0, 'f', 1);
    if (text.endsWith(QLatin1String(".0"))) text.chop(2);
    return text;
}

QString ResourceUploadController::progressLabel() const
{
    const bool inParts = hasResumable() && !oneShotFallback.value();
    const QString amount = megabytes(sentBytes.value()) +
                           QStringLiteral(" of ") + megabytes(totalBytes.value()) + QStringLiteral(" MB");
    switch (status.value()) {
    case ResourceUploadStatus::hashing:
        return QStringLiteral("Preparing file\u2026");
    case ResourceUploadStatus::uploading:
        if (!inParts) return QStringLiteral("Uploading\u2026");
        return (resumed.value() ? QStringLiteral("Continuing your upload: ")
                                : QStringLiteral("Uploading: ")) +
                amount;
    case ResourceUploadStatus::waitingForConnection:
        return QStringLiteral("Waiting for your connection: ") + amount;
    case ResourceUploadStatus::completing:
        return QStringLiteral("Finishing up\u2026");
    case ResourceUploadStatus::cancelling:
        return QStringLiteral("Cancelling\u2026");
    default:
        return {};
    }
}

void ResourceUploadController::setSourceType(const QString& type)
{
    sourceType.set(type);
    if (type != QLatin1String("PAST_PAPER")) {
        examYear.set(std::nullopt);
        examLabel.set(std::nullopt);
    }
}

void ResourceUploadController::setAttachment(const QString& label, const QString& nodeId,
                                             const QString& nodeType)
{
    attachedNodeLabel.set(label);
    attachedNodeId.set(nodeId);
    attachedNodeType.set(nodeType);
}

QString ResourceUploadController::tooLargeForOneShot(qint64 bytes)
{
    const qint64 gigabyte = qint64(1024) * 1024 * 1024;
    const QString size = bytes >= gigabyte ? QString::number(double(bytes) / double(gigabyte), 'f', 1) +
                                                 QStringLiteral(" GB")
                                           : megabytes(bytes) + QStringLiteral(" MB");
    return QStringLiteral("This file is too large to upload in one piece (%1; the limit is %2 MB).") .arg(
        size, megabytes(oneShotLimitBytes));
}

void ResourceUploadController::fail(std::exception_ptr failure)
{
    QString message = ApiErrorMapper::map(failure).message;
    try {
        std::rethrow_exception(failure);
    } catch (const FilePickError& e) {
        message = QString::fromStdString(e.what());
    } catch (const FileReadError& e) {
        message = QString::fromStdString(e.what());
    } catch (...) {}
    qCInfo(lcResourceUpload).noquote() << "A file upload failed:" << ApiErrorMapper::logSummary(failure);
    error.set(message);
    status.set(ResourceUploadStatus::failed);
}

Job<> ResourceUploadController::pickFile()
{
    status.set(ResourceUploadStatus::picking);
    error.set(std::nullopt);
    try {
        auto picking = _deps.picker->pickFile();
        std::optional<PickedResourceFile> file = co_await std::move(picking);
        if (!file) {
            status.set(ResourceUploadStatus::idle); // an earlier file stays
            co_return;
        }
        pickedFileName.set(file->name);
        needsPdfNotice.set(!isPdf(*file));
        _picked = std::move(file);
        status.set(ResourceUploadStatus::idle);
    } catch (...) {
        fail(std::current_exception());
    }
}

Job<> ResourceUploadController::chooseAnotherFile()
{
    needsPdfNotice.set(false);
    _picked.reset();
    pickedFileName.set(std::nullopt);
    co_await pickFile();
}

Job<> ResourceUploadController::uploadPickedFile(QString title)
{
    if (!_picked) {
        error.set(noFileMessage);
        co_return;
    }
    error.set(std::nullopt);
    progress.set(std::nullopt);
    oneShotFallback.set(false);
    if (_deps.resumable && !_picked->content.isEmpty()) {
        const bool handled = co_await uploadInParts(title);
        if (handled) co_return;
        oneShotFallback.set(true);
    }
    co_await uploadOneShot(std::move(title));
}

Job<bool> ResourceUploadController::uploadInParts(QString title)
{
    ResumableUploadRequest request;
    request.spaceId = spaceId;
    request.title = title;
    request.content = _picked->content;
    request.fileName = _picked->name;
    request.mimeType = _picked->mimeType;
    request.sourceType = sourceType.peek();
    request.examYear = examYear.peek();
    request.examLabel = examLabel.peek();
    request.attachedNodeType = attachedNodeType.peek();
    request.attachedNodeId = attachedNodeId.peek();
    _activeRun = _deps.resumable->upload(std::move(request));
    resumed.set(false);
    deduplicated.set(false);
    std::shared_ptr<bool> alive = _alive;
    StreamEnd end = listenTo(_activeRun->events(), [this, alive](const UploadProgressEvent& event) {
        if (!*alive) return;
        sentBytes.set(event.sent);
        totalBytes.set(event.total);
        if (status.peek() == ResourceUploadStatus::cancelling) return;
        switch (event.phase) {
        case UploadPhase::hashing:
            status.set(ResourceUploadStatus::hashing);
            progress.set(fractionOf(event));
            break;
        case UploadPhase::uploading:
            status.set(ResourceUploadStatus::uploading);
            progress.set(fractionOf(event));
            resumed.set(event.resumed);
            break;
        case UploadPhase::waitingForConnection:
            status.set(ResourceUploadStatus::waitingForConnection);
            progress.set(fractionOf(event));
            resumed.set(event.resumed);
            break;
        case UploadPhase::completing:
            status.set(ResourceUploadStatus::completing);
            progress.set(std::nullopt);
            break;
        case UploadPhase::done:
            status.set(ResourceUploadStatus::done);
            progress.set(1.0);
            deduplicated.set(event.deduplicated);
            created.set(event.resource);
            break;
        }
    });
    const std::optional<std::exception_ptr> ended = co_await end;
    const std::exception_ptr failure = ended ? *ended : std::exception_ptr{};
    const bool cancelling = status.peek() == ResourceUploadStatus::cancelling;
    if (!cancelling) _activeRun.reset();
    if (!failure) co_return true;
    if (isDisabledFailure(failure)) co_return cancelling;
    fail(failure);
    co_return true;
}

Job<> ResourceUploadController::uploadOneShot(QString title)
{
    const FileContent content = _picked->content;
    if (content.size() > oneShotLimitBytes) {
        // Refused before anything is read or sent.
        error.set(tooLargeForOneShot(content.size()));
        status.set(ResourceUploadStatus::failed);
        co_return;
    }
    ResourceFileUpload upload;
    upload.spaceId = spaceId;
    upload.title = std::move(title);
    status.set(ResourceUploadStatus::hashing);
    try {
        auto reading = content.read(0, content.size()); // on a worker thread
        upload.bytes = co_await std::move(reading);
    } catch (...) {
        fail(std::current_exception());
        co_return;
    }
    upload.mimeType = _picked->mimeType;
    upload.sourceType = sourceType.peek();
    upload.examYear = examYear.peek();
    upload.examLabel = examLabel.peek();
    upload.attachedNodeType = attachedNodeType.peek();
    upload.attachedNodeId = attachedNodeId.peek();
    std::shared_ptr<UploadEvents> events = _deps.resources->createAndUploadFile(std::move(upload));
    std::shared_ptr<bool> alive = _alive;
    StreamEnd end = listenTo(events, [this, alive](const UploadProgressEvent& event) {
        if (!*alive) return;
        switch (event.phase) {
        case UploadPhase::hashing:
            status.set(ResourceUploadStatus::hashing);
            progress.set(std::nullopt);
            break;
        case UploadPhase::uploading:
            status.set(ResourceUploadStatus::uploading);
            progress.set(fractionOf(event));
            break;
        case UploadPhase::completing:
            status.set(ResourceUploadStatus::completing);
            progress.set(std::nullopt);
            break;
        case UploadPhase::done:
            status.set(ResourceUploadStatus::done);
            progress.set(1.0);
            created.set(event.resource);
            break;
        case UploadPhase::waitingForConnection:
            break;
        }
    });
    const std::optional<std::exception_ptr> ended = co_await end;
    if (ended && *ended) fail(*ended);
}

Job<> ResourceUploadController::createLinkOrNote(QString resourceType, QString title,
                                                 std::optional<QString> body, std::optional<QString> url)
{
    error.set(std::nullopt);
    if (resourceType == QLatin1String("LINK") && !isWebAddress(url.value_or(QString()))) {
        // Nothing goes to the server for an address that is not one.
        error.set(badLinkMessage);
        status.set(ResourceUploadStatus::failed);
        co_return;
    }
    status.set(ResourceUploadStatus::completing);
    ResourceLinkOrNote request;
    request.spaceId = spaceId;
    request.resourceType = resourceType;
    request.title = std::move(title);
    request.url = url ? std::optional<QString>(url->trimmed()) : std::nullopt;
    request.body = std::move(body);
    request.sourceType = sourceType.peek();
    request.examYear = examYear.peek();
    request.examLabel = examLabel.peek();
    request.attachedNodeType = attachedNodeType.peek();
    request.attachedNodeId = attachedNodeId.peek();
    try {
        auto creating = _deps.resources->createLinkOrNoteResource(std::move(request));
        created.set(co_await std::move(creating));
        status.set(ResourceUploadStatus::done);
    } catch (...) {
        fail(std::current_exception());
    }
}

Job<> ResourceUploadController::cancelUpload()
{
    if (!_activeRun) co_return;
    status.set(ResourceUploadStatus::cancelling);
    progress.set(std::nullopt);
    std::shared_ptr<UploadRun> run = _activeRun;
    try {
        auto cancelling = run->cancel();
        co_await std::move(cancelling);
    } catch (...) {
        // The run stopped; what the server keeps of it is the server's.
    }
    _activeRun.reset();
    sentBytes.set(0);
    totalBytes.set(0);
    resumed.set(false);
    error.set(std::nullopt);
    status.set(ResourceUploadStatus::idle);
}

ConfirmDialogRequest ResourceUploadController::pdfNotice(bool convertible)
{
    const QString start =
        QStringLiteral("If you can, save this file as PDF before uploading (in PowerPoint or Word: File "
                                         "\u2192 Save As \u2192 PDF). ");
    return ConfirmDialogRequest{
        .title = QStringLiteral("PDF works best"),
            .text =
                start + (convertible
                         ? QStringLiteral("We'll try to make a readable copy of other files automatically, "
                                                      "but slides and documents can lose some formatting, and some files "
                                                      "can't be converted.")
                                          : QStringLiteral("Students can only read PDF files in the app.")),
                         .cancelLabel = QStringLiteral("Continue"),
                                                       .confirmLabel = QStringLiteral("Choose another file"),
                                                       .key = QStringLiteral("pdf-notice")};
}

Job<> ResourceUploadController::chooseFileWithNotice(ConfirmDialogRunner notice)
{
    co_await pickFile();
    while (notice && needsPdfNotice.peek() && _picked) {
        const bool convertible = slideReaderEnabled && isConvertible(*_picked);
        auto asking = notice(pdfNotice(convertible));
        const std::optional<bool> another = co_await std::move(asking);
        if (another != true) {
            needsPdfNotice.set(false);
            co_return;
        }
        co_await chooseAnotherFile();
    }
}

void ResourceUploadController::onClose()
{
    *_alive = false;
    // A paused run keeps its resume record: the same file to the same place continues later.
    if (_activeRun) detach(_activeRun->pause(), lcResourceUpload(), QStringLiteral("pausing an upload"));
}

} // namespace qm
