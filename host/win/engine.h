#pragma once
// The host's view of the UI engine: the engine project, the application library that holds the
// engine (data\app.so beside the program) and one engine with its view. The engine is reached
// only through the library's table of plain C functions (app/app_entry.h), so tests give the
// window a table of fakes.
#include "app/app_entry.h"
#include "host/win/win32_headers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::host {

// The name of the engine's asset folder inside the data folder.
inline constexpr wchar_t kAssetFolderName[] = L"assets";

// What the engine runs. Every path is absolute: built from the running program's own folder,
// never from the working folder, so a start from elsewhere cannot load another folder's files.
struct EngineProject
{
    std::wstring assetsPath;                      // <data>\assets
    std::wstring icuDataPath;                     // <data>\icudtl.dat
    std::wstring appLibraryPath;                  // <data>\app.so
    std::string entryPoint;                       // empty: the library's default entry point
    std::vector<std::string> entryPointArguments; // UTF-8, after the program's name
    std::int32_t settings[3] = {0, 0, 0};         // the engine's defaults
};

// The project of the data folder `dataFolder` (each path is the folder, a backslash and a name).
EngineProject MakeEngineProject(const std::wstring& dataFolder);

// The folder that holds the running program (GetModuleFileNameW), without a trailing
// backslash; empty when it cannot be read.
std::wstring ProgramFolder();

// The loaded application library and its engine table. The library stays loaded until the
// process ends: the engine's threads may still be finishing while the process ends.
class EngineLibrary
{
public:
    // Loads the library at `path` (a full path), looking for its own dependencies in its own
    // folder first and never in the working folder. None when it cannot be loaded, has no
    // engine table, or its table is older than this host's.
    static std::unique_ptr<EngineLibrary> Load(const std::wstring& path);

    const QmEngineFunctions& Functions() const { return *functions_; }

private:
    EngineLibrary(HMODULE module, const QmEngineFunctions* functions) : module_(module), functions_(functions)
    {}
    HMODULE module_;
    const QmEngineFunctions* functions_;
};

// One native plugin's registrar, as the host's registration entry points get it.
class PluginRegistrar
{
public:
    PluginRegistrar(const QmEngineFunctions* functions, QmPluginRegistrar* handle)
        : functions_(functions), handle_(handle)
    {}
    // Tells the engine that the host's native side of this plugin is present.
    void Register() const
    {
        if (functions_ && handle_ && functions_->registerPlugin) functions_->registerPlugin(handle_);
    }
    QmPluginRegistrar* Handle() const { return handle_; }

private:
    const QmEngineFunctions* functions_;
    QmPluginRegistrar* handle_;
};

// The running engine, seen as a registry of native plugins.
class PluginRegistry
{
public:
    virtual ~PluginRegistry() = default;
    virtual PluginRegistrar GetRegistrarForPlugin(const char* pluginName) = 0;
};

// One engine with its view, owned by the main window; destroying it shuts the engine down.
class EngineViewController final : public PluginRegistry
{
public:
    // Starts the engine with `project` and a view of `width` x `height` over `parent`. None when
    // there is no table or the engine or its view cannot be made. The project must outlive the
    // controller: the engine keeps pointers into it.
    static std::unique_ptr<EngineViewController> Create(const QmEngineFunctions* functions, HWND parent,
                                                        const EngineProject& project, int width, int height);
    ~EngineViewController() override;
    EngineViewController(const EngineViewController&) = delete;
    EngineViewController& operator=(const EngineViewController&) = delete;

    HWND ViewWindow() const;
    // `callback` runs once, after the engine's next complete frame.
    void SetNextFrameCallback(std::function<void()> callback);
    void ForceRedraw();
    // The engine's result when it handled the top-level window's message, none otherwise.
    std::optional<LRESULT> HandleTopLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void ReloadSystemFonts();
    PluginRegistrar GetRegistrarForPlugin(const char* pluginName) override;

private:
    EngineViewController(const QmEngineFunctions* functions, QmEngine* engine, std::vector<const char*> argv)
        : functions_(functions), engine_(engine), argv_(std::move(argv))
    {}
    static void RunFrameCallback(void* context);

    const QmEngineFunctions* functions_;
    QmEngine* engine_;
    std::vector<const char*> argv_; // the arguments as the engine was given them
    std::function<void()> frameCallback_;
};

} // namespace qm::host
