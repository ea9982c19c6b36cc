#include "app/features/institutions/mine/institution_detail_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/shared_ui/institution_site_switch.h"
#include "app/features/institutions/browse/browse_node_controller.h"

namespace qm {

namespace {

Job<> idcRun(QCoro::Task<> task) { co_await std::move(task); }

} // namespace

InstitutionDetailController::InstitutionDetailController(QString id,
                                                         std::shared_ptr<InstitutionsService> institutions,
                                                         std::shared_ptr<InstitutionSiteSwitch> site,
                                                         Navigator* navigator, NamePolicySwitch::Deps names)
    : institutionId(std::move(id)),
      namePolicy(std::move(names)),
      _institutions(std::move(institutions)),
      _site(std::move(site)),
      _navigator(navigator)
{}

void InstitutionDetailController::onInit() { reload(); }

Job<> InstitutionDetailController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _institutions->get(institutionId);
        institution.set(co_await std::move(read));
        // The policy fills beside the page, not waited for.
        namePolicy.load(institution.peek() ? institution.peek()->spaceId : std::nullopt);
        if (_site) launch(idcRun(_site->load(institutionId)));
        auto faculties = _institutions->divisions(institutionId);
        divisions.set(co_await std::move(faculties));
        auto direct = _institutions->departmentsOfInstitution(institutionId);
        departments.set(co_await std::move(direct));
        auto running = _institutions->classesOfInstitution(institutionId);
        classes.set(co_await std::move(running));
        co_await loadAdministrators();
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> InstitutionDetailController::loadAdministrators()
{
    try {
        auto read = _institutions->administrators(institutionId);
        administrators.set(co_await std::move(read));
    } catch (...) {
        administrators.set(std::nullopt);
    }
}

Job<std::optional<QString>> InstitutionDetailController::appointAdministrator(QString email)
{
    const QString trimmed = email.trimmed();
    if (trimmed.isEmpty() || !trimmed.contains(QLatin1Char('@'))) co_return emailNeeded;
    if (adminBusy.peek()) co_return std::nullopt;
    adminBusy.set(true);
    std::optional<QString> result;
    try {
        auto sent = _institutions->appointAdministrator(institutionId, trimmed);
        co_await std::move(sent);
        co_await loadAdministrators();
    } catch (...) {
        result = ApiErrorMapper::map(std::current_exception()).message;
    }
    adminBusy.set(false);
    co_return result;
}

Job<> InstitutionDetailController::removeAdministrator(QString userId)
{
    if (adminBusy.peek()) co_return;
    adminBusy.set(true);
    try {
        auto sent = _institutions->removeAdministrator(institutionId, userId);
        administrators.set(co_await std::move(sent));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    adminBusy.set(false);
}

void InstitutionDetailController::setSiteClass(QString spaceId, bool on)
{
    if (_site) launch(idcRun(_site->setClassShown(std::move(spaceId), on)));
}

void InstitutionDetailController::openDivision(const qm::api::DivisionDto& faculty) const
{
    if (faculty.divisionId)
        NavigationService(_navigator)
            .toNamed(Routes::browseNodePath(BrowseNodeController::divisionType, *faculty.divisionId,
                                            institutionId));
}

void InstitutionDetailController::openDepartment(const qm::api::DepartmentDto& department) const
{
    if (department.departmentId)
        NavigationService(_navigator)
            .toNamed(Routes::browseNodePath(BrowseNodeController::departmentType, *department.departmentId,
                                            institutionId));
}

void InstitutionDetailController::openTutors(const qm::api::ClassDetailDto& klass) const
{
    if (klass.classId)
        NavigationService(_navigator).toNamed(Routes::institutionClassTutorsPath(*klass.classId));
}

void InstitutionDetailController::openClassPage(const qm::api::ClassDetailDto& klass) const
{
    if (klass.classId) NavigationService(_navigator).toNamed(Routes::myClassPath(*klass.classId));
}

void InstitutionDetailController::openJoinRequests(const qm::api::ClassDetailDto& klass) const
{
    if (klass.spaceId) NavigationService(_navigator).toNamed(Routes::classRequestsPath(*klass.spaceId));
}

} // namespace qm
