#include "app/features/quality/bindings/quality_bindings.h"

#include "app/core/attempts/dispute_service.h"
#include "app/core/attempts/score_change_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/vetting/question_difficulty_service.h"
#include "app/core/vetting/question_removal_admin_service.h"
#include "app/features/quality/controllers/quality_controllers.h"
#include "app/features/quality/controllers/sme_queue_controller.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QPointer>
#include <QVariantMap>

namespace qm {

namespace {

std::function<void(const QString&)> qualityPusher(Navigator* navigator)
{
    return [nav = QPointer<Navigator>(navigator)](const QString& path) {
        if (nav) NavigationService(nav.data()).toNamed(path);
    };
}

QString argumentText(const QVariant& arguments, const char* key)
{
    if (arguments.typeId() != QMetaType::QVariantMap) return {};
    const QVariant value = arguments.toMap().value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

void SmeQueueBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    std::optional<QString> questionId;
    if (disputeOptionRulingEnabled(registry) &&
        route.hasParam(QStringLiteral("questionId")) && !route.param(QStringLiteral("questionId")).isEmpty())
        questionId = route.param(QStringLiteral("questionId"));
    auto toNamed = qualityPusher(route.navigator);
    Clock* clock = &route.clock();
    registry->lazyPut<SmeQueueController>([registry, questionId, toNamed, clock] {
        SmeQueueController::Deps deps;
        deps.disputes = registry->find<DisputeService>();
        deps.bank = registry->find<QuestionBankService>();
        deps.changes = registry->findOrNull<ScoreChangeService>();
        deps.toNamed = toNamed;
        deps.messages = [registry] { return disputeMessagesEnabled(registry); };
        deps.clock = clock;
        return std::make_shared<SmeQueueController>(std::move(deps), questionId);
    });
}

void DifficultyReportBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<DifficultyReportController>([registry, navigator] {
        auto open = [nav = QPointer<Navigator>(navigator)](QString path, QVariant arguments) {
            return NavigationService(nav.data()).toNamedForResult(std::move(path), std::move(arguments));
        };
        return std::make_shared<DifficultyReportController>(registry->find<QuestionDifficultyService>(),
                                                            FeatureSwitch(difficultyChecksEnabled, registry),
                                                            open, qualityPusher(navigator));
    });
}

void ExplanationsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString courseId = route.param(QStringLiteral("courseId"));
    const QString librarySpaceId = argumentText(route.arguments, "librarySpaceId");
    const QString title = argumentText(route.arguments, "title");
    Clock* clock = &route.clock();
    registry->lazyPut<ExplanationsController>(
        [registry, courseId, librarySpaceId, title, clock] {
            return std::make_shared<ExplanationsController>(registry->find<QuestionBankService>(), courseId,
                                                            librarySpaceId, title, clock);
        },
        courseId);
}

void PromotionQueueBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString courseId = route.param(QStringLiteral("courseId"));
    registry->lazyPut<PromotionQueueController>(
        [registry, courseId] {
            return std::make_shared<PromotionQueueController>(registry->find<QuestionBankService>(),
                                                              courseId);
        },
        courseId);
}

void QuestionRemovalsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<QuestionRemovalsController>([registry] {
        return std::make_shared<QuestionRemovalsController>(registry->find<QuestionRemovalAdminService>());
    });
}

} // namespace qm
