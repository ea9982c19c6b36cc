#pragma once
// QuestionBrowseController: "/home/space/:spaceId/course/:courseId/questions", one course's
// question corpus walked down its outline (course, topics, subtopics, knowledge points) with the
// questions filed at the node stood on, filtered on the device ("Needs checking", "Written by
// hand"). The newest question load wins: an answer for a node left since is dropped, so drilling
// in and jumping back never shows another node's questions.
//
//   c->launch(c->drillInto(node));  c->launch(c->jumpTo(0));
//   QString line = c->corpusLine(node);   // "12 questions · 5 vetted (42%) · ... — 2 short of 10"
#include "app/core/content/content_hierarchy_models.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/question_summary.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ContentHierarchyService;
class QuestionBankService;

enum class CorpusLevel { subject, topic, subtopic, knowledgePoint };

struct CorpusNode
{
    CorpusLevel level = CorpusLevel::subject;
    QString id;
    QString title;
    HierarchyCorpus corpus;
    std::vector<CorpusNode> children;

    static CorpusNode fromCourse(const HierarchyCourseNode& course);
    static CorpusNode fromModule(const HierarchyModuleNode& module);
    static CorpusNode fromSubtopic(const HierarchySubtopicNode& subtopic);
    bool operator==(const CorpusNode&) const = default;
};

class QuestionBrowseController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 100;
    struct Deps
    {
        std::shared_ptr<QuestionBankService> bank;
        std::shared_ptr<ContentHierarchyService> hierarchy;
        std::function<void(const QString&)> open;
    };

    QuestionBrowseController(Deps deps, std::optional<QString> spaceId, std::optional<QString> courseId);

    const std::optional<QString> spaceId;
    const std::optional<QString> courseId;
    Rx<std::vector<CorpusNode>> trail{{}};
    Rx<std::optional<qint64>> minQuestionsPerTopic{std::nullopt};
    Rx<bool> treeLoaded{false};
    Rx<std::optional<QuestionTargets>> targets{std::nullopt};
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::QuestionSummary>> questions{{}};
    Rx<qint64> total{0};
    Rx<std::optional<QString>> vettingFilter{std::nullopt};
    Rx<bool> authoredOnly{false};

    Computed<std::vector<qm::api::QuestionSummary>> visible;
    Computed<std::vector<CorpusNode>> children;

    void onInit() override;
    [[nodiscard]] Job<> loadTree();
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> drillInto(CorpusNode node);
    [[nodiscard]] Job<> jumpTo(int index);
    void toggleAuthoredOnly() { authoredOnly.set(!authoredOnly.peek()); }
    void setVettingFilter(std::optional<QString> filter) { vettingFilter.set(std::move(filter)); }
    void compose();
    void openCoverage();
    void openDetail(const qm::api::QuestionSummary& question);

    bool isShort(const CorpusNode& node) const;
    static std::optional<QString> pointsLine(const CorpusNode& node);
    QString corpusLine(const CorpusNode& node) const;
    QString countLine() const;
    static std::optional<qint64> availableOf(const CorpusNode& node);

private:
    Deps _deps;
    quint64 _loads = 0;
};

} // namespace qm
