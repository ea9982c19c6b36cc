// Test entry: GoogleTest first, the QApplication only when tests actually run,
// so listing tests (CTest discovery) needs no display.
#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

#include <cstring>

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
    return RUN_ALL_TESTS();
}
