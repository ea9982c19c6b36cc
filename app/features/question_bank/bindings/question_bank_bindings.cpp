#include "app/features/question_bank/bindings/question_bank_bindings.h"

#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/features/question_bank/controllers/question_compose_controller.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QPointer>

namespace qm {

namespace {

std::optional<QString> routeId(const RouteContext& route, const char* name)
{
    const QString key = QLatin1String(name);
    if (!route.hasParam(key) || route.param(key).isEmpty()) return std::nullopt;
    return route.param(key);
}

std::function<void()> goBack(Navigator* navigator)
{
    return [nav = QPointer<Navigator>(navigator)] {
        if (nav) NavigationService(nav.data()).backOr(Routes::homeFeed);
    };
}

} // namespace

void QuestionComposeBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const auto spaceId = routeId(route, "spaceId");
    const auto courseId = routeId(route, "courseId");
    auto back = goBack(route.navigator);
    registry->lazyPut<QuestionComposeController>([registry, spaceId, courseId, back] {
        return std::make_shared<QuestionComposeController>(
            QuestionComposeController::Deps::fromRegistry(*registry, back), spaceId, courseId);
    });
}

} // namespace qm
