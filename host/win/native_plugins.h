#pragma once
// The native plugins that the host registers with the running engine, once, right after the
// engine and its view are made and before the view becomes the window's content.
//
// The application's native adapters (links, file dialogs, the credential store, Windows Hello,
// the clipboard, sharing, SQLite, opening links) live in the application library itself, so
// each entry here is a thin function of the host that tells the engine its native side is
// present. The crash reporter's registrar is asked for and nothing is registered with it (the
// application loads its crash reporting itself); Firebase core and the permission handler are
// registered with no native work behind them, since the application never calls them here.
#include "host/win/engine.h"

namespace qm::host {

using PluginRegistrationFunction = void (*)(const PluginRegistrar& registrar);

struct NativePluginEntry
{
    const char* name;
    PluginRegistrationFunction registerWith;
};

// The eleven entries, in registration order.
inline constexpr int kNativePluginCount = 11;
extern const NativePluginEntry kNativePlugins[kNativePluginCount];

// For each entry in order: asks `registry` for the registrar of its name and hands it to the
// entry's function. Nothing is returned and no outcome is examined.
void RegisterNativePlugins(PluginRegistry& registry);

} // namespace qm::host
