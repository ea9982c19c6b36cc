// Key-value writes: which failures reach the caller or the failure handler, the pause after a
// burst of writes, and the sign-out marker on top of them.
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/storage_writes.h"

#include "platform/state/clock.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/storage_error.h"

#include "log_capture.h"
#include "qt_printers.h"
#include "task_probe.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;
using qm::testing::spinUntil;
using qm::testing::watch;

namespace {

// Messages of the StorageWrites category, by level.
class StorageWritesMessages : public qm::testing::LogCapture
{
public:
    StorageWritesMessages() : LogCapture(QStringLiteral("qm.core.storage_writes.debug=true")) {}
    QStringList debug() const { return texts(QtDebugMsg, QStringLiteral("qm.core.storage_writes")); }
    QStringList warnings() const { return texts(QtWarningMsg, QStringLiteral("qm.core.storage_writes")); }
};

class StorageWritesTest : public ::testing::Test
{
protected:
    StorageWritesTest()
    {
        qm::StorageWrites::setFailureHandler([this](std::exception_ptr error) { handled.push_back(error); });
    }
    ~StorageWritesTest() override
    {
        // Let the end-of-turn pauses reach the boxes and run out before the boxes and the clock go.
        spinUntil([&] {
            if (clock.pendingTimers() > 0) clock.advance(qm::StorageWrites::settle);
            for (const auto& box : boxes) {
                if (box->isBusy()) return false;
            }
            return true;
        });
        qm::StorageWrites::setFailureHandler({});
    }

    // Boxes live as long as the fixture, so pauses scheduled for the end of a turn find them.
    qm::KeyValueBox* openBox(const QString& name = QStringLiteral("default"))
    {
        boxes.push_back(qm::KeyValueBox::open(dir.path() + QStringLiteral("/boxes"), name));
        return boxes.back().get();
    }
    // A folder that cannot be created: a file stands where its parent should be.
    qm::KeyValueBox* openBlockedBox()
    {
        QFile blocker(dir.path() + QStringLiteral("/blocker"));
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        boxes.push_back(
            qm::KeyValueBox::open(blocker.fileName() + QStringLiteral("/boxes"), QStringLiteral("default")));
        return boxes.back().get();
    }
    static QJsonObject fileEntries(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("entries")).toObject();
    }
    // Runs the event loop until the task is done, letting every pause run out on the fake clock.
    template <class T>
    bool finish(const std::shared_ptr<qm::testing::TaskProbe<T>>& probe)
    {
        return spinUntil([&] {
            if (!probe->done && clock.pendingTimers() > 0) clock.advance(qm::StorageWrites::settle);
            return probe->done;
        });
    }
    bool idle(const qm::KeyValueBox& box)
    {
        return spinUntil([&] { return !box.isBusy(); });
    }

    QTemporaryDir dir;
    qm::FakeClock clock;
    qm::ScopedClockOverride useClock{clock};
    std::vector<std::exception_ptr> handled;
    std::vector<std::unique_ptr<qm::KeyValueBox>> boxes;
};

TEST_F(StorageWritesTest, WritesAndRemovalsCompleteOnceTheFileHoldsThem)
{
    auto box = openBox();
    auto first = watch(qm::StorageWrites::write(*box, QStringLiteral("textScale"), 1.25));
    auto second =
        watch(qm::StorageWrites::write(*box, QStringLiteral("vetting_layout"), QStringLiteral("grid")));
    ASSERT_TRUE(finish(second));
    EXPECT_TRUE(first->succeeded());
    EXPECT_TRUE(second->succeeded());
    EXPECT_EQ(fileEntries(box->filePath()), (QJsonObject{{"textScale", 1.25}, {"vetting_layout", "grid"}}));

    auto removed = watch(qm::StorageWrites::remove(*box, QStringLiteral("textScale")));
    ASSERT_TRUE(finish(removed));
    EXPECT_TRUE(removed->succeeded());
    EXPECT_EQ(fileEntries(box->filePath()), (QJsonObject{{"vetting_layout", "grid"}}));
    EXPECT_TRUE(handled.empty());
}

