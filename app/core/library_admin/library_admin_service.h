#pragma once
// LibraryAdminService: the staff's side of the shared content library over AdminApi: searching
// the library courses, creating a library course and keeping its curators. Nothing is kept,
// nothing is caught, texts are sent as given.
//
//   auto library = registry.find<qm::LibraryAdminService>();
//   auto page = co_await library->listCourses(50, QStringLiteral("mech"));   // first page only
//   qm::api::LibraryDto made = co_await library->create(QStringLiteral("Mechanics"));
//   co_await library->addCuratorById(*made.librarySpaceId, userId);
//
// A course search answered without a body is an empty page of the asked size; a model answer
// without a body fails with an ApiException. UI thread only.
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/model/api_v1_admin_library_courses_get200_response.h"
#include "quillmere_api_client/model/library_curator_dto.h"
#include "quillmere_api_client/model/library_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class LibraryAdminService
{
public:
    explicit LibraryAdminService(std::shared_ptr<qm::api::AdminApi> api);

    // GET "/api/v1/admin/library/courses": page 0 of `size` courses, "q" only when given.
    [[nodiscard]] QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
    listCourses(qint64 size, std::optional<QString> q = std::nullopt);
    // A new library course; an absent description or discipline is left out of the request.
    [[nodiscard]] QCoro::Task<qm::api::LibraryDto> create(QString name,
                                                          std::optional<QString> description = std::nullopt,
                                                          std::optional<QString> disciplineId = std::nullopt);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::LibraryCuratorDto>> listCurators(QString librarySpaceId);
    // Adds a curator by user id (never by address).
    [[nodiscard]] QCoro::Task<qm::api::LibraryCuratorDto> addCuratorById(QString librarySpaceId,
                                                                         QString userId);
    [[nodiscard]] QCoro::Task<> removeCurator(QString librarySpaceId, QString userId);

private:
    std::shared_ptr<qm::api::AdminApi> _api;
};

} // namespace qm
