// The main window over a table of fake engine functions.
#include "host/win/host_window.h"
#include "host/win/native_plugins.h"
#include "tests/host/win/fake_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::host {
namespace {

using testing::FakeEngineFunctions;
using testing::FakeEngineState;
using testing::ResetFakeEngine;

ThemeFunctions NoTheme()
{
    ThemeFunctions theme;
    theme.regGetValue = [](HKEY, const wchar_t*, const wchar_t*, DWORD, DWORD*, void*, DWORD*) -> LSTATUS {
        return ERROR_FILE_NOT_FOUND;
    };
    theme.dwmSetWindowAttribute = [](HWND, DWORD, const void*, DWORD) -> HRESULT { return S_OK; };
    return theme;
}

// A system whose client-area animation setting the test chooses.
struct FakeMotion
{
    bool answers = true;
    bool animate = true;
    int reads = 0;

    MotionFunctions Functions()
    {
        MotionFunctions functions;
        functions.readClientAreaAnimation = [this](bool* on) {
            ++reads;
            if (!answers) return false;
            *on = animate;
            return true;
        };
        return functions;
    }
};

EngineProject TestProject()
{
    EngineProject project = MakeEngineProject(L"C:\\Programs\\app\\data");
    project.entryPointArguments = {"first", "second with blank"};
    return project;
}

const std::vector<std::string> kPluginNames = {
    "app_links",          "file_selector",  "firebase_core", "secure_storage", "local_auth",   "clipboard",
    "permission_handler", "crash_reporter", "share",         "sqlite",         "url_launcher",
};

TEST(MakeEngineProject, BuildsEveryPathFromTheDataFolder)
{
    const EngineProject project = MakeEngineProject(L"C:\\Programs\\app\\data");
    EXPECT_EQ(project.assetsPath, L"C:\\Programs\\app\\data\\assets");
    EXPECT_EQ(project.icuDataPath, L"C:\\Programs\\app\\data\\icudtl.dat");
    EXPECT_EQ(project.appLibraryPath, L"C:\\Programs\\app\\data\\app.so");
    EXPECT_TRUE(project.entryPoint.empty());
    EXPECT_TRUE(project.entryPointArguments.empty());
    for (std::int32_t setting : project.settings)
        EXPECT_EQ(setting, 0);
}

TEST(EngineLibrary, RefusesARelativeOrMissingLibrary)
{
    EXPECT_EQ(EngineLibrary::Load(L"data\\app.so"), nullptr);
    EXPECT_EQ(EngineLibrary::Load(L"C:\\no\\such\\folder\\app.so"), nullptr);
}

TEST(HostWindow, StartsTheEngineRegistersThePluginsAndShowsAtTheFirstFrame)
{
    FakeEngineState& engine = ResetFakeEngine();
    FakeMotion motion;
    motion.animate = false;
    HostWindow window(TestProject(), FakeEngineFunctions(), NoTheme(), motion.Functions());
    ASSERT_TRUE(window.OpenWindow(L"app", {10, 10}, {1280, 720}));

    const RECT client = window.ClientArea();
    EXPECT_EQ(engine.createParent, window.Handle());
    EXPECT_EQ(engine.createWidth, client.right - client.left);
    EXPECT_EQ(engine.createHeight, client.bottom - client.top);
    EXPECT_EQ(engine.arguments, (std::vector<std::string>{"first", "second with blank"}));
    EXPECT_EQ(engine.appLibraryPath, L"C:\\Programs\\app\\data\\app.so");

    // The system's request for fewer animations, create, eleven registrars in order (ten
    // registered, the crash reporter not), the frame callback, then a forced redraw.
    std::vector<std::string> expected = {"reduced motion 1", "create"};
    for (const std::string& name : kPluginNames) {
        expected.push_back("registrar " + name);
        if (name != "crash_reporter") expected.push_back("register " + name);
    }
    expected.push_back("frame callback");
    expected.push_back("redraw");
    EXPECT_EQ(engine.calls, expected);

    EXPECT_EQ(window.Content(), engine.view);
    EXPECT_EQ(GetParent(engine.view), window.Handle());
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
    engine.RunFrameCallback();
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
}

TEST(HostWindow, OffersMessagesToTheEngineFirstAndReloadsFonts)
{
    FakeEngineState& engine = ResetFakeEngine();
    HostWindow window(TestProject(), FakeEngineFunctions(), NoTheme());
    ASSERT_TRUE(window.OpenWindow(L"app", {10, 10}, {640, 480}));
    engine.hookedMessage = WM_APP + 7;
    engine.hookedResult = 42;
    EXPECT_EQ(SendMessageW(window.Handle(), WM_APP + 7, 0, 0), 42);
    engine.calls.clear();
    SendMessageW(window.Handle(), WM_FONTCHANGE, 0, 0);
    EXPECT_EQ(engine.calls, std::vector<std::string>{"fonts"});
}

TEST(HostWindow, TellsTheAnimationSettingBeforeTheEngineStartsAndAfterEachChange)
{
    FakeEngineState& engine = ResetFakeEngine();
    FakeMotion motion;
    HostWindow window(TestProject(), FakeEngineFunctions(), NoTheme(), motion.Functions());
    ASSERT_TRUE(window.OpenWindow(L"app", {10, 10}, {640, 480}));
    ASSERT_GE(engine.calls.size(), 2u);
    EXPECT_EQ(engine.calls[0], "reduced motion 0");
    EXPECT_EQ(engine.calls[1], "create");

    struct Step
    {
        const char* name;
        bool answers;
        bool animate;
        WPARAM what;         // the setting the broadcast names, 0 for none
        const wchar_t* area; // the broadcast's section name, if any
        const char* told;    // what the engine hears, none when it hears nothing
    } steps[] = {
        {"a change of another setting", true, true, SPI_SETDESKWALLPAPER, nullptr, nullptr},
        {"animations turned off", true, false, 0x1043 /* SPI_SETCLIENTAREAANIMATION */, nullptr,
         "reduced motion 1"},
        {"broadcast again unchanged", true, false, 0x1043, nullptr, nullptr},
        {"turned on, the broadcast naming no setting", true, true, 0, L"WindowMetrics", "reduced motion 0"},
        {"the system no longer answers", false, true, 0, nullptr, "reduced motion -1"},
    };
    for (const Step& step : steps) {
        engine.calls.clear();
        motion.answers = step.answers;
        motion.animate = step.animate;
        const int readsBefore = motion.reads;
        SendMessageW(window.Handle(), WM_SETTINGCHANGE, step.what, reinterpret_cast<LPARAM>(step.area));
        EXPECT_EQ(motion.reads, readsBefore + 1) << step.name;
        EXPECT_EQ(engine.calls, step.told ? std::vector<std::string>{step.told} : std::vector<std::string>{})
            << step.name;
    }
}

TEST(HostWindow, ClosingReleasesTheEngineOnceAndPostsQuit)
{
    FakeEngineState& engine = ResetFakeEngine();
    {
        HostWindow window(TestProject(), FakeEngineFunctions(), NoTheme());
        ASSERT_TRUE(window.OpenWindow(L"app", {10, 10}, {640, 480}));
        window.QuitWhenClosed(true);
        SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(window.Handle(), nullptr);
        EXPECT_EQ(window.ViewController(), nullptr);
        EXPECT_EQ(engine.releases, 1);
        MSG message{};
        EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
    EXPECT_EQ(engine.releases, 1);
}

TEST(HostWindow, FailsWithoutAnEngineOrAView)
{
    struct Case
    {
        const char* name;
        bool noTable;
        bool failCreate;
        bool noView;
        bool handOver; // the start's link went to the copy already running
        int releases;
    } cases[] = {
        {"no library", true, false, false, false, 0},
        {"creation fails", false, true, false, false, 0},
        {"no view", false, false, true, false, 1},
        {"handed over", false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        FakeEngineState& engine = ResetFakeEngine();
        engine.failCreate = c.failCreate;
        engine.noView = c.noView;
        engine.handOver = c.handOver;
        {
            HostWindow window(TestProject(), c.noTable ? nullptr : FakeEngineFunctions(), NoTheme());
            EXPECT_FALSE(window.OpenWindow(L"app", {10, 10}, {640, 480})) << c.name;
            // Only a hand-over is told apart from a failure.
            EXPECT_EQ(window.HandedOver(), c.handOver) << c.name;
            // Nothing is shown, and no quit is posted when the object goes.
            if (window.Handle()) {
                EXPECT_FALSE(IsWindowVisible(window.Handle())) << c.name;
            }
        }
        MSG message{};
        EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << c.name;
        EXPECT_EQ(engine.releases, c.releases) << c.name;
        for (const std::string& call : engine.calls)
            EXPECT_EQ(call.rfind("registrar", 0), std::string::npos) << c.name;
    }
}

// A registry that records what the plugin list asks of it.
class RecordingRegistry : public PluginRegistry
{
public:
    PluginRegistrar GetRegistrarForPlugin(const char* pluginName) override
    {
        asked.emplace_back(pluginName);
        return PluginRegistrar(nullptr, nullptr);
    }
    std::vector<std::string> asked;
};

TEST(RegisterNativePlugins, AsksEveryNameOnceInOrder)
{
    RecordingRegistry registry;
    RegisterNativePlugins(registry);
    EXPECT_EQ(registry.asked, kPluginNames);
    EXPECT_EQ(registry.asked.at(7), "crash_reporter");
}

} // namespace
} // namespace qm::host
