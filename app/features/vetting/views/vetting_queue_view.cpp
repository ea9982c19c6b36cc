#include "app/features/vetting/views/vetting_queue_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/bind_long_list.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/id_picker_sheet.h"
#include "app/features/vetting/bindings/vetting_queue_binding.h"
#include "app/features/vetting/controllers/vetting_queue_controller.h"
#include "app/features/vetting/widgets/vetting_card.h"
#include "app/features/vetting/widgets/vetting_filters.h"
#include "app/features/vetting/widgets/vetting_styles.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_long_list.h"
#include "widgets/qm_spinner.h"

#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

QCoro::Task<IdPickerPage> courseSearch(QPointer<VettingQueueController> c, QString query);

namespace {

Q_LOGGING_CATEGORY(lcVettingView, "VettingQueueView")

constexpr int kCardGap = 12;
constexpr int kPageInset = 16;
constexpr int kSingleMaxWidth = 720;

enum class LayoutPage { scrolling, single };

QString plural(qint64 n, const char* one, const char* many)
{
    return QString::fromLatin1(n == 1 ? one : many);
}

// One card of the scrolling list, inside the page's insets.
class CardRow : public QWidget
{
public:
    explicit CardRow(VettingQueueController* c) : _card(new VettingCard(c, this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kPageInset, kCardGap, kPageInset, 0);
        layout->addWidget(_card);
    }
    void show(const VettingCardItem& item) { _card->show(item); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return kCardGap + _card->heightForWidth(width - 2 * kPageInset);
    }
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }

private:
    VettingCard* _card;
};

// The one-at-a-time area: the current card, Left and Right move.
class SingleArea : public QScrollArea
{
public:
    explicit SingleArea(VettingQueueController* c) : _c(c)
    {
        setObjectName(QStringLiteral("vet-single"));
        setFocusPolicy(Qt::StrongFocus);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        auto* page = new QWidget;
        page->setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        _column = new QVBoxLayout(page);
        _column->setContentsMargins(kPageInset, kCardGap, kPageInset, kPageInset);
        _column->addStretch(1);
        setWidget(page);
        autorun(this, [this] {
            const std::optional<VettingQuestion> current = _c->currentQuestion();
            std::optional<VettingCardItem> item;
            if (current) item = _c->cardItem(*current);
            place(item);
        });
    }

protected:
    // A queue that opens in this layout answers Left and Right without a click first.
    void showEvent(QShowEvent* event) override
    {
        QScrollArea::showEvent(event);
        if (_focusedOnce) return;
        _focusedOnce = true;
        setFocus(Qt::OtherFocusReason);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Right) {
            _c->next();
            return;
        }
        if (event->key() == Qt::Key_Left) {
            _c->previous();
            return;
        }
        QScrollArea::keyPressEvent(event);
    }

private:
    void place(const std::optional<VettingCardItem>& item)
    {
        if (!item) {
            if (_card) _card->deleteLater();
            _card = nullptr;
            return;
        }
        if (_card && _card->item().question.id != item->question.id) {
            _card->hide();
            _card->deleteLater();
            _card = nullptr;
        }
        if (!_card) {
            _card = new VettingCard(_c);
            _card->setMaximumWidth(kSingleMaxWidth);
            _column->insertWidget(0, _card, 0, Qt::AlignHCenter | Qt::AlignTop);
        }
        _card->show(*item);
    }

    VettingQueueController* _c;
    QVBoxLayout* _column;
    bool _focusedOnce = false;
    QPointer<VettingCard> _card;
};

QCoro::Task<> pickCourse(QPointer<VettingQueueController> c)
{
    if (!c) co_return;
    IdSearchRequest request;
    request.title = QStringLiteral("Filter by course");
    request.searchHint = QStringLiteral("Code or title, e.g. \"ANA 201\"");
    request.emptyText = QStringLiteral("Nothing is waiting in this discipline.");
    request.noMatchText = [](const QString& query) -> QString {
        return QStringLiteral("No course here matches \"") + query + QStringLiteral("\".");
    };
    request.search = [c](QString query) -> QCoro::Task<IdPickerPage> {
        return courseSearch(c, std::move(query));
    };
    auto shown = showIdSearchSheet(std::move(request));
    const std::optional<IdPickerItem> picked = co_await std::move(shown);
    if (!picked || picked->id.isEmpty() || !c) co_return;
    c->setCourseFilter(picked->id, picked->label);
}

} // namespace

