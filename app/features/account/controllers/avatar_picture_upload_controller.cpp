#include "app/features/account/controllers/avatar_picture_upload_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/platform/phone_face_check.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcPictureUpload, "AvatarPictureUploadController")

const QString kUploadChecking = QStringLiteral("CHECKING");
const QString kUploadUploading = QStringLiteral("UPLOADING");
const QString kUploadRefused = QStringLiteral("REFUSED");
const QString kUploadFaceFound = QStringLiteral("FACE_FOUND");
constexpr qint64 kUploadBytesPerMegabyte = 1024 * 1024;

bool uploadStillChecking(const qm::api::AvatarPictureDto& record)
{
    const QString status = record.status.value_or(QString());
    return status == kUploadChecking || status == kUploadUploading;
}

} // namespace

std::optional<QSize> sizeOfPicture(const QByteArray& bytes)
{
    QByteArray copy = bytes; // shared, not copied
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    if (!reader.canRead()) return std::nullopt;
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    // The crop turns the picture upright first; measure it the same way.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
    return size;
}

AvatarPictureUploadController::Deps
AvatarPictureUploadController::Deps::fromRegistry(ServiceRegistry* registry, Navigator* navigator,
                                                  Clock* clock)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto pictures = where.find<AvatarPictureService>();
    Deps deps;
    deps.pick = [pictures] { return pictures->pick(); };
    deps.crop = [pictures](QByteArray bytes, CropSquare square) {
        return pictures->crop(std::move(bytes), square);
    };
    deps.upload = [pictures](CroppedPicture cropped) { return pictures->upload(std::move(cropped)); };
    deps.status = [pictures](QString id) { return pictures->status(std::move(id)); };
    deps.maxBytes = [pictures] { return pictures->maxBytes(); };
    deps.backWithResult = [navigator](const QVariant& result) {
        NavigationService(navigator).backWithResult(result);
    };
    deps.clock = clock;
    return deps;
}

AvatarPictureUploadController::AvatarPictureUploadController(Deps deps) : _deps(std::move(deps))
{
    if (!_deps.faceCheck) _deps.faceCheck = PhoneFaceCheck::forThisDevice();
    Clock* clock = _deps.clock ? _deps.clock : &Clock::instance();
    wait = [clock](std::chrono::milliseconds delay) { return clock->sleep(delay); };
}

QString AvatarPictureUploadController::megabytes(qint64 bytes)
{
    const qint64 tenths = bytes * 10 / kUploadBytesPerMegabyte;
    QString text = QString::number(tenths / 10);
    if (tenths % 10 != 0) text += QLatin1Char('.') + QString::number(tenths % 10);
    return text;
}

QString AvatarPictureUploadController::tooBigWordsFor(qint64 bytes)
{
    return QStringLiteral("This picture is too big. Choose one under ") + megabytes(bytes) +
                          QStringLiteral(" MB.");
}

QString AvatarPictureUploadController::tooBigWords() const
{
    const std::optional<qint64> limit = _deps.maxBytes ? _deps.maxBytes() : std::nullopt;
    return tooBigWordsFor(limit.value_or(AvatarPictureService::assumedMaxBytes));
}

CropSquare AvatarPictureUploadController::centreSquare(QSize size)
{
    const int side = std::min(size.width(), size.height());
    return {(size.width() - side) / 2, (size.height() - side) / 2, side};
}

void AvatarPictureUploadController::answer(const QVariant& result)
{
    if (_closed || !_deps.backWithResult) return;
    _deps.backWithResult(result);
}

void AvatarPictureUploadController::choose()
{
    if (busy.peek()) return;
    error.set(std::nullopt);
    launch(chooseJob(), lcPictureUpload(), QStringLiteral("choosing a picture"));
}

