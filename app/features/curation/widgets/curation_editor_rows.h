#pragma once
// The curation editor's page as one long list of rows: the header card, the drift cards, the key
// to the tick icons, the course headings and the module, subtopic and knowledge point rows (each
// module's rows drawn as one card), worked out from the controller's state. A row value holds all
// a row shows, so the list rebinds exactly the rows whose value changed after an answer.
//
//   auto rows = qm::computed([c] { return qm::curationEditorRows(*c); });
//   auto* list = qm::curationEditorList(*rows, actions);     // a QMLongList named "curation-list"
//
// Row widgets are made only for the rows in sight and reused as the list scrolls. Each node row
// is named "<module|subtopic|point>-row-<id>"; its tick "tick-" and the state's name.
#include "app/features/curation/models/curation_ticks.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/curation_drift_item_dto.h"

#include <QAbstractButton>
#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class CurationEditorController;
class QMLongList;

// A part of a row held by a shared pointer (cheap to copy); equal when the values are.
template <class T>
struct CurationShared
{
    std::shared_ptr<const T> value;

    explicit operator bool() const { return bool(value); }
    const T& operator*() const { return *value; }
    const T* operator->() const { return value.get(); }
    friend bool operator==(const CurationShared& a, const CurationShared& b)
    {
        return a.value == b.value || (a.value && b.value && *a.value == *b.value);
    }
};

// What the header card and the drift cards show.
struct CurationPageCards
{
    QString name;
    QString courseLine;
    bool listed = false;
    int nodeCount = 0;
    bool adopted = false;
    std::optional<QString> summary;
    std::vector<qm::api::CurationDriftItemDto> followed;
    std::vector<qm::api::CurationDriftItemDto> added;
    friend bool operator==(const CurationPageCards&, const CurationPageCards&) = default;
};

enum class CurationRowKind { header, drift, key, heading, note, module, subtopic, point, spinner };

// Where a row stands in its module's card.
enum class CurationCardEdge { none, single, top, middle, bottom };

struct CurationEditorRow
{
    CurationRowKind kind = CurationRowKind::note;
    QString id; // unique in the list

    // Node rows.
    QString nodeId;
    QString moduleId;
    QString subtopicId;
    QString title;
    TickedInside inside; // what its status line counts (formatted by the row widget)
    CurationTickState state = CurationTickState::none;
    bool open = false;
    CurationShared<OverlappingTick> overlap; // ticked whole with ticks inside
    CurationCardEdge edge = CurationCardEdge::none;
    bool cardWarning = false; // the module's card has an overlap
    int depth = 0;            // 0 module, 1 subtopic, 2 knowledge point (also the spinner's)

    // Headings ("Modules", "From …") and notes.
    QString courseId; // the course "Add module" adds to ("": none)
    bool isError = false;
    bool muted = false;
    // A course whose modules could not be read: its heading offers no "Add module", its note a
    // "Retry" (busy while the course is read again).
    bool failed = false;
    bool retrying = false;

    // The header and the drift cards.
    CurationShared<CurationPageCards> cards;

    friend bool operator==(const CurationEditorRow&, const CurationEditorRow&) = default;
};

// What the rows ask the page to do.
struct CurationRowActions
{
    std::function<void(const CurationEditorRow&)> tick;
    std::function<void(const CurationEditorRow&)> toggle;
    std::function<void(const CurationEditorRow&)> addChild; // "Add subtopic" / "Add knowledge point"
    std::function<void(const QString& courseId)> addModule; // "Add module"
    std::function<void(const QString& courseId)> retryCourse; // a failed course's "Retry"
    std::function<void(const OverlappingTick&)> keepWhole;
    std::function<void(const OverlappingTick&)> keepOnlyInside;
    std::function<void(const qm::api::CurationDriftItemDto&)> addDrift;
    std::function<void(const qm::api::CurationDriftItemDto&)> removeFollowed;
    // Whether a write runs (the overlap buttons wait meanwhile); read as a binding reads.
    std::function<bool()> busy;
};

// The rows of the list, in page order, from the controller's state (read as a binding reads).
std::vector<CurationEditorRow> curationEditorRows(const CurationEditorController& c);

// The list over the rows (object name "curation-list"). Space ticks the current row, Right
// opens it, Left closes it, Enter opens or closes it.
QMLongList* curationEditorList(const Observable<std::vector<CurationEditorRow>>& rows,
                               CurationRowActions actions);

// A row's tick: the icon of its state at its size, with the row's tooltip.
class CurationTickButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CurationTickButton(QWidget* parent = nullptr);
    void show(CurationTickState state, int size, const QString& tooltip);
    CurationTickState state() const { return _state; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CurationTickState _state = CurationTickState::none;
    int _size = 24;
};

// The tooltip of a row's tick.
QString curationTickTooltip(CurationRowKind kind, CurationTickState state);

} // namespace qm

Q_DECLARE_METATYPE(qm::CurationEditorRow)
