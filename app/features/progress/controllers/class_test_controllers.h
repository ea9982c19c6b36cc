#pragma once
// The class results of one test and what opens from them:
// - ClassTestResultsController: "/home/analytics/class-test/:testId", the students (counted by
//   the basis FIRST, BEST or LATEST) with the class summary, and the questions (50 a page);
// - StudentPaperController: "/home/analytics/class-test/:testId/paper/:attemptId", one
//   student's attempt as staff see it, with the student's other attempts to switch to;
// - QuestionChoicesController: "/home/analytics/class-test/:testId/question/:questionId", the
//   students by their outcome on one question, under the question's number and stem (read from
//   the test's questions when the page was opened without them).
#include "app/core/http/page_decoding.h"
#include "app/core/screen/load_state.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/class_test_question_result_dto.h"
#include "quillmere_api_client/model/question_choice_student_dto.h"
#include "quillmere_api_client/model/staff_attempt_view_dto.h"
#include "quillmere_api_client/model/test_taker_result_dto.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AnalyticsService;
class AttemptService;

// One attempt of a student that the paper can switch to.
struct PaperAttempt
{
    QString attemptId;
    qint64 number = 0;
    bool operator==(const PaperAttempt&) const = default;

    // The "attempts" argument: a list of maps with "attemptId" (a text) and "number"; anything
    // else gives none, and an element without an attempt id is skipped. An element without a
    // number takes its place in the list (from 1). Ordered by number.
    static std::vector<PaperAttempt> fromArguments(const QVariant& value);
    static QVariantList toArguments(const std::vector<qm::api::TestTakerAttemptDto>& attempts);
};

using NavigateTo = std::function<void(const QString&, const QVariant&)>;

class ClassTestResultsController : public Controller
{
    Q_OBJECT
public:
    static inline const QStringList bases{QStringLiteral("FIRST"), QStringLiteral("BEST"),
                                                                                  QStringLiteral("LATEST")};
    struct Questions
    {
        std::vector<qm::api::ClassTestQuestionResultDto> items;
        qint64 total = 0;
        qint64 page = 0;
        bool operator==(const Questions&) const = default;
    };
    struct Summary
    {
        int students = 0;
        int sat = 0;
        int passed = 0;
        std::optional<double> average;
    };

    ClassTestResultsController(std::shared_ptr<AnalyticsService> analytics, QString testId, QString title,
                               QString spaceLabel, NavigateTo toNamed);

    const QString testId;
    const QString title;
    const QString spaceLabel;
    Rx<QString> basis{QStringLiteral("LATEST")};
    Loadable<std::vector<qm::api::TestTakerResultDto>> takers;
    Loadable<Questions> questions;
    Rx<bool> loadingMore{false};

    void onInit() override { reload(); }
    void reload();
    // The questions' first page again (their Retry); a failed read is logged.
    void reloadQuestions();
    void setBasis(const QString& value);
    void more() { launch(loadMore()); }
    [[nodiscard]] Job<> loadMore();
    void openPaper(const qm::api::TestTakerResultDto& taker);
    void openQuestion(const qm::api::ClassTestQuestionResultDto& question);

    bool hasMore() const;
    static Summary summarise(const std::vector<qm::api::TestTakerResultDto>& takers);
    // "Re-marked · was 7" / "was 64%", or empty.
    static QString remarkLine(const qm::api::TestTakerResultDto& taker);
    // "7 of 10 correct", "Submitted", "Awaiting marking", "In progress", "Not started".
    static QString standingLine(const qm::api::TestTakerResultDto& taker);

private:
    std::shared_ptr<AnalyticsService> _analytics;
    NavigateTo _toNamed;
};

class StudentPaperController : public Controller
{
    Q_OBJECT
public:
    StudentPaperController(std::shared_ptr<AttemptService> attempts, QString attemptId, QString name,
                           std::vector<PaperAttempt> others);

    const QString name;
    // The attempts to switch between; the paper's own is always among them.
    const std::vector<PaperAttempt> attempts;
    Rx<QString> attemptId;
    Loadable<qm::api::StaffAttemptViewDto> paper;

    void onInit() override { reload(); }
    void reload();
    void show(const QString& id);

    // "Handed in when the time ran out." and so on; empty for a student's own hand-in.
    static QString handedInLine(const std::optional<QString>& submittedBy);

private:
    std::shared_ptr<AttemptService> _attempts;
};

class QuestionChoicesController : public Controller
{
    Q_OBJECT
public:
    static inline const QString everyone = QStringLiteral("ALL");
    struct Students
    {
        std::vector<qm::api::QuestionChoiceStudentDto> items;
        qint64 total = 0;
        qint64 page = 0;
        bool operator==(const Students&) const = default;
    };

    QuestionChoicesController(std::shared_ptr<AnalyticsService> analytics, QString testId, QString questionId,
                              QString basis, std::optional<qint64> number, QString stem, NavigateTo toNamed);

    const QString testId;
    const QString questionId;
    const QString basis;
    const std::optional<qint64> number;
    const QString stem;
    // The number and stem the page shows: the given ones, else the test's own list's.
    Rx<std::optional<qint64>> shownNumber;
    Rx<QString> shownStem;
    Rx<QString> choice{everyone};
    Loadable<Students> students;
    Rx<bool> loadingMore{false};

    void onInit() override;
    void reload();
    // Reads the test's questions for this one's number and stem; a failed read leaves them.
    [[nodiscard]] Job<> findQuestion();
    void setChoice(const QString& value);
    void more() { launch(loadMore()); }
    [[nodiscard]] Job<> loadMore();
    void openPaper(const qm::api::QuestionChoiceStudentDto& student);
    bool hasMore() const;
    // "Right · B", "Wrong · C", "Left blank", "Not marked yet", or the value as it came.
    static QString outcomeOf(const qm::api::QuestionChoiceStudentDto& student);

private:
    std::shared_ptr<AnalyticsService> _analytics;
    NavigateTo _toNamed;
};

} // namespace qm
