// Avatar pictures: files only for well-formed ids (hostile ids never name a path), bytes from
// memory, then file, then network, loads that outlive a forget or a sign-out, the crop on a
// worker thread and what it encodes, the upload through the signed URL, the staff and space
// calls, and clearing the device.
#include "app/core/http/secure_address.h"
#include "app/core/organisation/people/avatar_picture_decoded.h"
#include "app/core/organisation/people/avatar_picture_service.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/session/sign_out_steps.h"
#include "platform/state/failure_text.h"

#include "org_fixture.h"

#include <QBuffer>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using qm::AvatarPictureService;
using qm::testing::finish;

const QString pictureA = QStringLiteral("0f8e2c1a-4b5d-4e6f-8a9b-0c1d2e3f4a5b");
const QString pictureB = QStringLiteral("ABCDEF01-2345-6789-abcd-ef0123456789");

// Storage that answers from memory after a short wait, counting its calls.
class AvatarFakeStorage : public qm::AvatarStorageClient
{
public:
    QByteArray bytes = "picture-bytes";
    int gets = 0;
    std::chrono::milliseconds delay{20};
    QList<QPair<QUrl, QByteArray>> puts;

    QCoro::Task<> put(QUrl url, QByteArray body, QString contentType) override
    {
        Q_UNUSED(contentType);
        puts.append({url, body});
        co_return;
    }
    QCoro::Task<QByteArray> get(QUrl url) override
    {
        Q_UNUSED(url);
        ++gets;
        co_await QCoro::sleepFor(delay);
        QByteArray answer = bytes; // a copy: the member stays for the next call
        co_return answer;
    }
};

QByteArray pictureEncoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

QImage pictureDecoded(const QByteArray& bytes) { return QImage::fromData(bytes); }

QStringList avatarFilesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

class AvatarPictureServiceTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        folder = root.path() + QStringLiteral("/support/avatar_pictures");
        pictures = std::make_shared<AvatarPictureService>(nullptr, api<qm::api::UsersApi>(), nullptr, storage,
                                                          folder);
    }

    QTemporaryDir root;
    QString folder;
    std::shared_ptr<AvatarFakeStorage> storage = std::make_shared<AvatarFakeStorage>();
    std::shared_ptr<AvatarPictureService> pictures;
};

TEST_F(AvatarPictureServiceTest, OnlyWellFormedIdsGetAFile)
{
    const std::vector<std::pair<QString, bool>> ids{
        {pictureA, true},
        {pictureB, true},
        {QStringLiteral("../x"), false},
         {QStringLiteral("a/b"), false},
          {QStringLiteral("c:\\d"), false},
           {QStringLiteral("../../../../etc/passwd-aaaaaaaaaaaaaaaaaaaaaaa"), false},
            {QStringLiteral("0f8e2c1a-4b5d-4e6f-8a9b-0c1d2e3f4a5g"), false},
             {QStringLiteral("0f8e2c1a-4b5d-4e6f-8a9b-0c1d2e3f4a5"), false}, {QString(), false},
            };
    for (const auto& [id, fileId] : ids) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(AvatarPictureService::isFileId(id), fileId);
        const auto bytes = finish(
            pictures->pictureBytes(id, QUrl(QStringLiteral("https://storage.test/p")), {.persist = true}));
        ASSERT_TRUE(bytes->succeeded())
            << (bytes->error ? qm::failureText(bytes->error).toStdString() : "not done");
        EXPECT_EQ(*bytes->value, storage->bytes);
    }
    // Only the two well-formed ids were written, both inside the folder.
    QStringList written = avatarFilesUnder(root.path());
    written.sort();
    QStringList expected{folder + QLatin1Char('/') + pictureA, folder + QLatin1Char('/') + pictureB};
    expected.sort();
    EXPECT_EQ(written, expected);
}

