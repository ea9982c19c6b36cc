#include "app/features/programme_requests/views/verification_queue_view.h"

#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/console_parts.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/programme_requests/controllers/verification_queue_controller.h"
#include "app/features/programme_requests/widgets/queue_dialogs.h"
#include "app/features/programme_requests/widgets/queue_texts.h"
#include "platform/state/binding.h"
#include "platform/state/job.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_tab_strip.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kVqvCardPadding = 14;

using Entry = qm::api::DirectoryQueueItemDto;
using NodeRequest = qm::api::NodeRequestDto;

struct VqvRow
{
    Entry entry;
    bool busy = false;
    bool canMessage = false;
    bool operator==(const VqvRow&) const = default;
};

struct VqvNodeRow
{
    NodeRequest request;
    bool busy = false;
    bool canMessage = false;
    bool operator==(const VqvNodeRow&) const = default;
};

struct VqvVerified
{
    QString name;
    QString state;
    QString aliases;
};

std::optional<QString> vqvTrimmed(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// The verify dialog; answers the typed texts, or nothing when cancelled.
QCoro::Task<std::optional<VqvVerified>> vqvAskVerify(std::shared_ptr<VerificationQueueController> owner,
                                                     Entry entry)
{
    auto typed = std::make_shared<VqvVerified>();
    typed->name = entry.name.value_or(QString());
    const bool institution = VerificationQueueController::typeOf(entry) == QLatin1String("INSTITUTION");
    auto shown = showDialog<bool>([owner, typed, institution](OverlayResult<bool> done) -> QWidget* {
        auto* frame = new QueueDialogFrame(
            done, owner, QStringLiteral("verify"), QStringLiteral("Verify entry"), QStringLiteral("Verify"));
        auto field = [frame](const QString& label, const QString& key, QString* into) {
            auto* f = new QMTextField(label);
            f->lineEdit()->setObjectName(key);
            f->setText(*into);
            QObject::connect(f, &QMTextField::textChanged, f, [into](const QString& text) { *into = text; });
            frame->confirmOnEnter(f);
            frame->content()->addWidget(f);
            return f;
        };
        QMTextField* name = field(QStringLiteral("Name"), QStringLiteral("verify-name"), &typed->name);
        if (institution) {
            field(QStringLiteral("State"), QStringLiteral("verify-state"), &typed->state);
            field(QStringLiteral("Short names"), QStringLiteral("verify-aliases"), &typed->aliases);
            frame->content()->addWidget(consoleText(QStringLiteral("Comma-separated, e.g. \"OAU, OAU Ife, Great Ife\". A student typing the short name "
                               "finds nothing without these, and adds a duplicate instead."),
                queueSmallSecondary()));
        }
        frame->content()->addWidget(consoleText(
            QStringLiteral("Anything you leave blank keeps what is already stored."), queueSmallSecondary()));
        QTimer::singleShot(0, name->lineEdit(), [edit = name->lineEdit()] { edit->setFocus(); });
        return frame;
    });
    const std::optional<bool> answer = co_await std::move(shown);
    if (!answer || !*answer) co_return std::nullopt;
    co_return *typed;
}

Job<> vqvVerify(std::shared_ptr<VerificationQueueController> c, Entry entry)
{
    auto asking = vqvAskVerify(c, entry);
    const std::optional<VqvVerified> typed = co_await std::move(asking);
    if (!typed) co_return;
    const bool institution = VerificationQueueController::typeOf(entry) == QLatin1String("INSTITUTION");
    c->verify(entry, institution ? vqvTrimmed(typed->state) : std::nullopt, vqvTrimmed(typed->name),
              institution ? vqvTrimmed(typed->aliases) : std::nullopt);
}

Job<> vqvReject(std::shared_ptr<VerificationQueueController> c, Entry entry)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Turn this down?");
    request.text =
        entry.name.value_or(QString()) +
        QStringLiteral(" stays on record as rejected and stops appearing to students. You can still verify "
                                  "it later if it turns out to be real.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Turn down");
    request.destructive = true;
    request.confirmIcon = QMIconKind::block;
    auto asking = showConfirmDialog(request);
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes && *yes) c->reject(entry);
}

