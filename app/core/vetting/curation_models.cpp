#include "app/core/vetting/curation_models.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace qm {

namespace {

using namespace queue_json;

constexpr auto kAttachment = "Attachment";
constexpr auto kCurationQuestion = "CurationQuestion";

void writeText(qm::api::JsonWriter& writer, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    writer.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
}

} // namespace

QString nodeTypeWire(NodeType type)
{
    switch (type) {
    case NodeType::module:
        return QStringLiteral("MODULE");
    case NodeType::subtopic:
        return QStringLiteral("SUBTOPIC");
    case NodeType::knowledgePoint:
        break;
    }
    return QStringLiteral("KNOWLEDGE_POINT");
}

QString nodeTypeLabel(NodeType type)
{
    switch (type) {
    case NodeType::module:
        return QStringLiteral("Module");
    case NodeType::subtopic:
        return QStringLiteral("Subtopic");
    case NodeType::knowledgePoint:
        break;
    }
    return QStringLiteral("Knowledge point");
}

NodeType nodeTypeFromWire(const std::optional<QString>& text)
{
    if (text == QLatin1String("MODULE")) return NodeType::module;
    if (text == QLatin1String("SUBTOPIC")) return NodeType::subtopic;
    return NodeType::knowledgePoint;
}

QString curationFilterWire(CurationFilter filter)
{
    switch (filter) {
    case CurationFilter::unfiled:
        return QStringLiteral("UNFILED");
    case CurationFilter::noModule:
        return QStringLiteral("NO_MODULE");
    case CurationFilter::noSubtopic:
        return QStringLiteral("NO_SUBTOPIC");
    case CurationFilter::noKp:
        return QStringLiteral("NO_KP");
    case CurationFilter::all:
        break;
    }
    return QStringLiteral("ALL");
}

QString curationFilterLabel(CurationFilter filter)
{
    switch (filter) {
    case CurationFilter::unfiled:
        return QStringLiteral("Unfiled");
    case CurationFilter::noModule:
        return QStringLiteral("No module");
    case CurationFilter::noSubtopic:
        return QStringLiteral("No subtopic");
    case CurationFilter::noKp:
        return QStringLiteral("No knowledge point");
    case CurationFilter::all:
        break;
    }
    return QStringLiteral("All");
}

Attachment Attachment::fromJson(const rapidjson::Value& object)
{
    if (!object.IsObject()) throw QueueReadError(std::string(kAttachment) + " is not an object");
    Attachment attachment;
    attachment.nodeType = nodeTypeFromWire(optionalText(object, "nodeType", kAttachment));
    attachment.nodeId = text(object, "nodeId", kAttachment);
    attachment.title = optionalText(object, "title", kAttachment);
    return attachment;
}

void Attachment::writeJson(qm::api::JsonWriter& writer) const
{
    writer.StartObject();
    writer.Key("nodeType");
    writeText(writer, nodeTypeWire(nodeType));
    writer.Key("nodeId");
    writeText(writer, nodeId);
    writer.EndObject();
}

QByteArray Attachment::toJson() const
{
    rapidjson::StringBuffer buffer;
    qm::api::JsonWriter writer(buffer);
    writeJson(writer);
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

std::vector<Attachment> attachmentsFromJson(const rapidjson::Value& object, const char* key,
                                            const char* where)
{
    std::vector<Attachment> attachments;
    const rapidjson::Value* list = member(object, key);
    if (!list) return attachments;
    if (!list->IsArray()) wrongKind(where, key, "a list");
    attachments.reserve(list->Size());
    for (const rapidjson::Value& element : list->GetArray())
        attachments.push_back(Attachment::fromJson(element));
    return attachments;
}

CurationQuestion CurationQuestion::fromJson(const rapidjson::Value& object)
{
    if (!object.IsObject()) throw QueueReadError(std::string(kCurationQuestion) + " is not an object");
    CurationQuestion question;
    const auto id = optionalText(object, "id", kCurationQuestion);
    if (!id) throw QueueReadError(std::string(kCurationQuestion) + ".id is missing");
    question.id = *id;
    question.stem = text(object, "stem", kCurationQuestion);
    (void)optionalText(object, "questionType", kCurationQuestion); // must be a text; not kept
    (void)optionalText(object, "difficulty", kCurationQuestion);   // must be a text; not kept
    question.attachments = attachmentsFromJson(object, "attachments", kCurationQuestion);
    return question;
}

} // namespace qm
