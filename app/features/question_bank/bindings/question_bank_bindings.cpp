#include "app/features/question_bank/bindings/question_bank_bindings.h"

#include "app/core/content/content_hierarchy_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/resources/resource_service.h"
#include "app/core/study_bank/generation_tracker_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/features/question_bank/controllers/bank_status_controller.h"
#include "app/features/question_bank/controllers/parse_summary_controller.h"
#include "app/features/question_bank/controllers/question_bank_list_controller.h"
#include "app/features/question_bank/controllers/question_browse_controller.h"
#include "app/features/question_bank/controllers/question_compose_controller.h"
#include "app/features/question_bank/controllers/question_coverage_controller.h"
#include "app/features/question_bank/controllers/question_detail_controller.h"
#include "app/features/question_bank/controllers/question_fix_edit_controller.h"
#include "app/features/question_bank/controllers/question_fixes_controller.h"
#include "app/features/question_bank/controllers/resource_detail_controller.h"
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

void QuestionBrowseBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const auto spaceId = routeId(route, "spaceId");
    const auto courseId = routeId(route, "courseId");
    Navigator* navigator = route.navigator;
    registry->lazyPut<QuestionBrowseController>([registry, spaceId, courseId, navigator] {
        QuestionBrowseController::Deps deps;
        deps.bank = registry->find<QuestionBankService>();
        deps.hierarchy = registry->find<ContentHierarchyService>();
        deps.open = [nav = QPointer<Navigator>(navigator)](const QString& path) {
            if (nav) NavigationService(nav.data()).toNamed(path);
        };
        return std::make_shared<QuestionBrowseController>(std::move(deps), spaceId, courseId);
    });
}

void QuestionCoverageBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const auto spaceId = routeId(route, "spaceId");
    const auto courseId = routeId(route, "courseId");
    registry->lazyPut<QuestionCoverageController>([registry, spaceId, courseId] {
        return std::make_shared<QuestionCoverageController>(registry->find<ContentHierarchyService>(),
                                                            spaceId, courseId);
    });
}

void ResourceDetailBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString resourceId = route.param(QStringLiteral("resourceId"));
    Navigator* navigator = route.navigator;
    registry->lazyPut<ResourceDetailController>(
        [registry, resourceId, navigator] {
            auto open = [nav = QPointer<Navigator>(navigator)](const QString& path,
                                                               const QVariant& arguments) {
                if (nav) NavigationService(nav.data()).toNamed(path, arguments);
            };
            return std::make_shared<ResourceDetailController>(
                ResourceDetailController::Deps::fromRegistry(*registry, open), resourceId);
        },
        resourceId);
    registry->lazyPut<BankStatusController>(
        [registry, resourceId] {
            BankStatusController::Deps deps;
            deps.bank = registry->find<QuestionBankService>();
            deps.tracker = [registry] { return registry->findOrNull<GenerationTrackerService>(); };
            return std::make_shared<BankStatusController>(std::move(deps), resourceId);
        },
        resourceId);
    registry->lazyPut<ParseSummaryController>(
        [registry, resourceId] {
            return std::make_shared<ParseSummaryController>(registry->find<ResourceService>(), resourceId);
        },
        resourceId);
}

void QuestionBankListBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString resourceId = route.param(QStringLiteral("resourceId"));
    Navigator* navigator = route.navigator;
    registry->lazyPut<QuestionBankListController>(
        [registry, resourceId, navigator] {
            QuestionBankListController::Deps deps;
            deps.bank = registry->find<QuestionBankService>();
            deps.resources = registry->find<ResourceService>();
            deps.spaces = registry->find<SpaceService>();
            deps.open = [nav = QPointer<Navigator>(navigator)](const QString& path) {
                if (nav) NavigationService(nav.data()).toNamed(path);
            };
            return std::make_shared<QuestionBankListController>(std::move(deps), resourceId);
        },
        resourceId);
}

void QuestionDetailBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString questionId = route.param(QStringLiteral("questionId"));
    const auto spaceId = routeId(route, "spaceId");
    auto back = goBack(route.navigator);
    registry->lazyPut<QuestionDetailController>(
        [registry, questionId, spaceId, back] {
            return std::make_shared<QuestionDetailController>(
                QuestionDetailController::Deps::fromRegistry(*registry, back), questionId, spaceId);
        },
        questionId);
}

void QuestionFixesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<QuestionFixesController>([registry, navigator] {
        auto open = [nav = QPointer<Navigator>(navigator)](QString path, QVariant arguments) {
            return NavigationService(nav.data()).toNamedForResult(std::move(path), std::move(arguments));
        };
        return std::make_shared<QuestionFixesController>(
            QuestionFixesController::Deps::fromRegistry(*registry, open));
    });
}

void QuestionFixEditBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString fixId = route.param(QStringLiteral("fixId"));
    std::optional<qm::api::QuestionFixDto> handed;
    if (route.arguments.canConvert<qm::api::QuestionFixDto>() &&
        route.arguments.metaType() == QMetaType::fromType<qm::api::QuestionFixDto>())
        handed = route.arguments.value<qm::api::QuestionFixDto>();
    Navigator* navigator = route.navigator;
    registry->lazyPut<QuestionFixEditController>(
        [registry, fixId, handed, navigator] {
            QuestionFixEditController::Deps deps;
            deps.bank = registry->find<QuestionBankService>();
            deps.backWithResult = [nav = QPointer<Navigator>(navigator)](const QVariant& result) {
                if (nav) NavigationService(nav.data()).backWithResult(result);
            };
            return std::make_shared<QuestionFixEditController>(std::move(deps), fixId, handed);
        },
        fixId);
}

} // namespace qm
