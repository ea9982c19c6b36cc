#include "app/features/institutions/bindings/institution_bindings.h"

#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/institutions/directory_service.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "app/core/shared_ui/institution_site_switch.h"
#include "app/features/institutions/browse/browse_node_controller.h"
#include "app/features/institutions/browse/institution_browse_controller.h"
#include "app/features/institutions/browse/programme_browse_controller.h"
#include "app/features/institutions/mine/institution_detail_controller.h"
#include "app/features/institutions/mine/institutions_list_controller.h"
#include "app/features/institutions/tutors/class_tutors_controller.h"
#include "platform/state/registry.h"

namespace qm {

void InstitutionBrowseBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<InstitutionBrowseController>([registry, navigator, clock] {
        return std::make_shared<InstitutionBrowseController>(
            registry->find<DirectoryService>(), registry->find<InstitutionsService>(), navigator, *clock);
    });
}

QString BrowseNodeBinding::tagOf(const RouteContext& route)
{
    return route.param(QStringLiteral("nodeType")) + QLatin1Char(':') + route.param(QStringLiteral("nodeId"));
}

void BrowseNodeBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString nodeType = route.param(QStringLiteral("nodeType"));
    const QString nodeId = route.param(QStringLiteral("nodeId"));
    const QString institutionId = route.param(QStringLiteral("institutionId"));
    const bool hasInstitution = route.hasParam(QStringLiteral("institutionId"));
    registry->lazyPut<BrowseNodeController>(
        [registry, navigator, nodeType, nodeId, institutionId, hasInstitution] {
            BrowseNodeController::Deps deps;
            deps.directory = registry->find<DirectoryService>();
            deps.institutions = registry->find<InstitutionsService>();
            deps.auth = registry->findOrNull<AuthService>();
            deps.navigator = navigator;
            std::optional<QString> institution;
            if (hasInstitution && !institutionId.isEmpty()) institution = institutionId;
            return std::make_shared<BrowseNodeController>(std::move(deps), nodeType, nodeId, institution);
        },
        tagOf(route));
}

QString ProgrammeBrowseDetailBinding::tagOf(const RouteContext& route)
{
    return route.param(QStringLiteral("nodeType")) + QLatin1Char(':') +
                       route.param(QStringLiteral("nodeId")) + QLatin1Char(':') +
                                   route.param(QStringLiteral("programmeId"));
}

void ProgrammeBrowseDetailBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString nodeType = route.param(QStringLiteral("nodeType"));
    const QString nodeId = route.param(QStringLiteral("nodeId"));
    const QString programmeId = route.param(QStringLiteral("programmeId"));
    std::optional<QString> institutionId;
    if (route.hasParam(QStringLiteral("institutionId")))
        institutionId = route.param(QStringLiteral("institutionId"));
    registry->lazyPut<ProgrammeBrowseDetailController>(
        [registry, navigator, nodeType, nodeId, programmeId, institutionId] {
            ProgrammeBrowseDetailController::Deps deps;
            deps.directory = registry->find<DirectoryService>();
            deps.marketing = registry->findOrNull<MarketingSiteService>();
            auto auth = registry->findOrNull<AuthService>();
            deps.canVerifyDirectory = [auth] { return auth && auth->canVerifyDirectory(); };
            deps.siteEnabled = [registry] { return marketingSiteEnabled(registry); };
            deps.navigator = navigator;
            return std::make_shared<ProgrammeBrowseDetailController>(std::move(deps), nodeType, nodeId,
                                                                     programmeId, institutionId);
        },
        tagOf(route));
}

void InstitutionsListBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<InstitutionsListController>([registry, navigator] {
        return std::make_shared<InstitutionsListController>(registry->find<InstitutionsService>(), navigator);
    });
}

void InstitutionDetailBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString institutionId = route.param(QStringLiteral("institutionId"));
    registry->lazyPut<InstitutionDetailController>(
        [registry, navigator, institutionId] {
            std::shared_ptr<InstitutionSiteSwitch> site;
            if (auto marketing = registry->findOrNull<MarketingSiteService>()) {
                auto auth = registry->findOrNull<AuthService>();
                site = std::make_shared<InstitutionSiteSwitch>(
                    [auth] { return auth && auth->canVerifyDirectory(); }, marketing,
                    [registry] { return marketingSiteEnabled(registry); });
            }
            return std::make_shared<InstitutionDetailController>(
                institutionId, registry->find<InstitutionsService>(), std::move(site), navigator,
                NamePolicySwitch::Deps::fromRegistry(*registry));
        },
        institutionId);
}

void ClassTutorsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString classId = route.param(QStringLiteral("classId"));
    registry->lazyPut<ClassTutorsController>(
        [registry, classId] {
            ClassTutorsController::Deps deps;
            deps.institutions = registry->find<InstitutionsService>();
            deps.groups = registry->find<GroupsService>();
            // The Library's tutor pools: the switch first, then the service.
            if (libraryTutorsEnabled(registry))
                deps.libraryTutors = registry->findOrNull<LibraryTutorsService>();
            return std::make_shared<ClassTutorsController>(std::move(deps), classId);
        },
        classId);
}

} // namespace qm
