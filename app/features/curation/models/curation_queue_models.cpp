#include "app/features/curation/models/curation_queue_models.h"

#include <QHash>

namespace qm {

CurationChoices curationChoicesOf(const std::vector<HierarchyCourseNode>& courses)
{
    CurationChoices out;
    for (const auto& course : courses)
        for (const auto& module : course.modules) {
            out.nodes.push_back({NodeType::module, module.id, module.title, 0});
            out.scopes.push_back({module.id, module.title, false});
            for (const auto& subtopic : module.subtopics) {
                out.nodes.push_back({NodeType::subtopic, subtopic.id, subtopic.title, 1});
                out.scopes.push_back({subtopic.id, module.title + kScopeSeparator + subtopic.title, true});
                for (const auto& point : subtopic.knowledgePoints)
                    out.nodes.push_back({NodeType::knowledgePoint, point.id, point.title, 2});
            }
        }
    return out;
}

QString scopeEntryText(const ScopeChoice& scope)
{
    if (!scope.isSubtopic) return scope.label;
    const qsizetype at = scope.label.lastIndexOf(kScopeSeparator);
    const QString tail = at < 0 ? scope.label : scope.label.mid(at + kScopeSeparator.size());
    return QStringLiteral("    ") + tail;
}

std::vector<Attachment> filingOfSelection(const QStringList& ticked, const std::vector<NodeChoice>& choices,
                                          const std::vector<Attachment>& current)
{
    QHash<QString, const NodeChoice*> byId;
    for (const auto& choice : choices)
        byId.insert(choice.id, &choice); // the last one of an id counts
    QHash<QString, const Attachment*> kept;
    for (const auto& place : current)
        if (!kept.contains(place.nodeId)) kept.insert(place.nodeId, &place);
    std::vector<Attachment> filing;
    for (const QString& id : ticked) {
        if (const NodeChoice* choice = byId.value(id)) {
            filing.push_back(choice->attachment());
        } else if (const Attachment* gone = kept.value(id)) {
            filing.push_back(Attachment{gone->nodeType, gone->nodeId, std::nullopt});
        }
    }
    return filing;
}

QString filedNotice(std::size_t places)
{
    if (places == 0) return QStringLiteral("Question un-filed");
    return QStringLiteral("Filed at ") + QString::number(places) + QStringLiteral(" place(s)");
}

} // namespace qm
