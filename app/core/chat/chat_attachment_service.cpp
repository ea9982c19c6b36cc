#include "app/core/chat/chat_attachment_service.h"
#include "app/core/http/reply_wait.h"
#include "platform/state/failure_text.h"

#include "app/core/chat/chat_engine.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcPictures, "qm.chat.pictures", QtWarningMsg)

const QStringList& pictureExtensions()
{
    static const QStringList extensions{
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                                                                       QStringLiteral("webp"), QStringLiteral("gif"),  QStringLiteral("bmp")};
    return extensions;
}

QByteArray encode(const QImage& image, const char* format, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) return {};
    return out;
}
} // namespace

ChatAttachmentService::ChatAttachmentService(std::shared_ptr<qm::api::ChatApi> api)
    : ChatAttachmentService(std::move(api), Options{})
{}

ChatAttachmentService::ChatAttachmentService(std::shared_ptr<qm::api::ChatApi> api, Options options)
    : _api(std::move(api)), _options(std::move(options)), _network(std::make_unique<QNetworkAccessManager>())
{}

ChatAttachmentService::~ChatAttachmentService() = default;

std::optional<QString> ChatAttachmentService::mimeOf(const QByteArray& b)
{
    const auto at = [&b](int i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() >= 3 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF) return QStringLiteral("image/jpeg");
    if (b.size() >= 8 && at(0) == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return QStringLiteral("image/png");
    if (b.size() >= 6 && b.startsWith("GIF8")) return QStringLiteral("image/gif");
    if (b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WEBP") return QStringLiteral("image/webp");
    return std::nullopt;
}

std::optional<QByteArray> ChatAttachmentService::shrinkOnWorker(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // A picture of more pixels than a person sends is not decoded at all.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    if (std::max(image.width(), image.height()) > kLongestSide) {
        image = image.height() > image.width() ? image.scaledToHeight(kLongestSide, Qt::SmoothTransformation)
                                               : image.scaledToWidth(kLongestSide, Qt::SmoothTransformation);
    }
    // Only the pixels go on: fresh images carry none of the original's text, EXIF or GPS data.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    QByteArray jpeg = encode(flat, "jpeg", kJpegQuality);
    if (mimeOf(bytes) == QStringLiteral("image/png")) {
        QImage clean(image.size(), image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        clean.fill(Qt::transparent);
        {
            QPainter painter(&clean);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, image);
        }
        const QByteArray png = encode(clean, "png", -1);
        if (!png.isEmpty() && (jpeg.isEmpty() || png.size() < jpeg.size())) return png;
    }
    if (jpeg.isEmpty()) return std::nullopt;
    return jpeg;
}

QCoro::Task<std::optional<QByteArray>> ChatAttachmentService::shrink(QByteArray bytes)
{
    auto future = QtConcurrent::run([bytes] { return shrinkOnWorker(bytes); });
    auto result = co_await std::move(future);
    co_return result;
}

QString ChatAttachmentService::pictureNameFilter()
{
    QStringList patterns;
    for (const QString& ending : pictureExtensions())
        patterns << QStringLiteral("*.") + ending;
    return QStringLiteral("Pictures (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool ChatAttachmentService::isPictureName(const QString& fileName)
{
    return pictureExtensions().contains(QFileInfo(fileName).suffix().toLower());
}

QCoro::Task<std::optional<PickedPicture>> ChatAttachmentService::pick(bool fromCamera)
{
    if (fromCamera) return takePhoto();
    return pickFile();
}

const Observable<bool>& ChatAttachmentService::cameraPresent() const
{
    if (_options.camera) return _options.camera->cameraPresent();
    return _noCamera;
}

QCoro::Task<std::optional<PickedPicture>> ChatAttachmentService::takePhoto()
{
    if (!_options.camera) co_return std::nullopt;
    auto taken = _options.camera->takePhoto();
    const std::optional<QByteArray> photo = co_await std::move(taken);
    if (!photo || photo->isEmpty()) co_return std::nullopt;
    auto shrunk = co_await shrink(*photo);
    if (!shrunk) throw ChatStateError(notAPictureMessage);
    co_return PickedPicture{*shrunk, mimeOf(*shrunk).value_or(QStringLiteral("image/jpeg"))};
}

QCoro::Task<std::optional<PickedPicture>> ChatAttachmentService::pickFile()
{
    if (!_options.choosePictureFile) co_return std::nullopt;
    auto chosen = _options.choosePictureFile();
    const std::optional<QString> path = co_await std::move(chosen);
    if (!path || path->isEmpty()) co_return std::nullopt;
    // The dialog's filter can be set aside by typing a name: the checks are made again here.
    auto read = pictureFile(*path);
    co_return co_await std::move(read);
}

QCoro::Task<PickedPicture> ChatAttachmentService::pictureFile(QString path)
{
    if (!isPictureName(path)) throw ChatStateError(notAPictureMessage);
    if (QFileInfo(path).size() > kMaxPictureFileBytes) throw ChatStateError(tooLargeMessage);
    auto read = fromFile(path);
    std::optional<PickedPicture> picture = co_await std::move(read);
    if (!picture) throw ChatStateError(notAPictureMessage);
    co_return *picture;
}

QCoro::Task<std::optional<PickedPicture>> ChatAttachmentService::fromFile(QString path)
{
    if (!isPictureName(path)) co_return std::nullopt;
    QFile file(path);
    if (file.size() > kMaxPictureFileBytes) co_return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) co_return std::nullopt;
    const QByteArray bytes = file.readAll();
    auto shrunk = co_await shrink(bytes);
    if (!shrunk) co_return std::nullopt; // a picture that cannot be decoded cannot be cleaned
    const auto type = mimeOf(*shrunk);
    if (!type) co_return std::nullopt;
    co_return PickedPicture{*shrunk, *type};
}

QCoro::Task<std::optional<PickedPicture>> ChatAttachmentService::fromBytes(QByteArray bytes)
{
    auto shrunk = co_await shrink(bytes);
    if (!shrunk) co_return std::nullopt;
    co_return PickedPicture{*shrunk, mimeOf(*shrunk).value_or(QStringLiteral("image/png"))};
}

QCoro::Task<QString> ChatAttachmentService::upload(QString channelId, PickedPicture picture)
{
    qm::api::BeginUploadRequest request;
    request.mimeType = picture.contentType;
    request.sizeBytes = picture.bytes.size();
    auto answer = co_await _api->apiV1ChatChannelsChannelIdAttachmentsPost(channelId, request);
    if (!answer.value || !answer.value->attachmentId || !answer.value->uploadUrl)
        throw ChatStateError(QStringLiteral("The server did not say where to put the picture."));
    QNetworkRequest put{QUrl(*answer.value->uploadUrl)};
    put.setHeader(QNetworkRequest::ContentTypeHeader, picture.contentType);
    put.setHeader(QNetworkRequest::ContentLengthHeader, picture.bytes.size());
    QNetworkReply* reply = _network->put(put, picture.bytes);
    auto finished = replyFinished(reply);
    co_await std::move(finished);
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        qm::api::ApiRequest described;
        described.method = "PUT";
        described.path = *answer.value->uploadUrl;
        qm::api::RawResponse raw;
        raw.statusCode = status;
        throw qm::api::ApiException(status > 0 ? qm::api::ApiExceptionKind::BadResponse
                                               : qm::api::ApiExceptionKind::ConnectionError,
                                    described, reply->errorString(),
                                    status > 0 ? std::optional<qm::api::RawResponse>(raw) : std::nullopt);
    }
    co_return *answer.value->attachmentId;
}

QString ChatAttachmentService::cacheDir() const
{
    if (!_options.cacheDir.isEmpty()) return _options.cacheDir;
    static const QString dir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(folderName);
    return dir;
}

QString ChatAttachmentService::safeName(const QString& id)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    // "__" separates the channel from the attachment, so a plain id may not hold it either.
    if (plain.match(id).hasMatch() && !id.contains(QStringLiteral("__"))) return id;
    return QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString ChatAttachmentService::cacheName(const QString& channelId, const QString& attachmentId)
{
    return safeName(channelId) + QStringLiteral("__") + safeName(attachmentId);
}

std::optional<QString> ChatAttachmentService::channelOf(const QString& fileName)
{
    const qsizetype at = fileName.indexOf(QStringLiteral("__"));
    if (at < 1) return std::nullopt;
    return fileName.left(at);
}

QCoro::Task<std::optional<QString>> ChatAttachmentService::fileFor(QString channelId, QString attachmentId)
{
    const QString path = QDir(cacheDir()).filePath(cacheName(channelId, attachmentId));
    if (QFileInfo::exists(path)) co_return path;
    try {
        auto answer = co_await _api->apiV1ChatAttachmentsAttachmentIdDownloadGet(attachmentId);
        if (!answer.value || !answer.value->url) co_return std::nullopt;
        QNetworkRequest get{QUrl(*answer.value->url)};
        QNetworkReply* reply = _network->get(get);
        const qint64 cap = _options.maxDownloadBytes;
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, cap](qint64 received, qint64 total) {
                             if (received > cap || total > cap) reply->abort();
                         });
        auto finished = replyFinished(reply);
        co_await std::move(finished);
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) co_return std::nullopt;
        const QByteArray bytes = reply->readAll();
        if (bytes.isEmpty() || bytes.size() > cap) co_return std::nullopt;
        QDir().mkpath(cacheDir());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            co_return std::nullopt;
        co_return path;
    } catch (const std::exception& error) {
        logFailure(lcPictures(), QtInfoMsg, "A chat picture could not be fetched:", error.what());
    }
    co_return std::nullopt;
}

QCoro::Task<qint64> ChatAttachmentService::dropChannel(QString channelId)
{
    qint64 freed = 0;
    QDir dir(cacheDir());
    if (!dir.exists()) co_return 0;
    const QString channel = safeName(channelId);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (channelOf(info.fileName()) != channel) continue;
        const qint64 size = info.size();
        if (QFile::remove(info.filePath())) freed += size;
    }
    co_return freed;
}

QCoro::Task<std::map<QString, qint64>> ChatAttachmentService::bytesByChannel()
{
    std::map<QString, qint64> out;
    QDir dir(cacheDir());
    if (!dir.exists()) co_return out;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (auto channel = channelOf(info.fileName())) out[*channel] += info.size();
    }
    co_return out;
}

void ChatAttachmentService::wipe() { QDir(cacheDir()).removeRecursively(); }

} // namespace qm
