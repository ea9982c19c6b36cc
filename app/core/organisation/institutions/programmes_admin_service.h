#pragma once
// ProgrammesAdminService: the staff's programme administration (programmes, their stages,
// subjects, curations, classes, stage requests, licence and cohort), a thin layer over AdminApi
// under "/api/v1/admin/programmes". Nothing is kept, nothing is caught, nothing is trimmed.
//
//   auto admin = registry.find<qm::ProgrammesAdminService>();
//   qm::DecodedPage<qm::ProgrammeAdminSummary> page = co_await admin->listAll(std::nullopt, {.page = 1});
//   qm::ProgrammeAdminSummary setup = co_await admin->getSetupState(programmeId);
//   co_await admin->updateSubject(programmeId, courseId, {.compulsory = true});
//
// Summaries of the list and of the setup state go through ProgrammeAdminSummary::fromDto; the
// setup state of an answer without a body is the summary of nothing. UI thread only.
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/model/programme_admin_summary_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

// The admin screens' view of a programme: absent texts are empty, absent numbers 0 and absent
// flags false.
// The staff view of one programme, built from the admin programme record. Replaced as a whole, never
// edited. A field the record leaves out keeps the default below; the optional ones stay absent
// (a degree programme has no required-subject count, and a service programme no owner).
struct ProgrammeAdminSummary
{
    QString programmeId;
    QString code;
    QString edition;
    QString title;
    std::optional<qint64> subjectsRequiredCount;
    bool platformCohortPublished = false;
    bool licenceActive = false;
    bool visibleToStudents = false;
    bool offered = true;
    std::optional<QString> owningInstitutionId;
    bool licenceVerbatimAllowed = false;
    bool licenceAttributionRequired = false;
    std::optional<QString> licenceAttributionText;
    bool licenceIngestSourcePapers = false;
    std::optional<QString> licenceRef;

    static ProgrammeAdminSummary fromDto(const std::optional<qm::api::ProgrammeAdminSummaryDto>& dto);

    // "CODE · edition" when the edition holds more than blanks, else the code alone.
    QString label() const;

    bool operator==(const ProgrammeAdminSummary&) const = default;
};

// Which of a programme's visibility steps are done, read off one summary.
struct ProgrammeAdminStatus
{
    bool cohortPublished = false;
    bool licenceActive = false;
    bool visibleToStudents = false;
    bool ownedByInstitution = false;
    bool offered = true;

    static ProgrammeAdminStatus fromSummary(const ProgrammeAdminSummary& summary);

    bool operator==(const ProgrammeAdminStatus&) const = default;
};

struct ProgrammeListQuery
{
    qint64 page = 0;
    bool platformOnly = false;
};

struct NewProgramme
{
    QString code{};
    std::optional<QString> edition{};
    std::optional<QString> owningDepartmentId{};
    std::optional<QString> owningDivisionId{};
    std::optional<QString> owningInstitutionId{};
    std::vector<qm::api::StageSpec> stages{};
    std::vector<qm::api::SubjectSpec> subjects{};
    std::optional<qint64> subjectsRequiredCount{};
    QString title{};
};

struct ProgrammeChange
{
    std::optional<QString> code{};
    std::optional<QString> edition{};
    std::optional<qint64> subjectsRequiredCount{};
    std::optional<QString> title{};
};

struct ProgrammeLicence
{
    std::optional<bool> attributionRequired{};
    std::optional<QString> attributionText{};
    std::optional<bool> ingestSourcePapers{};
    std::optional<QString> licenceRef{};
    std::optional<bool> verbatimAllowed{};
};

struct SubjectChange
{
    std::optional<QString> code{};
    std::optional<bool> compulsory{};
    std::optional<std::vector<QString>> libraryCourseIds{};
    std::optional<QString> mainCourseChangeToken{};
    std::optional<QString> title{};
    std::optional<bool> waivable{};
};

class ProgrammesAdminService
{
public:
    static constexpr qint64 listPageSize = 50;
    static inline const QString removeStudents = QStringLiteral("REMOVE");
    static inline const QString keepStudents = QStringLiteral("KEEP");

    explicit ProgrammesAdminService(std::shared_ptr<qm::api::AdminApi> api);

    // --- Reads
    [[nodiscard]] QCoro::Task<DecodedPage<ProgrammeAdminSummary>> listAll(std::optional<QString> q,
                                                                          ProgrammeListQuery query = {});
    [[nodiscard]] QCoro::Task<ProgrammeAdminSummary> getSetupState(QString programmeId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ProgrammeStageDto>> listStages(QString programmeId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ProgrammeSubjectAdminDto>>
    listSubjects(QString programmeId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ProgrammeClassDto>> listClasses(QString programmeId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::StageRequestDto>> listStageRequests(QString programmeId);
    [[nodiscard]] QCoro::Task<qm::api::StageSubjectEnrolmentDto>
    stageSubjectEnrolment(QString programmeId, QString stageId, QString courseId);
    // The programme-level path without a stage id, else the stage's.
    [[nodiscard]] QCoro::Task<qm::api::MainCourseChangePreviewDto>
    previewMainCourseChange(QString programmeId, QString courseId, bool keepOld,
                            std::optional<QString> stageId, QString targetLibraryCourseId);

    // --- Programme changes
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeDto> create(NewProgramme programme);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeDto> updateProgramme(QString programmeId,
                                                                     ProgrammeChange change);
    [[nodiscard]] QCoro::Task<> delete_(QString programmeId);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeDto> grantLicence(QString programmeId,
                                                                  ProgrammeLicence licence);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeDto> publishCohort(QString programmeId);

    // --- Stages
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeStageDto> addStage(QString programmeId,
                                                                   std::optional<QString> levelLabel,
                                                                   std::optional<QString> semesterLabel,
                                                                   QString title);
    [[nodiscard]] QCoro::Task<> removeStage(QString programmeId, QString stageId);

    // --- Subjects
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeSubjectAdminDto> addSubject(QString programmeId,
                                                                            qm::api::SubjectSpec spec);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeStageDto>
    addStageSubject(QString programmeId, QString stageId, qm::api::SubjectSpec spec);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeSubjectAdminDto>
    updateSubject(QString programmeId, QString courseId, SubjectChange change);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeStageDto>
    updateStageSubject(QString programmeId, QString stageId, QString courseId, SubjectChange change);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeSubjectAdminDto>
    attachCuration(QString programmeId, QString courseId, QString curationId);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeStageDto>
    attachStageCuration(QString programmeId, QString stageId, QString courseId, QString curationId);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeSubjectAdminDto> detachCuration(QString programmeId,
                                                                                QString courseId);
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeStageDto>
    detachStageCuration(QString programmeId, QString stageId, QString courseId);
    [[nodiscard]] QCoro::Task<> removeSubject(QString programmeId, QString courseId);
    // `students` "REMOVE" or "KEEP".
    [[nodiscard]] QCoro::Task<qm::api::ProgrammeStageDto>
    removeStageSubject(QString programmeId, QString stageId, QString courseId, bool removeStudents);

private:
    std::shared_ptr<qm::api::AdminApi> _api;
};

} // namespace qm