Job<> vqvClaim(std::shared_ptr<VerificationQueueController> c, Entry entry)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Claim ") + entry.name.value_or(QString()) + QStringLiteral("?");
    request.text =
        QStringLiteral("You become its owner and run its tree: faculties, departments, programmes and "
                                  "classes.\n\nIt also CLOSES the open directory for it. Students can no longer add a "
                                  "faculty or department themselves — they can only ask, and you fulfil the "
                                  "request.\n\nOnly claim an entry you are entitled to run.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Claim it");
    auto asking = showConfirmDialog(request);
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes && *yes) c->claimForMe(entry);
}

QWidget* vqvEntryCard(std::shared_ptr<VerificationQueueController> controller, const VqvRow& row)
{
    const Entry& entry = row.entry;
    const QString id = entry.targetId.value_or(QString());
    const QString type = VerificationQueueController::typeOf(entry);
    std::weak_ptr<VerificationQueueController> weak = controller;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    auto* first = new QHBoxLayout;
    first->setSpacing(px(Space::s));
    first->addWidget(consoleText(
        queueOr(entry.name, QStringLiteral("Untitled")), consoleStyle(&TextTheme::titleMedium)), 1);
    auto* typeText = consoleText(VerificationQueueController::typeLabel(type), queueSmallSecondary());
    typeText->setWordWrap(false);
    first->addWidget(typeText, 0, Qt::AlignVCenter);
    if (row.canMessage && !type.isEmpty() && !id.isEmpty())
        first->addWidget(queueRequesterMenu(QStringLiteral("queue-row-menu-") + id,
                                                           [weak, type, id] {
                                                               if (auto c = weak.lock())
                                                                   c->messageRequester(type, id);
                                                           }),
                                            0, Qt::AlignVCenter);
    column->addLayout(first);
    if (entry.context) column->addWidget(consoleText(*entry.context, queueSmallSecondary()));
    auto* support =
        consoleText(VerificationQueueController::supportLabel(entry),
                    entry.thresholdMet.value_or(false) ? queueColoured(queueGreen) : queueSmallSecondary(),
                    QStringLiteral("support-") + id);
    column->addWidget(support);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(px(Space::s));
    auto* verify = new QMButton(QStringLiteral("Verify"), [weak, entry] {
        if (auto c = weak.lock()) c->launch(vqvVerify(c, entry));
    });
    verify->setCompact(true);
    verify->setObjectName(QStringLiteral("verify-") + id);
    verify->setBusy(row.busy);
    verify->setEnabled(!row.busy);
    auto* reject = new QMButton(
        QStringLiteral("Turn down"),
                       [weak, entry] {
                           if (auto c = weak.lock()) c->launch(vqvReject(c, entry));
                       },
                       QMButtonVariant::text);
    reject->setCompact(true);
    reject->setObjectName(QStringLiteral("reject-") + id);
    reject->setEnabled(!row.busy);
    actions->addWidget(verify);
    actions->addWidget(reject);
    actions->addStretch(1);
    if (VerificationQueueController::canClaim(entry)) {
        auto* claim = new QMButton(
            QStringLiteral("Claim for me"),
                           [weak, entry] {
                               if (auto c = weak.lock()) c->launch(vqvClaim(c, entry));
                           },
                           QMButtonVariant::text);
        claim->setCompact(true);
        claim->setObjectName(QStringLiteral("claim-") + id);
        claim->setEnabled(!row.busy);
        actions->addWidget(claim);
    }
    column->addLayout(actions);
    auto* card = new QMCard(inner, kVqvCardPadding);
    card->setObjectName(QStringLiteral("queue-row-") + id);
    return card;
}

