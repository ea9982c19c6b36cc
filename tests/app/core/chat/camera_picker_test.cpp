// Taking a photo: the resolution asked of a camera, the shrink of a large frame, the camera
// sheet over a fake camera (preview, take, retake, use, cancel, failures, cameras plugged in and
// out while it is open, the chooser), and the desktop's own cameras through the camera module.
#include "app/core/chat/chat_attachment_service.h"
#include "app/core/platform/camera_picker.h"
#include "app/core/platform/camera_sheet.h"
#include "fake_camera_source.h"
#include "screen_harness.h"
#include "task_probe.h"

#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_dropdown.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The desktop's media module walks GStreamer's device providers, whose libraries are built
// without frame pointers: what they keep shows whose it is only through the slow unwinder, and
// tests/sanitize/lsan.supp names it by those frames.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif

using namespace Qt::StringLiterals;
using qm::CameraSheet;
using qm::SheetCameraPicker;
using qm::test::FakeCameraSource;

namespace {

QSize shotSizeOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

TEST(CameraResolution, TheLargestThatFitsIn1600ElseTheSmallest)
{
    struct Case
    {
        const char* what;
        std::vector<QSize> offered;
        QSize asked;
    };
    const std::vector<Case> cases{
        {"a webcam's usual list", {{640, 480}, {1280, 720}, {1920, 1080}, {320, 240}}, {1280, 720}},
        {"exactly 1600 on a side fits", {{1600, 1200}, {2048, 1536}, {1024, 768}}, {1600, 1200}},
        {"more pixels, but too tall", {{1200, 1700}, {1280, 960}}, {1280, 960}},
        {"two as large: the wider", {{1200, 1600}, {1600, 1200}}, {1600, 1200}},
        {"nothing fits: the smallest", {{3840, 2160}, {1920, 1920}, {2592, 1944}}, {1920, 1920}},
        {"empty sizes are skipped", {{0, 0}, {800, 600}}, {800, 600}},
        {"nothing offered", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetCameraPicker::resolutionFor(c.offered), c.asked) << c.what;
}

// A camera's frame larger than a picture is sent comes out at 1600 on its longer side, as JPEG,
// from the picker and again through the attachment service's shrink; the bytes name no camera.
TEST(CameraPhoto, ALargeFrameIsShrunkTo1600AsAJpeg)
{
    const QImage frame = FakeCameraSource::picture(QSize(4000, 3000), QColor(40, 120, 200));
    const QByteArray bytes = SheetCameraPicker::encodePhoto(frame);
    EXPECT_EQ(shotSizeOf(bytes), QSize(1600, 1200));
    EXPECT_EQ(qm::ChatAttachmentService::mimeOf(bytes), u"image/jpeg"_s);
    const QImage portrait = FakeCameraSource::picture(QSize(1080, 1920), Qt::darkGreen);
    EXPECT_EQ(shotSizeOf(SheetCameraPicker::encodePhoto(portrait)), QSize(900, 1600));
    const QImage small = FakeCameraSource::picture(QSize(640, 480), Qt::darkRed);
    EXPECT_EQ(shotSizeOf(SheetCameraPicker::encodePhoto(small)), QSize(640, 480)) << "a small one keeps its size";
    EXPECT_TRUE(SheetCameraPicker::encodePhoto(QImage()).isEmpty());

    const auto shrunk = qm::ChatAttachmentService::shrinkOnWorker(bytes);
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shotSizeOf(*shrunk), QSize(1600, 1200));
}

// The camera sheet opened as the chat opens it, over a page of the harness's window.
class CameraSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto source = std::make_shared<FakeCameraSource>();
        cameras = source.get();
        made = std::make_shared<int>(0);
        picker = std::make_shared<SheetCameraPicker>(FakeCameraSource::maker(source, made));
        screen.setRoutes({qm::RouteEntry{.pattern = u"/blank"_s,
                                         .binding = nullptr,
                                         .view = [](const qm::RouteContext&) { return new QWidget; },
                                         .guards = {}}});
        ASSERT_TRUE(screen.open(u"/blank"_s));
    }

    void TearDown() override
    {
        if (auto* layer = qm::OverlayLayer::current()) layer->dismissAll();
        screen.settle();
    }

    // Opens the sheet and waits for it.
    std::shared_ptr<qm::testing::TaskProbe<std::optional<QByteArray>>> open()
    {
        auto probe = qm::testing::watch(picker->takePhoto());
        sheet = screen.waitFor<CameraSheet>(u"cameraSheet"_s);
        return probe;
    }

    QString previewText() const { return sheet->findChild<qm::CameraPreview*>()->text(); }
    const QImage& previewFrame() const { return sheet->findChild<qm::CameraPreview*>()->frame(); }
    qm::QMButton* button(const QString& name) const { return sheet->findChild<qm::QMButton*>(name); }
    bool shows(const QString& name) const { return screen.find(name) != nullptr; }
    bool waitForState(CameraSheet::State state)
    {
        return screen.waitUntil([&] { return sheet && sheet->state() == state; });
    }
    // A new stream open on the device (after `before` opens).
    bool waitForStreamOn(const QString& id, std::size_t before)
    {
        return screen.waitUntil([&] {
            return cameras->opened().size() > before && cameras->opened().back().deviceId == id &&
                   cameras->stream();
        });
    }

    qm::test::ScreenHarness screen{qm::test::ScreenHarnessOptions{.demoData = false}};
    FakeCameraSource* cameras = nullptr;
    std::shared_ptr<int> made;
    std::shared_ptr<SheetCameraPicker> picker;
    QPointer<CameraSheet> sheet;
};

