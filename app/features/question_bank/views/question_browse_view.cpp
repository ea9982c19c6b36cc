#include "app/features/question_bank/views/question_browse_view.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/features/question_bank/controllers/question_browse_controller.h"
#include "app/features/question_bank/question_labels.h"
#include "app/core/screen/screen_page.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

namespace {

// The side padding of a compact text button, where a trail link's title stands.
constexpr int kTrailLinkPadding = 12;

using BrowseWeak = std::weak_ptr<QuestionBrowseController>;

constexpr Space kBrowseWriteInset = Space::l;
// Free space under the last question, so the list scrolls clear of the floating "Write one".
constexpr int kBrowseWriteClearance = 72;

// Keeps a button floating at the bottom end corner of the body it is a child of, over the
// scrolled column, wherever the column is scrolled to.
class FloatAtBodyEnd : public QObject
{
public:
    FloatAtBodyEnd(QWidget* button, QWidget* body) : QObject(button), _button(button), _body(body)
    {
        button->setParent(body);
        body->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _body && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
                                 event->type() == QEvent::ChildAdded))
            place();
        return false;
    }

private:
    void place()
    {
        const QSize size = _button->sizeHint();
        const int inset = px(kBrowseWriteInset);
        _button->setGeometry(_body->width() - size.width() - inset, _body->height() - size.height() - inset,
                             size.width(), size.height());
        _button->raise();
    }

    QWidget* _button;
    QWidget* _body;
};

void clearBrowseLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}

StyleOf browseLine(bool amber)
{
    return [amber](const AppTheme& t) {
        return t.textTheme.bodySmall.withColor(amber ? questionAmber(t) : QMTagColorsOf::secondaryText(t));
    };
}

QString childHeading(CorpusLevel level)
{
    switch (level) {
    case CorpusLevel::subject:
        return QStringLiteral("Topics");
    case CorpusLevel::topic:
        return QStringLiteral("Subtopics");
    default:
        return QStringLiteral("Knowledge points");
    }
}

// One tag of a question row; its text is named `browse-tag-KEY-ID`.
QWidget* tag(QMIconKind icon, const QString& text, const QString& key, const QString& id)
{
    auto* holder = new QWidget;
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, px(Space::s), 0);
    h->setSpacing(px(Space::xxs));
    const QMIconView::ThemeColor grey([](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); });
    h->addWidget(new QMIconView(icon, 14, grey));
    h->addWidget(pageText(text, browseLine(false), QStringLiteral("browse-tag-%1-%2").arg(key, id)));
    return holder;
}

QWidget* questionRow(const BrowseWeak& weak, const qm::api::QuestionSummary& q)
{
    auto* stem = new MarkdownV1View(q.stem.value_or(QString()));
    stem->setPlain(true);
    stem->setLineLimit(3);
    auto* tags = new QWidget;
    auto* flow = new QMFlowLayout(tags);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString id = q.id.value_or(QString());
    if (q.origin == qm::api::QuestionSummaryOriginEnum::USER_AUTHORED)
        flow->addWidget(tag(QMIconKind::edit, QStringLiteral("By hand"), QStringLiteral("hand"), id));
    if (q.vettingStatus == qm::api::QuestionSummaryVettingStatusEnum::UNVETTED)
        flow->addWidget(tag(QMIconKind::errorOutline, QStringLiteral("Needs checking"), QStringLiteral("unvetted"), id));
    if (q.pool == QStringLiteral("EXAM"))
        flow->addWidget(tag(QMIconKind::lock, QStringLiteral("Exam only"), QStringLiteral("exam"), id));
    // The difficulty reads as its name, EASY, MEDIUM or HARD.
    if (q.difficulty)
        flow->addWidget(tag(QMIconKind::speedometer, QString::fromLatin1(qm::api::wireName(*q.difficulty)),
                            QStringLiteral("difficulty"), id));
    auto open = [weak, q] {
        if (auto held = weak.lock()) held->openDetail(q);
    };
    auto* edit = new QMButton(QStringLiteral("Edit"), open, QMButtonVariant::text);
    edit->setIconKind(QMIconKind::edit);
    edit->setCompact(true);
    edit->setObjectName(QStringLiteral("browse-edit-") + q.id.value_or(QString()));
    auto* bottom = new QWidget;
    auto* h = new QHBoxLayout(bottom);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(tags, 1);
    h->addWidget(edit, 0, Qt::AlignBottom);
    return pageCard({stem, bottom}, QStringLiteral("browse-question-") + q.id.value_or(QString()), open);
}

} // namespace

