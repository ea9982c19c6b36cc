#include "app/core/glance/glance_service.h"

#include "platform/state/clock.h"
#include "quillmere_api_client/src/api_exceptions.h"

namespace qm {

namespace {

constexpr int kNoGlance = 404;

} // namespace

GlanceService::GlanceService(std::shared_ptr<qm::api::GlanceApi> api, Clock* clock)
    : _api(std::move(api)), _clock(clock)
{}

QCoro::Task<std::optional<GlanceSnapshot>> GlanceService::fetch()
{
    const auto api = _api;
    Clock* const clock = _clock ? _clock : &Clock::instance();
    std::optional<qm::api::GlanceDto> body;
    try {
        auto answer = co_await api->apiV1MeGlanceGet();
        body = std::move(answer.value);
    } catch (const qm::api::ApiException& error) {
        if (error.statusCode() != kNoGlance) throw;
    }
    if (!body) co_return std::nullopt;
    std::optional<GlanceSnapshot> snapshot = GlanceSnapshot::fromDto(*body, *clock);
    co_return snapshot;
}

} // namespace qm
