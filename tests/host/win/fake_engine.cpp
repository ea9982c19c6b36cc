#include "tests/host/win/fake_engine.h"

struct QmEngine
{
    int id;
};

struct QmPluginRegistrar
{
    std::string name;
};

namespace qm::host::testing {

namespace {

FakeEngineState g_state;
QmEngine g_engine{1};
std::vector<QmPluginRegistrar> g_registrars;

QmEngine* Create(void* parent, const QmEngineProject* project, int width, int height)
{
    g_state.calls.push_back("create");
    g_state.createParent = static_cast<HWND>(parent);
    g_state.createWidth = width;
    g_state.createHeight = height;
    g_state.appLibraryPath = project->appLibraryPath;
    for (int i = 0; i < project->argc; ++i)
        g_state.arguments.emplace_back(project->argv[i]);
    if (g_state.failCreate || g_state.handOver) return nullptr;
    if (!g_state.noView)
        g_state.view =
            CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                            static_cast<HWND>(parent), nullptr, GetModuleHandleW(nullptr), nullptr);
    return &g_engine;
}

void* ViewWindow(QmEngine*) { return g_state.view; }

void SetNextFrameCallback(QmEngine*, QmFrameCallback callback, void* context)
{
    g_state.calls.push_back("frame callback");
    g_state.frameCallback = callback;
    g_state.frameContext = context;
}

void ForceRedraw(QmEngine*) { g_state.calls.push_back("redraw"); }

int HandleTopLevelMessage(QmEngine*, void*, uint32_t message, uintptr_t, intptr_t, intptr_t* result)
{
    if (g_state.hookedMessage == 0 || message != g_state.hookedMessage) return 0;
    *result = g_state.hookedResult;
    return 1;
}

void ReloadSystemFonts(QmEngine*) { g_state.calls.push_back("fonts"); }

QmPluginRegistrar* RegistrarForPlugin(QmEngine*, const char* name)
{
    g_state.calls.push_back(std::string("registrar ") + name);
    g_registrars.push_back({name});
    return &g_registrars.back();
}

void RegisterPlugin(QmPluginRegistrar* registrar) { g_state.calls.push_back("register " + registrar->name); }

void ResyncOutputStreams() {}

int HandedOver() { return g_state.handOver ? 1 : 0; }

void SetReducedMotion(int32_t reduced)
{
    g_state.calls.push_back("reduced motion " + std::to_string(reduced));
}

void Release(QmEngine*)
{
    g_state.calls.push_back("release");
    ++g_state.releases;
    if (g_state.view && IsWindow(g_state.view)) DestroyWindow(g_state.view);
    g_state.view = nullptr;
}

const QmEngineFunctions kFunctions = {
    sizeof(QmEngineFunctions),
    &Create,
    &ViewWindow,
    &SetNextFrameCallback,
    &ForceRedraw,
    &HandleTopLevelMessage,
    &ReloadSystemFonts,
    &RegistrarForPlugin,
    &RegisterPlugin,
    &ResyncOutputStreams,
    &Release,
    &HandedOver,
    &SetReducedMotion,
};

} // namespace

void FakeEngineState::RunFrameCallback()
{
    QmFrameCallback callback = frameCallback;
    frameCallback = nullptr;
    if (callback) callback(frameContext);
}

FakeEngineState& ResetFakeEngine()
{
    g_state = FakeEngineState{};
    g_registrars.clear();
    g_registrars.reserve(32); // registrars keep their addresses
    return g_state;
}

const QmEngineFunctions* FakeEngineFunctions() { return &kFunctions; }

} // namespace qm::host::testing
