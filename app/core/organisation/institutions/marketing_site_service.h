#pragma once
// MarketingSiteService: the staff's administration of the public site: per class whether it is
// offered there, the expert-interest submissions and the open-for-interest switches of
// disciplines and courses. It turns the administration answers into the models of
// marketing_site_models.h. Nothing is kept, nothing is caught; every answer needs a body.
//
//   auto marketing = registry.find<qm::MarketingSiteService>();
//   qm::InstitutionSite site = co_await marketing->institutionSite(institutionId);
//   qm::ExpertInterestPage page = co_await marketing->interests(0, QStringLiteral("NEW"));
//   co_await marketing->updateInterest(id, note, QStringLiteral("CONTACTED"));
//
// updateInterest fails with a ServiceArgumentError before sending for a status outside "NEW",
// "CONTACTED", "ACCEPTED", "DECLINED", "SPAM". UI thread only.
#include "app/core/organisation/institutions/marketing_site_models.h"
#include "quillmere_api_client/api/admin_api.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qm {

class MarketingSiteService
{
public:
    static constexpr qint64 interestPageSize = 20;

    explicit MarketingSiteService(std::shared_ptr<qm::api::AdminApi> api);

    [[nodiscard]] QCoro::Task<InstitutionSite> institutionSite(QString institutionId);
    [[nodiscard]] QCoro::Task<SiteClassSwitch> siteClass(QString spaceId);
    [[nodiscard]] QCoro::Task<SiteClassSwitch> setSiteClass(QString spaceId, bool shown);
    [[nodiscard]] QCoro::Task<ExpertInterestPage> interests(qint64 page, QString status);
    [[nodiscard]] QCoro::Task<ExpertInterest> updateInterest(QString interestId, std::optional<QString> note,
                                                             std::optional<QString> status = std::nullopt);
    [[nodiscard]] QCoro::Task<InterestOpeningDiscipline> disciplineOpening(QString disciplineId);
    [[nodiscard]] QCoro::Task<InterestOpeningDiscipline> setDisciplineOpen(QString disciplineId, bool open);
    [[nodiscard]] QCoro::Task<InterestOpeningCourse> setCourseOpen(QString courseId, bool open);

private:
    std::shared_ptr<qm::api::AdminApi> _api;
};

} // namespace qm
