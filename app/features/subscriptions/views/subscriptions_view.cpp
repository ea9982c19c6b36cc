#include "app/features/subscriptions/views/subscriptions_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/screen/retry_state.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/subscriptions/controllers/subscriptions_controller.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "widgets/cost_text.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kUsageSpinnerSize = 20;
constexpr qreal kUsageSpinnerStroke = 2;

QWidget* subscriptionRow(const qm::api::SubscriptionDto& s, SubscriptionsController* c,
                         std::weak_ptr<SubscriptionsController> weak)
{
    const QString id = s.id.value_or(QString());
    auto* plan = spacesText(SubscriptionsController::planName(s), spacesStyle::titleSmall());
    auto* status = spacesText(SubscriptionsController::statusLine(s), spacesStyle::bodySmallSecondary());
    status->setObjectName(QStringLiteral("subscription-status-") + id);
    auto* row = new QWidget;
    QBoxLayout* layout =
        layout::Row{layout::Grow{layout::Column{plan, status}.spacing(Space::xs).widget(), 1}}
            .spacing(Space::s)
            .attachTo(row);
    if (SubscriptionsController::canCancel(s)) {
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"),
                           [weak, s] {
                               if (auto held = weak.lock()) held->cancel(s);
                           },
                           QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("subscription-cancel-") + id);
        bindProperty(cancel, &QMButton::setBusy, [c, id] { return c->cancellingId() == id; });
        bindEnabled(cancel, [c] { return !c->cancellingId().has_value(); });
        layout->addWidget(cancel, 0, Qt::AlignVCenter);
    }
    auto* card = spacesCard(row);
    card->setObjectName(QStringLiteral("subscription-") + id);
    return card;
}

} // namespace

SubscriptionsView::SubscriptionsView(const RouteContext& route, QWidget* parent)
    : SubscriptionsView(findController<SubscriptionsController>(route), parent)
{}

