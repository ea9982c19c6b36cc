#pragma once
// InstitutionsService: institutions and their inner structure (divisions, departments, classes)
// and the running of one class (detail, settings, deletion, coordinator, elections, course
// groups and their tutors). A thin layer over InstitutionsApi, DivisionsApi, DepartmentsApi and
// ClassesApi; nothing is kept, nothing is caught.
//
//   auto institutions = registry.find<qm::InstitutionsService>();
//   std::vector<qm::api::InstitutionDto> mine = co_await institutions->listMine();
//   co_await institutions->createClass({.parentId = divisionId, .parentType = "DIVISION", .title = title});
//   co_await institutions->updateClass(classId, QStringLiteral("ACTIVE"));
//
// Lists are the first page only (20 institutions, else 50 entries); an answer without a body or
// items gives an empty list. Only the administrator's e-mail address and a new class's academic
// period are trimmed. UI thread only.
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/classes_api.h"
#include "quillmere_api_client/api/departments_api.h"
#include "quillmere_api_client/api/divisions_api.h"
#include "quillmere_api_client/api/institutions_api.h"
#include "quillmere_api_client/model/course_group_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

struct NewClass
{
    std::optional<QString> academicPeriod{};
    QString parentId{};
    QString parentType{}; // "DEPARTMENT", "DIVISION"; anything else: an institution
    std::optional<QString> programmeId{};
    std::optional<QString> programmeStageId{};
    std::optional<QString> status{};
    QString title{};
};

struct ClassChange
{
    std::optional<QString> academicPeriod{};
    std::optional<bool> archived{};
    std::optional<QString> title{};
};

class InstitutionsService
{
public:
    static constexpr qint64 minePageSize = 20;
    static constexpr qint64 listPageSize = 50;
    static inline const QString departmentParent = QStringLiteral("DEPARTMENT");
    static inline const QString divisionParent = QStringLiteral("DIVISION");

    InstitutionsService(std::shared_ptr<qm::api::ClassesApi> classes,
                        std::shared_ptr<qm::api::DepartmentsApi> departments,
                        std::shared_ptr<qm::api::DivisionsApi> divisions,
                        std::shared_ptr<qm::api::InstitutionsApi> institutions);

    // --- Reads
    [[nodiscard]] QCoro::Task<std::vector<qm::api::InstitutionDto>> listMine();
    [[nodiscard]] QCoro::Task<qm::api::InstitutionDto> get(QString institutionId);
    [[nodiscard]] QCoro::Task<qm::api::InstitutionAdministratorsDto> administrators(QString institutionId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ClassDetailDto>>
    classesOfInstitution(QString institutionId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::DivisionDto>> divisions(QString institutionId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::DepartmentDto>>
    departmentsOfInstitution(QString institutionId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::DepartmentDto>> departmentsOfDivision(QString divisionId);
    [[nodiscard]] QCoro::Task<qm::api::ClassDetailDto> classDetail(QString classId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::CourseGroupSummary>> courseGroups(QString classId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::TutorAssignmentDto>> tutors(QString classId,
                                                                               QString courseGroupId);

    // --- Changes
    [[nodiscard]] QCoro::Task<qm::api::InstitutionDto>
    create(QString centreType, QString name, std::optional<QString> locationState = std::nullopt);
    [[nodiscard]] QCoro::Task<qm::api::DivisionDto> createDivision(QString institutionId, QString name);
    [[nodiscard]] QCoro::Task<qm::api::DepartmentDto> createDepartmentUnderDivision(QString divisionId,
                                                                                    QString name);
    // Posts under the department, the division or else the institution named by the parent.
    [[nodiscard]] QCoro::Task<qm::api::ClassDetailDto> createClass(NewClass klass);
    [[nodiscard]] QCoro::Task<qm::api::ClassDetailDto>
    updateClass(QString classId, std::optional<QString> status, ClassChange change = {});
    [[nodiscard]] QCoro::Task<> deleteClass(QString classId);
    [[nodiscard]] QCoro::Task<> appointAdministrator(QString institutionId, QString email);
    [[nodiscard]] QCoro::Task<qm::api::InstitutionAdministratorsDto>
    removeAdministrator(QString institutionId, QString userId);
    [[nodiscard]] QCoro::Task<qm::api::ClassCoordinatorDto> appointClassCoordinator(QString classId,
                                                                                    QString userId);
    [[nodiscard]] QCoro::Task<> removeClassCoordinator(QString classId);
    [[nodiscard]] QCoro::Task<> stepDownAsClassCoordinator(QString classId);
    [[nodiscard]] QCoro::Task<> setClassElections(QString classId, bool allowed);
    [[nodiscard]] QCoro::Task<> setCourseElections(QString classId, QString courseGroupId, bool allowed);
    [[nodiscard]] QCoro::Task<qm::api::TutorAssignmentDto> assignTutor(QString classId, QString courseGroupId,
                                                                       QString userId);
    [[nodiscard]] QCoro::Task<> unassignTutor(QString classId, QString courseGroupId, QString assignmentId);

private:
    std::shared_ptr<qm::api::InstitutionsApi> _institutions;
    std::shared_ptr<qm::api::DivisionsApi> _divisions;
    std::shared_ptr<qm::api::DepartmentsApi> _departments;
    std::shared_ptr<qm::api::ClassesApi> _classes;
};

} // namespace qm
