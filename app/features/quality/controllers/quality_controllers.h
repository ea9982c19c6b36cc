#pragma once
// The question-quality queues of the staff:
// - DifficultyReportController: "/home/admin/difficulty", how the difficulty labels hold up
//   against students' first tries, course by course (pages of 20, "Show more courses"), with
//   "Open the checks" into the vetting queue;
// - ExplanationsController: "/home/admin/library-course/:courseId/explanations", the writing of
//   missing explanations for a library course: its progress, starting it, and asking again every
//   5 s while it runs (one request at a time; stops at close, when it is done, or on a failure);
// - PromotionQueueController: "/home/admin/library-course/:courseId/promotions", tutors' offers
//   of questions to the library: add, or decline with a reason;
// - QuestionRemovalsController: "/home/admin/question-removals", requests to take a question out
//   of its class: approve or reject, each with a note.
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/busy_keys.h"
#include "app/core/screen/load_state.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/difficulty_report_dto.h"
#include "quillmere_api_client/model/explanation_progress_dto.h"
#include "quillmere_api_client/model/question_promotion_dto.h"
#include "quillmere_api_client/model/question_removal_request_dto.h"
#include "quillmere_api_client/model/vetting_course_dto.h"

#include <QVariant>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class QuestionBankService;
class QuestionDifficultyService;
class QuestionRemovalAdminService;

class DifficultyReportController : public Controller
{
    Q_OBJECT
public:
    struct Report
    {
        std::vector<qm::api::DifficultyCourseRowDto> items;
        std::optional<qm::api::DifficultyReportSummaryDto> summary;
        qint64 total = 0;
        qint64 page = 0;
        bool operator==(const Report&) const = default;
    };
    using OpenQueue = std::function<QCoro::Task<std::optional<QVariant>>(QString, QVariant)>;

    DifficultyReportController(std::shared_ptr<QuestionDifficultyService> difficulty,
                               FeatureSwitch checksEnabled, OpenQueue openQueue,
                               std::function<void(const QString&)> toNamed);

    // Read on every ask: "Open the checks" follows it while the page stands.
    const FeatureSwitch checksEnabled;
    Loadable<Report> report;
    Rx<bool> loadingMore{false};

    void onInit() override { reload(); }
    void reload();
    void more() { launch(loadMore()); }
    [[nodiscard]] Job<> loadMore();
    [[nodiscard]] Job<> openChecks(qm::api::DifficultyCourseRowDto row);
    void open(const QString& route);
    bool hasMore() const;
    std::vector<qm::api::DifficultyCourseRowDto> items() const;

    static bool canOpenChecks(const qm::api::DifficultyCourseRowDto& row, bool checksEnabled);
    // The one-line label of a course: "BIO101 · Biology", the code alone when the title is empty
    // or the same, the title alone without a code.
    static QString labelOf(const std::optional<QString>& code, const std::optional<QString>& title);
    static QString labelOf(const qm::api::VettingCourseDto& course);
    static Report first(const qm::api::DifficultyReportDto& page);
    static Report appended(Report shown, const qm::api::DifficultyReportDto& page);
    // "3 of 10 · 30% of measured", "none measured yet".
    static QString disagreeNote(const qm::api::DifficultyReportSummaryDto& summary);
    // The Hard labels of the course run easy: its "HARD" row has 10 or more measured questions
    // and fewer than half of them measure Hard.
    static bool hardRunsEasy(const qm::api::DifficultyCourseRowDto& row);
    // The titles of the course's topics whose Hard questions are all held back for exams, none
    // left in practice, joined by ", " (empty titles left out); empty when there are none.
    static QString noPracticeHardTopics(const qm::api::DifficultyCourseRowDto& row);

private:
    std::shared_ptr<QuestionDifficultyService> _difficulty;
    OpenQueue _openQueue;
    std::function<void(const QString&)> _toNamed;
};

class ExplanationsController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds pollEvery{5000};
    ExplanationsController(std::shared_ptr<QuestionBankService> bank, QString courseId,
                           QString librarySpaceId, QString title, Clock* clock);

    const QString courseId;
    const QString librarySpaceId;
    const QString title;
    Loadable<std::optional<qm::api::ExplanationProgressDto>> progress;
    Rx<bool> starting{false};
    Rx<bool> polling{false};
    Rx<bool> pollFailed{false};

    void onInit() override;
    void onClose() override;
    void reload();
    [[nodiscard]] Job<> start();
    // Asks again every 5 s while the writing runs; one request at a time.
    [[nodiscard]] Job<> poll();
    bool running() const;
    int requestsSent() const { return _requests; }

private:
    [[nodiscard]] Job<> loadThenPoll();
    std::shared_ptr<QuestionBankService> _bank;
    Clock* _clock;
    int _requests = 0;
    bool _closed = false;
};

class PromotionQueueController : public Controller
{
    Q_OBJECT
public:
    static inline const QString pending = QStringLiteral("PENDING");
    using Items = std::vector<qm::api::QuestionPromotionDto>;
    PromotionQueueController(std::shared_ptr<QuestionBankService> bank, QString courseId);

    const QString courseId;
    Rx<QString> status{pending};
    Loadable<Items> list;
    BusyKeys busy;
    Rx<std::map<QString, QString>> reasons;

    void onInit() override { reload(); }
    void reload();
    void setStatus(const QString& value);
    [[nodiscard]] Job<> decide(QString promotionId, bool accept);
    Items items() const;

private:
    std::shared_ptr<QuestionBankService> _bank;
};

class QuestionRemovalsController : public Controller
{
    Q_OBJECT
public:
    using Items = std::vector<qm::api::QuestionRemovalRequestDto>;
    explicit QuestionRemovalsController(std::shared_ptr<QuestionRemovalAdminService> removals);

    Loadable<Items> list;
    BusyKeys busy;
    Rx<std::map<QString, QString>> notes;

    void onInit() override { reload(); }
    void reload();
    [[nodiscard]] Job<> decide(QString requestId, bool approve);
    Items items() const;

private:
    std::shared_ptr<QuestionRemovalAdminService> _removals;
};

} // namespace qm
