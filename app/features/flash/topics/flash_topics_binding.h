#pragma once
// The bindings of the topic states page, custom Flash and the flash picker. Each reads the
// route's path parameters "spaceId" and "courseId" (empty when absent) and, from the route's
// arguments when they are a map, the text "title"; reads the page's switches once; and registers
// its controller lazily for the life of the route, over the registered FlashService (and, for
// custom Flash, ContentHierarchyService when it is registered), the route's navigator and clock.
#include "platform/state/binding.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace qm {

namespace flashpages {
// The text under "title" when the arguments are a map holding one; else none.
std::optional<QString> routeTitle(const QVariant& arguments);
} // namespace flashpages

class FlashTopicsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class CustomFlashBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class FlashPickerBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
