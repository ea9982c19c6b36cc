// The avatar pages opened through the screen harness against the fake service with its demo
// data: the builder (looks, describing, saving, a failed load), the picture upload with a drawn,
// EXIF-turned photo (cropper, checking, refusal), the set preview (locked, animals, the grid of
// built avatars), the moderation queue (paging, rejecting, approving, failure, empty) and the
// per-space picture switch. Every state worth looking at is saved under shots/avatars/.
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/people/avatar_picture_service.h"
#include "app/core/organisation/people/profile_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/avatar_switch.h"
#include "app/core/shared_ui/avatar_switch_section.h"
#include "app/features/account/bindings/avatar_builder_binding.h"
#include "app/features/account/bindings/avatar_picture_queue_binding.h"
#include "app/features/account/bindings/avatar_picture_upload_binding.h"
#include "app/features/account/bindings/avatar_set_preview_binding.h"
#include "app/features/account/controllers/avatar_builder_controller.h"
#include "app/features/account/controllers/avatar_picture_upload_controller.h"
#include "app/features/account/controllers/avatar_set_preview_controller.h"
#include "app/features/account/views/avatar_builder_view.h"
#include "app/features/account/views/avatar_cropper.h"
#include "app/features/account/views/avatar_picture_queue_view.h"
#include "app/features/account/views/avatar_picture_upload_view.h"
#include "app/features/account/views/avatar_set_preview_view.h"
#include "app/features/account/views/picture_note.h"
#include "avatar_test_support.h"
#include "platform/state/binding.h"
#include "platform/storage/key_value_box.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"
#include "task_probe.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_label.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QJsonObject>
#include <QLabel>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using qm::test::avatars::readyTask;

const QString kBaseRoute = QStringLiteral("/test-base");

QString shotName(const char* name) { return QStringLiteral("avatars/") + QLatin1String(name); }

// A drawn "photo": a sunny garden with a cartoon cat, 1000 x 1600 upright, stored turned on its
// side (1600 x 1000) with the EXIF orientation 6 that turns it upright again.
QByteArray drawnTurnedPhoto()
{
    QImage upright(1000, 1600, QImage::Format_RGB32);
    QPainter p(&upright);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 1600);
    sky.setColorAt(0, QColor(0xFF7FB8F0));
    sky.setColorAt(0.62, QColor(0xFFCDE7FF));
    sky.setColorAt(0.63, QColor(0xFF6DBE5A));
    sky.setColorAt(1, QColor(0xFF3E8E3A));
    p.fillRect(upright.rect(), sky);
    QRadialGradient sun(QPointF(820, 220), 140);
    sun.setColorAt(0, QColor(0xFFFFF3B0));
    sun.setColorAt(1, QColor(0xFFFFC640));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(820, 220), 130, 130);
    // The cat.
    const QColor fur(0xFFE0913F);
    p.setBrush(fur.darker(120));
    QPainterPath ears;
    ears.moveTo(290, 560);
    ears.lineTo(360, 360);
    ears.lineTo(450, 520);
    ears.moveTo(550, 520);
    ears.lineTo(640, 360);
    ears.lineTo(710, 560);
    p.drawPath(ears);
    p.setBrush(fur);
    p.drawEllipse(QRectF(240, 440, 520, 480));
    p.drawEllipse(QRectF(300, 860, 400, 520));
    p.setBrush(QColor(0xFFFFF4E6));
    p.drawEllipse(QRectF(390, 700, 220, 170));
    p.setBrush(QColor(0xFF2B6E2B));
    p.drawEllipse(QRectF(370, 600, 70, 90));
    p.drawEllipse(QRectF(560, 600, 70, 90));
    p.setBrush(QColor(0xFF222222));
    p.drawEllipse(QRectF(392, 622, 30, 50));
    p.drawEllipse(QRectF(582, 622, 30, 50));
    p.setBrush(QColor(0xFFE46A8A));
    p.drawEllipse(QRectF(475, 730, 50, 34));
    p.setPen(QPen(QColor(0xFF222222), 8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(380, 770), QPointF(250, 740));
    p.drawLine(QPointF(380, 790), QPointF(250, 810));
    p.drawLine(QPointF(620, 770), QPointF(750, 740));
    p.drawLine(QPointF(620, 790), QPointF(750, 810));
    p.end();
    const QImage stored = upright.transformed(QTransform().rotate(-90));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(stored);
    QByteArray tiff = QByteArray::fromHex("4d4d002a00000008"
                                          "0001"
                                          "011200030000000100060000"
                                          "00000000");
    QByteArray app1 = QByteArray::fromHex("ffe1");
    const quint16 length = quint16(2 + 6 + tiff.size());
    app1.append(char(length >> 8)).append(char(length & 0xff));
    app1.append(QByteArray("Exif\0\0", 6)).append(tiff);
    jpeg.insert(2, app1);
    return jpeg;
}