// The rows of the course search (a named coroutine, so the lambda above is not one).
QCoro::Task<IdPickerPage> courseSearch(QPointer<VettingQueueController> c, QString query)
{
    if (!c) co_return IdPickerPage{};
    auto asked = c->filterCourses(query);
    const std::vector<qm::api::DisciplineQueueCourseDto> courses = co_await std::move(asked);
    IdPickerPage page;
    for (const auto& course : courses) {
        IdPickerItem item;
        item.id = course.courseId.value_or(QString());
        const QString code = course.code.value_or(QString());
        item.label = !code.isEmpty() ? code : course.title.value_or(QString());
        item.detail = course.title.value_or(QString()) +
                      QStringLiteral(" \u00b7 ") + QString::number(course.awaiting.value_or(0)) +
                                     QStringLiteral(" to vet");
        page.items.push_back(std::move(item));
    }
    page.total = qint64(page.items.size());
    co_return page;
}

QString vettingBacklogSentence(const VettingQueueController& c)
{
    const qint64 n = qint64(c.questions().size());
    const qint64 t = c.totalWaiting();
    const std::optional<qint64> w = c.courseWaitingTotal();
    const QString label = c.courseLabel();
    const bool filtersActive = c.filtersEnabled && c.hasActiveFilters();
    QString s;
    if (c.checksApply() && c.checksOnly()) {
        const qint64 checks = c.checksCount().value_or(t);
        if (n < t) s += QStringLiteral("Showing %1 of ").arg(n);
        s += QString::number(checks) + QStringLiteral(" difficulty ") + plural(checks, "check", "checks");
        s += label == QLatin1String("this course") ? QStringLiteral(" here") : QStringLiteral(" in ") + label;
        if (filtersActive) s += QStringLiteral(": ") + c.activeFilterSummary();
        s += QLatin1Char('.');
        if (w)
            s += QStringLiteral(" %1 %2 to vet altogether.").arg(*w).arg(plural(*w, "question", "questions"));
        return s;
    }
    if (n < t)
        s = QStringLiteral("Showing %1 of %2 awaiting review").arg(n).arg(t);
    else
        s = QStringLiteral("%1 awaiting review").arg(t);
    const qint64 k = c.checksApply() ? c.checksCount().value_or(0) : 0;
    if (k >= 1) s += QStringLiteral(", %1 with a difficulty check").arg(k);
    if (filtersActive) {
        s += QStringLiteral(": ") + c.activeFilterSummary() + QLatin1Char('.');
        if (w) s += QStringLiteral(" %1 in %2 altogether.").arg(*w).arg(label);
    }
    return s;
}

QString vettingEmptyText(const VettingQueueController& c)
{
    if (c.checksOnly() && !c.hasActiveFilters()) return QStringLiteral("No difficulty checks here.");
    if (c.hasAnyFilter()) return QStringLiteral("Nothing awaiting review for these filters.");
    if (!c.isDisciplineQueue())
        return QStringLiteral("Nothing awaiting review. All questions in this space have been vetted.");
    return QStringLiteral("Nothing awaiting review here.");
}

struct VettingQueueView::Parts
{
    std::unique_ptr<Computed<std::vector<VettingCardItem>>> cards;
};

