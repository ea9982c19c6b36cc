#include "app/core/organisation/institutions/marketing_site_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

namespace {

InstitutionSite siteOf(const qm::api::InstitutionSiteDto& dto)
{
    InstitutionSite site;
    site.institutionId = dto.institutionId;
    site.name = dto.name;
    for (const auto& klass : dto.classes) {
        InstitutionSiteClass made;
        made.spaceId = klass.spaceId;
        made.title = klass.title;
        made.levelLabel = klass.levelLabel;
        made.academicPeriod = klass.academicPeriod;
        made.shown = klass.shown;
        made.reason = QString::fromLatin1(qm::api::wireName(klass.reason));
        made.switchedOn = klass.switchedOn;
        made.listable = klass.listable;
        site.classes.push_back(std::move(made));
    }
    return site;
}

SiteClassSwitch switchOf(const qm::api::SiteClassSwitchDto& dto)
{
    SiteClassSwitch made;
    made.spaceId = dto.spaceId;
    made.title = dto.title;
    made.schoolName = dto.schoolName;
    made.levelLabel = dto.levelLabel;
    made.academicPeriod = dto.academicPeriod;
    made.shown = dto.shown;
    made.switchedOn = dto.switchedOn;
    made.listable = dto.listable;
    made.reason = QString::fromLatin1(qm::api::wireName(dto.reason));
    made.schoolShownClasses = dto.schoolShownClasses;
    made.schoolListableClasses = dto.schoolListableClasses;
    return made;
}

std::vector<InterestNamed> interestNamedOf(const std::vector<qm::api::ExpertInterestItemDto>& items)
{
    std::vector<InterestNamed> named;
    named.reserve(items.size());
    for (const auto& item : items)
        named.push_back(InterestNamed{item.code, item.name, item.open});
    return named;
}

ExpertInterest interestOf(const qm::api::ExpertInterestDto& dto)
{
    ExpertInterest made;
    made.id = dto.id;
    made.status = QString::fromLatin1(qm::api::wireName(dto.status));
    made.wantsTutor = dto.wantsTutor;
    made.wantsSme = dto.wantsSme;
    made.fullName = dto.fullName;
    made.email = dto.email;
    made.phone = dto.phone;
    made.currentRole = dto.currentRole;
    made.highestQualification = dto.highestQualification;
    made.yearsExperience = dto.yearsExperience;
    made.qualifications = dto.qualifications;
    made.courses = interestNamedOf(dto.courses);
    made.disciplines = interestNamedOf(dto.disciplines);
    made.adminNote = dto.adminNote;
    made.reviewedByName = dto.reviewedByName;
    made.reviewedAt = dto.reviewedAt;
    made.createdAt = dto.createdAt;
    return made;
}

InterestOpeningDiscipline disciplineOf(const qm::api::InterestOpeningDisciplineDto& dto)
{
    return InterestOpeningDiscipline{dto.open};
}

} // namespace

MarketingSiteService::MarketingSiteService(std::shared_ptr<qm::api::AdminApi> api) : _api(std::move(api)) {}

QCoro::Task<InstitutionSite> MarketingSiteService::institutionSite(QString institutionId)
{
    const auto answer = co_await _api->adminInstitutionSite(std::move(institutionId));
    co_return siteOf(requiredBody(answer, "institution site"));
}

QCoro::Task<SiteClassSwitch> MarketingSiteService::siteClass(QString spaceId)
{
    const auto answer = co_await _api->adminSiteClass(std::move(spaceId));
    co_return switchOf(requiredBody(answer, "site switch"));
}

QCoro::Task<SiteClassSwitch> MarketingSiteService::setSiteClass(QString spaceId, bool shown)
{
    qm::api::SetSiteClassRequest body;
    body.shown = shown;
    const auto answer = co_await _api->adminSetSiteClass(std::move(spaceId), body);
    co_return switchOf(requiredBody(answer, "site switch"));
}

QCoro::Task<ExpertInterestPage> MarketingSiteService::interests(qint64 page, QString status)
{
    const auto answer = co_await _api->adminExpertInterestList(std::move(status), page, interestPageSize);
    const qm::api::ExpertInterestPageDto dto = requiredBody(answer, "interest page");
    ExpertInterestPage made;
    if (dto.items)
        for (const auto& item : *dto.items)
            made.items.push_back(interestOf(item));
    made.total = dto.totalElements.value_or(0);
    if (dto.counts) {
        made.counts.newCount = dto.counts->newCount.value_or(0);
        made.counts.contacted = dto.counts->contacted.value_or(0);
        made.counts.accepted = dto.counts->accepted.value_or(0);
        made.counts.declined = dto.counts->declined.value_or(0);
        made.counts.spam = dto.counts->spam.value_or(0);
    }
    co_return made;
}

QCoro::Task<ExpertInterest> MarketingSiteService::updateInterest(QString interestId,
                                                                 std::optional<QString> note,
                                                                 std::optional<QString> status)
{
    qm::api::UpdateExpertInterestRequest body;
    if (status)
        body.status = wireValue<qm::api::UpdateExpertInterestRequestStatusEnum>(status, "interest status");
    body.note = std::move(note);
    const auto answer = co_await _api->adminExpertInterestUpdate(std::move(interestId), std::move(body));
    co_return interestOf(requiredBody(answer, "interest"));
}

QCoro::Task<InterestOpeningDiscipline> MarketingSiteService::disciplineOpening(QString disciplineId)
{
    const auto answer = co_await _api->adminInterestOpeningDiscipline(std::move(disciplineId));
    co_return disciplineOf(requiredBody(answer, "discipline opening"));
}

QCoro::Task<InterestOpeningDiscipline> MarketingSiteService::setDisciplineOpen(QString disciplineId,
                                                                               bool open)
{
    qm::api::SetInterestOpeningRequest body;
    body.open = open;
    const auto answer = co_await _api->adminSetInterestOpeningDiscipline(std::move(disciplineId), body);
    co_return disciplineOf(requiredBody(answer, "discipline opening"));
}

QCoro::Task<InterestOpeningCourse> MarketingSiteService::setCourseOpen(QString courseId, bool open)
{
    qm::api::SetInterestOpeningRequest body;
    body.open = open;
    const auto answer = co_await _api->adminSetInterestOpeningCourse(std::move(courseId), body);
    requiredBody(answer, "course opening");
    co_return InterestOpeningCourse{};
}

} // namespace qm