TEST_F(AvatarPictureServiceTest, BytesComeFromMemoryThenTheFileThenTheNetwork)
{
    const QUrl url(QStringLiteral("https://storage.test/p"));
    ASSERT_TRUE(finish(pictures->pictureBytes(pictureA, url, {.persist = true}))->succeeded());
    ASSERT_TRUE(finish(pictures->pictureBytes(pictureA, url, {.persist = true}))->succeeded());
    EXPECT_EQ(storage->gets, 1); // the second came from memory

    pictures->forgetSession(); // memory gone, the file stays
    const auto fromFile = finish(pictures->pictureBytes(pictureA, url, {.persist = true}));
    ASSERT_TRUE(fromFile->succeeded());
    EXPECT_EQ(*fromFile->value, storage->bytes);
    EXPECT_EQ(storage->gets, 1);

    // Without persist the disk is never touched.
    pictures->forgetSession();
    QFile::remove(folder + QLatin1Char('/') + pictureA);
    ASSERT_TRUE(finish(pictures->pictureBytes(pictureA, url))->succeeded());
    EXPECT_EQ(storage->gets, 2);
    EXPECT_TRUE(avatarFilesUnder(root.path()).isEmpty());

    storage->bytes.clear();
    const auto empty = finish(pictures->pictureBytes(pictureB, url));
    const auto failure = empty->errorAs<qm::ServiceStateError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), QStringLiteral("No picture came back."));
}

TEST_F(AvatarPictureServiceTest, ALoadThatOutlivesASignOutOrAForgetIsCleared)
{
    const QUrl url(QStringLiteral("https://storage.test/p"));
    storage->delay = std::chrono::milliseconds(100);

    auto loading = qm::testing::startTask(pictures->pictureBytes(pictureA, url, {.persist = true}));
    pictures->forgetSession();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return loading->done; }));
    EXPECT_TRUE(loading->errorAs<qm::PictureCleared>());
    EXPECT_TRUE(avatarFilesUnder(root.path()).isEmpty());

    loading = qm::testing::startTask(pictures->pictureBytes(pictureA, url, {.persist = true}));
    pictures->forget(pictureA);
    ASSERT_TRUE(qm::testing::spinUntil([&] { return loading->done; }));
    EXPECT_TRUE(loading->errorAs<qm::PictureCleared>());

    // A forget of another picture does not touch this load.
    loading = qm::testing::startTask(pictures->pictureBytes(pictureA, url, {.persist = true}));
    pictures->forget(pictureB);
    ASSERT_TRUE(qm::testing::spinUntil([&] { return loading->done; }));
    EXPECT_TRUE(loading->succeeded());
}

TEST_F(AvatarPictureServiceTest, ForgettingEvictsTheDecodedImages)
{
    QPixmap pixmap(4, 4);
    const QString key = qm::AvatarPictureDecoded::cacheKey(pictureA, QSize(4, 4));
    QPixmapCache::insert(key, pixmap);
    qm::AvatarPictureDecoded::remember(pictureA, key);
    pictures->forget(pictureA);
    QPixmap found;
    EXPECT_FALSE(QPixmapCache::find(key, &found));
    EXPECT_TRUE(qm::AvatarPictureDecoded::keysOf(pictureA).isEmpty());
}

TEST_F(AvatarPictureServiceTest, SignOutForgetsTheSessionButKeepsTheFiles)
{
    registry.put<qm::SignOutStep>(std::make_shared<qm::AvatarPictureSignOutStep>(pictures),
                                  qm::signOutTag(qm::SignOutSlot::AvatarPictures), true);
    const QUrl url(QStringLiteral("https://storage.test/p"));
    ASSERT_TRUE(finish(pictures->pictureBytes(pictureA, url))->succeeded());
    ASSERT_TRUE(finish(qm::runSignOutStep(&registry, qm::SignOutSlot::AvatarPictures, std::nullopt, nullptr))
                    ->succeeded());
    ASSERT_TRUE(finish(pictures->pictureBytes(pictureA, url))->succeeded());
    EXPECT_EQ(storage->gets, 2);
}

