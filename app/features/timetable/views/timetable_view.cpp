#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/timetable_grid.h"
#include "app/features/timetable/bindings/timetable_bindings.h"
#include "app/features/timetable/controllers/timetable_controller.h"
#include "app/features/timetable/views/timetable_views.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_segmented.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kTimetableGap = Space::s;

QString modeValue(TimetableViewMode mode)
{
    return mode == TimetableViewMode::day ? QStringLiteral("day") : QStringLiteral("week");
}

void addKey(QWidget* view, const QKeySequence& keys, std::function<void()> run)
{
    auto* shortcut = new QShortcut(keys, view);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, view, std::move(run));
}

} // namespace

TimetableView::TimetableView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("timetable-screen"));
    _controller = findController<TimetableController>(route, timetableTag(route));
    TimetableController* c = _controller.get();
    std::weak_ptr<TimetableController> weak = _controller;

    auto* today = new QMButton(
        QStringLiteral("Today"),
                       [weak] {
                           if (auto p = weak.lock()) p->today();
                       },
                       QMButtonVariant::text);
    today->setObjectName(QStringLiteral("timetable-today"));
    bindVisible(today, [c] { return !c->showsToday(); });

    auto* previous = new QMIconButton(QMIconKind::chevronLeft, QStringLiteral("Previous"));
    previous->setObjectName(QStringLiteral("timetable-previous"));
    QObject::connect(previous, &QAbstractButton::clicked, this, [weak] {
        if (auto p = weak.lock()) p->previous();
    });
    auto* next = new QMIconButton(QMIconKind::chevronRight, QStringLiteral("Next"));
    next->setObjectName(QStringLiteral("timetable-next"));
    QObject::connect(next, &QAbstractButton::clicked, this, [weak] {
        if (auto p = weak.lock()) p->next();
    });
    auto* range = new QMLabel(QString(), [](const AppTheme& t) { return t.textTheme.titleSmall; });
    range->setObjectName(QStringLiteral("timetable-range"));
    range->setAlignment(Qt::AlignCenter);
    bindText(range, c->rangeLabel);

    auto* mode = new QMSegmented({{QStringLiteral("day"), QStringLiteral("Day")},
                                   {QStringLiteral("week"), QStringLiteral("Week")}},
                                   QStringLiteral("timetable-mode"));
    mode->setAccessibleName(QStringLiteral("Show"));
    mode->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock())
            p->setMode(value == QStringLiteral("day") ? TimetableViewMode::day : TimetableViewMode::week);
    };
    bindProperty(mode, &QMSegmented::setCurrent, [c] { return modeValue(c->mode()); });

    auto* legend = timetableLegend();

    // A range with nothing in it says so; the floating button and a tap on a time of the empty
    // grid below add an event.
    auto* nothing = new QWidget;
    nothing->setObjectName(QStringLiteral("timetable-nothing"));
    auto* nothingText = new QMLabel(QString(), secondaryTextStyle(bodyMediumStyle()));
    nothingText->setObjectName(QStringLiteral("timetable-nothing-text"));
    bindText(nothingText, [c] {
        return c->mode() == TimetableViewMode::day ? QStringLiteral("No events on this day.")
                                                   : QStringLiteral("No events this week.");
    });
    {
        using namespace layout;
        Row{nothingText, Stretch{}}.spacing(Space::xs).attachTo(nothing);
    }
    bindVisible(nothing, [c] { return !c->loading() && !c->error() && c->entries().empty(); });

    auto* loadingSlot = new QWidget;
    loadingSlot->setFixedHeight(3);
    auto* loadingLayout = new QVBoxLayout(loadingSlot);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    auto* loading = new QMProgressBar(std::nullopt, std::nullopt, 3, loadingSlot);
    loading->setObjectName(QStringLiteral("timetable-loading"));
    loadingLayout->addWidget(loading);
    bindVisible(loading, c->loading);

    // The thin loading strip sits under the bar; the progress bar keeps "timetable-loading".
    auto* page = new ScreenPage(QStringLiteral("timetable"),
                                {.title = QStringLiteral("Timetable"),
                                 .actions = {today},
                                 .refresh = [weak] {
                                     if (auto p = weak.lock()) p->load();
                                 },
                                 .barBottom = loadingSlot,
                                 .maxWidth = 0,
                                 .names = {.loading = QStringLiteral("timetable-spinner")}},
                                this);
    _gridHost = new QWidget;
    auto* hostLayout = new QVBoxLayout(_gridHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    page->setContent(_gridHost);
    page->bindState([c] {
        if (c->error() && c->entries().empty()) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });
    autorun(_gridHost, [this, c] {
        c->days();
        c->entries();
        c->mode();
        rebuildGrid();
    });

    auto* add = new QMButton(QStringLiteral("Add event"), [weak] {
        if (auto p = weak.lock()) p->addEvent();
    });
    add->setIconKind(QMIconKind::add);
    add->setToolTip(QStringLiteral("Add an event"));
    add->setAccessibleName(QStringLiteral("Add an event"));
    add->setObjectName(QStringLiteral("timetable-add"));
    add->setParent(this);
    _add = add;

    using namespace layout;
    auto* header = new QWidget;
    // clang-format off
    Column{
        Row{previous, Grow{range, 1}, next}.spacing(kTimetableGap),
        Row{mode, Stretch{}},
        legend,
        nothing,
    }.spacing(kTimetableGap).margins(Space::none, Space::s).attachTo(header);
    // clang-format on
    page->setHeader(header);
    Column{page}.spacing(Space::none).attachTo(this);
    add->raise();

    addKey(this, QKeySequence(Qt::Key_Left), [weak] {
        if (auto p = weak.lock()) p->previous();
    });
    addKey(this, QKeySequence(Qt::Key_Right), [weak] {
        if (auto p = weak.lock()) p->next();
    });
    addKey(this, QKeySequence(Qt::Key_T), [weak] {
        if (auto p = weak.lock()) p->today();
    });
    addKey(this, QKeySequence(Qt::Key_D), [weak] {
        if (auto p = weak.lock()) p->setMode(TimetableViewMode::day);
    });
    addKey(this, QKeySequence(Qt::Key_W), [weak] {
        if (auto p = weak.lock()) p->setMode(TimetableViewMode::week);
    });
    addKey(this, QKeySequence(Qt::Key_N), [weak] {
        if (auto p = weak.lock()) p->addEvent();
    });
}

