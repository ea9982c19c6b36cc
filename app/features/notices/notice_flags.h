#pragma once
// The notices bindings' one lookup of ClassNoticesService (registered at start-up; a missing
// registration is the registry's own failure). The three notice switches are read through
// classNoticesEnabled, adminAlertsEnabled and adminMessagesEnabled of feature_switches.h.
#include <memory>

namespace qm {

class ClassNoticesService;
class ServiceRegistry;

std::shared_ptr<ClassNoticesService> noticesService(ServiceRegistry& registry);

} // namespace qm
