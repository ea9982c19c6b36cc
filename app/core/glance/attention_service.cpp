#include "app/core/glance/attention_service.h"

#include "quillmere_api_client/src/api_exceptions.h"

namespace qm {

namespace {

constexpr int kNoAttention = 404;

} // namespace

AttentionService::AttentionService(std::shared_ptr<qm::api::AttentionApi> api) : _api(std::move(api)) {}

QCoro::Task<std::optional<AttentionSnapshot>> AttentionService::fetch()
{
    const auto api = _api;
    std::optional<qm::api::AttentionDto> body;
    try {
        auto answer = co_await api->apiV1MeAttentionGet();
        body = std::move(answer.value);
    } catch (const qm::api::ApiException& error) {
        if (error.statusCode() != kNoAttention) throw;
    }
    if (!body) co_return std::nullopt;
    std::optional<AttentionSnapshot> snapshot = AttentionSnapshot::fromDto(*body);
    co_return snapshot;
}

} // namespace qm
