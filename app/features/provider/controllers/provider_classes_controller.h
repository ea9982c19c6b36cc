#pragma once
// ProviderClassesController: the page "/home/provider/classes", a class provider's workplace:
// becoming a provider (the profile form), the review wait, creating classes, opening and closing
// them, and the cohort progress of a class's running study plan.
//
// One profile save, class creation or status change at a time (`saving`). A new class waits for
// the server with the sheet open: `creating` while it is sent, `createError` (kept in the sheet
// with what was typed) when it fails, `created` counting the classes made so the sheet closes.
#include "app/core/preferences/feature_switches.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/provider_class_dto.h"
#include "quillmere_api_client/model/provider_profile_dto.h"
#include "quillmere_api_client/model/study_plan_summary_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ServiceRegistry;

struct NewProviderClass
{
    QString title;
    std::optional<QString> description;
    qint64 priceCredits = 0; // hundredths of a naira
    qint64 termMonths = 3;
    bool approvalRequired = false;
};

class ProviderClassesController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<std::optional<qm::api::ProviderProfileDto>>()> myProfile;
        std::function<QCoro::Task<std::optional<qm::api::ProviderProfileDto>>(
            QString, std::optional<QString>, std::optional<QString>, std::optional<QString>)>
            saveProfile;
        std::function<QCoro::Task<std::vector<qm::api::ProviderClassDto>>()> myClasses;
        std::function<QCoro::Task<std::optional<qm::api::ProviderClassDto>>(NewProviderClass)> createClass;
        std::function<QCoro::Task<std::optional<qm::api::ProviderClassDto>>(QString classId, QString status)>
            setClassStatus;
        std::function<QCoro::Task<std::vector<qm::api::StudyPlanSummaryDto>>(QString spaceId)> plansInSpace;
        std::function<void(const QString& route)> open;
        FeatureSwitch creditsOn;

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator);
    };

    static inline const QString noSpace = QStringLiteral("This class has no course space yet.");
    static inline const QString noActivePlan = QStringLiteral("No active study plan for this class yet.");

    explicit ProviderClassesController(Deps deps);

    // Read on every ask: the price lines follow it while the page stands.
    const FeatureSwitch creditsOn;
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::ProviderProfileDto>> profile{std::nullopt};
    Rx<std::vector<qm::api::ProviderClassDto>> classes{{}};
    Rx<bool> saving{false};
    Rx<std::optional<QString>> actionError{std::nullopt};
    Rx<bool> openingCohort{false};
    Rx<bool> creating{false};
    Rx<std::optional<QString>> createError{std::nullopt};
    Rx<int> created{0};

    bool hasProfile() const { return profile.value().has_value(); }
    bool isActiveProvider() const;
    bool isPendingReview() const;

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> saveProfileJob(QString displayName, std::optional<QString> subjects,
                                       std::optional<QString> bio, std::optional<QString> credentials);
    [[nodiscard]] Job<> createClassJob(NewProviderClass klass);
    [[nodiscard]] Job<> setStatusJob(QString classId, QString status);
    // A sentence to show when the cohort page cannot open, else none.
    [[nodiscard]] Job<std::optional<QString>> openCohortDashboard(qm::api::ProviderClassDto klass);

    void reload() { launch(load()); }
    void saveProfile(QString displayName, std::optional<QString> subjects, std::optional<QString> bio,
                     std::optional<QString> credentials)
    {
        launch(saveProfileJob(std::move(displayName), std::move(subjects), std::move(bio),
                              std::move(credentials)));
    }
    void createClass(NewProviderClass klass) { launch(createClassJob(std::move(klass))); }
    void setStatus(QString classId, QString status)
    {
        launch(setStatusJob(std::move(classId), std::move(status)));
    }
    // Opens the cohort page, or shows why not as an error notice.
    void openCohort(qm::api::ProviderClassDto klass) { launch(openCohortJob(std::move(klass))); }
    void open(const QString& route) const
    {
        if (_deps.open) _deps.open(route);
    }

private:
    [[nodiscard]] Job<> openCohortJob(qm::api::ProviderClassDto klass);
    Deps _deps;
    quint64 _loads = 0;
};

} // namespace qm
