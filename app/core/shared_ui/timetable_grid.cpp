#include "app/core/shared_ui/timetable_grid.h"

#include "app/core/common/time_labels.h"
#include "app/core/shared_ui/timetable_layout.h"
#include "theme/theme_host.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

constexpr QRgb kNowLine = 0xD64545;
constexpr QRgb kTodayPill = 0x2F6FED;

// The locale's hour on the hour scale: "1 PM".
QString hourLabel(int hour) { return TimeLabels::pattern(QTime(hour, 0), QStringLiteral("j")); }

QColor secondaryText() { return activeTheme().colorScheme.onSurfaceVariant; }
QColor gridLine() { return activeTheme().colorScheme.outlineVariant; }

// The hour labels, each under its line; midnight has none.
class HourGutter : public QWidget
{
public:
    explicit HourGutter(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(timetableGutterWidth, int(timetableDayHeight));
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const TextStyle style = activeTheme().textTheme.labelSmall;
        p.setFont(scaledFont(style));
        p.setPen(secondaryText());
        const int lineHeight = p.fontMetrics().height();
        // Each label hangs just under its line, so the first hour in view (07 at the top of the
        // opened grid) is whole rather than cut through by the grid's top edge.
        for (int h = 1; h < 24; ++h) {
            const QRectF box(0, h * timetableHourHeight + 2, width() - 4, lineHeight);
            p.drawText(box, Qt::AlignRight | Qt::AlignTop, hourLabel(h));
        }
    }
};

