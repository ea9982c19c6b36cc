#pragma once
// AvatarPictureService: the user's own avatar pictures. It picks a picture from the gallery,
// crops it to a square on a short-lived worker thread, uploads it straight to storage through
// the signed URL the server hands out, polls its check, puts a picture to use or removes it,
// serves the staff queue (approve, reject), reads and sets a space's picture setting, and hands
// out picture bytes for display from memory, then a file, then the network.
//
//   auto pictures = registry.find<qm::AvatarPictureService>();
//   std::optional<QByteArray> picked = co_await pictures->pick();      // nothing: cancelled
//   std::optional<qm::CroppedPicture> square = co_await pictures->crop(*picked, {0, 0, 800});
//   qm::api::AvatarPictureDto sent = co_await pictures->upload(*square);
//   QByteArray bytes = co_await pictures->pictureBytes(id, url, {.persist = true});
//   qint64 limit = pictures->maxBytes().value_or(qm::AvatarPictureService::assumedMaxBytes);
//
// Picture files: "avatar_pictures/<id>" in the application-support folder, only for ids of 36
// hexadecimal digits and hyphens (anything else is never written to disk, so a hostile id
// cannot name a path outside the folder). Files hold the bytes as downloaded and survive
// sign-out; clearDevice() removes them when another account takes the device.
//
// Sign-out (both kinds) calls forgetSession in the SignOutSlot::AvatarPictures step:
//
//   registry.put<qm::SignOutStep>(std::make_shared<qm::AvatarPictureSignOutStep>(pictures),
//                                 qm::signOutTag(qm::SignOutSlot::AvatarPictures), /*permanent=*/true);
//   cache->addDeviceClearer([pictures] { return pictures->clearDevice(); });
//
// Every load that started before a forget of its picture, or before a sign-out, fails with
// PictureCleared instead of filling a cache for a picture or an account that is gone.
//
// Failures: the HTTP client's (an answer without a body fails with an ApiException of kind
// Unknown carrying the answer), a StateError with the sentences below, PictureTooLargeToOpen,
// PictureCleared, and for clearDevice an AvatarFolderError. UI thread only, except the crop
// itself; the service must outlive its calls.
#include "app/core/session/sign_out_steps.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/model/admin_avatar_picture_dto.h"
#include "quillmere_api_client/model/admin_avatar_picture_page_dto.h"
#include "quillmere_api_client/model/avatar_picture_dto.h"
#include "quillmere_api_client/model/avatar_settings_dto.h"
#include "quillmere_api_client/model/my_avatar_pictures_dto.h"
#include "quillmere_api_client/model/user_profile.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace qm {

class AuthService;

// A square of a picture in source pixels, as chosen on the upload page.
struct CropSquare
{
    int left = 0;
    int top = 0;
    int side = 0;
    bool operator==(const CropSquare&) const = default;
};

// What the crop worker receives: nothing else is shared with it.
struct CropJob
{
    QByteArray bytes;
    int left = 0;
    int top = 0;
    int side = 0;
};

// What it gives back: the encoded square.
struct CroppedPicture
{
    QByteArray bytes;
    QString contentType; // "image/png" or "image/jpeg"
    int side = 0;        // width of the encoded square in pixels
};

// A load whose picture was forgotten, or whose account signed out, while it loaded.
class PictureCleared : public std::runtime_error
{
public:
    PictureCleared();
};

// pick() of a file above 15 MiB.
class PictureTooLargeToOpen : public std::runtime_error
{
public:
    explicit PictureTooLargeToOpen(qint64 bytes);
    qint64 bytes() const { return _bytes; }

private:
    qint64 _bytes;
};

// clearDevice() when a saved picture could not be deleted; path() is empty.
class AvatarFolderError : public std::runtime_error
{
public:
    AvatarFolderError();
    QString path() const { return {}; }
};

// The gallery picker: a local file the user chose, or nothing when cancelled. `maxDimension`
// is the largest width and height the picker should hand over when it can scale.
class AvatarImagePicker
{
public:
    virtual ~AvatarImagePicker() = default;
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> pickImage(int maxDimension) = 0;
};

