#pragma once
// DisciplineAdminService: the staff's tree of disciplines over AdminApi: reading, creating,
// renaming and deleting disciplines, and the library courses and exam programmes attached to
// one. Nothing is kept, nothing is caught, texts are sent as given.
//
//   auto disciplines = registry.find<qm::DisciplineAdminService>();
//   auto roots = co_await disciplines->list(std::nullopt);          // first 100 top-level ones
//   auto made = co_await disciplines->create(QStringLiteral("Physics"), parentId);
//   co_await disciplines->attachLibraryCourse(*made.disciplineId, libraryCourseId);
//   std::vector<qm::ProgrammeAdminSummary> programmes = co_await disciplines->programmesUnder(id);
//
// Every list is the first page of 100. A page answered without a body is an empty page of
// size 100; a model answer without a body fails with an ApiException. UI thread only.
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/model/api_v1_admin_disciplines_get200_response.h"
#include "quillmere_api_client/model/api_v1_admin_library_courses_get200_response.h"
#include "quillmere_api_client/model/discipline_dto.h"
#include "quillmere_api_client/model/discipline_tree_node_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class DisciplineAdminService
{
public:
    static constexpr qint64 listPageSize = 100;

    explicit DisciplineAdminService(std::shared_ptr<qm::api::AdminApi> api);

    [[nodiscard]] QCoro::Task<std::vector<qm::api::DisciplineTreeNodeDto>> tree();
    // The disciplines under `parentId`, or the top-level ones without it.
    [[nodiscard]] QCoro::Task<qm::api::ApiV1AdminDisciplinesGet200Response>
    list(std::optional<QString> parentId);
    [[nodiscard]] QCoro::Task<qm::api::DisciplineDto> get(QString disciplineId);
    // A top-level discipline without a parent.
    [[nodiscard]] QCoro::Task<qm::api::DisciplineDto>
    create(QString name, std::optional<QString> parentDisciplineId = std::nullopt);
    [[nodiscard]] QCoro::Task<qm::api::DisciplineDto> rename(QString disciplineId, QString name);
    [[nodiscard]] QCoro::Task<> delete_(QString disciplineId);

    [[nodiscard]] QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
    libraryCoursesUnder(QString disciplineId);
    [[nodiscard]] QCoro::Task<> attachLibraryCourse(QString disciplineId, QString libraryCourseId);
    [[nodiscard]] QCoro::Task<> detachLibraryCourse(QString disciplineId, QString libraryCourseId);

    // One summary per programme of the page, in order.
    [[nodiscard]] QCoro::Task<std::vector<ProgrammeAdminSummary>> programmesUnder(QString disciplineId);
    [[nodiscard]] QCoro::Task<> attachProgramme(QString disciplineId, QString programmeId);
    [[nodiscard]] QCoro::Task<> detachProgramme(QString disciplineId, QString programmeId);

private:
    std::shared_ptr<qm::api::AdminApi> _api;
};

} // namespace qm
