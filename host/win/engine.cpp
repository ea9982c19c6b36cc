#include "host/win/engine.h"

namespace qm::host {

namespace {

// LoadLibraryExW flags (declared by newer headers only).
constexpr DWORD kSearchDllLoadDir = 0x00000100;  // LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR
constexpr DWORD kSearchDefaultDirs = 0x00001000; // LOAD_LIBRARY_SEARCH_DEFAULT_DIRS
constexpr DWORD kAlteredSearchPath = 0x00000008; // LOAD_WITH_ALTERED_SEARCH_PATH

bool IsAbsolutePath(const std::wstring& path)
{
    // "C:\..." or a UNC path "\\server\...".
    return (path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
           (path.size() > 1 && path[0] == L'\\' && path[1] == L'\\');
}

} // namespace

EngineProject MakeEngineProject(const std::wstring& dataFolder)
{
    EngineProject project;
    project.assetsPath = dataFolder + L"\\" + kAssetFolderName;
    project.icuDataPath = dataFolder + L"\\icudtl.dat";
    project.appLibraryPath = dataFolder + L"\\app.so";
    return project;
}

std::wstring ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        // Cut short: try again with a larger buffer (long paths reach 32767 characters).
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::unique_ptr<EngineLibrary> EngineLibrary::Load(const std::wstring& path)
{
    // A relative path would be looked for from the working folder: refuse it.
    if (!IsAbsolutePath(path)) return nullptr;
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, kSearchDllLoadDir | kSearchDefaultDirs);
    // Systems without the search flags: a full path with the altered order also looks in the
    // library's own folder first.
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER)
        module = LoadLibraryExW(path.c_str(), nullptr, kAlteredSearchPath);
    if (!module) return nullptr;
    using TableFunction = const QmEngineFunctions* (*)();
    auto table = reinterpret_cast<TableFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, QM_ENGINE_FUNCTIONS_SYMBOL)));
    const QmEngineFunctions* functions = table ? table() : nullptr;
    if (!functions || functions->structSize < sizeof(QmEngineFunctions)) {
        FreeLibrary(module);
        return nullptr;
    }
    return std::unique_ptr<EngineLibrary>(new EngineLibrary(module, functions));
}

std::unique_ptr<EngineViewController> EngineViewController::Create(const QmEngineFunctions* functions,
                                                                   HWND parent, const EngineProject& project,
                                                                   int width, int height)
{
    if (!functions || !functions->create) return nullptr;
    std::vector<const char*> argv;
    argv.reserve(project.entryPointArguments.size() + 1);
    for (const std::string& argument : project.entryPointArguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    QmEngineProject native{};
    native.assetsPath = project.assetsPath.c_str();
    native.icuDataPath = project.icuDataPath.c_str();
    native.appLibraryPath = project.appLibraryPath.c_str();
    native.entryPoint = project.entryPoint.c_str();
    native.argc = static_cast<int>(project.entryPointArguments.size());
    native.argv = argv.data();
    for (int i = 0; i < 3; ++i)
        native.settings[i] = project.settings[i];

    QmEngine* engine = functions->create(parent, &native, width, height);
    if (!engine) return nullptr;
    std::unique_ptr<EngineViewController> controller(
        new EngineViewController(functions, engine, std::move(argv)));
    if (!controller->ViewWindow()) return nullptr; // no view: the controller releases the engine
    return controller;
}

EngineViewController::~EngineViewController()
{
    if (engine_ && functions_->release) functions_->release(engine_);
}

HWND EngineViewController::ViewWindow() const
{
    return functions_->viewWindow ? static_cast<HWND>(functions_->viewWindow(engine_)) : nullptr;
}

void EngineViewController::RunFrameCallback(void* context)
{
    auto* self = static_cast<EngineViewController*>(context);
    auto callback = std::move(self->frameCallback_);
    self->frameCallback_ = nullptr;
    if (callback) callback();
}

void EngineViewController::SetNextFrameCallback(std::function<void()> callback)
{
    frameCallback_ = std::move(callback);
    if (functions_->setNextFrameCallback) functions_->setNextFrameCallback(engine_, &RunFrameCallback, this);
}

void EngineViewController::ForceRedraw()
{
    if (functions_->forceRedraw) functions_->forceRedraw(engine_);
}

std::optional<LRESULT> EngineViewController::HandleTopLevelMessage(HWND window, UINT message, WPARAM wparam,
                                                                   LPARAM lparam)
{
    if (!functions_->handleTopLevelMessage) return std::nullopt;
    intptr_t result = 0;
    if (functions_->handleTopLevelMessage(engine_, window, message, wparam, lparam, &result) == 0)
        return std::nullopt;
    return static_cast<LRESULT>(result);
}

void EngineViewController::ReloadSystemFonts()
{
    if (functions_->reloadSystemFonts) functions_->reloadSystemFonts(engine_);
}

PluginRegistrar EngineViewController::GetRegistrarForPlugin(const char* pluginName)
{
    QmPluginRegistrar* handle =
        functions_->registrarForPlugin ? functions_->registrarForPlugin(engine_, pluginName) : nullptr;
    return PluginRegistrar(functions_, handle);
}

} // namespace qm::host
