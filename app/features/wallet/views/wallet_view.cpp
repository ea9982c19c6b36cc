#include "app/features/wallet/views/wallet_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/wallet/controllers/wallet_controller.h"
#include "platform/state/binding.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_spinner.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr Space kWalletLineGap = Space::xs;
constexpr Space kWalletBlockGap = Space::s;
constexpr Space kWalletSpinnerGap = Space::m;
constexpr int kWalletSpinnerSize = 24;
} // namespace

WalletView::WalletView(const RouteContext& route, QWidget* parent)
    : WalletView(findController<WalletController>(route), parent)
{}

WalletView::WalletView(std::shared_ptr<WalletController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("walletView"));
    WalletController* c = _controller.get();
    std::weak_ptr<WalletController> weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->reload();
    };
    auto* frame = new ScreenPage(QStringLiteral("wallet"), {.title = QStringLiteral("Credits"), .refresh = reload}, this);
    QVBoxLayout* list = frame->column();

    // 1. The balance.
    {
        auto* spinner = new QMSpinner(kWalletSpinnerSize);
        spinner->setObjectName(QStringLiteral("wallet-balance-spinner"));
        auto* spinnerRow =
            layout::Column{layout::Gap{kWalletSpinnerGap}, layout::Align{spinner, Qt::AlignCenter},
                           layout::Gap{kWalletSpinnerGap}}
                .spacing(Space::none)
                .widget();
        bindVisible(spinnerRow, c->loading);

        auto* errorText = spacesText(QString(), spacesStyle::errorMedium());
        errorText->setObjectName(QStringLiteral("wallet-balance-error"));
        bindText(errorText, [c] { return c->error().value_or(QString()); });
        auto* retry = new QMButton(QStringLiteral("Try again"), reload, QMButtonVariant::text);
        retry->setObjectName(QStringLiteral("wallet-retry"));
        auto* errorBlock =
            layout::Column{errorText, layout::Align{retry, Qt::AlignLeft}}.spacing(kWalletBlockGap).widget();
        bindVisible(errorBlock, [c] { return !c->loading() && c->error().has_value(); });

        auto* caption = spacesText(QStringLiteral("Balance"), spacesStyle::labelLarge());
        auto* amount = spacesText(QString(), spacesStyle::headlineMedium());
        amount->setObjectName(QStringLiteral("wallet-balance"));
        bindText(amount, [c] { return c->formattedBalance(); });
        auto* valueBlock = layout::Column{caption, amount}.spacing(kWalletLineGap).widget();
        bindVisible(valueBlock, [c] { return !c->loading() && !c->error().has_value(); });

        auto* card =
            spacesCard(layout::Column{spinnerRow, errorBlock, valueBlock}.spacing(Space::none).widget());
        card->setObjectName(QStringLiteral("wallet-balance-card"));
        list->addWidget(card);
    }
    list->addSpacing(px(kSpacesSectionGap) - px(kSpacesCardGap));

    // 2. After a checkout page was opened.
    {
        auto* title = spacesText(QStringLiteral("Finished paying?"), spacesStyle::titleSmall());
        auto* text = spacesText(QStringLiteral("Credits appear once your payment is confirmed. That usually takes a few seconds."),
            spacesStyle::bodySmall());
        auto* refresh = new QMButton(QStringLiteral("Refresh balance"), [weak] {
            if (auto held = weak.lock()) held->refreshPaid();
        });
        refresh->setObjectName(QStringLiteral("wallet-refresh-balance"));
        auto* card = spacesCard(
            layout::Column{title, text, layout::Gap{kWalletLineGap}, layout::Align{refresh, Qt::AlignLeft}}
                .spacing(kWalletLineGap)
                .widget());
        card->setObjectName(QStringLiteral("wallet-awaiting"));
        auto* holder = layout::Column{card, layout::Gap{Space::s}}.spacing(Space::none).widget();
        bindVisible(holder, c->awaitingPayment);
        list->addWidget(holder);
    }

    // 3. The packs.
    {
        auto* title = spacesText(QStringLiteral("Buy credits"), spacesStyle::titleSmall());
        auto* packs = new QWidget;
        QBoxLayout* row = layout::Row{}.spacing(kWalletBlockGap).attachTo(packs);
        for (const qint64 amount : WalletController::packs()) {
            auto* pack = new QMButton(
                WalletController::packLabel(amount),
                [weak, amount] {
                    if (auto held = weak.lock()) held->topUp(amount);
                },
                QMButtonVariant::secondary);
            pack->setObjectName(QStringLiteral("wallet-pack-%1").arg(amount));
            bindEnabled(pack, [c] { return c->packsEnabled(); });
            row->addWidget(pack);
        }
        row->addStretch(1);
        auto* topUpError = spacesText(QString(), spacesStyle::errorSmall());
        topUpError->setObjectName(QStringLiteral("wallet-topup-error"));
        bindText(topUpError, [c] { return c->topUpError().value_or(QString()); });
        bindVisible(topUpError, [c] { return c->topUpError().has_value(); });
        auto* card = spacesCard(layout::Column{title, packs, topUpError}.spacing(kWalletBlockGap).widget());
        card->setObjectName(QStringLiteral("wallet-packs"));
        list->addWidget(card);
    }
    list->addSpacing(px(kSpacesSectionGap) - px(kSpacesCardGap));
    list->addWidget(spacesText(QStringLiteral("Credits pay for question generation and for joining paid "
                                                   "classes. They are not refundable to cash."),
                                                   spacesStyle::bodySmall()));
    list->addStretch(1);

    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm
