#pragma once
// ProgrammesService: class offerings and programme browsing, a thin layer over ProgrammesApi.
// Each operation sends one request and unwraps its answer; nothing is kept, nothing is caught.
//
//   auto programmes = registry.find<qm::ProgrammesService>();
//   qm::DecodedPage<qm::api::MyClassDto> mine = co_await programmes->myClasses(3);
//   auto members = co_await programmes->classMembers(spaceId, 30, {.page = 2, .q = text});
//   co_await programmes->enrolInClass(spaceId, {courseA, courseB}, inviteToken);
//
// Answers marked "required" fail without a body (ApiException of kind Unknown); lists answer an
// empty list without one; typed pages fall back to page 0 (classMembers: the page asked for),
// the item count as total and 1 page (0 when empty). Texts go out unchanged. UI thread only.
#include "app/core/cache/cache_policy.h"
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/programmes_api.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

struct ClassMemberQuery
{
    qint64 page = 0;
    std::optional<QString> q{};
    std::optional<QString> role{};
};

class ProgrammesService
{
public:
    static constexpr qint64 myClassesPageSize = 20;
    static constexpr qint64 browsePageSize = 20;
    static constexpr qint64 invitePageSize = 50;

    // Join requests handed to their screen as values: (space id, enrolment id).
    using JoinRequestAction = std::function<QCoro::Task<>(QString, QString)>;

    explicit ProgrammesService(std::shared_ptr<qm::api::ProgrammesApi> api);

    // --- Reads
    // `policy`: how the response cache answers (saved copy first, or a refresh).
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::MyClassDto>>
    myClasses(qint64 size = myClassesPageSize, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<qm::api::ClassSpaceDetailDto> classSpaceDetail(QString spaceId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ClassSubjectDto>> classSubjects(QString spaceId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ClassCourseDto>> classCourses(QString spaceId);
    [[nodiscard]] QCoro::Task<qm::api::ClassCourseOutlineDto> classCourseOutline(QString spaceId,
                                                                                 QString courseId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ClassMemberDto>>
    classMembers(QString spaceId, qint64 pageSize, ClassMemberQuery query = {});
    [[nodiscard]] QCoro::Task<qm::api::ClassMemberRemovalPreviewDto>
    previewClassMemberRemoval(QString spaceId, QString userId);
    [[nodiscard]] QCoro::Task<qm::api::LeaveClassPreviewDto> previewLeaveClass(QString spaceId);
    [[nodiscard]] QCoro::Task<qm::api::ShareableInviteDto> classShareableInvite(QString spaceId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::GroupInviteDto>> listClassInvites(QString spaceId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::PendingJoinRequestDto>> listJoinRequests(QString spaceId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ClassCandidateDto>> listCandidates(QString spaceId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::DisciplineBrowseDto>>
    disciplines(std::optional<QString> parentId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ProgrammeSummaryDto>>
    programmesUnderDiscipline(QString disciplineId);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeDto> get(QString programmeId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ClassOfferingSummaryDto>>
    classesForProgramme(QString programmeId);

    // --- Changes
    [[nodiscard]] QCoro::Task<qm::api::ClassOfferingSummaryDto> renameClass(QString spaceId, QString title);
    [[nodiscard]] QCoro::Task<> setClassApproval(QString spaceId, bool approvalRequired);
    [[nodiscard]] QCoro::Task<qm::api::ClassSubjectDto>
    setClassSubjectRequired(QString spaceId, QString courseId, bool required);
    [[nodiscard]] QCoro::Task<qm::api::ClassSubjectDto> setClassSubjectActive(QString spaceId,
                                                                              QString courseId, bool active);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeEnrolmentDto>
    enrolInClass(QString spaceId, std::vector<QString> subjectCourseIds, std::optional<QString> inviteToken);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::ProgrammeEnrolmentDto>>
    enrolInClassSubject(QString spaceId, QString courseId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::LeftClassSubjectDto>>
    leaveClassSubject(QString spaceId, QString courseId);
    [[nodiscard]] QCoro::Task<> askToRejoinCourse(QString spaceId, QString courseGroupId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::LeftClassDto>> leaveClass(QString spaceId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::RemovedClassMemberDto>>
    removeClassMember(QString spaceId, QString userId);
    // An invite with only `maxUses` (an empty object without it).
    [[nodiscard]] QCoro::Task<qm::api::GroupInviteDto>
    createClassInvite(QString spaceId, std::optional<qint64> maxUses = std::nullopt);
    [[nodiscard]] QCoro::Task<> revokeClassInvite(QString spaceId, QString inviteId);
    [[nodiscard]] QCoro::Task<> admitJoinRequest(QString spaceId, QString enrolmentId);
    [[nodiscard]] QCoro::Task<> declineJoinRequest(QString spaceId, QString enrolmentId);
    [[nodiscard]] QCoro::Task<> addCandidateSubject(QString spaceId, QString studentId, QString courseId);
    [[nodiscard]] QCoro::Task<> dropCandidateSubject(QString spaceId, QString studentId, QString courseId);

    // admitJoinRequest and declineJoinRequest as values; the service must outlive them.
    JoinRequestAction admitAction();
    JoinRequestAction declineAction();

private:
    std::shared_ptr<qm::api::ProgrammesApi> _api;
};

} // namespace qm
