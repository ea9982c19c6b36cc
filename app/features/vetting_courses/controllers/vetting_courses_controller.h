#pragma once
// VettingCoursesController: where a vetter starts ("/home/vetting-courses"): the courses with
// questions waiting to be vetted, 30 a page, with how many wait, across how many classes and,
// while difficulty checks are on, how many difficulty checks wait apart from them. A course
// opens its vetting queue (its difficulty checks alone from the checks chip); coming back reads
// the first page again quietly.
//
// Every first-page read carries a sequence number: a read that a newer one overtook is dropped,
// and so is a further page (its rows and its failure) whose first page was read again since.
// While a typed search waits for its 350 ms, "Show more courses" waits too. A first read
// answered "FEATURE_DISABLED" leaves the page.
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/vetting_course_dto.h"
#include "quillmere_api_client/model/vetting_courses_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class QuestionBankService;

class VettingCoursesController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds debounce{350};
    static constexpr qint64 kSearchFrom = 9;
    // Opens a page and completes when it closes (NavigationService::toNamedForResult).
    using OpenForResult =
        std::function<QCoro::Task<std::optional<QVariant>>(QString route, QVariant arguments)>;
    using LeavePage = std::function<void()>;

    VettingCoursesController(bool checksEnabled, std::shared_ptr<QuestionBankService> bank,
                             OpenForResult open, LeavePage leave, Clock& clock);

    const bool checksEnabled;

    Rx<bool> loading{true};
    Rx<bool> loadingMore{false};
    Rx<bool> searching{false}; // a typed search waits for its debounce or its answer
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::VettingCourseDto>> items;
    Rx<qint64> total{0};
    Rx<qint64> totalQuestions{0};
    Rx<qint64> totalCourses{0};
    Rx<qint64> totalDifficultyChecks{0};
    Rx<QString> query{QString()};

    void onInit() override { reload(); }
    void onClose() override { _timer.cancel(); }
    void reload() { launch(load()); }
    [[nodiscard]] Job<> load(bool quiet = false);
    [[nodiscard]] Job<> loadMore();
    void search(const QString& text);
    [[nodiscard]] Job<> open(qm::api::VettingCourseDto course, bool checksOnly = false);
    [[nodiscard]] Job<> openChecks(qm::api::VettingCourseDto course) { return open(std::move(course), true); }

    bool hasMore() const { return qint64(items().size()) < total(); }
    // "1250 questions in 14 courses".
    QString summary() const;
    // "4 difficulty checks, counted apart", or none.
    std::optional<QString> checksSummary() const;
    bool offersSearch() const { return totalCourses() >= kSearchFrom || !query().isEmpty(); }
    // The row's count of difficulty checks: the course's while checks are on, else 0.
    qint64 checksOf(const qm::api::VettingCourseDto& course) const
    {
        return checksEnabled ? course.difficultyChecks.value_or(0) : 0;
    }

    // "Across 3 classes" from 2 classes up.
    static std::optional<QString> detailOf(const qm::api::VettingCourseDto& course);
    // The vetting queue's arguments for the course.
    static QVariantMap queueArguments(const qm::api::VettingCourseDto& course, bool checksOnly,
                                      bool checksEnabled);

private:
    std::optional<QString> mode() const;
    std::optional<QString> trimmedQuery() const;

    std::shared_ptr<QuestionBankService> _bank;
    OpenForResult _open;
    LeavePage _leave;
    Clock* _clock;
    TimerHandle _timer;
    qint64 _page = 0;
    int _seq = 0;
};

} // namespace qm
