#include "app/features/home/bindings/home_binding.h"

#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/organisation/timetable/timetable_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "app/core/shared_ui/my_tutoring_controller.h"
#include "app/core/shared_ui/timetable_card_controller.h"
#include "app/core/shared_ui/verify_email_card_controller.h"
#include "app/features/home/controllers/home_controller.h"

#include <QPointer>

namespace qm {

void HomeBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<HomeController>([registry] {
        return std::make_shared<HomeController>(HomeController::Deps::fromRegistry(registry));
    });
    Navigator* navigator = route.navigator;
    if (registry->isRegistered<LibraryTutorsService>()) {
        registry->lazyPut<MyTutoringCardController>([registry, navigator] {
            return std::make_shared<MyTutoringCardController>(
                registry->find<LibraryTutorsService>(), [registry] { return libraryTutorsEnabled(registry); },
                navigator);
        });
    }
    if (registry->isRegistered<TimetableService>()) {
        QPointer<Navigator> guarded(navigator);
        registry->lazyPut<TimetableCardController>([registry, guarded] {
            return std::make_shared<TimetableCardController>(
                registry->find<TimetableService>(), [guarded](QString path, QVariant arguments) {
                    return NavigationService(guarded.data())
                        .toNamedForResult(std::move(path), std::move(arguments));
                });
        });
    }
    if (!registry->isRegistered<AuthService>()) return; // no session, no verification card
    registry->lazyPut<VerifyEmailCardController>([registry, navigator] {
        return std::make_shared<VerifyEmailCardController>(
            VerifyEmailCardController::Deps::fromRegistry(*registry, navigator));
    });
}

} // namespace qm
