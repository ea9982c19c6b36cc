// A host without Qt, as the Windows host is: it loads the application library by its path,
// takes its engine table, starts one engine and releases it, then returns from main. What it
// prints on its standard output: "engine started", then "engine released".
#include "app/app_entry.h"

#include <cstdio>

#include <dlfcn.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: engine_end_child APP_LIBRARY\n");
        return 2;
    }
    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "could not load %s: %s\n", argv[1], ::dlerror());
        return 2;
    }
    using Table = const QmEngineFunctions* (*)();
    const auto table = reinterpret_cast<Table>(::dlsym(library, QM_ENGINE_FUNCTIONS_SYMBOL));
    const QmEngineFunctions* engineTable = table ? table() : nullptr;
    if (!engineTable || engineTable->structSize < sizeof(QmEngineFunctions)) {
        std::fprintf(stderr, "no engine table of this build\n");
        return 2;
    }
    QmEngineProject project{};
    project.assetsPath = L"";
    project.icuDataPath = L"";
    project.appLibraryPath = L"";
    project.entryPoint = "";
    engineTable->setReducedMotion(QM_REDUCED_MOTION_UNKNOWN);
    QmEngine* engine = engineTable->create(nullptr, &project, 640, 480);
    if (!engine) {
        std::fprintf(stderr, "the engine did not start\n");
        return 2;
    }
    std::printf("engine started\n");
    std::fflush(stdout);
    engineTable->release(engine);
    std::printf("engine released\n");
    std::fflush(stdout);
    // The library stays loaded, as a host's does until its process ends.
    return 0;
}
