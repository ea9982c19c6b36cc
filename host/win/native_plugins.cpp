#include "host/win/native_plugins.h"

namespace qm::host {

namespace {

// The application's own adapter serves the plugin's channel.
void RegisterApplicationAdapter(const PluginRegistrar& registrar) { registrar.Register(); }

// Present for the application's start-up, with no native work behind it on Windows.
void RegisterWithoutNativeWork(const PluginRegistrar& registrar) { registrar.Register(); }

// The registrar is taken and nothing is registered with it.
void RegisterNothing(const PluginRegistrar&) {}

} // namespace

const NativePluginEntry kNativePlugins[kNativePluginCount] = {
    {"app_links", &RegisterApplicationAdapter},
    {"file_selector", &RegisterApplicationAdapter},
    {"firebase_core", &RegisterWithoutNativeWork},
    {"secure_storage", &RegisterApplicationAdapter},
    {"local_auth", &RegisterApplicationAdapter},
    {"clipboard", &RegisterApplicationAdapter},
    {"permission_handler", &RegisterWithoutNativeWork},
    {"crash_reporter", &RegisterNothing},
    {"share", &RegisterApplicationAdapter},
    {"sqlite", &RegisterApplicationAdapter},
    {"url_launcher", &RegisterApplicationAdapter},
};

void RegisterNativePlugins(PluginRegistry& registry)
{
    for (const NativePluginEntry& entry : kNativePlugins)
        entry.registerWith(registry.GetRegistrarForPlugin(entry.name));
}

} // namespace qm::host
