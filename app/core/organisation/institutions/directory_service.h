#pragma once
// DirectoryService: the institution directory (browsing institutions, divisions, departments,
// their classes and programmes), the community verification of entries, the requests users
// file for what is missing (a node, a programme, a class) and the staff's queues for them. A
// thin layer over DirectoryApi; nothing is kept, nothing is caught.
//
//   auto directory = registry.find<qm::DirectoryService>();
//   auto found = co_await directory->searchInstitutions(QStringLiteral("north"));
//   auto queue = co_await directory->verificationQueue(QStringLiteral("INSTITUTION"));
//   qm::PublishedClass published = co_await directory->publishRequestedClass({...});
//
// Queue pages count every absent number as 0 (nodeRequestQueue, an untyped envelope, uses the
// item count and 1 page instead). requestNode fails with a ServiceArgumentError before sending
// when the node type is not "DIVISION" or "DEPARTMENT". UI thread only.
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/directory_api.h"
#include "quillmere_api_client/model/node_request_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

struct PublishedClass
{
    bool created = false; // the server made a new class (any success but 200)
    qm::api::ClassDetailDto klass;
};

struct VerifiedEntry
{
    std::optional<QString> locationState{};
    std::optional<QString> name{};
    std::optional<QString> searchAliases{};
};

struct ClassRequestDetails
{
    std::optional<QString> programmeStageId{};
    std::optional<QString> levelLabel{};
    std::optional<QString> semesterLabel{};
};

struct ClassToPublish
{
    std::optional<QString> academicPeriod{};
    std::optional<QString> classStageId{};
    QString parentId{};
    QString programmeId{};
    std::optional<QString> programmeStageId{};
    std::optional<QString> title{};
};

class DirectoryService
{
public:
    static constexpr qint64 searchPageSize = 30;
    static constexpr qint64 queuePageSize = 30;
    static constexpr qint64 classQueuePageSize = 50;

    explicit DirectoryService(std::shared_ptr<qm::api::DirectoryApi> api);

    // --- Browsing
    [[nodiscard]] QCoro::Task<std::vector<qm::api::BrowseInstitutionDto>>
    searchInstitutions(std::optional<QString> q);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::BrowseNodeDto>> institutionChildren(QString institutionId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::BrowseNodeDto>> divisionChildren(QString divisionId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::BrowseClassDto>> institutionClasses(QString institutionId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::BrowseClassDto>> divisionClasses(QString divisionId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::BrowseClassDto>> departmentClasses(QString departmentId);
    // `ownOnly` is sent (as true) only when set.
    [[nodiscard]] QCoro::Task<std::vector<qm::api::BrowseProgrammeDto>>
    institutionProgrammes(QString institutionId, bool ownOnly = false);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::BrowseProgrammeDto>>
    divisionProgrammes(QString divisionId);
    [[nodiscard]] QCoro::Task<qm::api::DepartmentProgrammesDto> departmentProgrammes(QString departmentId);

    // --- Verification
    [[nodiscard]] QCoro::Task<qm::api::VerificationStatusDto> verificationStatus(QString targetType,
                                                                                 QString targetId);
    [[nodiscard]] QCoro::Task<qm::api::VerificationStatusDto> requestVerification(QString targetType,
                                                                                  QString targetId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::DirectoryQueueItemDto>>
    verificationQueue(std::optional<QString> targetType = std::nullopt);
    [[nodiscard]] QCoro::Task<qm::api::VerificationStatusDto> verify(QString targetType, QString targetId,
                                                                     VerifiedEntry entry);
    [[nodiscard]] QCoro::Task<qm::api::VerificationStatusDto> reject(QString targetType, QString targetId);
    [[nodiscard]] QCoro::Task<qm::api::VerificationStatusDto> claimInstitution(QString institutionId,
                                                                               QString ownerUserId);

    // --- Node requests
    [[nodiscard]] QCoro::Task<qm::api::NodeRequestStatusDto> requestNode(QString name, QString nodeType,
                                                                         QString parentId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::NodeRequestDto>> nodeRequestQueue();
    // The number of requests closed (0 when the answer says nothing).
    [[nodiscard]] QCoro::Task<qint64> fulfilNodeRequest(QString requestId);

    // --- Programme requests
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeRequestStatusDto>
    requestProgramme(std::optional<QString> code, QString nodeId, QString title);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ProgrammeRequestDto>> programmeRequestQueue();
    [[nodiscard]] QCoro::Task<> fulfilProgrammeRequest(QString requestId, QString programmeId);
    [[nodiscard]] QCoro::Task<> declineProgrammeRequest(QString requestId, std::optional<QString> note);

    // --- Class requests
    [[nodiscard]] QCoro::Task<qm::api::ClassRequestStatusDto>
    requestClass(QString parentId, QString programmeId, ClassRequestDetails details = {});
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ClassRequestQueueItemDto>> classRequestQueue();
    [[nodiscard]] QCoro::Task<PublishedClass> publishRequestedClass(ClassToPublish klass);
    [[nodiscard]] QCoro::Task<> declineRequestedClass(std::optional<QString> note, QString parentId,
                                                      QString programmeId,
                                                      std::optional<QString> programmeStageId);

private:
    std::shared_ptr<qm::api::DirectoryApi> _api;
};

} // namespace qm