TEST_F(CameraSheetTest, ThePreviewShowsThenAPhotoIsTakenRetakenAndUsed)
{
    cameras->plug(FakeCameraSource::camera(u"usb"_s, u"USB Camera"_s, false, {{640, 480}, {2592, 1944}}));
    cameras->plug(FakeCameraSource::camera(u"built-in"_s, u"Integrated Camera"_s, true));
    EXPECT_EQ(*made, 0) << "nothing is loaded before the first question";
    ASSERT_TRUE(picker->cameraPresent().peek());
    EXPECT_EQ(*made, 1);

    auto taken = open();
    ASSERT_TRUE(sheet);
    // The default camera first, at the largest resolution within 1600 × 1600.
    ASSERT_TRUE(waitForStreamOn(u"built-in"_s, 0));
    EXPECT_EQ(cameras->opened().back().resolution, QSize(1280, 720));
    EXPECT_EQ(sheet->state(), CameraSheet::State::starting);
    EXPECT_EQ(previewText(), CameraSheet::kStarting);
    EXPECT_FALSE(button(u"cameraTake"_s)->isEnabled()) << "nothing to take before the first frame";
    EXPECT_FALSE(shows(u"cameraUse"_s));

    const QImage first = FakeCameraSource::picture(QSize(1280, 720), QColor(30, 110, 190));
    cameras->stream()->frame(first);
    ASSERT_TRUE(waitForState(CameraSheet::State::live));
    EXPECT_EQ(previewFrame(), first);
    EXPECT_TRUE(previewText().isEmpty());
    ASSERT_TRUE(screen.waitForEnabled(u"cameraTake"_s));

    // Take: the camera is asked once; its photo shows as the still and the camera stops.
    ASSERT_TRUE(screen.click(u"cameraTake"_s));
    EXPECT_EQ(sheet->state(), CameraSheet::State::taking);
    EXPECT_EQ(cameras->stream()->captureAsks, 1);
    EXPECT_TRUE(button(u"cameraTake"_s)->busy());
    cameras->stream()->frame(FakeCameraSource::picture(QSize(1280, 720), Qt::black));
    EXPECT_EQ(previewFrame(), first) << "the preview holds the moment of the shot";
    const QImage shot1 = FakeCameraSource::picture(QSize(1280, 720), QColor(200, 60, 40));
    cameras->stream()->photo(shot1);
    ASSERT_TRUE(waitForState(CameraSheet::State::taken));
    EXPECT_EQ(previewFrame(), shot1);
    ASSERT_TRUE(screen.waitUntil([&] { return cameras->stream() == nullptr; }))
        << "the camera stops after the shot";
    EXPECT_TRUE(shows(u"cameraUse"_s));
    EXPECT_TRUE(shows(u"cameraRetake"_s));
    EXPECT_FALSE(shows(u"cameraTake"_s));
    EXPECT_FALSE(taken->done);

    // Retake: the same camera starts again; the second photo is the one used.
    ASSERT_TRUE(screen.click(u"cameraRetake"_s));
    ASSERT_TRUE(waitForStreamOn(u"built-in"_s, 1));
    EXPECT_EQ(sheet->state(), CameraSheet::State::starting);
    EXPECT_FALSE(shows(u"cameraUse"_s));
    cameras->stream()->frame(first);
    ASSERT_TRUE(screen.waitForEnabled(u"cameraTake"_s));
    ASSERT_TRUE(screen.click(u"cameraTake"_s));
    const QImage shot2 = FakeCameraSource::picture(QSize(1280, 720), QColor(60, 160, 80));
    cameras->stream()->photo(shot2);
    ASSERT_TRUE(waitForState(CameraSheet::State::taken));
    ASSERT_TRUE(screen.click(u"cameraUse"_s));

    ASSERT_TRUE(screen.waitUntil([&] { return taken->done; }));
    ASSERT_TRUE(taken->succeeded());
    ASSERT_TRUE(taken->value->has_value());
    const QImage used = QImage::fromData(**taken->value);
    EXPECT_EQ(used.size(), QSize(1280, 720));
    EXPECT_EQ(qm::ChatAttachmentService::mimeOf(**taken->value), u"image/jpeg"_s);
    const QRgb corner = used.pixel(8, 8);
    EXPECT_NEAR(qGreen(corner), 160, 12) << "the retaken photo, not the first";
    EXPECT_NEAR(qRed(corner), 60, 12);
    EXPECT_FALSE(screen.find(u"cameraSheet"_s));
    EXPECT_EQ(cameras->stream(), nullptr);
}

