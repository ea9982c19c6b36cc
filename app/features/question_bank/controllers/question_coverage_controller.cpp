#include "app/features/question_bank/controllers/question_coverage_controller.h"

#include "app/core/content/content_hierarchy_service.h"
#include "app/core/http/api_error_mapper.h"

#include <algorithm>

namespace qm {

QuestionCoverageController::QuestionCoverageController(std::shared_ptr<ContentHierarchyService> hierarchy,
                                                       std::optional<QString> space,
                                                       std::optional<QString> course)
    : spaceId(std::move(space)),
      courseId(std::move(course)),
      visible([this] {
          std::vector<CoverageRow> out;
          for (const auto& row : rows())
              if (!shortOnly() || !row.atFloor) out.push_back(row);
          return out;
      }),
      _hierarchy(std::move(hierarchy))
{}

Job<> QuestionCoverageController::load()
{
    if (!spaceId || !courseId) {
        error.set(QStringLiteral("No course to show coverage for."));
        loading.set(false);
        co_return;
    }
    const quint64 mine = ++_loads;
    loading.set(true);
    error.set(std::nullopt);
    unavailable.set(false);
    try {
        auto call = _hierarchy->loadHierarchyTree(*spaceId);
        const auto tree = co_await std::move(call);
        if (mine != _loads) co_return; // a newer load answers for the screen
        const HierarchyCourseNode* found = nullptr;
        for (const auto& course : tree.courses)
            if (course.id == *courseId) {
                found = &course;
                break;
            }
        if (!found) {
            error.set(QStringLiteral("This course is not in that space."));
        } else {
            courseTitle.set(found->title);
            if (!tree.targets || !found->corpus.coverage) {
                unavailable.set(true);
                rows.set({});
            } else {
                targets.set(tree.targets);
                courseCoverage.set(found->corpus.coverage);
                rows.set(rowsFor(*found));
            }
        }
    } catch (...) {
        if (mine != _loads) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

std::vector<CoverageRow> QuestionCoverageController::rowsFor(const HierarchyCourseNode& course)
{
    std::vector<CoverageRow> rows;
    for (const auto& module : course.modules)
        for (const auto& subtopic : module.subtopics)
            for (const auto& point : subtopic.knowledgePoints) {
                if (!point.corpus.coverage) continue;
                const NodeCoverage& coverage = *point.corpus.coverage;
                rows.push_back({module.title, point.title, coverage.byBand, coverage.shortfall,
                                coverage.knowledgePointsAtFloor > 0, int(rows.size())});
            }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CoverageRow& a, const CoverageRow& b) { return a.shortfall > b.shortfall; });
    return rows;
}

QString QuestionCoverageController::summaryLine() const
{
    const auto& coverage = courseCoverage();
    if (!coverage) return {};
    if (coverage->knowledgePointCount == 0) return QStringLiteral("No knowledge points captured yet");
    QString line = QString::number(coverage->knowledgePointsAtFloor) +
                   QStringLiteral(" of ") + QString::number(coverage->knowledgePointCount) +
                                  (coverage->knowledgePointCount == 1 ? QStringLiteral(" point")
                                                                      : QStringLiteral(" points")) +
                                   QStringLiteral(" at floor");
    if (coverage->shortfall != 0)
        line += QStringLiteral(" · ") + QString::number(coverage->shortfall) +
                               (coverage->shortfall == 1 ? QStringLiteral(" question")
                                                         : QStringLiteral(" questions")) +
                                QStringLiteral(" short");
    return line;
}

QString QuestionCoverageController::floorLine() const
{
    const auto& t = targets();
    if (!t) return {};
    return QStringLiteral("Floor a point: %1 easy · %2 medium · %3 hard (goal %4 · %5 · %6)")
                              .arg(t->pointFloor.easy)
                              .arg(t->pointFloor.medium)
                              .arg(t->pointFloor.hard)
                              .arg(t->pointGoal.easy)
                              .arg(t->pointGoal.medium)
                              .arg(t->pointGoal.hard);
}

std::optional<QString> QuestionCoverageController::reserveLine() const
{
    const qint64 reserved = courseCoverage() ? courseCoverage()->reservedCount : 0;
    if (reserved == 0) return std::nullopt;
    return QString::number(reserved) + QStringLiteral(" held back for exams");
}

} // namespace qm
