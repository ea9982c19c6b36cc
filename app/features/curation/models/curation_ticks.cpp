#include "app/features/curation/models/curation_ticks.h"

namespace qm {

namespace {

using NodeType = qm::api::CurationNodeDtoNodeTypeEnum;

const QString& ticksModuleWire()
{
    static const QString wire = QStringLiteral("MODULE");
    return wire;
}
const QString& ticksSubtopicWire()
{
    static const QString wire = QStringLiteral("SUBTOPIC");
    return wire;
}
const QString& ticksPointWire()
{
    static const QString wire = QStringLiteral("KP");
    return wire;
}

QString ticksCounted(int n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

qm::api::CurationNodeRefNodeTypeEnum ticksRefType(NodeType type)
{
    switch (type) {
    case NodeType::MODULE:
        return qm::api::CurationNodeRefNodeTypeEnum::MODULE;
    case NodeType::SUBTOPIC:
        return qm::api::CurationNodeRefNodeTypeEnum::SUBTOPIC;
    case NodeType::KP:
        break;
    }
    return qm::api::CurationNodeRefNodeTypeEnum::KP;
}

} // namespace

QString curationTickStateName(CurationTickState state)
{
    switch (state) {
    case CurationTickState::whole:
        return QStringLiteral("whole");
    case CurationTickState::inherited:
        return QStringLiteral("inherited");
    case CurationTickState::some:
        return QStringLiteral("some");
    case CurationTickState::none:
        break;
    }
    return QStringLiteral("none");
}

QString curationNodeKey(const QString& wireType, const QString& nodeId)
{
    return wireType + QLatin1Char(':') + nodeId;
}

QString curationNodeWire(NodeType type)
{
    switch (type) {
    case NodeType::MODULE:
        return ticksModuleWire();
    case NodeType::SUBTOPIC:
        return ticksSubtopicWire();
    case NodeType::KP:
        break;
    }
    return ticksPointWire();
}

QString TickedInside::describe() const
{
    QString text;
    if (subtopics > 0) text = ticksCounted(subtopics, "subtopic", "subtopics");
    if (points > 0) {
        if (!text.isEmpty()) text += QStringLiteral(" and ");
        text += ticksCounted(points, "point", "points");
    }
    return text;
}

QString OverlappingTick::level() const
{
    return nodeType == ticksModuleWire() ? QStringLiteral("module") : QStringLiteral("subtopic");
}

QString OverlappingTick::message() const
{
    const bool one = inside.subtopics + inside.points == 1;
    return QStringLiteral("The whole ") + level() +
                          QStringLiteral(" is ticked, so every point in it is in. The ") + inside.describe() +
                                         QStringLiteral(" also ticked inside ") +
                                                        (one ? QStringLiteral("adds nothing on its own")
                                                             : QStringLiteral("add nothing on their own")) +
                                                         QStringLiteral(".");
}

QString OverlappingTick::keepWholeLabel() const { return QStringLiteral("Keep the whole ") + level(); }

QString OverlappingTick::keepOnlyInsideLabel() const
{
    if (inside.points > 0 && inside.subtopics > 0) return QStringLiteral("Keep only the ticked rows inside");
    if (inside.points > 0)
        return QStringLiteral("Keep only the ticked ") +
                              (inside.points == 1 ? QStringLiteral("point") : QStringLiteral("points"));
    return QStringLiteral("Keep only the ticked ") +
                          (inside.subtopics == 1 ? QStringLiteral("subtopic") : QStringLiteral("subtopics"));
}

CurationCourseSection CurationCourseSection::withModules(std::vector<qm::api::ModuleDetail> list) const
{
    CurationCourseSection next = *this;
    next.modules = std::move(list);
    return next;
}

CurationTicks::CurationTicks(std::vector<qm::api::CurationNodeDto> nodes)
    : _nodes(std::make_shared<const std::vector<qm::api::CurationNodeDto>>(std::move(nodes)))
{
    build();
}

CurationTicks::CurationTicks(std::shared_ptr<const std::vector<qm::api::CurationNodeDto>> nodes)
    : _nodes(nodes ? std::move(nodes) : std::make_shared<const std::vector<qm::api::CurationNodeDto>>())
{
    build();
}

void CurationTicks::build()
{
    const std::vector<qm::api::CurationNodeDto>& all = *_nodes;
    const qsizetype n = qsizetype(all.size());
    _modules.reserve(n);
    _subtopics.reserve(n);
    _points.reserve(n);
    _pointCountBySubtopic.reserve(n);
    _pointCountByModule.reserve(n);
    _subtopicCountByModule.reserve(n);
    // The index: one pass over the list.
    for (const auto& node : all) {
        if (!node.nodeType || !node.nodeId) continue;
        if (*node.nodeType == NodeType::MODULE) _modules.insert(*node.nodeId);
        if (*node.nodeType == NodeType::SUBTOPIC) {
            _subtopics.insert(*node.nodeId);
            if (node.moduleId) ++_subtopicCountByModule[*node.moduleId];
        } else if (*node.nodeType == NodeType::KP) {
            _points.insert(*node.nodeId);
            if (node.moduleId) ++_pointCountByModule[*node.moduleId];
            if (node.subtopicId) ++_pointCountBySubtopic[*node.subtopicId];
        }
    }
    // What lies inside the rows ticked whole, by position: only those rows can overlap.
    QHash<QString, std::vector<int>> insideModule; // positions of the nodes whose moduleId is ticked
    QHash<QString, std::vector<int>> pointsInside; // positions of the KP nodes whose subtopicId is ticked
    for (int i = 0; i < int(all.size()); ++i) {
        const auto& node = all[std::size_t(i)];
        if (node.moduleId && _modules.contains(*node.moduleId)) insideModule[*node.moduleId].push_back(i);
        if (node.nodeType == NodeType::KP && node.subtopicId && _subtopics.contains(*node.subtopicId))
            pointsInside[*node.subtopicId].push_back(i);
    }
    // The overlaps, in node-list order.
    static const std::vector<int> nothing;
    for (const auto& node : all) {
        if (!node.nodeId || !node.nodeType) continue;
        const std::vector<int>* inside = nullptr;
        if (*node.nodeType == NodeType::MODULE) {
            auto found = insideModule.constFind(*node.nodeId);
            inside = found == insideModule.constEnd() ? &nothing : &*found;
        } else if (*node.nodeType == NodeType::SUBTOPIC) {
            if (node.moduleId && _modules.contains(*node.moduleId))
                continue; // the module's own overlap covers it
            auto found = pointsInside.constFind(*node.nodeId);
            inside = found == pointsInside.constEnd() ? &nothing : &*found;
        } else {
            continue;
        }
        if (inside->empty()) continue;
        OverlappingTick overlap;
        overlap.nodeType = curationNodeWire(*node.nodeType);
        overlap.nodeId = *node.nodeId;
        overlap.title = node.title && !node.title->isEmpty() ? *node.title : QStringLiteral("Untitled");
        for (int at : *inside) {
            const auto& in = all[std::size_t(at)];
            if (in.nodeType == NodeType::SUBTOPIC) ++overlap.inside.subtopics;
            if (in.nodeType == NodeType::KP) ++overlap.inside.points;
            if (in.nodeType && in.nodeId) overlap.refs.push_back({ticksRefType(*in.nodeType), *in.nodeId});
        }
        QHash<QString, int>& byId = *node.nodeType == NodeType::MODULE ? _moduleOverlaps : _subtopicOverlaps;
        if (!byId.contains(overlap.nodeId)) byId.insert(overlap.nodeId, int(_overlaps.size()));
        _overlaps.push_back(std::move(overlap));
    }
}

const QSet<QString>* CurationTicks::setOf(const QString& wireType) const
{
    if (wireType == ticksModuleWire()) return &_modules;
    if (wireType == ticksSubtopicWire()) return &_subtopics;
    if (wireType == ticksPointWire()) return &_points;
    return nullptr;
}

bool CurationTicks::isNodeSelected(const QString& wireType, const QString& nodeId) const
{
    const QSet<QString>* ids = setOf(wireType);
    return ids && ids->contains(nodeId);
}

TickedInside CurationTicks::tickedInsideModule(const QString& moduleId) const
{
    return {_subtopicCountByModule.value(moduleId), _pointCountByModule.value(moduleId)};
}

TickedInside CurationTicks::tickedInsideSubtopic(const QString& subtopicId) const
{
    return {0, _pointCountBySubtopic.value(subtopicId)};
}

CurationTickState CurationTicks::moduleTickState(const QString& moduleId) const
{
    if (_modules.contains(moduleId)) return CurationTickState::whole;
    if (!tickedInsideModule(moduleId).isEmpty()) return CurationTickState::some;
    return CurationTickState::none;
}

CurationTickState CurationTicks::subtopicTickState(const QString& subtopicId, const QString& moduleId) const
{
    if (_subtopics.contains(subtopicId)) return CurationTickState::whole;
    if (_modules.contains(moduleId)) return CurationTickState::inherited;
    if (_pointCountBySubtopic.value(subtopicId) > 0) return CurationTickState::some;
    return CurationTickState::none;
}

CurationTickState CurationTicks::kpTickState(const QString& pointId, const QString& moduleId,
                                             const QString& subtopicId) const
{
    if (_points.contains(pointId)) return CurationTickState::whole;
    if (_subtopics.contains(subtopicId) || _modules.contains(moduleId)) return CurationTickState::inherited;
    return CurationTickState::none;
}

std::optional<QString> CurationTicks::moduleStatusLabel(const QString& moduleId) const
{
    switch (moduleTickState(moduleId)) {
    case CurationTickState::whole:
        return QStringLiteral("Whole module ticked");
    case CurationTickState::some:
        return tickedInsideModule(moduleId).describe() + QStringLiteral(" ticked inside");
    default:
        return std::nullopt;
    }
}

std::optional<QString> CurationTicks::subtopicStatusLabel(const QString& subtopicId,
                                                          const QString& moduleId) const
{
    switch (subtopicTickState(subtopicId, moduleId)) {
    case CurationTickState::whole:
        return QStringLiteral("Whole subtopic ticked");
    case CurationTickState::inherited:
        return QStringLiteral("In with the whole module");
    case CurationTickState::some:
        return tickedInsideSubtopic(subtopicId).describe() + QStringLiteral(" ticked inside");
    case CurationTickState::none:
        break;
    }
    return std::nullopt;
}

QString CurationTicks::coveredExplanation(bool isKnowledgePoint, const QString& moduleId,
                                          const std::optional<QString>& subtopicId) const
{
    const bool bySubtopic = subtopicId && _subtopics.contains(*subtopicId);
    const QString level = bySubtopic ? QStringLiteral("subtopic") : QStringLiteral("module");
    const NodeType type = bySubtopic ? NodeType::SUBTOPIC : NodeType::MODULE;
    const QString& id = bySubtopic ? *subtopicId : moduleId;
    std::optional<QString> title;
    for (const auto& node : *_nodes)
        if (node.nodeType == type && node.nodeId == id) title = node.title; // the last one counts
    const QString trimmed = title ? title->trimmed() : QString();
    QString subject = QStringLiteral("the whole ") + level;
    if (!trimmed.isEmpty()) subject += QLatin1Char(' ') + trimmed;
    return QStringLiteral("Already in: ") + subject +
        QStringLiteral(" is ticked. To keep only some of its ") +
                       (isKnowledgePoint ? QStringLiteral("points") : QStringLiteral("subtopics")) +
                        QStringLiteral(", untick the ") + level +
                                       QStringLiteral(" first, then tick the ones you want.");
}

const OverlappingTick* CurationTicks::overlapFor(const QString& wireType, const QString& nodeId) const
{
    const QHash<QString, int>* byId = wireType == ticksModuleWire()     ? &_moduleOverlaps
                                      : wireType == ticksSubtopicWire() ? &_subtopicOverlaps
                                                                        : nullptr;
    if (!byId) return nullptr;
    auto found = byId->constFind(nodeId);
    return found == byId->constEnd() ? nullptr : &_overlaps[std::size_t(*found)];
}

std::optional<QString> CurationTicks::overlapSummary() const
{
    if (_overlaps.empty()) return std::nullopt;
    if (_overlaps.size() == 1) {
        const OverlappingTick& only = _overlaps.front();
        return QStringLiteral("1 ") + only.level() +
            QStringLiteral(" is ticked whole and also has ticks inside: ") + only.title +
                           QStringLiteral(". The whole ") + only.level() +
                                          QStringLiteral(" is in, not just what is ticked inside.");
    }
    QStringList titles;
    for (const auto& overlap : _overlaps)
        titles << overlap.title;
    return QString::number(_overlaps.size()) +
           QStringLiteral(" rows are ticked whole and also have ticks inside: ") +
                          titles.join(QStringLiteral(", ")) +
                                      QStringLiteral(". Each is in whole, not just what is ticked inside.");
}

} // namespace qm
