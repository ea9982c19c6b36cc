#include "app/core/notifications/push_service.h"

namespace qm {

namespace push_service_internal {

QCoro::Task<> stopPush(std::weak_ptr<PushService> push)
{
    if (const auto alive = push.lock()) co_await alive->stop();
}

} // namespace push_service_internal

PushService::PushService() = default;
PushService::~PushService() = default;

void PushService::start() {}

QCoro::Task<> PushService::stop()
{
    _token.reset();
    co_return;
}

void PushService::onClose() { _token.reset(); }

std::shared_ptr<SignOutStep> PushService::signOutStep(std::shared_ptr<PushService> push)
{
    std::weak_ptr<PushService> weak = push;
    return std::make_shared<SignOutCall>(
        [weak](std::optional<QString>) { return push_service_internal::stopPush(weak); });
}

} // namespace qm
