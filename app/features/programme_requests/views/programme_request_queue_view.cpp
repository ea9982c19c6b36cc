#include "app/features/programme_requests/views/programme_request_queue_view.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "app/features/programme_requests/controllers/programme_request_queue_controller.h"
#include "app/features/programme_requests/widgets/queue_dialogs.h"
#include "app/features/programme_requests/widgets/queue_texts.h"
#include "platform/state/binding.h"
#include "platform/state/job.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kPrvCardPadding = 14;
constexpr int kPrvDialogWidth = 480;
constexpr int kPrvSpinner = 24;
using Request = ProgrammeRequestQueueController::Request;

struct PrvRow
{
    Request request;
    bool busy = false;
    bool operator==(const PrvRow&) const = default;
};

// "Which programme answers this?": reads the department's programmes itself, so a failed read
// shows its message with "Retry" instead of saying the department has none.
class PrvMarkBuiltBox : public QWidget
{
public:
    PrvMarkBuiltBox(OverlayResult<QString> done, std::shared_ptr<ProgrammeRequestQueueController> controller,
                    Request request)
        : _done(done), _controller(std::move(controller)), _request(std::move(request))
    {
        setObjectName(QStringLiteral("mark-built-dialog"));
        setMinimumWidth(kPrvDialogWidth);
        setMaximumWidth(kPrvDialogWidth);
        auto* heading = consoleText(QStringLiteral("Which programme answers this?"),
                                                   consoleStyle(&TextTheme::headlineSmall));
        _body = new QStackedWidget;
        auto* spinner = new QMSpinner(kPrvSpinner, 3);
        spinner->setObjectName(QStringLiteral("mark-built-loading"));
        _body->addWidget(layout::Column{layout::Align{spinner, Qt::AlignCenter}}.widget());
        auto* failed = new QWidget;
        auto* fl = new QVBoxLayout(failed);
        fl->setContentsMargins(0, 0, 0, 0);
        fl->setSpacing(px(Space::s));
        _failed = consoleText(QString(), queueColoured(queueRed), QStringLiteral("mark-built-error"));
        fl->addWidget(_failed);
        auto* retry = new QMButton(
            QStringLiteral("Retry"), [this] { read(); }, QMButtonVariant::secondary);
        retry->setCompact(true);
        retry->setObjectName(QStringLiteral("mark-built-retry"));
        fl->addWidget(retry, 0, Qt::AlignLeft);
        _body->addWidget(failed);
        auto* none = consoleText(QStringLiteral("This department has no programmes yet. Build it first."),
                                                consoleStyle(&TextTheme::bodyMedium),
                                                QStringLiteral("mark-built-empty"));
        _body->addWidget(none);
        auto* listHolder = new QWidget;
        _list = new QVBoxLayout(listHolder);
        _list->setContentsMargins(0, 0, 0, 0);
        _list->setSpacing(px(Space::xs));
        _body->addWidget(listHolder);
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [this] { _done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("mark-built-cancel"));
        using namespace layout;
        Column{heading, _body, Row{Stretch{1}, cancel}}
            .spacing(Space::m)
            .margins(Space::xl, Space::xl, Space::xl, Space::l)
            .attachTo(this);
        read();
    }

    void show(const std::optional<std::vector<qm::api::BrowseProgrammeDto>>& programmes, const QString& error)
    {
        if (!programmes) {
            // What failed first, then the server's own sentence; "Retry" below says what to do.
            _failed->setText(QStringLiteral("Couldn't read this department's programmes. ") + error);
            _body->setCurrentIndex(1);
            return;
        }
        if (programmes->empty()) {
            _body->setCurrentIndex(2);
            return;
        }
        while (QLayoutItem* old = _list->takeAt(0)) {
            if (QWidget* w = old->widget()) w->deleteLater();
            delete old;
        }
        for (const auto& programme : *programmes) {
            const QString id = programme.programmeId.value_or(QString());
            const QString code = programme.code.value_or(QString());
            const QString title =
                queueOr(programme.title, queueOr(programme.code, QStringLiteral("Programme")));
            auto* row =
                new QMListTile(nullptr, title, code.isEmpty() ? std::nullopt : std::optional<QString>(code),
                               QMListTile::chevron(), [this, id] {
                                   if (!_done.isDone() && !id.isEmpty()) _done.finish(id);
                               });
            row->setObjectName(QStringLiteral("mark-built-choice-") + id);
            _list->addWidget(row);
        }
        _body->setCurrentIndex(3);
    }

private:
    void read();

    OverlayResult<QString> _done;
    std::shared_ptr<ProgrammeRequestQueueController> _controller;
    Request _request;
    QStackedWidget* _body = nullptr;
    QMLabel* _failed = nullptr;
    QVBoxLayout* _list = nullptr;
};

Job<> prvRead(QPointer<PrvMarkBuiltBox> box, std::shared_ptr<ProgrammeRequestQueueController> controller,
              Request request)
{
    std::optional<std::vector<qm::api::BrowseProgrammeDto>> programmes;
    QString error;
    try {
        auto reading = controller->programmesAt(request);
        controller.reset();
        programmes = co_await std::move(reading);
    } catch (...) {
        error = ApiErrorMapper::map(std::current_exception()).message;
    }
    if (box) box->show(programmes, error);
}

void PrvMarkBuiltBox::read()
{
    _body->setCurrentIndex(0);
    _controller->launch(prvRead(QPointer<PrvMarkBuiltBox>(this), _controller, _request));
}

