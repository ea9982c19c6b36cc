#include "app/features/wallet/controllers/wallet_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/http/secure_address.h"
#include "app/core/organisation/money/wallet_service.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/platform/url_launcher_adapter.h"
#include "format/qm_format.h"
#include "platform/state/registry.h"

#include <QUrl>

namespace qm {

namespace {

QCoro::Task<bool> walletcOpen(std::shared_ptr<UrlLauncherAdapter> launcher, QString address)
{
    co_return co_await launcher->openExternal(std::move(address));
}

// Only a checkout page on https with a host is handed to the browser.
bool walletcIsCheckout(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && isSecureAddress(url, /*allowLoopbackHttp=*/false);
}

} // namespace

WalletController::Deps WalletController::Deps::fromRegistry(ServiceRegistry& registry, QString spaceId)
{
    Deps deps;
    deps.spaceId = std::move(spaceId);
    const auto wallet = registry.find<WalletService>();
    deps.balance = [wallet](QString space) { return wallet->balance(std::move(space)); };
    deps.startTopUp = [wallet](QString space, qint64 amount) {
        return wallet->startTopUp(std::move(space), amount);
    };
    const auto spaces = registry.findOrNull<SpaceService>();
    if (spaces) deps.personalSpace = [spaces] { return spaces->personalSpace(); };
    // A registered opener (tests), else the system's.
    std::shared_ptr<UrlLauncherAdapter> launcher = registry.findOrNull<UrlLauncherAdapter>();
    if (!launcher) launcher = std::make_shared<UrlLauncherAdapter>();
    deps.openExternal = [launcher](QString address) { return walletcOpen(launcher, std::move(address)); };
    return deps;
}

const std::vector<qint64>& WalletController::packs()
{
    static const std::vector<qint64> amounts{100000, 250000, 500000, 1000000};
    return amounts;
}

QString WalletController::packLabel(qint64 amountMinor)
{
    return QStringLiteral("\u20A6") + QString::number(amountMinor / 100);
}

QString WalletController::formatBalance(qint64 minor)
{
    return QStringLiteral("\u20A6") + formatMinorUnits(minor);
}

WalletController::WalletController(Deps deps) : _deps(std::move(deps))
{
    if (!_deps.spaceId.isEmpty()) spaceId.set(_deps.spaceId);
}

void WalletController::onInit() { reload(); }

Job<> WalletController::loadBalance()
{
    const quint64 mine = ++_loads;
    loading.set(true);
    error.set(std::nullopt);
    std::optional<QString> space = spaceId.peek();
    std::optional<qm::api::WalletBalance> answer;
    std::optional<QString> failure;
    try {
        if (!space) {
            if (!_deps.personalSpace) throw std::runtime_error("no space service");
            auto personal = _deps.personalSpace();
            const qm::api::SpaceDetail found = co_await std::move(personal);
            if (!found.id || found.id->isEmpty()) throw std::runtime_error("the personal space has no id");
            space = *found.id;
        }
        auto balance = _deps.balance(*space);
        answer = co_await std::move(balance);
    } catch (const ServiceStateError& why) {
        failure = QString::fromUtf8(why.what()); // "No space found for the current user."
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    if (mine != _loads) co_return; // a newer load owns the card
    if (space && !spaceId.peek()) spaceId.set(space);
    if (failure) {
        error.set(failure);
    } else {
        balanceMinor.set(answer ? answer->balanceMinor.value_or(0) : 0);
    }
    loading.set(false);
}

Job<> WalletController::startTopUp(qint64 amountMinor)
{
    const std::optional<QString> space = spaceId.peek();
    if (toppingUp.peek() || !space) co_return;
    toppingUp.set(true);
    topUpError.set(std::nullopt);
    try {
        auto start = _deps.startTopUp(*space, amountMinor);
        const std::optional<qm::api::TopUpInitResponse> answer = co_await std::move(start);
        const QString address = answer ? answer->authorizationUrl.value_or(QString()) : QString();
        if (address.isEmpty() || !walletcIsCheckout(address)) {
            topUpError.set(checkoutFailed);
        } else {
            auto open = _deps.openExternal(address);
            const bool opened = co_await std::move(open);
            if (opened)
                awaitingPayment.set(true);
            else
                topUpError.set(checkoutNotOpened);
        }
    } catch (...) {
        topUpError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    toppingUp.set(false);
}

Job<> WalletController::refreshAfterPayment()
{
    awaitingPayment.set(false);
    co_await loadBalance();
}

} // namespace qm
