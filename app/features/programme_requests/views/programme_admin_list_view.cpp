#include "app/features/programme_requests/views/programme_admin_list_view.h"

#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/console_parts.h"
#include "app/features/programme_requests/controllers/programme_admin_list_controller.h"
#include "app/features/programme_requests/widgets/queue_texts.h"
#include "platform/state/binding.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kPalStatusIcon = 18;
constexpr int kPalSpinner = 28;
constexpr int kPalCardPadding = 14;
constexpr int kPalStripHeight = 2;

struct PalRow
{
    QString programmeId;
    QString label;
    QString title;
    bool live = false;
    bool operator==(const PalRow&) const = default;
};

QWidget* palCard(ProgrammeAdminListController* c, const PalRow& row)
{
    auto* inner = new QWidget;
    auto* h = new QHBoxLayout(inner);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(px(Space::m));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(px(Space::xxs));
    lines->addWidget(consoleText(row.label, consoleStyle(&TextTheme::titleSmall)));
    lines->addWidget(consoleText(row.title, consoleSecondaryStyle(&TextTheme::bodyMedium)));
    h->addLayout(lines, 1);
    const QColor tone = row.live ? queueGreen : queueAmber;
    auto* mark =
        new QMIconView(row.live ? QMIconKind::checkCircle : QMIconKind::warning, kPalStatusIcon, tone);
    auto* word = consoleText(row.live ? QStringLiteral("Live")
                                      : QStringLiteral("Not visible"), [tone, live = row.live](const AppTheme& t) {
                                            // A warning's words in the caution text colour.
                                            return t.textTheme.labelLarge.withColor(
                                                live ? tone : cautionTextColor(t.colorScheme.brightness));
                                        });
    word->setWordWrap(false);
    word->setObjectName(QStringLiteral("programme-visibility-") + row.programmeId);
    h->addWidget(mark, 0, Qt::AlignVCenter);
    h->addWidget(word, 0, Qt::AlignVCenter);
    auto* card = new QMCard(inner, kPalCardPadding);
    card->setObjectName(QStringLiteral("programme-") + row.programmeId);
    card->setAccessibleName(row.label + QStringLiteral(", ") + row.title);
    const QString id = row.programmeId;
    card->setOnTap([c, id] { c->openManage(id); });
    return card;
}

QMIconButton* palAction(QMIconKind icon, const QString& tooltip, const QString& key,
                        std::function<void()> run)
{
    auto* button = new QMIconButton(icon, tooltip);
    button->setObjectName(key);
    QObject::connect(button, &QAbstractButton::clicked, button, [run] { run(); });
    return button;
}

} // namespace