TEST_F(AvatarPictureServiceTest, ClearingTheDeviceRemovesFilesButNotFolders)
{
    EXPECT_TRUE(finish(pictures->clearDevice())->succeeded()); // no folder yet
    const QUrl url(QStringLiteral("https://storage.test/p"));
    ASSERT_TRUE(finish(pictures->pictureBytes(pictureA, url, {.persist = true}))->succeeded());
    QDir().mkpath(folder + QStringLiteral("/keep"));
    QFile stray(folder + QStringLiteral("/stray.bin"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    ASSERT_TRUE(finish(pictures->clearDevice())->succeeded());
    EXPECT_TRUE(avatarFilesUnder(folder).isEmpty());
    EXPECT_TRUE(QDir(folder + QStringLiteral("/keep")).exists());
    // The memory went too: the next read downloads again.
    ASSERT_TRUE(finish(pictures->pictureBytes(pictureA, url))->succeeded());
    EXPECT_EQ(storage->gets, 2);
}

TEST(AvatarCrop, TheSquareStaysInsideThePictureAndIsEncodedByItsAlpha)
{
    QImage opaqueAlpha(300, 200, QImage::Format_ARGB32);
    opaqueAlpha.fill(QColor(10, 120, 200, 255));
    QImage oneClear = opaqueAlpha;
    oneClear.setPixelColor(150, 100, QColor(0, 0, 0, 0));
    QImage withText(64, 64, QImage::Format_ARGB32);
    withText.fill(QColor(0, 0, 0, 10));
    withText.setText(QStringLiteral("Author"), QStringLiteral("Somebody"));

    struct Case
    {
        const char* name;
        QByteArray bytes;
        qm::CropJob job;
        QString contentType;
        int side;
    };
    const std::vector<Case> cases{
        {"a square larger than the picture shrinks and moves inside",
         pictureEncoded(opaqueAlpha, "png"),
         {{}, 250, 150, 900},
         QStringLiteral("image/jpeg"), 200},
         {"one clear pixel makes it PNG",
          pictureEncoded(oneClear, "png"),
          {{}, 0, 0, 200},
          QStringLiteral("image/png"), 200},
          {"a negative corner is clamped",
           pictureEncoded(opaqueAlpha, "png"),
           {{}, -50, -50, 10},
           QStringLiteral("image/jpeg"), 10},
           {"a side of 0 is 1",
            pictureEncoded(opaqueAlpha, "png"),
            {{}, 0, 0, 0},
            QStringLiteral("image/jpeg"), 1},
            {"text chunks do not reach the output",
             pictureEncoded(withText, "png"),
             {{}, 0, 0, 64},
             QStringLiteral("image/png"), 64},
           };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::CropJob job = c.job;
        job.bytes = c.bytes;
        const auto cropped = AvatarPictureService::cropInDart(job);
        ASSERT_TRUE(cropped);
        EXPECT_EQ(cropped->contentType, c.contentType);
        EXPECT_EQ(cropped->side, c.side);
        const QImage out = pictureDecoded(cropped->bytes);
        EXPECT_EQ(out.size(), QSize(c.side, c.side));
        EXPECT_TRUE(out.textKeys().isEmpty());
    }
    EXPECT_FALSE(AvatarPictureService::cropInDart({QByteArray("not a picture"), 0, 0, 10}));
}

TEST(AvatarCrop, ALargeSquareIsShrunkTo1024OnAWorkerWhileTheUiThreadRuns)
{
    QImage large(3200, 3000, QImage::Format_RGB32);
    large.fill(QColor(200, 40, 40));
    const QByteArray bytes = pictureEncoded(large, "jpeg");

    AvatarPictureService pictures(nullptr, nullptr, nullptr, std::make_shared<AvatarFakeStorage>(),
                                  QString());
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    const auto cropping = qm::testing::startTask(pictures.crop(bytes, {0, 0, 3000}));
    EXPECT_FALSE(cropping->done); // the crop did not run on this thread
    ASSERT_TRUE(qm::testing::spinUntil([&] { return cropping->done; }, 20000));
    ASSERT_TRUE(cropping->succeeded());
    ASSERT_TRUE(*cropping->value);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ((*cropping->value)->side, 1024);
    EXPECT_EQ((*cropping->value)->contentType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(pictureDecoded((*cropping->value)->bytes).size(), QSize(1024, 1024));
}

TEST_F(AvatarPictureServiceTest, UploadsThroughTheSignedUrlAndCompletes)
{
    answer("POST", "/api/v1/users/me/avatar/picture", 200,
           R"({"pictureId":"p1","uploadUrl":"https://storage.test/up/p1?sig=abc","maxBytes":2097152})");
    answer("POST", "/api/v1/users/me/avatar/picture/:id/complete", 200,
           R"({"pictureId":"p1","status":"CHECKING"})");
    const qm::CroppedPicture picture{QByteArray("jpeg-bytes"), QStringLiteral("image/jpeg"), 1024};
    const auto uploaded = finish(pictures->upload(picture));
    ASSERT_TRUE(uploaded->succeeded());
    EXPECT_EQ(uploaded->value->status, QStringLiteral("CHECKING"));
    const auto began = service().requestsTo("POST", "/api/v1/users/me/avatar/picture");
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].json, QJsonDocument::fromJson(
                                 R"({"mimeType":"image/jpeg","sizeBytes":10,"width":1024,"height":1024})"));
    ASSERT_EQ(storage->puts.size(), 1);
    EXPECT_EQ(storage->puts[0].first, QUrl(QStringLiteral("https://storage.test/up/p1?sig=abc")));
    EXPECT_EQ(storage->puts[0].second, picture.bytes);
    EXPECT_EQ(service().requestsTo("POST", "/api/v1/users/me/avatar/picture/:id/complete").size(), 1u);

    answer("POST", "/api/v1/users/me/avatar/picture", 200, R"({"pictureId":"p2"})");
    const auto nowhere = finish(pictures->upload(picture));
    const auto failure = nowhere->errorAs<qm::ServiceStateError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), QStringLiteral("The server did not say where to put the picture."));
    EXPECT_EQ(storage->puts.size(), 1);
}

