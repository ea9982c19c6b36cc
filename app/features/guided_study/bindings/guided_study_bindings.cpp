#include "app/features/guided_study/bindings/guided_study_bindings.h"

#include "app/core/attempts/attempt_service.h"
#include "app/core/common/kept_alive.h"
#include "app/core/common/notice_service.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/study_feed_binding.h"
#include "app/core/study_bank/exam_format_service.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/features/guided_study/controllers/cohort_controller.h"
#include "app/features/guided_study/controllers/study_gate_controller.h"
#include "app/features/guided_study/controllers/study_item_detail_controller.h"
#include "app/features/guided_study/controllers/study_plan_dashboard_controller.h"
#include "app/features/guided_study/controllers/study_plan_wizard_controller.h"
#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QPointer>
#include <QVariantMap>

namespace qm {

QString studyPageTag(const RouteContext& route)
{
    return QStringLiteral("guided-study-page-") + QString::number(route.scope);
}

void StudyPlanDashboardBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    QPointer<Navigator> navigator(route.navigator);
    const QString planId = route.param(QStringLiteral("planId"));
    registry->lazyPut<StudyPlanDashboardController>(
        [registry, clock, navigator, planId] {
            StudyPlanDashboardController::Deps deps;
            deps.service = registry->find<GuidedStudyService>();
            deps.planId = planId;
            deps.clock = clock;
            deps.today = [clock] { return clock->now().toLocalTime().date(); };
            deps.toNamed = studyNavigateWith(navigator.data());
            deps.back = [navigator] {
                if (navigator) NavigationService(navigator.data()).backOr(QStringLiteral("/home/feed"));
            };
            deps.success = [](const QString& text) { NoticeService::success(text); };
            deps.failure = [](const QString& text) { NoticeService::error(text); };
            return std::make_shared<StudyPlanDashboardController>(std::move(deps));
        },
        studyPageTag(route));
}

void StudyItemDetailBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    Navigator* navigator = route.navigator;
    const QString planId = route.param(QStringLiteral("planId"));
    const QString itemId = route.param(QStringLiteral("itemId"));
    registry->lazyPut<StudyItemDetailController>(
        [registry, clock, navigator, planId, itemId] {
            StudyItemDetailController::Deps deps;
            deps.study = registry->find<GuidedStudyService>();
            deps.attempts = registry->find<AttemptService>();
            deps.planId = planId;
            deps.itemId = itemId;
            deps.clock = clock;
            deps.toNamed = studyNavigateWith(navigator);
            return std::make_shared<StudyItemDetailController>(std::move(deps));
        },
        studyPageTag(route));
}

void CohortBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString planId = route.param(QStringLiteral("planId"));
    registry->lazyPut<CohortController>(
        [registry, planId] {
            return std::make_shared<CohortController>(registry->find<GuidedStudyService>(), planId);
        },
        studyPageTag(route));
}

void StudyPlanWizardBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    QPointer<Navigator> navigator(route.navigator);
    // Arguments that are not a map count as none; a value that is not text counts as absent.
    const QVariantMap args =
        route.arguments.typeId() == QMetaType::QVariantMap ? route.arguments.toMap() : QVariantMap{};
    auto text = [&args](const char* key) -> std::optional<QString> {
        const QVariant value = args.value(QLatin1String(key));
        if (value.typeId() != QMetaType::QString) return std::nullopt;
        return value.toString();
    };
    const auto spaceId = text("spaceId");
    const auto courseId = text("courseId");
    const auto planId = text("planId");
    registry->lazyPut<StudyPlanWizardController>(
        [registry, clock, navigator, spaceId, courseId, planId] {
            StudyPlanWizardController::Deps deps;
            deps.study = registry->find<GuidedStudyService>();
            deps.examFormats = registry->findOrNull<ExamFormatService>();
            deps.spaceId = spaceId;
            deps.courseId = courseId;
            deps.planId = planId;
            deps.now = [clock] { return clock->now().toLocalTime(); };
            deps.replaceWith = [navigator](const QString& path) {
                if (navigator) NavigationService(navigator.data()).offNamed(path);
            };
            return std::make_shared<StudyPlanWizardController>(std::move(deps));
        },
        studyPageTag(route));
}

void StudyGateBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString planId = route.param(QStringLiteral("planId"));
    const QString itemId = route.param(QStringLiteral("itemId"));
    registry->lazyPut<StudyGateController>(
        [registry, planId, itemId] {
            StudyGateController::Deps deps;
            deps.study = registry->find<GuidedStudyService>();
            deps.bank = registry->find<QuestionBankService>();
            deps.content = registry->find<ContentHierarchyService>();
            deps.planId = planId;
            deps.itemId = itemId;
            deps.success = [](const QString& text) { NoticeService::success(text); };
            return std::make_shared<StudyGateController>(std::move(deps));
        },
        studyPageTag(route));
}

} // namespace qm
