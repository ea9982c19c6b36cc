#pragma once
// SufficiencyListController: the question sufficiency of courses ("/home/admin/sufficiency"):
// pages of 20 courses with their figures, narrowed to one discipline and everything beneath it,
// searched by text 350 ms after the last change, in one of three orders, and opened one at a
// time. The server works the figures out on its own schedule; the count line says how old they
// are.
//
// Every first-page read carries a sequence number, and `search` advances it at once, so a read
// begun before the last keystroke never replaces the list. While a read or a typed search is
// pending (`busy`) "Show more" waits. A first read answered "FEATURE_DISABLED" leaves the page.
#include "app/core/vetting/question_sufficiency_service.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/course_sufficiency_page_dto.h"
#include "quillmere_api_client/model/discipline_tree_node_dto.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class DisciplineAdminService;
class Navigator;

// One discipline to choose: its id, its name and its path from the top ("Sciences › Physics").
struct SufficiencyDisciplineOption
{
    QString id;
    QString name;
    QString path;
    bool operator==(const SufficiencyDisciplineOption&) const = default;
};

class SufficiencyListController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds debounce{350};
    static constexpr int kPathLimit = 64;

    SufficiencyListController(std::shared_ptr<QuestionSufficiencyService> sufficiency,
                              std::shared_ptr<DisciplineAdminService> disciplines, Navigator* navigator,
                              Clock& clock);

    Rx<bool> loading{true};
    Rx<bool> loadingMore{false};
    Rx<bool> busy{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::CourseSufficiencyDto>> items;
    Rx<qint64> total{0};
    Rx<std::optional<qint64>> ready{std::nullopt};
    Rx<std::optional<qm::api::Instant>> computedAt{std::nullopt};
    Rx<QString> query{QString()};
    Rx<SufficiencySort> sort{SufficiencySort::scoreAsc};
    Rx<std::optional<QString>> disciplineId{std::nullopt};
    Rx<std::vector<SufficiencyDisciplineOption>> allDisciplines; // sorted by path
    Rx<bool> disciplinesLoading{false};
    Rx<std::optional<QString>> disciplinesError{std::nullopt};
    Rx<QString> disciplineQuery{QString()};

    void onInit() override;
    void onClose() override;
    [[nodiscard]] Job<> load(bool quiet = false);
    void reload() { launch(load()); }
    [[nodiscard]] Job<> loadMore();
    void search(const QString& text);
    void setSort(SufficiencySort order);
    void setDiscipline(std::optional<QString> id);
    [[nodiscard]] Job<> loadDisciplines();
    void open(const qm::api::CourseSufficiencyDto& course) const;

    bool hasMore() const { return qint64(items().size()) < total(); }
    // "134 courses · 12 ready · worked out 25 minutes ago".
    QString countLine() const;
    std::optional<SufficiencyDisciplineOption> discipline() const;
    // The chosen discipline's name, or "All disciplines".
    QString disciplineLabel() const;
    // The options whose path holds the picker's filter (any case).
    std::vector<SufficiencyDisciplineOption> disciplineOptions() const;

    // Every node with an id, with its path (at most 64 names, so a cycle ends), sorted by path.
    static std::vector<SufficiencyDisciplineOption>
    optionsOf(const std::vector<qm::api::DisciplineTreeNodeDto>& nodes);

private:
    void takeTotals(const qm::api::CourseSufficiencyPageDto& page);

    std::shared_ptr<QuestionSufficiencyService> _sufficiency;
    std::shared_ptr<DisciplineAdminService> _disciplines;
    Navigator* _navigator;
    Clock* _clock;
    TimerHandle _timer;
    qint64 _page = 0;
    int _seq = 0;
};

} // namespace qm
