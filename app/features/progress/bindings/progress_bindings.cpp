#include "app/features/progress/bindings/progress_bindings.h"

#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/attempt_service.h"
#include "app/core/attempts/dispute_service.h"
#include "app/core/attempts/score_change_service.h"
#include "app/core/common/kept_alive.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/shared_ui/study_feed_binding.h"
#include "app/features/progress/controllers/class_test_controllers.h"
#include "app/features/progress/controllers/coverage_controllers.h"
#include "app/features/progress/controllers/progress_controller.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QPointer>
#include <QVariantMap>

namespace qm {

namespace {

NavigateTo navigateWith(Navigator* navigator)
{
    return [nav = QPointer<Navigator>(navigator)](const QString& path, const QVariant& arguments) {
        if (nav) NavigationService(nav.data()).toNamed(path, arguments);
    };
}

// An arguments object that is not a map counts as an empty map.
QVariantMap argumentsOf(const RouteContext& route)
{
    return route.arguments.typeId() == QMetaType::QVariantMap ? route.arguments.toMap() : QVariantMap{};
}

QString text(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

void ProgressBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    Navigator* navigator = route.navigator;
    KeptAlive::put<ProgressController>(
        [registry, clock, navigator] {
            ProgressController::Deps deps;
            deps.wayfinding = registry->find<WayfindingService>();
            deps.analytics = registry->find<AnalyticsService>();
            deps.disputes = registry->findOrNull<DisputeService>();
            deps.toNamed = navigateWith(navigator);
            deps.clock = clock;
            return std::make_shared<ProgressController>(std::move(deps));
        },
        *registry);
    registerStudyFeed(route);
}

namespace {

// The scope Progress shows: the one chosen there, else the first of the user's current Vasks,
// the class as a whole where the user is its staff.
QCoro::Task<std::optional<CoverageScope>> progressScope(std::shared_ptr<WayfindingService> wayfinding,
                                                        QString chosen)
{
    auto feed = co_await wayfinding->vasks(0);
    const auto scopes = ProgressController::scopesOf(feed);
    const QString id = ProgressController::pickScope(scopes, chosen);
    for (const auto& vask : scopes)
        if (vask.id == id)
            co_return CoverageScope{id, vask.title.value_or(QString()), vask.isStaff.value_or(false)};
    co_return std::nullopt;
}

} // namespace

void AnalyticsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QVariantMap args = argumentsOf(route);
    const QVariant aggregate = args.value(QStringLiteral("aggregate"));
    const CoverageScope given{text(args, "spaceId"), text(args, "title"),
                              aggregate.typeId() == QMetaType::Bool && aggregate.toBool()};
    registry->lazyPut<AnalyticsController>([registry, given] {
        AnalyticsController::ScopeSource source;
        if (given.spaceId.isEmpty()) {
            // Opened without a space (a link): the space Progress shows.
            auto wayfinding = registry->findOrNull<WayfindingService>();
            std::weak_ptr<ProgressController> progress = registry->findOrNull<ProgressController>();
            if (wayfinding)
                source = [wayfinding, progress] {
                    const auto shown = progress.lock();
                    return progressScope(wayfinding, shown ? shown->chosenScope.peek() : QString());
                };
        }
        return std::make_shared<AnalyticsController>(registry->find<AnalyticsService>(), given,
                                                     std::move(source));
    });
}

void ClassTestResultsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QVariantMap args = argumentsOf(route);
    const QString testId = route.param(QStringLiteral("testId"));
    const QString title = text(args, "title");
    const QString spaceLabel = text(args, "spaceLabel");
    auto toNamed = navigateWith(route.navigator);
    registry->lazyPut<ClassTestResultsController>(
        [registry, testId, title, spaceLabel, toNamed] {
            return std::make_shared<ClassTestResultsController>(registry->find<AnalyticsService>(), testId,
                                                                title, spaceLabel, toNamed);
        },
        testId);
}

void StudentPaperBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QVariantMap args = argumentsOf(route);
    const QString attemptId = route.param(QStringLiteral("attemptId"));
    const QString name = text(args, "name");
    const auto attempts = PaperAttempt::fromArguments(args.value(QStringLiteral("attempts")));
    registry->lazyPut<StudentPaperController>(
        [registry, attemptId, name, attempts] {
            return std::make_shared<StudentPaperController>(registry->find<AttemptService>(), attemptId, name,
                                                            attempts);
        },
        attemptId);
}

void QuestionChoicesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QVariantMap args = argumentsOf(route);
    const QString testId = route.param(QStringLiteral("testId"));
    const QString questionId = route.param(QStringLiteral("questionId"));
    QString basis = text(args, "basis");
    if (basis.isEmpty()) basis = AnalyticsService::latestBasis;
    std::optional<qint64> number;
    const QVariant n = args.value(QStringLiteral("number"));
    if (n.typeId() == QMetaType::Int || n.typeId() == QMetaType::LongLong) number = n.toLongLong();
    const QString stem = text(args, "stem");
    auto toNamed = navigateWith(route.navigator);
    registry->lazyPut<QuestionChoicesController>(
        [registry, testId, questionId, basis, number, stem, toNamed] {
            return std::make_shared<QuestionChoicesController>(registry->find<AnalyticsService>(), testId,
                                                               questionId, basis, number, stem, toNamed);
        },
        questionId);
}

void ClassScoreChangesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    std::optional<QString> keyChangeId;
    if (route.params.contains(QStringLiteral("keyChangeId")))
        keyChangeId = route.param(QStringLiteral("keyChangeId"));
    registry->lazyPut<ClassScoreChangesController>(
        [registry, spaceId, keyChangeId] {
            return std::make_shared<ClassScoreChangesController>(registry->find<ScoreChangeService>(),
                                                                 spaceId, keyChangeId);
        },
        spaceId);
}

void KeyChangesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<KeyChangesController>(
        [registry] { return std::make_shared<KeyChangesController>(registry->find<ScoreChangeService>()); });
}

} // namespace qm
