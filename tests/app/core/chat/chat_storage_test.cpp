// Pictures and the storage ceiling: shrinking and cleaning pictures, safe cache names, the
// upload's answer, and the order in which a sweep frees space.
#include "app/core/chat/chat_attachment_service.h"
#include "app/core/chat/chat_storage_service.h"
#include "chat_test_support.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

using namespace qm;
using namespace qm::chattest;

namespace {

QByteArray encoded(const QImage& image, const char* format, const QString& exifText = {})
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!exifText.isEmpty()) writer.setText(QStringLiteral("Description"), exifText);
    writer.write(image);
    return out;
}

QImage picture(int w, int h, bool transparent)
{
    QImage image(w, h, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(transparent ? QColor(0, 0, 0, 0) : QColor(Qt::gray));
    QPainter painter(&image);
    painter.fillRect(w / 4, h / 4, w / 2, h / 2, QColor(200, 30, 30, 180));
    return image;
}

QSize sizeOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

class ChatPicturesTest : public ChatBench
{
protected:
    void SetUp() override
    {
        ChatBench::SetUp();
        ChatAttachmentService::Options options;
        options.cacheDir = pictures.path();
        attachments = std::make_shared<ChatAttachmentService>(
            std::make_shared<qm::api::ChatApi>(client->transport()), options);
    }
    void writeCached(const QString& name, int size)
    {
        QFile file(QDir(pictures.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    QTemporaryDir pictures;
    std::shared_ptr<ChatAttachmentService> attachments;
};

TEST(ChatPictureBytesTest, KindsAreToldByTheirFirstBytes)
{
    const std::vector<std::pair<QByteArray, std::optional<QString>>> cases = {
        {QByteArray("\xFF\xD8\xFF", 3), QString("image/jpeg")},
        {QByteArray("\x89PNG\r\n\x1a\n", 8), QString("image/png")},
        {QByteArray("\x89PNG", 4), std::nullopt},
        {QByteArray("GIF89a"), QString("image/gif")},
        {QByteArray("RIFF\0\0\0\0WEBP", 12), QString("image/webp")},
        {QByteArray("hello world!"), std::nullopt},
    };
    for (const auto& [bytes, type] : cases)
        EXPECT_EQ(ChatAttachmentService::mimeOf(bytes), type);
}

TEST(ChatPictureBytesTest, CacheNamesNeverLeaveTheFolder)
{
    EXPECT_EQ(ChatAttachmentService::cacheName("c-1", "a_2"), "c-1__a_2");
    for (const QString& hostile :
         {QString("../../etc/passwd"), QString("a/b"), QString("x__y"), QString(""), QString("é")}) {
        const QString name = ChatAttachmentService::safeName(hostile);
        EXPECT_EQ(name.size(), 64) << hostile.toStdString();
        EXPECT_FALSE(name.contains('/'));
    }
    EXPECT_EQ(ChatAttachmentService::channelOf("c1__a1"), QString("c1"));
    EXPECT_EQ(ChatAttachmentService::channelOf("__a1"), std::nullopt);
    EXPECT_EQ(ChatAttachmentService::channelOf("plain"), std::nullopt);
}

TEST_F(ChatPicturesTest, ALargeTransparentPictureComesBackAt1600PixelsWithoutItsMetadata)
{
    const QByteArray big = encoded(picture(4000, 3000, true), "png", "secret place 51.5N");
    const auto shrunk = qm::chattest::finish(attachments->fromBytes(big));
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(sizeOf(shrunk->bytes), QSize(1600, 1200));
    EXPECT_TRUE(shrunk->contentType == "image/jpeg" || shrunk->contentType == "image/png");
    EXPECT_FALSE(shrunk->bytes.contains("secret place"));
}

TEST_F(ChatPicturesTest, ASmallPictureIsStillReEncodedSoItsMetadataGoes)
{
    const QByteArray small = encoded(picture(40, 30, false), "png", "home address");
    ASSERT_TRUE(small.contains("home address"));
    const auto shrunk = qm::chattest::finish(attachments->fromBytes(small));
    ASSERT_TRUE(shrunk);
    EXPECT_FALSE(shrunk->bytes.contains("home address"));
    EXPECT_EQ(sizeOf(shrunk->bytes), QSize(40, 30));
}

TEST_F(ChatPicturesTest, BytesThatAreNoPictureAreRefused)
{
    EXPECT_FALSE(qm::chattest::finish(attachments->fromBytes("just some text, not an image")));
    const QString fake = QDir(pictures.path()).filePath("broken.png");
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + "garbage");
    file.close();
    EXPECT_FALSE(qm::chattest::finish(attachments->fromFile(fake)));
    EXPECT_FALSE(qm::chattest::finish(attachments->fromFile(QDir(pictures.path()).filePath("notes.txt"))));
}

TEST_F(ChatPicturesTest, ABmpFileBecomesAJpeg)
{
    const QString path = QDir(pictures.path()).filePath("scan.BMP");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encoded(picture(80, 60, false), "bmp"));
    file.close();
    const auto picked = qm::chattest::finish(attachments->fromFile(path));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->contentType, "image/jpeg");
}

TEST_F(ChatPicturesTest, AnUploadAnswerWithoutAnAddressFails)
{
    onJson("POST /api/v1/chat/channels/c/attachments", R"({"attachmentId":"a1"})");
    try {
        qm::chattest::finish(attachments->upload("c", PickedPicture{"bytes", "image/png"}));
        FAIL() << "uploaded";
    } catch (const ChatStateError& error) {
        EXPECT_EQ(error.sentence(), "The server did not say where to put the picture.");
    }
}

TEST_F(ChatPicturesTest, CachedPicturesCountPerChannelAndDropTogether)
{
    writeCached("c1__a1", 100);
    writeCached("c1__a2", 50);
    writeCached("c2__a1", 7);
    writeCached("__orphan", 1000);
    const auto bytes = qm::chattest::finish(attachments->bytesByChannel());
    EXPECT_EQ(bytes, (std::map<QString, qint64>{{"c1", 150}, {"c2", 7}}));
    EXPECT_EQ(qm::chattest::finish(attachments->dropChannel("c1")), 150);
    EXPECT_EQ(qm::chattest::finish(attachments->bytesByChannel()), (std::map<QString, qint64>{{"c2", 7}}));
}

// ---- the storage ceiling

class ChatCeilingTest : public ChatPicturesTest
{
protected:
    void SetUp() override
    {
        ChatPicturesTest::SetUp();
        storage = std::make_shared<ChatStorageService>(nullptr, attachments,
                                                       std::make_shared<ChatStore>(temp.db), *box);
    }
    // A channel with `count` messages of about `size` bytes each.
    void fill(const QString& id, int count, int size, std::optional<qint64> openedSecondsAgo)
    {
        auto summary = channel(id);
        qm::chattest::finish(chat->store().putChannel(summary));
        std::vector<qm::api::MessageDto> page;
        for (int seq = 1; seq <= count; ++seq) {
            auto m = message(QString("%1-%2").arg(id).arg(seq), id, seq);
            m.body = QString(size, 'w');
            page.push_back(m);
        }
        qm::chattest::finish(chat->store().putMessages(id, page));
        qm::chattest::finish(chat->store().setHoldsFrom(id, 1));
        if (openedSecondsAgo) {
            const qint64 when = localdb::toStoredSeconds(clock.now()) - *openedSecondsAgo;
            qm::chattest::finish(temp.db->run<void>([id, when](SqlConnection& c) {
                c.execute("UPDATE chat_channels SET last_opened_at = ? WHERE key = ?",
                          {SqlValue(when), SqlValue(id)});
            }));
        }
    }
    qint64 held(const QString& id)
    {
        for (const auto& row : qm::chattest::finish(chat->store().usage()))
            if (row.channelId == id) return row.held;
        return 0;
    }
    // Stores a choice and sweeps; the key-value box's pause after the previous write ends first.
    void chooseCeiling(std::optional<qint64> bytes)
    {
        advance(1s);
        qm::chattest::finish(storage->setCeilingBytes(bytes));
    }
    std::shared_ptr<ChatStorageService> storage;
};

TEST_F(ChatCeilingTest, TheStartSweepOfADeviceWithoutADatabaseFileMakesNone)
{
    std::vector<int> upgrades;
    AppDatabase::Options options;
    options.afterUpgradeStep = [&upgrades](int step) { upgrades.push_back(step); };
    qm::dbtest::TempDatabase fresh(options);
    ASSERT_TRUE(fresh.db->noFileYet());
    auto startStorage =
        std::make_shared<ChatStorageService>(nullptr, attachments, std::make_shared<ChatStore>(fresh.db), *box);
    startStorage->onInit();
    // The last holder of the database finishes whatever was queued before it goes.
    startStorage.reset();
    fresh.close();
    EXPECT_TRUE(upgrades.empty());
    EXPECT_FALSE(QFileInfo::exists(fresh.path()));
}

TEST_F(ChatCeilingTest, TheCeilingIsOneGibibyteUntilChosenAndNoneAfterTheNoLimitChoice)
{
    EXPECT_EQ(storage->ceilingBytes(), 1'073'741'824);
    chooseCeiling((5000));
    EXPECT_EQ(storage->ceilingBytes(), 5000);
    chooseCeiling((std::nullopt));
    EXPECT_EQ(storage->ceilingBytes(), std::nullopt);
}

TEST_F(ChatCeilingTest, ALongChannelIsTrimmedTo5000EvenWithoutACeiling)
{
    chooseCeiling((std::nullopt));
    fill("long", 5001, 1, 10);
    writeCached("long__p", 10'000'000);
    qm::chattest::finish(storage->sweep());
    EXPECT_EQ(held("long"), 5000);
    EXPECT_EQ(qm::chattest::finish(attachments->bytesByChannel()).at("long"),
              10'000'000); // no ceiling: pictures stay
}

TEST_F(ChatCeilingTest, AboveTheCeilingPicturesOfTheLeastRecentlyOpenedGoBeforeAnyMessage)
{
    fill("never", 60, 200, std::nullopt);
    fill("old", 60, 200, 1000);
    fill("recent", 60, 200, 10);
    fill("tiny", 40, 200, 5000);
    writeCached("never__p", 30'000);
    writeCached("old__p", 30'000);
    writeCached("recent__p", 30'000);
    const qint64 total = [&] {
        qint64 sum = 0;
        for (const auto& row : qm::chattest::finish(storage->usage()))
            sum += row.bytes;
        return sum;
    }();
    // Room for everything but one picture: the never-opened channel's picture goes first.
    chooseCeiling((total - 20'000));
    auto pictures = qm::chattest::finish(attachments->bytesByChannel());
    EXPECT_FALSE(pictures.count("never"));
    EXPECT_TRUE(pictures.count("old"));
    EXPECT_EQ(held("never"), 60);

    // Far below: all pictures go, then messages from the least recently opened, never a
    // channel of 50 or fewer.
    chooseCeiling((1));
    EXPECT_TRUE(qm::chattest::finish(attachments->bytesByChannel()).empty());
    EXPECT_EQ(held("never"), 50);
    EXPECT_EQ(held("old"), 50);
    EXPECT_EQ(held("recent"), 50);
    EXPECT_EQ(held("tiny"), 40);
}

TEST_F(ChatCeilingTest, AnArchivedChannelLosesItsMessagesAndPicturesAtTheNextSweep)
{
    fill("gone", 10, 10, 1);
    writeCached("gone__p", 100);
    auto archived = channel("gone");
    archived.archived = true;
    qm::chattest::finish(chat->store().putChannel(archived));
    EXPECT_GT(qm::chattest::finish(storage->sweep()), 0);
    EXPECT_EQ(held("gone"), 0);
    EXPECT_EQ(qm::chattest::finish(chat->store().holdsFrom("gone")), std::nullopt);
    EXPECT_TRUE(qm::chattest::finish(attachments->bytesByChannel()).empty());
}

} // namespace
