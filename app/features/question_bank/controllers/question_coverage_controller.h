#pragma once
// QuestionCoverageController: "/home/space/:spaceId/course/:courseId/questions/coverage", each
// knowledge point of a course against the per-point floor in each difficulty band, shortest
// first, with the course's totals, the floors and goals and the exam reserve. The newest load
// wins: a slower, older answer never replaces a newer one.
#include "app/core/content/content_hierarchy_models.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ContentHierarchyService;

struct CoverageRow
{
    QString moduleTitle;
    QString pointTitle;
    BandCounts byBand;
    qint64 shortfall = 0;
    bool atFloor = false;
    int order = 0;
    QString label() const { return moduleTitle + QStringLiteral(" › ") + pointTitle; }
    bool operator==(const CoverageRow&) const = default;
};

class QuestionCoverageController : public Controller
{
    Q_OBJECT
public:
    QuestionCoverageController(std::shared_ptr<ContentHierarchyService> hierarchy,
                               std::optional<QString> spaceId, std::optional<QString> courseId);

    const std::optional<QString> spaceId;
    const std::optional<QString> courseId;
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<bool> unavailable{false};
    Rx<QString> courseTitle{QString()};
    Rx<std::optional<QuestionTargets>> targets{std::nullopt};
    Rx<std::optional<NodeCoverage>> courseCoverage{std::nullopt};
    Rx<std::vector<CoverageRow>> rows{{}};
    Rx<bool> shortOnly{false};
    Computed<std::vector<CoverageRow>> visible;

    void onInit() override { launch(load()); }
    [[nodiscard]] Job<> load();
    void toggleShortOnly() { shortOnly.set(!shortOnly.peek()); }
    static std::vector<CoverageRow> rowsFor(const HierarchyCourseNode& course);
    QString summaryLine() const;
    QString floorLine() const;
    std::optional<QString> reserveLine() const;

private:
    std::shared_ptr<ContentHierarchyService> _hierarchy;
    quint64 _loads = 0;
};

} // namespace qm