SubscriptionsView::SubscriptionsView(std::shared_ptr<SubscriptionsController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("subscriptionsView"));
    SubscriptionsController* c = _controller.get();
    std::weak_ptr<SubscriptionsController> weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->reload();
    };
    auto* frame = new ScreenPage(QStringLiteral("subscriptions"), {.title = QStringLiteral("Subscription"), .refresh = reload}, this);
    QVBoxLayout* list = frame->column();
    // 1. AI usage.
    {
        auto* icon =
            new QMIconView(QMIconKind::sparkle, 24, [](const AppTheme& t) { return accentColor(t); });
        auto* title = spacesText(QStringLiteral("AI usage"), spacesStyle::titleSmall());
        auto* count = spacesText(QString(), spacesStyle::bodySmallSecondary());
        count->setObjectName(QStringLiteral("ai-usage-count"));
        bindText(count, [c] {
            return SubscriptionsController::generationsText(c->aiUsage() ? c->aiUsage()->sessionCount : 0);
        });
        auto* costHolder = new QWidget;
        auto* costLayout = new QVBoxLayout(costHolder);
        costLayout->setContentsMargins(0, 0, 0, 0);
        autorun(costHolder, [c, costLayout] {
            const std::optional<qint64> cost =
                c->aiUsage() ? std::optional<qint64>(c->aiUsage()->totalCostMinor) : std::nullopt;
            spacesClear(costLayout);
            auto* text = new CostText(cost, [](const AppTheme& t) { return t.textTheme.titleMedium; });
            text->setObjectName(QStringLiteral("ai-usage-cost"));
            costLayout->addWidget(text);
        });
        auto* spinner = new QMSpinner(kUsageSpinnerSize, kUsageSpinnerStroke);
        spinner->setObjectName(QStringLiteral("ai-usage-spinner"));
        bindVisible(spinner, c->refreshingUsage);
        auto* refresh = new QMIconButton(QMIconKind::refresh, QStringLiteral("Refresh usage"));
        refresh->setObjectName(QStringLiteral("ai-usage-refresh"));
        QObject::connect(refresh, &QAbstractButton::clicked, refresh, [weak] {
            if (auto held = weak.lock()) held->refreshUsage();
        });
        bindVisible(refresh, [c] { return !c->refreshingUsage(); });
        auto* card = spacesCard(
            layout::Row{icon, layout::Grow{layout::Column{title, count}.spacing(Space::xs).widget(), 1},
                        costHolder, spinner, refresh}
                .spacing(Space::m)
                .widget());
        card->setObjectName(QStringLiteral("ai-usage"));
        auto* holder = layout::Column{card, layout::Gap{Space::s}}.spacing(Space::none).widget();
        bindVisible(holder, [c] { return c->aiUsage().has_value(); });
        list->addWidget(holder);
    }
    // 2. The subscriptions.
    auto* rows = bindList(
        c->subscriptions,
        ListRows<qm::api::SubscriptionDto>{
            .key =
                [](const qm::api::SubscriptionDto& s) {
                    QString key = s.id.value_or(QString());
                    key += u'|';
                    key += SubscriptionsController::statusLine(s);
                    return key;
                },
            .create = [c, weak](const qm::api::SubscriptionDto& s) { return subscriptionRow(s, c, weak); },
        });
    rows->rowLayout()->setSpacing(px(kSpacesCardGap));
    list->addWidget(rows);
    auto* none = new QMEmptyState(QStringLiteral("You have no active subscription."), QMIconKind::premiumBadge);
    none->setObjectName(QStringLiteral("subscriptions-none"));
    bindVisible(none, [c] { return c->subscriptions().empty(); });
    list->addWidget(none);
    list->addSpacing(px(kSpacesSectionGap) - px(kSpacesCardGap));
    // 3. Subscribing.
    auto* checkoutError = spacesText(QString(), spacesStyle::errorSmall());
    checkoutError->setObjectName(QStringLiteral("subscriptions-checkout-error"));
    bindText(checkoutError, [c] { return c->checkoutError().value_or(QString()); });
    bindVisible(checkoutError, [c] { return c->checkoutError().has_value(); });
    list->addWidget(checkoutError);
    auto* subscribe = new QMButton(QStringLiteral("Subscribe"), [weak] {
        if (auto held = weak.lock()) held->subscribe();
    });
    subscribe->setObjectName(QStringLiteral("subscriptions-subscribe"));
    subscribe->setFullWidth(true);
    bindProperty(subscribe, &QMButton::setBusy, [c] { return c->subscribing(); });
    bindEnabled(subscribe, [c] { return c->canSubscribe() && !c->subscribing(); });
    list->addWidget(subscribe);
    // A second subscription is not started beside a running one: say why the button is off.
    auto* off = spacesText(QStringLiteral("You already have an active subscription."),
                           spacesStyle::bodySmallSecondary());
    off->setObjectName(QStringLiteral("subscriptions-subscribe-off"));
    off->setAlignment(Qt::AlignHCenter);
    bindVisible(off, [c] { return c->loaded() && !c->canSubscribe(); });
    list->addWidget(off);
    auto* explainer = spacesText(QStringLiteral("Opens Paystack checkout in your browser. Your subscription "
                                                "activates automatically once payment is confirmed."),
                                                spacesStyle::bodySmallSecondary());
    explainer->setObjectName(QStringLiteral("subscriptions-explainer"));
    explainer->setAlignment(Qt::AlignHCenter);
    // What pressing "Subscribe" does, said only while it can be pressed.
    bindVisible(explainer, [c] { return !c->loaded() || c->canSubscribe(); });
    list->addWidget(explainer);
    list->addStretch(1);

    frame->bindState([c] {
        if (c->loading() && !c->loaded()) return ScreenState::loading();
        if (c->error() && c->subscriptions().empty()) return ScreenState::failed(c->error().value_or(QString()));
        return ScreenState::content();
    });
    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm
