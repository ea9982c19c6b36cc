#include "app/features/flash/topics/flash_topics_binding.h"

#include "app/core/content/content_hierarchy_service.h"
#include "app/core/flash/flash_flag.h"
#include "app/core/flash/flash_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/test_review/test_mix.h"
#include "app/features/flash/topics/custom_flash_controller.h"
#include "app/features/flash/topics/flash_picker_controller.h"
#include "app/features/flash/topics/flash_topics_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QVariantMap>

namespace qm {

namespace {

// What every flash topics page takes from its route: the space, the course, the title passed
// along and the navigator.
template <class Inputs>
Inputs flashRouteInputs(const RouteContext& route)
{
    Inputs inputs;
    inputs.spaceId = route.param(QStringLiteral("spaceId"));
    inputs.courseId = route.param(QStringLiteral("courseId"));
    inputs.routeTitle = flashpages::routeTitle(route.arguments);
    inputs.navigator = route.navigator;
    return inputs;
}

} // namespace

std::optional<QString> flashpages::routeTitle(const QVariant& arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant title = arguments.toMap().value(QStringLiteral("title"));
    if (title.typeId() != QMetaType::QString) return std::nullopt;
    return title.toString();
}

void FlashTopicsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    auto inputs = flashRouteInputs<FlashTopicsController::Inputs>(route);
    inputs.clock = &route.clock();
    registry->lazyPut<FlashTopicsController>([registry, inputs]() mutable {
        inputs.statesOn = flash::flashTopicStatesEnabled(registry);
        inputs.flash = registry->find<FlashService>();
        return std::make_shared<FlashTopicsController>(inputs);
    });
}

void CustomFlashBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    auto inputs = flashRouteInputs<CustomFlashController::Inputs>(route);
    registry->lazyPut<CustomFlashController>([registry, inputs]() mutable {
        inputs.statesOn = flash::flashTopicStatesEnabled(registry);
        inputs.flash = registry->find<FlashService>();
        inputs.hierarchy = registry->findOrNull<ContentHierarchyService>();
        return std::make_shared<CustomFlashController>(inputs);
    });
}

void FlashPickerBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    auto inputs = flashRouteInputs<FlashPickerController::Inputs>(route);
    registry->lazyPut<FlashPickerController>([registry, inputs]() mutable {
        FeatureFlagService* flags = registry->findOrNull<FeatureFlagService>().get();
        inputs.followSourceMode = flags && testMixControlsEnabled(flags, registry);
        inputs.hideCounts = hideQuestionCountsEnabled(flags, registry);
        inputs.flash = registry->find<FlashService>();
        return std::make_shared<FlashPickerController>(inputs);
    });
}

} // namespace qm
