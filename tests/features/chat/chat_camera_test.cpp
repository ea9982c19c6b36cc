// "Take a photo" in the conversation: the chooser's camera row follows cameras plugged in and
// out, the camera sheet over a fake camera (shots of it), the photo sent as a picture message,
// and a camera that fails, which leaves the composer as it was.
#include "app/core/navigation/routes.h"
#include "app/core/platform/camera_picker.h"
#include "app/core/platform/camera_sheet.h"
#include "app/features/chat/controllers/chat_controller.h"
#include "app/features/chat/views/chat_view.h"
#include "chat_rig.h"
#include "fake_camera_source.h"

#include "platform/state/overlays.h"

#include <QImage>
#include <QJsonDocument>
#include <QVariantMap>

using namespace Qt::StringLiterals;
using qm::test::FakeCameraSource;

namespace {

class ChatCamera : public qm::test::ChatRig
{
protected:
    QJsonObject switches() const override { return QJsonObject{{"chat", true}, {"avatars", true}}; }

    // The pictures of the conversation take photos with a fake camera.
    void registerMore(qm::ServiceRegistry& registry) override
    {
        auto source = std::make_shared<FakeCameraSource>();
        cameras = source.get();
        auto picker = std::make_shared<qm::SheetCameraPicker>(FakeCameraSource::maker(source));
        qm::ChatAttachmentService::Options options;
        options.cacheDir = folder.filePath(u"camera-pictures"_s);
        options.camera = picker;
        registry.remove<qm::ChatAttachmentService>({}, /*force=*/true);
        pictures = std::make_shared<qm::ChatAttachmentService>(std::make_shared<qm::api::ChatApi>(transport),
                                                               options);
        registry.put(pictures, {}, true);

        // The upload's signed address, and the storage that takes the bytes.
        const std::string base = screen.baseUrl().toStdString();
        screen.service().route("POST", "/api/v1/chat/channels/:channelId/attachments", [base](const auto&) {
            return qm::test::FakeResponse::json(
                200, QJsonObject{{"attachmentId", "att-photo-1"},
                                 {"uploadUrl",
                                  QString::fromStdString(base + "/demo-storage/chat/att-photo-1?sig=demo")},
                                 {"expiresAt", "2030-01-01T00:00:00.000Z"}});
        });
        screen.service().route("PUT", "/demo-storage/chat/:id", [](const qm::test::FakeRequest& r) {
            if (r.queryValue("sig") != "demo") return qm::test::FakeResponse::text(403, "AccessDenied");
            return qm::test::FakeResponse::noContent();
        });
    }

    qm::ChatController* controller()
    {
        auto* page = screen.page();
        if (!page) return nullptr;
        auto* view = qobject_cast<qm::ChatView*>(page);
        if (!view) view = page->findChild<qm::ChatView*>();
        return view ? &view->controller() : nullptr;
    }

    bool openSam()
    {
        if (!screen.open(qm::Routes::chatConversationPath(u"demo-chat-sam"_s),
                         QVariantMap{{u"title"_s, u"Sam Staff"_s}}))
            return false;
        return screen.waitUntil([&] {
            auto* c = controller();
            return c && !c->loading.peek() && !c->messages.peek().empty() &&
                   screen.find(u"composerPicture"_s);
        });
    }

    // Taps "Send a picture", then "Take a photo", and waits for the camera's first stream.
    bool openCamera()
    {
        if (!screen.click(u"composerPicture"_s) || !screen.waitForEnabled(u"pickCamera"_s)) return false;
        if (!screen.click(u"pickCamera"_s)) return false;
        return screen.waitFor(u"cameraSheet"_s) &&
               screen.waitUntil([&] { return cameras->stream() != nullptr; });
    }

    QString notice() const
    {
        auto* layer = qm::OverlayLayer::current();
        return layer ? layer->currentNoticeText() : QString();
    }

    FakeCameraSource* cameras = nullptr;
};

} // namespace

TEST_F(ChatCamera, ACameraPluggedInWhileTheChooserIsOpenTurnsTakeAPhotoOnAndUnpluggedOff)
{
    ASSERT_TRUE(openSam());
    ASSERT_TRUE(screen.click(u"composerPicture"_s));
    ASSERT_TRUE(screen.waitFor(u"pictureChooser"_s));
    EXPECT_TRUE(screen.waitForEnabled(u"pickCamera"_s, false));
    EXPECT_EQ(screen.text(u"cameraUnavailable"_s), u"No camera on this device"_s);

    cameras->plug(FakeCameraSource::camera(u"cam"_s, u"HD Webcam"_s, true));
    EXPECT_TRUE(screen.waitForEnabled(u"pickCamera"_s));
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find(u"cameraUnavailable"_s); }));
    EXPECT_TRUE(controller()->cameraAvailable());

    cameras->unplug(u"cam"_s);
    EXPECT_TRUE(screen.waitForEnabled(u"pickCamera"_s, false));
    EXPECT_TRUE(screen.waitFor(u"cameraUnavailable"_s));
    EXPECT_FALSE(controller()->cameraAvailable());
    EXPECT_TRUE(screen.waitForEnabled(u"pickFile"_s)) << "choosing a file stays";
}

