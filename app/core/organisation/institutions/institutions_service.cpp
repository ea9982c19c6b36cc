#include "app/core/organisation/institutions/institutions_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

InstitutionsService::InstitutionsService(std::shared_ptr<qm::api::ClassesApi> classes,
                                         std::shared_ptr<qm::api::DepartmentsApi> departments,
                                         std::shared_ptr<qm::api::DivisionsApi> divisions,
                                         std::shared_ptr<qm::api::InstitutionsApi> institutions)
    : _institutions(std::move(institutions)),
      _divisions(std::move(divisions)),
      _departments(std::move(departments)),
      _classes(std::move(classes))
{}

QCoro::Task<std::vector<qm::api::InstitutionDto>> InstitutionsService::listMine()
{
    const auto answer = co_await _institutions->apiV1InstitutionsGet(0, minePageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<qm::api::InstitutionDto> InstitutionsService::get(QString institutionId)
{
    const auto answer = co_await _institutions->apiV1InstitutionsInstitutionIdGet(std::move(institutionId));
    co_return requiredBody(answer, "institution");
}

QCoro::Task<qm::api::InstitutionAdministratorsDto> InstitutionsService::administrators(QString institutionId)
{
    const auto answer = co_await _institutions->listInstitutionAdministrators(std::move(institutionId));
    co_return requiredBody(answer, "administrators");
}

QCoro::Task<std::vector<qm::api::ClassDetailDto>>
InstitutionsService::classesOfInstitution(QString institutionId)
{
    const auto answer = co_await _institutions->apiV1InstitutionsInstitutionIdClassesGet(
        std::move(institutionId), 0, listPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<std::vector<qm::api::DivisionDto>> InstitutionsService::divisions(QString institutionId)
{
    const auto answer = co_await _institutions->apiV1InstitutionsInstitutionIdDivisionsGet(
        std::move(institutionId), 0, listPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<std::vector<qm::api::DepartmentDto>>
InstitutionsService::departmentsOfInstitution(QString institutionId)
{
    const auto answer = co_await _institutions->apiV1InstitutionsInstitutionIdDepartmentsGet(
        std::move(institutionId), 0, listPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<std::vector<qm::api::DepartmentDto>>
InstitutionsService::departmentsOfDivision(QString divisionId)
{
    const auto answer =
        co_await _divisions->apiV1DivisionsDivisionIdDepartmentsGet(std::move(divisionId), 0, listPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<qm::api::ClassDetailDto> InstitutionsService::classDetail(QString classId)
{
    const auto answer = co_await _classes->apiV1ClassesClassIdGet(std::move(classId));
    co_return requiredBody(answer, "class");
}

QCoro::Task<DecodedPage<qm::api::CourseGroupSummary>> InstitutionsService::courseGroups(QString classId)
{
    const auto answer = co_await _classes->apiV1ClassesClassIdGroupsGet(std::move(classId), 0, listPageSize);
    co_return envelopePage<qm::api::CourseGroupSummary>(answer, "course group page");
}

QCoro::Task<std::vector<qm::api::TutorAssignmentDto>> InstitutionsService::tutors(QString classId,
                                                                                  QString courseGroupId)
{
    const auto answer = co_await _classes->apiV1ClassesClassIdGroupsGroupIdTutorsGet(
        std::move(classId), std::move(courseGroupId));
    co_return listBody(answer);
}

QCoro::Task<qm::api::InstitutionDto> InstitutionsService::create(QString centreType, QString name,
                                                                 std::optional<QString> locationState)
{
    qm::api::CreateInstitutionRequest body;
    body.name = std::move(name);
    body.centreType = std::move(centreType);
    body.locationState = std::move(locationState);
    const auto answer = co_await _institutions->apiV1InstitutionsPost(std::move(body));
    co_return requiredBody(answer, "institution");
}

QCoro::Task<qm::api::DivisionDto> InstitutionsService::createDivision(QString institutionId, QString name)
{
    qm::api::CreateDivisionRequest body;
    body.name = std::move(name);
    const auto answer = co_await _institutions->apiV1InstitutionsInstitutionIdDivisionsPost(
        std::move(institutionId), std::move(body));
    co_return requiredBody(answer, "division");
}

QCoro::Task<qm::api::DepartmentDto> InstitutionsService::createDepartmentUnderDivision(QString divisionId,
                                                                                       QString name)
{
    qm::api::CreateDepartmentRequest body;
    body.name = std::move(name);
    const auto answer =
        co_await _divisions->apiV1DivisionsDivisionIdDepartmentsPost(std::move(divisionId), std::move(body));
    co_return requiredBody(answer, "department");
}

QCoro::Task<qm::api::ClassDetailDto> InstitutionsService::createClass(NewClass klass)
{
    qm::api::CreateClassRequest body;
    body.title = klass.title;
    body.academicPeriod = trimmedOrNothing(klass.academicPeriod);
    body.programmeId = klass.programmeId;
    body.programmeStageId = klass.programmeStageId;
    body.status = klass.status;
    if (klass.parentType == departmentParent) {
        const auto answer =
            co_await _departments->apiV1DepartmentsDepartmentIdClassesPost(klass.parentId, std::move(body));
        co_return requiredBody(answer, "class");
    }
    if (klass.parentType == divisionParent) {
        const auto answer =
            co_await _divisions->apiV1DivisionsDivisionIdClassesPost(klass.parentId, std::move(body));
        co_return requiredBody(answer, "class");
    }
    const auto answer =
        co_await _institutions->apiV1InstitutionsInstitutionIdClassesPost(klass.parentId, std::move(body));
    co_return requiredBody(answer, "class");
}

QCoro::Task<qm::api::ClassDetailDto>
InstitutionsService::updateClass(QString classId, std::optional<QString> status, ClassChange change)
{
    qm::api::UpdateClassRequest body;
    body.title = std::move(change.title);
    body.academicPeriod = std::move(change.academicPeriod);
    body.status = std::move(status);
    body.archived = change.archived;
    const auto answer = co_await _classes->apiV1ClassesClassIdPatch(std::move(classId), std::move(body));
    co_return requiredBody(answer, "class");
}

QCoro::Task<> InstitutionsService::deleteClass(QString classId)
{
    co_await _classes->deleteClass(std::move(classId));
}

QCoro::Task<> InstitutionsService::appointAdministrator(QString institutionId, QString email)
{
    qm::api::AppointInstitutionAdminRequest body;
    body.email = email.trimmed();
    co_await _institutions->apiV1InstitutionsInstitutionIdAdminPost(std::move(institutionId),
                                                                    std::move(body));
}

QCoro::Task<qm::api::InstitutionAdministratorsDto>
InstitutionsService::removeAdministrator(QString institutionId, QString userId)
{
    const auto answer =
        co_await _institutions->removeInstitutionAdministrator(std::move(institutionId), std::move(userId));
    co_return requiredBody(answer, "administrators");
}

QCoro::Task<qm::api::ClassCoordinatorDto> InstitutionsService::appointClassCoordinator(QString classId,
                                                                                       QString userId)
{
    qm::api::AppointClassCoordinatorRequest body;
    body.userId = std::move(userId);
    const auto answer = co_await _classes->appointClassCoordinator(std::move(classId), std::move(body));
    co_return requiredBody(answer, "class coordinator");
}

QCoro::Task<> InstitutionsService::removeClassCoordinator(QString classId)
{
    co_await _classes->removeClassCoordinator(std::move(classId));
}

QCoro::Task<> InstitutionsService::stepDownAsClassCoordinator(QString classId)
{
    co_await _classes->stepDownAsClassCoordinator(std::move(classId));
}

QCoro::Task<> InstitutionsService::setClassElections(QString classId, bool allowed)
{
    qm::api::SetElectionsAllowedRequest body;
    body.allowed = allowed;
    co_await _classes->setClassElectionsAllowed(std::move(classId), body);
}

QCoro::Task<> InstitutionsService::setCourseElections(QString classId, QString courseGroupId, bool allowed)
{
    qm::api::SetElectionsAllowedRequest body;
    body.allowed = allowed;
    co_await _classes->setCourseElectionsAllowed(std::move(classId), std::move(courseGroupId), body);
}

QCoro::Task<qm::api::TutorAssignmentDto>
InstitutionsService::assignTutor(QString classId, QString courseGroupId, QString userId)
{
    qm::api::AssignTutorRequest body;
    body.userId = std::move(userId);
    const auto answer = co_await _classes->apiV1ClassesClassIdGroupsGroupIdTutorsPost(
        std::move(classId), std::move(courseGroupId), body);
    co_return requiredBody(answer, "tutor assignment");
}

QCoro::Task<> InstitutionsService::unassignTutor(QString classId, QString courseGroupId, QString assignmentId)
{
    co_await _classes->apiV1ClassesClassIdGroupsGroupIdTutorsAssignmentIdDelete(
        std::move(classId), std::move(courseGroupId), std::move(assignmentId));
}

} // namespace qm