// A plain HTTP client for the signed storage URLs: no token, no cache, no hooks. Failures are
// ApiExceptions (BadResponse with the answer, ConnectionError, ConnectionTimeout when no
// connection was made within the connect limit, ReceiveTimeout).
class AvatarStorageClient
{
public:
    static constexpr std::chrono::seconds connectTimeout{15};
    static constexpr std::chrono::seconds receiveTimeout{30};
    static constexpr std::chrono::seconds sendTimeout{60};

    virtual ~AvatarStorageClient() = default;
    // PUT of `bytes` in one piece with "content-type" and "content-length".
    [[nodiscard]] virtual QCoro::Task<> put(QUrl url, QByteArray bytes, QString contentType) = 0;
    // GET of the bytes at `url` (empty when the answer has none).
    [[nodiscard]] virtual QCoro::Task<QByteArray> get(QUrl url) = 0;
};

// The storage client on a QNetworkAccessManager of its own. Each request is abandoned when no
// connection is made within `connect` (the request has not gone out by then), on top of its
// transfer limit (`receive` for a GET, `send` for a PUT).
class NetworkAvatarStorageClient : public AvatarStorageClient
{
public:
    struct Limits
    {
        std::chrono::milliseconds connect = AvatarStorageClient::connectTimeout;
        std::chrono::milliseconds receive = AvatarStorageClient::receiveTimeout;
        std::chrono::milliseconds send = AvatarStorageClient::sendTimeout;
    };

    NetworkAvatarStorageClient();
    explicit NetworkAvatarStorageClient(Limits limits);
    ~NetworkAvatarStorageClient() override;
    [[nodiscard]] QCoro::Task<> put(QUrl url, QByteArray bytes, QString contentType) override;
    [[nodiscard]] QCoro::Task<QByteArray> get(QUrl url) override;

private:
    std::unique_ptr<QNetworkAccessManager> _manager;
    Limits _limits;
};

struct PictureBytesOptions
{
    bool persist = false; // keep the bytes in the picture folder too
};

class AvatarPictureService
{
public:
    static constexpr int pickMaxDimension = 4096;
    static constexpr qint64 pickMaxBytes = 15 * 1024 * 1024;   // 15,728,640
    static constexpr qint64 assumedMaxBytes = 2 * 1024 * 1024; // while maxBytes() is empty
    static constexpr int uploadMaxSide = 1024;
    static constexpr int jpegQuality = 88;
    static constexpr qint64 queuePageSize = 20;
    // The largest picture the crop decodes: room for a 40-megapixel photo and a margin.
    static constexpr int decodeLimitMegapixels = 64;
    static inline const QString folderName = QStringLiteral("avatar_pictures");
    static inline const QString pictureKind = QStringLiteral("PICTURE");
    static inline const QString noUploadTargetMessage =
        QStringLiteral("The server did not say where to put the picture.");
    static inline const QString emptyDownloadMessage = QStringLiteral("No picture came back.");
    // A signed address that is not https (plain http only to a loopback host in development
    // builds): nothing is sent to or read from it.
    static inline const QString unsafeAddressMessage =
        QStringLiteral("The server gave an address for the picture that is not secure.");

    using BytesOptions = PictureBytesOptions;

    // `folder`: the picture folder; empty means "avatar_pictures" in the application-support
    // folder (QStandardPaths::AppDataLocation), worked out on first use.
    AvatarPictureService(std::shared_ptr<AuthService> auth, std::shared_ptr<qm::api::UsersApi> users,
                         std::shared_ptr<AvatarImagePicker> picker,
                         std::shared_ptr<AvatarStorageClient> storage, QString folder = {});
    AvatarPictureService(const AvatarPictureService&) = delete;
    AvatarPictureService& operator=(const AvatarPictureService&) = delete;

    // The largest upload the server accepts, once mine() has reported a positive value; kept
    // across sign-out.
    std::optional<qint64> maxBytes() const { return _maxBytes; }

