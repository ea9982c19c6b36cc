#include "app/core/organisation/institutions/programmes_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

ProgrammesService::ProgrammesService(std::shared_ptr<qm::api::ProgrammesApi> api) : _api(std::move(api)) {}

QCoro::Task<DecodedPage<qm::api::MyClassDto>> ProgrammesService::myClasses(qint64 size, CachePolicy policy)
{
    const auto answer = co_await _api->apiV1ClassOfferingsMineGet(size, 0, withCachePolicy(policy));
    co_return typedPage(answer.value);
}

QCoro::Task<qm::api::ClassSpaceDetailDto> ProgrammesService::classSpaceDetail(QString spaceId)
{
    const auto answer = co_await _api->apiV1ClassOfferingsSpaceIdGet(std::move(spaceId));
    co_return requiredBody(answer, "class space");
}

QCoro::Task<std::vector<qm::api::ClassSubjectDto>> ProgrammesService::classSubjects(QString spaceId)
{
    const auto answer = co_await _api->apiV1ClassOfferingsSpaceIdSubjectsGet(std::move(spaceId));
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::ClassCourseDto>> ProgrammesService::classCourses(QString spaceId)
{
    const auto answer = co_await _api->apiV1ClassOfferingsSpaceIdCoursesGet(std::move(spaceId));
    co_return listBody(answer);
}

QCoro::Task<qm::api::ClassCourseOutlineDto> ProgrammesService::classCourseOutline(QString spaceId,
                                                                                  QString courseId)
{
    const auto answer = co_await _api->getClassCourseOutline(std::move(spaceId), std::move(courseId));
    co_return requiredBody(answer, "course outline");
}

QCoro::Task<DecodedPage<qm::api::ClassMemberDto>>
ProgrammesService::classMembers(QString spaceId, qint64 pageSize, ClassMemberQuery query)
{
    const auto answer = co_await _api->apiV1ClassOfferingsSpaceIdMembersGet(std::move(spaceId), query.page,
                                                                            pageSize, query.q, query.role);
    co_return typedPage(answer.value, query.page);
}

QCoro::Task<qm::api::ClassMemberRemovalPreviewDto>
ProgrammesService::previewClassMemberRemoval(QString spaceId, QString userId)
{
    const auto answer = co_await _api->previewClassMemberRemoval(std::move(spaceId), std::move(userId));
    co_return requiredBody(answer, "removal preview");
}

QCoro::Task<qm::api::LeaveClassPreviewDto> ProgrammesService::previewLeaveClass(QString spaceId)
{
    const auto answer = co_await _api->previewLeaveClass(std::move(spaceId));
    co_return requiredBody(answer, "leave preview");
}

QCoro::Task<qm::api::ShareableInviteDto> ProgrammesService::classShareableInvite(QString spaceId)
{
    const auto answer = co_await _api->classShareableInvite(std::move(spaceId));
    co_return requiredBody(answer, "shareable invite");
}

QCoro::Task<DecodedPage<qm::api::GroupInviteDto>> ProgrammesService::listClassInvites(QString spaceId)
{
    const auto answer =
        co_await _api->apiV1ClassOfferingsSpaceIdInvitesGet(std::move(spaceId), 0, invitePageSize);
    co_return envelopePage<qm::api::GroupInviteDto>(answer, "invite page");
}

QCoro::Task<std::vector<qm::api::PendingJoinRequestDto>> ProgrammesService::listJoinRequests(QString spaceId)
{
    const auto answer = co_await _api->apiV1ClassOfferingsSpaceIdRequestsGet(std::move(spaceId));
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::ClassCandidateDto>> ProgrammesService::listCandidates(QString spaceId)
{
    const auto answer = co_await _api->listClassCandidates(std::move(spaceId));
    co_return listBody(answer);
}

QCoro::Task<DecodedPage<qm::api::DisciplineBrowseDto>>
ProgrammesService::disciplines(std::optional<QString> parentId)
{
    const auto answer = co_await _api->apiV1DisciplinesGet(std::move(parentId), 0, browsePageSize);
    co_return typedPage(answer.value);
}

QCoro::Task<DecodedPage<qm::api::ProgrammeSummaryDto>>
ProgrammesService::programmesUnderDiscipline(QString disciplineId)
{
    const auto answer =
        co_await _api->apiV1DisciplinesDisciplineIdProgrammesGet(std::move(disciplineId), 0, browsePageSize);
    co_return typedPage(answer.value);
}

QCoro::Task<qm::api::ProgrammeDto> ProgrammesService::get(QString programmeId)
{
    const auto answer = co_await _api->apiV1ProgrammesProgrammeIdGet(std::move(programmeId));
    co_return requiredBody(answer, "programme");
}

QCoro::Task<DecodedPage<qm::api::ClassOfferingSummaryDto>>
ProgrammesService::classesForProgramme(QString programmeId)
{
    const auto answer =
        co_await _api->apiV1ProgrammesProgrammeIdClassesGet(std::move(programmeId), 0, browsePageSize);
    co_return typedPage(answer.value);
}

QCoro::Task<qm::api::ClassOfferingSummaryDto> ProgrammesService::renameClass(QString spaceId, QString title)
{
    qm::api::RenameClassRequest body;
    body.title = std::move(title);
    const auto answer = co_await _api->apiV1ClassOfferingsSpaceIdPatch(std::move(spaceId), std::move(body));
    co_return requiredBody(answer, "class");
}

QCoro::Task<> ProgrammesService::setClassApproval(QString spaceId, bool approvalRequired)
{
    qm::api::SetClassApprovalRequest body;
    body.approvalRequired = approvalRequired;
    co_await _api->apiV1ClassOfferingsSpaceIdApprovalPut(std::move(spaceId), body);
}

QCoro::Task<qm::api::ClassSubjectDto>
ProgrammesService::setClassSubjectRequired(QString spaceId, QString courseId, bool required)
{
    qm::api::SetClassSubjectRequiredRequest body;
    body.required_ = required;
    const auto answer = co_await _api->apiV1ClassOfferingsSpaceIdSubjectsCourseIdPut(
        std::move(spaceId), std::move(courseId), body);
    co_return requiredBody(answer, "class subject");
}

QCoro::Task<qm::api::ClassSubjectDto> ProgrammesService::setClassSubjectActive(QString spaceId,
                                                                               QString courseId, bool active)
{
    qm::api::SetClassSubjectActiveRequest body;
    body.active = active;
    const auto answer = co_await _api->apiV1ClassOfferingsSpaceIdSubjectsCourseIdActivePut(
        std::move(spaceId), std::move(courseId), body);
    co_return requiredBody(answer, "class subject");
}

QCoro::Task<qm::api::ProgrammeEnrolmentDto>
ProgrammesService::enrolInClass(QString spaceId, std::vector<QString> subjectCourseIds,
                                std::optional<QString> inviteToken)
{
    qm::api::EnrolProgrammeRequest body;
    body.subjectCourseIds = std::move(subjectCourseIds);
    body.inviteToken = std::move(inviteToken);
    const auto answer =
        co_await _api->apiV1ClassOfferingsSpaceIdEnrolPost(std::move(spaceId), std::move(body));
    co_return requiredBody(answer, "enrolment");
}

QCoro::Task<std::optional<qm::api::ProgrammeEnrolmentDto>>
ProgrammesService::enrolInClassSubject(QString spaceId, QString courseId)
{
    const auto answer = co_await _api->enrolInClassSubject(std::move(spaceId), std::move(courseId));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::LeftClassSubjectDto>>
ProgrammesService::leaveClassSubject(QString spaceId, QString courseId)
{
    const auto answer = co_await _api->leaveClassSubject(std::move(spaceId), std::move(courseId));
    co_return answer.value;
}

QCoro::Task<> ProgrammesService::askToRejoinCourse(QString spaceId, QString courseGroupId)
{
    co_await _api->askToRejoinCourse(std::move(spaceId), std::move(courseGroupId));
}

QCoro::Task<std::optional<qm::api::LeftClassDto>> ProgrammesService::leaveClass(QString spaceId)
{
    const auto answer = co_await _api->leaveClass(std::move(spaceId));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::RemovedClassMemberDto>>
ProgrammesService::removeClassMember(QString spaceId, QString userId)
{
    const auto answer = co_await _api->removeClassMember(std::move(spaceId), std::move(userId));
    co_return answer.value;
}

QCoro::Task<qm::api::GroupInviteDto> ProgrammesService::createClassInvite(QString spaceId,
                                                                          std::optional<qint64> maxUses)
{
    qm::api::CreateInviteRequest body;
    body.roleOnJoin.reset(); // the model's default role is not part of a class invite
    body.maxUses = maxUses;
    const auto answer =
        co_await _api->apiV1ClassOfferingsSpaceIdInvitesPost(std::move(spaceId), std::move(body));
    co_return requiredBody(answer, "invite");
}

QCoro::Task<> ProgrammesService::revokeClassInvite(QString spaceId, QString inviteId)
{
    co_await _api->apiV1ClassOfferingsSpaceIdInvitesInviteIdDelete(std::move(spaceId), std::move(inviteId));
}

QCoro::Task<> ProgrammesService::admitJoinRequest(QString spaceId, QString enrolmentId)
{
    co_await _api->apiV1ClassOfferingsSpaceIdRequestsEnrolmentIdAdmitPost(std::move(spaceId),
                                                                          std::move(enrolmentId));
}

QCoro::Task<> ProgrammesService::declineJoinRequest(QString spaceId, QString enrolmentId)
{
    co_await _api->apiV1ClassOfferingsSpaceIdRequestsEnrolmentIdDeclinePost(std::move(spaceId),
                                                                            std::move(enrolmentId));
}

QCoro::Task<> ProgrammesService::addCandidateSubject(QString spaceId, QString studentId, QString courseId)
{
    co_await _api->addCandidateSubject(std::move(spaceId), std::move(studentId), std::move(courseId));
}

QCoro::Task<> ProgrammesService::dropCandidateSubject(QString spaceId, QString studentId, QString courseId)
{
    co_await _api->dropCandidateSubject(std::move(spaceId), std::move(studentId), std::move(courseId));
}

ProgrammesService::JoinRequestAction ProgrammesService::admitAction()
{
    return [this](QString spaceId, QString enrolmentId) {
        return admitJoinRequest(std::move(spaceId), std::move(enrolmentId));
    };
}

ProgrammesService::JoinRequestAction ProgrammesService::declineAction()
{
    return [this](QString spaceId, QString enrolmentId) {
        return declineJoinRequest(std::move(spaceId), std::move(enrolmentId));
    };
}

} // namespace qm
