// The picture upload page's rules over fake service calls and a fake clock: reading a picture's
// size (a turned photo included), the size rules of choosing, the cropper's geometry, the size
// cap of the cropped picture, the refusals, the polling of the check and closing meanwhile.
#include "app/core/organisation/people/avatar_picture_service.h"
#include "app/core/platform/phone_face_check.h"
#include "app/features/account/controllers/avatar_picture_upload_controller.h"
#include "app/features/account/views/avatar_cropper.h"
#include "avatar_test_support.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "qt_printers.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace std::chrono_literals;
using qm::AvatarPictureUploadController;
using qm::CropperGeometry;
using qm::CropSquare;
using qm::PictureStep;
using qm::test::avatars::failingTask;
using qm::test::avatars::readyTask;
using qm::test::avatars::settle;

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xFF3366AA));
    return encoded(image, "png");
}

// Only the header of a 24-bit BMP: enough for its size, without the pixels of a huge picture.
QByteArray bmpHeaderOf(int width, int height)
{
    QByteArray bytes(54, '\0');
    auto put32 = [&bytes](int at, quint32 v) { qToLittleEndian<quint32>(v, bytes.data() + at); };
    auto put16 = [&bytes](int at, quint16 v) { qToLittleEndian<quint16>(v, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54 + quint32(width) * 3 * quint32(height));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);
    put16(28, 24);
    return bytes;
}

// A JPEG stored 400 x 200 (left half red, right half blue) whose EXIF orientation 6 turns it
// upright to 200 x 400 (red on top, blue below).
QByteArray turnedJpeg()
{
    QImage stored(400, 200, QImage::Format_RGB32);
    QPainter painter(&stored);
    painter.fillRect(0, 0, 200, 200, Qt::red);
    painter.fillRect(200, 0, 200, 200, Qt::blue);
    painter.end();
    QByteArray jpeg = encoded(stored, "jpeg");
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112) = 6.
    QByteArray tiff = QByteArray::fromHex("4d4d002a00000008"
                                          "0001"
                                          "011200030000000100060000"
                                          "00000000");
    QByteArray app1 = QByteArray::fromHex("ffe1");
    const quint16 length = quint16(2 + 6 + tiff.size());
    app1.append(char(length >> 8)).append(char(length & 0xff));
    app1.append(QByteArray("Exif\0\0", 6)).append(tiff);
    jpeg.insert(2, app1); // right after the start-of-image marker
    return jpeg;
}

qm::api::AvatarPictureDto record(const char* status, std::optional<QString> code = std::nullopt,
                                 std::optional<QString> message = std::nullopt)
{
    qm::api::AvatarPictureDto dto;
    dto.pictureId = QStringLiteral("pic-1");
    dto.status = QString::fromLatin1(status);
    dto.refusalCode = std::move(code);
    dto.message = std::move(message);
    return dto;
}

class FaceEverywhere : public qm::PhoneFaceCheck
{
public:
    bool canCheck() const override { return true; }
    QCoro::Task<bool> findsFace(QByteArray) override { co_return true; }
};

struct FakePictures
{
    std::optional<QByteArray> picked;
    bool pickTooLarge = false;
    std::optional<qint64> maxBytes;
    qint64 croppedSize = 50'000;
    bool failUpload = false;
    std::deque<qm::api::AvatarPictureDto> statuses; // the upload's answer, then each poll's
    int uploads = 0;
    int polls = 0;
    std::vector<CropSquare> crops;
    std::vector<QVariant> results;
};

QCoro::Task<std::optional<QByteArray>> pickedTask(std::shared_ptr<FakePictures> f)
{
    if (f->pickTooLarge) throw qm::PictureTooLargeToOpen(16'000'000);
    co_return f->picked;
}

class UploadRig
{
public:
    explicit UploadRig(std::shared_ptr<qm::PhoneFaceCheck> faces = nullptr) : _override(clock)
    {
        auto f = fake;
        deps.pick = [f] { return pickedTask(f); };
        deps.crop = [f](QByteArray, CropSquare square) {
            f->crops.push_back(square);
            return readyTask(std::optional<qm::CroppedPicture>(
                qm::CroppedPicture{QByteArray(int(f->croppedSize), 'x'), QStringLiteral("image/jpeg"), 512}));
        };
        deps.upload = [f](qm::CroppedPicture) {
            ++f->uploads;
            if (f->failUpload) return failingTask<qm::api::AvatarPictureDto>("storage down");
            auto answer = f->statuses.front();
            if (f->statuses.size() > 1) f->statuses.pop_front();
            return readyTask(answer);
        };
        deps.status = [f](QString) {
            ++f->polls;
            auto answer = f->statuses.front();
            if (f->statuses.size() > 1) f->statuses.pop_front();
            return readyTask(answer);
        };
        deps.maxBytes = [f] { return f->maxBytes; };
        deps.faceCheck = faces ? faces : std::make_shared<qm::NoPhoneFaceCheck>();
        deps.backWithResult = [f](const QVariant& result) { f->results.push_back(result); };
        deps.clock = &clock;
    }

