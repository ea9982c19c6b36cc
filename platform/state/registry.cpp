#include "platform/state/registry.h"

#include "platform/state/app_end.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdlib>
#include <exception>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcQmRegistry, "qm.registry", QtWarningMsg)

std::string registryKeyText(const std::string& typeName, const QString& tag)
{
    std::string text = typeName;
    if (tag.isEmpty()) return text + " (no tag)";
    return text + " (tag \"" + tag.toStdString() + "\")";
}
} // namespace

ServiceRegistry::ServiceRegistry() = default;

ServiceRegistry::~ServiceRegistry() { clear(); }

namespace {
// Runs as the application object goes, for a process that did not end its services itself
// (endServices(), app_end.h): what the services handed to the loop with deleteLater as they
// went (a network manager) and what releaseLater() holds is freed here, as the loop's next turn
// would have; no turn comes any more.
void clearProcessRegistry()
{
    ServiceRegistry::instance().clear();
    releaseHeldNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

ServiceRegistry& ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    // Close everything while the application object still exists, not at static destruction.
    static const bool clearsAtExit = [] {
        qAddPostRoutine(clearProcessRegistry);
        return true;
    }();
    Q_UNUSED(clearsAtExit);
    return registry;
}

std::string ServiceRegistry::demangle(const char* name)
{
#if defined(__GNUG__)
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status == 0 && readable) {
        std::string result(readable);
        std::free(readable);
        return result;
    }
    std::free(readable);
#endif
    return name;
}

std::shared_ptr<ServiceRegistry::Slot> ServiceRegistry::lookup(std::type_index type, const QString& tag) const
{
    auto it = _slots.find(Key(type, tag));
    return it == _slots.end() ? nullptr : it->second;
}

std::shared_ptr<ServiceRegistry::Slot> ServiceRegistry::insertSlot(std::type_index type, std::string typeName,
                                                                   const QString& tag, bool permanent)
{
    auto slot = std::make_shared<Slot>();
    slot->typeName = std::move(typeName);
    slot->tag = tag;
    slot->permanent = permanent;
    slot->scope = _currentScope;
    slot->order = _nextOrder++;
    _slots.emplace(Key(type, tag), slot);
    return slot;
}

std::shared_ptr<void> ServiceRegistry::putErased(std::type_index type, std::string typeName,
                                                 const QString& tag, Made made, bool permanent)
{
    if (auto existing = lookup(type, tag)) {
        construct(existing);
        return existing->object;
    }
    auto slot = insertSlot(type, std::move(typeName), tag, permanent);
    adopt(slot, std::move(made));
    return slot->object;
}

bool ServiceRegistry::registerLazy(std::type_index type, std::string typeName, const QString& tag,
                                   Factory factory, bool permanent)
{
    if (lookup(type, tag)) return false;
    auto slot = insertSlot(type, std::move(typeName), tag, permanent);
    slot->factory = std::move(factory);
    return true;
}

void ServiceRegistry::construct(const std::shared_ptr<Slot>& slot)
{
    if (slot->object) return;
    if (slot->constructing) {
        throw RegistryError("cyclic construction of " + registryKeyText(slot->typeName, slot->tag));
    }
    slot->constructing = true;
    Made made;
    try {
        made = slot->factory();
    } catch (...) {
        slot->constructing = false;
        throw;
    }
    slot->constructing = false;
    if (!made.object) {
        throw RegistryError("the factory of " + registryKeyText(slot->typeName, slot->tag) +
                            " returned null");
    }
    slot->factory = nullptr;
    adopt(slot, std::move(made));
}

void ServiceRegistry::adopt(const std::shared_ptr<Slot>& slot, Made made)
{
    slot->object = std::move(made.object);
    if (made.lifecycle) slot->lifecycle = std::shared_ptr<Lifecycle>(slot->object, made.lifecycle);
    if (!slot->lifecycle) return;
    auto lifecycle = slot->lifecycle;
    lifecycle->runInitHook();
    auto observers = _observers;
    for (const auto& entry : observers)
        entry.second(slot->scope, lifecycle);
}

std::shared_ptr<void> ServiceRegistry::findErased(std::type_index type, const std::string& typeName,
                                                  const QString& tag, bool required)
{
    auto slot = lookup(type, tag);
    if (!slot) {
        if (required) throw RegistryError("nothing registered for " + registryKeyText(typeName, tag));
        return nullptr;
    }
    construct(slot);
    return slot->object;
}

void ServiceRegistry::closeSlot(const std::shared_ptr<Slot>& slot)
{
    if (!slot->lifecycle) return;
    try {
        slot->lifecycle->runCloseHook();
    } catch (const std::exception& e) {
        qCWarning(lcQmRegistry) << "close hook of" << QString::fromStdString(slot->typeName)
                                << "failed:" << e.what();
    }
}

bool ServiceRegistry::removeErased(std::type_index type, const QString& tag, bool force)
{
    auto it = _slots.find(Key(type, tag));
    if (it == _slots.end()) return false;
    if (it->second->permanent && !force) return false;
    auto slot = it->second;
    _slots.erase(it);
    closeSlot(slot);
    return true;
}

void ServiceRegistry::removeScope(ScopeId scope)
{
    if (scope == kNoScope) return;
    std::vector<std::pair<Key, std::shared_ptr<Slot>>> leaving;
    for (const auto& [key, slot] : _slots) {
        if (slot->scope == scope && !slot->permanent) leaving.emplace_back(key, slot);
    }
    std::sort(leaving.begin(), leaving.end(),
              [](const auto& a, const auto& b) { return a.second->order > b.second->order; });
    for (const auto& [key, slot] : leaving) {
        auto it = _slots.find(key);
        // A close hook may have removed or re-registered it meanwhile.
        if (it == _slots.end() || it->second != slot) continue;
        _slots.erase(it);
        closeSlot(slot);
    }
}

void ServiceRegistry::clear()
{
    while (!_slots.empty()) {
        auto newest = std::max_element(_slots.begin(), _slots.end(), [](const auto& a, const auto& b) {
            return a.second->order < b.second->order;
        });
        auto slot = newest->second;
        _slots.erase(newest);
        closeSlot(slot);
    }
}

ServiceRegistry::ScopeId ServiceRegistry::newScopeId() { return ++_lastScope; }

std::vector<std::shared_ptr<Lifecycle>> ServiceRegistry::constructedInScope(ScopeId scope) const
{
    std::vector<std::shared_ptr<Slot>> inScope;
    for (const auto& [key, slot] : _slots) {
        if (slot->scope == scope && slot->lifecycle) inScope.push_back(slot);
    }
    std::sort(inScope.begin(), inScope.end(),
              [](const auto& a, const auto& b) { return a->order < b->order; });
    std::vector<std::shared_ptr<Lifecycle>> result;
    result.reserve(inScope.size());
    for (const auto& slot : inScope)
        result.push_back(slot->lifecycle);
    return result;
}

int ServiceRegistry::addConstructionObserver(ConstructionObserver observer)
{
    const int id = _nextObserverId++;
    _observers.emplace_back(id, std::move(observer));
    return id;
}

void ServiceRegistry::removeConstructionObserver(int id)
{
    _observers.erase(std::remove_if(_observers.begin(), _observers.end(),
                                    [id](const auto& entry) { return entry.first == id; }),
                     _observers.end());
}

} // namespace qm