TEST_F(StorageWritesTest, OnePausePerBoxPerTurnBehindTheFlush)
{
    auto box = openBox();
    std::vector<std::shared_ptr<qm::testing::TaskProbe<void>>> burst;
    for (int i = 0; i < 3; ++i)
        burst.push_back(watch(qm::StorageWrites::write(*box, QStringLiteral("k"), i)));
    ASSERT_TRUE(spinUntil([&] { return burst.back()->done; }));
    for (const auto& write : burst)
        EXPECT_TRUE(write->succeeded()) << "writes do not wait for their pause";
    EXPECT_EQ(clock.pendingTimers(), 1) << "three writes in one turn, one pause";
    EXPECT_TRUE(box->isBusy());
    clock.advance(qm::StorageWrites::settle - 1ms);
    EXPECT_TRUE(box->isBusy());
    clock.advance(1ms);
    ASSERT_TRUE(idle(*box));
    EXPECT_EQ(clock.pendingTimers(), 0);

    // A later turn gets a pause of its own; two boxes in one turn get one each.
    auto other = openBox(QStringLiteral("prefs"));
    auto next = watch(qm::StorageWrites::write(*box, QStringLiteral("k"), 9));
    auto elsewhere = watch(qm::StorageWrites::remove(*other, QStringLiteral("k")));
    ASSERT_TRUE(spinUntil([&] { return next->done && elsewhere->done; }));
    EXPECT_EQ(clock.pendingTimers(), 2);
    clock.advance(qm::StorageWrites::settle);
    EXPECT_TRUE(idle(*box));
    EXPECT_TRUE(idle(*other));
}

TEST_F(StorageWritesTest, AWriteInTheNextTurnQueuesBehindThePause)
{
    auto box = openBox();
    auto first = watch(qm::StorageWrites::write(*box, QStringLiteral("k"), 1));
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    auto second = watch(qm::StorageWrites::write(*box, QStringLiteral("k"), 2));
    QCoreApplication::processEvents();
    EXPECT_FALSE(second->done);
    clock.advance(qm::StorageWrites::settle);
    ASSERT_TRUE(spinUntil([&] { return second->done; }));
    EXPECT_TRUE(second->succeeded());
}

TEST_F(StorageWritesTest, ABoxDestroyedInTheTurnOfItsWriteGetsNoPause)
{
    auto doomed = qm::KeyValueBox::open(dir.path() + QStringLiteral("/boxes"), QStringLiteral("doomed"));
    (void)qm::StorageWrites::write(*doomed, QStringLiteral("k"), 1);
    doomed.reset(); // before the end of the turn that owes it a pause
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.pendingTimers(), 0);

    // A box opened later (possibly at the same address) gets its pause as usual.
    auto box = openBox();
    auto write = watch(qm::StorageWrites::write(*box, QStringLiteral("k"), 2));
    ASSERT_TRUE(spinUntil([&] { return write->done; }));
    EXPECT_EQ(clock.pendingTimers(), 1);
}

TEST_F(StorageWritesTest, AFailureAtOnceFailsTheCallerAndAddsNoPause)
{
    auto box = openBox();
    auto bad = watch(qm::StorageWrites::write(*box, QStringLiteral("k"), QJsonValue(QJsonValue::Undefined)));
    ASSERT_TRUE(bad->failed());
    EXPECT_TRUE(bad->errorAs<std::invalid_argument>());
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_FALSE(box->isBusy());
}

TEST_F(StorageWritesTest, ABackupCopyFailureIsLoggedAtDebugAndSwallowed)
{
    auto box = openBox();
    qm::StorageWrites::installOn(*box);
    ASSERT_TRUE(QDir().mkpath(box->backupPath())); // a folder where the backup file should go
    StorageWritesMessages messages;

    auto awaited = watch(qm::StorageWrites::write(*box, QStringLiteral("k"), 1));
    ASSERT_TRUE(finish(awaited));
    EXPECT_TRUE(awaited->succeeded());
    EXPECT_EQ(fileEntries(box->filePath()).value(QStringLiteral("k")).toInt(), 1) << "the main file holds it";

    (void)qm::StorageWrites::write(*box, QStringLiteral("k"), 2); // through here, dropped
    auto flushed = watch(box->flush());
    ASSERT_TRUE(finish(flushed));
    (void)box->put(QStringLiteral("k"), 3); // straight to the box, dropped
    flushed = watch(box->flush());
    ASSERT_TRUE(finish(flushed));

    // Each of the three writes logs its skipped copy, naming the backup. Lines about other boxes
    // (an earlier test's, still settling) are not this test's.
    const auto aboutThisBox = [&](const QStringList& lines) {
        QStringList mine;
        for (const QString& line : lines)
            if (line.contains(dir.path())) mine << line;
        return mine;
    };
    const QString skipped = QStringLiteral("A backup copy of the key-value store was not written this time:");
    ASSERT_TRUE(spinUntil([&] { return aboutThisBox(messages.debug()).size() >= 3; }))
        << messages.debug().join('\n').toStdString();
    for (const QString& line : aboutThisBox(messages.debug())) {
        EXPECT_TRUE(line.startsWith(skipped)) << line.toStdString();
        EXPECT_TRUE(line.contains(box->backupPath())) << line.toStdString();
    }
    EXPECT_TRUE(handled.empty());
    EXPECT_TRUE(aboutThisBox(messages.warnings()).isEmpty()) << messages.warnings().join('\n').toStdString();
}

