#include "app/features/provider/controllers/provider_classes_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/organisation/money/provider_class_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/study_bank/guided_study_service.h"
#include "platform/state/registry.h"

namespace qm {

ProviderClassesController::Deps ProviderClassesController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                              Navigator* navigator)
{
    Deps deps;
    const auto service = registry.find<ProviderClassService>();
    deps.myProfile = [service] { return service->myProfile(); };
    deps.saveProfile = [service](QString name, std::optional<QString> subjects, std::optional<QString> bio,
                                 std::optional<QString> credentials) {
        return service->saveProfile(std::move(name), std::move(subjects), std::move(bio),
                                    std::move(credentials));
    };
    deps.myClasses = [service] { return service->myClasses(); };
    deps.createClass = [service](NewProviderClass klass) {
        return service->createClass(std::move(klass.title), std::move(klass.description), klass.priceCredits,
                                    klass.termMonths, klass.approvalRequired);
    };
    deps.setClassStatus = [service](QString id, QString status) {
        return service->setClassStatus(std::move(id), std::move(status));
    };
    if (const auto study = registry.findOrNull<GuidedStudyService>())
        deps.plansInSpace = [study](QString spaceId) { return study->plansInSpace(std::move(spaceId)); };
    deps.open = [navigator](const QString& route) { NavigationService(navigator).toNamed(route); };
    deps.creditsOn = FeatureSwitch(creditsEnabled, &registry);
    return deps;
}

ProviderClassesController::ProviderClassesController(Deps deps)
    : creditsOn(deps.creditsOn), _deps(std::move(deps))
{}

void ProviderClassesController::onInit() { reload(); }

bool ProviderClassesController::isActiveProvider() const
{
    const auto& p = profile.value();
    return p && p->status == QStringLiteral("ACTIVE");
}

bool ProviderClassesController::isPendingReview() const
{
    const auto& p = profile.value();
    return p && p->status == QStringLiteral("PENDING_REVIEW");
}

Job<> ProviderClassesController::load()
{
    const quint64 mine = ++_loads;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto reading = _deps.myProfile();
        std::optional<qm::api::ProviderProfileDto> me = co_await std::move(reading);
        if (mine != _loads) co_return;
        profile.set(me);
        if (!me) {
            classes.set({});
        } else {
            auto listing = _deps.myClasses();
            std::vector<qm::api::ProviderClassDto> list = co_await std::move(listing);
            if (mine != _loads) co_return;
            classes.set(std::move(list));
        }
    } catch (...) {
        if (mine != _loads) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> ProviderClassesController::saveProfileJob(QString displayName, std::optional<QString> subjects,
                                                std::optional<QString> bio,
                                                std::optional<QString> credentials)
{
    if (saving.peek()) co_return;
    saving.set(true);
    actionError.set(std::nullopt);
    bool saved = false;
    try {
        auto call = _deps.saveProfile(std::move(displayName), std::move(subjects), std::move(bio),
                                      std::move(credentials));
        std::optional<qm::api::ProviderProfileDto> answer = co_await std::move(call);
        if (answer) profile.set(answer);
        saved = true;
    } catch (...) {
        actionError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (saved) co_await load();
    saving.set(false);
}

Job<> ProviderClassesController::createClassJob(NewProviderClass klass)
{
    if (saving.peek()) co_return;
    saving.set(true);
    creating.set(true);
    actionError.set(std::nullopt);
    createError.set(std::nullopt);
    bool made = false;
    try {
        auto call = _deps.createClass(std::move(klass));
        co_await std::move(call);
        made = true;
    } catch (...) {
        createError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    creating.set(false);
    if (made) {
        created.set(created.peek() + 1);
        co_await load();
    }
    saving.set(false);
}

Job<> ProviderClassesController::setStatusJob(QString classId, QString status)
{
    if (saving.peek()) co_return;
    saving.set(true);
    actionError.set(std::nullopt);
    bool changed = false;
    try {
        auto call = _deps.setClassStatus(std::move(classId), std::move(status));
        co_await std::move(call);
        changed = true;
    } catch (...) {
        actionError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (changed) co_await load();
    saving.set(false);
}

Job<std::optional<QString>> ProviderClassesController::openCohortDashboard(qm::api::ProviderClassDto klass)
{
    if (!klass.spaceId || klass.spaceId->isEmpty()) co_return noSpace;
    if (openingCohort.peek()) co_return std::nullopt;
    openingCohort.set(true);
    std::optional<QString> sentence;
    try {
        if (!_deps.plansInSpace) throw std::runtime_error("guided study is not available");
        auto asking = _deps.plansInSpace(*klass.spaceId);
        const std::vector<qm::api::StudyPlanSummaryDto> plans = co_await std::move(asking);
        std::optional<QString> planId;
        for (const auto& plan : plans) {
            if (plan.status == QStringLiteral("ACTIVE")) {
                planId = plan.planId;
                break;
            }
        }
        if (planId && !planId->isEmpty())
            open(QStringLiteral("/home/study-plan/") + *planId + QStringLiteral("/cohort"));
        else
            sentence = noActivePlan;
    } catch (...) {
        sentence = ApiErrorMapper::map(std::current_exception()).message;
    }
    openingCohort.set(false);
    co_return sentence;
}

Job<> ProviderClassesController::openCohortJob(qm::api::ProviderClassDto klass)
{
    auto opening = openCohortDashboard(std::move(klass));
    const std::optional<QString> sentence = co_await std::move(opening);
    if (sentence) NoticeService::error(*sentence);
}

} // namespace qm