QWidget* vqvVerifyTab(std::shared_ptr<VerificationQueueController> controller)
{
    VerificationQueueController* c = controller.get();
    auto* tab = new ScreenPane(QStringLiteral("verification"),
                               {.maxWidth = kScreenWideColumnWidth,
                                .gap = Space::m,
                                .names = {.loading = QStringLiteral("verification-loading"),
                                          .list = QStringLiteral("verification-list")}});
    tab->setObjectName(QStringLiteral("verification-verify-tab"));
    tab->bindState([c] { return c->loading() ? ScreenState::loading() : ScreenState::content(); });
    QVBoxLayout* column = tab->column();

    column->addWidget(
        consoleText(QStringLiteral("Ordered by how many students asked. The count tells you where to "
                                                 "start — you can verify anything you know to be real, whatever its "
                                                 "count."),
                                   consoleSecondaryStyle(&TextTheme::bodyMedium)));
    auto* chips = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("verification-filter"));
    chips->setWraps(false);
    for (const char* type : {"ALL", "INSTITUTION", "DIVISION", "DEPARTMENT", "PROGRAMME"}) {
        const QString value = QString::fromLatin1(type);
        chips->addOption({value, VerificationQueueController::typeLabel(value)});
    }
    chips->onChosen = [c](const QString& value) {
        c->setFilter(value == QLatin1String("ALL") || value.isEmpty() ? std::nullopt
                                                                      : std::optional<QString>(value));
    };
    bindProperty(chips, &QMChipSet::setCurrent, [c] { return c->filter().value_or(QStringLiteral("ALL")); });
    column->addWidget(chips);
    auto* error = consoleText(QString(), queueColoured(queueRed), QStringLiteral("verification-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);
    auto* heading =
        consoleText(QString(), consoleStyle(&TextTheme::titleMedium), QStringLiteral("verification-heading"));
    bindText(heading, [c]() -> QString { return QString::number(c->total()) + QStringLiteral(" waiting"); });
    bindVisible(heading, [c] { return !c->items().empty(); });
    column->addWidget(heading);
    auto* empty = new QMEmptyState(QStringLiteral("Nothing waiting. Entries students add will appear here."),
                                                  QMIconKind::taskDone);
    empty->setObjectName(QStringLiteral("verification-empty"));
    bindVisible(empty, [c] { return c->items().empty(); });
    column->addWidget(empty);
    std::weak_ptr<VerificationQueueController> weak = controller;
    auto* rows = consoleCards<VqvRow>(
        [c] {
            std::vector<VqvRow> shown;
            const bool message = c->canMessageRequester();
            (void)c->busy();
            for (const auto& entry : c->items())
                shown.push_back({entry, c->isBusy(entry), message});
            return shown;
        },
        [](const VqvRow& row) { return row.entry.targetId.value_or(row.entry.name.value_or(QString())); },
        [weak](const VqvRow& row) -> QWidget* {
            auto c = weak.lock();
            return c ? vqvEntryCard(c, row) : new QWidget;
        });
    column->addWidget(rows);
    column->addStretch(1);
    return tab;
}

QWidget* vqvNodeCard(std::shared_ptr<NodeRequestQueueController> nodes,
                     std::shared_ptr<VerificationQueueController> queue, const VqvNodeRow& row)
{
    const NodeRequest& request = row.request;
    const QString id = request.requestId.value_or(QString());
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    auto* first = new QHBoxLayout;
    first->addWidget(
        consoleText(request.requestedName.value_or(QString()), consoleStyle(&TextTheme::titleMedium)), 1);
    std::weak_ptr<VerificationQueueController> weakQueue = queue;
    if (row.canMessage && !id.isEmpty())
        first->addWidget(queueRequesterMenu(QStringLiteral("queue-row-menu-") + id,
                                                           [weakQueue, id] {
                                                               if (auto q = weakQueue.lock())
                                                                   q->messageRequester(
                                                                       QStringLiteral("NODE_REQUEST"), id);
                                                           }),
                                            0, Qt::AlignVCenter);
    column->addLayout(first);
    column->addWidget(consoleText(NodeRequestQueueController::describe(request), queueSmallSecondary()));
    column->addWidget(consoleText(NodeRequestQueueController::askersLabel(request), queueSmallSecondary(),
                                  QStringLiteral("askers-") + id));
    std::weak_ptr<NodeRequestQueueController> weak = nodes;
    auto* create = new QMButton(QStringLiteral("Create it"), [weak, request] {
        if (auto n = weak.lock()) n->fulfil(request);
    });
    create->setCompact(true);
    create->setObjectName(QStringLiteral("create-node-") + id);
    create->setBusy(row.busy);
    create->setEnabled(!row.busy);
    column->addWidget(create, 0, Qt::AlignLeft);
    auto* card = new QMCard(inner, kVqvCardPadding);
    card->setObjectName(QStringLiteral("node-request-") + id);
    return card;
}

QWidget* vqvNodesTab(std::shared_ptr<NodeRequestQueueController> nodes,
                     std::shared_ptr<VerificationQueueController> queue)
{
    NodeRequestQueueController* n = nodes.get();
    VerificationQueueController* q = queue.get();
    auto* tab = new ScreenPane(QStringLiteral("node-requests"),
                               {.retry = [n] { n->load(); },
                                .maxWidth = kScreenWideColumnWidth,
                                .gap = Space::m,
                                .names = {.error = QStringLiteral("node-requests-failed"),
                                          .retry = QStringLiteral("node-requests-retry")}});
    tab->setObjectName(QStringLiteral("verification-requests-tab"));
    tab->setEmpty(QMIconKind::taskDone, QStringLiteral("Nobody is waiting on a faculty or department."));
    tab->bindState([n] {
        if (n->loading()) return ScreenState::loading();
        if (n->items().empty())
            return n->error() ? ScreenState::failed(n->error().value_or(QString())) : ScreenState::empty();
        return ScreenState::content();
    });
    QVBoxLayout* column = tab->column();
    column->addWidget(
        consoleText(QStringLiteral("Oldest first. These are not votes to rank but a backlog to work, "
                                                 "and the person who asked first has waited longest."),
                                   consoleSecondaryStyle(&TextTheme::bodyMedium)));
    // An error while requests are listed (a failed "Create it", say) stands above them.
    auto* error = consoleText(QString(), queueColoured(queueRed), QStringLiteral("node-requests-error"));
    bindText(error, [n] { return n->error().value_or(QString()); });
    bindVisible(error, [n] { return n->error().has_value(); });
    column->addWidget(error);
    std::weak_ptr<NodeRequestQueueController> weakNodes = nodes;
    std::weak_ptr<VerificationQueueController> weakQueue = queue;
    auto* rows = consoleCards<VqvNodeRow>(
        [n, q] {
            std::vector<VqvNodeRow> shown;
            const bool message = q->canMessageRequester();
            (void)n->busy();
            for (const auto& request : n->items())
                shown.push_back({request, n->isBusy(request), message});
            return shown;
        },
        [](const VqvNodeRow& row) {
            return row.request.requestId.value_or(row.request.requestedName.value_or(QString()));
        },
        [weakNodes, weakQueue](const VqvNodeRow& row) -> QWidget* {
            auto nn = weakNodes.lock();
            auto qq = weakQueue.lock();
            return nn && qq ? vqvNodeCard(nn, qq, row) : new QWidget;
        });
    column->addWidget(rows);
    column->addStretch(1);
    return tab;
}

} // namespace

