#include "app/features/curation/views/curation_queue_view.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/bind_long_list.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/page_frame.h"
#include "app/core/screen/retry_state.h"
#include "app/core/screen/screen_page.h"
#include "app/features/curation/controllers/curation_queue_controller.h"
#include "app/features/curation/widgets/curation_styles.h"
#include "app/features/curation/widgets/filing_sheet.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_long_list.h"
#include "widgets/qm_spinner.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

// One question card of the list.
struct CurationQueueRow
{
    CurationQuestion question;
    bool filing = false;
    friend bool operator==(const CurationQueueRow&, const CurationQueueRow&) = default;
};

} // namespace qm

Q_DECLARE_METATYPE(qm::CurationQueueRow)

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcCurationQueueView, "CurationQueueView")

enum class QueuePage : int { spinner = 0, error = 1, noHierarchy = 2, empty = 3, list = 4 };

using Queue = QPointer<CurationQueueController>;

constexpr int kQueueInset = 16;

QColor queueLevelColor(NodeType type, const AppTheme& theme)
{
    switch (type) {
    case NodeType::module:
        return theme.colorScheme.primary;
    case NodeType::subtopic:
        return theme.colorScheme.tertiary.isValid() ? theme.colorScheme.tertiary
                                                    : theme.colorScheme.secondary;
    case NodeType::knowledgePoint:
        break;
    }
    return theme.colorScheme.secondary;
}

// One filing place: a pill in the colour of its level.
class AttachmentChip : public QWidget
{
public:
    explicit AttachmentChip(const Attachment& place) : _type(place.nodeType)
    {
        setObjectName(QStringLiteral("queue-attachment-") + place.nodeId);
        const NodeType type = place.nodeType;
        _label = curationText(
            [type](const AppTheme& t) {
                return t.textTheme.labelSmall.withWeight(700).withColor(queueLevelColor(type, t));
            },
            QStringLiteral("queue-attachment-label"));
        _label->setWordWrap(false);
        _label->setText(nodeTypeLabel(place.nodeType) + QStringLiteral(": ") +
                                                                       place.title.value_or(QString()));
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(px(Space::s) + 2, px(Space::xxs) + 1, px(Space::s) + 2, px(Space::xxs) + 1);
        h->addWidget(_label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = queueLevelColor(_type, activeTheme());
        fill.setAlphaF(0.12);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.fillPath(pill, fill);
    }

private:
    NodeType _type;
    QMLabel* _label;
};

QCoro::Task<> queueFileWithSheet(Queue c, CurationQuestion question)
{
    if (!c) co_return;
    auto asked = showFilingSheet(question, c->nodeChoices.peek());
    const std::optional<std::vector<Attachment>> filing = co_await std::move(asked);
    if (!c || !filing) co_return;
    c->file(question, *filing);
}

// The card of one question.
class QuestionRow : public QWidget
{
public:
    explicit QuestionRow(Queue c) : _c(c)
    {
        auto* column = new QWidget;
        auto* v = new QVBoxLayout(column);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::s));
        _stem = new MarkdownV1View;
        _stem->setPlain(true);
        _stem->setLineLimit(3);
        _stem->setObjectName(QStringLiteral("queue-stem"));
        v->addWidget(_stem);
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::s));
        _places = new QWidget;
        _placesBox = new QVBoxLayout(_places);
        _placesBox->setContentsMargins(0, 0, 0, 0);
        h->addWidget(_places, 1);
        _spinner = new QMSpinner(18, 2);
        _spinner->setObjectName(QStringLiteral("queue-filing"));
        h->addWidget(_spinner, 0, Qt::AlignVCenter);
        _file = new QMButton(
            QStringLiteral("File"),
                           [this] {
                               if (_c)
                                   detach(queueFileWithSheet(_c, _row.question), lcCurationQueueView(),
                                          QStringLiteral("the filing sheet"));
                           },
                           QMButtonVariant::text);
        _file->setIconKind(QMIconKind::hierarchy);
        _file->setCompact(true);
        _file->setObjectName(QStringLiteral("queue-file"));
        h->addWidget(_file, 0, Qt::AlignVCenter);
        v->addWidget(line);
        auto* card = new QMCard(column, 12);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(kQueueInset, px(Space::xs), kQueueInset, px(Space::xs));
        outer->addWidget(card);
    }
    void show(const CurationQueueRow& row)
    {
        const bool placesChanged = row.question.attachments != _row.question.attachments || !_built;
        _built = true;
        _row = row;
        setObjectName(QStringLiteral("queue-question-") + row.question.id);
        _stem->setSource(row.question.stem);
        if (placesChanged) {
            while (QLayoutItem* old = _placesBox->takeAt(0)) {
                if (QWidget* w = old->widget()) w->deleteLater();
                delete old;
            }
            if (row.question.attachments.empty()) {
                auto* none = curationText(
                    curationInk(&TextTheme::bodySmall, [](const AppTheme& t) { return cautionTextColor(t.colorScheme.brightness); }),
                    QStringLiteral("queue-not-filed"));
                none->setText(QStringLiteral("Not filed"));
                _placesBox->addWidget(none);
            } else {
                auto* flow = new QMFlow(px(Space::xs));
                for (const auto& place : row.question.attachments)
                    flow->add(new AttachmentChip(place));
                _placesBox->addWidget(flow);
            }
        }
        _spinner->setVisible(row.filing);
        _file->setVisible(!row.filing);
        _file->setLabel(row.question.attachments.empty() ? QStringLiteral("File")
                                                         : QStringLiteral("Re-file"));
    }

