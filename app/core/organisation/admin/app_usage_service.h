#pragma once
// AppUsageService: the app usage report of the platform or of one class, and the paged list of
// classes with their usage, a thin layer over AdminApi.
//
//   auto usage = registry.find<qm::AppUsageService>();
//   qm::api::AppUsageReportDto all = co_await usage->report(std::nullopt);
//   qm::api::AppUsageClassPageDto page = co_await usage->classes(0, searchText);  // q trimmed
//
// UI thread only.
#include "quillmere_api_client/api/admin_api.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qm {

class AppUsageService
{
public:
    static constexpr qint64 classPageSize = 20;

    explicit AppUsageService(std::shared_ptr<qm::api::AdminApi> api);

    [[nodiscard]] QCoro::Task<qm::api::AppUsageReportDto> report(std::optional<QString> classId);
    // `q` trimmed, left out when blank.
    [[nodiscard]] QCoro::Task<qm::api::AppUsageClassPageDto> classes(qint64 page, std::optional<QString> q);

private:
    std::shared_ptr<qm::api::AdminApi> _api;
};

} // namespace qm
