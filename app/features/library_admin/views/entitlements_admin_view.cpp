#include "app/features/library_admin/views/entitlements_admin_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/id_picker_sheet.h"
#include "app/core/shared_ui/library_course_picker.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/core/widgets/date_time_pickers.h"
#include "app/features/library_admin/controllers/entitlements_admin_controller.h"
#include "app/features/library_admin/views/library_admin_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

using LeaWeak = std::weak_ptr<EntitlementsAdminController>;
using LeaEntitlement = EntitlementsAdminController::Entitlement;

constexpr int kLeaCardPadding = 14;
constexpr qint64 kLeaLatestDays = 1825;
constexpr qint64 kLeaDefaultDays = 90;

Job<> leaPickCatalog(std::shared_ptr<EntitlementsAdminController> c)
{
    auto asked = showLibraryCoursePicker(QStringLiteral("Grant which catalog?"), QStringLiteral("No libraries to grant from yet — create one first."),
                                                libraryCatalogSearch(c->catalogLister()));
    const int card = c->loadCount();
    const std::optional<IdPickerItem> picked = co_await std::move(asked);
    if (picked && c->loadCount() == card) c->cardCatalog.set(picked);
}

Job<> leaPickEnd(std::shared_ptr<EntitlementsAdminController> c)
{
    const QDate today = c->today();
    DatePickRequest request;
    request.title = QStringLiteral("Ends on");
    request.today = today;
    request.initial = c->cardEnd.peek().value_or(today.addDays(kLeaDefaultDays));
    request.first = today;
    request.last = today.addDays(kLeaLatestDays);
    const int card = c->loadCount();
    auto asked = pickDate(request);
    const std::optional<QDate> day = co_await std::move(asked);
    if (day && c->loadCount() == card) c->cardEnd.set(day);
}

Job<> leaWithdraw(std::shared_ptr<EntitlementsAdminController> c, LeaEntitlement entitlement)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Withdraw access?");
    request.text =
        QStringLiteral("Members lose this content immediately — on their next screen, not at the end "
                                  "of the term. The grant stays on the record as withdrawn.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Withdraw");
    request.destructive = true;
    request.confirmIcon = QMIconKind::block;
    auto asked = showConfirmDialog(request);
    const std::optional<bool> sure = co_await std::move(asked);
    if (!sure || !*sure) co_return;
    co_await c->revoke(entitlement);
}

Job<> leaPickScope(std::shared_ptr<EntitlementsAdminController> c, LeaEntitlement entitlement)
{
    auto read = c->scopeCandidates(entitlement);
    const auto candidates = co_await std::move(read);
    if (!candidates) co_return; // the error line says why
    if (candidates->empty()) {
        ConfirmDialogRequest notice;
        notice.title = QStringLiteral("No curations for this catalog");
        notice.text = QStringLiteral("A scope is a curation over this catalog. Create one from the library "
                                     "screen first, then come back to attach it.");
        notice.confirmLabel = QStringLiteral("Close");
        notice.key = QStringLiteral("lea-no-curations");
        auto shown = showConfirmDialog(std::move(notice));
        co_await std::move(shown);
        co_return;
    }
    std::vector<IdPickerItem> items;
    for (const auto& curation : *candidates)
        items.push_back(
            {curation.curationId.value_or(QString()),
             curation.name.value_or(QStringLiteral("Untitled")) +
                                    QStringLiteral(" · ") + QString::number(curation.nodeCount.value_or(0)) +
                                                   QStringLiteral(" nodes"), std::nullopt});
    auto asked = showIdPickerSheet(QStringLiteral("Narrow to a curation"), items, QString());
    const std::optional<QString> picked = co_await std::move(asked);
    if (!picked || picked->isEmpty()) co_return;
    co_await c->attachCuration(entitlement, *picked);
}