private:
    Queue _c;
    CurationQueueRow _row;
    bool _built = false;
    MarkdownV1View* _stem;
    QWidget* _places;
    QVBoxLayout* _placesBox;
    QMSpinner* _spinner;
    QMButton* _file;
};

} // namespace

CurationQueueView::CurationQueueView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<CurationQueueController>(route))
{
    setObjectName(QStringLiteral("curation-queue"));
    CurationQueueController* c = _controller.get();
    const Queue weak(c);

    auto* page = new ScreenPage(QStringLiteral("curation-queue"),
                                {.title = QStringLiteral("Curate questions"),
                                 .refresh =
                                     [weak] {
                                         if (weak) weak->load();
                                     },
                                 .maxWidth = 0,
                                 .names = {.view = QStringLiteral("curation-queue-page"),
                                           .refresh = QStringLiteral("page-refresh")}},
                                this);

    auto* chips = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("curation-filter"));
    std::vector<QMChipSet::Option> filters;
    for (CurationFilter filter : kCurationFilters)
        filters.push_back({curationFilterWire(filter), curationFilterLabel(filter)});
    chips->setOptions(std::move(filters));
    chips->setTicks(true);
    chips->onChosen = [weak](const QString& wire) {
        if (!weak) return;
        for (CurationFilter filter : kCurationFilters)
            if (curationFilterWire(filter) == wire) weak->setFilter(filter);
    };
    bindProperty(chips, &QMChipSet::setCurrent,
                 [c]() -> QString { return c->scope() ? QString() : curationFilterWire(c->filter()); });

    auto* scopeBox = new QWidget;
    auto* scopeColumn = new QVBoxLayout(scopeBox);
    scopeColumn->setContentsMargins(0, 0, 0, 0);
    scopeColumn->setSpacing(px(Space::xxs));
    auto* scopeLabel = curationText(curationMuted(&TextTheme::labelMedium));
    scopeLabel->setText(QStringLiteral("Verify: filed under"));
    auto* scope = new QMDropdown(QStringLiteral("Verify: filed under"));
    scope->setObjectName(QStringLiteral("curation-scope"));
    scope->view()->setTextElideMode(Qt::ElideRight);
    scope->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    scope->setMinimumContentsLength(12);
    scope->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scope->onChosen = [weak](const QString& id) {
        if (!weak) return;
        if (id.isEmpty()) {
            weak->setScope(std::nullopt);
            return;
        }
        for (const auto& choice : weak->scopeChoices.peek())
            if (choice.id == id) {
                weak->setScope(choice);
                return;
            }
    };
    autorun(scope, std::function<void()>([c, scope] {
                QMDropdown::Options entries{{QString(), QStringLiteral("Anywhere in this space")}};
                for (const auto& choice : c->scopeChoices())
                    entries.push_back({choice.id, scopeEntryText(choice)});
                const QString shown = c->scope() ? c->scope()->id : QString();
                if (scope->count() != int(entries.size())) scope->setOptions(entries);
                scope->setCurrent(shown);
            }));
    scopeColumn->addWidget(scopeLabel);
    scopeColumn->addWidget(scope);
    bindVisible(scopeBox, [c] { return !c->scopeChoices().empty(); });

    auto* controls = new QWidget;
    auto* controlColumn = new QVBoxLayout(controls);
    controlColumn->setContentsMargins(0, px(Space::s), 0, px(Space::s)); // the frame lines the header up
    controlColumn->setSpacing(px(Space::s));
    controlColumn->addWidget(chips);
    controlColumn->addWidget(scopeBox);

    auto* body = new QStackedWidget;
    body->addWidget(pageSpinner(28));
    body->addWidget(retryState(
        QStringLiteral("queue-error"), [c] { return c->error().value_or(QString()); },
                       [weak] {
                           if (weak) weak->load();
                       },
                       QStringLiteral("queue-retry")));
    auto* noHierarchy = new QMEmptyState(
        QStringLiteral("This space has no hierarchy yet, so there is nowhere to file questions. Build the "
                       "course/module/subtopic tree first."),
                       QMIconKind::hierarchy);
    noHierarchy->setObjectName(QStringLiteral("queue-no-hierarchy"));
    body->addWidget(noHierarchy);
    auto* empty = new QMEmptyState(QStringLiteral("Nothing here for this filter."), QMIconKind::inbox);
    empty->setObjectName(QStringLiteral("queue-empty"));
    body->addWidget(empty);

    _rows = std::make_unique<Computed<std::vector<CurationQueueRow>>>([c] {
        std::vector<CurationQueueRow> rows;
        const QSet<QString>& filing = c->filing();
        for (const auto& question : c->questions())
            rows.push_back({question, filing.contains(question.id)});
        return rows;
    });
    auto* list = bindLongList(
        *_rows, LongListRows<CurationQueueRow>{
                    .key = [](const CurationQueueRow& row) { return row.question.id; },
                    .text = [](const CurationQueueRow& row) { return row.question.stem; },
                    .create = [weak]() -> QWidget* { return new QuestionRow(weak); },
                    .bind = [](QWidget* widget,
                               const CurationQueueRow& row) { static_cast<QuestionRow*>(widget)->show(row); },
                    .kind = nullptr,
                });
    list->setObjectName(QStringLiteral("queue-list"));
    list->setFrameShape(QFrame::NoFrame);
    QObject::connect(list, &QAbstractItemView::activated, list, [weak, list](const QModelIndex& index) {
        if (!weak || !list->listModel()) return;
        const auto row = list->listModel()->item(index.row()).value.value<CurationQueueRow>();
        if (row.filing) return;
        detach(queueFileWithSheet(weak, row.question), lcCurationQueueView(),
               QStringLiteral("the filing sheet"));
    });
    body->addWidget(list);
    bindProperty(body, &QStackedWidget::setCurrentIndex, [c] {
        if (c->loading()) return int(QueuePage::spinner);
        if (c->error()) return int(QueuePage::error);
        if (c->nodeChoices().empty()) return int(QueuePage::noHierarchy);
        if (c->questions().empty()) return int(QueuePage::empty);
        return int(QueuePage::list);
    });

    // The queue's own bodies (the spinner, the failure, no hierarchy, nothing for the filter, the
    // long list) under the filters, on the one page frame.
    page->setHeader(controls);
    page->setContent(body);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

CurationQueueView::~CurationQueueView() = default;

} // namespace qm