Job<> AvatarPictureUploadController::chooseJob()
{
    std::optional<QByteArray> bytes;
    try {
        auto picking = _deps.pick();
        bytes = co_await std::move(picking);
    } catch (const PictureTooLargeToOpen&) {
        error.set(tooBigToOpenMessage);
        co_return;
    } catch (...) {
        error.set(notAPictureMessage);
        co_return;
    }
    if (!bytes) co_return; // cancelled

    std::optional<QString> problem;
    std::optional<QSize> size;
    if (bytes->size() > openMaxBytes) {
        problem = tooBigToOpenMessage;
    } else {
        size = sizeOfPicture(*bytes);
        if (!size)
            problem = notAPictureMessage;
        else if (qint64(size->width()) * size->height() > maxPixels)
            problem = tooBigToOpenMessage;
        else if (std::min(size->width(), size->height()) < minSide)
            problem = tooSmallMessage;
    }
    if (problem) {
        error.set(problem);
        step.set(PictureStep::choose);
        co_return;
    }
    picture.set(std::move(bytes));
    pictureSize.set(size);
    square.set(centreSquare(*size));
    refusal.set(std::nullopt);
    preview.set(std::nullopt);
    faceFound.set(false);
    step.set(PictureStep::crop);
}

void AvatarPictureUploadController::chooseAnother()
{
    step.set(PictureStep::choose);
    refusal.set(std::nullopt);
    preview.set(std::nullopt);
    faceFound.set(false);
    choose();
}

void AvatarPictureUploadController::fitted(CropSquare fit) { square.set(fit); }

void AvatarPictureUploadController::buildInstead() { answer(QVariant(buildAnswer)); }

void AvatarPictureUploadController::checkAndUpload()
{
    if (busy.peek() || !picture.peek() || !square.peek()) return;
    const CropSquare kept = *square.peek();
    if (kept.side < minSquareSide) {
        error.set(squareTooSmallMessage);
        return;
    }
    busy.set(true);
    error.set(std::nullopt);
    launch(checkJob(*picture.peek(), kept), lcPictureUpload(),
           QStringLiteral("checking and uploading a picture"));
}

Job<> AvatarPictureUploadController::checkJob(QByteArray bytes, CropSquare kept)
{
    try {
        auto cropping = _deps.crop(bytes, kept);
        const std::optional<CroppedPicture> cropped = co_await std::move(cropping);
        if (!cropped) {
            error.set(notAPictureMessage);
            busy.set(false);
            co_return;
        }
        const qint64 limit = (_deps.maxBytes ? _deps.maxBytes() : std::nullopt)
                                 .value_or(AvatarPictureService::assumedMaxBytes);
        if (cropped->bytes.size() > limit) {
            error.set(tooBigWords());
            busy.set(false);
            co_return;
        }
        preview.set(cropped->bytes);

        if (_deps.faceCheck->canCheck()) {
            auto looking = _deps.faceCheck->findsFace(cropped->bytes);
            const bool face = co_await std::move(looking);
            if (face) {
                faceFound.set(true);
                refusal.set(faceFoundMessage);
                step.set(PictureStep::refused);
                busy.set(false);
                co_return;
            }
        }

        step.set(PictureStep::checking);
        auto sending = _deps.upload(*cropped);
        qm::api::AvatarPictureDto record = co_await std::move(sending);
        for (int polls = 0; uploadStillChecking(record) && polls < maxPolls; ++polls) {
            auto pause = wait(pollEvery);
            co_await std::move(pause); // a closed page stops here for good
            auto asking = _deps.status(record.pictureId.value_or(QString()));
            record = co_await std::move(asking);
        }

        if (record.status.value_or(QString()) == kUploadRefused) {
            const bool face = record.refusalCode.value_or(QString()) == kUploadFaceFound;
            faceFound.set(face);
            refusal.set(face ? faceFoundDeletedMessage : record.message.value_or(notAPictureMessage));
            step.set(PictureStep::refused);
            busy.set(false);
            co_return;
        }
        busy.set(false);
        answer(QVariant(true)); // last: closing the page closes this controller
        co_return;
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        step.set(PictureStep::crop);
    }
    busy.set(false);
}

} // namespace qm
