// Test entry: GoogleTest first, the QApplication only when tests actually run,
// so listing tests (CTest discovery) needs no display.
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

// The application's locale (app/core/common/time_labels.h), set as start-up sets it so tests see
// the texts the application shows. Weak: an executable that does not link the application's core
// (the platform's and the kit's own tests) has none, and keeps Qt's default.
namespace qm {
[[gnu::weak]] void installDefaultLocale();
} // namespace qm

namespace {

// What a test's objects hand to the event loop to delete when they go (deleteLater: a network
// manager, a reply, a page) is deleted once the test has ended, as the application's loop would
// on its next turn. Without it the last test of a process leaves them behind, and a test run on
// its own reports them as leaks.
class DeferredDeletes : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A shard (CI runs each executable's tests in a few processes, GoogleTest's GTEST_TOTAL_SHARDS
// and GTEST_SHARD_INDEX) first names every test it holds: should one crash the process, its output
// shows which of them ran and which never did.
class ShardContents : public ::testing::EmptyTestEventListener
{
    void OnTestProgramStart(const ::testing::UnitTest& unit) override
    {
        std::printf("[ SHARD    ] %d tests:\n", unit.test_to_run_count());
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const ::testing::TestSuite* suite = unit.GetTestSuite(i);
            for (int j = 0; j < suite->total_test_count(); ++j) {
                const ::testing::TestInfo* test = suite->GetTestInfo(j);
                if (test->should_run()) std::printf("[ SHARD    ] %s.%s\n", suite->name(), test->name());
            }
        }
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) listing = true;
    }
    if (listing) return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Where tests save the screenshots a person can look at.
    if (qEnvironmentVariableIsEmpty("QM_SHOTS_DIR")) qputenv("QM_SHOTS_DIR", QM_DEFAULT_SHOTS_DIR);
    QApplication app(argc, argv);
    if (&qm::installDefaultLocale != nullptr) qm::installDefaultLocale();
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletes);
    if (!qEnvironmentVariableIsEmpty("GTEST_TOTAL_SHARDS"))
        ::testing::UnitTest::GetInstance()->listeners().Append(new ShardContents);
    return RUN_ALL_TESTS();
}