// Cancel, Escape, and a still left unused all answer none; the camera stops each time.
TEST_F(CameraSheetTest, CancelAndEscapeAnswerNoneAndStopTheCamera)
{
    cameras->plug(FakeCameraSource::camera(u"cam"_s, u"Camera"_s, true));
    for (const bool escape : {false, true}) {
        auto taken = open();
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(screen.waitUntil([&] { return cameras->stream() != nullptr; }));
        cameras->stream()->frame(FakeCameraSource::picture(QSize(640, 480), Qt::gray));
        ASSERT_TRUE(screen.waitForEnabled(u"cameraTake"_s));
        if (escape) {
            ASSERT_TRUE(screen.click(u"cameraTake"_s));
            cameras->stream()->photo(FakeCameraSource::picture(QSize(640, 480), Qt::gray));
            ASSERT_TRUE(waitForState(CameraSheet::State::taken));
            QTest::keyClick(sheet, Qt::Key_Escape);
        } else {
            ASSERT_TRUE(screen.click(u"cameraCancel"_s));
        }
        ASSERT_TRUE(screen.waitUntil([&] { return taken->done; })) << (escape ? "escape" : "cancel");
        ASSERT_TRUE(taken->succeeded());
        EXPECT_FALSE(taken->value->has_value()) << (escape ? "escape" : "cancel");
        EXPECT_TRUE(
            screen.waitUntil([&] { return cameras->stream() == nullptr && !screen.find(u"cameraSheet"_s); }));
    }
}

