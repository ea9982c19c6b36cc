#pragma once
// Bindings register what a route's page needs before its view is built.
//
//   class HomeBinding : public qm::Binding {
//   public:
//       void dependencies(const qm::RouteContext& route) override {
//           auto& registry = route.services();   // the page's registry (a test's own in tests)
//           registry.lazyPut<HomeController>([] { return std::make_shared<HomeController>(); });
//           // A controller per id: tag it with the route's parameter.
//           const QString testId = route.param("testId");
//           registry.lazyPut<TestDetailController>(
//               [testId] { return std::make_shared<TestDetailController>(testId); }, testId);
//       }
//   };
//
// The navigator runs dependencies() inside the page's registry scope, so whatever it registers
// (non-permanently) leaves with the page. For small routes `makeBinding([](const RouteContext&)
// {...})` avoids a class.
//
// The view finds its controller by type (and the same tag the binding used):
//   class HomeView : public QWidget {
//   public:
//       explicit HomeView(const qm::RouteContext& route)
//           : _controller(qm::findController<HomeController>(route)) { /* widgets, bindings */ }
//   private:
//       std::shared_ptr<HomeController> _controller;
//   };
// and the route entry ties them together (see router.h):
//   {.pattern = "/home/feed", .binding = std::make_shared<HomeBinding>(),
//    .view = [](const qm::RouteContext& route) -> QWidget* { return new HomeView(route); }, .guards = {...}}
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <functional>
#include <memory>
#include <utility>

namespace qm {

class Binding
{
public:
    virtual ~Binding() = default;
    // Registers the page's controllers (lazily unless said otherwise). May throw: the navigator
    // then opens the unknown-route page instead and logs the failure.
    virtual void dependencies(const RouteContext& route) = 0;
};

// A binding from a function.
class FunctionBinding final : public Binding
{
public:
    explicit FunctionBinding(std::function<void(const RouteContext&)> fn) : _fn(std::move(fn)) {}
    void dependencies(const RouteContext& route) override
    {
        if (_fn) _fn(route);
    }

private:
    std::function<void(const RouteContext&)> _fn;
};

inline std::shared_ptr<Binding> makeBinding(std::function<void(const RouteContext&)> fn)
{
    return std::make_shared<FunctionBinding>(std::move(fn));
}

// The controller a view belongs to, from the process-wide registry. Throws RegistryError when
// it is not registered (a route whose binding forgot it).
template <class T>
std::shared_ptr<T> findController(const QString& tag = {})
{
    return ServiceRegistry::instance().find<T>(tag);
}

// The controller from the registry of the page's route (its context; see router.h).
template <class T>
std::shared_ptr<T> findController(const RouteContext& route, const QString& tag = {})
{
    return route.find<T>(tag);
}

} // namespace qm
