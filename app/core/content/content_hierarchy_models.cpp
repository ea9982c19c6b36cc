#include "app/core/content/content_hierarchy_models.h"

#include <rapidjson/document.h>

#include <cmath>

namespace qm {

namespace {

// Whole numbers beyond this are not counts (and would not fit once truncated).
constexpr double kLargestCount = 9.0e15;

// The member `key` of `object`; nullptr when absent or null.
const rapidjson::Value* memberOf(const rapidjson::Value& object, const char* key)
{
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd() || found->value.IsNull()) return nullptr;
    return &found->value;
}

std::string at(const std::string& where, const char* key)
{
    return where.empty() ? std::string(key) : where + "." + key;
}

// A JSON number truncated towards zero; a failure for anything else.
qint64 wholeNumber(const rapidjson::Value& value, const std::string& where)
{
    if (value.IsInt64()) return value.GetInt64();
    if (!value.IsNumber()) throw HierarchyReadError(where + " is not a number");
    const double number = value.GetDouble();
    if (!std::isfinite(number) || std::fabs(number) > kLargestCount)
        throw HierarchyReadError(where + " is out of range");
    return qint64(std::trunc(number));
}

std::optional<qint64> optionalNumber(const rapidjson::Value& object, const char* key,
                                     const std::string& where)
{
    const rapidjson::Value* value = memberOf(object, key);
    if (!value) return std::nullopt;
    return wholeNumber(*value, at(where, key));
}

qint64 numberOrZero(const rapidjson::Value& object, const char* key, const std::string& where)
{
    return optionalNumber(object, key, where).value_or(0);
}

QString textOf(const rapidjson::Value& value)
{
    return QString::fromUtf8(value.GetString(), int(value.GetStringLength()));
}

// The node's "id" (required text) and "title" (text, "" when absent).
void readIdentity(const rapidjson::Value& node, const std::string& where, QString& id, QString& title)
{
    const rapidjson::Value* idValue = memberOf(node, "id");
    if (!idValue || !idValue->IsString()) throw HierarchyReadError(at(where, "id") + " is not a text");
    id = textOf(*idValue);
    const rapidjson::Value* titleValue = memberOf(node, "title");
    if (titleValue && !titleValue->IsString())
        throw HierarchyReadError(at(where, "title") + " is not a text");
    title = titleValue ? textOf(*titleValue) : QString();
}

// Reads each object of the list `key` (absent: none) with `read`.
template <class Node, class Read>
std::vector<Node> children(const rapidjson::Value& node, const char* key, const std::string& where, Read read)
{
    std::vector<Node> nodes;
    const rapidjson::Value* list = memberOf(node, key);
    if (!list) return nodes;
    const std::string listWhere = at(where, key);
    if (!list->IsArray()) throw HierarchyReadError(listWhere + " is not a list");
    nodes.reserve(list->Size());
    int index = 0;
    for (const auto& item : list->GetArray()) {
        const std::string itemWhere = listWhere + "[" + std::to_string(index++) + "]";
        if (!item.IsObject()) throw HierarchyReadError(itemWhere + " is not an object");
        nodes.push_back(read(item, itemWhere));
    }
    return nodes;
}

BandCounts bandCountsAt(const rapidjson::Value* value, const std::string& where)
{
    BandCounts counts;
    if (!value || !value->IsObject()) return counts;
    counts.easy = numberOrZero(*value, "easy", where);
    counts.medium = numberOrZero(*value, "medium", where);
    counts.hard = numberOrZero(*value, "hard", where);
    return counts;
}

std::optional<NodeCoverage> coverageAt(const rapidjson::Value* value, const std::string& where)
{
    if (!value || !value->IsObject()) return std::nullopt;
    NodeCoverage coverage;
    coverage.knowledgePointCount = numberOrZero(*value, "knowledgePointCount", where);
    coverage.knowledgePointsAtFloor = numberOrZero(*value, "knowledgePointsAtFloor", where);
    coverage.reservedCount = numberOrZero(*value, "reservedCount", where);
    coverage.shortfall = numberOrZero(*value, "shortfall", where);
    coverage.byBand = bandCountsAt(memberOf(*value, "byBand"), at(where, "byBand"));
    return coverage;
}

HierarchyCorpus corpusAt(const rapidjson::Value& node, const std::string& where)
{
    HierarchyCorpus corpus;
    corpus.questionCount = optionalNumber(node, "questionCount", where);
    corpus.vettedCount = optionalNumber(node, "vettedCount", where);
    corpus.coverage = coverageAt(memberOf(node, "coverage"), at(where, "coverage"));
    return corpus;
}

std::optional<QuestionTargets> targetsAt(const rapidjson::Value* value, const std::string& where)
{
    if (!value || !value->IsObject()) return std::nullopt;
    for (const char* checked : {"topicFloor", "topicGoal", "examShare"}) {
        const rapidjson::Value* member = memberOf(*value, checked);
        if (member && !member->IsNumber()) throw HierarchyReadError(at(where, checked) + " is not a number");
    }
    QuestionTargets targets;
    targets.pointFloor = bandCountsAt(memberOf(*value, "pointFloor"), at(where, "pointFloor"));
    targets.pointGoal = bandCountsAt(memberOf(*value, "pointGoal"), at(where, "pointGoal"));
    return targets;
}

HierarchyKpNode kpAt(const rapidjson::Value& node, const std::string& where)
{
    HierarchyKpNode kp;
    readIdentity(node, where, kp.id, kp.title);
    kp.corpus = corpusAt(node, where);
    return kp;
}

HierarchySubtopicNode subtopicAt(const rapidjson::Value& node, const std::string& where)
{
    HierarchySubtopicNode subtopic;
    readIdentity(node, where, subtopic.id, subtopic.title);
    subtopic.knowledgePoints = children<HierarchyKpNode>(node, "knowledgePoints", where, kpAt);
    subtopic.corpus = corpusAt(node, where);
    return subtopic;
}

HierarchyModuleNode moduleAt(const rapidjson::Value& node, const std::string& where)
{
    HierarchyModuleNode module;
    readIdentity(node, where, module.id, module.title);
    module.subtopics = children<HierarchySubtopicNode>(node, "subtopics", where, subtopicAt);
    module.corpus = corpusAt(node, where);
    return module;
}

HierarchyCourseNode courseAt(const rapidjson::Value& node, const std::string& where)
{
    HierarchyCourseNode course;
    readIdentity(node, where, course.id, course.title);
    course.modules = children<HierarchyModuleNode>(node, "modules", where, moduleAt);
    course.corpus = corpusAt(node, where);
    return course;
}

} // namespace