    AvatarPictureUploadController& open()
    {
        upload = registry.put(std::make_shared<AvatarPictureUploadController>(deps));
        return *upload;
    }
    void close()
    {
        registry.remove<AvatarPictureUploadController>({}, true);
        settle();
    }
    // Chooses a picture of this size and lands in the crop step.
    void chooseGood(int width = 800, int height = 600)
    {
        fake->picked = pngOf(width, height);
        upload->choose();
        settle();
    }

    qm::FakeClock clock;
    qm::ServiceRegistry registry;
    std::shared_ptr<FakePictures> fake = std::make_shared<FakePictures>();
    AvatarPictureUploadController::Deps deps;
    std::shared_ptr<AvatarPictureUploadController> upload;

private:
    qm::ScopedClockOverride _override;
};

} // namespace

TEST(PictureSize, ReadsTheHeaderAndTurnsWithTheExifOrientation)
{
    EXPECT_EQ(qm::sizeOfPicture(pngOf(169, 400)), QSize(169, 400));
    EXPECT_EQ(qm::sizeOfPicture(bmpHeaderOf(6000, 7000)), QSize(6000, 7000));
    EXPECT_EQ(qm::sizeOfPicture(turnedJpeg()), QSize(200, 400));
    EXPECT_FALSE(qm::sizeOfPicture(QByteArray("not a picture at all")).has_value());
    EXPECT_FALSE(qm::sizeOfPicture(QByteArray()).has_value());
}

TEST(PictureSize, TheCropCutsTheTurnedPhotoWhereTheCropperMeasuredIt)
{
    const QByteArray photo = turnedJpeg();
    const QSize upright = *qm::sizeOfPicture(photo);
    // The lower square of the upright picture is the blue half.
    const auto cropped =
        qm::AvatarPictureService::cropInDart({photo, 0, upright.height() - upright.width(), upright.width()});
    ASSERT_TRUE(cropped.has_value());
    const QImage square = QImage::fromData(cropped->bytes);
    ASSERT_EQ(square.size(), QSize(200, 200));
    const QColor middle = square.pixelColor(100, 100);
    EXPECT_GT(middle.blue(), 200);
    EXPECT_LT(middle.red(), 60);
}

TEST(PictureChoose, TheSizeRulesOfAChosenFile)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool tooLargeToOpen;
        std::optional<QString> error;
    };
    const std::vector<Case> cases{
        {"16 MB from the picker", {}, true, AvatarPictureUploadController::tooBigToOpenMessage},
        {"16 MB in hand", QByteArray(16 * 1024 * 1024, 'x'), false,
         AvatarPictureUploadController::tooBigToOpenMessage},
        {"42 million pixels", bmpHeaderOf(6000, 7000), false,
         AvatarPictureUploadController::tooBigToOpenMessage},
        {"169 by 400", pngOf(169, 400), false, AvatarPictureUploadController::tooSmallMessage},
        {"not a picture", QByteArray("hello"), false, AvatarPictureUploadController::notAPictureMessage},
        {"170 by 170", pngOf(170, 170), false, std::nullopt},
    };
    for (const Case& c : cases) {
        UploadRig rig;
        auto& upload = rig.open();
        rig.fake->picked = c.bytes;
        rig.fake->pickTooLarge = c.tooLargeToOpen;
        upload.choose();
        settle();
        EXPECT_EQ(upload.error(), c.error) << c.name;
        EXPECT_EQ(upload.step(), c.error ? PictureStep::choose : PictureStep::crop) << c.name;
        if (!c.error) {
            EXPECT_EQ(upload.pictureSize(), QSize(170, 170));
            EXPECT_EQ(upload.square(), (CropSquare{0, 0, 170}));
        }
    }
}

TEST(PictureChoose, CancellingChangesNothingAndTheCentreSquareIsTheLargest)
{
    UploadRig rig;
    auto& upload = rig.open();
    rig.chooseGood(801, 600);
    EXPECT_EQ(upload.square(), (CropSquare{100, 0, 600}));
    rig.fake->picked.reset(); // cancelled
    upload.choose();
    settle();
    EXPECT_EQ(upload.step(), PictureStep::crop);
    EXPECT_EQ(upload.pictureSize(), QSize(801, 600));
    EXPECT_EQ(AvatarPictureUploadController::centreSquare({600, 901}), (CropSquare{0, 150, 600}));
}