QWidget* leaGrantCard(EntitlementsAdminController* c, LeaWeak weak)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    column->addWidget(libText(QStringLiteral("Grant access"), libTitle()));
    column->addWidget(
        libText(QStringLiteral("Gives this class the whole catalog. Narrow it to part of one afterwards "
                                             "by attaching a curation."),
                               libSmallSecondary()));

    // The catalog.
    auto* chosen = ladLine(QString(), QStringLiteral("lea-catalog"), libBody());
    bindText(chosen, [c]() -> QString {
        const auto item = c->cardCatalog();
        return item ? item->label : QStringLiteral("No catalog chosen yet.");
    });
    auto* detail = ladLine(QString(), QStringLiteral("lea-catalog-detail"), libSmallSecondary());
    bindText(detail, [c]() -> QString {
        const auto item = c->cardCatalog();
        return item && item->detail ? *item->detail : QString();
    });
    bindVisible(detail, [c] {
        const auto item = c->cardCatalog();
        return item && item->detail && !item->detail->isEmpty();
    });
    auto* choose = libDoor(QString(), QMIconKind::none, [weak] {
        if (auto p = weak.lock()) p->launch(leaPickCatalog(p));
    });
    choose->setObjectName(QStringLiteral("lea-choose-catalog"));
    bindText(choose, [c]() -> QString {
        return c->cardCatalog() ? QStringLiteral("Change catalog") : QStringLiteral("Choose a catalog");
    });
    auto* catalogText = layout::Column{chosen, detail}.spacing(Space::xxs).widget();
    auto* catalogRow = new QHBoxLayout;
    catalogRow->addWidget(catalogText, 1);
    catalogRow->addWidget(choose, 0, Qt::AlignVCenter);
    column->addLayout(catalogRow);

    // The reason.
    column->addWidget(libText(QStringLiteral("Why"), libSmallSecondary()));
    auto* why = new QMDropdown(QStringLiteral("Why"));
    why->setObjectName(QStringLiteral("lea-reason"));
    why->setOptions({{QStringLiteral("COMPLIMENTARY"), QStringLiteral("Complimentary")},
                      {QStringLiteral("PURCHASE"), QStringLiteral("Purchased")},
                       {QStringLiteral("SUBSCRIPTION"), QStringLiteral("Subscription")}});
    why->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock()) p->cardReason.set(value);
    };
    bindProperty(why, &QMDropdown::setCurrent, c->cardReason);
    column->addWidget(why);

    // The end day.
    auto* ends = ladLine(QString(), QStringLiteral("lea-ends"), libBody());
    bindText(ends, [c]() -> QString {
        const auto day = c->cardEnd();
        return day ? QStringLiteral("Ends ") + c->dayText(*day) +
                                    QStringLiteral(".")
                                    : QStringLiteral("No end date — lasts until withdrawn.");
    });
    auto* setEnd = libDoor(QString(), QMIconKind::calendar, [weak] {
        if (auto p = weak.lock()) p->launch(leaPickEnd(p));
    });
    setEnd->setObjectName(QStringLiteral("lea-set-end"));
    bindText(setEnd, [c]() -> QString {
        return c->cardEnd() ? QStringLiteral("Change") : QStringLiteral("Set end date");
    });
    auto* clearEnd = libDoor(QStringLiteral("Clear"), QMIconKind::none, [weak] {
        if (auto p = weak.lock()) p->cardEnd.set(std::nullopt);
    });
    clearEnd->setObjectName(QStringLiteral("lea-clear-end"));
    bindVisible(clearEnd, [c] { return c->cardEnd().has_value(); });
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(ends, 1);
    endRow->addWidget(setEnd, 0, Qt::AlignVCenter);
    endRow->addWidget(clearEnd, 0, Qt::AlignVCenter);
    column->addLayout(endRow);

    auto* grant = new QMButton(QStringLiteral("Grant access"), {}, QMButtonVariant::primary);
    grant->setObjectName(QStringLiteral("lea-grant"));
    grant->setOnPressed([weak] {
        auto p = weak.lock();
        if (!p) return;
        const auto catalog = p->cardCatalog.peek();
        if (!catalog || p->granting.peek()) return;
        p->launch(p->grant(catalog->id, p->cardEnd.peek(), p->cardReason.peek()));
    });
    bindEnabled(grant, [c] { return c->cardCatalog().has_value(); });
    bindProperty(grant, &QMButton::setBusy, c->granting);
    column->addWidget(grant, 0, Qt::AlignLeft);

    auto* card = new QMCard(inner, kLeaCardPadding);
    card->setObjectName(QStringLiteral("lea-grant-card"));
    return card;
}

