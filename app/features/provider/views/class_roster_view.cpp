#include "app/features/provider/views/class_roster_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/provider/controllers/class_roster_controller.h"
#include "app/features/provider/controllers/provider_texts.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {


QWidget* rosterRow(const qm::api::EnrolmentDto& enrolment, ClassRosterController* c,
                   std::weak_ptr<ClassRosterController> weak)
{
    const QString id = enrolment.enrolmentId.value_or(QString());
    auto* status = spacesText(rosterStatusLabel(enrolment.status), spacesStyle::bodyMedium());
    status->setObjectName(QStringLiteral("roster-status-") + id);
    auto* top = new QWidget;
    QBoxLayout* row = layout::Row{layout::Grow{status, 1}}.spacing(Space::s).attachTo(top);
    if (enrolment.expiresAt) {
        auto* until = spacesText(untilText(*enrolment.expiresAt), spacesStyle::labelSmall());
        until->setWordWrap(false);
        until->setObjectName(QStringLiteral("roster-until-") + id);
        row->addWidget(until, 0, Qt::AlignVCenter);
    }
    QWidget* content = top;
    if (ClassRosterController::awaitingApproval(enrolment)) {
        auto* admit = new QMButton(QStringLiteral("Admit"), [weak, id] {
            if (auto held = weak.lock()) held->approve(id);
        });
        admit->setObjectName(QStringLiteral("roster-admit-") + id);
        bindText(admit, [c, id]() -> QString {
            return c->busyId() == id ? QStringLiteral("Admitting\u2026") : QStringLiteral("Admit");
        });
        bindEnabled(admit, [c, id] { return c->busyId() != id; });
        auto* decline = new QMButton(
            QStringLiteral("Decline"),
                           [weak, id] {
                               if (auto held = weak.lock()) held->decline(id);
                           },
                           QMButtonVariant::text);
        decline->setObjectName(QStringLiteral("roster-decline-") + id);
        bindEnabled(decline, [c, id] { return c->busyId() != id; });
        content = layout::Column{top, layout::Row{admit, decline, layout::Stretch{1}}.spacing(Space::s)}
                      .spacing(Space::s)
                      .widget();
    }
    auto* card = spacesCard(content);
    card->setObjectName(QStringLiteral("roster-") + id);
    return card;
}

} // namespace

ClassRosterView::ClassRosterView(const RouteContext& route, QWidget* parent)
    : ClassRosterView(findController<ClassRosterController>(route, route.param(QStringLiteral("classId"))),
                                                            parent)
{}

ClassRosterView::ClassRosterView(std::shared_ptr<ClassRosterController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("classRosterView"));
    ClassRosterController* c = _controller.get();
    std::weak_ptr<ClassRosterController> weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->reload();
    };
    auto* frame = new ScreenPage(QStringLiteral("roster"), {.title = QStringLiteral("Students"), .refresh = reload, .retryLabel = QStringLiteral("Try again")}, this);
    frame->setEmpty(QMIconKind::groups, QStringLiteral("Nobody has joined this class yet."));
    QVBoxLayout* list = frame->column();
    {
        auto* active = spacesText(QString(), spacesStyle::titleSmall());
        active->setObjectName(QStringLiteral("roster-active"));
        bindText(active,
                 [c]() -> QString { return QString::number(c->activeCount()) + QStringLiteral(" active"); });
        auto* waiting = spacesText(QString(), [](const AppTheme& t) { return t.textTheme.labelMedium; });
        waiting->setWordWrap(false);
        waiting->setObjectName(QStringLiteral("roster-waiting"));
        bindText(waiting, [c]() -> QString {
            return QString::number(c->pendingCount()) + QStringLiteral(" waiting");
        });
        bindVisible(waiting, [c] { return c->pendingCount() > 0; });
        auto* card = spacesCard(layout::Row{layout::Grow{active, 1}, waiting}.spacing(Space::s).widget());
        card->setObjectName(QStringLiteral("roster-summary"));
        list->addWidget(card);
        auto* actionError = spacesText(QString(), spacesStyle::errorSmall());
        actionError->setObjectName(QStringLiteral("roster-action-error"));
        bindText(actionError, [c] { return c->actionError().value_or(QString()); });
        bindVisible(actionError, [c] { return c->actionError().has_value(); });
        list->addWidget(actionError);
    }
    auto* rows =
        bindList(c->enrolments,
                 ListRows<qm::api::EnrolmentDto>{
                     .key = [](const qm::api::EnrolmentDto& e) { return e.enrolmentId.value_or(QString()); },
                     .create = [c, weak](const qm::api::EnrolmentDto& e) { return rosterRow(e, c, weak); },
                 });
    rows->rowLayout()->setSpacing(px(kSpacesCardGap));
    list->addWidget(rows);
    list->addStretch(1);

    frame->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        if (c->enrolments().empty()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm
