#pragma once
// AvatarPictureUploadController: the picture upload page ("/home/account/profile/picture"). The
// user chooses a file, fits it into the circle, and the page crops, checks and uploads it, then
// waits for the service's automatic check. The page closes with `true` once a picture was
// uploaded and not refused, with "build" when the user would rather build an avatar, and with
// nothing when the user just goes back.
//
//   auto upload = std::make_shared<qm::AvatarPictureUploadController>(
//       qm::AvatarPictureUploadController::Deps::fromRegistry(&registry, navigator, &clock));
//   upload->choose();               // the picker; a picture that passes moves to the crop step
//   upload->fitted({10, 0, 400});   // what the cropper reports
//   upload->checkAndUpload();       // crop on a worker, size cap, face check, upload, poll
//
// Every failure ends as a sentence on the page, never a notice. Once the page closed, a running
// check stops at its next step and changes nothing (the controller's jobs end with it).
#include "app/core/organisation/people/avatar_picture_service.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/avatar_picture_dto.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QSize>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

class Clock;
class Navigator;
class PhoneFaceCheck;
class ServiceRegistry;

enum class PictureStep { choose, crop, checking, refused };

// The encoded picture's width and height, read from its header without decoding its pixels and
// upright by its EXIF orientation (a turned photo reports its turned size, as the crop sees
// it); none when the bytes are not a picture Qt can read.
std::optional<QSize> sizeOfPicture(const QByteArray& bytes);

class AvatarPictureUploadController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 openMaxBytes = AvatarPictureService::pickMaxBytes; // 15,728,640
    static constexpr qint64 maxPixels = 40'000'000;
    static constexpr int minSide = 170;
    static constexpr int minSquareSide = 128;
    static constexpr int maxPolls = 40;
    static constexpr std::chrono::milliseconds pollEvery{1500};

    static inline const QString buildAnswer = QStringLiteral("build");
    static inline const QString tooBigToOpenMessage =
        QStringLiteral("This picture is too big to open here. Choose one under 15 MB.");
    static inline const QString notAPictureMessage =
        QStringLiteral("We couldn't open this file as a picture. Try another.");
    static inline const QString tooSmallMessage = QStringLiteral(
        "This picture is too small to look clear. Choose one at least 170 pixels on its shortest side.");
    static inline const QString squareTooSmallMessage =
        QStringLiteral("The part inside the circle is too small to look clear. Zoom out a little.");
    static inline const QString faceFoundMessage = QStringLiteral("Our checker found a person's face in it. Your avatar can be a cartoon, a drawing or an "
                       "animal, but not a photo of a person.");
    static inline const QString faceFoundDeletedMessage = QStringLiteral("Our checker found a person's face in it. Your avatar can be a cartoon, a drawing or an "
                       "animal, but not a photo of a person. We've deleted the picture.");

    struct Deps
    {
        std::function<QCoro::Task<std::optional<QByteArray>>()> pick;
        std::function<QCoro::Task<std::optional<CroppedPicture>>(QByteArray, CropSquare)> crop;
        std::function<QCoro::Task<qm::api::AvatarPictureDto>(CroppedPicture)> upload;
        std::function<QCoro::Task<qm::api::AvatarPictureDto>(QString)> status;
        // The service's largest picture, once it said so.
        std::function<std::optional<qint64>()> maxBytes;
        std::shared_ptr<PhoneFaceCheck> faceCheck; // null: the device's own
        std::function<void(const QVariant&)> backWithResult;
        Clock* clock = nullptr;

        // AvatarPictureService of the registry, the navigator's back with a result.
        static Deps fromRegistry(ServiceRegistry* registry, Navigator* navigator, Clock* clock);
    };

    explicit AvatarPictureUploadController(Deps deps);

    Rx<PictureStep> step{PictureStep::choose};
    Rx<std::optional<QByteArray>> picture;
    Rx<std::optional<QSize>> pictureSize;
    Rx<std::optional<CropSquare>> square;
    Rx<std::optional<QString>> error;
    Rx<std::optional<QString>> refusal;
    Rx<bool> faceFound{false};
    Rx<std::optional<QByteArray>> preview;
    Rx<bool> busy{false};
    // The wait between polls of the check; replaceable (tests).
    std::function<QCoro::Task<>(std::chrono::milliseconds)> wait;

    void onClose() override { _closed = true; }

    void choose();
    void chooseAnother();
    void fitted(CropSquare square);
    void checkAndUpload();
    void buildInstead();

    QString tooBigWords() const;
    static QString tooBigWordsFor(qint64 bytes);
    static QString megabytes(qint64 bytes);
    static CropSquare centreSquare(QSize size);

private:
    [[nodiscard]] Job<> chooseJob();
    [[nodiscard]] Job<> checkJob(QByteArray bytes, CropSquare kept);
    void answer(const QVariant& result);

    Deps _deps;
    bool _closed = false;
};

} // namespace qm
