#include "app/core/organisation/admin/app_usage_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

AppUsageService::AppUsageService(std::shared_ptr<qm::api::AdminApi> api) : _api(std::move(api)) {}

QCoro::Task<qm::api::AppUsageReportDto> AppUsageService::report(std::optional<QString> classId)
{
    const auto answer = co_await _api->appUsageReport(std::move(classId));
    co_return requiredBody(answer, "usage report");
}

QCoro::Task<qm::api::AppUsageClassPageDto> AppUsageService::classes(qint64 page, std::optional<QString> q)
{
    const auto answer = co_await _api->appUsageClasses(page, trimmedOrNothing(q), classPageSize);
    co_return requiredBody(answer, "usage classes");
}

} // namespace qm