TEST_F(StorageWritesTest, AMainFileFailureReachesTheCallerOrTheHandler)
{
    auto box = openBlockedBox();
    qm::StorageWrites::installOn(*box);

    auto awaited = watch(qm::StorageWrites::write(*box, QStringLiteral("k"), 1));
    ASSERT_TRUE(finish(awaited));
    ASSERT_TRUE(awaited->errorAs<qm::StorageError>());
    EXPECT_FALSE(awaited->errorAs<qm::BackupWriteError>());
    EXPECT_TRUE(handled.empty()) << "an awaited failure goes to its caller only";

    (void)qm::StorageWrites::write(*box, QStringLiteral("k"), 2); // through here, dropped
    auto flushed = watch(box->flush());
    ASSERT_TRUE(finish(flushed));
    ASSERT_EQ(handled.size(), 1u);

    (void)box->put(QStringLiteral("k"), 3); // straight to the box, dropped
    flushed = watch(box->flush());
    ASSERT_TRUE(finish(flushed));
    ASSERT_EQ(handled.size(), 2u);
    for (const auto& error : handled) {
        try {
            std::rethrow_exception(error);
        } catch (const qm::StorageError& e) {
            EXPECT_FALSE(qm::StorageWrites::isBackupCopyFailure(e));
        } catch (...) {
            ADD_FAILURE() << "the handler gets the store's failure unchanged";
        }
    }
}

TEST_F(StorageWritesTest, TheDefaultHandlerLogsAWarning)
{
    qm::StorageWrites::setFailureHandler({});
    StorageWritesMessages messages;
    qm::StorageWrites::uncaught(
        std::make_exception_ptr(qm::StorageError(QStringLiteral("/x/default.box"), "full")));
    ASSERT_EQ(messages.warnings().size(), 1);
    EXPECT_TRUE(messages.warnings().first().contains(QStringLiteral("/x/default.box")));
}

TEST(StorageWritesBackupRule, TellsBackupCopyFailuresByTheirPath)
{
    struct Case
    {
        std::exception_ptr error;
        bool backup;
    };
    const Case cases[] = {
        {std::make_exception_ptr(qm::BackupWriteError(QStringLiteral("/d/default.box.bak"), "x")), true},
         {std::make_exception_ptr(qm::StorageError(QStringLiteral("/d/default.box.bak"), "x")), true},
          {std::make_exception_ptr(qm::StorageError(QStringLiteral("/d/DEFAULT.BOX.Bak"), "x")), true},
           {std::make_exception_ptr(qm::StorageError(QStringLiteral("/d/default.box"), "x")), false},
            {std::make_exception_ptr(qm::StorageError(QStringLiteral("/d/default.bak.tmp"), "x")), false},
             {std::make_exception_ptr(qm::StorageError(QStringLiteral("/d"), "x")), false},
              {std::make_exception_ptr(std::runtime_error("/d/default.box.bak")), false},
              {std::make_exception_ptr(42), false}, {nullptr, false},
            };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(qm::StorageWrites::isBackupCopyFailure(cases[i].error), cases[i].backup) << "case " << i;
    }
}

TEST_F(StorageWritesTest, TheSignOutMarkerIsStoredInTheBox)
{
    auto box = openBox();
    qm::SignOutMarker marker(*box);
    EXPECT_FALSE(marker.isPending()) << "a fresh installation";

    auto set = watch(marker.set());
    ASSERT_TRUE(finish(set));
    EXPECT_TRUE(set->succeeded());
    EXPECT_TRUE(marker.isPending());
    EXPECT_EQ(fileEntries(box->filePath()).value(qm::SignOutMarker::key), QJsonValue(true));
    EXPECT_TRUE(qm::SignOutMarker(*openBox(QStringLiteral("default"))).isPending())
                << "it survives a restart";

    auto cleared = watch(marker.clear());
    ASSERT_TRUE(finish(cleared));
    EXPECT_FALSE(marker.isPending());
    EXPECT_FALSE(fileEntries(box->filePath()).contains(qm::SignOutMarker::key));

    // Only a stored true counts.
    (void)box->put(qm::SignOutMarker::key, QStringLiteral("true"));
    EXPECT_FALSE(marker.isPending());
    ASSERT_TRUE(finish(watch(box->flush())));
}

} // namespace
