#include "app/core/organisation/institutions/programmes_admin_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

namespace {

qm::api::UpdateProgrammeSubjectRequest adminSubjectBody(SubjectChange change)
{
    qm::api::UpdateProgrammeSubjectRequest body;
    body.compulsory = change.compulsory;
    body.waivable = change.waivable;
    body.title = std::move(change.title);
    body.code = std::move(change.code);
    body.mainCourseChangeToken = std::move(change.mainCourseChangeToken);
    body.libraryCourseIds = std::move(change.libraryCourseIds);
    return body;
}

} // namespace

ProgrammeAdminSummary
ProgrammeAdminSummary::fromDto(const std::optional<qm::api::ProgrammeAdminSummaryDto>& dto)
{
    ProgrammeAdminSummary summary;
    if (!dto) return summary;
    summary.programmeId = dto->programmeId.value_or(QString());
    summary.code = dto->code.value_or(QString());
    summary.edition = dto->edition.value_or(QString());
    summary.title = dto->title.value_or(QString());
    summary.subjectsRequiredCount = dto->subjectsRequiredCount;
    summary.platformCohortPublished = dto->platformCohortPublished.value_or(false);
    summary.licenceActive = dto->licenceActive.value_or(false);
    summary.visibleToStudents = dto->visibleToStudents.value_or(false);
    summary.offered = dto->offered.value_or(true);
    summary.owningInstitutionId = dto->owningInstitutionId;
    summary.licenceVerbatimAllowed = dto->licenceVerbatimAllowed.value_or(false);
    summary.licenceAttributionRequired = dto->licenceAttributionRequired.value_or(false);
    summary.licenceAttributionText = dto->licenceAttributionText;
    summary.licenceIngestSourcePapers = dto->licenceIngestSourcePapers.value_or(false);
    summary.licenceRef = dto->licenceRef;
    return summary;
}

QString ProgrammeAdminSummary::label() const
{
    if (edition.trimmed().isEmpty()) return code;
    return code + QStringLiteral(" · ") + edition;
}

ProgrammeAdminStatus ProgrammeAdminStatus::fromSummary(const ProgrammeAdminSummary& summary)
{
    return {.cohortPublished = summary.platformCohortPublished,
            .licenceActive = summary.licenceActive,
            .visibleToStudents = summary.visibleToStudents,
            .ownedByInstitution = summary.owningInstitutionId.has_value(),
            .offered = summary.offered};
}

ProgrammesAdminService::ProgrammesAdminService(std::shared_ptr<qm::api::AdminApi> api) : _api(std::move(api))
{}

QCoro::Task<DecodedPage<ProgrammeAdminSummary>> ProgrammesAdminService::listAll(std::optional<QString> q,
                                                                                ProgrammeListQuery query)
{
    const auto answer =
        co_await _api->apiV1AdminProgrammesGet(query.page, query.platformOnly, listPageSize, std::move(q));
    const auto typed = typedPage(answer.value, query.page);
    DecodedPage<ProgrammeAdminSummary> page;
    page.items.reserve(typed.items.size());
    for (const auto& item : typed.items)
        page.items.push_back(ProgrammeAdminSummary::fromDto(item));
    page.page = typed.page;
    page.total = typed.total;
    page.totalPages = typed.totalPages;
    co_return page;
}

QCoro::Task<ProgrammeAdminSummary> ProgrammesAdminService::getSetupState(QString programmeId)
{
    const auto answer = co_await _api->apiV1AdminProgrammesProgrammeIdGet(std::move(programmeId));
    co_return ProgrammeAdminSummary::fromDto(answer.value);
}

