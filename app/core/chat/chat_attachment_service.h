#pragma once
// ChatAttachmentService: the pictures of chat messages. It shrinks a picture the user picks,
// drops or pastes (on a short-lived worker: decoded, at most 1600 pixels on the longer side,
// flattened on white, re-encoded so no EXIF or GPS data leaves the device), uploads it to the
// signed address the server hands out, and downloads and caches received pictures in
// "chat_pictures" under the application-support folder.
//
//   auto picked = co_await attachments->pick(/*fromCamera=*/false);  // the file dialog; none: cancelled
//   auto dropped = co_await attachments->fromFile(path);          // none: not a picture
//   QString id = co_await attachments->upload(channelId, *picked);
//
// pick() asks the person through Options::choosePictureFile (the desktop's file dialog for
// pictures, which start-up gives) or, for the camera, Options::camera (the camera sheet; none, or
// no camera plugged in: hasCamera() is false, and cameraPresent() follows cameras plugged in and
// out). A photo goes through the same shrink as a chosen file; a camera that fails (busy,
// refused) fails pick(true) with its CameraError. A chosen file goes through the checks of fromFile: a
// picture ending (jpg, jpeg, png, webp, gif, bmp), at most kMaxPictureFileBytes and
// kMaxPicturePixels, decoded and re-encoded; one that fails them fails pick() with a
// ChatStateError saying so (notAPictureMessage, tooLargeMessage).
//   std::optional<QString> file = co_await attachments->fileFor(channelId, attachmentId);
//
// Cache file names are "<channel>__<attachment>" from server ids: an id made only of letters,
// digits, "-" and "_" is used as it is, any other is replaced by its SHA-256 in hex, so no id
// can leave the folder. Files are written with QSaveFile (whole or not at all); downloads are
// capped at maxDownloadBytes. File bytes never pass through the API client: uploads and
// downloads use a plain QNetworkAccessManager without the application's hooks.
#include "app/core/platform/camera_picker.h"
#include "platform/state/registry.h"

#include "quillmere_api_client/api/chat_api.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qm {

struct PickedPicture
{
    QByteArray bytes;
    QString contentType;
};

class ChatAttachmentService
{
public:
    static constexpr int kLongestSide = 1600;
    static constexpr int kJpegQuality = 80;
    static constexpr qint64 kMaxDownloadBytes = 20 * 1024 * 1024;
    // The largest picture file read, and the most pixels decoded (a 12,000 × 5,000 picture).
    static constexpr qint64 kMaxPictureFileBytes = 30 * 1024 * 1024;
    static constexpr qint64 kMaxPicturePixels = 60'000'000;
    static inline const QString folderName = QStringLiteral("chat_pictures");
    static inline const QString notAPictureMessage =
        QStringLiteral("That file is not a picture. Choose a JPEG, PNG, WebP, GIF or BMP picture.");
    static inline const QString tooLargeMessage =
        QStringLiteral("That picture is too large to send. Choose one under 30 MB.");

    struct Options
    {
        // The cache folder; none: "chat_pictures" under the application-support folder.
        QString cacheDir;
        // Asks for a picture file (the desktop's file dialog, limited to pictureNameFilter());
        // the chosen path, or none when cancelled. None: pick(false) gives nothing.
        std::function<QCoro::Task<std::optional<QString>>()> choosePictureFile;
        // Takes photos with the device's camera. None: the device takes no photos.
        std::shared_ptr<CameraPicker> camera;
        qint64 maxDownloadBytes = kMaxDownloadBytes;
    };

    explicit ChatAttachmentService(std::shared_ptr<qm::api::ChatApi> api);
    ChatAttachmentService(std::shared_ptr<qm::api::ChatApi> api, Options options);
    ~ChatAttachmentService();

    // None when the person cancelled; fails with a ChatStateError for a file that is no picture
    // that can be sent.
    [[nodiscard]] QCoro::Task<std::optional<PickedPicture>> pick(bool fromCamera);
    // Whether pick(true) can take a photo: a camera is there now.
    bool hasCamera() const { return cameraPresent().peek(); }
    // hasCamera() as it changes (a camera plugged in or out).
    const Observable<bool>& cameraPresent() const;
    // The file dialog's filter: "Pictures (*.jpg *.jpeg *.png *.webp *.gif *.bmp)".
    static QString pictureNameFilter();
    // Whether the name ends in a picture ending (any case).
    static bool isPictureName(const QString& fileName);
    [[nodiscard]] QCoro::Task<std::optional<PickedPicture>> fromFile(QString path);
    // A picture file the person chose or copied, with the checks of pick(): fails with a
    // ChatStateError of tooLargeMessage for a file over kMaxPictureFileBytes (before it is read),
    // and of notAPictureMessage for a name without a picture ending or bytes that do not decode.
    [[nodiscard]] QCoro::Task<PickedPicture> pictureFile(QString path);
    // Pasted bytes: none when they are not a picture that can be decoded.
    [[nodiscard]] QCoro::Task<std::optional<PickedPicture>> fromBytes(QByteArray bytes);
    static std::optional<QString> mimeOf(const QByteArray& bytes);

    [[nodiscard]] QCoro::Task<QString> upload(QString channelId, PickedPicture picture);
    [[nodiscard]] QCoro::Task<std::optional<QString>> fileFor(QString channelId, QString attachmentId);

    QString cacheDir() const;
    [[nodiscard]] QCoro::Task<qint64> dropChannel(QString channelId);
    [[nodiscard]] QCoro::Task<std::map<QString, qint64>> bytesByChannel();
    // Deletes every cached picture (a change of account).
    void wipe();

    // The cache file name part of a server id.
    static QString safeName(const QString& id);
    static QString cacheName(const QString& channelId, const QString& attachmentId);
    // The channel of a cache file, none when the name holds no "__" after one character.
    static std::optional<QString> channelOf(const QString& fileName);
    // Decodes, resizes, flattens and re-encodes; none when the bytes do not decode.
    static std::optional<QByteArray> shrinkOnWorker(QByteArray bytes);

private:
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> shrink(QByteArray bytes);
    [[nodiscard]] QCoro::Task<std::optional<PickedPicture>> pickFile();
    [[nodiscard]] QCoro::Task<std::optional<PickedPicture>> takePhoto();

    std::shared_ptr<qm::api::ChatApi> _api;
    Options _options;
    std::unique_ptr<QNetworkAccessManager> _network;
    Rx<bool> _noCamera{false};
};

} // namespace qm
