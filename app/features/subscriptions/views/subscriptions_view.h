#pragma once
// SubscriptionsView: the page "/home/subscriptions", "Subscription": the AI usage card, one row
// per subscription with "Cancel" for an active one, "Subscribe" (Paystack checkout in the
// browser) and what happens after paying.
//
// Keys: "subscriptions-list", "subscriptions-refresh", "subscriptions-loading",
// "subscriptions-error", "subscriptions-retry", "subscriptions-none", "ai-usage",
// "ai-usage-count", "ai-usage-cost", "ai-usage-refresh", "ai-usage-spinner", "subscription-<id>",
// "subscription-status-<id>", "subscription-cancel-<id>", "subscriptions-checkout-error",
// "subscriptions-subscribe".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class SubscriptionsController;

class SubscriptionsView : public QWidget
{
    Q_OBJECT
public:
    explicit SubscriptionsView(const RouteContext& route, QWidget* parent = nullptr);
    explicit SubscriptionsView(std::shared_ptr<SubscriptionsController> controller,
                               QWidget* parent = nullptr);

private:
    std::shared_ptr<SubscriptionsController> _controller;
};

} // namespace qm