QCoro::Task<std::vector<qm::api::ProgrammeStageDto>> ProgrammesAdminService::listStages(QString programmeId)
{
    const auto answer = co_await _api->apiV1AdminProgrammesProgrammeIdStagesGet(std::move(programmeId));
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::ProgrammeSubjectAdminDto>>
ProgrammesAdminService::listSubjects(QString programmeId)
{
    const auto answer = co_await _api->apiV1AdminProgrammesProgrammeIdSubjectsGet(std::move(programmeId));
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::ProgrammeClassDto>> ProgrammesAdminService::listClasses(QString programmeId)
{
    const auto answer = co_await _api->apiV1AdminProgrammesProgrammeIdClassesGet(std::move(programmeId));
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::StageRequestDto>>
ProgrammesAdminService::listStageRequests(QString programmeId)
{
    const auto answer =
        co_await _api->apiV1AdminProgrammesProgrammeIdStageRequestsGet(std::move(programmeId));
    co_return listBody(answer);
}

QCoro::Task<qm::api::StageSubjectEnrolmentDto>
ProgrammesAdminService::stageSubjectEnrolment(QString programmeId, QString stageId, QString courseId)
{
    const auto answer = co_await _api->getStageSubjectEnrolment(std::move(programmeId), std::move(stageId),
                                                                std::move(courseId));
    co_return requiredBody(answer, "stage subject enrolment");
}

QCoro::Task<qm::api::MainCourseChangePreviewDto>
ProgrammesAdminService::previewMainCourseChange(QString programmeId, QString courseId, bool keepOld,
                                                std::optional<QString> stageId, QString targetLibraryCourseId)
{
    if (stageId) {
        const auto answer = co_await _api->previewStageSubjectMainCourseChange(
            std::move(programmeId), *stageId, std::move(courseId), std::move(targetLibraryCourseId), keepOld);
        co_return requiredBody(answer, "main course change preview");
    }
    const auto answer = co_await _api->previewSubjectMainCourseChange(
        std::move(programmeId), std::move(courseId), std::move(targetLibraryCourseId), keepOld);
    co_return requiredBody(answer, "main course change preview");
}

QCoro::Task<qm::api::ProgrammeDto> ProgrammesAdminService::create(NewProgramme programme)
{
    qm::api::CreateProgrammeRequest body;
    body.code = std::move(programme.code);
    body.edition = std::move(programme.edition);
    body.title = std::move(programme.title);
    body.subjectsRequiredCount = programme.subjectsRequiredCount;
    body.subjects = std::move(programme.subjects);
    body.stages = std::move(programme.stages);
    body.owningInstitutionId = std::move(programme.owningInstitutionId);
    body.owningDepartmentId = std::move(programme.owningDepartmentId);
    body.owningDivisionId = std::move(programme.owningDivisionId);
    const auto answer = co_await _api->apiV1AdminProgrammesPost(std::move(body));
    co_return requiredBody(answer, "programme");
}

QCoro::Task<qm::api::ProgrammeDto> ProgrammesAdminService::updateProgramme(QString programmeId,
                                                                           ProgrammeChange change)
{
    qm::api::UpdateProgrammeRequest body;
    body.code = std::move(change.code);
    body.edition = std::move(change.edition);
    body.title = std::move(change.title);
    body.subjectsRequiredCount = change.subjectsRequiredCount;
    const auto answer =
        co_await _api->apiV1AdminProgrammesProgrammeIdPatch(std::move(programmeId), std::move(body));
    co_return requiredBody(answer, "programme");
}

QCoro::Task<> ProgrammesAdminService::delete_(QString programmeId)
{
    co_await _api->apiV1AdminProgrammesProgrammeIdDelete(std::move(programmeId));
}

QCoro::Task<qm::api::ProgrammeDto> ProgrammesAdminService::grantLicence(QString programmeId,
                                                                        ProgrammeLicence licence)
{
    qm::api::GrantProgrammeLicenceRequest body;
    body.attributionRequired = licence.attributionRequired;
    body.attributionText = std::move(licence.attributionText);
    body.ingestSourcePapers = licence.ingestSourcePapers;
    body.licenceRef = std::move(licence.licenceRef);
    body.verbatimAllowed = licence.verbatimAllowed;
    const auto answer =
        co_await _api->apiV1AdminProgrammesProgrammeIdLicencePost(std::move(programmeId), std::move(body));
    co_return requiredBody(answer, "programme");
}

QCoro::Task<qm::api::ProgrammeDto> ProgrammesAdminService::publishCohort(QString programmeId)
{
    const auto answer = co_await _api->apiV1AdminProgrammesProgrammeIdCohortPost(std::move(programmeId));
    co_return requiredBody(answer, "programme");
}

QCoro::Task<qm::api::ProgrammeStageDto> ProgrammesAdminService::addStage(QString programmeId,
                                                                         std::optional<QString> levelLabel,
                                                                         std::optional<QString> semesterLabel,
                                                                         QString title)
{
    qm::api::CreateProgrammeStageRequest body;
    body.title = std::move(title);
    body.levelLabel = std::move(levelLabel);
    body.semesterLabel = std::move(semesterLabel);
    const auto answer =
        co_await _api->apiV1AdminProgrammesProgrammeIdStagesPost(std::move(programmeId), std::move(body));
    co_return requiredBody(answer, "programme stage");
}

QCoro::Task<> ProgrammesAdminService::removeStage(QString programmeId, QString stageId)
{
    co_await _api->apiV1AdminProgrammesProgrammeIdStagesStageIdDelete(std::move(programmeId),
                                                                      std::move(stageId));
}

QCoro::Task<qm::api::ProgrammeSubjectAdminDto> ProgrammesAdminService::addSubject(QString programmeId,
                                                                                  qm::api::SubjectSpec spec)
{
    const auto answer =
        co_await _api->apiV1AdminProgrammesProgrammeIdSubjectsPost(std::move(programmeId), std::move(spec));
    co_return requiredBody(answer, "programme subject");
}

QCoro::Task<qm::api::ProgrammeStageDto>
ProgrammesAdminService::addStageSubject(QString programmeId, QString stageId, qm::api::SubjectSpec spec)
{
    const auto answer = co_await _api->apiV1AdminProgrammesProgrammeIdStagesStageIdSubjectsPost(
        std::move(programmeId), std::move(stageId), std::move(spec));
    co_return requiredBody(answer, "programme stage");
}

QCoro::Task<qm::api::ProgrammeSubjectAdminDto>
ProgrammesAdminService::updateSubject(QString programmeId, QString courseId, SubjectChange change)
{
    const auto answer = co_await _api->apiV1AdminProgrammesProgrammeIdSubjectsCourseIdPatch(
        std::move(programmeId), std::move(courseId), adminSubjectBody(std::move(change)));
    co_return requiredBody(answer, "programme subject");
}

QCoro::Task<qm::api::ProgrammeStageDto> ProgrammesAdminService::updateStageSubject(QString programmeId,
                                                                                   QString stageId,
                                                                                   QString courseId,
                                                                                   SubjectChange change)
{
    const auto answer = co_await _api->apiV1AdminProgrammesProgrammeIdStagesStageIdSubjectsCourseIdPatch(
        std::move(programmeId), std::move(stageId), std::move(courseId), adminSubjectBody(std::move(change)));
    co_return requiredBody(answer, "programme stage");
}

QCoro::Task<qm::api::ProgrammeSubjectAdminDto>
ProgrammesAdminService::attachCuration(QString programmeId, QString courseId, QString curationId)
{
    qm::api::SetSubjectCurationRequest body;
    body.curationId = std::move(curationId);
    const auto answer = co_await _api->apiV1AdminProgrammesProgrammeIdSubjectsCourseIdCurationPut(
        std::move(programmeId), std::move(courseId), std::move(body));
    co_return requiredBody(answer, "programme subject");
}

QCoro::Task<qm::api::ProgrammeStageDto> ProgrammesAdminService::attachStageCuration(QString programmeId,
                                                                                    QString stageId,
                                                                                    QString courseId,
                                                                                    QString curationId)
{
    qm::api::SetSubjectCurationRequest body;
    body.curationId = std::move(curationId);
    const auto answer =
        co_await _api->apiV1AdminProgrammesProgrammeIdStagesStageIdSubjectsCourseIdCurationPut(
            std::move(programmeId), std::move(stageId), std::move(courseId), std::move(body));
    co_return requiredBody(answer, "programme stage");
}

QCoro::Task<qm::api::ProgrammeSubjectAdminDto> ProgrammesAdminService::detachCuration(QString programmeId,
                                                                                      QString courseId)
{
    const auto answer = co_await _api->apiV1AdminProgrammesProgrammeIdSubjectsCourseIdCurationDelete(
        std::move(programmeId), std::move(courseId));
    co_return requiredBody(answer, "programme subject");
}

QCoro::Task<qm::api::ProgrammeStageDto>
ProgrammesAdminService::detachStageCuration(QString programmeId, QString stageId, QString courseId)
{
    const auto answer =
        co_await _api->apiV1AdminProgrammesProgrammeIdStagesStageIdSubjectsCourseIdCurationDelete(
            std::move(programmeId), std::move(stageId), std::move(courseId));
    co_return requiredBody(answer, "programme stage");
}

QCoro::Task<> ProgrammesAdminService::removeSubject(QString programmeId, QString courseId)
{
    co_await _api->apiV1AdminProgrammesProgrammeIdSubjectsCourseIdDelete(std::move(programmeId),
                                                                         std::move(courseId));
}

QCoro::Task<qm::api::ProgrammeStageDto> ProgrammesAdminService::removeStageSubject(QString programmeId,
                                                                                   QString stageId,
                                                                                   QString courseId,
                                                                                   bool removeStudentsToo)
{
    const auto students = removeStudentsToo ? removeStudents : keepStudents;
    const auto answer = co_await _api->apiV1AdminProgrammesProgrammeIdStagesStageIdSubjectsCourseIdDelete(
        std::move(programmeId), std::move(stageId), std::move(courseId), students);
    co_return requiredBody(answer, "programme stage");
}

} // namespace qm
