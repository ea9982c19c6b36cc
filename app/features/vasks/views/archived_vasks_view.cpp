#include "app/features/vasks/views/archived_vasks_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/screen/retry_state.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/vasks/controllers/archived_vasks_controller.h"
#include "platform/state/binding.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"

#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {


QString archivedRowId(const ArchivedRow& row)
{
    return row.spaceId.value_or(row.groupId.value_or(row.title));
}

QWidget* archivedCard(const ArchivedRow& row, ArchivedVasksController* c,
                      std::weak_ptr<ArchivedVasksController> weak)
{
    const QString id = archivedRowId(row);
    auto* title = spacesText(row.title, spacesStyle::titleSmall());
    auto* lines = new QWidget;
    QBoxLayout* column = layout::Column{title}.spacing(Space::xs).attachTo(lines);
    if (row.subtitle && !row.subtitle->isEmpty()) {
        auto* subtitle = spacesText(*row.subtitle, spacesStyle::bodySmall());
        subtitle->setObjectName(QStringLiteral("archived-subtitle-") + id);
        column->addWidget(subtitle);
    }
    auto* top = new QWidget;
    QBoxLayout* line =
        layout::Row{spacesIcon(spacesVaskIcon(row.kind)), layout::Grow{lines, 1}}.spacing(Space::m).attachTo(
            top);
    if (row.route) line->addWidget(spacesChevron(), 0, Qt::AlignVCenter);

    auto* buttons = new QWidget;
    QBoxLayout* buttonRow = layout::Row{layout::Stretch{1}}.spacing(Space::xs).attachTo(buttons);
    bool anyButton = false;
    if (row.route) {
        auto* open = new QMButton(
            QStringLiteral("Open"),
                           [weak, row] {
                               if (auto held = weak.lock()) held->open(row);
                           },
                           QMButtonVariant::text);
        open->setObjectName(QStringLiteral("archived-open-") + id);
        buttonRow->addWidget(open);
        anyButton = true;
    }
    auto* card = spacesCard(layout::Column{top, buttons}.spacing(Space::s).widget());
    QPointer<QWidget> shown = card;
    if (row.canReopen && row.spaceId) {
        auto* reopen = new QMButton(
            QStringLiteral("Reopen"),
                           [weak, row] {
                               if (auto held = weak.lock()) held->askToReopen(row, confirmDialogRunner());
                           },
                           QMButtonVariant::text);
        reopen->setObjectName(QStringLiteral("archived-reopen-") + id);
        bindEnabled(reopen, [c] { return !c->busyRow().has_value(); });
        buttonRow->addWidget(reopen);
        anyButton = true;
    }
    if (row.canTakeFromStudents && row.groupId) {
        auto* take = new QMButton(
            QStringLiteral("Take from students"),
                           [weak, row, shown] {
                               if (auto held = weak.lock())
                                   held->askToTake(row, confirmDialogRunner(),
                                                   [shown] { return !shown.isNull(); });
                           },
                           QMButtonVariant::text);
        take->setObjectName(QStringLiteral("archived-take-") + id);
        bindEnabled(take, [c] { return !c->busyRow().has_value(); });
        buttonRow->addWidget(take);
        anyButton = true;
    }
    buttons->setVisible(anyButton);
    card->setObjectName(QStringLiteral("archived-") + id);
    if (row.route)
        card->setOnTap([weak, row] {
            if (auto held = weak.lock()) held->open(row);
        });
    return card;
}

QString archivedKey(const ArchivedRow& row)
{
    return archivedRowId(row);
}

} // namespace

ArchivedVasksView::ArchivedVasksView(const RouteContext& route, QWidget* parent)
    : ArchivedVasksView(
          findController<ArchivedVasksController>(route, route.param(QStringLiteral("spaceId"))), parent)
{}

ArchivedVasksView::ArchivedVasksView(std::shared_ptr<ArchivedVasksController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("archivedVasksView"));
    ArchivedVasksController* c = _controller.get();
    std::weak_ptr<ArchivedVasksController> weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };
    auto* frame = new ScreenPage(QStringLiteral("archived"), {.title = c->title, .refresh = reload}, this);
    frame->setEmpty(QMIconKind::archive, QStringLiteral("Nothing is archived."));
    QVBoxLayout* list = frame->column();
    auto* cards = bindList(
        c->rows, ListRows<ArchivedRow>{
                     .key = archivedKey,
                     .create = [c, weak](const ArchivedRow& row) { return archivedCard(row, c, weak); },
                 });
    cards->rowLayout()->setSpacing(px(kSpacesCardGap));
    list->addWidget(cards);
    list->addStretch(1);

    frame->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        if (c->rows().empty()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm
