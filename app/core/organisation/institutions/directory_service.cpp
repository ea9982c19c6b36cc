#include "app/core/organisation/institutions/directory_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

namespace {

constexpr int directoryPlainSuccess = 200;

} // namespace

DirectoryService::DirectoryService(std::shared_ptr<qm::api::DirectoryApi> api) : _api(std::move(api)) {}

QCoro::Task<std::vector<qm::api::BrowseInstitutionDto>>
DirectoryService::searchInstitutions(std::optional<QString> q)
{
    const auto answer = co_await _api->apiV1BrowseInstitutionsGet(std::move(q), 0, searchPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<std::vector<qm::api::BrowseNodeDto>> DirectoryService::institutionChildren(QString institutionId)
{
    const auto answer =
        co_await _api->apiV1BrowseInstitutionsInstitutionIdChildrenGet(std::move(institutionId));
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::BrowseNodeDto>> DirectoryService::divisionChildren(QString divisionId)
{
    const auto answer = co_await _api->apiV1BrowseDivisionsDivisionIdChildrenGet(std::move(divisionId));
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::BrowseClassDto>> DirectoryService::institutionClasses(QString institutionId)
{
    const auto answer =
        co_await _api->apiV1BrowseInstitutionsInstitutionIdClassesGet(std::move(institutionId));
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::BrowseClassDto>> DirectoryService::divisionClasses(QString divisionId)
{
    const auto answer = co_await _api->apiV1BrowseDivisionsDivisionIdClassesGet(std::move(divisionId));
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::BrowseClassDto>> DirectoryService::departmentClasses(QString departmentId)
{
    const auto answer = co_await _api->apiV1BrowseDepartmentsDepartmentIdClassesGet(std::move(departmentId));
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::BrowseProgrammeDto>>
DirectoryService::institutionProgrammes(QString institutionId, bool ownOnly)
{
    const std::optional<bool> own = ownOnly ? std::optional<bool>(true) : std::nullopt;
    const auto answer =
        co_await _api->apiV1BrowseInstitutionsInstitutionIdProgrammesGet(std::move(institutionId), own);
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::BrowseProgrammeDto>> DirectoryService::divisionProgrammes(QString divisionId)
{
    const auto answer = co_await _api->apiV1BrowseDivisionsDivisionIdProgrammesGet(std::move(divisionId));
    co_return listBody(answer);
}

QCoro::Task<qm::api::DepartmentProgrammesDto> DirectoryService::departmentProgrammes(QString departmentId)
{
    const auto answer =
        co_await _api->apiV1BrowseDepartmentsDepartmentIdProgrammesGet(std::move(departmentId));
    co_return requiredBody(answer, "department programmes");
}

QCoro::Task<qm::api::VerificationStatusDto> DirectoryService::verificationStatus(QString targetType,
                                                                                 QString targetId)
{
    const auto answer =
        co_await _api->apiV1DirectoryTargetTypeTargetIdGet(std::move(targetType), std::move(targetId));
    co_return requiredBody(answer, "verification status");
}

QCoro::Task<qm::api::VerificationStatusDto> DirectoryService::requestVerification(QString targetType,
                                                                                  QString targetId)
{
    const auto answer = co_await _api->apiV1DirectoryTargetTypeTargetIdRequestPost(std::move(targetType),
                                                                                   std::move(targetId));
    co_return requiredBody(answer, "verification status");
}

QCoro::Task<DecodedPage<qm::api::DirectoryQueueItemDto>>
DirectoryService::verificationQueue(std::optional<QString> targetType)
{
    const auto answer = co_await _api->apiV1DirectoryQueueGet(std::move(targetType), 0, queuePageSize);
    co_return queuePage(std::optional(requiredBody(answer, "verification queue")));
}

QCoro::Task<qm::api::VerificationStatusDto> DirectoryService::verify(QString targetType, QString targetId,
                                                                     VerifiedEntry entry)
{
    qm::api::VerifyDirectoryEntryRequest body;
    body.name = std::move(entry.name);
    body.locationState = std::move(entry.locationState);
    body.searchAliases = std::move(entry.searchAliases);
    const auto answer = co_await _api->apiV1DirectoryTargetTypeTargetIdVerifyPost(
        std::move(targetType), std::move(targetId), std::move(body));
    co_return requiredBody(answer, "verification status");
}

QCoro::Task<qm::api::VerificationStatusDto> DirectoryService::reject(QString targetType, QString targetId)
{
    const auto answer = co_await _api->apiV1DirectoryTargetTypeTargetIdVerifyDelete(std::move(targetType),
                                                                                    std::move(targetId));
    co_return requiredBody(answer, "verification status");
}

QCoro::Task<qm::api::VerificationStatusDto> DirectoryService::claimInstitution(QString institutionId,
                                                                               QString ownerUserId)
{
    qm::api::ClaimInstitutionRequest body;
    body.ownerUserId = std::move(ownerUserId);
    const auto answer = co_await _api->apiV1DirectoryINSTITUTIONInstitutionIdClaimPost(
        std::move(institutionId), std::move(body));
    co_return requiredBody(answer, "verification status");
}

QCoro::Task<qm::api::NodeRequestStatusDto> DirectoryService::requestNode(QString name, QString nodeType,
                                                                         QString parentId)
{
    qm::api::RequestNodeRequest body;
    body.nodeType = wireValue<qm::api::RequestNodeRequestNodeTypeEnum>(nodeType, "node type");
    body.parentId = std::move(parentId);
    body.name = std::move(name);
    const auto answer = co_await _api->apiV1NodeRequestsPost(std::move(body));
    co_return requiredBody(answer, "node request");
}

QCoro::Task<DecodedPage<qm::api::NodeRequestDto>> DirectoryService::nodeRequestQueue()
{
    const auto answer = co_await _api->apiV1NodeRequestsQueueGet(0, queuePageSize);
    co_return envelopePage<qm::api::NodeRequestDto>(answer, "node request queue");
}

QCoro::Task<qint64> DirectoryService::fulfilNodeRequest(QString requestId)
{
    const auto answer = co_await _api->apiV1NodeRequestsRequestIdFulfilPost(std::move(requestId));
    co_return answer.value&& answer.value->closed ? *answer.value->closed : 0;
}

QCoro::Task<qm::api::ProgrammeRequestStatusDto>
DirectoryService::requestProgramme(std::optional<QString> code, QString nodeId, QString title)
{
    qm::api::RequestProgrammeRequest body;
    body.nodeId = std::move(nodeId);
    body.title = std::move(title);
    body.code = trimmedOrNothing(code);
    const auto answer = co_await _api->apiV1ProgrammeRequestsPost(std::move(body));
    co_return requiredBody(answer, "programme request");
}

QCoro::Task<DecodedPage<qm::api::ProgrammeRequestDto>> DirectoryService::programmeRequestQueue()
{
    const auto answer = co_await _api->apiV1ProgrammeRequestsQueueGet(0, queuePageSize);
    co_return queuePage(answer.value);
}

QCoro::Task<> DirectoryService::fulfilProgrammeRequest(QString requestId, QString programmeId)
{
    co_await _api->apiV1ProgrammeRequestsRequestIdFulfilPost(std::move(requestId), std::move(programmeId));
}

QCoro::Task<> DirectoryService::declineProgrammeRequest(QString requestId, std::optional<QString> note)
{
    qm::api::DeclineProgrammeRequestRequest body;
    body.note = trimmedOrNothing(note);
    co_await _api->declineProgrammeRequest(std::move(requestId), std::move(body));
}

QCoro::Task<qm::api::ClassRequestStatusDto>
DirectoryService::requestClass(QString parentId, QString programmeId, ClassRequestDetails details)
{
    qm::api::RequestClassRequest body;
    body.parentId = std::move(parentId);
    body.programmeId = std::move(programmeId);
    body.programmeStageId = std::move(details.programmeStageId);
    body.levelLabel = std::move(details.levelLabel);
    body.semesterLabel = std::move(details.semesterLabel);
    const auto answer = co_await _api->apiV1ClassRequestsPost(std::move(body));
    co_return requiredBody(answer, "class request");
}

QCoro::Task<DecodedPage<qm::api::ClassRequestQueueItemDto>> DirectoryService::classRequestQueue()
{
    const auto answer = co_await _api->classRequestQueue(0, classQueuePageSize);
    co_return queuePage(answer.value);
}

QCoro::Task<PublishedClass> DirectoryService::publishRequestedClass(ClassToPublish klass)
{
    qm::api::PublishRequestedClassRequest body;
    body.parentId = std::move(klass.parentId);
    body.programmeId = std::move(klass.programmeId);
    body.programmeStageId = std::move(klass.programmeStageId);
    body.classStageId = std::move(klass.classStageId);
    body.title = trimmedOrNothing(klass.title);
    body.academicPeriod = trimmedOrNothing(klass.academicPeriod);
    const auto answer = co_await _api->publishRequestedClass(std::move(body));
    PublishedClass published;
    published.klass = requiredBody(answer, "class");
    published.created = answer.statusCode() != directoryPlainSuccess;
    co_return published;
}

QCoro::Task<> DirectoryService::declineRequestedClass(std::optional<QString> note, QString parentId,
                                                      QString programmeId,
                                                      std::optional<QString> programmeStageId)
{
    qm::api::DeclineRequestedClassRequest body;
    body.parentId = std::move(parentId);
    body.programmeId = std::move(programmeId);
    body.programmeStageId = std::move(programmeStageId);
    body.note = trimmedOrNothing(note);
    co_await _api->declineRequestedClass(std::move(body));
}

} // namespace qm