TEST(CropperGeometry, SizeRulesAtEveryZoom)
{
    const qreal w = 320;
    // 170 x 170: the circle keeps 129 source pixels at zoom 1, and barely any zoom is left
    // (170 x 0.76 / 128) before it would keep fewer than 128.
    EXPECT_DOUBLE_EQ(CropperGeometry::maxZoom({170, 170}), 1.009375);
    EXPECT_EQ(CropperGeometry::report(w, {170, 170}, 1, CropperGeometry::centred(w, {170, 170})),
              (CropSquare{20, 20, 129}));
    EXPECT_EQ(CropperGeometry::report(w, {170, 170}, CropperGeometry::maxZoom({170, 170}), {0, 0}).side, 128);
    // 2000 x 1000: zoom up to 5.9375, where the circle covers 128 source pixels.
    const QSize wide{2000, 1000};
    EXPECT_DOUBLE_EQ(CropperGeometry::maxZoom(wide), 5.9375);
    const QPointF start = CropperGeometry::centred(w, wide);
    EXPECT_EQ(CropperGeometry::report(w, wide, 1, start), (CropSquare{620, 120, 760}));
    const qreal z = CropperGeometry::maxZoom(wide);
    const QPointF zoomed =
        CropperGeometry::clamped(w, wide, z, QPointF(w / 2, w / 2) - (QPointF(w / 2, w / 2) - start) * z);
    EXPECT_EQ(CropperGeometry::report(w, wide, z, zoomed).side, 128);
    EXPECT_EQ(CropperGeometry::report(w, wide, z, zoomed).left, 936);
    // The zoom is kept between 1 and 8.
    EXPECT_EQ(CropperGeometry::maxZoom({100, 100}), 1.0);
    EXPECT_EQ(CropperGeometry::maxZoom({4000, 4000}), 8.0);
    // Panning stops at the margin: the circle never leaves the picture.
    const QPointF far = CropperGeometry::clamped(w, wide, 1, {500, 500});
    EXPECT_EQ(CropperGeometry::report(w, wide, 1, far), (CropSquare{0, 0, 760}));
}

TEST(CropperGeometry, TheWidgetReportsAfterItsFirstFrameAndAfterAZoom)
{
    std::vector<CropSquare> reports;
    qm::AvatarCropper cropper(pngOf(2000, 1000), {2000, 1000},
                              [&reports](CropSquare s) { reports.push_back(s); });
    cropper.resize(400, 400);
    cropper.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cropper));
    cropper.repaint();
    settle();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (CropSquare{620, 120, 760}));
    for (int i = 0; i < 40; ++i)
        cropper.moveBy({}, 1.25);
    EXPECT_DOUBLE_EQ(cropper.zoom(), 5.9375);
    EXPECT_EQ(reports.back().side, 128);
}

TEST(PictureUpload, TheCroppedPictureMustFitTheServicesLimit)
{
    for (const auto& [limit, uploads, error] :
         std::vector<std::tuple<std::optional<qint64>, int, std::optional<QString>>>{
             {std::nullopt, 0, QStringLiteral("This picture is too big. Choose one under 2 MB.")},
              {3'000'000, 1, std::nullopt},
         }) {
        UploadRig rig;
        auto& upload = rig.open();
        rig.fake->maxBytes = limit;
        rig.fake->croppedSize = 2'200'000;
        rig.fake->statuses = {record("PENDING_REVIEW")};
        rig.chooseGood();
        upload.checkAndUpload();
        settle();
        EXPECT_EQ(rig.fake->uploads, uploads);
        EXPECT_EQ(upload.error(), error);
    }
    EXPECT_EQ(AvatarPictureUploadController::megabytes(2'097'152), QStringLiteral("2"));
    EXPECT_EQ(AvatarPictureUploadController::megabytes(1'572'864), QStringLiteral("1.5"));
    EXPECT_EQ(AvatarPictureUploadController::megabytes(3'000'000), QStringLiteral("2.8"));
}

TEST(PictureUpload, ASquareUnder128PixelsIsRefusedBeforeAnyCrop)
{
    UploadRig rig;
    auto& upload = rig.open();
    rig.chooseGood();
    upload.fitted({10, 10, 127});
    upload.checkAndUpload();
    settle();
    EXPECT_EQ(upload.error(), AvatarPictureUploadController::squareTooSmallMessage);
    EXPECT_TRUE(rig.fake->crops.empty());
    upload.fitted({10, 10, 128});
    rig.fake->statuses = {record("PENDING_REVIEW")};
    upload.checkAndUpload();
    settle();
    EXPECT_EQ(rig.fake->crops.back(), (CropSquare{10, 10, 128}));
    EXPECT_EQ(rig.fake->results, std::vector<QVariant>{QVariant(true)});
}

