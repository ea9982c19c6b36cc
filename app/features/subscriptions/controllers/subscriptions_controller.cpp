#include "app/features/subscriptions/controllers/subscriptions_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/http/secure_address.h"
#include "app/core/platform/url_launcher_adapter.h"
#include "app/core/widgets/value_words.h"
#include "format/qm_format.h"
#include "platform/state/registry.h"

#include <QUrl>

namespace qm {

namespace {

QCoro::Task<std::vector<qm::api::SubscriptionDto>>
subscriptionscList(std::shared_ptr<PaymentsService> payments)
{
    DecodedPage<qm::api::SubscriptionDto> page = co_await payments->listSubscriptions();
    co_return std::move(page.items);
}

QCoro::Task<bool> subscriptionscOpen(std::shared_ptr<UrlLauncherAdapter> launcher, QString address)
{
    co_return co_await launcher->openExternal(std::move(address));
}

bool subscriptionscIsCheckout(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && isSecureAddress(url, /*allowLoopbackHttp=*/false);
}

} // namespace

SubscriptionsController::Deps SubscriptionsController::Deps::fromRegistry(ServiceRegistry& registry)
{
    Deps deps;
    const auto payments = registry.find<PaymentsService>();
    deps.list = [payments] { return subscriptionscList(payments); };
    deps.checkout = [payments] { return payments->initCheckout(); };
    deps.cancel = [payments](QString id) { return payments->cancelSubscription(std::move(id)); };
    deps.aiUsage = [payments] { return payments->fetchAiUsage(); };
    std::shared_ptr<UrlLauncherAdapter> launcher = registry.findOrNull<UrlLauncherAdapter>();
    if (!launcher) launcher = std::make_shared<UrlLauncherAdapter>();
    deps.openExternal = [launcher](QString address) {
        return subscriptionscOpen(launcher, std::move(address));
    };
    return deps;
}

SubscriptionsController::SubscriptionsController(Deps deps) : _deps(std::move(deps)) {}

void SubscriptionsController::onInit() { reload(); }

bool SubscriptionsController::canSubscribe() const
{
    if (!loaded.value()) return false;
    for (const auto& s : subscriptions.value())
        if (s.status == qm::api::SubscriptionDtoStatusEnum::ACTIVE ||
            s.status == qm::api::SubscriptionDtoStatusEnum::TRIALING)
            return false;
    return true;
}

bool SubscriptionsController::canCancel(const qm::api::SubscriptionDto& s)
{
    return s.status == qm::api::SubscriptionDtoStatusEnum::ACTIVE && s.cancelAtPeriodEnd != true;
}

QString SubscriptionsController::planName(const qm::api::SubscriptionDto& s)
{
    return words(subscriptionPlanWords(), s.planCode);
}

QString SubscriptionsController::statusLine(const qm::api::SubscriptionDto& s)
{
    QStringList parts;
    if (s.status) parts << words(subscriptionStatusWords(), s.status);
    if (s.provider) parts << words(paymentProviderWords(), s.provider);
    if (s.cancelAtPeriodEnd == true) parts << QStringLiteral("cancels at period end");
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString SubscriptionsController::generationsText(qint64 count)
{
    return formatCount(count, QStringLiteral("generation"));
}

Job<> SubscriptionsController::load()
{
    const quint64 mine = ++_loads;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto listing = _deps.list();
        std::vector<qm::api::SubscriptionDto> list = co_await std::move(listing);
        if (mine != _loads) co_return;
        subscriptions.set(std::move(list));
        loaded.set(true);
    } catch (...) {
        if (mine != _loads) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
    co_await refreshAiUsage();
}

Job<> SubscriptionsController::refreshAiUsage()
{
    if (!_deps.aiUsage) co_return;
    const quint64 mine = ++_usageLoads;
    refreshingUsage.set(true);
    std::optional<AiUsage> usage;
    try {
        auto reading = _deps.aiUsage();
        usage = co_await std::move(reading);
    } catch (...) {
        // The card keeps its last figures.
    }
    if (mine != _usageLoads) co_return;
    if (usage) aiUsage.set(usage);
    refreshingUsage.set(false);
}

Job<> SubscriptionsController::subscribeJob()
{
    if (subscribing.peek() || !canSubscribe()) co_return;
    subscribing.set(true);
    checkoutError.set(std::nullopt);
    try {
        auto starting = _deps.checkout();
        const qm::api::CheckoutInitResponse answer = co_await std::move(starting);
        const QString address = answer.authorizationUrl.value_or(QString());
        if (address.isEmpty() || !subscriptionscIsCheckout(address)) {
            checkoutError.set(noCheckoutLink);
        } else {
            auto opening = _deps.openExternal(address);
            if (!co_await std::move(opening)) checkoutError.set(checkoutNotOpened);
        }
    } catch (...) {
        checkoutError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    subscribing.set(false);
}

Job<> SubscriptionsController::cancelJob(qm::api::SubscriptionDto subscription)
{
    if (!subscription.id || cancellingId.peek()) co_return;
    cancellingId.set(subscription.id);
    bool done = false;
    try {
        auto cancelling = _deps.cancel(*subscription.id);
        co_await std::move(cancelling);
        done = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (done) co_await load();
    cancellingId.set(std::nullopt);
}

} // namespace qm
