#pragma once
// TimetableGrid: one day or one week of timetable entries as a calendar: an hour gutter, one
// column per day (midnight to midnight, opened at 07:00), each entry a block in its kind's
// colour, overlapping entries side by side in lanes, the current-time line in today's column.
// A passive widget: the timetable screen gives it the days, the entries and "now", and hears
// taps on a block, on empty time (the half hour tapped) and on a day heading of the week.
//
//   auto* grid = new qm::TimetableGrid(days, entries, now);
//   grid->onEntryTap = [c](const qm::TimetableEntry& e) { c->openEntry(e); };
//   grid->onSlotTap = [c](const QDateTime& start) { c->addEvent(start); };
//   grid->onDayTap = [c](const QDateTime& day) { c->openDay(day); };
//
// A column too narrow for a cluster's lanes (each under timetableMinLaneWidth) keeps the lanes
// that fit and shows a "+N" mark for the rest ("4 events" in place of the whole cluster when none
// fits); its tap hands the cluster's entries to onMoreTap.
//
// Blocks are buttons named "timetable-block-<id>" (Tab reaches them, Return opens), marks
// "timetable-more-<id of the cluster's first entry>"; day columns
// are "timetable-day-<yyyy-MM-dd>", heading cells "timetable-heading-<yyyy-MM-dd>", the
// current-time line "timetable-now".
#include "app/core/organisation/timetable/timetable_models.h"
#include "widgets/qm_icon.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;

namespace qm {

// The look of a kind: its colour as a QColor.
QColor timetableColor(TimetableEventType type);

// "9:00 AM – 10:00 AM", the locale's short time of each, read where the times stand.
QString timetableTimeRange(const QDateTime& start, const QDateTime& end);

// A block's title in lines of at most `width`: wrapped at words, at most `maxLines`, the last
// cut with an ellipsis; on one line cut at its end when one of its words is wider than `width`.
QStringList timetableTitleLines(const QString& title, const QFontMetrics& fm, int width, int maxLines);

class TimetableEventBlock : public QAbstractButton
{
    Q_OBJECT
public:
    TimetableEventBlock(TimetableEntry entry, bool compact, QWidget* parent = nullptr);
    const TimetableEntry& entry() const { return _entry; }
    bool compact() const { return _compact; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TimetableEntry _entry;
    bool _compact;
};

class TimetableGrid : public QWidget
{
    Q_OBJECT
public:
    TimetableGrid(std::vector<QDateTime> days, std::vector<TimetableEntry> entries, QDateTime now,
                  QWidget* parent = nullptr);

    std::function<void(const TimetableEntry&)> onEntryTap;
    std::function<void(const QDateTime&)> onSlotTap;
    std::function<void(const QDateTime&)> onDayTap;
    // The "+N" mark of a crowded cluster: every entry of the cluster, by start.
    std::function<void(const std::vector<TimetableEntry>&)> onMoreTap;

    const std::vector<QDateTime>& days() const { return _days; }
    QScrollArea* scrollArea() const { return _scroll; }
    int scrollOffset() const;
    // The height a floating button covers at the foot of the grid: the day ends that far above
    // the bottom when scrolled down, and the grid opens with its first entry clear of it.
    void setCoveredBelow(int pixels);
    // Opens at `offset` instead (the same range shown again keeps where it was).
    void keepScrollOffset(int offset);
    // Whether the person scrolled it since it opened.
    bool scrolledByHand() const { return !_opening; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Until the person scrolls, the grid stays where timetableOpeningOffset puts it for its size.
    void placeOpening();

    std::vector<QDateTime> _days;
    std::vector<TimetableEntry> _entries;
    QScrollArea* _scroll = nullptr;
    QWidget* _clearance = nullptr;
    int _coveredBelow = 0;
    bool _opening = true;
};

// The icon of a kind, the same wherever the kind is drawn.
QMIconKind timetableIcon(TimetableEventType type);

// A kind's choice chip in the editor: its icon in the kind's colour, or, chosen, filled with
// the colour with a white icon and label. Named "event-type-<wire>".
class TimetableKindChip : public QAbstractButton
{
    Q_OBJECT
public:
    TimetableKindChip(TimetableEventType type, QWidget* parent = nullptr);
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TimetableEventType _type;
};

// The five kinds with their colours, wrapping onto more lines when narrow.
QWidget* timetableLegend(QWidget* parent = nullptr);

} // namespace qm
