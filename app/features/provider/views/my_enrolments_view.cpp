#include "app/features/provider/views/my_enrolments_view.h"

#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/provider/controllers/my_enrolments_controller.h"
#include "app/features/provider/controllers/provider_texts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"

#include <QVBoxLayout>

namespace qm {

namespace {


QWidget* enrolmentCard(const qm::api::EnrolmentDto& enrolment, MyEnrolmentsController* c,
                       std::weak_ptr<MyEnrolmentsController> weak)
{
    const QString id = enrolment.enrolmentId.value_or(QString());
    auto* status =
        spacesText(enrolmentStatusLabel(enrolment.status, c->creditsOn()), spacesStyle::titleSmall());
    status->setObjectName(QStringLiteral("enrolment-status-") + id);
    const std::optional<QString> state = enrolment.status;
    bindText(status, [c, state] { return enrolmentStatusLabel(state, c->creditsOn()); });
    auto* top = new QWidget;
    QBoxLayout* row = layout::Row{layout::Grow{status, 1}}.spacing(Space::s).attachTo(top);
    if (enrolment.expiresAt) {
        auto* until = spacesText(untilText(*enrolment.expiresAt), spacesStyle::labelSmall());
        until->setWordWrap(false);
        until->setObjectName(QStringLiteral("enrolment-until-") + id);
        row->addWidget(until, 0, Qt::AlignVCenter);
    }
    auto* actions = new QWidget;
    QBoxLayout* buttons = layout::Row{}.spacing(Space::s).attachTo(actions);
    const bool awaiting = MyEnrolmentsController::awaitingPayment(enrolment);
    if (awaiting) {
        auto* pay = new QMButton(QStringLiteral("Pay with credits"), [weak, id] {
            if (auto held = weak.lock()) held->pay(id);
        });
        pay->setObjectName(QStringLiteral("enrolment-pay-") + id);
        bindText(pay, [c, id]() -> QString {
            return c->busyId() == id ? QStringLiteral("Paying\u2026") : QStringLiteral("Pay with credits");
        });
        bindEnabled(pay, [c, id] { return c->busyId() != id; });
        bindVisible(pay, [c] { return c->creditsOn(); });
        buttons->addWidget(pay);
    }
    const bool cancels = MyEnrolmentsController::canCancel(enrolment);
    if (cancels) {
        auto* withdraw = new QMButton(
            QStringLiteral("Withdraw"),
                           [weak, id] {
                               if (auto held = weak.lock()) held->cancel(id);
                           },
                           QMButtonVariant::text);
        withdraw->setObjectName(QStringLiteral("enrolment-withdraw-") + id);
        bindEnabled(withdraw, [c, id] { return c->busyId() != id; });
        // Alone on its row it starts where the card's text starts; beside "Pay with credits" it
        // keeps its room.
        autorun(withdraw, [withdraw, c, awaiting] { withdraw->setFlushStart(!(awaiting && c->creditsOn())); });
        buttons->addWidget(withdraw);
    }
    buttons->addStretch(1);
    bindVisible(actions, [c, awaiting, cancels] { return cancels || (awaiting && c->creditsOn()); });
    auto* card = spacesCard(layout::Column{top, actions}.spacing(Space::s).widget());
    card->setObjectName(QStringLiteral("enrolment-") + id);
    return card;
}

} // namespace

MyEnrolmentsView::MyEnrolmentsView(const RouteContext& route, QWidget* parent)
    : MyEnrolmentsView(findController<MyEnrolmentsController>(route), route.navigator, parent)
{}

MyEnrolmentsView::MyEnrolmentsView(std::shared_ptr<MyEnrolmentsController> controller, Navigator* navigator,
                                   QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("myEnrolmentsView"));
    MyEnrolmentsController* c = _controller.get();
    std::weak_ptr<MyEnrolmentsController> weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };
    auto* frame = new ScreenPage(QStringLiteral("enrolments"),
                                 {.title = QStringLiteral("My classes"),
                                  .refresh = reload,
                                  .retryLabel = QStringLiteral("Try again")},
                                 this);
    frame->setEmpty(QMIconKind::school, QStringLiteral("You have not joined any classes yet."));
    QVBoxLayout* list = frame->column();
    {
        auto* message = spacesText(QString(), spacesStyle::errorSmall());
        bindText(message, [c] { return c->actionError().value_or(QString()); });
        auto* topUp = new QMButton(
            QStringLiteral("Top up credits"),
                           [navigator] { NavigationService(navigator).toNamed(Routes::wallet); },
                           QMButtonVariant::text);
        topUp->setObjectName(QStringLiteral("enrolments-top-up"));
        bindVisible(topUp, [c] { return c->offerTopUp(); });
        auto* card = spacesCard(
            layout::Column{message, layout::Align{topUp, Qt::AlignLeft}}.spacing(Space::s).widget());
        card->setObjectName(QStringLiteral("enrolments-action-error"));
        bindVisible(card, [c] { return c->actionError().has_value(); });
        list->addWidget(card);
    }
    auto* rows = bindList(
        c->enrolments,
        ListRows<qm::api::EnrolmentDto>{
            .key = [](const qm::api::EnrolmentDto& e) { return e.enrolmentId.value_or(QString()); },
            .create = [c, weak](const qm::api::EnrolmentDto& e) { return enrolmentCard(e, c, weak); },
        });
    rows->rowLayout()->setSpacing(px(kSpacesCardGap));
    list->addWidget(rows);
    list->addStretch(1);
    frame->bindState([c] {
        const auto& state = c->feed();
        if (state.loading) return ScreenState::loading();
        if (state.error) return ScreenState::failed(state.errorMessage());
        if (c->enrolments().empty()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm
