// The screen-capture guard over a fake Win32 table: which window it protects, the affinity it
// asks for and its fall-back, and the warning whenever protection is refused.
#include "app/core/updater/screen_capture_guard.h"

#include "http_test_support.h"
#include "log_capture.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qm::win::WindowHandle;

// Top-level windows of the host's class, each with its process, and the affinity calls made.
struct FakeDesktop
{
    std::vector<std::pair<WindowHandle, std::uint32_t>> hostWindows; // in z-order
    std::map<WindowHandle, std::uint32_t> otherWindows;              // not of the host's class
    std::uint32_t currentProcess = 42;
    std::set<std::uint32_t> refusedAffinities;
    std::map<WindowHandle, std::uint32_t> affinity;
    std::vector<std::pair<WindowHandle, std::uint32_t>> calls;
    std::vector<std::u16string> classesAsked;
    bool throwOnAffinity = false;

    qm::win::CaptureFunctions functions()
    {
        qm::win::CaptureFunctions f;
        f.findWindowEx = [this](WindowHandle parent, WindowHandle after, const char16_t* cls,
                                const char16_t* name) {
            EXPECT_EQ(parent, 0u);
            EXPECT_EQ(name, nullptr);
            classesAsked.emplace_back(cls);
            bool passed = after == 0;
            for (const auto& [window, process] : hostWindows) {
                if (passed) return window;
                if (window == after) passed = true;
            }
            return WindowHandle{0};
        };
        f.getWindowThreadProcessId = [this](WindowHandle window, std::uint32_t* process) {
            for (const auto& [w, p] : hostWindows)
                if (w == window) *process = p;
            if (const auto other = otherWindows.find(window); other != otherWindows.end())
                *process = other->second;
            return std::uint32_t{7};
        };
        f.setWindowDisplayAffinity = [this](WindowHandle window, std::uint32_t value) {
            if (throwOnAffinity) throw std::runtime_error("access violation");
            calls.emplace_back(window, value);
            if (refusedAffinities.count(value)) return 0;
            affinity[window] = value;
            return 1;
        };
        f.getCurrentProcessId = [this] { return currentProcess; };
        return f;
    }
};

TEST(CaptureAffinityTest, ProtectsThisProcesssWindowNeverAnotherCopys)
{
    FakeDesktop desk;
    desk.hostWindows = {{0x100, 99}, {0x200, 42}, {0x300, 42}};
    EXPECT_TRUE(qm::win::setExcludedFromCapture(true, desk.functions()));
    EXPECT_EQ(desk.affinity, (std::map<WindowHandle, std::uint32_t>{{0x200, 0x11}}));
    EXPECT_EQ(desk.classesAsked.front(), std::u16string(u"HOST_RUNNER_WIN32_WINDOW"));

    // The other copy finds its own.
    desk.currentProcess = 99;
    EXPECT_TRUE(qm::win::setExcludedFromCapture(true, desk.functions()));
    EXPECT_EQ(desk.affinity[0x100], 0x11u);

    // The main window's handle is used when it is this process's; a foreign one is not.
    desk.currentProcess = 42;
    desk.otherWindows = {{0x900, 42}, {0x901, 5}};
    EXPECT_EQ(qm::win::findOwnWindow(desk.functions(), 0x900), 0x900u);
    EXPECT_EQ(qm::win::findOwnWindow(desk.functions(), 0x901), 0x200u);
}

TEST(CaptureAffinityTest, AffinityValuesAndFallBacks)
{
    struct Case
    {
        const char* name;
        bool exclude;
        std::set<std::uint32_t> refused;
        bool accepted;
        std::vector<std::uint32_t> asked;
        std::optional<std::uint32_t> finalAffinity;
    };
    for (const Case& c :
         std::vector<Case>{{"excluded", true, {}, true, {0x11}, 0x11},
                           {"monitor when exclusion is refused", true, {0x11}, true, {0x11, 0x1}, 0x1},
                           {"both refused", true, {0x11, 0x1}, false, {0x11, 0x1}, std::nullopt},
                           {"released", false, {}, true, {0x0}, 0x0},
                           {"release refused", false, {0x0}, false, {0x0}, std::nullopt}}) {
        FakeDesktop desk;
        desk.hostWindows = {{0x200, 42}};
        desk.refusedAffinities = c.refused;
        EXPECT_EQ(qm::win::setExcludedFromCapture(c.exclude, desk.functions()), c.accepted) << c.name;
        std::vector<std::uint32_t> asked;
        for (const auto& call : desk.calls)
            asked.push_back(call.second);
        EXPECT_EQ(asked, c.asked) << c.name;
        const auto found = desk.affinity.find(0x200);
        EXPECT_EQ(found == desk.affinity.end() ? std::nullopt : std::optional<std::uint32_t>(found->second),
                  c.finalAffinity)
            << c.name;
    }

    FakeDesktop none; // no window of this process
    none.hostWindows = {{0x100, 99}};
    EXPECT_FALSE(qm::win::setExcludedFromCapture(true, none.functions()));
    EXPECT_TRUE(none.calls.empty());
}