// Hands over one file, as the user chose it.
class FilePicker : public qm::AvatarImagePicker
{
public:
    QString path;
    QCoro::Task<std::optional<QString>> pickImage(int) override
    {
        std::optional<QString> chosen = path.isEmpty() ? std::nullopt : std::optional<QString>(path);
        co_return chosen;
    }
};

qm::api::UserProfile demoStudent()
{
    qm::api::UserProfile profile;
    profile.id = QStringLiteral("demo-student");
    profile.displayName = QStringLiteral("Ada Student");
    qm::api::AvatarDto avatar;
    avatar.kind = QStringLiteral("BUILT");
    qm::api::AvatarSpecDto spec;
    spec.v = 1;
    spec.face = QStringLiteral("oval");
    spec.skin = 3;
    spec.hair = QStringLiteral("braids");
    spec.hairColour = QStringLiteral("dark-brown");
    spec.eyes = QStringLiteral("almond");
    spec.glasses = QStringLiteral("round");
    spec.prop = QStringLiteral("book");
    spec.top = 7;
    spec.background = 4;
    avatar.spec = spec;
    profile.avatar = avatar;
    return profile;
}

template <class V>
std::function<QWidget*(const qm::RouteContext&)> viewOf()
{
    return [](const qm::RouteContext& route) -> QWidget* { return new V(route); };
}

class AvatarScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        _transport = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        qm::ServiceRegistry& registry = screen.registry();
        auto users =
            registry.put<qm::api::UsersApi>(std::make_shared<qm::api::UsersApi>(_transport), {}, true);
        registry.put<qm::ProfileService>(std::make_shared<qm::ProfileService>(nullptr, users), {}, true);
        _picker = std::make_shared<FilePicker>();
        registry.put<qm::AvatarPictureService>(std::make_shared<qm::AvatarPictureService>(
            nullptr, users, _picker, nullptr, _dir.filePath(QStringLiteral("pictures"))), {}, true);
        _box = qm::KeyValueBox::open(_dir.filePath(QStringLiteral("box")), QStringLiteral("default"));
        registry.put<qm::FeatureFlagService>(std::make_shared<qm::FeatureFlagService>(nullptr, *_box), {},
                                             true);
        switches({{QStringLiteral("avatars"), true}, {QStringLiteral("avatar_pictures"), true},
                                                      {QStringLiteral("avatar_describe"), true}});

        // The builder shows the demo student (ProfileService has no session here).
        auto builderBinding = qm::makeBinding([](const qm::RouteContext& route) {
            qm::ServiceRegistry* r = &route.services();
            auto deps = qm::AvatarBuilderController::Deps::fromRegistry(r, route.navigator, &route.clock());
            deps.me = [] { return readyTask(std::optional<qm::api::UserProfile>(demoStudent())); };
            deps.describeEnabled = qm::featureEnabled(QStringLiteral("avatar_describe"), r);
            r->lazyPut<qm::AvatarBuilderController>(
                [deps] { return std::make_shared<qm::AvatarBuilderController>(deps); });
        });
        auto staffPreview = qm::makeBinding([](const qm::RouteContext& route) {
            qm::AvatarSetPreviewController::Deps deps;
            deps.mayPreview = [] { return true; };
            route.services().lazyPut<qm::AvatarSetPreviewController>(
                [deps] { return std::make_shared<qm::AvatarSetPreviewController>(deps); });
        });
        std::vector<qm::RouteEntry> entries{
            {kBaseRoute,
             nullptr,
             [](const qm::RouteContext&) -> QWidget* { return new QLabel(QStringLiteral("Profile")); },
             {}},
            {qm::Routes::accountProfileBuild, builderBinding, viewOf<qm::AvatarBuilderView>(), {}},
            {qm::Routes::accountProfilePicture,
             std::make_shared<qm::AvatarPictureUploadBinding>(),
             viewOf<qm::AvatarPictureUploadView>(),
             {}},
            {qm::Routes::adminAvatarPictures,
             std::make_shared<qm::AvatarPictureQueueBinding>(),
             viewOf<qm::AvatarPictureQueueView>(),
             {}},
            {qm::Routes::adminFeaturesAvatars,
             std::make_shared<qm::AvatarSetPreviewBinding>(),
             viewOf<qm::AvatarSetPreviewView>(),
             {}},
            {QStringLiteral("/test-preview-staff"), staffPreview, viewOf<qm::AvatarSetPreviewView>(), {}},
            };
        screen.setRoutes(entries);
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/avatars"));
    }

    void switches(const QJsonObject& on)
    {
        auto written = qm::testing::watch(_box->put(qm::FeatureFlagService::storageKey, on));
        qm::testing::spinUntil([&] { return written->done; });
    }

    void shots(const char* name)
    {
        for (const QString& path : screen.shotSet(shotName(name)))
            EXPECT_FALSE(path.isEmpty()) << name;
    }

    // Opens the page over a base page, so it can close with an answer.
    std::shared_ptr<qm::testing::TaskProbe<std::optional<QVariant>>> openForResult(const QString& route)
    {
        EXPECT_TRUE(screen.open(kBaseRoute));
        auto probe = qm::testing::watch(qm::NavigationService(&screen.navigator()).toNamedForResult(route));
        EXPECT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == route; }));
        screen.settle();
        return probe;
    }

    std::size_t requestsTo(const char* method, const char* pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }

    QTemporaryDir _dir;
    QNetworkAccessManager _network;
    qm::test::ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> _transport;
    std::shared_ptr<FilePicker> _picker;
    std::unique_ptr<qm::KeyValueBox> _box;
};

} // namespace

