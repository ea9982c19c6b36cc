#pragma once
// The curation editor's tick rules, over a curation's node list alone: which rows are ticked
// whole, in with a ticked row above, partly ticked inside or not at all; the status line under a
// module or subtopic; the explanation for a row that is already covered; the rows ticked whole
// that also hold ticks inside (overlaps, whose inner ticks add nothing); and the per-course
// sections of a curation that spans several library courses.
//
//   auto ticks = std::make_shared<const qm::CurationTicks>(curation.nodes.value_or({}));
//   ticks->moduleTickState(u"m1"_s);                 // CurationTickState::some
//   ticks->moduleStatusLabel(u"m1"_s);               // "2 subtopics and 1 point ticked inside"
//   for (const qm::OverlappingTick& o : ticks->overlappingTicks()) ...
//
// Everything is worked out once when a CurationTicks is made (one entry per module and per subtopic
// the list names: whether it is ticked, what is ticked inside it, its overlap; the ticked points),
// in one pass that looks each of a node's ids up once; every per-row question after that is one
// lookup (moduleRow, subtopicRow and the covered form of kpTickState answer a row from what its
// parent row already found). Only coveredExplanation reads the node list again. Pure: no service,
// no widget. A tick's answer is a whole new curation, so this is built once per answer: keep it
// linear and free of per-node allocation.
#include "quillmere_api_client/model/curation_node_dto.h"
#include "quillmere_api_client/model/curation_node_ref.h"
#include "quillmere_api_client/model/module_detail.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

// A row's tick, in the order the editor's key lists them.
enum class CurationTickState { whole, inherited, some, none };

// "whole", "inherited", "some", "none".
QString curationTickStateName(CurationTickState state);

// The node key: the type's wire name ("MODULE", "SUBTOPIC", "KP"), a colon and the id.
QString curationNodeKey(const QString& wireType, const QString& nodeId);
// "MODULE", "SUBTOPIC", "KP" for a node type.
QString curationNodeWire(qm::api::CurationNodeDtoNodeTypeEnum type);

// The counts of rows ticked inside one module or subtopic.
struct TickedInside
{
    int subtopics = 0;
    int points = 0;

    bool isEmpty() const { return subtopics + points == 0; }
    // "1 subtopic", "3 points", "2 subtopics and 1 point"; "" for none.
    QString describe() const;
    friend bool operator==(const TickedInside&, const TickedInside&) = default;
};

// A row ticked whole that also has rows ticked inside it.
struct OverlappingTick
{
    QString nodeType; // "MODULE" or "SUBTOPIC"
    QString nodeId;
    QString title; // "Untitled" when the node has none
    TickedInside inside;
    std::vector<qm::api::CurationNodeRef> refs; // the nodes inside, in node-list order

    QString level() const; // "module" or "subtopic"
    QString message() const;
    QString keepWholeLabel() const;
    QString keepOnlyInsideLabel() const;
    friend bool operator==(const OverlappingTick&, const OverlappingTick&) = default;
};

// One library course of a curation that spans several.
struct CurationCourseSection
{
    QString courseId;
    QString title; // "Untitled" when the course has none
    std::optional<QString> code;
    std::vector<qm::api::ModuleDetail> modules;
    std::optional<QString> error; // reading the modules failed (then there are none)

    CurationCourseSection withModules(std::vector<qm::api::ModuleDetail> list) const;
    friend bool operator==(const CurationCourseSection&, const CurationCourseSection&) = default;
};

// What a module's or a subtopic's row shows of the ticks.
struct CurationRowTicks
{
    CurationTickState state = CurationTickState::none;
    TickedInside inside;                       // what is ticked inside it
    const OverlappingTick* overlap = nullptr; // ticked whole with ticks inside
};

class CurationTicks
{
public:
    CurationTicks() : CurationTicks(std::vector<qm::api::CurationNodeDto>{}) {}
    explicit CurationTicks(std::vector<qm::api::CurationNodeDto> nodes);
    // Over the node list of a shared list it keeps (not copied).
    explicit CurationTicks(std::shared_ptr<const std::vector<qm::api::CurationNodeDto>> nodes);

    const std::vector<qm::api::CurationNodeDto>& nodes() const { return *_nodes; }
    int nodeCount() const { return int(_nodes->size()); }

    bool isNodeSelected(const QString& wireType, const QString& nodeId) const;
    TickedInside tickedInsideModule(const QString& moduleId) const;
    TickedInside tickedInsideSubtopic(const QString& subtopicId) const;

    CurationTickState moduleTickState(const QString& moduleId) const;
    CurationTickState subtopicTickState(const QString& subtopicId, const QString& moduleId) const;
    CurationTickState kpTickState(const QString& pointId, const QString& moduleId,
                                  const QString& subtopicId) const;

    std::optional<QString> moduleStatusLabel(const QString& moduleId) const;
    std::optional<QString> subtopicStatusLabel(const QString& subtopicId, const QString& moduleId) const;
    // The status line of a module's (or a subtopic's) row in `state` with `inside` ticked inside:
    // "Whole module ticked", "In with the whole module", "2 points ticked inside"; none for a row
    // with nothing to say.
    static std::optional<QString> statusLabel(bool isModule, CurationTickState state, TickedInside inside);

    // A module's row, and a subtopic's given whether its module is ticked whole.
    CurationRowTicks moduleRow(const QString& moduleId) const;
    CurationRowTicks subtopicRow(const QString& subtopicId, bool moduleTicked) const;
    // A point given whether its subtopic or module is ticked whole (`covered`).
    CurationTickState kpTickState(const QString& pointId, bool covered) const;

    // For a row in with a ticked row above it; walks the node list for the covering title.
    QString coveredExplanation(bool isKnowledgePoint, const QString& moduleId,
                               const std::optional<QString>& subtopicId = std::nullopt) const;

    const std::vector<OverlappingTick>& overlappingTicks() const { return _overlaps; }
    const OverlappingTick* overlapFor(const QString& wireType, const QString& nodeId) const;
    std::optional<QString> overlapSummary() const;

    // Removing the only node leaves an empty selection, which means the whole course.
    bool removingLastNodeWidensToWholeCourse() const { return _nodes->size() == 1; }

private:
    struct Entry
    {
        bool ticked = false;
        TickedInside inside; // a subtopic's counts only points
        int overlap = -1;    // its first overlap in _overlaps
    };

    void build();
    const Entry* moduleEntry(const QString& id) const;
    const Entry* subtopicEntry(const QString& id) const;

    std::shared_ptr<const std::vector<qm::api::CurationNodeDto>> _nodes;
    // Every module and subtopic id the node list names, ticked or holding ticks, at its entry.
    QHash<QString, int> _moduleAt;
    QHash<QString, int> _subtopicAt;
    std::vector<Entry> _modules;
    std::vector<Entry> _subtopics;
    QSet<QString> _points; // the ticked points
    std::vector<OverlappingTick> _overlaps;
};

} // namespace qm
