#include "app/core/organisation/people/avatar_picture_service.h"
#include "app/core/http/reply_wait.h"

#include "app/core/http/secure_address.h"
#include "app/core/organisation/people/avatar_picture_decoded.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/session/auth_service.h"
#include "quillmere_api_client/model/begin_avatar_picture_request.h"
#include "quillmere_api_client/model/reject_avatar_picture_request.h"
#include "quillmere_api_client/model/update_avatar_request.h"
#include "quillmere_api_client/model/update_avatar_settings_request.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>
#include <utility>

namespace qm {

namespace {

using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::api::RawResponse;

constexpr int pictureIdLength = 36;
constexpr qint64 bytesPerPixel = 4;

// What the storage client's failures name: the method and the path only. The query of a signed
// URL is its signature and stays out of failures and logs.
ApiRequest storageRequestFor(const QByteArray& method, const QUrl& url)
{
    ApiRequest request;
    request.method = method;
    request.path = url.path();
    return request;
}

// Whether any pixel is not fully opaque; stops at the first one.
bool anyTransparent(const QImage& image)
{
    const QImage argb =
        image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) < 255) return true;
    }
    return false;
}

// The pixels alone: a new image without text entries or other metadata of the source.
QImage picturePixelsOnly(const QImage& source)
{
    QImage clean(source.size(), source.format());
    if (clean.isNull()) return clean;
    const qsizetype rowBytes = std::min(clean.bytesPerLine(), source.bytesPerLine());
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(clean.scanLine(y), source.constScanLine(y), size_t(rowBytes));
    return clean;
}

void deleteQuietly(const QString& path)
{
    if (path.isEmpty()) return;
    if (QFileInfo::exists(path)) QFile::remove(path);
}

} // namespace

PictureCleared::PictureCleared()
    : std::runtime_error("PictureCleared: the picture was cleared while it loaded")
{}

PictureTooLargeToOpen::PictureTooLargeToOpen(qint64 bytes)
    : std::runtime_error("PictureTooLargeToOpen: the picture is larger than 15 MiB"), _bytes(bytes)
{}

AvatarFolderError::AvatarFolderError() : std::runtime_error("A saved avatar picture could not be removed") {}

NetworkAvatarStorageClient::NetworkAvatarStorageClient() : NetworkAvatarStorageClient(Limits{}) {}

NetworkAvatarStorageClient::NetworkAvatarStorageClient(Limits limits)
    : _manager(std::make_unique<QNetworkAccessManager>()), _limits(limits)
{}

NetworkAvatarStorageClient::~NetworkAvatarStorageClient() = default;

namespace {

// Abandons the reply when no connection is made within `limit`: the request going out (its
// headers written, its body moving) or any sign of an answer counts as connected.
std::shared_ptr<bool> storageConnectWatch(QNetworkReply* reply, std::chrono::milliseconds limit)
{
    auto timedOut = std::make_shared<bool>(false);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    const auto connected = [timer] { timer->stop(); };
    QObject::connect(reply, &QNetworkReply::requestSent, timer, connected);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, connected);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, connected);
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer, connected);
    QObject::connect(reply, &QIODevice::readyRead, timer, connected);
    timer->start(limit);
    return timedOut;
}

// The answer of a finished storage reply; fails for a network error or a status outside 2xx.
QCoro::Task<QByteArray> storageAnswer(QNetworkReply* reply, ApiRequest request,
                                      std::shared_ptr<bool> connectTimedOut)
{
    auto finished = replyFinished(reply);
    co_await std::move(finished);
    reply->deleteLater();
    if (*connectTimedOut)
        throw ApiException(ApiExceptionKind::ConnectionTimeout, std::move(request),
                           QStringLiteral("Could not connect to the picture storage in time."));
    RawResponse raw;
    raw.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    raw.body = reply->readAll();
    if (raw.statusCode == 0) {
        const ApiExceptionKind kind = reply->error() == QNetworkReply::OperationCanceledError ||
                                              reply->error() == QNetworkReply::TimeoutError
                                          ? ApiExceptionKind::ReceiveTimeout
                                          : ApiExceptionKind::ConnectionError;
        throw ApiException(kind, std::move(request), reply->errorString());
    }
    if (raw.statusCode < 200 || raw.statusCode > 299) {
        throw ApiException(ApiExceptionKind::BadResponse, std::move(request),
                           QStringLiteral("The picture storage answered %1.").arg(raw.statusCode), raw);
    }
    co_return raw.body;
}

} // namespace

