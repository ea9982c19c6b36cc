#pragma once
// AttentionService: fetches what waits for the user's attention (GET /api/v1/me/attention) and
// turns it into an AttentionSnapshot. An answer with the status 404, or without a body, gives
// none; every other failure reaches the caller as the HTTP client's ApiException. Its API group
// is made for it at start-up and not registered by itself.
//
//   std::optional<AttentionSnapshot> s = co_await attention->fetch();
#include "app/core/glance/attention_snapshot.h"
#include "quillmere_api_client/api/attention_api.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace qm {

class AttentionService
{
public:
    explicit AttentionService(std::shared_ptr<qm::api::AttentionApi> api);
    virtual ~AttentionService() = default;

    [[nodiscard]] virtual QCoro::Task<std::optional<AttentionSnapshot>> fetch();

    const std::shared_ptr<qm::api::AttentionApi>& api() const { return _api; }

private:
    std::shared_ptr<qm::api::AttentionApi> _api;
};

} // namespace qm