QuestionBrowseView::QuestionBrowseView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<QuestionBrowseController>(route))
{
    setObjectName(QStringLiteral("question-browse-screen"));
    QuestionBrowseController* c = _controller.get();
    BrowseWeak weak = _controller;
    auto* coverage = screenAction(QMIconKind::taskDone,
                                      QStringLiteral("Coverage"), QStringLiteral("browse-coverage"), [weak] {
                                          if (auto held = weak.lock()) held->openCoverage();
                                      });
    bindVisible(coverage, [c] { return c->targets().has_value(); });
    // Refresh reloads the questions of the node stood on (not the outline).
    auto* page = new ScreenPage(QStringLiteral("browse"),
                                {.title = QStringLiteral("Questions"),
                                 .actions = {coverage},
                                 .refresh = [weak] {
                                     if (auto held = weak.lock()) held->launch(held->load());
                                 },
                                 .maxWidth = kScreenWideColumnWidth,
                                 .gap = Space::m,
                                 .names = {.list = QStringLiteral("browse-content"), .refresh = QStringLiteral("browse-refresh")}},
                                this);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error() && c->questions().empty()) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });

    // The trail: every title but the last jumps back to it.
    auto* trail = new QWidget;
    trail->setObjectName(QStringLiteral("browse-trail"));
    auto* tv = new QVBoxLayout(trail);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(px(Space::xxs));
    auto* links = new QWidget;
    auto* lh = new QHBoxLayout(links);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(px(Space::xxs));
    auto* linkScroll = new QScrollArea;
    linkScroll->setObjectName(QStringLiteral("browse-trail-scroll"));
    linkScroll->setFrameShape(QFrame::NoFrame);
    linkScroll->setWidgetResizable(true);
    linkScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    linkScroll->setWidget(links);
    linkScroll->setFixedHeight(40);
    // The trail shows its end, the node stood on: after each rebuild, once the new links have
    // their width.
    QScrollBar* sideways = linkScroll->horizontalScrollBar();
    QObject::connect(sideways, &QScrollBar::rangeChanged, sideways,
                     [sideways](int, int end) { sideways->setValue(end); });
    auto* currentLine = pageText(QString(), browseLine(false), QStringLiteral("browse-current-line"));
    tv->addWidget(linkScroll);
    tv->addWidget(currentLine);
    autorun(trail, [c, weak, lh, trail, currentLine, linkScroll] {
        const auto& nodes = c->trail();
        clearBrowseLayout(lh);
        trail->setVisible(c->treeLoaded() && !nodes.empty());
        if (nodes.empty()) return;
        for (int i = 0; i < int(nodes.size()); ++i) {
            const bool last = i == int(nodes.size()) - 1;
            const QString title = nodes[std::size_t(i)].title.isEmpty() ? QStringLiteral("Untitled")
                                                                        : nodes[std::size_t(i)].title;
            if (i > 0) lh->addWidget(pageText(QStringLiteral("›"), browseLine(false)));
            if (last) {
                auto* current = pageText(title, pageTitleStyle(), QStringLiteral("browse-trail-current"));
                current->setWordWrap(false);
                // As far from its "›" as the links before it stand in their compact buttons' padding.
                if (i > 0) current->setContentsMargins(kTrailLinkPadding, 0, 0, 0);
                lh->addWidget(current);
            } else {
                auto* link = new QMButton(
                    title,
                    [weak, i] {
                        if (auto held = weak.lock()) held->launch(held->jumpTo(i));
                    },
                    QMButtonVariant::text);
                link->setCompact(true);
                // Its whole title: a long trail scrolls rather than squeezing its links.
                link->setMinimumWidth(link->sizeHint().width());
                link->setObjectName(QStringLiteral("browse-trail-%1").arg(i));
                lh->addWidget(link);
            }
        }
        lh->addStretch(1);
        currentLine->setText(c->corpusLine(nodes.back()));
        linkScroll->horizontalScrollBar()->setValue(linkScroll->horizontalScrollBar()->maximum());
    });
    page->column()->addWidget(trail);

    auto* kids = new QWidget;
    kids->setObjectName(QStringLiteral("browse-children"));
    auto* kv = new QVBoxLayout(kids);
    kv->setContentsMargins(0, 0, 0, 0);
    kv->setSpacing(px(Space::xs));
    autorun(kids, [c, weak, kv, kids] {
        const auto children = c->children();
        clearBrowseLayout(kv);
        kids->setVisible(c->treeLoaded() && !children.empty());
        if (children.empty()) return;
        kv->addWidget(pageText(childHeading(c->trail().back().level), pageTitleStyle()));
        for (const CorpusNode& child : children) {
            auto* line = pageText(c->corpusLine(child), browseLine(c->isShort(child)),
                                  QStringLiteral("browse-child-line-") + child.id);
            QWidget* chevron = child.children.empty() ? nullptr : QMListTile::chevron();
            auto* row = new QWidget;
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            auto* text = new QWidget;
            auto* tv2 = new QVBoxLayout(text);
            tv2->setContentsMargins(0, 0, 0, 0);
            tv2->setSpacing(px(Space::xxs));
            tv2->addWidget(
                pageText(child.title.isEmpty() ? QStringLiteral("Untitled") : child.title, pageBodyStyle()));
            tv2->addWidget(line);
            h->addWidget(text, 1);
            if (chevron) h->addWidget(chevron);
            kv->addWidget(pageCard({row}, QStringLiteral("browse-child-") + child.id, [weak, child] {
                                       if (auto held = weak.lock()) held->launch(held->drillInto(child));
                                   }));
        }
    });
    page->column()->addWidget(kids);

    auto* filters = new QMChipSet(QMChipSet::Mode::multiple, QStringLiteral("browse-filter"));
    filters->setOptions({{QStringLiteral("all"), QStringLiteral("All")},
                          {QStringLiteral("unvetted"), QStringLiteral("Needs checking")},
                           {QStringLiteral("hand"), QStringLiteral("Written by hand")}});
    bindProperty(filters, &QMChipSet::setSelected, [c]() -> QStringList {
        QStringList on;
        if (!c->vettingFilter() && !c->authoredOnly()) on << QStringLiteral("all");
        if (c->vettingFilter() == QStringLiteral("UNVETTED")) on << QStringLiteral("unvetted");
        if (c->authoredOnly()) on << QStringLiteral("hand");
        return on;
    });
    filters->onChanged = [weak](const QStringList& values) {
        auto held = weak.lock();
        if (!held) return;
        const bool wasAll = !held->vettingFilter.peek() && !held->authoredOnly.peek();
        const bool unvetted = values.contains(QStringLiteral("unvetted"));
        const bool hand = values.contains(QStringLiteral("hand"));
        if (values.contains(QStringLiteral("all")) && !wasAll) {
            held->setVettingFilter(std::nullopt);
            held->authoredOnly.set(false);
            return;
        }
        held->setVettingFilter(unvetted ? std::optional<QString>(QStringLiteral("UNVETTED")) : std::nullopt);
        if (hand != held->authoredOnly.peek()) held->toggleAuthoredOnly();
    };
    page->column()->addWidget(filters);

    auto* count = pageText(QString(), browseLine(false), QStringLiteral("browse-count"));
    bindText(count, [c]() -> QString { return c->countLine(); });
    page->column()->addWidget(count);
    auto* empty = new QMEmptyState(QStringLiteral("No questions here yet. Write the first one."), QMIconKind::quiz);
    empty->setObjectName(QStringLiteral("browse-empty"));
    bindText(empty->messageLabel(), [c]() -> QString {
        return c->questions().empty() ? QStringLiteral("No questions here yet. Write the first one.")
                                      : QStringLiteral("Nothing matches those filters.");
    });
    bindVisible(empty, [c] { return c->visible().empty(); });
    page->column()->addWidget(empty);
    page->column()->addWidget(cardList<qm::api::QuestionSummary>(
        [c] { return c->visible(); },
        [](const qm::api::QuestionSummary& q) { return q.id.value_or(QString()); },
        [weak](const qm::api::QuestionSummary& q) { return questionRow(weak, q); }));
    page->column()->addSpacing(kBrowseWriteClearance);

    // The page's floating extended button.
    auto* write = new QMButton(QStringLiteral("Write one"), [weak] {
        if (auto held = weak.lock()) held->compose();
    });
    write->setIconKind(QMIconKind::add);
    write->setObjectName(QStringLiteral("browse-write"));
    new FloatAtBodyEnd(write, page->pane());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
