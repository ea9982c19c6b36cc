#pragma once
// FxService: naira per US dollar for every money text. 1500.0 until GET "/api/v1/ai-pricing-info"
// has given an "fxNgnPerUsd" above 0; loaded at most once per process, tried again on the next
// call after a failure. ensureLoaded never fails.
//
//   auto fx = registry.find<qm::FxService>();
//   qm::detach(fx->ensureLoaded(), lcMoney());
//   qm::autorun(lifetime, [&] { label->setText(format(kobo, fx->ngnPerUsd().value())); });
//   qm::CostText::rateSourceLookup = [weak] { ... held->rateSource() };  // at start-up, held weakly
//
// Kept across sign-out. UI thread only; the service must outlive its calls.
#include "platform/state/rx.h"
#include "quillmere_api_client/src/transport.h"
#include "widgets/cost_text.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace qm {

class FxService;

// CostText's view of the service.
class FxServiceRateSource : public FxRateSource
{
public:
    explicit FxServiceRateSource(FxService& service) : _service(service) {}
    double rate() const override;
    void ensureLoaded() override;
    void announce(double rate) { Q_EMIT rateChanged(rate); }

private:
    FxService& _service;
};

class FxService
{
public:
    static constexpr double fallbackNgnPerUsd = 1500.0;

    explicit FxService(std::shared_ptr<qm::api::Transport> transport);
    FxService(const FxService&) = delete;
    FxService& operator=(const FxService&) = delete;

    Rx<double>& ngnPerUsd() { return _ngnPerUsd; }
    [[nodiscard]] QCoro::Task<> ensureLoaded();
    FxRateSource* rateSource() { return &_rateSource; }

private:
    std::shared_ptr<qm::api::Transport> _transport;
    Rx<double> _ngnPerUsd{fallbackNgnPerUsd};
    bool _loaded = false;
    FxServiceRateSource _rateSource{*this};
};

} // namespace qm