TEST(PictureUpload, TheServicesRefusals)
{
    struct Case
    {
        qm::api::AvatarPictureDto answer;
        QString refusal;
        bool face;
    };
    const std::vector<Case> cases{
        {record("REFUSED", QStringLiteral("FACE_FOUND")),
                AvatarPictureUploadController::faceFoundDeletedMessage, true},
         {record("REFUSED", QStringLiteral("BLURRY")), AvatarPictureUploadController::notAPictureMessage,
                 false},
          {record("REFUSED", QStringLiteral("BLURRY"), QStringLiteral("Too blurry.")),
                  QStringLiteral("Too blurry."), false},
          };
    for (const Case& c : cases) {
        UploadRig rig;
        auto& upload = rig.open();
        rig.fake->statuses = {record("CHECKING"), c.answer};
        rig.chooseGood();
        upload.checkAndUpload();
        settle();
        EXPECT_EQ(upload.step(), PictureStep::checking);
        rig.clock.advance(1500ms);
        settle();
        EXPECT_EQ(upload.step(), PictureStep::refused);
        EXPECT_EQ(upload.refusal(), c.refusal);
        EXPECT_EQ(upload.faceFound(), c.face);
        EXPECT_TRUE(upload.preview().has_value());
        EXPECT_TRUE(rig.fake->results.empty());
        EXPECT_FALSE(upload.busy());

        upload.chooseAnother(); // back to choosing, the picker opens again
        settle();
        EXPECT_FALSE(upload.refusal().has_value());
        EXPECT_FALSE(upload.faceFound());
    }
}

TEST(PictureUpload, TheDevicesFaceCheckRefusesBeforeUploading)
{
    UploadRig rig(std::make_shared<FaceEverywhere>());
    auto& upload = rig.open();
    rig.chooseGood();
    upload.checkAndUpload();
    settle();
    EXPECT_EQ(upload.step(), PictureStep::refused);
    EXPECT_EQ(upload.refusal(), AvatarPictureUploadController::faceFoundMessage);
    EXPECT_TRUE(upload.faceFound());
    EXPECT_EQ(rig.fake->uploads, 0);
}

TEST(PictureUpload, AStillRunningCheckAfterFortyPollsClosesWithTrue)
{
    UploadRig rig;
    auto& upload = rig.open();
    rig.fake->statuses = {record("UPLOADING"), record("CHECKING")};
    rig.chooseGood();
    upload.checkAndUpload();
    settle();
    for (int i = 0; i < 39; ++i) {
        rig.clock.advance(1500ms);
        settle();
    }
    EXPECT_EQ(rig.fake->polls, 39);
    EXPECT_TRUE(rig.fake->results.empty());
    rig.clock.advance(1500ms);
    settle();
    EXPECT_EQ(rig.fake->polls, 40);
    EXPECT_EQ(rig.fake->results, std::vector<QVariant>{QVariant(true)});
    rig.clock.advance(15s);
    settle();
    EXPECT_EQ(rig.fake->polls, 40);
}

TEST(PictureUpload, ClosingThePageWhileItChecksGivesNoAnswer)
{
    UploadRig rig;
    auto& upload = rig.open();
    rig.fake->statuses = {record("CHECKING"), record("PENDING_REVIEW")};
    rig.chooseGood();
    upload.checkAndUpload();
    settle();
    rig.close();
    rig.clock.advance(3s);
    settle();
    EXPECT_EQ(rig.fake->polls, 0);
    EXPECT_TRUE(rig.fake->results.empty());
    EXPECT_EQ(upload.step(), PictureStep::checking);
}

TEST(PictureUpload, AFailedUploadGoesBackToTheCropWithTheSameSquare)
{
    UploadRig rig;
    auto& upload = rig.open();
    rig.chooseGood();
    upload.fitted({40, 30, 300});
    rig.fake->failUpload = true;
    upload.checkAndUpload();
    settle();
    EXPECT_EQ(upload.step(), PictureStep::crop);
    EXPECT_TRUE(upload.error().has_value());
    EXPECT_EQ(upload.square(), (CropSquare{40, 30, 300}));
    EXPECT_FALSE(upload.busy());

    rig.fake->failUpload = false;
    rig.fake->statuses = {record("APPROVED")};
    upload.checkAndUpload();
    settle();
    EXPECT_EQ(rig.fake->results, std::vector<QVariant>{QVariant(true)});
}

TEST(PictureUpload, BuildingInsteadAnswersBuild)
{
    UploadRig rig;
    auto& upload = rig.open();
    upload.buildInstead();
    EXPECT_EQ(rig.fake->results, std::vector<QVariant>{QVariant(QStringLiteral("build"))});
}