QCoro::Task<> NetworkAvatarStorageClient::put(QUrl url, QByteArray bytes, QString contentType)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setHeader(QNetworkRequest::ContentLengthHeader, qint64(bytes.size()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(int(_limits.send.count()));
    QNetworkReply* reply = _manager->put(request, bytes);
    auto connectTimedOut = storageConnectWatch(reply, _limits.connect);
    co_await storageAnswer(reply, storageRequestFor("PUT", url), std::move(connectTimedOut));
}

QCoro::Task<QByteArray> NetworkAvatarStorageClient::get(QUrl url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(int(_limits.receive.count()));
    QNetworkReply* reply = _manager->get(request);
    auto connectTimedOut = storageConnectWatch(reply, _limits.connect);
    QByteArray bytes =
        co_await storageAnswer(reply, storageRequestFor("GET", url), std::move(connectTimedOut));
    co_return bytes;
}

AvatarPictureService::AvatarPictureService(std::shared_ptr<AuthService> auth,
                                           std::shared_ptr<qm::api::UsersApi> users,
                                           std::shared_ptr<AvatarImagePicker> picker,
                                           std::shared_ptr<AvatarStorageClient> storage, QString folder)
    : _auth(std::move(auth)),
      _users(std::move(users)),
      _picker(std::move(picker)),
      _storage(std::move(storage)),
      _folder(std::move(folder))
{
    if (!_storage) _storage = std::make_shared<NetworkAvatarStorageClient>();
}

QCoro::Task<std::optional<QByteArray>> AvatarPictureService::pick()
{
    if (!_picker) co_return std::nullopt;
    const std::optional<QString> path = co_await _picker->pickImage(pickMaxDimension);
    if (!path) co_return std::nullopt;
    const QFileInfo info(*path);
    if (info.size() > pickMaxBytes) throw PictureTooLargeToOpen(info.size());
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) co_return std::nullopt;
    // Read at most one byte past the limit: a file that grew meanwhile is still refused.
    QByteArray bytes = file.read(pickMaxBytes + 1);
    if (bytes.size() > pickMaxBytes) throw PictureTooLargeToOpen(bytes.size());
    co_return bytes;
}

QCoro::Task<std::optional<CroppedPicture>> AvatarPictureService::crop(QByteArray bytes, CropSquare square)
{
    CropJob job{std::move(bytes), square.left, square.top, square.side};
    std::optional<CroppedPicture> cropped =
        co_await QtConcurrent::run(&AvatarPictureService::cropInDart, job);
    co_return cropped;
}

