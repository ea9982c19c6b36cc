#pragma once
// The filing (curation) queue's plain values: which questions the queue lists
// (CurationFilter), a question of the queue (CurationQuestion) and one place it is filed under
// (Attachment) at one level of the course hierarchy (NodeType).
//
//   qm::CurationQuestion question = qm::CurationQuestion::fromJson(item);   // throws QueueReadError
//   QString sent = qm::curationFilterWire(qm::CurationFilter::noKp);           // "NO_KP"
//   QByteArray body = place.toJson();          // {"nodeType":"SUBTOPIC","nodeId":"st-1"}
//
// A question may be filed at several places, each a module, a subtopic or a knowledge point.
// Reading is strict as for the vetting queue: a member of another JSON kind makes the item
// unreadable; JSON null counts as absent.
#include "app/core/vetting/queue_read_error.h"

#include "quillmere_api_client/src/json_fwd.h"

#include <QByteArray>
#include <QString>

#include <rapidjson/fwd.h>

#include <array>
#include <optional>
#include <vector>

namespace qm {

// The level of a filing place.
enum class NodeType { module, subtopic, knowledgePoint };

inline constexpr std::array kNodeTypes{NodeType::module, NodeType::subtopic, NodeType::knowledgePoint};

// "MODULE", "SUBTOPIC", "KNOWLEDGE_POINT".
QString nodeTypeWire(NodeType type);
// "Module", "Subtopic", "Knowledge point".
QString nodeTypeLabel(NodeType type);
// "MODULE" and "SUBTOPIC" name their levels; any other text, and none, a knowledge point.
NodeType nodeTypeFromWire(const std::optional<QString>& text);

// Which questions the filing queue lists.
enum class CurationFilter { unfiled, noModule, noSubtopic, noKp, all };

inline constexpr std::array kCurationFilters{CurationFilter::unfiled, CurationFilter::noModule,
                                             CurationFilter::noSubtopic, CurationFilter::noKp,
                                             CurationFilter::all};

// The text sent as "filter": "UNFILED", "NO_MODULE", "NO_SUBTOPIC", "NO_KP", "ALL".
QString curationFilterWire(CurationFilter filter);
// The chip label: "Unfiled", "No module", "No subtopic", "No knowledge point", "All".
QString curationFilterLabel(CurationFilter filter);

// One filing place of a question.
struct Attachment
{
    NodeType nodeType = NodeType::knowledgePoint;
    QString nodeId;
    std::optional<QString> title;

    // "nodeType" read by nodeTypeFromWire (a non-text fails); "nodeId" "" when absent; "title" optional.
    static Attachment fromJson(const rapidjson::Value& object);
    // {"nodeType", "nodeId"}; the title is never written.
    void writeJson(qm::api::JsonWriter& writer) const;
    QByteArray toJson() const;
    friend bool operator==(const Attachment&, const Attachment&) = default;
};

// One question of the filing queue.
struct CurationQuestion
{
    QString id;
    QString stem;                        // markdown with math; "" when absent
    std::vector<Attachment> attachments; // none: the question is unfiled

    // "id" must be a text; "questionType" and "difficulty" must be texts when present (they are
    // not kept); every element of "attachments" must be an object.
    static CurationQuestion fromJson(const rapidjson::Value& object);
    friend bool operator==(const CurationQuestion&, const CurationQuestion&) = default;
};

// A list of attachments from the member `key` of `object` (absent: none); a member that is not
// a list, or an element that is not an object, fails with a QueueReadError.
std::vector<Attachment> attachmentsFromJson(const rapidjson::Value& object, const char* key,
                                            const char* where);

} // namespace qm
