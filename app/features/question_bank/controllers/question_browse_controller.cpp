#include "app/features/question_bank/controllers/question_browse_controller.h"

#include "app/core/content/content_hierarchy_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/study_bank/question_bank_service.h"
#include "format/qm_format.h"

namespace qm {

CorpusNode CorpusNode::fromCourse(const HierarchyCourseNode& course)
{
    CorpusNode node{CorpusLevel::subject, course.id, course.title, course.corpus, {}};
    for (const auto& module : course.modules)
        node.children.push_back(fromModule(module));
    return node;
}

CorpusNode CorpusNode::fromModule(const HierarchyModuleNode& module)
{
    CorpusNode node{CorpusLevel::topic, module.id, module.title, module.corpus, {}};
    for (const auto& subtopic : module.subtopics)
        node.children.push_back(fromSubtopic(subtopic));
    return node;
}

CorpusNode CorpusNode::fromSubtopic(const HierarchySubtopicNode& subtopic)
{
    CorpusNode node{CorpusLevel::subtopic, subtopic.id, subtopic.title, subtopic.corpus, {}};
    for (const auto& point : subtopic.knowledgePoints)
        node.children.push_back({CorpusLevel::knowledgePoint, point.id, point.title, point.corpus, {}});
    return node;
}

QuestionBrowseController::QuestionBrowseController(Deps deps, std::optional<QString> space,
                                                   std::optional<QString> course)
    : spaceId(std::move(space)),
      courseId(std::move(course)),
      visible([this] {
          std::vector<qm::api::QuestionSummary> out;
          for (const auto& q : questions()) {
              if (authoredOnly() && q.origin != qm::api::QuestionSummaryOriginEnum::USER_AUTHORED) continue;
              if (const auto& filter = vettingFilter()) {
                  if (!q.vettingStatus || QString::fromLatin1(qm::api::wireName(*q.vettingStatus)) != *filter)
                      continue;
              }
              out.push_back(q);
          }
          return out;
      }),
      children([this] { return trail().empty() ? std::vector<CorpusNode>{} : trail().back().children; }),
      _deps(std::move(deps))
{}

void QuestionBrowseController::onInit()
{
    launch(load());
    launch(loadTree());
}

Job<> QuestionBrowseController::loadTree()
{
    if (!spaceId || !courseId) co_return;
    try {
        auto call = _deps.hierarchy->loadHierarchyTree(*spaceId);
        const auto tree = co_await std::move(call);
        for (const auto& course : tree.courses) {
            if (course.id != *courseId) continue;
            if (!course.corpus.questionCount) co_return;
            minQuestionsPerTopic.set(tree.minQuestionsPerTopic);
            targets.set(tree.targets);
            treeLoaded.set(true);
            trail.set({CorpusNode::fromCourse(course)});
            co_return;
        }
    } catch (...) {
        // No outline: the list still works for the whole course.
    }
}

Job<> QuestionBrowseController::load()
{
    if (!spaceId) {
        error.set(QStringLiteral("No class to show questions for."));
        loading.set(false);
        co_return;
    }
    const quint64 mine = ++_loads;
    // The node the list is for; the course itself and no node yet ask for the same list (the
    // whole course's), so an outline that arrives while the first list is on its way keeps it.
    const auto nodeKey = [this]() -> QString {
        if (trail.peek().empty() || trail.peek().back().level == CorpusLevel::subject) return {};
        return QString::number(int(trail.peek().back().level)) + QLatin1Char(':') + trail.peek().back().id;
    };
    const QString asked = nodeKey();
    loading.set(true);
    error.set(std::nullopt);
    QuestionBankService::QuestionFilter filter;
    filter.courseId = courseId;
    if (!trail.peek().empty()) {
        const CorpusNode& node = trail.peek().back();
        if (node.level == CorpusLevel::topic) filter.moduleId = node.id;
        if (node.level == CorpusLevel::subtopic) filter.subtopicId = node.id;
        if (node.level == CorpusLevel::knowledgePoint) filter.knowledgePointId = node.id;
    }
    try {
        auto call = _deps.bank->listQuestions(pageSize, *spaceId, filter);
        auto page = co_await std::move(call);
        // A newer load owns the list now; an answer for a node left since is dropped.
        if (mine != _loads) co_return;
        if (nodeKey() != asked) {
            loading.set(false);
            co_return;
        }
        questions.set(std::move(page.items));
        total.set(page.total);
    } catch (...) {
        if (mine != _loads) co_return;
        if (nodeKey() != asked) {
            loading.set(false);
            co_return;
        }
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> QuestionBrowseController::drillInto(CorpusNode node)
{
    trail.update([&](std::vector<CorpusNode>& nodes) { nodes.push_back(std::move(node)); });
    co_await load();
}

Job<> QuestionBrowseController::jumpTo(int index)
{
    if (index < 0 || index >= int(trail.peek().size()) - 1) co_return;
    trail.update([&](std::vector<CorpusNode>& nodes) { nodes.resize(std::size_t(index) + 1); });
    co_await load();
}

void QuestionBrowseController::compose()
{
    if (spaceId && courseId && _deps.open) _deps.open(Routes::questionComposePath(*spaceId, *courseId));
}

void QuestionBrowseController::openCoverage()
{
    if (spaceId && courseId && targets.peek() && _deps.open)
        _deps.open(Routes::questionCoveragePath(*spaceId, *courseId));
}

void QuestionBrowseController::openDetail(const qm::api::QuestionSummary& question)
{
    if (question.id && _deps.open) _deps.open(Routes::questionDetailPath(*question.id, spaceId));
}

std::optional<qint64> QuestionBrowseController::availableOf(const CorpusNode& node)
{
    if (!node.corpus.questionCount) return std::nullopt;
    return *node.corpus.questionCount - (node.corpus.coverage ? node.corpus.coverage->reservedCount : 0);
}

bool QuestionBrowseController::isShort(const CorpusNode& node) const
{
    if (node.level != CorpusLevel::topic) return false;
    const auto minimum = minQuestionsPerTopic();
    const auto available = availableOf(node);
    return minimum && available && *available < *minimum;
}

std::optional<QString> QuestionBrowseController::pointsLine(const CorpusNode& node)
{
    const auto& coverage = node.corpus.coverage;
    if (!coverage || coverage->knowledgePointCount == 0) return std::nullopt;
    if (node.level == CorpusLevel::knowledgePoint)
        return coverage->knowledgePointsAtFloor == 1
            ? QStringLiteral("at floor")
            : QString::number(coverage->shortfall) + QStringLiteral(" short of floor");
    return QString::number(coverage->knowledgePointsAtFloor) + QStringLiteral(" of ") +
           QString::number(coverage->knowledgePointCount) +
           (coverage->knowledgePointCount == 1 ? QStringLiteral(" point") : QStringLiteral(" points")) +
           QStringLiteral(" at floor");
}

QString QuestionBrowseController::corpusLine(const CorpusNode& node) const
{
    const qint64 n = node.corpus.questionCount.value_or(0);
    const auto points = pointsLine(node);
    if (n == 0) {
        QString line = QStringLiteral("No questions filed here yet");
        if (points) line += QStringLiteral(" · ") + *points;
        return line;
    }
    QString line = QString::number(n) +
                   (n == 1 ? QStringLiteral(" question") : QStringLiteral(" questions")) +
                    QStringLiteral(" · ") + QString::number(node.corpus.vettedCount.value_or(0)) +
                                   QStringLiteral(" vetted (") +
                                                  QString::number(node.corpus.vettedPercent().value_or(0)) +
                                                  QStringLiteral("%)");
    if (points) line += QStringLiteral(" · ") + *points;
    if (isShort(node)) {
        const qint64 m = *minQuestionsPerTopic();
        line += QStringLiteral(" — ") + QString::number(m - *availableOf(node)) +
                               QStringLiteral(" short of ") + QString::number(m);
    }
    return line;
}

QString QuestionBrowseController::countLine() const
{
    const auto& shown = visible();
    const auto& loaded = questions();
    if (shown.size() == loaded.size()) return formatCount(total(), QStringLiteral("question"));
    return QString::number(shown.size()) + QStringLiteral(" of ") + QString::number(loaded.size()) +
                                                          QStringLiteral(" shown");
}

} // namespace qm