TEST(WindowsScreenCaptureGuardTest, SecureThenReleaseLeavesTheWindowCapturable)
{
    FakeDesktop desk;
    desk.hostWindows = {{0x200, 42}};
    qm::WindowsScreenCaptureGuard guard({}, [&desk] { return std::optional(desk.functions()); });
    qm::testing::LogCapture log;
    EXPECT_TRUE(qm::testing::finish(guard.release())->succeeded()); // without secure(): fine
    EXPECT_TRUE(qm::testing::finish(guard.secure())->succeeded());
    EXPECT_EQ(desk.affinity[0x200], 0x11u);
    EXPECT_TRUE(qm::testing::finish(guard.release())->succeeded());
    EXPECT_EQ(desk.affinity[0x200], 0x0u);
    EXPECT_TRUE(log.texts(QtWarningMsg, "ScreenCaptureGuard").isEmpty());
}

TEST(WindowsScreenCaptureGuardTest, NeverFailsAndWarnsWhenTheWindowStaysCapturable)
{
    struct Case
    {
        const char* name;
        std::function<std::optional<qm::win::CaptureFunctions>(FakeDesktop&)> load;
    };
    for (const Case& c : std::vector<Case>{
             {"missing function", [](FakeDesktop&) { return std::optional<qm::win::CaptureFunctions>(); }},
             {"refused",
              [](FakeDesktop& d) {
                  d.refusedAffinities = {0x11, 0x1};
                  return std::optional(d.functions());
              }},
             {"no window",
              [](FakeDesktop& d) {
                  d.hostWindows.clear();
                  return std::optional(d.functions());
              }},
             {"call fails", [](FakeDesktop& d) {
                  d.throwOnAffinity = true;
                  return std::optional(d.functions());
              }}}) {
        FakeDesktop desk;
        desk.hostWindows = {{0x200, 42}};
        qm::WindowsScreenCaptureGuard guard({}, [&desk, &c] { return c.load(desk); });
        qm::testing::LogCapture log;
        EXPECT_TRUE(qm::testing::finish(guard.secure())->succeeded()) << c.name;
        EXPECT_EQ(log.texts(QtWarningMsg, "ScreenCaptureGuard"), QStringList{qm::screenCaptureRefusedWarning})
            << c.name;
        EXPECT_TRUE(qm::testing::finish(guard.release())->succeeded()) << c.name;
    }
}

TEST(UnavailableScreenCaptureGuardTest, RefusesHonestlyWithAWarning)
{
    qm::testing::LogCapture log;
    const auto guard = qm::makeScreenCaptureGuard();
#ifndef Q_OS_WIN
    EXPECT_NE(dynamic_cast<qm::UnavailableScreenCaptureGuard*>(guard.get()), nullptr);
    EXPECT_FALSE(qm::setExcludedFromCapture(true));
#endif
    EXPECT_TRUE(qm::testing::finish(guard->secure())->succeeded());
    EXPECT_TRUE(qm::testing::finish(guard->release())->succeeded());
    EXPECT_EQ(log.texts(QtWarningMsg, "ScreenCaptureGuard"), QStringList{qm::screenCaptureRefusedWarning});
}

QCoro::Task<> channelAnswer(std::vector<std::string>* calls, QString channel, QString method, int outcome)
{
    calls->push_back(channel.toStdString() + " " + method.toStdString());
    if (outcome == 1) throw qm::MissingPluginError("no plugin");
    if (outcome == 2) throw qm::PlatformChannelError("refused");
    if (outcome == 3) throw std::runtime_error("codec");
    co_return;
}

TEST(AndroidScreenCaptureGuardTest, SendsTheMethodsAndIgnoresOnlyAMissingPluginOrPlatformError)
{
    std::vector<std::string> calls;
    int outcome = 0;
    qm::AndroidScreenCaptureGuard guard([&calls, &outcome](QString channel, QString method) {
        return channelAnswer(&calls, std::move(channel), std::move(method), outcome);
    });
    EXPECT_TRUE(qm::testing::finish(guard.secure())->succeeded());
    outcome = 1;
    EXPECT_TRUE(qm::testing::finish(guard.release())->succeeded());
    outcome = 2;
    EXPECT_TRUE(qm::testing::finish(guard.secure())->succeeded());
    outcome = 3;
    EXPECT_TRUE(qm::testing::finish(guard.secure())->failed());
    EXPECT_EQ(calls.front(), "com.quillmerer.app/secure_screen secure");
    EXPECT_EQ(calls.at(1), "com.quillmerer.app/secure_screen release");
}

} // namespace
