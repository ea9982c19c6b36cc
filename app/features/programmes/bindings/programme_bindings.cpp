#include "app/features/programmes/bindings/programme_bindings.h"

#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "app/core/shared_ui/chat_switches.h"
#include "app/features/programmes/candidates/class_candidates_controller.h"
#include "app/features/programmes/disciplines/discipline_browse_controllers.h"
#include "app/features/programmes/invites/class_invites_controller.h"
#include "app/features/programmes/join/class_join_controller.h"
#include "app/features/programmes/requests/class_requests_controller.h"
#include "app/features/programmes/settings/class_subjects_controller.h"
#include "platform/state/registry.h"

namespace qm {

void ClassJoinBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    std::optional<QString> token;
    if (route.hasParam(QStringLiteral("inviteToken"))) token = route.param(QStringLiteral("inviteToken"));
    std::optional<qm::api::ClassOfferingSummaryDto> summary;
    if (route.arguments.metaType() == QMetaType::fromType<qm::api::ClassOfferingSummaryDto>())
        summary = route.arguments.value<qm::api::ClassOfferingSummaryDto>();
    registry->lazyPut<ClassJoinController>([registry, navigator, spaceId, token, summary] {
        ClassJoinController::Deps deps;
        deps.programmes = registry->find<ProgrammesService>();
        deps.navigator = navigator;
        deps.priceLine = [registry](std::optional<qint64> price) {
            return classPriceLabel(price, creditsEnabled(registry), /*toJoin=*/true);
        };
        return std::make_shared<ClassJoinController>(std::move(deps), spaceId, token, summary);
    });
}

void ClassInvitesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    registry->lazyPut<ClassInvitesController>(
        [registry, spaceId] {
            ClassInvitesController::Deps deps;
            deps.programmes = registry->find<ProgrammesService>();
            // The "shareable_invite_links" switch, read once for the page.
            deps.shareableLinks = shareableInviteLinksEnabled(registry);
            return std::make_shared<ClassInvitesController>(std::move(deps), spaceId);
        },
        spaceId);
}

void ClassRequestsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    registry->lazyPut<ClassRequestsController>(
        [registry, spaceId] {
            return std::make_shared<ClassRequestsController>(registry->find<ProgrammesService>(), spaceId);
        },
        spaceId);
}

void ClassSubjectsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    registry->lazyPut<ClassSubjectsController>(
        [registry, spaceId] {
            ClassSubjectsController::Deps deps;
            deps.programmes = registry->find<ProgrammesService>();
            deps.pictures = AvatarSwitch::Deps::fromRegistry(registry);
            deps.chatSwitches = std::make_shared<ChatSwitches>(registry);
            deps.names = NamePolicySwitch::Deps::fromRegistry(*registry);
            return std::make_shared<ClassSubjectsController>(std::move(deps), spaceId);
        },
        spaceId);
}

void ClassCandidatesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    registry->lazyPut<ClassCandidatesController>([registry, spaceId] {
        return std::make_shared<ClassCandidatesController>(registry->find<ProgrammesService>(), spaceId);
    });
}

void DisciplineBrowseBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    std::optional<QString> disciplineId;
    if (route.hasParam(QStringLiteral("disciplineId")))
        disciplineId = route.param(QStringLiteral("disciplineId"));
    registry->lazyPut<DisciplineBrowseController>(
        [registry, navigator, disciplineId] {
            return std::make_shared<DisciplineBrowseController>(registry->find<ProgrammesService>(),
                                                                navigator, disciplineId);
        },
        disciplineId.value_or(DisciplineBrowseController::rootTag));
}

void DisciplineProgrammesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString disciplineId = route.param(QStringLiteral("disciplineId"));
    registry->lazyPut<DisciplineProgrammesController>([registry, navigator, disciplineId] {
        return std::make_shared<DisciplineProgrammesController>(registry->find<ProgrammesService>(),
                                                                navigator, disciplineId);
    });
}

void ProgrammeClassesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString programmeId = route.param(QStringLiteral("programmeId"));
    registry->lazyPut<ProgrammeClassesController>([registry, navigator, programmeId] {
        ProgrammeClassesController::Deps deps;
        deps.programmes = registry->find<ProgrammesService>();
        deps.navigator = navigator;
        auto auth = registry->findOrNull<AuthService>();
        deps.isAdmin = [auth] { return auth && auth->isAdmin(); };
        deps.priceLine = [registry](std::optional<qint64> price) {
            return classPriceLabel(price, creditsEnabled(registry));
        };
        return std::make_shared<ProgrammeClassesController>(std::move(deps), programmeId);
    });
}

} // namespace qm
