// The content of a file left on disk: its pieces read as they are asked for, and a file changed
// after it was chosen refuses every read.
#include "platform/storage/file_content.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

QByteArray bytesOfLength(qint64 length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file changed in place, as an editor or a download still running would.
bool append(const QString& path, const QByteArray& more)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(more) == more.size();
}

bool overwriteAt(const QString& path, qint64 at, const QByteArray& with)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(at) && file.write(with) == with.size();
}

// Sets the modification time outright: a change within the clock's resolution would not show.
bool setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

TEST(FileOnDiskTest, ReadsTheChosenFileAndRefusesOneChangedSince)
{
    struct Case
    {
        const char* what;
        // Changes the file after it was chosen; false when the change could not be made.
        std::function<bool(const QString& path, const QDateTime& chosenAt)> change;
        bool reads;
    };
    const QByteArray original = bytesOfLength(70'000);
    const Case cases[] = {
        {"unchanged", [](const QString&, const QDateTime&) { return true; }, true},
        {"grown", [](const QString& path, const QDateTime&) { return append(path, "more"); }, false},
        {"shrunk", [](const QString& path, const QDateTime&) { return QFile::resize(path, 100); }, false},
        {"same length, edited", [](const QString& path, const QDateTime& at) {
             return overwriteAt(path, 10, "EDIT") && setModified(path, at.addSecs(2));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("Week 1.pdf"));
        ASSERT_TRUE(writeFile(path, original));
        const QDateTime chosenAt = QFileInfo(path).lastModified();
        const qm::FileContent content = qm::FileContent::onDisk(path, original.size(), chosenAt);
        ASSERT_TRUE(c.change(path, chosenAt));

        // Both the first piece and a piece at the end, as a hash and the upload's last part read.
        for (const qint64 offset : {qint64(0), qint64(original.size() - 100)}) {
            if (c.reads) {
                EXPECT_EQ(content.source()->readAt(offset, 100), original.mid(offset, 100));
                continue;
            }
            try {
                (void)content.source()->readAt(offset, 100);
                ADD_FAILURE() << "a changed file was read at " << offset;
            } catch (const qm::FileReadError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "Could not read Week 1.pdf: the file changed after it was chosen. Choose it again.");
            }
        }
    }
}

TEST(FileOnDiskTest, AFileGoneSinceItWasChosenFailsNamingIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("slides.pptx"));
    ASSERT_TRUE(writeFile(path, "deck"));
    const qm::FileContent content = qm::FileContent::onDisk(path, 4, QFileInfo(path).lastModified());
    ASSERT_TRUE(QFile::remove(path));
    try {
        (void)content.source()->readAt(0, 4);
        ADD_FAILURE();
    } catch (const qm::FileReadError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Could not read slides.pptx: ")) << e.what();
    }
}

} // namespace