namespace {

// The course filter; `inset` is its own margin at the sides (none in the page's header, which
// has the page insets).
QWidget* courseFilterRow(VettingQueueController* c, int inset)
{
    QPointer<VettingQueueController> weak(c);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("vet-course-filter"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(inset, px(Space::s), inset, 0);
    layout->setSpacing(px(Space::s));
    auto* chip = new QMChoiceChip(QString(), [weak] {
        if (weak) detach(pickCourse(weak), lcVettingView(), QStringLiteral("pick a course"));
    });
    chip->setKind(QMChipKind::action);
    chip->setLeadingIcon(QMIconKind::filter);
    chip->setObjectName(QStringLiteral("vet-course-chip"));
    bindText(chip,
             [c]() -> QString { return c->courseFilterLabel().value_or(QStringLiteral("All courses")); });
    auto* all = new QMButton(
        QStringLiteral("Show all"),
                       [weak] {
                           if (weak) weak->setCourseFilter(std::nullopt, std::nullopt);
                       },
                       QMButtonVariant::text);
    all->setCompact(true);
    all->setObjectName(QStringLiteral("vet-course-show-all"));
    bindVisible(all, [c] { return c->courseFilterLabel().has_value(); });
    layout->addWidget(chip);
    layout->addWidget(all);
    layout->addStretch(1);
    return row;
}

QWidget* layoutMenu(VettingQueueController* c)
{
    auto* button = new QMIconButton(QMIconKind::layoutOneAtATime, QStringLiteral("Question format"));
    button->setObjectName(QStringLiteral("vet-layout-menu"));
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("vet-layout-menu-list"));
    auto* group = new QActionGroup(menu);
    auto* scrolling =
        menu->addAction(makeIcon(QMIconKind::layoutScrolling, activeTheme().colorScheme.onSurface),
                        QStringLiteral("Scrolling"));
    scrolling->setObjectName(QStringLiteral("vet-layout-scrolling"));
    auto* single =
        menu->addAction(makeIcon(QMIconKind::layoutOneAtATime, activeTheme().colorScheme.onSurface),
                        QStringLiteral("One at a time"));
    single->setObjectName(QStringLiteral("vet-layout-one-at-a-time"));
    for (QAction* action : std::initializer_list<QAction*>{scrolling, single}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    QPointer<VettingQueueController> weak(c);
    QObject::connect(scrolling, &QAction::triggered, button, [weak] {
        if (weak) weak->setLayout(PlayerLayout::continuous);
    });
    QObject::connect(single, &QAction::triggered, button, [weak] {
        if (weak) weak->setLayout(PlayerLayout::oneAtATime);
    });
    autorun(button, [c, scrolling, single] {
        const bool one = c->isOneAtATime();
        scrolling->setChecked(!one);
        single->setChecked(one);
    });
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

} // namespace

VettingQueueView::VettingQueueView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _parts(std::make_unique<Parts>())
{
    setObjectName(QStringLiteral("vetting-queue-screen"));
    _controller = findController<VettingQueueController>(
        route, VettingQueueBinding::tagFor(VettingQueueBinding::argumentsOf(route)));
    VettingQueueController* c = _controller.get();
    QPointer<VettingQueueController> weak(c);

    // The app bar.
    QList<QWidget*> actions;
    if (c->canDecideRemovals()) {
        auto* removals = new QMIconButton(QMIconKind::block, QStringLiteral("Removal requests"));
        removals->setObjectName(QStringLiteral("vet-removal-requests"));
        connect(removals, &QAbstractButton::clicked, this, [weak] {
            if (weak) weak->openRemovalRequests();
        });
        actions.append(removals);
    }
    actions.append(layoutMenu(c));
    auto* page = new ScreenPage(QStringLiteral("vet"),
                                {.title = c->title(),
                                 .actions = actions,
                                 .refresh =
                                     [weak] {
                                         if (weak) weak->reload();
                                     },
                                 .maxWidth = 0,
                                 .names = {.view = QStringLiteral("vetting-queue-screen"),
                                           .loading = QStringLiteral("vet-loading"),
                                           .error = QStringLiteral("vet-failed"),
                                           .retry = QStringLiteral("vet-retry"),
                                           .list = QStringLiteral("vet-phases"),
                                           .refresh = QStringLiteral("vet-refresh")}},
                                this);
    page->appBar()->setObjectName(QStringLiteral("vet-app-bar"));

    const bool namedDiscipline = c->isDisciplineQueue() && c->args.disciplineId.has_value();
    const bool barAbove = c->showsFilterBar();
    const bool courseInBody = namedDiscipline && !barAbove;

    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("vet-empty"));
    {
        auto* box = new QVBoxLayout(empty);
        box->setContentsMargins(0, 0, 0, 0);
        if (courseInBody) box->addWidget(courseFilterRow(c, kPageInset));
        auto* state =
            new QMEmptyState(QString(), QMIconKind::verified, QStringLiteral("Clear filters"), [weak] {
                                 if (weak) weak->clearFilters();
                             });
        state->setObjectName(QStringLiteral("vet-empty-state"));
        bindText(state->messageLabel(), [c]() -> QString { return vettingEmptyText(*c); });
        if (QMButton* clear = state->actionButton()) {
            clear->setObjectName(QStringLiteral("vet-empty-clear"));
            bindVisible(clear, [c] { return c->hasAnyFilter(); });
        }
        box->addWidget(state, 1);
    }

    auto* ready = new QWidget;
    ready->setObjectName(QStringLiteral("vet-ready"));
    {
        auto* box = new QVBoxLayout(ready);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        if (courseInBody) box->addWidget(courseFilterRow(c, kPageInset));
        auto* strip = vetting::text(QString(), vetting::secondaryOf(&TextTheme::bodySmall));
        strip->setObjectName(QStringLiteral("vet-backlog"));
        strip->setContentsMargins(kPageInset, px(Space::s), kPageInset, px(Space::s));
        bindText(strip, [c]() -> QString { return vettingBacklogSentence(*c); });
        box->addWidget(strip);
        auto* line = new vetting::Divider;
        box->addWidget(line);

        auto* layouts = new QStackedWidget;
        _parts->cards = computed([c] { return c->cardItems(); });
        auto* list = bindLongList(
            *_parts->cards,
            LongListRows<VettingCardItem>{
                .key = [](const VettingCardItem& i) { return i.question.id; },
                .text = [](const VettingCardItem& i) { return i.question.stem; },
                .create = [c]() -> QWidget* { return new CardRow(c); },
                .bind = [](QWidget* row, const VettingCardItem& i) { static_cast<CardRow*>(row)->show(i); },
                .kind = nullptr,
            });
        list->setObjectName(QStringLiteral("vet-list"));
        list->setFrameShape(QFrame::NoFrame);
        layouts->addWidget(list);

        auto* single = new QWidget;
        auto* singleBox = new QVBoxLayout(single);
        singleBox->setContentsMargins(0, 0, 0, 0);
        singleBox->setSpacing(0);
        auto* area = new SingleArea(c);
        singleBox->addWidget(area, 1);
        auto* footer = new QWidget;
        footer->setObjectName(QStringLiteral("vet-single-footer"));
        auto* footerRow = new QHBoxLayout(footer);
        footerRow->setContentsMargins(kPageInset, px(Space::s), kPageInset, px(Space::m));
        footerRow->setSpacing(px(Space::m));
        auto* previous = new QMButton(
            QStringLiteral("Previous"),
                           [weak] {
                               if (weak) weak->previous();
                           },
                           QMButtonVariant::secondary);
        previous->setObjectName(QStringLiteral("vet-previous"));
        auto* next = new QMButton(
            QStringLiteral("Next"),
                           [weak] {
                               if (weak) weak->next();
                           },
                           QMButtonVariant::secondary);
        next->setObjectName(QStringLiteral("vet-next"));
        auto* position = vetting::text(QString(), vetting::styleOf(&TextTheme::bodySmall), false);
        position->setObjectName(QStringLiteral("vet-position"));
        position->setAlignment(Qt::AlignCenter);
        bindText(position, [c]() -> QString {
            return QStringLiteral("Question %1 of %2").arg(c->currentIndex() + 1).arg(c->questions().size());
        });
        bindEnabled(previous, [c] { return c->currentIndex() >= 1; });
        bindEnabled(next, [c] { return c->currentIndex() < int(c->questions().size()) - 1; });
        footerRow->addWidget(previous, 1);
        footerRow->addWidget(position);
        footerRow->addWidget(next, 1);
        singleBox->addWidget(footer);
        layouts->addWidget(single);
        bindProperty(layouts, &QStackedWidget::setCurrentIndex,
                     [c] { return int(c->isOneAtATime() ? LayoutPage::single : LayoutPage::scrolling); });
        QPointer<SingleArea> focusArea(area);
        c->layout.changes(c->lifetime(), [focusArea](const PlayerLayout& layout) {
            if (focusArea && layout == PlayerLayout::oneAtATime) focusArea->setFocus(Qt::OtherFocusReason);
        });
        box->addWidget(layouts, 1);
    }
    page->setEmptyWidget(empty);
    page->setContent(ready);
    page->bindState([c] {
        switch (c->phase()) {
        case VettingPhase::loading:
            return ScreenState::loading();
        case VettingPhase::failed:
            return ScreenState::failed(c->loadError().value_or(QStringLiteral("Couldn't load the queue.")));
        case VettingPhase::empty:
            return ScreenState::empty();
        case VettingPhase::ready:
            break;
        }
        return ScreenState::content();
    });
    // The filters stay above every phase, so "Clear filters" is at hand when nothing matches.
    if (barAbove) {
        auto* filters = new QWidget;
        auto* box = new QVBoxLayout(filters);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        if (namedDiscipline) box->addWidget(courseFilterRow(c, 0));
        box->addWidget(new VettingFilterBar(c));
        page->setHeader(filters);
    }
    layout::Column{page}.spacing(Space::none).attachTo(this);

    // Keyboard: Ctrl+Z while the undo notice shows (the page frame's refresh keys reload).
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WindowShortcut);
    connect(undo, &QShortcut::activated, this, [weak] {
        if (weak) weak->undoShownNotice();
    });
}

VettingQueueView::~VettingQueueView() = default;

} // namespace qm
