#include "app/features/library_admin/bindings/library_admin_bindings.h"

#include "app/core/library_admin/curation_service.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/library_admin/sme_disciplines_service.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/admin/entitlements_admin_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/features/library_admin/controllers/discipline_admin_controller.h"
#include "app/features/library_admin/controllers/entitlements_admin_controller.h"
#include "app/features/library_admin/controllers/library_admin_list_controller.h"
#include "app/features/library_admin/controllers/library_curators_controller.h"
#include "platform/state/registry.h"

#include <QVariantMap>

namespace qm {

namespace {

// A library manager holds "ADMIN" or "SUPERVISOR"; without a session service (a build with no
// sign-in) everything is offered and the server decides.
bool labIsLibraryManager(ServiceRegistry* registry)
{
    auto auth = registry->findOrNull<AuthService>();
    if (!auth) return true;
    return auth->hasGlobalRole(QStringLiteral("ADMIN")) || auth->hasGlobalRole(QStringLiteral("SUPERVISOR"));
}

bool labIsAdmin(ServiceRegistry* registry)
{
    auto auth = registry->findOrNull<AuthService>();
    return auth && auth->isAdmin();
}

// The "title" entry of the route's arguments when they are a map.
std::optional<QString> labTitle(const RouteContext& route)
{
    if (route.arguments.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = route.arguments.toMap();
    if (!map.contains(QStringLiteral("title"))) return std::nullopt;
    return map.value(QStringLiteral("title")).toString();
}

} // namespace

void LibraryAdminListBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<LibraryAdminListController>([registry, navigator, clock] {
        LibraryAdminListController::Deps deps;
        deps.library = registry->find<LibraryAdminService>();
        deps.disciplines = registry->find<DisciplineAdminService>();
        deps.navigator = navigator;
        deps.clock = clock;
        deps.canManage = labIsLibraryManager(registry);
        deps.libraryTutorsEnabled = FeatureSwitch(libraryTutorsEnabled, registry);
        deps.outlineMerge = FeatureSwitch(outlineMergeEnabled, registry);
        return std::make_shared<LibraryAdminListController>(std::move(deps));
    });
}

void LibraryCuratorsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    const QString spaceId = route.param(QStringLiteral("librarySpaceId"));
    const std::optional<QString> title = labTitle(route);
    registry->lazyPut<LibraryCuratorsController>(
        [registry, clock, spaceId, title] {
            LibraryCuratorsController::Deps deps;
            deps.library = registry->find<LibraryAdminService>();
            deps.insights = registry->find<AdminInsightsService>();
            deps.librarySpaceId = spaceId;
            deps.title = title;
            deps.clock = clock;
            return std::make_shared<LibraryCuratorsController>(std::move(deps));
        },
        spaceId);
}

void EntitlementsAdminBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    registry->lazyPut<EntitlementsAdminController>(
        [registry, clock, spaceId] {
            EntitlementsAdminController::Deps deps;
            deps.entitlements = registry->find<EntitlementsAdminService>();
            deps.library = registry->find<LibraryAdminService>();
            deps.curations = registry->find<CurationService>();
            deps.spaceId = spaceId;
            deps.clock = clock;
            return std::make_shared<EntitlementsAdminController>(std::move(deps));
        },
        spaceId);
}

void DisciplineAdminBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString id = route.param(QStringLiteral("disciplineId"));
    registry->lazyPut<DisciplineAdminController>(
        [registry, navigator, id] {
            DisciplineAdminController::Deps deps;
            deps.disciplineId = id;
            deps.isAdmin = labIsAdmin(registry);
            deps.disciplines = registry->find<DisciplineAdminService>();
            deps.library = registry->find<LibraryAdminService>();
            deps.programmes = registry->find<ProgrammesAdminService>();
            const bool experts = smeDisciplinesEnabled(registry);
            const bool vetting = smeVettingByDisciplineEnabled(registry);
            if (experts || vetting) deps.smes = registry->findOrNull<SmeDisciplinesService>();
            if (experts) deps.insights = registry->findOrNull<AdminInsightsService>();
            if (vetting) deps.questionBank = registry->findOrNull<QuestionBankService>();
            deps.marketing = registry->findOrNull<MarketingSiteService>();
            deps.marketingSiteOn = [registry] { return marketingSiteEnabled(registry); };
            deps.navigator = navigator;
            return std::make_shared<DisciplineAdminController>(std::move(deps));
        },
        id.isEmpty() ? DisciplineAdminController::rootTag : id);
}

} // namespace qm
