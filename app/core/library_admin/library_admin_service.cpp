#include "app/core/library_admin/library_admin_service.h"

#include "app/core/library_admin/library_pages.h"
#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

LibraryAdminService::LibraryAdminService(std::shared_ptr<qm::api::AdminApi> api) : _api(std::move(api)) {}

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
LibraryAdminService::listCourses(qint64 size, std::optional<QString> q)
{
    const auto answer = co_await _api->apiV1AdminLibraryCoursesGet(size, qint64(0), std::move(q));
    co_return pageOrEmpty(answer.value, size);
}

QCoro::Task<qm::api::LibraryDto> LibraryAdminService::create(QString name, std::optional<QString> description,
                                                             std::optional<QString> disciplineId)
{
    qm::api::CreateLibraryRequest body;
    body.name = std::move(name);
    body.description = std::move(description);
    body.disciplineId = std::move(disciplineId);
    const auto answer = co_await _api->apiV1AdminLibraryPost(std::move(body));
    co_return requiredBody(answer, "library");
}

QCoro::Task<std::vector<qm::api::LibraryCuratorDto>> LibraryAdminService::listCurators(QString librarySpaceId)
{
    const auto answer = co_await _api->apiV1AdminLibraryLibrarySpaceIdCuratorsGet(std::move(librarySpaceId));
    co_return listBody(answer);
}

QCoro::Task<qm::api::LibraryCuratorDto> LibraryAdminService::addCuratorById(QString librarySpaceId,
                                                                            QString userId)
{
    qm::api::AddLibraryCuratorRequest body;
    body.userId = std::move(userId);
    const auto answer = co_await _api->apiV1AdminLibraryLibrarySpaceIdCuratorsPost(std::move(librarySpaceId),
                                                                                   std::move(body));
    co_return requiredBody(answer, "library curator");
}

QCoro::Task<> LibraryAdminService::removeCurator(QString librarySpaceId, QString userId)
{
    co_await _api->apiV1AdminLibraryLibrarySpaceIdCuratorsUserIdDelete(std::move(librarySpaceId),
                                                                       std::move(userId));
}

} // namespace qm