std::optional<CroppedPicture> AvatarPictureService::cropInDart(const CropJob& job)
{
    QByteArray bytes = job.bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(int(decodeLimitMegapixels * bytesPerPixel));
    const QSize announced = reader.size();
    if (announced.isValid() &&
        qint64(announced.width()) * announced.height() > qint64(decodeLimitMegapixels) * 1000000)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;

    const int width = image.width();
    const int height = image.height();
    const int side = std::max(1, std::min(job.side, std::min(width, height)));
    const int left = std::clamp(job.left, 0, width - side);
    const int top = std::clamp(job.top, 0, height - side);
    QImage square = image.copy(left, top, side, side);
    image = QImage();
    if (side > uploadMaxSide)
        square = square.scaled(uploadMaxSide, uploadMaxSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    square = picturePixelsOnly(square);

    CroppedPicture cropped;
    QBuffer out(&cropped.bytes);
    out.open(QIODevice::WriteOnly);
    if (square.hasAlphaChannel() && anyTransparent(square)) {
        QImageWriter writer(&out, "png");
        if (!writer.write(square)) return std::nullopt;
        cropped.contentType = QStringLiteral("image/png");
    } else {
        QImageWriter writer(&out, "jpeg");
        writer.setQuality(jpegQuality);
        if (!writer.write(square.convertToFormat(QImage::Format_RGB32))) return std::nullopt;
        cropped.contentType = QStringLiteral("image/jpeg");
    }
    cropped.side = square.width();
    return cropped;
}

QCoro::Task<qm::api::AvatarPictureDto> AvatarPictureService::upload(CroppedPicture picture)
{
    qm::api::BeginAvatarPictureRequest begin;
    begin.mimeType = picture.contentType;
    begin.sizeBytes = picture.bytes.size();
    begin.width = picture.side;
    begin.height = picture.side;
    const auto started = co_await _users->beginAvatarPicture(std::move(begin));
    const qm::api::AvatarPictureUploadDto target = requiredBody(started, "upload target");
    if (!target.pictureId || target.pictureId->isEmpty() || !target.uploadUrl || target.uploadUrl->isEmpty())
        throw ServiceStateError(noUploadTargetMessage);
    const QUrl uploadUrl(*target.uploadUrl);
    if (!isSecureAddress(uploadUrl, serviceOnLoopback())) throw ServiceStateError(unsafeAddressMessage);
    co_await _storage->put(uploadUrl, picture.bytes, picture.contentType);
    const auto completed = co_await _users->completeAvatarPicture(*target.pictureId);
    co_return requiredBody(completed, "avatar picture");
}

QCoro::Task<qm::api::AvatarPictureDto> AvatarPictureService::status(QString pictureId)
{
    const auto answer = co_await _users->getAvatarPicture(std::move(pictureId));
    co_return requiredBody(answer, "avatar picture");
}

QCoro::Task<qm::api::MyAvatarPicturesDto> AvatarPictureService::mine()
{
    const auto answer = co_await _users->getMyAvatarPictures();
    qm::api::MyAvatarPicturesDto pictures = requiredBody(answer, "avatar pictures");
    if (pictures.maxBytes && *pictures.maxBytes > 0) _maxBytes = *pictures.maxBytes;
    co_return pictures;
}

QCoro::Task<qm::api::UserProfile> AvatarPictureService::use(QString pictureId)
{
    qm::api::UpdateAvatarRequest request;
    request.kind = pictureKind;
    request.pictureId = std::move(pictureId);
    const auto answer = co_await _users->apiV1UsersMeAvatarPut(std::move(request));
    qm::api::UserProfile profile = requiredBody(answer, "profile");
    if (_auth) _auth->replaceCachedProfile(profile);
    co_return profile;
}

QCoro::Task<> AvatarPictureService::remove(QString pictureId)
{
    co_await _users->deleteAvatarPicture(pictureId);
    forget(pictureId);
    if (!_auth) co_return;
    try {
        co_await _auth->fetchMe(false);
    } catch (...) {
        // The profile shows the old picture until its next refresh.
    }
}

QCoro::Task<qm::api::AdminAvatarPicturePageDto> AvatarPictureService::queue(qint64 page, QString status)
{
    const auto answer = co_await _users->listAvatarPicturesToApprove(std::move(status), page, queuePageSize);
    co_return requiredBody(answer, "picture queue");
}

QCoro::Task<qm::api::AdminAvatarPictureDto> AvatarPictureService::approve(QString pictureId)
{
    const auto answer = co_await _users->approveAvatarPicture(std::move(pictureId));
    co_return requiredBody(answer, "avatar picture");
}

QCoro::Task<qm::api::AdminAvatarPictureDto> AvatarPictureService::reject(QString pictureId, QString reason)
{
    qm::api::RejectAvatarPictureRequest request;
    request.reason = std::move(reason);
    const auto answer = co_await _users->rejectAvatarPicture(pictureId, std::move(request));
    qm::api::AdminAvatarPictureDto rejected = requiredBody(answer, "avatar picture");
    forget(pictureId);
    co_return rejected;
}

QCoro::Task<qm::api::AvatarSettingsDto> AvatarPictureService::settings(QString spaceId)
{
    const auto answer = co_await _users->getAvatarSettings(std::move(spaceId));
    co_return requiredBody(answer, "avatar settings");
}

QCoro::Task<qm::api::AvatarSettingsDto> AvatarPictureService::setPicturesShown(QString spaceId, bool shown)
{
    qm::api::UpdateAvatarSettingsRequest request;
    request.picturesShown = shown;
    const auto answer = co_await _users->updateAvatarSettings(std::move(spaceId), request);
    co_return requiredBody(answer, "avatar settings");
}

bool AvatarPictureService::isFileId(const QString& pictureId)
{
    if (pictureId.size() != pictureIdLength) return false;
    for (const QChar c : pictureId) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                         (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex && c != QLatin1Char('-')) return false;
    }
    return true;
}

