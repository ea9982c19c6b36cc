#include "app/core/shared_ui/study_feed_binding.h"

#include "app/core/common/kept_alive.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/shared_ui/study_feed_controller.h"
#include "app/core/study_bank/guided_study_service.h"
#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QPointer>

namespace qm {

std::function<void(const QString&, const QVariant&)> studyNavigateWith(Navigator* navigator)
{
    return [nav = QPointer<Navigator>(navigator)](const QString& path, const QVariant& arguments) {
        if (nav) NavigationService(nav.data()).toNamed(path, arguments);
    };
}

void registerStudyFeed(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    if (!registry->isRegistered<GuidedStudyService>()) return;
    Clock* clock = &route.clock();
    Navigator* navigator = route.navigator;
    KeptAlive::put<StudyFeedController>(
        [registry, clock, navigator] {
            StudyFeedController::Deps deps;
            deps.service = registry->find<GuidedStudyService>();
            deps.flags = registry->findOrNull<FeatureFlagService>();
            deps.toNamed = studyNavigateWith(navigator);
            deps.clock = clock;
            return std::make_shared<StudyFeedController>(std::move(deps));
        },
        *registry);
}

} // namespace qm