ProgrammeAdminListView::ProgrammeAdminListView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ProgrammeAdminListController>(route))
{
    ProgrammeAdminListController* c = _controller.get();
    auto* library =
        palAction(QMIconKind::book, QStringLiteral("Library"), QStringLiteral("programme-list-library"), [c] {
                      c->open(Routes::adminLibrary);
                  });
    auto* disciplines =
        palAction(QMIconKind::hierarchy,
                  QStringLiteral("Disciplines"), QStringLiteral("programme-list-disciplines"),
                                                                [c] { c->open(Routes::adminDisciplines); });
    bindVisible(disciplines, [c] { return c->canEditProgrammes(); });
    auto* verification =
        palAction(QMIconKind::verified, QStringLiteral("Verification queue"),
                                                       QStringLiteral("programme-list-verification"), [c] {
                                                           c->open(Routes::adminVerificationQueue);
                                                       });
    bindVisible(verification, [c] { return c->canVerifyDirectory(); });
    auto* createAction = palAction(
        QMIconKind::add, QStringLiteral("Create programme"), QStringLiteral("programme-list-create-action"),
                                                                            [c] { c->openCreate(); });
    bindVisible(createAction, [c] { return c->canEditProgrammes(); });

    auto* page = new ScreenPage(QStringLiteral("programme-list"), {.title = QStringLiteral("Programmes"), .actions = {library, disciplines, verification, createAction}, .refresh = [c] { c->load(); }, .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    QVBoxLayout* content = page->column();

    auto* create = new QMButton(QStringLiteral("Create programme"), [c] { c->openCreate(); });
    create->setIconKind(QMIconKind::add);
    create->setFullWidth(true);
    create->setObjectName(QStringLiteral("programme-list-create"));
    bindVisible(create, [c] { return c->canEditProgrammes(); });
    content->addWidget(create);

    auto* heading = consoleText(QString(), consoleStyle(&TextTheme::titleMedium),
                                QStringLiteral("programme-list-heading"));
    bindText(heading, [c]() -> QString {
        return c->canEditProgrammes() ? QStringLiteral("All programmes")
                                      : QStringLiteral("Programmes you curate");
    });
    content->addWidget(heading);

    auto* field =
        new QMTextField(QStringLiteral("Search"), QStringLiteral("Search by code, edition or title"));
    field->lineEdit()->setObjectName(QStringLiteral("programme-search"));
    _field = field->lineEdit();
    QObject::connect(field, &QMTextField::textChanged, this, [c](const QString& text) { c->search(text); });
    field->setLeadingIcon(QMIconKind::search);
    content->addWidget(field);

    // The thin strip under the field: a running bar while a search replaces shown results.
    auto* strip = new QWidget;
    strip->setFixedHeight(kPalStripHeight);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMProgressBar(std::nullopt, QStringLiteral("Searching"), kPalStripHeight);
    bar->setObjectName(QStringLiteral("programme-list-searching"));
    bindVisible(bar, [c] { return c->searching() && !c->items().empty(); });
    stripLayout->addWidget(bar);
    content->addWidget(strip);

    auto* spinner = new QMSpinner(kPalSpinner, 3);
    spinner->setObjectName(QStringLiteral("programme-list-loading"));
    bindVisible(spinner, [c] { return c->loading() || (c->searching() && c->items().empty()); });
    content->addWidget(spinner, 0, Qt::AlignHCenter);

    auto* failed =
        new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [c] { c->load(); });
    failed->setObjectName(QStringLiteral("programme-list-error"));
    if (failed->actionButton()) failed->actionButton()->setObjectName(QStringLiteral("programme-list-retry"));
    bindText(failed->messageLabel(), [c] { return c->error().value_or(QString()); });
    const auto busy = [c] { return c->loading() || (c->searching() && c->items().empty()); };
    bindVisible(failed, [c, busy] { return !busy() && c->error().has_value(); });
    content->addWidget(failed);

    auto* empty = new QMEmptyState(QString(), QMIconKind::school);
    empty->setObjectName(QStringLiteral("programme-list-empty"));
    bindText(empty->messageLabel(), [c]() -> QString {
        return c->query().isEmpty()
            ? QStringLiteral("Nothing to show here yet. Create a programme to get started.")
            : QStringLiteral("No programme matches your search.");
    });
    bindVisible(empty, [c, busy] { return !busy() && !c->error() && c->items().empty(); });
    content->addWidget(empty);

    auto* cards = consoleCards<PalRow>(
        [c, busy] {
            std::vector<PalRow> rows;
            if (busy() || c->error()) return rows;
            for (const auto& item : c->items())
                rows.push_back({item.programmeId, item.label(), item.title, item.visibleToStudents});
            return rows;
        },
        [](const PalRow& row) { return row.programmeId; },
        [c](const PalRow& row) -> QWidget* { return palCard(c, row); });
    cards->setObjectName(QStringLiteral("programme-list-cards"));
    content->addWidget(cards);

    auto* showing = consoleText(QString(), consoleSecondaryStyle(&TextTheme::bodySmall),
                                QStringLiteral("programme-list-showing"));
    showing->setAlignment(Qt::AlignHCenter);
    bindText(showing, [c]() -> QString {
        return QStringLiteral("Showing ") + QString::number(c->items().size()) +
                              QStringLiteral(" of ") + QString::number(c->total()) + QStringLiteral(".");
    });
    auto* more = new QMButton(
        QStringLiteral("Load more"), [c] { c->loadMore(); }, QMButtonVariant::text);
    more->setObjectName(QStringLiteral("programme-list-more"));
    bindProperty(more, &QMButton::setBusy, [c] { return c->loadingMore(); });
    bindEnabled(more, [c] { return !c->searching(); });
    const auto paging = [c, busy] { return !busy() && !c->error() && !c->items().empty() && c->hasMore(); };
    bindVisible(showing, paging);
    bindVisible(more, paging);
    content->addWidget(showing);
    content->addWidget(more, 0, Qt::AlignHCenter);
    content->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

void ProgrammeAdminListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_field)
        QTimer::singleShot(0, _field, [field = _field] {
            if (field) field->setFocus(Qt::OtherFocusReason);
        });
}

} // namespace qm