TEST_F(AvatarPictureServiceTest, OnlySecureAddressesGetBytesOrAreRead)
{
    const qm::CroppedPicture picture{QByteArray("jpeg-bytes"), QStringLiteral("image/jpeg"), 1024};
    for (const char* address :
         {"http://storage.test/up/p1", "file:///etc/passwd", "ftp://storage.test/p1", "https:///no-host"}) {
        SCOPED_TRACE(address);
        answer("POST", "/api/v1/users/me/avatar/picture", 200,
               std::string(R"({"pictureId":"p1","uploadUrl":")") + address + R"("})");
        const auto failure = finish(pictures->upload(picture))->errorAs<qm::ServiceStateError>();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message(), qm::AvatarPictureService::unsafeAddressMessage);
        const auto read =
            finish(pictures->pictureBytes(QStringLiteral("p9"), QUrl(QString::fromLatin1(address))));
        EXPECT_TRUE(read->errorAs<qm::ServiceStateError>());
    }
    EXPECT_TRUE(storage->puts.isEmpty());
    EXPECT_EQ(storage->gets, 0);
}

TEST(SecureAddressTest, HttpsAlwaysPlainHttpOnlyToThisMachineWhenAllowed)
{
    struct Case
    {
        const char* address;
        bool allowLoopback;
        bool secure;
    };
    for (const Case& c :
         {Case{"https://cdn.test/a", false, true}, Case{"http://cdn.test/a", true, false},
          Case{"http://127.0.0.1:18480/a", true, true}, Case{"http://127.0.0.1:18480/a", false, false},
          Case{"http://localhost/a", true, true}, Case{"http://[::1]/a", true, true},
          Case{"file:///tmp/a", true, false}, Case{"https:///a", true, false}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(qm::isSecureAddress(QUrl(QString::fromLatin1(c.address)), c.allowLoopback), c.secure);
    }
    EXPECT_TRUE(qm::serviceOnLoopback(QStringLiteral("http://127.0.0.1:18480")));
    EXPECT_FALSE(qm::serviceOnLoopback(QStringLiteral("https://api.quillmere.example")));
}

TEST_F(AvatarPictureServiceTest, TheStorageClientPutsTheBytesWithTheirType)
{
    service().route("PUT", "/storage/:id",
                    [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::text(200, ""); });
    service().route("GET", "/storage/:id", [](const qm::test::FakeRequest&) {
        return qm::test::FakeResponse::text(200, "stored", "image/png");
    });
    qm::NetworkAvatarStorageClient client;
    const QUrl url(baseUrl() + QStringLiteral("/storage/p1?sig=abc"));
    ASSERT_TRUE(finish(client.put(url, QByteArray("png-bytes"), QStringLiteral("image/png")))->succeeded());
    const auto put = service().requestsTo("PUT", "/storage/:id");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].body, "png-bytes");
    EXPECT_EQ(put[0].header("Content-Type"), "image/png");
    EXPECT_EQ(put[0].header("Content-Length"), "9");
    EXPECT_FALSE(put[0].hasHeader("Authorization"));
    const auto got = finish(client.get(url));
    ASSERT_TRUE(got->succeeded());
    EXPECT_EQ(*got->value, "stored");

    service().route("GET", "/storage/:id",
                    [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::text(403, "no"); });
    const auto refused = finish(client.get(url));
    const auto failure = refused->errorAs<qm::api::ApiException>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 403);
    EXPECT_FALSE(failure->request().path.contains(QStringLiteral("sig")));
}