// The "+N" mark of a crowded cluster: how many of its entries have no lane of their own here
// ("3 events" when it stands for the whole cluster). A tap lists the cluster's entries.
class MoreMark : public QAbstractButton
{
public:
    explicit MoreMark(QWidget* parent) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        watchTheme(this);
    }

    void present(const std::vector<TimetableEntry>& hidden, bool whole)
    {
        const int count = int(hidden.size());
        setText(whole ? QString::number(count) + QStringLiteral(" events") : QStringLiteral("+") + QString::number(count));
        QStringList titles;
        for (const TimetableEntry& entry : hidden)
            titles << entry.title + QStringLiteral(", ") + timetableTimeRange(entry.start, entry.end);
        const QString name = QString::number(count) + (count == 1 ? QStringLiteral(" more event: ")
                                                                 : QStringLiteral(" more events: ")) +
                             titles.join(QStringLiteral("; "));
        setAccessibleName(name);
        setToolTip(titles.join(QLatin1Char('\n')));
        setVisible(true);
    }

    // The room its words take, padding included ("+3" whole rather than "…").
    QSize sizeHint() const override
    {
        const QFontMetrics fm(markFont());
        return {fm.horizontalAdvance(text()) + 2 * kPadH, fm.height() + 2 * kPadV};
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& scheme = activeTheme().colorScheme;
        QColor fill = scheme.surfaceContainerHighest;
        if (underMouse()) fill = fill.darker(106);
        p.setPen(QPen(hasFocus() ? scheme.onSurface : scheme.outline, hasFocus() ? 2 : 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        const QRect inner = rect().adjusted(kPadH, kPadV, -kPadH, -kPadV);
        if (inner.width() <= 0 || inner.height() <= 0) return;
        const QFont font = markFont();
        p.setFont(font);
        p.setPen(scheme.onSurface);
        const QFontMetrics fm(font);
        p.drawText(inner, Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(text(), Qt::ElideRight, inner.width()));
    }

private:
    static constexpr int kPadH = 4;
    static constexpr int kPadV = 3;
    static QFont markFont() { return scaledFont(activeTheme().textTheme.labelSmall.withWeight(700)); }
};

// One day: hour lines, the left edge, the blocks in their lanes (a crowded cluster keeps the
// lanes that fit and gives the rest to its "+N" mark), the current-time line, taps on empty time.
class DayColumn : public QWidget
{
public:
    DayColumn(QDateTime day, const std::vector<TimetableEntry>& entries, QDateTime now, bool compact,
              TimetableGrid* grid, QWidget* parent)
        : QWidget(parent), _day(std::move(day)), _now(std::move(now)), _grid(grid)
    {
        setObjectName(QStringLiteral("timetable-day-") + _day.date().toString(Qt::ISODate));
        setMinimumHeight(int(timetableDayHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        _today = sameDay(_day, _now.toTimeZone(_day.timeZone()));
        const std::vector<PlacedEntry> lanes = layoutLanes(entriesOfDay(_day, entries));
        for (const PlacedEntry& placed : lanes) {
            auto* block = new TimetableEventBlock(placed.entry, compact, this);
            QObject::connect(block, &QAbstractButton::clicked, this, [grid, entry = placed.entry] {
                if (grid->onEntryTap) grid->onEntryTap(entry);
            });
            _blocks.push_back({block, placed});
        }
        const std::vector<std::size_t> starts = clusterStarts(lanes);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : lanes.size();
            if (lanes[starts[i]].laneCount <= 1) continue;
            std::vector<TimetableEntry> members;
            for (std::size_t at = starts[i]; at < end; ++at)
                members.push_back(lanes[at].entry);
            auto* mark = new MoreMark(this);
            mark->setObjectName(QStringLiteral("timetable-more-") + members.front().id);
            mark->hide();
            QObject::connect(mark, &QAbstractButton::clicked, this, [grid, members] {
                if (grid->onMoreTap) grid->onMoreTap(members);
            });
            _clusters.push_back({starts[i], end, mark});
        }
        if (_today) {
            _nowLine = new QWidget(this);
            _nowLine->setObjectName(QStringLiteral("timetable-now"));
            _nowLine->setAttribute(Qt::WA_TransparentForMouseEvents);
            _nowLine->setAutoFillBackground(true);
            QPalette palette = _nowLine->palette();
            palette.setColor(QPalette::Window, QColor(kNowLine));
            _nowLine->setPalette(palette);
        }
        watchTheme(this);
    }

    QSize sizeHint() const override { return {120, int(timetableDayHeight)}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        for (auto& [block, placed] : _blocks)
            block->setGeometry(blockRect(_day, placed, width()).toAlignedRect());
        for (const Cluster& cluster : _clusters) {
            const int lanes = _blocks[cluster.first].second.laneCount;
            const int shown = lanesShown(lanes, width());
            std::vector<TimetableEntry> hidden;
            for (std::size_t at = cluster.first; at < cluster.end; ++at) {
                auto& [block, placed] = _blocks[at];
                const bool keeps = placed.lane < shown;
                block->setVisible(keeps);
                if (keeps)
                    block->setGeometry(crowdedBlockRect(_day, placed, width(), shown).toAlignedRect());
                else
                    hidden.push_back(placed.entry);
            }
            if (hidden.empty()) {
                cluster.mark->hide();
                continue;
            }
            cluster.mark->setGeometry(moreMarkRect(_day, hidden, width(), shown).toAlignedRect());
            cluster.mark->present(hidden, shown == 0);
        }
        if (_nowLine) {
            _nowLine->setGeometry(0, int(nowOffset(_day, _now)), width(), 2);
            _nowLine->raise();
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(Qt::NoPen);
        p.setBrush(gridLine());
        for (int h = 0; h < 24; ++h)
            p.drawRect(QRectF(0, h * timetableHourHeight, width(), 1));
        p.drawRect(QRectF(0, 0, 1, height()));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        if (_grid->onSlotTap) _grid->onSlotTap(slotStart(_day, event->position().y()));
    }

private:
    QDateTime _day;
    QDateTime _now;
    TimetableGrid* _grid;
    bool _today = false;
    // The blocks of one cluster, [first, end) of _blocks, and its mark.
    struct Cluster
    {
        std::size_t first;
        std::size_t end;
        MoreMark* mark;
    };
    std::vector<std::pair<TimetableEventBlock*, PlacedEntry>> _blocks;
    std::vector<Cluster> _clusters;
    QWidget* _nowLine = nullptr;
};

// A heading cell of the week: the short weekday name and the day's number (today on a pill).
class HeadingCell : public QAbstractButton
{
public:
    HeadingCell(QDateTime day, bool today, QWidget* parent)
        : QAbstractButton(parent), _day(std::move(day)), _today(today)
    {
        setObjectName(QStringLiteral("timetable-heading-") + _day.date().toString(Qt::ISODate));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(TimeLabels::pattern(_day.date(), QStringLiteral("EEEE d MMMM")));
        watchTheme(this);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics small(scaledFont(activeTheme().textTheme.labelSmall));
        const QFontMetrics medium(scaledFont(activeTheme().textTheme.labelMedium));
        return {48, small.height() + medium.height() + 14};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TextStyle small = activeTheme().textTheme.labelSmall;
        const TextStyle medium = activeTheme().textTheme.labelMedium.withWeight(600);
        p.setFont(scaledFont(small));
        p.setPen(secondaryText());
        const int nameHeight = p.fontMetrics().height();
        p.drawText(QRect(0, 2, width(), nameHeight), Qt::AlignHCenter,
                   TimeLabels::pattern(_day.date(), QStringLiteral("E")));
        p.setFont(scaledFont(medium));
        const QString number = QString::number(_day.date().day());
        const QFontMetrics fm = p.fontMetrics();
        const QRect numberBox(0, 2 + nameHeight + 2, width(), fm.height() + 6);
        if (_today) {
            const int pillWidth = std::max(fm.horizontalAdvance(number) + 14, fm.height() + 6);
            const QRectF pill((width() - pillWidth) / 2.0, numberBox.top(), pillWidth, numberBox.height());
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(kTodayPill));
            p.drawRoundedRect(pill, 10, 10);
            p.setPen(Qt::white);
        } else {
            p.setPen(activeTheme().colorScheme.onSurface);
        }
        p.drawText(numberBox, Qt::AlignCenter, number);
    }

private:
    QDateTime _day;
    bool _today;
};

} // namespace

QColor timetableColor(TimetableEventType type) { return QColor(QRgb(colorOf(type))); }

QString timetableTimeRange(const QDateTime& start, const QDateTime& end)
{
    const QString shortTime = QStringLiteral("jm");
    return TimeLabels::pattern(start.time(), shortTime) + QStringLiteral(" \u2013 ") +
           TimeLabels::pattern(end.time(), shortTime);
}

QStringList timetableTitleLines(const QString& title, const QFontMetrics& fm, int width, int maxLines)
{
    const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A block narrower than one of the title's words would show that word cut and the rest one
    // word a line: the title then goes on one line, cut at its end (the tooltip has it whole).
    const bool everyWordFits = std::all_of(words.begin(), words.end(),
                                           [&](const QString& word) { return fm.horizontalAdvance(word) <= width; });
    if (!everyWordFits || maxLines <= 1) {
        if (words.isEmpty()) return {};
        return {fm.elidedText(words.join(QLatin1Char(' ')), Qt::ElideRight, width)};
    }
    QStringList lines;
    QStringList rest = words;
    while (!rest.isEmpty() && int(lines.size()) < maxLines) {
        QString line = rest.takeFirst();
        while (!rest.isEmpty() && fm.horizontalAdvance(line + QLatin1Char(' ') + rest.front()) <= width)
            line += QLatin1Char(' ') + rest.takeFirst();
        if (int(lines.size()) == maxLines - 1 && !rest.isEmpty()) {
            line += QLatin1Char(' ') + rest.join(QLatin1Char(' '));
            rest.clear();
        }
        lines << fm.elidedText(line, Qt::ElideRight, width);
    }
    return lines;
}

TimetableEventBlock::TimetableEventBlock(TimetableEntry entry, bool compact, QWidget* parent)
    : QAbstractButton(parent), _entry(std::move(entry)), _compact(compact)
{
    setObjectName(QStringLiteral("timetable-block-") + _entry.id);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QString name = labelOf(_entry.type) +
                   QStringLiteral(": ") + _entry.title +
                                  QStringLiteral(", ") + timetableTimeRange(_entry.start, _entry.end);
    if (_entry.venue && !_entry.venue->isEmpty()) name += QStringLiteral(", ") + *_entry.venue;
    setAccessibleName(name);
    setToolTip(name);
    watchTheme(this);
}

void TimetableEventBlock::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TimetableEventBlock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = timetableColor(_entry.type);
    if (underMouse()) fill = fill.lighter(112);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    if (hasFocus()) {
        p.setPen(QPen(activeTheme().colorScheme.onSurface, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    const QRect inner = rect().adjusted(6, 3, -6, -3);
    if (inner.width() <= 0 || inner.height() <= 0) return;
    p.setClipRect(inner);
    TextStyle titleStyle = activeTheme().textTheme.labelSmall.withWeight(700);
    QFont titleFont = scaledFont(titleStyle);
    p.setFont(titleFont);
    p.setPen(Qt::white);
    const QFontMetrics fm(titleFont);
    const int maxLines = _compact ? 4 : 2;
    // A lane too narrow for even two letters shows its kind's icon instead of a lone "…"; the
    // tooltip and a tap give the whole event.
    if (inner.width() < fm.horizontalAdvance(QStringLiteral("Ab\u2026"))) {
        const qreal side = std::min<qreal>(inner.width(), 14);
        const QRectF mark(inner.left() + (inner.width() - side) / 2, inner.top(), side, side);
        paintIcon(p, timetableIcon(_entry.type), mark, Qt::white);
        return;
    }
    // As many lines as the block is tall, so the last one shown ends the title with "…" rather
    // than breaking off at a word.
    const int roomLines = std::max(1, (inner.height() + 1) / std::max(1, fm.height()));
    const QStringList lines = timetableTitleLines(_entry.title, fm, inner.width(), std::min(maxLines, roomLines));
    int y = inner.top();
    for (const QString& line : lines) {
        if (y + fm.height() > inner.bottom() + 1 && y != inner.top()) break;
        p.drawText(QRect(inner.left(), y, inner.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   line);
        y += fm.height();
    }
    if (_compact) return;
    QFont small = scaledFont(activeTheme().textTheme.labelSmall);
    p.setFont(small);
    const QFontMetrics sm(small);
    if (y + sm.height() <= inner.bottom() + 1) {
        p.drawText(
            QRect(inner.left(), y, inner.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
            sm.elidedText(timetableTimeRange(_entry.start, _entry.end), Qt::ElideRight, inner.width()));
        y += sm.height();
    }
    const QString subtitle = _entry.subtitle();
    if (!subtitle.isEmpty() && y + sm.height() <= inner.bottom() + 1) {
        QColor faded(Qt::white);
        faded.setAlphaF(0.7);
        p.setPen(faded);
        p.drawText(QRect(inner.left(), y, inner.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sm.elidedText(subtitle, Qt::ElideRight, inner.width()));
    }
}

TimetableGrid::TimetableGrid(std::vector<QDateTime> days, std::vector<TimetableEntry> entries, QDateTime now,
                             QWidget* parent)
    : QWidget(parent), _days(std::move(days)), _entries(entries)
{
    setObjectName(QStringLiteral("timetable-grid"));
    const bool compact = _days.size() > 1;
    QHBoxLayout* headerRow = nullptr;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (compact) {
        auto* header = new QWidget(this);
        header->setObjectName(QStringLiteral("timetable-week-header"));
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 4);
        row->setSpacing(0);
        row->addSpacing(timetableGutterWidth);
        for (const QDateTime& day : _days) {
            auto* cell = new HeadingCell(day, sameDay(day, now.toTimeZone(day.timeZone())), header);
            QObject::connect(cell, &QAbstractButton::clicked, this, [this, day] {
                if (onDayTap) onDayTap(day);
            });
            row->addWidget(cell, 1);
        }
        outer->addWidget(header);
        // Keep the heading cells over their columns while the scroll bar takes its width.
        headerRow = row;
    }
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("timetable-scroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("timetable-content"));
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* dayRow = new QWidget(content);
    auto* columns = new QHBoxLayout(dayRow);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(new HourGutter(dayRow));
    for (const QDateTime& day : _days)
        columns->addWidget(new DayColumn(day, entries, now, compact, this, dayRow), 1);
    dayRow->setFixedHeight(int(timetableDayHeight));
    stack->addWidget(dayRow);
    _clearance = new QWidget(content);
    _clearance->setFixedHeight(0);
    stack->addWidget(_clearance);
    content->setFixedHeight(int(timetableDayHeight));
    _scroll->setWidget(content);
    outer->addWidget(_scroll, 1);
    if (headerRow) headerRow->addSpacing(_scroll->verticalScrollBar()->sizeHint().width());
    _scroll->verticalScrollBar()->setValue(int(timetableScrollToHour * timetableHourHeight));
    // A scroll of the person's own (wheel, keys, the bar) ends the opening placement.
    connect(_scroll->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { _opening = false; });
}

int TimetableGrid::scrollOffset() const { return _scroll->verticalScrollBar()->value(); }

void TimetableGrid::setCoveredBelow(int pixels)
{
    _coveredBelow = std::max(0, pixels);
    _clearance->setFixedHeight(_coveredBelow);
    _scroll->widget()->setFixedHeight(int(timetableDayHeight) + _coveredBelow);
    placeOpening();
}

void TimetableGrid::keepScrollOffset(int offset)
{
    _opening = false;
    _scroll->verticalScrollBar()->setValue(offset);
}

void TimetableGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOpening();
}

void TimetableGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeOpening();
}

void TimetableGrid::placeOpening()
{
    if (!_opening) return;
    // Lay the area out for the grid's size first, so the viewport's height is the one shown.
    if (layout()) layout()->activate();
    const int viewHeight = isVisible() ? _scroll->viewport()->height() : 0;
    _scroll->verticalScrollBar()->setValue(
        timetableOpeningOffset(_days, _entries, viewHeight, _coveredBelow));
}

QMIconKind timetableIcon(TimetableEventType type)
{
    switch (type) {
    case TimetableEventType::exam:
        return QMIconKind::quiz;
    case TimetableEventType::lecture:
        return QMIconKind::school;
    case TimetableEventType::lab:
        return QMIconKind::science;
    case TimetableEventType::tutorial:
        return QMIconKind::forum;
    case TimetableEventType::other:
        break;
    }
    return QMIconKind::flag;
}

TimetableKindChip::TimetableKindChip(TimetableEventType type, QWidget* parent)
    : QAbstractButton(parent), _type(type)
{
    setObjectName(QStringLiteral("event-type-") + wireOf(type));
    setText(labelOf(type));
    setAccessibleName(labelOf(type));
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    watchTheme(this);
}

void TimetableKindChip::setSelected(bool selected)
{
    setChecked(selected);
    update();
}

QSize TimetableKindChip::sizeHint() const
{
    const QFontMetrics fm(scaledFont(activeTheme().textTheme.labelLarge));
    return {12 + 18 + 6 + fm.horizontalAdvance(text()) + 14, std::max(32, fm.height() + 14)};
}

void TimetableKindChip::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TimetableKindChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& scheme = activeTheme().colorScheme;
    const QColor colour = timetableColor(_type);
    const bool chosen = isChecked();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    QColor fill = chosen ? colour : scheme.surface;
    if (!isEnabled()) fill.setAlphaF(chosen ? 0.45 : 0.6);
    p.setBrush(fill);
    p.setPen(chosen ? Qt::NoPen
                    : QPen(hasFocus() ? scheme.primary : scheme.outlineVariant, hasFocus() ? 2 : 1));
    p.drawRoundedRect(box, radius, radius);
    QColor iconColour = chosen ? QColor(Qt::white) : colour;
    QColor labelColour = chosen ? QColor(Qt::white) : scheme.onSurface;
    if (!isEnabled()) {
        iconColour.setAlphaF(0.6);
        labelColour.setAlphaF(0.6);
    }
    const QRectF iconBox(12, (height() - 18) / 2.0, 18, 18);
    paintIcon(p, timetableIcon(_type), iconBox, iconColour);
    p.setFont(scaledFont(activeTheme().textTheme.labelLarge));
    p.setPen(labelColour);
    p.drawText(QRectF(iconBox.right() + 6, 0, width() - iconBox.right() - 6 - 10, height()),
               Qt::AlignVCenter | Qt::AlignLeft, text());
}

QWidget* timetableLegend(QWidget* parent)
{
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("timetable-legend"));
    auto* flow = new QMFlowLayout(legend, 12);
    flow->setRowSpacing(4);
    flow->setMiddleAligned(true);
    for (TimetableEventType type : timetableEventTypeOrder) {
        auto* item = new QWidget(legend);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* swatch = new QWidget(item);
        swatch->setFixedSize(10, 10);
        swatch->setStyleSheet(
            QStringLiteral("background:%1;border-radius:2px;").arg(timetableColor(type).name()));
        row->addWidget(swatch, 0, Qt::AlignVCenter);
        row->addWidget(new QMLabel(
            labelOf(type), [](const AppTheme& t) { return t.textTheme.labelSmall; }, item));
        flow->addWidget(item);
    }
    return legend;
}

} // namespace qm
