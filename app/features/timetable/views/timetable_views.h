#pragma once
// The timetable screens: "/home/timetable" (TimetableView over TimetableController) and
// "/home/timetable/event" (TimetableEventEditorView over TimetableEventEditorController).
//
// Keys: "timetable-screen", "timetable-range", "timetable-previous", "timetable-next",
// "timetable-today", "timetable-mode" (segments "timetable-mode-day", "timetable-mode-week"),
// "timetable-loading", "timetable-error" with "timetable-retry", "timetable-add", and the grid's
// own (timetable_grid.h). The editor: "event-editor", "event-title", "event-type-<wire>",
// "event-date", "event-starts", "event-ends", "event-venue", "event-repeat", "event-until",
// "event-scope", "event-target", "event-course", "event-notes", "event-error", "event-save",
// "event-delete", "event-published", "event-load-error" with "event-retry".
// Keyboard on the timetable: Left / Right step, T today, D / W the mode, N adds an event; on the
// editor Ctrl+S saves.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

class QStackedWidget;

namespace qm {

class TimetableController;
class TimetableEventEditorController;
class TimetableGrid;

class TimetableView : public QWidget
{
    Q_OBJECT
public:
    explicit TimetableView(const RouteContext& route, QWidget* parent = nullptr);
    TimetableGrid* grid() const { return _grid; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildGrid();

    std::shared_ptr<TimetableController> _controller;
    QWidget* _gridHost = nullptr;
    TimetableGrid* _grid = nullptr;
    QString _gridKey;
    QWidget* _add = nullptr;
};

class TimetableEventEditorView : public QWidget
{
    Q_OBJECT
public:
    explicit TimetableEventEditorView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<TimetableEventEditorController> _controller;
};

} // namespace qm
