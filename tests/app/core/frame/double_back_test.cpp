// The home page's two-press exit: off, it never takes a back press; on, a refused press on the
// first page asks once more and a second press within 2 seconds leaves.
#include "app/core/frame/double_back_to_exit.h"

#include "frame_fixture.h"

namespace qm::frametest {
namespace {

TEST(DoubleBackToExit, OffItAlwaysPops)
{
    int messages = 0;
    int leaves = 0;
    DoubleBackToExit wrapper(new QWidget, DoubleBackToExit::Options{
                                              .enabled = false,
                                              .isFirstRoute = [] { return true; },
                                              .showMessage = [&](const QString&) { ++messages; },
                                              .leave = [&] { ++leaves; },
                                          });
    EXPECT_TRUE(wrapper.handleBack());
    EXPECT_TRUE(wrapper.handleBack());
    EXPECT_EQ(messages + leaves, 0);
}

TEST(DoubleBackToExit, OnTheFirstPageTheSecondPressWithinTwoSecondsLeaves)
{
    QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    bool first = true;
    QStringList shown;
    int leaves = 0;
    DoubleBackToExit wrapper(new QWidget, DoubleBackToExit::Options{
                                              .enabled = true,
                                              .isFirstRoute = [&] { return first; },
                                              .showMessage = [&](const QString& m) { shown << m; },
                                              .leave = [&] { ++leaves; },
                                              .now = [&] { return now; },
                                          });
    struct Step
    {
        qint64 afterMs;
        bool firstRoute;
        bool pops;
        int messages;
        int leaves;
    };
    const Step steps[] = {
        {0, false, true, 0, 0},     // not the first page: an ordinary pop
        {0, true, false, 1, 0},     // asks
        {2'001, true, false, 2, 0}, // too late: asks again
        {2'000, true, false, 2, 1}, // within 2 s: leaves
        {500, true, false, 3, 1},   // the time was forgotten: asks again
    };
    for (const Step& s : steps) {
        now = now.addMSecs(s.afterMs);
        first = s.firstRoute;
        EXPECT_EQ(wrapper.handleBack(), s.pops);
        EXPECT_EQ(shown.size(), s.messages);
        EXPECT_EQ(leaves, s.leaves);
    }
    EXPECT_EQ(shown.value(0), u"Click back again to exit"_s);
}

} // namespace
} // namespace qm::frametest