QString AvatarPictureService::folder()
{
    if (_folder.isEmpty())
        _folder =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + folderName;
    return _folder;
}

QString AvatarPictureService::fileFor(const QString& pictureId, bool createFolder)
{
    if (!isFileId(pictureId)) return {};
    const QString dir = folder();
    if (createFolder) QDir().mkpath(dir);
    return dir + QLatin1Char('/') + pictureId;
}

AvatarPictureService::Stamp AvatarPictureService::stampOf(const QString& pictureId) const
{
    return Stamp{_signOutStamp, _generations.value(pictureId, 0)};
}

QCoro::Task<QByteArray> AvatarPictureService::pictureBytes(QString pictureId, QUrl pictureUrl,
                                                           BytesOptions options)
{
    if (const auto held = _memory.constFind(pictureId); held != _memory.constEnd()) co_return *held;
    const Stamp stamp = stampOf(pictureId);
    const QString path = options.persist ? fileFor(pictureId, true) : QString();

    if (!path.isEmpty() && QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray saved = file.readAll();
            if (!(stampOf(pictureId) == stamp)) throw PictureCleared();
            if (!saved.isEmpty()) {
                _memory.insert(pictureId, saved);
                co_return saved;
            }
        }
    }

    if (!isSecureAddress(pictureUrl, serviceOnLoopback())) throw ServiceStateError(unsafeAddressMessage);
    QByteArray bytes = co_await _storage->get(pictureUrl);
    if (!(stampOf(pictureId) == stamp)) throw PictureCleared();
    if (bytes.isEmpty()) throw ServiceStateError(emptyDownloadMessage);
    _memory.insert(pictureId, bytes);
    if (!path.isEmpty()) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) file.commit();
    }
    if (!(stampOf(pictureId) == stamp)) {
        deleteQuietly(path);
        throw PictureCleared();
    }
    co_return bytes;
}

void AvatarPictureService::forget(const QString& pictureId)
{
    _generations[pictureId] = _generations.value(pictureId, 0) + 1;
    _memory.remove(pictureId);
    AvatarPictureDecoded::evict({pictureId});
    deleteQuietly(fileFor(pictureId, false));
}

void AvatarPictureService::forgetSession()
{
    ++_signOutStamp;
    _generations.clear();
    _memory.clear();
    AvatarPictureDecoded::evictAll();
}

QCoro::Task<> AvatarPictureService::clearDevice()
{
    forgetSession();
    const QDir dir(folder());
    if (!dir.exists()) co_return;
    bool failed = false;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile() && !entry.isSymLink()) continue;
        if (QFile::remove(entry.filePath())) continue;
        if (!QFileInfo::exists(entry.filePath()) && !entry.isSymLink()) continue;
        failed = true;
    }
    if (failed) throw AvatarFolderError();
}

QCoro::Task<> AvatarPictureSignOutStep::run(std::optional<QString> userId)
{
    Q_UNUSED(userId);
    if (const auto service = _service.lock()) service->forgetSession();
    co_return;
}

} // namespace qm
