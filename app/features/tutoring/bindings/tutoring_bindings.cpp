#include "app/features/tutoring/bindings/tutoring_bindings.h"

#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "app/core/shared_ui/my_tutoring_controller.h"
#include "app/features/tutoring/controllers/library_tutors_controller.h"
#include "app/features/tutoring/controllers/tutor_gaps_controller.h"
#include "app/features/tutoring/controllers/tutors_admin_controller.h"
#include "platform/state/registry.h"

namespace qm {

void MyTutoringBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<MyTutoringController>([registry, navigator] {
        return std::make_shared<MyTutoringController>(
            registry->find<LibraryTutorsService>(), FeatureSwitch(tutorActivityEnabled, registry), navigator);
    });
}

void TutorsAdminBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<TutorsAdminController>([registry, navigator, clock] {
        return std::make_shared<TutorsAdminController>(registry->find<LibraryTutorsService>(),
                                                       FeatureSwitch(tutorActivityEnabled, registry),
                                                       navigator, *clock);
    });
}

void TutorActivityBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString userId = route.param(QStringLiteral("userId"));
    std::optional<QString> name;
    const QVariant arguments = route.arguments;
    if (arguments.typeId() == QMetaType::QVariantMap) {
        const QVariant entry = arguments.toMap().value(QStringLiteral("name"));
        if (entry.isValid() && !entry.isNull()) name = entry.toString();
    }
    registry->lazyPut<TutorActivityController>(
        [registry, userId, name] {
            return std::make_shared<TutorActivityController>(registry->find<LibraryTutorsService>(), userId,
                                                             name);
        },
        userId);
}

void LibraryTutorsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    const QString courseId = route.param(QStringLiteral("courseId"));
    registry->lazyPut<LibraryTutorsController>(
        [registry, clock, courseId] {
            LibraryTutorsController::Deps deps;
            deps.tutors = registry->find<LibraryTutorsService>();
            deps.people = registry->findOrNull<AdminInsightsService>();
            deps.programmes = registry->findOrNull<ProgrammesService>();
            deps.clock = clock;
            deps.creditsOn = FeatureSwitch(creditsEnabled, registry);
            return std::make_shared<LibraryTutorsController>(std::move(deps), courseId);
        },
        courseId);
}

void TutorGapsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<TutorGapsController>([registry, navigator] {
        TutorGapsController::Deps deps;
        deps.tutors = registry->find<LibraryTutorsService>();
        deps.marketing = registry->findOrNull<MarketingSiteService>();
        deps.isAdmin = [registry] {
            auto auth = registry->findOrNull<AuthService>();
            return auth && auth->hasGlobalRole(QStringLiteral("ADMIN"));
        };
        // Both read what they depend on, so a binding over them runs again when the profile or
        // the switches change.
        deps.canVerifyDirectory = [registry] {
            auto auth = registry->findOrNull<AuthService>();
            if (auth) auth->cachedProfile().value();
            return auth && auth->canVerifyDirectory();
        };
        deps.marketingSiteOn = [registry] { return marketingSiteEnabled(registry); };
        deps.navigator = navigator;
        return std::make_shared<TutorGapsController>(std::move(deps));
    });
}

} // namespace qm
