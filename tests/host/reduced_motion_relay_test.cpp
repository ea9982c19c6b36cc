// The Windows host's relay of the system's animation setting, over a fake system call: what it
// reads, and when it tells the engine.
#include "host/reduced_motion_relay.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::host {
namespace {

std::vector<std::int32_t> g_told;
void tell(std::int32_t reduced) { g_told.push_back(reduced); }

struct FakeSystem
{
    bool answers = true;
    bool animate = true;
    int reads = 0;

    MotionFunctions functions()
    {
        return {[this](bool* on) {
            ++reads;
            if (!answers) return false;
            *on = animate;
            return true;
        }};
    }
};

TEST(ReducedMotionRelay, ReadsTheClientAreaAnimationSetting)
{
    struct Case
    {
        const char* name;
        bool answers;
        bool animate;
        std::int32_t read;
    } cases[] = {
        {"animations on", true, true, QM_REDUCED_MOTION_OFF},
        {"animations off", true, false, QM_REDUCED_MOTION_ON},
        {"the call fails", false, false, QM_REDUCED_MOTION_UNKNOWN},
    };
    for (const Case& c : cases) {
        FakeSystem system{c.answers, c.animate};
        EXPECT_EQ(ReadReducedMotion(system.functions()), c.read) << c.name;
    }
    EXPECT_EQ(ReadReducedMotion(MotionFunctions{}), QM_REDUCED_MOTION_UNKNOWN); // no call at all
}

TEST(ReducedMotionRelay, TellsAtStartThenOnlyWhatChanged)
{
    g_told.clear();
    FakeSystem system;
    system.animate = false;
    ReducedMotionRelay relay(system.functions());
    relay.SettingsChanged(); // before the start: nothing to tell it to
    EXPECT_TRUE(g_told.empty());
    EXPECT_EQ(system.reads, 0);

    relay.Start(&tell);
    EXPECT_EQ(g_told, std::vector<std::int32_t>{QM_REDUCED_MOTION_ON});
    relay.SettingsChanged(); // another setting changed
    system.animate = true;
    relay.SettingsChanged();
    system.answers = false;
    relay.SettingsChanged();
    relay.SettingsChanged();
    system.answers = true;
    relay.SettingsChanged();
    EXPECT_EQ(g_told, (std::vector<std::int32_t>{QM_REDUCED_MOTION_ON, QM_REDUCED_MOTION_OFF,
                                                 QM_REDUCED_MOTION_UNKNOWN, QM_REDUCED_MOTION_OFF}));
    EXPECT_EQ(relay.Last(), QM_REDUCED_MOTION_OFF);
    EXPECT_EQ(system.reads, 6);
}

TEST(ReducedMotionRelay, AnEngineWithoutTheCallIsToldNothing)
{
    FakeSystem system;
    ReducedMotionRelay relay(system.functions());
    relay.Start(nullptr);
    relay.SettingsChanged();
    EXPECT_EQ(system.reads, 0);
    EXPECT_EQ(relay.Last(), QM_REDUCED_MOTION_UNKNOWN);
}

} // namespace
} // namespace qm::host
