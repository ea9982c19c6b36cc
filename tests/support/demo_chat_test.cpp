// Biology 101's quiet hours in the demo: wherever in the day the demo starts, its class chat is
// open then, for hours after, and at ten in the morning, when the screens on a fixed clock open it.
#include "demo_chat_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::test {
namespace {

constexpr int kDay = 24 * 60;

// Minutes from `from` forward to `to` on the day's clock.
int minutesOnTo(int from, int to) { return ((to - from) % kDay + kDay) % kDay; }

bool quietAt(int quietStart, int minute) { return minutesOnTo(quietStart, minute) < chatQuietMinutes; }

TEST(DemoChatQuietHours, LeaveTheChatOpenAtTheStartForHoursAndInTheMorning)
{
    // Every quarter of an hour of the day, and the minutes either side of the morning.
    std::vector<int> starts{9 * 60 + 59, 10 * 60, 10 * 60 + 1, 21 * 60 + 59, 22 * 60, 22 * 60 + 1};
    for (int minute = 0; minute < kDay; minute += 15)
        starts.push_back(minute);
    for (int start : starts) {
        SCOPED_TRACE(start);
        const int quiet = chatQuietStartMinute(start);
        ASSERT_GE(quiet, 0);
        ASSERT_LT(quiet, kDay);
        EXPECT_FALSE(quietAt(quiet, start));
        EXPECT_FALSE(quietAt(quiet, 10 * 60));
        EXPECT_GE(minutesOnTo(start, quiet), 3 * 60);
    }
}

} // namespace
} // namespace qm::test
