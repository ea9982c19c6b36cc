#pragma once
// KeptAlive: controllers that live across routes, from first use until the session ends.
//
//   auto vasks = qm::KeptAlive::put<VasksController>([] { return std::make_shared<VasksController>(); });
//   qm::KeptAlive::releaseAll();   // every sign-out: the next user gets new controllers
//
// put gives the registered controller of the type when there is one (calling its onShown()
// first when it has one, so a stale one reloads); otherwise it creates one, registers it
// permanently under the type and remembers how to release it. releaseAll removes, in creation
// order, every type it created that is still registered (with force; the close hook runs) and
// forgets them. UI thread only.
#include "platform/state/registry.h"

#include <functional>
#include <memory>

namespace qm {

class KeptAlive
{
public:
    template <class T>
    static std::shared_ptr<T> put(std::function<std::shared_ptr<T>()> create,
                                  ServiceRegistry& registry = ServiceRegistry::instance())
    {
        if (registry.isRegistered<T>()) {
            std::shared_ptr<T> existing = registry.find<T>();
            if constexpr (requires(T & t) { t.onShown(); }) existing->onShown();
            return existing;
        }
        std::shared_ptr<T> made = registry.put<T>(create(), {}, /*permanent=*/true);
        ServiceRegistry* where = &registry;
        addRelease([where] {
            if (where->isRegistered<T>()) where->remove<T>({}, /*force=*/true);
        });
        return made;
    }

    static void releaseAll();
    // How many release routines are waiting (for tests and diagnostics).
    static int count();

private:
    static void addRelease(std::function<void()> release);
};

} // namespace qm
