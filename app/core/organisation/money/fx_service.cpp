#include "app/core/organisation/money/fx_service.h"

#include "app/core/organisation/direct_requests.h"
#include "platform/state/async.h"

#include <QLoggingCategory>

#include <utility>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcFx, "qm.core.fx", QtWarningMsg)

QString fxPricingPath() { return directPath({QStringLiteral("ai-pricing-info")}); }

} // namespace

double FxServiceRateSource::rate() const { return _service.ngnPerUsd().peek(); }

void FxServiceRateSource::ensureLoaded()
{
    detach(_service.ensureLoaded(), lcFx(), QStringLiteral("load the exchange rate"));
}

FxService::FxService(std::shared_ptr<qm::api::Transport> transport) : _transport(std::move(transport)) {}

QCoro::Task<> FxService::ensureLoaded()
{
    if (_loaded) co_return;
    _loaded = true;
    try {
        const DirectObject answer = co_await sendDirect(_transport, QByteArray("GET"), fxPricingPath());
        const std::optional<double> rate = answer.number("fxNgnPerUsd");
        if (rate && *rate > 0 && *rate != _ngnPerUsd.peek()) {
            _ngnPerUsd.set(*rate);
            _rateSource.announce(*rate);
        }
    } catch (...) {
        _loaded = false;
    }
}

} // namespace qm