void TimetableView::rebuildGrid()
{
    TimetableController* c = _controller.get();
    const std::vector<QDateTime> days = c->days.peek();
    if (days.empty()) return;
    const QString key =
        (c->mode.peek() == TimetableViewMode::day ? QStringLiteral("day-") : QStringLiteral("week-")) +
         days.front().date().toString(Qt::ISODate);
    // The same range keeps where the person scrolled it; a new range or mode opens at 07:00 again
    // (or at its first entry, when that would stand out of sight or under the add button there).
    std::optional<int> keptOffset;
    if (_grid && key == _gridKey && _grid->scrolledByHand()) keptOffset = _grid->scrollOffset();
    auto* grid = new TimetableGrid(days, c->entries.peek(), c->now(), _gridHost);
    std::weak_ptr<TimetableController> weak = _controller;
    grid->onEntryTap = [weak](const TimetableEntry& entry) {
        if (auto p = weak.lock()) p->openEntry(entry);
    };
    grid->onSlotTap = [weak](const QDateTime& start) {
        if (auto p = weak.lock()) p->addEvent(start);
    };
    grid->onDayTap = [weak](const QDateTime& day) {
        if (auto p = weak.lock()) p->openDay(day);
    };
    grid->onMoreTap = [weak](const std::vector<TimetableEntry>& entries) {
        if (auto p = weak.lock()) p->chooseAmong(entries);
    };
    if (_grid) {
        _gridHost->layout()->removeWidget(_grid);
        _grid->hide();
        _grid->deleteLater();
    }
    _grid = grid;
    _gridKey = key;
    _gridHost->layout()->addWidget(grid);
    grid->show();
    if (_add) grid->setCoveredBelow(_add->sizeHint().height() + 2 * px(Space::xl));
    if (keptOffset) grid->keepScrollOffset(*keptOffset);
    if (_add) _add->raise();
}

void TimetableView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!_add) return;
    const QSize hint = _add->sizeHint();
    const int inset = px(Space::xl);
    _add->setGeometry(width() - hint.width() - inset - 12, height() - hint.height() - inset, hint.width(),
                      hint.height());
    _add->raise();
}

} // namespace qm