QWidget* leaRow(EntitlementsAdminController* c, LeaWeak weak, const LeaEntitlement& entitlement)
{
    const QString id = entitlement.entitlementId.value_or(QString());
    const bool live = c->isLive(entitlement);
    const bool automatic = EntitlementsAdminController::isAutomatic(entitlement);
    const bool scoped = entitlement.curationId.has_value();
    const bool busy = c->busy().contains(id);

    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    column->addWidget(ladLine(EntitlementsAdminController::catalogTitle(entitlement),
                              QStringLiteral("lea-title-") + id, libTitle()));
    QStringList facts{EntitlementsAdminController::sourceLabel(entitlement.source_),
                      c->statusLabel(entitlement)};
    if (entitlement.expiresAt) facts << QStringLiteral("ends ") + c->serverDay(*entitlement.expiresAt);
    column->addWidget(ladLine(facts.join(
        QStringLiteral(" · ")),
        QStringLiteral("lea-status-") + id, live ? libSmallSecondary() : StyleOf([](const AppTheme& t) {
            return t.textTheme.bodySmall.withColor(kLibraryRed);
        })));
    column->addWidget(
        ladLine(scoped ? QStringLiteral("Scoped to \"") +
                                        entitlement.curationName.value_or(
                                            QStringLiteral("a curation")) +
                                            QStringLiteral("\" — members see only what that curation covers.")
                                            : QStringLiteral("Whole catalog — members see everything in it."),
                                                             QStringLiteral("lea-scope-") + id, libBody()));
    if (automatic && live)
        column->addWidget(
            ladLine(QStringLiteral("Granted automatically because this class offers a programme. It "
                                                 "goes away when the class stops offering it."),
                                   QStringLiteral("lea-automatic-") + id, libSmallSecondary()));

    auto* actions = new QMFlow(px(Space::xs));
    const auto action = [&](const QString& key, const QString& label, std::function<void()> run) {
        auto* button = libDoor(label, QMIconKind::none, std::move(run));
        button->setObjectName(key + id);
        button->setEnabled(!busy);
        actions->add(button);
        return button;
    };
    action(QStringLiteral("lea-scope-pick-"), scoped ? QStringLiteral("Change scope")
                                                     : QStringLiteral("Narrow scope"), [weak, entitlement] {
                                                           if (auto p = weak.lock())
                                                               p->launch(leaPickScope(p, entitlement));
                                                       });
    if (scoped)
        action(QStringLiteral("lea-widen-"), QStringLiteral("Widen to whole catalog"), [weak, entitlement] {
            if (auto p = weak.lock()) p->launch(p->detachCuration(entitlement));
        });
    if (live && !automatic)
        action(QStringLiteral("lea-withdraw-"), QStringLiteral("Withdraw"), [weak, entitlement] {
                                                    if (auto p = weak.lock())
                                                        p->launch(leaWithdraw(p, entitlement));
                                                })->setDestructive(true);
    column->addWidget(actions);

    auto* card = new QMCard(inner, kLeaCardPadding);
    card->setObjectName(QStringLiteral("lea-row-") + id);
    return card;
}

} // namespace

EntitlementsAdminView::EntitlementsAdminView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<EntitlementsAdminController>(route, route.param(QStringLiteral("spaceId"))))
{
    setObjectName(QStringLiteral("entitlements-admin-view"));
    EntitlementsAdminController* c = _controller.get();
    LeaWeak weak = _controller;

    auto* page = new ScreenPage(QStringLiteral("entitlements-admin"),
                                {.title = QStringLiteral("Content access"),
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->reload();
                                     },
                                 .maxWidth = kLadColumnWidth,
                                 .names = ladPageNames(QStringLiteral("entitlements-admin-page"))},
                                this);
    page->bindState([c] { return c->loading() ? ScreenState::loading() : ScreenState::content(); });

    QVBoxLayout* column = page->column();
    column->addWidget(ladLine(QStringLiteral("Which catalogs this class may read. Withdrawing takes effect at once — members lose the "
                       "content on their next screen, not at the end of a term. Access granted automatically by a "
                       "published cohort or a programme offering is listed here too, and is withdrawn by changing "
                       "what created it."),
        QStringLiteral("lea-intro"), libSecondary()));
    column->addWidget(leaGrantCard(c, weak));
    column->addWidget(libHeading(QStringLiteral("Access")));
    auto* error = ladLine(QString(), QStringLiteral("lea-error"), libColoured(kLibraryRed));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);

    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("lea-rows"));
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(px(Space::s));
    autorun(rows, [c, weak, rowsLayout] {
        libClear(rowsLayout);
        const auto list = c->entitlements();
        (void)c->busy();
        if (list.empty()) {
            auto* none =
                new QMEmptyState(QStringLiteral("This class holds no content access yet."), QMIconKind::lock);
            none->setObjectName(QStringLiteral("lea-none"));
            rowsLayout->addWidget(none);
            return;
        }
        for (const auto& entitlement : list)
            rowsLayout->addWidget(leaRow(c, weak, entitlement));
    });
    column->addWidget(rows);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
