#pragma once
// The course hierarchy of a space as the hierarchy load reads it: courses, their modules, the
// modules' subtopics and the subtopics' knowledge points, each with the question corpus the
// server counts for it, plus the space's question targets.
//
//   qm::HierarchyTree tree = qm::HierarchyTree::fromJson(answer);     // throws HierarchyReadError
//   for (const auto& course : tree.courses)
//       std::optional<int> vetted = course.corpus.vettedPercent();     // none without questions
//
// These are plain records of the hierarchy service, not the REST client's models. Reading is
// strict: a value of the wrong JSON type anywhere (a node that is not an object, an id that is
// not a text, a count that is not a number, a list that is not a list) fails the whole read,
// naming where. Null counts as absent. Counts are whole numbers, fractions truncated towards
// zero.
#include "app/core/content/band_counts.h"

#include <QString>
#include <QtGlobal>

#include <rapidjson/fwd.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm {

class HierarchyReadError : public std::runtime_error
{
public:
    explicit HierarchyReadError(const std::string& what) : std::runtime_error(what) {}
};

// How a node's knowledge points stand against the question targets, as the server counts.
struct NodeCoverage
{
    qint64 knowledgePointCount = 0;
    qint64 knowledgePointsAtFloor = 0;
    qint64 reservedCount = 0;
    qint64 shortfall = 0;
    BandCounts byBand;

    // None for a value that is not a JSON object.
    static std::optional<NodeCoverage> fromJson(const rapidjson::Value* value);
    friend bool operator==(const NodeCoverage&, const NodeCoverage&) = default;
};

// The question corpus of one node.
struct HierarchyCorpus
{
    std::optional<qint64> questionCount;
    std::optional<qint64> vettedCount;
    std::optional<NodeCoverage> coverage;

    // None without questions; otherwise vetted (0 when none) / questions x 100, rounded to the
    // nearest whole number, halves away from zero.
    std::optional<int> vettedPercent() const;
    // Read from the node's own object.
    static HierarchyCorpus fromJson(const rapidjson::Value& node);
    friend bool operator==(const HierarchyCorpus&, const HierarchyCorpus&) = default;
};

// The floor and the goal number of questions per band for one knowledge point.
struct QuestionTargets
{
    BandCounts pointFloor;
    BandCounts pointGoal;

    // None for a value that is not a JSON object; "topicFloor", "topicGoal" and "examShare"
    // must be numbers where present, though their values are not kept.
    static std::optional<QuestionTargets> fromJson(const rapidjson::Value* value);
    friend bool operator==(const QuestionTargets&, const QuestionTargets&) = default;
};

struct HierarchyKpNode
{
    QString id;
    QString title; // "" when absent
    HierarchyCorpus corpus;
    friend bool operator==(const HierarchyKpNode&, const HierarchyKpNode&) = default;
};

struct HierarchySubtopicNode
{
    QString id;
    QString title;
    std::vector<HierarchyKpNode> knowledgePoints;
    HierarchyCorpus corpus;
    friend bool operator==(const HierarchySubtopicNode&, const HierarchySubtopicNode&) = default;
};

struct HierarchyModuleNode
{
    QString id;
    QString title;
    std::vector<HierarchySubtopicNode> subtopics;
    HierarchyCorpus corpus;
    friend bool operator==(const HierarchyModuleNode&, const HierarchyModuleNode&) = default;
};

struct HierarchyCourseNode
{
    QString id;
    QString title;
    std::vector<HierarchyModuleNode> modules;
    HierarchyCorpus corpus;
    friend bool operator==(const HierarchyCourseNode&, const HierarchyCourseNode&) = default;
};

struct HierarchyTree
{
    std::vector<HierarchyCourseNode> courses; // in the server's order
    std::optional<qint64> minQuestionsPerTopic;
    std::optional<QuestionTargets> targets;

    // The whole answer object; an answer without members gives an empty tree.
    static HierarchyTree fromJson(const rapidjson::Value& answer);
    friend bool operator==(const HierarchyTree&, const HierarchyTree&) = default;
};

} // namespace qm
