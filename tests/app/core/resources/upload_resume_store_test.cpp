// The resume records: their JSON form and what counts as unreadable, the record key, pruning of
// old records only when another one is saved, and the owner rule.
#include "task_probe.h"

#include "app/core/resources/upload_resume_store.h"
#include "app/core/session/storage_writes.h"
#include "platform/state/clock.h"
#include "platform/storage/box_store.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qm {
namespace {

UploadResumeRecord sample(const QString& hash, const QDateTime& savedAt)
{
    UploadResumeRecord r;
    r.uploadId = QStringLiteral("up-1");
    r.resourceId = QStringLiteral("res-1");
    r.contentHash = hash;
    r.sizeBytes = 1234567;
    r.fileName = QStringLiteral("notes.pdf");
    r.spaceId = QStringLiteral("space-1");
    r.attachedNodeType = QStringLiteral("MODULE");
    r.savedAt = savedAt;
    return r;
}

TEST(UploadResumeRecordTest, RoundTripsAndRefusesUnreadableRecords)
{
    const QDateTime at = QDateTime::fromString(QStringLiteral("2026-03-01T10:15:30.250"), Qt::ISODateWithMs);
    const auto record = sample(QStringLiteral("ab"), at);
    const QJsonObject json = record.toJson();
    EXPECT_EQ(json.value("savedAt").toString(), QStringLiteral("2026-03-01T10:15:30.250"));
    EXPECT_TRUE(json.value("attachedNodeId").isNull());
    EXPECT_EQ(UploadResumeRecord::fromJson(json), record);
    EXPECT_EQ(record.key(), QStringLiteral("ab|space-1|MODULE|"));

    struct Case
    {
        const char* name;
        QString key;
        QJsonValue value;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"size as text", "sizeBytes", QStringLiteral("12"), false},
         {"fractional size", "sizeBytes", 1.5, false},
         {"no upload id", "uploadId", QJsonValue(QJsonValue::Undefined), false},
         {"bad date", "savedAt", QStringLiteral("yesterday"), false},
          {"space as number", "spaceId", 3, false},
          {"no file name", "fileName", QJsonValue(QJsonValue::Undefined), true},
        };
    for (const auto& c : cases) {
        QJsonObject changed = json;
        if (c.value.isUndefined())
            changed.remove(c.key);
        else
            changed.insert(c.key, c.value);
        const auto read = UploadResumeRecord::fromJson(changed);
        EXPECT_EQ(read.has_value(), c.readable) << c.name;
        if (read && c.key == QLatin1String("fileName")) {
            EXPECT_EQ(read->fileName, QString());
        }
    }
    EXPECT_FALSE(UploadResumeRecord::fromJson(QJsonValue(QStringLiteral("x"))));
}

TEST(UploadResumeStoreTest, OldRecordsGoOnlyWhenAnotherIsSavedAndOwnersStayApart)
{
    FakeClock clock;
    ScopedClockOverride use(clock);
    QTemporaryDir dir;
    BoxStore boxes(dir.path());
    KeyValueBox& box = boxes.open(QStringLiteral("default"));
    std::optional<QString> account = QStringLiteral("user-1");
    UploadResumeStore store(box, [&] { return account; });
    // Writes wait on the clock for the box's pause: move it on while waiting.
    auto run = [&clock](QCoro::Task<> task) {
        auto probe = qm::testing::watch(std::move(task));
        qm::testing::spinUntil([&] {
            if (!probe->done) clock.advance(std::chrono::milliseconds(200));
            return probe->done;
        });
        ASSERT_TRUE(probe->done);
        ASSERT_FALSE(probe->error);
    };

    run(store.save(sample(QStringLiteral("old"), clock.now().toLocalTime())));
    clock.advance(std::chrono::hours(24 * 8) + std::chrono::seconds(1));
    // Still there: nothing was saved since.
    EXPECT_TRUE(
        store.find(QStringLiteral("old"), QStringLiteral("space-1"), QStringLiteral("MODULE"), std::nullopt));
    run(store.save(sample(QStringLiteral("new"), clock.now().toLocalTime())));
    EXPECT_FALSE(
        store.find(QStringLiteral("old"), QStringLiteral("space-1"), QStringLiteral("MODULE"), std::nullopt));
    EXPECT_TRUE(
        store.find(QStringLiteral("new"), QStringLiteral("space-1"), QStringLiteral("MODULE"), std::nullopt));
    // The key holds the node: another node finds nothing.
    EXPECT_FALSE(
        store.find(QStringLiteral("new"), QStringLiteral("space-1"), QStringLiteral("COURSE"), std::nullopt));

    // Another account neither finds the record nor keeps it past its own save.
    account = QStringLiteral("user-2");
    EXPECT_FALSE(
        store.find(QStringLiteral("new"), QStringLiteral("space-1"), QStringLiteral("MODULE"), std::nullopt));
    run(store.save(sample(QStringLiteral("theirs"), clock.now().toLocalTime())));
    EXPECT_EQ(box.get(UploadResumeStore::storageKey).toObject().keys(),
              QStringList{QStringLiteral("theirs|space-1|MODULE|")});

    // A stored value that is not an object counts as none.
    run(StorageWrites::write(box, UploadResumeStore::storageKey, QStringLiteral("junk")));
    EXPECT_FALSE(store.find(QStringLiteral("theirs"), QStringLiteral("space-1"),
                                                                     QStringLiteral("MODULE"), std::nullopt));
    run(store.save(sample(QStringLiteral("again"), clock.now().toLocalTime())));
    EXPECT_EQ(box.get(UploadResumeStore::storageKey).toObject().size(), 1);
    run(store.remove(QStringLiteral("again"), QStringLiteral("space-1"), QStringLiteral("MODULE"),
                                                                                        std::nullopt));
    EXPECT_TRUE(box.get(UploadResumeStore::storageKey).toObject().isEmpty());
    run(store.clear());
    EXPECT_FALSE(box.contains(UploadResumeStore::storageKey));
    for (int i = 0; i < 3; ++i) {
        auto flushed = qm::testing::watch(box.flush());
        qm::testing::spinUntil([&] {
            if (!flushed->done) clock.advance(std::chrono::seconds(1));
            return flushed->done;
        });
    }
}

} // namespace
} // namespace qm
