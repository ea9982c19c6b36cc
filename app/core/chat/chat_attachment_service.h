#pragma once
// ChatAttachmentService: the pictures of chat messages. It shrinks a picture the user picks,
// drops or pastes (on a short-lived worker: decoded, at most 1600 pixels on the longer side,
// flattened on white, re-encoded so no EXIF or GPS data leaves the device), uploads it to the
// signed address the server hands out, and downloads and caches received pictures in
// "chat_pictures" under the application-support folder.
//
//   auto picked = co_await attachments->fromFile(path);          // none: not a picture
//   QString id = co_await attachments->upload(channelId, *picked);
//   std::optional<QString> file = co_await attachments->fileFor(channelId, attachmentId);
//
// Cache file names are "<channel>__<attachment>" from server ids: an id made only of letters,
// digits, "-" and "_" is used as it is, any other is replaced by its SHA-256 in hex, so no id
// can leave the folder. Files are written with QSaveFile (whole or not at all); downloads are
// capped at maxDownloadBytes. File bytes never pass through the API client: uploads and
// downloads use a plain QNetworkAccessManager without the application's hooks.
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
    static inline const QString folderName = QStringLiteral("chat_pictures");

    // How a picture is picked; none: the platform's file dialog (camera: not available).
    using Picker = std::function<QCoro::Task<std::optional<QByteArray>>(bool fromCamera)>;

    struct Options
    {
        // The cache folder; none: "chat_pictures" under the application-support folder.
        QString cacheDir;
        Picker picker;
        qint64 maxDownloadBytes = kMaxDownloadBytes;
    };

    explicit ChatAttachmentService(std::shared_ptr<qm::api::ChatApi> api);
    ChatAttachmentService(std::shared_ptr<qm::api::ChatApi> api, Options options);
    ~ChatAttachmentService();

    [[nodiscard]] QCoro::Task<std::optional<PickedPicture>> pick(bool fromCamera);
    [[nodiscard]] QCoro::Task<std::optional<PickedPicture>> fromFile(QString path);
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

    std::shared_ptr<qm::api::ChatApi> _api;
    Options _options;
    std::unique_ptr<QNetworkAccessManager> _network;
};

} // namespace qm