TEST_F(AvatarScreens, BuilderShowsTheStudentsAvatarLooksAndOptions)
{
    auto result = openForResult(qm::Routes::accountProfileBuild);
    ASSERT_TRUE(screen.waitFor("builder-preview"));
    ASSERT_TRUE(screen.waitFor("dress-up"));
    EXPECT_TRUE(screen.find("describe-card"));
    EXPECT_TRUE(screen.find("slot-outfit")); // looks offered and the outfit slot listed
    EXPECT_TRUE(screen.find("option-face-oval"));
    shots("builder");

    ASSERT_TRUE(screen.click("theme-pirate"));
    ASSERT_TRUE(screen.click("slot-hair"));
    ASSERT_TRUE(screen.waitFor("option-hair-locs"));
    ASSERT_TRUE(screen.click("option-hair-locs"));
    screen.settle();
    shots("builder-dressed");

    ASSERT_TRUE(screen.click("builder-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return result->done; }));
    ASSERT_EQ(requestsTo("PUT", "/api/v1/users/me/avatar"), 1u);
    const QJsonObject sent =
        screen.service().requestsTo("PUT", "/api/v1/users/me/avatar").front().json.object();
    EXPECT_EQ(sent.value("kind").toString(), QStringLiteral("BUILT"));
    const QJsonObject spec = sent.value("spec").toObject();
    EXPECT_EQ(spec.value("hair").toString(), QStringLiteral("locs"));
    EXPECT_EQ(spec.value("glasses").toString(), QStringLiteral("eyepatch"));
    EXPECT_EQ(spec.value("v").toInt(), 2);
    EXPECT_EQ(*result->value, QVariant(true));
}

TEST_F(AvatarScreens, BuilderDescribesAndPollsOnTheFakeClock)
{
    ASSERT_TRUE(screen.open(qm::Routes::accountProfileBuild));
    ASSERT_TRUE(screen.waitFor("describe-text"));
    ASSERT_TRUE(screen.type("describe-text-input", QStringLiteral("Braids and round glasses, wings")));
    ASSERT_TRUE(screen.click("describe-go"));
    ASSERT_TRUE(screen.waitUntil([&] { return requestsTo("POST", "/api/v1/avatars/describe") == 1; }));
    screen.settle();
    EXPECT_FALSE(screen.find<QWidget>("builder-save")->isEnabled()); // Save waits while describing
    shots("builder-describing");
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(screen.waitUntil([&] { return screen.fakeClock()->pendingTimers() > 0; }));
        screen.fakeClock()->advance(1500ms);
        ASSERT_TRUE(screen.waitUntil(
            [&] { return requestsTo("GET", "/api/v1/avatars/describe/:jobId") == size_t(i + 1); }));
    }
    ASSERT_TRUE(screen.waitFor("describe-note"));
    EXPECT_EQ(screen.text("describe-note"),
              QStringLiteral("I couldn't draw: wings. Try your hair, face, mood or what you're holding."));
    EXPECT_TRUE(screen.find<QWidget>("builder-save")->isEnabled());
    shots("builder-described");
}

TEST_F(AvatarScreens, BuilderLoadFailureOffersRetry)
{
    screen.service().failNext("GET", "/api/v1/avatars/parts",
                              qm::test::Failure::status(503, "UNAVAILABLE", "The avatar parts are resting."));
    ASSERT_TRUE(screen.open(qm::Routes::accountProfileBuild));
    ASSERT_TRUE(screen.waitFor("builder-error"));
    shots("builder-error");
    auto* retry = screen.find<qm::QMEmptyState>("builder-error")->actionButton();
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(screen.waitFor("builder-preview"));
}

TEST_F(AvatarScreens, UploadCropsATurnedPhotoChecksAndAnswersTrue)
{
    const QString file = _dir.filePath(QStringLiteral("garden-cat.jpg"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(drawnTurnedPhoto());
    }
    _picker->path = file;
    auto result = openForResult(qm::Routes::accountProfilePicture);
    ASSERT_TRUE(screen.waitFor("picture-choose"));
    shots("upload-choose");

    ASSERT_TRUE(screen.click("picture-choose"));
    auto* cropper = screen.waitFor<qm::AvatarCropper>("picture-cropper");
    ASSERT_TRUE(cropper);
    ASSERT_TRUE(screen.waitUntil([&] { return cropper->pictureReady(); }));
    screen.settle();
    auto upload = screen.registry().find<qm::AvatarPictureUploadController>();
    EXPECT_EQ(upload->pictureSize(), QSize(1000, 1600)); // measured upright
    ASSERT_TRUE(upload->square().has_value());
    EXPECT_EQ(upload->square()->side, 760); // the circle at zoom 1: 76 % of 1000
    EXPECT_EQ(upload->square()->top, 420);  // centred on the upright picture
    shots("upload-crop");

    ASSERT_TRUE(screen.click("picture-check-upload"));
    ASSERT_TRUE(screen.waitFor("picture-checking", 15000));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return requestsTo("POST", "/api/v1/users/me/avatar/picture/:pictureId/complete") == 1; }));
    shots("upload-checking");
    const auto puts = screen.service().requestsTo("PUT", "/demo-storage/uploads/:pictureId");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_FALSE(puts.front().hasHeader("Authorization")); // a signed address takes no token
    const QImage sent = QImage::fromData(QByteArray::fromStdString(puts.front().body));
    EXPECT_EQ(sent.size(), QSize(760, 760));

    for (int i = 0; i < 2 && !result->done; ++i) {
        // The wait starts once the client has the answer, a moment after the server saw it.
        ASSERT_TRUE(screen.waitUntil([&] { return screen.fakeClock()->pendingTimers() > 0; }));
        screen.fakeClock()->advance(1500ms);
        screen.waitUntil(
            [&] { return requestsTo("GET", "/api/v1/users/me/avatar/picture/:pictureId") == size_t(i + 1); });
        screen.settle();
    }
    ASSERT_TRUE(screen.waitUntil([&] { return result->done; }));
    EXPECT_EQ(*result->value, QVariant(true));
}