BandCounts BandCounts::fromJson(const rapidjson::Value* value)
{
    try {
        return bandCountsAt(value, "band counts");
    } catch (const HierarchyReadError& error) {
        throw BandCountsReadError(error.what());
    }
}

std::optional<NodeCoverage> NodeCoverage::fromJson(const rapidjson::Value* value)
{
    return coverageAt(value, "coverage");
}

std::optional<int> HierarchyCorpus::vettedPercent() const
{
    if (!questionCount || *questionCount == 0) return std::nullopt;
    // 100 x vetted is exact, and a half is exact after one division, so halves stay halves.
    const double share = double(vettedCount.value_or(0) * 100) / double(*questionCount);
    return int(std::round(share)); // std::round: halves away from zero
}

HierarchyCorpus HierarchyCorpus::fromJson(const rapidjson::Value& node)
{
    if (!node.IsObject()) throw HierarchyReadError("the node is not an object");
    return corpusAt(node, "node");
}

std::optional<QuestionTargets> QuestionTargets::fromJson(const rapidjson::Value* value)
{
    return targetsAt(value, "targets");
}

HierarchyTree HierarchyTree::fromJson(const rapidjson::Value& answer)
{
    if (!answer.IsObject()) throw HierarchyReadError("the hierarchy is not an object");
    HierarchyTree tree;
    tree.courses = children<HierarchyCourseNode>(answer, "courses", std::string(), courseAt);
    tree.minQuestionsPerTopic = optionalNumber(answer, "minQuestionsPerTopic", std::string());
    tree.targets = targetsAt(memberOf(answer, "targets"), "targets");
    return tree;
}

} // namespace qm
