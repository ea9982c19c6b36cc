#pragma once
// GlanceService: fetches the signed-in user's glance (GET /api/v1/me/glance, bearer) and turns it
// into a GlanceSnapshot. An answer with the status 404, or without a body, means that there is
// no glance for this user and gives none; every other failure reaches the caller as the HTTP
// client's ApiException.
//
//   std::optional<GlanceSnapshot> s = co_await glance->fetch();
//
// Stateless apart from the API group; overlapping calls are fine.
#include "app/core/glance/glance_snapshot.h"
#include "quillmere_api_client/api/glance_api.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace qm {

class Clock;

class GlanceService
{
public:
    // `clock` supplies the current time for moments missing from the answer; none: the process
    // clock. It must outlive the service.
    explicit GlanceService(std::shared_ptr<qm::api::GlanceApi> api, Clock* clock = nullptr);
    virtual ~GlanceService() = default;

    [[nodiscard]] virtual QCoro::Task<std::optional<GlanceSnapshot>> fetch();

    const std::shared_ptr<qm::api::GlanceApi>& api() const { return _api; }

private:
    std::shared_ptr<qm::api::GlanceApi> _api;
    Clock* _clock;
};

} // namespace qm