// The photo taken in the sheet waits in the composer beside the typed caption, and goes out as a
// picture message: uploaded as a JPEG of at most 1600 pixels, then sent with its attachment id.
TEST_F(ChatCamera, APhotoTakenWithTheCameraIsSentAsAPictureMessage)
{
    ASSERT_TRUE(openSam());
    auto* c = controller();
    ASSERT_TRUE(c->picturesAllowed.peek());
    cameras->plug(
        FakeCameraSource::camera(u"cam"_s, u"HD Webcam"_s, true, {{640, 480}, {1600, 1200}, {2592, 1944}}));
    cameras->plug(FakeCameraSource::camera(u"usb"_s, u"USB Document Camera"_s, false));
    ASSERT_TRUE(screen.type(u"composerInput"_s, u"The board after class"_s));

    ASSERT_TRUE(openCamera());
    EXPECT_FALSE(screen.find(u"pictureChooser"_s));
    EXPECT_EQ(cameras->opened().back().deviceId, u"cam"_s);
    EXPECT_EQ(cameras->opened().back().resolution, QSize(1600, 1200));
    cameras->stream()->frame(FakeCameraSource::picture(QSize(1600, 1200), QColor(38, 98, 160)));
    ASSERT_TRUE(screen.waitForEnabled(u"cameraTake"_s));
    ASSERT_TRUE(screen.waitForAnimations());
    screen.shotSet(u"chat/camera-sheet"_s);

    ASSERT_TRUE(screen.click(u"cameraTake"_s));
    cameras->stream()->photo(FakeCameraSource::picture(QSize(1600, 1200), QColor(150, 70, 40)));
    ASSERT_TRUE(screen.waitForEnabled(u"cameraUse"_s));
    screen.shotSet(u"chat/camera-sheet-taken"_s);
    ASSERT_TRUE(screen.click(u"cameraUse"_s));

    ASSERT_TRUE(screen.waitUntil([&] { return c->picture.peek().has_value(); }));
    ASSERT_TRUE(screen.waitFor(u"composerPicturePreview"_s));
    EXPECT_FALSE(screen.find(u"cameraSheet"_s));
    EXPECT_EQ(c->picture.peek()->contentType, u"image/jpeg"_s);
    EXPECT_EQ(c->input.peek(), u"The board after class"_s);

    screen.service().clearRequests();
    ASSERT_TRUE(screen.click(u"composerSend"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->picture.peek().has_value() && !c->sending.peek(); }));
    const auto puts = screen.service().requestsTo("PUT", "/demo-storage/chat/:id");
    ASSERT_EQ(puts.size(), 1u);
    const QImage uploaded = QImage::fromData(QByteArray::fromStdString(puts.front().body));
    EXPECT_EQ(uploaded.size(), QSize(1600, 1200));
    EXPECT_EQ(QString::fromStdString(puts.front().header("content-type")), u"image/jpeg"_s);
    const auto sent = screen.service().requestsTo("POST", "/api/v1/chat/channels/:channelId/messages");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json.object().value("attachmentId").toString(), u"att-photo-1"_s);
    EXPECT_EQ(sent.front().json.object().value("body").toString(), u"The board after class"_s);
    EXPECT_TRUE(c->input.peek().isEmpty());
}

// The camera unplugged while its sheet is open: "No camera on this device", Take off (shots);
// plugged in again, it starts.
TEST_F(ChatCamera, TheCameraSheetSaysSoWhenItsCameraIsUnplugged)
{
    ASSERT_TRUE(openSam());
    cameras->plug(FakeCameraSource::camera(u"cam"_s, u"HD Webcam"_s, true));
    ASSERT_TRUE(openCamera());
    cameras->unplug(u"cam"_s);
    auto* sheet = screen.waitFor<qm::CameraSheet>(u"cameraSheet"_s);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(screen.waitUntil([&] { return sheet->state() == qm::CameraSheet::State::noCamera; }));
    EXPECT_TRUE(screen.waitForEnabled(u"cameraTake"_s, false));
    ASSERT_TRUE(screen.waitForAnimations());
    screen.shotSet(u"chat/camera-sheet-no-camera"_s);
    cameras->plug(FakeCameraSource::camera(u"cam"_s, u"HD Webcam"_s, true));
    EXPECT_TRUE(screen.waitUntil([&] { return sheet->state() == qm::CameraSheet::State::starting; }));
}

// A busy camera ends the sheet with the sentence a failed pick shows; the caption stays and no
// picture waits.
TEST_F(ChatCamera, ABusyCameraShowsTheFailureAndKeepsTheComposer)
{
    ASSERT_TRUE(openSam());
    auto* c = controller();
    cameras->plug(FakeCameraSource::camera(u"cam"_s, u"HD Webcam"_s, true));
    ASSERT_TRUE(screen.type(u"composerInput"_s, u"One moment"_s));
    ASSERT_TRUE(openCamera());
    cameras->stream()->fail(u"Device or resource busy"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"cameraSheet"_s); }));
    EXPECT_TRUE(screen.waitUntil([&] { return notice() == u"Something went wrong. Please try again."_s; }));
    EXPECT_EQ(c->input.peek(), u"One moment"_s);
    EXPECT_FALSE(c->picture.peek().has_value());
}
