#pragma once
// The service registry: one place where services and controllers are found by type and an
// optional text tag.
//
//   auto& registry = qm::ServiceRegistry::instance();
//   registry.put<AuthService>(std::make_shared<AuthService>(...), {}, /*permanent=*/true);
//   registry.lazyPut<HomeController>([] { return std::make_shared<HomeController>(); });
//   auto home = registry.find<HomeController>();            // built here, on first find
//   auto maybe = registry.findOrNull<ReviewService>();       // null when not registered
//
// Rules:
// - A registration never replaces a live one: put/lazyPut of a type and tag that are already
//   registered keep (and put returns) the existing instance.
// - Tests register fakes under the base type: `put<Transport>(std::make_shared<FakeTransport>())`.
// - Objects deriving from `Lifecycle` get `onInit()` when constructed (at put, or at the first
//   find of a lazy registration) and `onClose()` when removed.
// - Route scopes: while a `ScopeGuard` is open (the navigator opens one around a route's binding
//   and view factory), new registrations belong to that scope; `removeScope()` removes its
//   non-permanent registrations in reverse order of registration when the page leaves the stack.
//   Permanent registrations only leave through `remove(tag, /*force=*/true)` or `clear()`.
// - UI thread only.
#include <QString>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace qm {

// Raised by `find` when nothing is registered, and for misuse (null instance, cyclic lazy
// construction, a lazy factory answering null).
class RegistryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Init and close hooks for registered objects. The registry calls the protected run hooks,
// which subclasses such as Controller extend to do framework work around the user hooks.
class Lifecycle
{
public:
    virtual ~Lifecycle() = default;
    virtual void onInit() {}
    virtual void onClose() {}

protected:
    friend class ServiceRegistry;
    virtual void runInitHook() { onInit(); }
    virtual void runCloseHook() { onClose(); }
};

class ServiceRegistry
{
public:
    using ScopeId = quint64;
    static constexpr ScopeId kNoScope = 0;
    using ConstructionObserver = std::function<void(ScopeId, const std::shared_ptr<Lifecycle>&)>;

    ServiceRegistry();
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // The process-wide registry used by the application. It is cleared (close hooks run)
    // when the application object is destroyed.
    static ServiceRegistry& instance();

    // Registers a constructed instance and runs its init hook. When the type and tag are taken
    // already, nothing changes and the existing instance is returned (built if it was lazy).
    template <class T>
    std::shared_ptr<T> put(std::shared_ptr<T> object, const QString& tag = {}, bool permanent = false)
    {
        if (!object) throw RegistryError("put<" + typeName<T>() + "> with a null instance");
        Made made{object, lifecycleOf<T>(object)};
        auto stored = putErased(typeid(T), typeName<T>(), tag, std::move(made), permanent);
        return std::static_pointer_cast<T>(stored);
    }

    // Registers a factory; the instance is built (and initialised) on the first find. Returns
    // false when the type and tag were registered already (the factory is then dropped).
    template <class T>
    bool lazyPut(std::function<std::shared_ptr<T>()> factory, const QString& tag = {}, bool permanent = false)
    {
        if (!factory) throw RegistryError("lazyPut<" + typeName<T>() + "> without a factory");
        auto erased = [factory = std::move(factory)]() -> Made {
            std::shared_ptr<T> object = factory();
            return Made{object, lifecycleOf<T>(object)};
        };
        return registerLazy(typeid(T), typeName<T>(), tag, std::move(erased), permanent);
    }

    // The instance registered under the type and tag; builds a lazy one. Throws RegistryError
    // naming the type and tag when nothing is registered.
    template <class T>
    std::shared_ptr<T> find(const QString& tag = {})
    {
        return std::static_pointer_cast<T>(findErased(typeid(T), typeName<T>(), tag, true));
    }

    template <class T>
    std::shared_ptr<T> findOrNull(const QString& tag = {})
    {
        return std::static_pointer_cast<T>(findErased(typeid(T), typeName<T>(), tag, false));
    }

    template <class T>
    bool isRegistered(const QString& tag = {}) const
    {
        return lookup(typeid(T), tag) != nullptr;
    }

