#include "app/features/curation/models/curation_ticks.h"

namespace qm {

namespace {

using TicksNodeType = qm::api::CurationNodeDtoNodeTypeEnum;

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

qm::api::CurationNodeRefNodeTypeEnum ticksRefType(TicksNodeType type)
{
    switch (type) {
    case TicksNodeType::MODULE:
        return qm::api::CurationNodeRefNodeTypeEnum::MODULE;
    case TicksNodeType::SUBTOPIC:
        return qm::api::CurationNodeRefNodeTypeEnum::SUBTOPIC;
    case TicksNodeType::KP:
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

QString curationNodeWire(TicksNodeType type)
{
    switch (type) {
    case TicksNodeType::MODULE:
        return ticksModuleWire();
    case TicksNodeType::SUBTOPIC:
        return ticksSubtopicWire();
    case TicksNodeType::KP:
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
    const std::size_t n = all.size();
    qsizetype points = 0;
    for (const auto& node : all)
        points += node.nodeType == TicksNodeType::KP ? 1 : 0;
    _points.reserve(points);
    // The entry of an id, made when first named: one lookup (the hashes hold the position plus one,
    // so a new slot's 0 says "not made yet"). The server lists a module's nodes together, so the
    // id looked up last is kept and the next node of the same module or subtopic is not hashed.
    struct Recent
    {
        QString id;
        int at = -1;
    };
    const auto entryOf = [](QHash<QString, int>& at, std::vector<Entry>& entries, Recent& recent,
                            const QString& id) {
        if (recent.at >= 0 && recent.id == id) return recent.at;
        int& slot = at[id];
        if (slot == 0) {
            entries.emplace_back();
            slot = int(entries.size());
        }
        recent = {id, slot - 1};
        return slot - 1;
    };
    Recent recentModule;
    Recent recentSubtopic;
    // Per node: the entry of its module, of its subtopic (points only), and its own (modules and
    // subtopics), or -1.
    std::vector<int> moduleOf(n, -1);
    std::vector<int> subtopicOf(n, -1);
    std::vector<int> own(n, -1);
    bool anyTicked = false;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& node = all[i];
        if (node.moduleId) moduleOf[i] = entryOf(_moduleAt, _modules, recentModule, *node.moduleId);
        if (node.nodeType == TicksNodeType::KP && node.subtopicId)
            subtopicOf[i] = entryOf(_subtopicAt, _subtopics, recentSubtopic, *node.subtopicId);
        if (!node.nodeType || !node.nodeId) continue;
        switch (*node.nodeType) {
        case TicksNodeType::MODULE:
            own[i] = entryOf(_moduleAt, _modules, recentModule, *node.nodeId);
            _modules[std::size_t(own[i])].ticked = true;
            anyTicked = true;
            break;
        case TicksNodeType::SUBTOPIC:
            own[i] = entryOf(_subtopicAt, _subtopics, recentSubtopic, *node.nodeId);
            _subtopics[std::size_t(own[i])].ticked = true;
            anyTicked = true;
            if (moduleOf[i] >= 0) ++_modules[std::size_t(moduleOf[i])].inside.subtopics;
            break;
        case TicksNodeType::KP:
            _points.insert(*node.nodeId);
            if (moduleOf[i] >= 0) ++_modules[std::size_t(moduleOf[i])].inside.points;
            if (subtopicOf[i] >= 0) ++_subtopics[std::size_t(subtopicOf[i])].inside.points;
            break;
        }
    }
    if (!anyTicked) return;
    // What lies inside the rows ticked whole, by position: only those rows can overlap.
    std::vector<std::vector<int>> insideModule(_modules.size());  // every node of the module
    std::vector<std::vector<int>> pointsInside(_subtopics.size()); // its points
    for (std::size_t i = 0; i < n; ++i) {
        if (moduleOf[i] >= 0 && _modules[std::size_t(moduleOf[i])].ticked)
            insideModule[std::size_t(moduleOf[i])].push_back(int(i));
        if (subtopicOf[i] >= 0 && _subtopics[std::size_t(subtopicOf[i])].ticked)
            pointsInside[std::size_t(subtopicOf[i])].push_back(int(i));
    }
    // The overlaps, in node-list order.
    for (std::size_t i = 0; i < n; ++i) {
        const auto& node = all[i];
        if (own[i] < 0) continue;
        const bool isModule = *node.nodeType == TicksNodeType::MODULE;
        if (!isModule && moduleOf[i] >= 0 && _modules[std::size_t(moduleOf[i])].ticked)
            continue; // the module's own overlap covers it
        const std::vector<int>& inside = isModule ? insideModule[std::size_t(own[i])] : pointsInside[std::size_t(own[i])];
        if (inside.empty()) continue;
        OverlappingTick overlap;
        overlap.nodeType = curationNodeWire(*node.nodeType);
        overlap.nodeId = *node.nodeId;
        overlap.title = node.title && !node.title->isEmpty() ? *node.title : QStringLiteral("Untitled");
        overlap.refs.reserve(inside.size());
        for (int at : inside) {
            const auto& in = all[std::size_t(at)];
            if (in.nodeType == TicksNodeType::SUBTOPIC) ++overlap.inside.subtopics;
            if (in.nodeType == TicksNodeType::KP) ++overlap.inside.points;
            if (in.nodeType && in.nodeId) overlap.refs.push_back({ticksRefType(*in.nodeType), *in.nodeId});
        }
        Entry& entry = isModule ? _modules[std::size_t(own[i])] : _subtopics[std::size_t(own[i])];
        if (entry.overlap < 0) entry.overlap = int(_overlaps.size());
        _overlaps.push_back(std::move(overlap));
    }
}

const CurationTicks::Entry* CurationTicks::moduleEntry(const QString& id) const
{
    const auto found = _moduleAt.constFind(id);
    return found == _moduleAt.constEnd() ? nullptr : &_modules[std::size_t(*found - 1)];
}

const CurationTicks::Entry* CurationTicks::subtopicEntry(const QString& id) const
{
    const auto found = _subtopicAt.constFind(id);
    return found == _subtopicAt.constEnd() ? nullptr : &_subtopics[std::size_t(*found - 1)];
}

bool CurationTicks::isNodeSelected(const QString& wireType, const QString& nodeId) const
{
    if (wireType == ticksPointWire()) return _points.contains(nodeId);
    const Entry* entry = wireType == ticksModuleWire()     ? moduleEntry(nodeId)
                         : wireType == ticksSubtopicWire() ? subtopicEntry(nodeId)
                                                           : nullptr;
    return entry && entry->ticked;
}

TickedInside CurationTicks::tickedInsideModule(const QString& moduleId) const
{
    const Entry* entry = moduleEntry(moduleId);
    return entry ? entry->inside : TickedInside{};
}

TickedInside CurationTicks::tickedInsideSubtopic(const QString& subtopicId) const
{
    const Entry* entry = subtopicEntry(subtopicId);
    return {0, entry ? entry->inside.points : 0};
}

CurationRowTicks CurationTicks::moduleRow(const QString& moduleId) const
{
    const Entry* entry = moduleEntry(moduleId);
    if (!entry) return {};
    CurationRowTicks row;
    row.inside = entry->inside;
    if (entry->ticked) {
        row.state = CurationTickState::whole;
        if (entry->overlap >= 0) row.overlap = &_overlaps[std::size_t(entry->overlap)];
    } else if (!entry->inside.isEmpty()) {
        row.state = CurationTickState::some;
    }
    return row;
}

CurationRowTicks CurationTicks::subtopicRow(const QString& subtopicId, bool moduleTicked) const
{
    const Entry* entry = subtopicEntry(subtopicId);
    CurationRowTicks row;
    row.inside = {0, entry ? entry->inside.points : 0};
    if (entry && entry->ticked) {
        row.state = CurationTickState::whole;
        if (entry->overlap >= 0) row.overlap = &_overlaps[std::size_t(entry->overlap)];
    } else if (moduleTicked) {
        row.state = CurationTickState::inherited;
    } else if (row.inside.points > 0) {
        row.state = CurationTickState::some;
    }
    return row;
}

CurationTickState CurationTicks::moduleTickState(const QString& moduleId) const
{
    return moduleRow(moduleId).state;
}

CurationTickState CurationTicks::subtopicTickState(const QString& subtopicId, const QString& moduleId) const
{
    return subtopicRow(subtopicId, isNodeSelected(ticksModuleWire(), moduleId)).state;
}

CurationTickState CurationTicks::kpTickState(const QString& pointId, bool covered) const
{
    if (_points.contains(pointId)) return CurationTickState::whole;
    return covered ? CurationTickState::inherited : CurationTickState::none;
}

CurationTickState CurationTicks::kpTickState(const QString& pointId, const QString& moduleId,
                                             const QString& subtopicId) const
{
    if (_points.contains(pointId)) return CurationTickState::whole;
    const bool covered =
        isNodeSelected(ticksSubtopicWire(), subtopicId) || isNodeSelected(ticksModuleWire(), moduleId);
    return covered ? CurationTickState::inherited : CurationTickState::none;
}

std::optional<QString> CurationTicks::statusLabel(bool isModule, CurationTickState state, TickedInside inside)
{
    switch (state) {
    case CurationTickState::whole:
        return isModule ? QStringLiteral("Whole module ticked") : QStringLiteral("Whole subtopic ticked");
    case CurationTickState::inherited:
        if (isModule) break;
        return QStringLiteral("In with the whole module");
    case CurationTickState::some:
        return inside.describe() + QStringLiteral(" ticked inside");
    case CurationTickState::none:
        break;
    }
    return std::nullopt;
}

std::optional<QString> CurationTicks::moduleStatusLabel(const QString& moduleId) const
{
    const CurationRowTicks row = moduleRow(moduleId);
    return statusLabel(true, row.state, row.inside);
}

std::optional<QString> CurationTicks::subtopicStatusLabel(const QString& subtopicId,
                                                          const QString& moduleId) const
{
    const CurationRowTicks row = subtopicRow(subtopicId, isNodeSelected(ticksModuleWire(), moduleId));
    return statusLabel(false, row.state, row.inside);
}

QString CurationTicks::coveredExplanation(bool isKnowledgePoint, const QString& moduleId,
                                          const std::optional<QString>& subtopicId) const
{
    const bool bySubtopic = subtopicId && isNodeSelected(ticksSubtopicWire(), *subtopicId);
    const QString level = bySubtopic ? QStringLiteral("subtopic") : QStringLiteral("module");
    const TicksNodeType type = bySubtopic ? TicksNodeType::SUBTOPIC : TicksNodeType::MODULE;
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
    const Entry* entry = wireType == ticksModuleWire()     ? moduleEntry(nodeId)
                         : wireType == ticksSubtopicWire() ? subtopicEntry(nodeId)
                                                           : nullptr;
    return entry && entry->overlap >= 0 ? &_overlaps[std::size_t(entry->overlap)] : nullptr;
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
