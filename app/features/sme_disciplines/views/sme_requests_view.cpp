#include "app/features/sme_disciplines/views/sme_requests_view.h"

#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "app/core/shared_ui/sme_ask_dialog.h"
#include "app/features/sme_disciplines/controllers/sme_requests_controller.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace qm {

namespace {

using RequestsWeak = std::weak_ptr<SmeRequestsController>;
using qm::api::SmeRequestDto;

std::optional<QString> srvNote(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

enum class SrvAction { approve, tutor, primary, decline };

Job<> srvDecide(std::shared_ptr<SmeRequestsController> c, SmeRequestDto request, SrvAction action)
{
    SmeRequestsController* raw = c.get();
    const QString target = SmeRequestsController::targetLabel(request);
    const QString seats =
        QStringLiteral("The tutors' sync then seats them in the classes that teach this course.");
    QString title;
    QString body;
    QString confirm = QStringLiteral("Approve");
    SmeAsk decide;
    switch (action) {
    case SrvAction::approve:
        title = QStringLiteral("Make them SME for ") + target + QStringLiteral("?");
        body =
            SmeRequestsController::coverLabel(request) +
            QStringLiteral(", and whatever is filed under it later: its shared questions and their answers "
                              "come to their vetting list.");
        decide = [raw, request](QString note) { return raw->approve(request, srvNote(note), std::nullopt); };
        break;
    case SrvAction::tutor:
        title = QStringLiteral("Add them as a tutor of ") + target + QStringLiteral("?");
        body = seats;
        decide = [raw, request](QString note) {
            return raw->approve(request, srvNote(note), QStringLiteral("TUTOR"));
        };
        break;
    case SrvAction::primary:
        title = QStringLiteral("Make them primary of ") + target + QStringLiteral("?");
        body = request.courseHasPrimary.value_or(false)
            ? QStringLiteral("This course has a primary already, who becomes an ordinary tutor.")
            : seats;
        decide = [raw, request](QString note) {
            return raw->approve(request, srvNote(note), QStringLiteral("PRIMARY"));
        };
        break;
    case SrvAction::decline:
        title = QStringLiteral("Decline this request?");
        body = QStringLiteral("They are told, with your note if you write one, and may ask again.");
        confirm = QStringLiteral("Decline");
        decide = [raw, request](QString note) { return raw->decline(request, srvNote(note)); };
        break;
    }
    auto shown = showSmeDecisionDialog(c, title, body, confirm, decide);
    co_await std::move(shown);
}

QWidget* srvRow(SmeRequestsController* c, RequestsWeak weak, const SmeRequestDto& request)
{
    const QString id = request.id.value_or(QString());
    const bool discipline = SmeRequestsController::isDiscipline(request);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    column->addWidget(libText(SmeRequestsController::requesterName(request), libTitle()));
    auto* asks =
        libText((discipline ? QStringLiteral("Asks to be SME for ") : QStringLiteral("Asks to tutor ")) +
                                             SmeRequestsController::targetLabel(request),
                 libBody());
    asks->setObjectName(QStringLiteral("sme-request-asks-") + id);
    column->addWidget(asks);
    if (discipline) {
        if (request.disciplinePath && !request.disciplinePath->isEmpty())
            column->addWidget(libText(*request.disciplinePath, libSmallSecondary()));
        auto* cover = libText(SmeRequestsController::coverLabel(request), libSmallSecondary());
        cover->setObjectName(QStringLiteral("sme-request-cover-") + id);
        column->addWidget(cover);
    }
    if (request.qualification && !request.qualification->isEmpty())
        column->addWidget(
            libText(QStringLiteral("\u201C") + *request.qualification + QStringLiteral("\u201D"), libBody()));
    if (request.decisionNote && !request.decisionNote->isEmpty()) {
        auto* note = libText(QStringLiteral("Note to them: ") + *request.decisionNote, libSmallSecondary());
        note->setObjectName(QStringLiteral("sme-request-note-") + id);
        column->addWidget(note);
    }
    if (c->showsWaitingRows()) {
        const bool busy = c->deciding() == request.id && request.id;
        const bool any = c->deciding().has_value();
        auto* actions = new QHBoxLayout;
        actions->setSpacing(px(Space::s));
        const auto button = [&](const QString& label, const QString& key, QMButtonVariant variant,
                                SrvAction action, bool first) {
            auto* b = new QMButton(
                label,
                [weak, request, action] {
                    if (auto p = weak.lock()) p->launch(srvDecide(p, request, action));
                },
                variant);
            b->setObjectName(key + id);
            b->setCompact(true);
            if (first) b->setBusy(busy);
            b->setEnabled(!any);
            actions->addWidget(b);
        };
        if (discipline) {
            button(QStringLiteral("Approve"), QStringLiteral("sme-request-approve-"),
                                                             QMButtonVariant::secondary, SrvAction::approve,
                                                             true);
        } else {
            button(QStringLiteral("Add as tutor"), QStringLiteral("sme-request-approve-"),
                                                                  QMButtonVariant::secondary,
                                                                  SrvAction::tutor, true);
            button(QStringLiteral("Add as primary"), QStringLiteral("sme-request-primary-"),
                                                                    QMButtonVariant::text, SrvAction::primary,
                                                                    false);
        }
        button(QStringLiteral("Decline"), QStringLiteral("sme-request-decline-"), QMButtonVariant::text,
                                                         SrvAction::decline, false);
        actions->addStretch(1);
        column->addLayout(actions);
    }
    auto* card = new QMCard(inner, 14);
    card->setObjectName(QStringLiteral("sme-request-") + id);
    return card;
}

} // namespace

SmeRequestsView::SmeRequestsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<SmeRequestsController>(route))
{
    setObjectName(QStringLiteral("smeRequestsView"));
    SmeRequestsController* c = _controller.get();
    RequestsWeak weak = _controller;

    auto* frame = libraryPage(
        {.title = QStringLiteral("SME requests"),
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->reload();
                                     },
                                 .fold = manageFoldOf(route, Routes::adminSmeRequests,
                                                      QStringLiteral("sme-requests-fold-tabs"), this)},
         this);
    QVBoxLayout* column = frame->column();

    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("sme-requests-status"));
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(px(Space::s));
    const std::pair<QString, QString> statuses[] = {
        {QStringLiteral("PENDING"), QStringLiteral("Waiting")},
         {QStringLiteral("APPROVED"), QStringLiteral("Approved")},
          {QStringLiteral("DECLINED"), QStringLiteral("Declined")}};
    for (const auto& [value, label] : statuses) {
        auto* chip = new QMChoiceChip(label, [weak, value = value] {
            if (auto p = weak.lock()) p->show(value);
        });
        chip->setObjectName(QStringLiteral("sme-requests-status-") + value);
        chip->setKind(QMChipKind::filter);
        bindProperty(chip, &QMChoiceChip::setSelected, [c, value = value] { return c->status() == value; });
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    column->addWidget(chips);

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(px(Space::s));
    autorun(body, [c, weak, bodyLayout] {
        libClear(bodyLayout);
        const auto list = c->requests();
        (void)c->deciding();
        if (c->loading() && list.empty()) {
            auto* spinner = new QMSpinner();
            spinner->setObjectName(QStringLiteral("sme-requests-spinner"));
            bodyLayout->addWidget(spinner, 0, Qt::AlignHCenter);
        } else if (const auto failure = c->error()) {
            // A failed first page shows in place of the list.
            auto* error = libText(*failure, libColoured(kLibraryRed));
            error->setObjectName(QStringLiteral("sme-requests-error"));
            bodyLayout->addWidget(error);
        } else if (!list.empty()) {
            auto* total = libText(QString::number(c->total()) + QStringLiteral(" in all"), libSecondary());
            total->setObjectName(QStringLiteral("sme-requests-total"));
            bodyLayout->addWidget(total);
            for (const auto& request : list)
                bodyLayout->addWidget(srvRow(c, weak, request));
        } else {
            auto* empty = new QMEmptyState(
                c->isWaitingList() ? QStringLiteral("Nothing waiting. Requests from SMEs will appear here.")
                                   : QStringLiteral("None yet."), QMIconKind::checklist);
            empty->setObjectName(QStringLiteral("sme-requests-empty"));
            bodyLayout->addWidget(empty);
        }
    });
    column->addWidget(body);

    auto* more = new QMButton(
        QString(),
        [weak] {
            if (auto p = weak.lock()) p->showMore();
        },
        QMButtonVariant::text);
    more->setObjectName(QStringLiteral("sme-requests-more"));
    bindText(more, [c]() -> QString {
        return QStringLiteral("Show more (") + QString::number(c->requests().size()) +
                              QStringLiteral(" of ") + QString::number(c->total()) + QStringLiteral(")");
    });
    bindVisible(more, [c] { return !c->error() && !c->requests().empty() && c->hasMore(); });
    bindEnabled(more, [c] { return !c->loadingMore(); });
    column->addWidget(more, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

} // namespace qm