TEST(AvatarStorageClientTest, AHostThatNeverCompletesTheConnectionIsLeftAtTheConnectLimit)
{
    // A host that takes the socket but never finishes the secure handshake: the request never
    // goes out. Both requests end at the connect limit, long before their transfer limits.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    qm::NetworkAvatarStorageClient::Limits limits;
    limits.connect = std::chrono::milliseconds(300);
    qm::NetworkAvatarStorageClient client(limits);
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/storage/p1?sig=abc").arg(silent.serverPort()));
    const auto got = finish(client.get(url));
    const auto put = finish(client.put(url, QByteArray("png-bytes"), QStringLiteral("image/png")));
    for (const auto& failure : {got->errorAs<qm::api::ApiException>(), put->errorAs<qm::api::ApiException>()}) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), qm::api::ApiExceptionKind::ConnectionTimeout);
    }
    EXPECT_EQ(qm::NetworkAvatarStorageClient::Limits{}.connect, std::chrono::seconds(15));
}

TEST_F(AvatarPictureServiceTest, StaffAndSpaceCalls)
{
    auto* p = pictures.get();
    expectShapes({
        {"the queue: page and 20",
         [p] { return qm::test::dropValue(p->queue(2, "PENDING")); },
         "GET",
         "/api/v1/admin/avatar-pictures",
         "/api/v1/admin/avatar-pictures",
         {{"status", "PENDING"}, {"page", "2"}, {"size", "20"}}},
        {"a rejection with its reason",
         [p] { return qm::test::dropValue(p->reject(pictureA, "A photo of a person")); },
         "POST",
         "/api/v1/admin/avatar-pictures/:id/reject",
         "/api/v1/admin/avatar-pictures/" + pictureA.toStdString() + "/reject",
         {},
         {},
         R"({"reason":"A photo of a person"})"},
        {"pictures in a space",
         [p] { return qm::test::dropValue(p->setPicturesShown("s1", false)); },
         "PATCH",
         "/api/v1/spaces/:id/avatar-settings",
         "/api/v1/spaces/s1/avatar-settings",
         {},
         {},
         R"({"picturesShown":false})"},
        {"using a picture",
         [p] { return qm::test::dropValue(p->use("p1")); },
         "PUT",
         "/api/v1/users/me/avatar",
         "/api/v1/users/me/avatar",
         {},
         {},
         R"({"kind":"PICTURE","pictureId":"p1"})",
         200,
         R"({"id":"u1"})"},
    });

    for (const auto& [answerBody, expected] : std::vector<std::pair<std::string, std::optional<qint64>>>{
             {R"({"maxBytes":0})", std::nullopt}, {R"({"maxBytes":3000000})", 3000000}, {R"({})", 3000000}}) {
        answer("GET", "/api/v1/users/me/avatar/picture", 200, answerBody);
        ASSERT_TRUE(finish(pictures->mine())->succeeded());
        EXPECT_EQ(pictures->maxBytes(), expected);
    }
}

TEST_F(AvatarPictureServiceTest, ARefusedRemovalOrRejectionForgetsNothing)
{
    const QUrl url(QStringLiteral("https://storage.test/p"));
    ASSERT_TRUE(finish(pictures->pictureBytes(pictureA, url, {.persist = true}))->succeeded());
    answer("DELETE", "/api/v1/users/me/avatar/picture/:id", 500, R"({"code":"DOWN","message":"down"})");
    EXPECT_TRUE(finish(pictures->remove(pictureA))->failed());
    answer("POST", "/api/v1/admin/avatar-pictures/:id/reject", 409, R"({"code":"DONE","message":"done"})");
    EXPECT_TRUE(finish(pictures->reject(pictureA, "x"))->failed());
    EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + pictureA));

    answer("DELETE", "/api/v1/users/me/avatar/picture/:id", 204);
    ASSERT_TRUE(finish(pictures->remove(pictureA))->succeeded());
    EXPECT_FALSE(QFile::exists(folder + QLatin1Char('/') + pictureA));
    ASSERT_TRUE(finish(pictures->pictureBytes(pictureA, url))->succeeded());
    EXPECT_EQ(storage->gets, 2);
}

} // namespace