TEST_F(AvatarScreens, UploadRefusedShowsTheFaceSentenceAndBuildInstead)
{
    const QString file = _dir.filePath(QStringLiteral("garden-cat.jpg"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(drawnTurnedPhoto());
    }
    _picker->path = file;
    screen.service().route(
        "POST", "/api/v1/users/me/avatar/picture/:pictureId/complete", [](const qm::test::FakeRequest& r) {
            return qm::test::FakeResponse::json(
                200, QJsonObject{{"pictureId", QString::fromStdString(r.pathParam("pictureId"))},
                                 {"status", "REFUSED"},
                                 {"refusalCode", "FACE_FOUND"}});
        });
    auto result = openForResult(qm::Routes::accountProfilePicture);
    ASSERT_TRUE(screen.click("picture-choose"));
    auto* cropper = screen.waitFor<qm::AvatarCropper>("picture-cropper");
    ASSERT_TRUE(cropper);
    ASSERT_TRUE(screen.waitUntil([&] { return cropper->pictureReady(); }));
    ASSERT_TRUE(screen.click("picture-check-upload"));
    ASSERT_TRUE(screen.waitFor("picture-refused", 15000));
    EXPECT_TRUE(screen.find("picture-face-hint"));
    auto* note = screen.find<qm::PictureNote>("picture-refusal");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), qm::AvatarPictureUploadController::faceFoundDeletedMessage);
    shots("upload-refused");
    ASSERT_TRUE(screen.click("picture-build-instead"));
    ASSERT_TRUE(screen.waitUntil([&] { return result->done; }));
    EXPECT_EQ(*result->value, QVariant(QStringLiteral("build")));
}

