#include "app/core/library_admin/discipline_admin_service.h"

#include "app/core/library_admin/library_pages.h"
#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

DisciplineAdminService::DisciplineAdminService(std::shared_ptr<qm::api::AdminApi> api) : _api(std::move(api))
{}

QCoro::Task<std::vector<qm::api::DisciplineTreeNodeDto>> DisciplineAdminService::tree()
{
    const auto answer = co_await _api->apiV1AdminDisciplinesTreeGet();
    co_return listBody(answer);
}

QCoro::Task<qm::api::ApiV1AdminDisciplinesGet200Response>
DisciplineAdminService::list(std::optional<QString> parentId)
{
    const auto answer = co_await _api->apiV1AdminDisciplinesGet(std::move(parentId), qint64(0), listPageSize);
    co_return pageOrEmpty(answer.value, listPageSize);
}

QCoro::Task<qm::api::DisciplineDto> DisciplineAdminService::get(QString disciplineId)
{
    const auto answer = co_await _api->apiV1AdminDisciplinesDisciplineIdGet(std::move(disciplineId));
    co_return requiredBody(answer, "discipline");
}

QCoro::Task<qm::api::DisciplineDto> DisciplineAdminService::create(QString name,
                                                                   std::optional<QString> parentDisciplineId)
{
    qm::api::CreateDisciplineRequest body;
    body.name = std::move(name);
    body.parentDisciplineId = std::move(parentDisciplineId);
    const auto answer = co_await _api->apiV1AdminDisciplinesPost(std::move(body));
    co_return requiredBody(answer, "discipline");
}

QCoro::Task<qm::api::DisciplineDto> DisciplineAdminService::rename(QString disciplineId, QString name)
{
    qm::api::UpdateDisciplineRequest body;
    body.name = std::move(name);
    const auto answer =
        co_await _api->apiV1AdminDisciplinesDisciplineIdPatch(std::move(disciplineId), std::move(body));
    co_return requiredBody(answer, "discipline");
}

QCoro::Task<> DisciplineAdminService::delete_(QString disciplineId)
{
    co_await _api->apiV1AdminDisciplinesDisciplineIdDelete(std::move(disciplineId));
}

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
DisciplineAdminService::libraryCoursesUnder(QString disciplineId)
{
    const auto answer = co_await _api->apiV1AdminDisciplinesDisciplineIdLibraryCoursesGet(
        std::move(disciplineId), qint64(0), listPageSize);
    co_return pageOrEmpty(answer.value, listPageSize);
}

QCoro::Task<> DisciplineAdminService::attachLibraryCourse(QString disciplineId, QString libraryCourseId)
{
    qm::api::AttachLibraryCourseRequest body;
    body.libraryCourseId = std::move(libraryCourseId);
    co_await _api->apiV1AdminDisciplinesDisciplineIdLibraryCoursesPost(std::move(disciplineId),
                                                                       std::move(body));
}

QCoro::Task<> DisciplineAdminService::detachLibraryCourse(QString disciplineId, QString libraryCourseId)
{
    co_await _api->apiV1AdminDisciplinesDisciplineIdLibraryCoursesLibraryCourseIdDelete(
        std::move(disciplineId), std::move(libraryCourseId));
}

QCoro::Task<std::vector<ProgrammeAdminSummary>> DisciplineAdminService::programmesUnder(QString disciplineId)
{
    const auto answer = co_await _api->apiV1AdminDisciplinesDisciplineIdProgrammesGet(
        std::move(disciplineId), qint64(0), listPageSize);
    std::vector<ProgrammeAdminSummary> summaries;
    const auto items = pageItems(answer.value);
    summaries.reserve(items.size());
    for (const auto& item : items)
        summaries.push_back(ProgrammeAdminSummary::fromDto(item));
    co_return summaries;
}

QCoro::Task<> DisciplineAdminService::attachProgramme(QString disciplineId, QString programmeId)
{
    qm::api::AttachProgrammeRequest body;
    body.programmeId = std::move(programmeId);
    co_await _api->apiV1AdminDisciplinesDisciplineIdProgrammesPost(std::move(disciplineId), std::move(body));
}

QCoro::Task<> DisciplineAdminService::detachProgramme(QString disciplineId, QString programmeId)
{
    co_await _api->apiV1AdminDisciplinesDisciplineIdProgrammesProgrammeIdDelete(std::move(disciplineId),
                                                                                std::move(programmeId));
}

} // namespace qm