    // Registered and already constructed (a lazy registration not yet found answers false).
    template <class T>
    bool isConstructed(const QString& tag = {}) const
    {
        auto slot = lookup(typeid(T), tag);
        return slot && slot->object;
    }

    // Removes the registration and runs the close hook of a constructed instance. A permanent
    // registration only goes with force. Returns whether something was removed.
    template <class T>
    bool remove(const QString& tag = {}, bool force = false)
    {
        return removeErased(typeid(T), tag, force);
    }

    // Removes every non-permanent registration made in the scope, newest first.
    void removeScope(ScopeId scope);
    // Removes everything, permanent registrations included, newest first (tests, shut-down).
    void clear();

    // A fresh scope id (never kNoScope).
    ScopeId newScopeId();
    ScopeId currentScope() const { return _currentScope; }
    // Constructed registrations of the scope that have lifecycle hooks, oldest first.
    std::vector<std::shared_ptr<Lifecycle>> constructedInScope(ScopeId scope) const;
    // Number of registrations (for tests and diagnostics).
    int size() const { return int(_slots.size()); }

    // Called after each construction of an object with lifecycle hooks, with its scope.
    int addConstructionObserver(ConstructionObserver observer);
    void removeConstructionObserver(int id);

    template <class T>
    static std::string typeName()
    {
        return demangle(typeid(T).name());
    }

private:
    friend class ScopeGuard;

    struct Made
    {
        std::shared_ptr<void> object;
        Lifecycle* lifecycle = nullptr;
    };
    using Factory = std::function<Made()>;
    struct Slot
    {
        std::string typeName;
        QString tag;
        Factory factory;
        std::shared_ptr<void> object;
        std::shared_ptr<Lifecycle> lifecycle;
        bool permanent = false;
        bool constructing = false;
        ScopeId scope = kNoScope;
        quint64 order = 0;
    };
    using Key = std::pair<std::type_index, QString>;

    template <class T>
    static Lifecycle* lifecycleOf(const std::shared_ptr<T>& object)
    {
        if (!object) return nullptr;
        if constexpr (std::is_base_of_v<Lifecycle, T>) {
            return static_cast<Lifecycle*>(object.get());
        } else if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<Lifecycle*>(object.get());
        } else {
            return nullptr;
        }
    }

    static std::string demangle(const char* name);
    std::shared_ptr<void> putErased(std::type_index type, std::string typeName, const QString& tag, Made made,
                                    bool permanent);
    bool registerLazy(std::type_index type, std::string typeName, const QString& tag, Factory factory,
                      bool permanent);
    std::shared_ptr<void> findErased(std::type_index type, const std::string& typeName, const QString& tag,
                                     bool required);
    bool removeErased(std::type_index type, const QString& tag, bool force);
    std::shared_ptr<Slot> lookup(std::type_index type, const QString& tag) const;
    std::shared_ptr<Slot> insertSlot(std::type_index type, std::string typeName, const QString& tag,
                                     bool permanent);
    void construct(const std::shared_ptr<Slot>& slot);
    void adopt(const std::shared_ptr<Slot>& slot, Made made);
    void closeSlot(const std::shared_ptr<Slot>& slot);

    std::map<Key, std::shared_ptr<Slot>> _slots;
    ScopeId _currentScope = kNoScope;
    ScopeId _lastScope = kNoScope;
    quint64 _nextOrder = 1;
    int _nextObserverId = 1;
    std::vector<std::pair<int, ConstructionObserver>> _observers;
};

// Opens a route scope for the registrations made while it lives; restores the previous scope
// when it ends.
class ScopeGuard
{
public:
    ScopeGuard(ServiceRegistry& registry, ServiceRegistry::ScopeId scope)
        : _registry(registry), _previous(registry._currentScope)
    {
        registry._currentScope = scope;
    }
    ~ScopeGuard() { _registry._currentScope = _previous; }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    ServiceRegistry& _registry;
    ServiceRegistry::ScopeId _previous;
};

} // namespace qm