Job<> prvMarkBuilt(std::shared_ptr<ProgrammeRequestQueueController> controller, Request request)
{
    std::weak_ptr<ProgrammeRequestQueueController> weak = controller;
    auto shown = showDialog<QString>([controller, request](OverlayResult<QString> done) -> QWidget* {
        return new PrvMarkBuiltBox(done, controller, request);
    });
    const std::optional<QString> picked = co_await std::move(shown);
    if (!picked) co_return;
    if (auto c = weak.lock()) c->markFulfilled(request, *picked);
}

Job<> prvDecline(std::shared_ptr<ProgrammeRequestQueueController> controller, Request request)
{
    QueueNoteDialogRequest asked;
    asked.key = QStringLiteral("programme-decline");
    asked.title = QStringLiteral("Turn this request down?");
    asked.text = QStringLiteral("Everybody who asked will be told, and may ask again later.");
    std::weak_ptr<ProgrammeRequestQueueController> weak = controller;
    asked.action = [weak, request](QString note) -> Job<std::optional<QString>> {
        auto c = weak.lock();
        return c->decline(request, std::move(note));
    };
    auto shown = showQueueNoteDialog(controller, asked);
    co_await std::move(shown);
}

QWidget* prvCard(std::shared_ptr<ProgrammeRequestQueueController> controller, const PrvRow& row)
{
    const Request& request = row.request;
    const QString id = request.requestId.value_or(QString());
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    column->addWidget(consoleText(queueOr(request.title, QStringLiteral("Programme")),
                                          consoleStyle(&TextTheme::titleMedium)));
    if (request.code && !request.code->isEmpty())
        column->addWidget(consoleText(*request.code, queueSmallSecondary()));
    column->addWidget(
        consoleText(queueOr(request.context, QStringLiteral("Unknown department")), queueSmallSecondary()));
    column->addWidget(consoleText(ProgrammeRequestQueueController::supportersLabel(request),
                                  consoleStyle(&TextTheme::bodySmall), QStringLiteral("supporters-") + id));
    std::weak_ptr<ProgrammeRequestQueueController> weak = controller;
    auto button = [](const QString& label, std::function<void()> run, QMButtonVariant variant,
                     const QString& key) {
        auto* b = new QMButton(label, std::move(run), variant);
        b->setCompact(true);
        b->setObjectName(key);
        return b;
    };
    auto* see = button(
        QStringLiteral("See the department"),
                       [weak, request] {
                           if (auto c = weak.lock()) c->openNode(request);
                       },
                       QMButtonVariant::secondary, QStringLiteral("see-department-") + id);
    auto* build = button(
        QStringLiteral("Build it"),
                       [weak, request] {
                           if (auto c = weak.lock()) c->openCreate(request);
                       },
                       QMButtonVariant::secondary, QStringLiteral("build-") + id);
    auto* mark = button(
        QStringLiteral("Mark as built"),
                       [weak, request] {
                           if (auto c = weak.lock()) c->launch(prvMarkBuilt(c, request));
                       },
                       QMButtonVariant::secondary, QStringLiteral("mark-built-") + id);
    mark->setBusy(row.busy);
    mark->setEnabled(!row.busy);
    auto* decline = button(
        QStringLiteral("Turn down"),
                       [weak, request] {
                           if (auto c = weak.lock()) c->launch(prvDecline(c, request));
                       },
                       QMButtonVariant::text, QStringLiteral("decline-request-") + id);
    decline->setEnabled(!row.busy);
    auto* actions = new QWidget;
    auto* flow = new QHBoxLayout(actions);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(px(Space::s));
    for (QWidget* w : {static_cast<QWidget*>(see), static_cast<QWidget*>(build), static_cast<QWidget*>(mark),
                       static_cast<QWidget*>(decline)})
        flow->addWidget(w);
    flow->addStretch(1);
    column->addWidget(actions);
    auto* card = new QMCard(inner, kPrvCardPadding);
    card->setObjectName(QStringLiteral("programme-request-") + id);
    return card;
}

} // namespace

ProgrammeRequestQueueView::ProgrammeRequestQueueView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ProgrammeRequestQueueController>(route))
{
    ProgrammeRequestQueueController* c = _controller.get();
    auto* page =
        new ScreenPage(QStringLiteral("programme-requests"), {.title = QStringLiteral("Programme requests"), .refresh = [c] { c->load(); }, .fold = manageFoldOf(route, Routes::adminProgrammeRequests, QStringLiteral("programme-requests") + QStringLiteral("-fold-tabs"), this), .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    page->bindState([c] { return c->loading() ? ScreenState::loading() : ScreenState::content(); });
    QVBoxLayout* content = page->column();
    content->addWidget(
        consoleText(QStringLiteral("What students asked for and nobody has built yet. The count tells "
                                                  "you where to start — you can build any of these, whatever its "
                                                  "count."),
                                   queueSmallSecondary()));
    auto* error = consoleText(QString(), queueColoured(queueRed), QStringLiteral("programme-requests-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    content->addWidget(error);
    auto* empty =
        new QMEmptyState(QStringLiteral("Nothing waiting. Programmes students ask for will appear here."),
                                        QMIconKind::checklist);
    empty->setObjectName(QStringLiteral("programme-requests-empty"));
    bindVisible(empty, [c] { return c->items().empty(); });
    content->addWidget(empty);
    std::weak_ptr<ProgrammeRequestQueueController> weak = _controller;
    auto* cards = consoleCards<PrvRow>(
        [c] {
            std::vector<PrvRow> rows;
            (void)c->busy();
            for (const auto& request : c->items())
                rows.push_back({request, c->isBusy(request)});
            return rows;
        },
        [](const PrvRow& row) {
            return row.request.requestId.value_or(row.request.title.value_or(QString()));
        },
        [weak](const PrvRow& row) -> QWidget* {
            auto c = weak.lock();
            return c ? prvCard(c, row) : new QWidget;
        });
    content->addWidget(cards);
    content->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