TEST_F(AvatarScreens, UploadOfATooSmallPictureStaysOnChoose)
{
    const QString file = _dir.filePath(QStringLiteral("tiny.png"));
    QImage tiny(169, 400, QImage::Format_RGB32);
    tiny.fill(Qt::darkCyan);
    ASSERT_TRUE(tiny.save(file));
    _picker->path = file;
    ASSERT_TRUE(screen.open(qm::Routes::accountProfilePicture));
    ASSERT_TRUE(screen.click("picture-choose"));
    ASSERT_TRUE(screen.waitFor("picture-error"));
    EXPECT_EQ(screen.text("picture-error"), qm::AvatarPictureUploadController::tooSmallMessage);
    EXPECT_TRUE(screen.find("picture-choose"));
    shots("upload-too-small");
}

TEST_F(AvatarScreens, SetPreviewIsLockedForOthersAndShowsEveryAvatarToStaff)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminFeaturesAvatars));
    ASSERT_TRUE(screen.waitFor("preview-locked"));
    shots("preview-locked");

    ASSERT_TRUE(screen.open(QStringLiteral("/test-preview-staff")));
    ASSERT_TRUE(screen.waitFor("preview-tile-owl"));
    EXPECT_EQ(screen.text("preview-where"), QStringLiteral("\"cat\" where it appears"));
    shots("preview-animals");
    ASSERT_TRUE(screen.click("preview-tile-owl"));
    screen.settle();
    EXPECT_EQ(screen.text("preview-where"), QStringLiteral("\"owl\" where it appears"));
    ASSERT_TRUE(screen.click("preview-tab-parts"));
    ASSERT_TRUE(screen.waitFor("preview-parts"));
    shots("preview-parts");
}

TEST_F(AvatarScreens, QueuePagesRejectsAndApproves)
{
    screen.fakeClock()->setNow(QDateTime::currentDateTimeUtc()); // the demo's upload times are real ones
    ASSERT_TRUE(screen.open(qm::Routes::adminAvatarPictures));
    ASSERT_TRUE(screen.waitFor("picture-queue-rows"));
    EXPECT_EQ(screen.find<qm::KeyedSection>("picture-queue-rows")->rowCount(), 20);
    screen.waitUntil([&] { return requestsTo("GET", "/demo-storage/pictures/:file") >= 19; });
    screen.settle();
    EXPECT_EQ(screen.find<qm::QMChoiceChip>("picture-queue-tab-PENDING_REVIEW")->label(),
              QStringLiteral("Waiting (23)"));
    shots("queue-waiting");

    const QString first = QStringLiteral("7d3a9c10-0000-4000-8000-000000000001");
    ASSERT_TRUE(screen.click(QStringLiteral("picture-reject-") + first));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("picture-reason-SHOWS_A_PERSON")));
    shots("queue-rejecting");
    ASSERT_TRUE(screen.click(QStringLiteral("picture-reason-SHOWS_A_PERSON")));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("picture-queue-row-") + first); }));
    const QString second = QStringLiteral("7d3a9c10-0000-4000-8000-000000000002");
    ASSERT_TRUE(screen.click(QStringLiteral("picture-approve-") + second));
    ASSERT_TRUE(
        screen.waitUntil([&] { return !screen.find(QStringLiteral("picture-queue-row-") + second); }));
    // The count follows on the next binding round, after the rows.
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.find<qm::QMChoiceChip>("picture-queue-tab-PENDING_REVIEW")->label() ==
               QStringLiteral("Waiting (21)");
    })) << screen.find<qm::QMChoiceChip>("picture-queue-tab-PENDING_REVIEW")->label().toStdString();

    // "Show more" lists the rest without skipping the pictures that moved up.
    for (const int rows : {20, 21}) {
        // The button is busy while a page is on its way, and the rows can come before it frees.
        ASSERT_TRUE(screen.waitForEnabled(QStringLiteral("picture-queue-more")));
        ASSERT_TRUE(screen.click("picture-queue-more"));
        ASSERT_TRUE(screen.waitUntil(
            [&] { return screen.find<qm::KeyedSection>("picture-queue-rows")->rowCount() == rows; }));
    }
    screen.settle();
    EXPECT_FALSE(screen.find("picture-queue-more"));

    ASSERT_TRUE(screen.click("picture-queue-tab-REJECTED"));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* rows = screen.find<qm::KeyedSection>("picture-queue-rows");
        return rows && rows->rowCount() == 5;
    }));
    screen.settle();
    EXPECT_EQ(screen.text(QStringLiteral("picture-queue-details-") + first)
                              .endsWith(QStringLiteral("Shows a real person")), true);
    shots("queue-rejected");
}

TEST_F(AvatarScreens, QueueFailureAndEmptyStates)
{
    screen.service().failNext("GET", "/api/v1/admin/avatar-pictures",
                              qm::test::Failure::status(403, "FORBIDDEN", "Only staff review pictures."));
    ASSERT_TRUE(screen.open(qm::Routes::adminAvatarPictures));
    ASSERT_TRUE(screen.waitFor("picture-queue-error"));
    shots("queue-error");

    screen.service().json("GET", "/api/v1/admin/avatar-pictures", 200,
                          R"({"items":[],"page":0,"size":20,"totalElements":0,"totalPages":0})");
    ASSERT_TRUE(screen.open(qm::Routes::adminAvatarPictures));
    ASSERT_TRUE(screen.waitFor("picture-queue-empty"));
    EXPECT_EQ(screen.find<qm::QMEmptyState>("picture-queue-empty")->messageLabel()->text(),
              QStringLiteral("No pictures waiting. New ones appear here after the face check."));
    shots("queue-empty");
}

namespace {

class SwitchPage : public qm::Controller
{};

} // namespace

TEST_F(AvatarScreens, SpacePictureSwitchSection)
{
    auto fake = std::make_shared<qm::api::AvatarSettingsDto>();
    fake->canManage = true;
    fake->picturesShown = true;
    qm::AvatarSwitch::Deps deps;
    deps.settings = [fake](QString) { return readyTask(*fake); };
    deps.setPicturesShown = [fake](QString, bool shown) {
        fake->picturesShown = shown;
        return qm::test::avatars::failingTask<qm::api::AvatarSettingsDto>("The setting could not be saved.");
    };
    deps.picturesEnabled = [] { return true; };
    SwitchPage owner;
    qm::AvatarSwitch pictures(owner, deps);
    pictures.load(QStringLiteral("space-1"));
    qm::test::avatars::settle();

    for (const qm::Brightness brightness : {qm::Brightness::light, qm::Brightness::dark}) {
        qm::ThemeHost::instance().setBrightness(brightness);
        QWidget page;
        page.resize(600, 320);
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, qm::activeTheme().scaffoldBackground);
        page.setPalette(palette);
        auto* section = new qm::AvatarSwitchSection(pictures, QStringLiteral("space-1"));
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(section);
        layout->addStretch(1);
        page.show();
        qm::test::avatars::settle();
        EXPECT_TRUE(section->isVisible());
        if (brightness == qm::Brightness::dark) {
            section->toggle()->click(); // fails: the switch stays on and the sentence shows
            qm::test::avatars::settle();
            EXPECT_TRUE(section->toggle()->isChecked());
            EXPECT_TRUE(pictures.error().has_value());
        }
        const QString path = qm::test::ScreenHarness::shotsDir() +
                             QStringLiteral("/avatars/switch-section-") + (brightness == qm::Brightness::dark
                                                                           ? QStringLiteral("dark")
                                                                           : QStringLiteral("light")) +
                                                                           QStringLiteral(".png");
        EXPECT_TRUE(page.grab().save(path));
    }
    qm::ThemeHost::instance().setBrightness(qm::Brightness::light);
}
