#include "app/features/vasks/views/archived_vasks_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/retry_state.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/vasks/controllers/archived_vasks_controller.h"
#include "app/features/vasks/widgets/spaces_page.h"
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

enum class ArchivedPage : int { spinner = 0, empty = 1, list = 2, error = 3 };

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
    auto* appBar = spacesAppBar(this, c->title, QStringLiteral("archived-refresh"), reload);

    auto* body = new QStackedWidget(this);
    body->addWidget(spacesSpinnerPage(QStringLiteral("archived-loading")));
    auto* empty = new QMEmptyState(QStringLiteral("Nothing is archived."), QMIconKind::inbox);
    empty->setObjectName(QStringLiteral("archived-empty"));
    body->addWidget(empty);
    SpacesScrollList page = spacesScrollList(QStringLiteral("archived-list"));
    auto* cards = bindList(
        c->rows, ListRows<ArchivedRow>{
                     .key = archivedKey,
                     .create = [c, weak](const ArchivedRow& row) { return archivedCard(row, c, weak); },
                 });
    cards->rowLayout()->setSpacing(px(kSpacesCardGap));
    page.list->addWidget(cards);
    page.list->addStretch(1);
    body->addWidget(page.scroll);
    auto* errorState = retryState(
        QStringLiteral("archived-error"), [c] { return c->error().value_or(QString()); }, reload,
                       QStringLiteral("archived-retry"));
    body->addWidget(errorState);

    bindProperty(body, &QStackedWidget::setCurrentIndex, [c] {
        if (c->loading()) return int(ArchivedPage::spinner);
        if (c->error()) return int(ArchivedPage::error);
        if (c->rows().empty()) return int(ArchivedPage::empty);
        return int(ArchivedPage::list);
    });

    using namespace layout;
    Column{appBar, Grow{body, 1}}.spacing(Space::none).attachTo(this);
}

} // namespace qm