// A camera that fails (busy, refused, or that cannot be opened) ends the sheet with a
// CameraError; so does one that gives an empty photo. Failures of a stream already replaced are
// not the sheet's any more.
TEST_F(CameraSheetTest, ACameraThatFailsEndsWithACameraError)
{
    cameras->plug(FakeCameraSource::camera(u"cam"_s, u"Camera"_s, true));
    struct Case
    {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases{
        {"busy before the first frame", [&] { cameras->stream()->fail(u"device busy"_s); }},
        {"refused after frames",
         [&] {
             cameras->stream()->frame(FakeCameraSource::picture(QSize(640, 480), Qt::gray));
             cameras->stream()->fail(u"permission denied"_s);
         }},
        {"an empty photo",
         [&] {
             cameras->stream()->frame(FakeCameraSource::picture(QSize(640, 480), Qt::gray));
             ASSERT_TRUE(screen.waitForEnabled(u"cameraTake"_s));
             sheet->take();
             cameras->stream()->photo(QImage());
         }},
    };
    for (const Case& c : cases) {
        auto taken = open();
        ASSERT_TRUE(sheet) << c.what;
        ASSERT_TRUE(screen.waitUntil([&] { return cameras->stream() != nullptr; })) << c.what;
        c.act();
        ASSERT_TRUE(screen.waitUntil([&] { return taken->done; })) << c.what;
        EXPECT_TRUE(taken->errorAs<qm::CameraError>().has_value()) << c.what;
        EXPECT_TRUE(screen.waitUntil([&] { return !screen.find(u"cameraSheet"_s); })) << c.what;
    }

    cameras->refuseOpens = true;
    auto refused = open();
    ASSERT_TRUE(screen.waitUntil([&] { return refused->done; }));
    EXPECT_TRUE(refused->errorAs<qm::CameraError>().has_value()) << "a camera that cannot be opened";
}

// Cameras plugged in and out while the sheet is open: none at first ("No camera on this
// device", Take off), one plugged in starts at once, a second brings the chooser (default
// first), the one in use unplugged moves to the other, the last unplugged goes back to none.
TEST_F(CameraSheetTest, CamerasPluggedInAndOutWhileTheSheetIsOpen)
{
    EXPECT_FALSE(picker->cameraPresent().peek());
    auto taken = open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->state(), CameraSheet::State::noCamera);
    EXPECT_EQ(previewText(), CameraSheet::kNoCamera);
    EXPECT_FALSE(button(u"cameraTake"_s)->isEnabled());
    EXPECT_FALSE(shows(u"cameraChooser"_s));
    EXPECT_TRUE(cameras->opened().empty());

    cameras->plug(FakeCameraSource::camera(u"usb"_s, u"USB Camera"_s, false));
    EXPECT_TRUE(picker->cameraPresent().peek());
    ASSERT_TRUE(waitForStreamOn(u"usb"_s, 0));
    EXPECT_EQ(sheet->state(), CameraSheet::State::starting);
    EXPECT_FALSE(shows(u"cameraChooser"_s)) << "one camera: no chooser";
    cameras->stream()->frame(FakeCameraSource::picture(QSize(1280, 720), Qt::darkCyan));
    ASSERT_TRUE(waitForState(CameraSheet::State::live));

    cameras->plug(FakeCameraSource::camera(u"built-in"_s, u"Integrated Camera"_s, true));
    auto* chooser = screen.waitFor<qm::QMDropdown>(u"cameraChooser"_s);
    ASSERT_TRUE(chooser);
    ASSERT_EQ(chooser->count(), 2);
    EXPECT_EQ(chooser->itemText(0), u"Integrated Camera"_s) << "the default first";
    EXPECT_EQ(chooser->current(), u"usb"_s) << "the camera in use stays";
    EXPECT_EQ(cameras->opened().size(), 1u) << "a camera plugged in does not interrupt the one in use";

    // Choosing the other one in the chooser.
    sheet->choose(u"built-in"_s);
    ASSERT_TRUE(waitForStreamOn(u"built-in"_s, 1));
    EXPECT_EQ(chooser->current(), u"built-in"_s);
    sheet->choose(u"usb"_s);
    ASSERT_TRUE(waitForStreamOn(u"usb"_s, 2));

    // The one in use unplugged: the other.
    cameras->unplug(u"usb"_s);
    ASSERT_TRUE(waitForStreamOn(u"built-in"_s, 3));
    EXPECT_TRUE(screen.waitUntil([&] { return !shows(u"cameraChooser"_s); }));
    // The last one unplugged: none.
    cameras->unplug(u"built-in"_s);
    ASSERT_TRUE(waitForState(CameraSheet::State::noCamera));
    EXPECT_EQ(previewText(), CameraSheet::kNoCamera);
    EXPECT_FALSE(button(u"cameraTake"_s)->isEnabled());
    EXPECT_TRUE(screen.waitUntil([&] { return cameras->stream() == nullptr; }));
    EXPECT_FALSE(taken->done) << "the sheet stays for a camera to come back";
    EXPECT_FALSE(picker->cameraPresent().peek());
}

// A still already taken stays when its camera is unplugged; retaking then waits for a camera.
TEST_F(CameraSheetTest, AStillStaysWhenItsCameraGoes)
{
    cameras->plug(FakeCameraSource::camera(u"cam"_s, u"Camera"_s, true));
    auto taken = open();
    ASSERT_TRUE(screen.waitUntil([&] { return cameras->stream() != nullptr; }));
    cameras->stream()->frame(FakeCameraSource::picture(QSize(640, 480), Qt::gray));
    ASSERT_TRUE(screen.waitForEnabled(u"cameraTake"_s));
    sheet->take();
    cameras->stream()->photo(FakeCameraSource::picture(QSize(640, 480), Qt::darkYellow));
    ASSERT_TRUE(waitForState(CameraSheet::State::taken));
    cameras->unplug(u"cam"_s);
    screen.settle();
    EXPECT_EQ(sheet->state(), CameraSheet::State::taken);
    EXPECT_TRUE(shows(u"cameraUse"_s));
    ASSERT_TRUE(screen.click(u"cameraRetake"_s));
    EXPECT_EQ(sheet->state(), CameraSheet::State::noCamera);
    EXPECT_EQ(previewText(), CameraSheet::kNoCamera);
    cameras->plug(FakeCameraSource::camera(u"cam"_s, u"Camera"_s, true));
    EXPECT_TRUE(waitForStreamOn(u"cam"_s, 1));
}

// Through the attachment service: a photo comes back shrunk, as "image/jpeg"; a failing camera
// fails pick(true) with the camera's error; without a camera picker nothing is taken.
TEST_F(CameraSheetTest, TheAttachmentServiceTakesPhotosThroughThePicker)
{
    qm::ChatAttachmentService::Options options;
    options.camera = picker;
    qm::ChatAttachmentService pictures(std::make_shared<qm::api::ChatApi>(nullptr), options);
    EXPECT_FALSE(pictures.hasCamera());
    cameras->plug(FakeCameraSource::camera(u"cam"_s, u"Camera"_s, true, {{3264, 2448}}));
    EXPECT_TRUE(pictures.hasCamera());

    auto picked = qm::testing::watch(pictures.pick(/*fromCamera=*/true));
    ASSERT_TRUE(screen.waitUntil([&] { return cameras->stream() != nullptr; }));
    EXPECT_EQ(cameras->opened().back().resolution, QSize(3264, 2448)) << "the only size it offers";
    cameras->stream()->frame(FakeCameraSource::picture(QSize(3264, 2448), Qt::darkBlue));
    ASSERT_TRUE(screen.waitForEnabled(u"cameraTake"_s));
    ASSERT_TRUE(screen.click(u"cameraTake"_s));
    cameras->stream()->photo(FakeCameraSource::picture(QSize(3264, 2448), Qt::darkBlue));
    ASSERT_TRUE(screen.waitForEnabled(u"cameraUse"_s));
    ASSERT_TRUE(screen.click(u"cameraUse"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return picked->done; }));
    ASSERT_TRUE(picked->succeeded());
    ASSERT_TRUE(picked->value->has_value());
    EXPECT_EQ((*picked->value)->contentType, u"image/jpeg"_s);
    EXPECT_EQ(shotSizeOf((*picked->value)->bytes), QSize(1600, 1200));

    auto failed = qm::testing::watch(pictures.pick(/*fromCamera=*/true));
    ASSERT_TRUE(screen.waitUntil([&] { return cameras->stream() != nullptr; }));
    cameras->stream()->fail(u"device busy"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return failed->done; }));
    EXPECT_TRUE(failed->errorAs<qm::CameraError>().has_value());

    qm::ChatAttachmentService noCamera(std::make_shared<qm::api::ChatApi>(nullptr), {});
    EXPECT_FALSE(noCamera.hasCamera());
    auto none = qm::testing::watch(noCamera.pick(/*fromCamera=*/true));
    ASSERT_TRUE(screen.waitUntil([&] { return none->done; }));
    EXPECT_TRUE(none->succeeded() && !none->value->has_value());
    EXPECT_FALSE(screen.find(u"cameraSheet"_s));
}

// The desktop's own cameras through the camera module: it loads and lists them offscreen, and,
// where there is a camera, a photo taken from its stream arrives.
TEST(DesktopCamera, TheModuleListsTheCamerasAndTakesAPhotoWhereThereIsOne)
{
    std::unique_ptr<qm::CameraSource> source = qm::loadCameraSource(QStringLiteral(QM_CAMERA_MODULE));
    ASSERT_TRUE(source) << "the camera module loads";
    const std::vector<qm::CameraDevice> devices = source->devices();
    if (devices.empty()) GTEST_SKIP() << "This machine has no camera (QMediaDevices::videoInputs() is empty)";
    EXPECT_EQ(std::count_if(devices.begin(), devices.end(), [](const auto& d) { return d.isDefault; }), 1);
    EXPECT_TRUE(devices.front().isDefault) << "the default first";

    bool framed = false;
    QImage photo;
    QString failure;
    qm::CameraStream::Events events;
    events.frame = [&](const QImage& frame) { framed = framed || !frame.isNull(); };
    events.captured = [&](const QImage& image) { photo = image; };
    events.failed = [&](const QString& reason) { failure = reason; };
    const QSize asked = SheetCameraPicker::resolutionFor(devices.front().resolutions);
    auto stream = source->open(devices.front().id, asked, std::move(events));
    ASSERT_TRUE(stream);
    ASSERT_TRUE(qm::testing::spinUntil([&] { return framed || !failure.isEmpty(); }, 15000));
    if (!failure.isEmpty())
        GTEST_SKIP() << "The camera is there but cannot be used now: " << failure.toStdString();
    stream->capture();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !photo.isNull() || !failure.isEmpty(); }, 15000));
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_FALSE(photo.isNull());
}

} // namespace