VerificationQueueView::VerificationQueueView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _queue(findController<VerificationQueueController>(route)),
      _nodes(findController<NodeRequestQueueController>(route))
{
    setObjectName(QStringLiteral("verification-queue-view"));
    VerificationQueueController* q = _queue.get();
    NodeRequestQueueController* n = _nodes.get();
    auto* ownTabs = new QMSegmented({{QStringLiteral("verify"), QStringLiteral("To verify")},
                                      {QStringLiteral("requests"), QStringLiteral("Requests")}},
                                     QStringLiteral("verification-tabs"));
    ownTabs->setSwitchKeysOn(this);
    autorun(ownTabs, [ownTabs, q, n] {
        const std::pair<const char*, QString> labels[] = {
            {"verify", verificationCounted(QStringLiteral("To verify"), q->total())},
             {"requests", verificationCounted(QStringLiteral("Requests"), n->total())}};
        for (const auto& [value, label] : labels)
            if (QAbstractButton* tab = ownTabs->segment(QString::fromLatin1(value))) {
                tab->setText(label);
                tab->setAccessibleName(label);
                tab->updateGeometry();
            }
    });
    auto* body = new QStackedWidget;
    body->addWidget(vqvVerifyTab(_queue));
    body->addWidget(vqvNodesTab(_nodes, _queue));
    ownTabs->setCurrent(QStringLiteral("verify"));
    ownTabs->onChosen = [body](const QString& value) {
        body->setCurrentIndex(value == QLatin1String("requests") ? 1 : 0);
    };
    auto* page = new ScreenPage(
        QStringLiteral("verification-queue"),
        {.title = QStringLiteral("Verification queue"),
         .refresh =
             [body, q, n] {
                 if (body->currentIndex() == 1)
                     n->load();
                 else
                     q->load();
             },
         .fold = manageFoldOf(route, Routes::adminVerificationQueue, QStringLiteral("verification-fold-tabs"), this),
         .barBottom = segmentedRow(ownTabs, QMargins(px(Space::l), px(Space::s), px(Space::l), px(Space::s))),
         .names = {.view = QStringLiteral("verification-queue-page")}},
        this);
    page->setContent(body);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
