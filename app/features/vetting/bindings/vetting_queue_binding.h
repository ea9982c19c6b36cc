#pragma once
// The binding of "/home/admin/vetting-queue": registers the queue's VettingQueueController
// lazily, for the life of the route, under the tag of its "vettingCourseId" argument, so queues
// of different courses open at once each have their own. The switches are read once, here.
#include "platform/state/binding.h"

#include <QString>
#include <QVariant>

namespace qm {

class VettingQueueBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
    // The "vettingCourseId" argument when the arguments are a map, else no tag.
    static QString tagFor(const QVariant& arguments);
    // The arguments of a route: its arguments when they are a map, else its query parameters.
    static QVariant argumentsOf(const RouteContext& route);
};

} // namespace qm