    // --- Picking, cropping, uploading
    // The picked file's bytes; nothing when cancelled; PictureTooLargeToOpen above 15 MiB.
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> pick();
    // Crops on a short-lived worker thread; nothing when the bytes are no picture.
    [[nodiscard]] QCoro::Task<std::optional<CroppedPicture>> crop(QByteArray bytes, CropSquare square);
    // The crop itself (any thread): upright by EXIF, square clamped inside the picture, at most
    // 1024 by 1024, no metadata, PNG when any pixel is not fully opaque else JPEG quality 88.
    static std::optional<CroppedPicture> cropInDart(const CropJob& job);
    // Begins the upload, PUTs the bytes to the signed URL, completes it.
    [[nodiscard]] QCoro::Task<qm::api::AvatarPictureDto> upload(CroppedPicture picture);
    [[nodiscard]] QCoro::Task<qm::api::AvatarPictureDto> status(QString pictureId);

    // --- The user's pictures
    [[nodiscard]] QCoro::Task<qm::api::MyAvatarPicturesDto> mine();
    // Puts the picture to use; the answer replaces AuthService's cached profile.
    [[nodiscard]] QCoro::Task<qm::api::UserProfile> use(QString pictureId);
    // Deletes the picture, forgets it, refreshes the cached profile (its failure ignored).
    [[nodiscard]] QCoro::Task<> remove(QString pictureId);

    // --- Staff and spaces
    [[nodiscard]] QCoro::Task<qm::api::AdminAvatarPicturePageDto> queue(qint64 page, QString status);
    [[nodiscard]] QCoro::Task<qm::api::AdminAvatarPictureDto> approve(QString pictureId);
    // Forgets the picture once the server accepted the rejection.
    [[nodiscard]] QCoro::Task<qm::api::AdminAvatarPictureDto> reject(QString pictureId, QString reason);
    [[nodiscard]] QCoro::Task<qm::api::AvatarSettingsDto> settings(QString spaceId);
    [[nodiscard]] QCoro::Task<qm::api::AvatarSettingsDto> setPicturesShown(QString spaceId, bool shown);

    // --- Bytes for display and clearing
    [[nodiscard]] QCoro::Task<QByteArray> pictureBytes(QString pictureId, QUrl pictureUrl,
                                                       BytesOptions options = {});
    void forget(const QString& pictureId);
    void forgetSession();
    // forgetSession, then deletes every file in the picture folder (sub-folders stay). Fails
    // with AvatarFolderError after the whole folder was tried when a file could not go.
    [[nodiscard]] QCoro::Task<> clearDevice();

    // Whether an id may name a picture file: 36 characters, hexadecimal digits or hyphens.
    static bool isFileId(const QString& pictureId);
    // The picture folder (worked out on first use, not created).
    QString folder();

private:
    struct Stamp
    {
        quint64 signOut = 0;
        quint64 generation = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stampOf(const QString& pictureId) const;
    // The picture's file path, or empty for ids of another shape; creates the folder when
    // `createFolder`.
    QString fileFor(const QString& pictureId, bool createFolder);

    std::shared_ptr<AuthService> _auth;
    std::shared_ptr<qm::api::UsersApi> _users;
    std::shared_ptr<AvatarImagePicker> _picker;
    std::shared_ptr<AvatarStorageClient> _storage;
    QString _folder;
    std::optional<qint64> _maxBytes;
    QHash<QString, QByteArray> _memory;
    quint64 _signOutStamp = 0;
    QHash<QString, quint64> _generations;
};

// The sign-out step of the service: forgetSession (nothing once the service is gone).
class AvatarPictureSignOutStep : public SignOutStep
{
public:
    explicit AvatarPictureSignOutStep(std::weak_ptr<AvatarPictureService> service)
        : _service(std::move(service))
    {}
    [[nodiscard]] QCoro::Task<> run(std::optional<QString> userId) override;

private:
    std::weak_ptr<AvatarPictureService> _service;
};

} // namespace qm
