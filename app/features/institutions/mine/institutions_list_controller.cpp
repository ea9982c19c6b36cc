#include "app/features/institutions/mine/institutions_list_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/institutions_service.h"

#include <QStringList>

namespace qm {

const std::vector<InstitutionsListController::CentreType>& InstitutionsListController::centreTypes()
{
    static const std::vector<CentreType> types{
        {QStringLiteral("HIGHER_INSTITUTION"), QStringLiteral("Higher institution")},
         {QStringLiteral("TUTORIAL_CENTRE"), QStringLiteral("Tutorial centre")},
          {QStringLiteral("SECONDARY"), QStringLiteral("Secondary school")},
         };
    return types;
}

InstitutionsListController::InstitutionsListController(std::shared_ptr<InstitutionsService> institutions,
                                                       Navigator* navigator)
    : _institutions(std::move(institutions)), _navigator(navigator)
{}

void InstitutionsListController::onInit() { reload(); }

Job<> InstitutionsListController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _institutions->listMine();
        institutions.set(co_await std::move(read));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> InstitutionsListController::create(QString centreType, QString name)
{
    if (creating.peek()) co_return;
    creating.set(true);
    error.set(std::nullopt);
    std::optional<qm::api::InstitutionDto> made;
    try {
        auto sent = _institutions->create(centreType, name);
        made = co_await std::move(sent);
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (made) {
        NoticeService::success(made->name.value_or(name) + QStringLiteral(" created."));
        co_await load();
        open(*made);
    }
    creating.set(false);
}

void InstitutionsListController::open(const qm::api::InstitutionDto& institution) const
{
    if (institution.institutionId)
        NavigationService(_navigator).toNamed(Routes::institutionDetailPath(*institution.institutionId));
}

QString InstitutionsListController::rowLine(const qm::api::InstitutionDto& institution)
{
    QString type;
    if (institution.centreType) {
        type = *institution.centreType;
        for (const CentreType& choice : centreTypes())
            if (choice.value == type) type = choice.label;
    }
    QStringList parts{type};
    const QString status = institution.verificationStatus.value_or(QString());
    if (status != QLatin1String("VERIFIED")) {
        if (status == QLatin1String("PENDING"))
            parts << QStringLiteral("being reviewed");
        else if (status == QLatin1String("REJECTED"))
            parts << QStringLiteral("not accepted");
        else if (status == QLatin1String("EXPIRED"))
            parts << QStringLiteral("retired — nobody asked for it");
        else
            parts << QStringLiteral("unverified");
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace qm
