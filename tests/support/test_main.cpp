// Test entry: GoogleTest first, the QApplication only when tests actually run,
// so listing tests (CTest discovery) needs no display.
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <gtest/gtest.h>

#include <cstring>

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletes);
    return RUN_ALL_TESTS();
}
