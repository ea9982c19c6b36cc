#include "app/features/quality/controllers/quality_controllers.h"

#include "app/core/navigation/routes.h"
#include "app/core/screen/paged_list.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/vetting/course_label.h"
#include "app/core/vetting/question_difficulty_service.h"
#include "app/core/vetting/question_removal_admin_service.h"
#include "platform/state/overlays.h"

#include <QStringList>
#include <QVariantMap>

#include <cmath>

namespace qm {

// --- DifficultyReportController ----------------------------------------------------------------

DifficultyReportController::DifficultyReportController(std::shared_ptr<QuestionDifficultyService> difficulty,
                                                       FeatureSwitch checks, OpenQueue openQueue,
                                                       std::function<void(const QString&)> toNamed)
    : checksEnabled(std::move(checks)),
      _difficulty(std::move(difficulty)),
      _openQueue(std::move(openQueue)),
      _toNamed(std::move(toNamed))
{}

QString DifficultyReportController::labelOf(const std::optional<QString>& code,
                                            const std::optional<QString>& title)
{
    return vettingCourseLabel(code, title);
}

QString DifficultyReportController::labelOf(const qm::api::VettingCourseDto& course)
{
    return vettingCourseLabel(course);
}

DifficultyReportController::Report DifficultyReportController::first(const qm::api::DifficultyReportDto& page)
{
    Report r = listFromPage<Report>(page);
    r.summary = page.summary;
    return r;
}

DifficultyReportController::Report
DifficultyReportController::appended(Report shown, const qm::api::DifficultyReportDto& page)
{
    return appendPage(std::move(shown), page);
}

QString DifficultyReportController::disagreeNote(const qm::api::DifficultyReportSummaryDto& s)
{
    const qint64 measured = s.questionsMeasured.value_or(0);
    if (measured <= 0) return QStringLiteral("none measured yet");
    return QString::number(std::llround(100.0 * double(s.disagreeing.value_or(0)) / double(measured))) +
           QStringLiteral("% of measured");
}

bool DifficultyReportController::hardRunsEasy(const qm::api::DifficultyCourseRowDto& row)
{
    for (const auto& label : row.byLabel.value_or(std::vector<qm::api::DifficultyLabelRowDto>{})) {
        if (label.label != u"HARD") continue;
        const qint64 measured = label.measured.value_or(0);
        return measured >= 10 && 2 * label.measuredHard.value_or(0) < measured;
    }
    return false;
}

QString DifficultyReportController::noPracticeHardTopics(const qm::api::DifficultyCourseRowDto& row)
{
    QStringList titles;
    for (const auto& topic :
         row.pointsWithoutPracticeHard.value_or(std::vector<qm::api::DifficultyTopicDto>{}))
        if (topic.title && !topic.title->isEmpty()) titles << *topic.title;
    return titles.join(QStringLiteral(", "));
}

bool DifficultyReportController::canOpenChecks(const qm::api::DifficultyCourseRowDto& row, bool checks)
{
    return checks && row.canOpenQueue.value_or(false) && row.courseId &&
           (row.checksOpen.value_or(0) > 0 || row.autoChanged.value_or(0) > 0);
}

namespace {

QCoro::Task<DifficultyReportController::Report>
firstReport(std::shared_ptr<QuestionDifficultyService> difficulty)
{
    auto page = co_await difficulty->report(0, QString());
    co_return DifficultyReportController::first(page);
}

} // namespace

void DifficultyReportController::reload()
{
    auto difficulty = _difficulty;
    launch(report.run([difficulty] { return firstReport(difficulty); }));
}

bool DifficultyReportController::hasMore() const { return hasMorePages(report()); }

std::vector<qm::api::DifficultyCourseRowDto> DifficultyReportController::items() const
{
    return shownItems(report());
}

Job<> DifficultyReportController::loadMore()
{
    return loadNextPage(
        report, loadingMore, [this](qint64 page) { return _difficulty->report(page, QString()); },
        [](Report shown, qm::api::DifficultyReportDto page) -> std::optional<Report> {
            return appended(std::move(shown), page);
        });
}

Job<> DifficultyReportController::openChecks(qm::api::DifficultyCourseRowDto row)
{
    if (!canOpenChecks(row, checksEnabled()) || !_openQueue) co_return;
    const QString code = row.code.value_or(QString()).trimmed();
    const QString name = !code.isEmpty() ? code : row.title.value_or(QString());
    QVariantMap arguments{
        {QStringLiteral("vettingCourseId"), *row.courseId},
         {QStringLiteral("title"),
             QString(QStringLiteral("Vet · ") + (name.isEmpty() ? QStringLiteral("course") : name))},
             {QStringLiteral("difficultyChecks"), QStringLiteral("ONLY")}};
    if (!name.isEmpty()) arguments.insert(QStringLiteral("courseLabel"), name);
    auto shown = _openQueue(Routes::adminVettingQueue, arguments);
    co_await std::move(shown);
    reload();
}

void DifficultyReportController::open(const QString& route)
{
    if (_toNamed) _toNamed(route);
}

// --- ExplanationsController --------------------------------------------------------------------

ExplanationsController::ExplanationsController(std::shared_ptr<QuestionBankService> bank, QString course,
                                               QString library, QString heading, Clock* clock)
    : courseId(std::move(course)),
      librarySpaceId(std::move(library)),
      title(std::move(heading)),
      progress(clock ? *clock : Clock::instance()),
      _bank(std::move(bank)),
      _clock(clock ? clock : &Clock::instance())
{}

void ExplanationsController::onInit() { launch(loadThenPoll()); }

void ExplanationsController::onClose() { _closed = true; }

void ExplanationsController::reload()
{
    pollFailed.set(false);
    launch(loadThenPoll());
}

bool ExplanationsController::running() const
{
    const auto* shown = progress().get();
    return shown && *shown && (*shown)->running.value_or(false);
}

Job<> ExplanationsController::loadThenPoll()
{
    if (polling.peek()) co_return;
    auto bank = _bank;
    const QString course = courseId;
    ++_requests;
    auto run = progress.run([bank, course] { return bank->explanationProgress(course); });
    if (co_await std::move(run) != LoadOutcome::loaded) co_return;
    if (running()) {
        auto next = poll();
        co_await std::move(next);
    }
}

Job<> ExplanationsController::poll()
{
    if (polling.peek()) co_return;
    polling.set(true);
    while (!_closed) {
        auto wait = _clock->sleep(pollEvery);
        co_await std::move(wait);
        std::exception_ptr failure;
        std::optional<qm::api::ExplanationProgressDto> answer;
        try {
            ++_requests;
            auto asked = _bank->explanationProgress(courseId);
            answer = co_await std::move(asked);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (!isCancellation(failure)) pollFailed.set(true);
            break;
        }
        progress.setValue(answer);
        if (!answer || !answer->running.value_or(false)) break;
    }
    polling.set(false);
}

Job<> ExplanationsController::start()
{
    if (starting.peek() || running()) co_return;
    starting.set(true);
    std::exception_ptr failure;
    std::optional<qm::api::BackfillStartedDto> started;
    try {
        auto sent = _bank->startExplanationBackfill(courseId);
        started = co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    starting.set(false);
    if (failure) {
        if (!isCancellation(failure)) showNotice(failureSentence(failure), NoticeKind::Error);
        co_return;
    }
    // Shown as running at once; the poll reads the real figures.
    qm::api::ExplanationProgressDto shown = progress.peek().get() && *progress.peek().get()
                                                ? **progress.peek().get()
                                                : qm::api::ExplanationProgressDto{};
    shown.running = true;
    if (started && started->remaining) shown.remaining = started->remaining;
    progress.setValue(shown);
    pollFailed.set(false);
    auto next = poll();
    co_await std::move(next);
}

// --- PromotionQueueController ------------------------------------------------------------------

PromotionQueueController::PromotionQueueController(std::shared_ptr<QuestionBankService> bank, QString course)
    : courseId(std::move(course)), _bank(std::move(bank))
{}

void PromotionQueueController::reload()
{
    auto bank = _bank;
    const QString course = courseId;
    const QString s = status.peek();
    LoadOptions options;
    options.restart = true;
    launch(list.run([bank, course, s] { return bank->questionPromotions(course, s); }, options));
}

void PromotionQueueController::setStatus(const QString& value)
{
    if (!status.set(value)) return;
    reload();
}

PromotionQueueController::Items PromotionQueueController::items() const
{
    const auto* shown = list().get();
    return shown ? *shown : Items{};
}

Job<> PromotionQueueController::decide(QString promotionId, bool accept)
{
    if (promotionId.isEmpty() || !busy.begin(promotionId)) co_return;
    BusyScope scope(busy, promotionId);
    std::optional<QString> reason;
    if (!accept) {
        const auto& all = reasons.peek();
        const auto found = all.find(promotionId);
        if (found != all.end() && !found->second.trimmed().isEmpty()) reason = found->second.trimmed();
    }
    auto bank = _bank;
    auto sent = sendOrTell(
        [bank, promotionId, accept, reason] { return bank->decidePromotion(promotionId, accept, reason); });
    if (!co_await std::move(sent)) co_return;
    reasons.update([&](std::map<QString, QString>& all) { all.erase(promotionId); });
    showNotice(accept ? QStringLiteral("Added to the library.")
                      : QStringLiteral("Declined. The tutor is told."), NoticeKind::Success);
    reload();
}

// --- QuestionRemovalsController ----------------------------------------------------------------

QuestionRemovalsController::QuestionRemovalsController(std::shared_ptr<QuestionRemovalAdminService> removals)
    : _removals(std::move(removals))
{}

namespace {

QCoro::Task<QuestionRemovalsController::Items>
pendingRemovals(std::shared_ptr<QuestionRemovalAdminService> removals)
{
    auto page = co_await removals->list();
    co_return std::move(page.items);
}

} // namespace

void QuestionRemovalsController::reload()
{
    auto removals = _removals;
    launch(list.run([removals] { return pendingRemovals(removals); }));
}

QuestionRemovalsController::Items QuestionRemovalsController::items() const
{
    const auto* shown = list().get();
    return shown ? *shown : Items{};
}

Job<> QuestionRemovalsController::decide(QString requestId, bool approve)
{
    if (requestId.isEmpty() || !busy.begin(requestId)) co_return;
    BusyScope scope(busy, requestId);
    QString note;
    {
        const auto& all = notes.peek();
        const auto found = all.find(requestId);
        if (found != all.end()) note = found->second.trimmed();
    }
    auto removals = _removals;
    auto sent = sendOrTell([removals, requestId, note, approve] {
        return approve ? removals->approve(requestId, note) : removals->reject(requestId, note);
    });
    if (!co_await std::move(sent)) co_return;
    notes.update([&](std::map<QString, QString>& all) { all.erase(requestId); });
    showNotice(approve ? QStringLiteral("Approved. The question is removed from its class.")
                       : QStringLiteral("Rejected. The question stays."), NoticeKind::Success);
    list.setValue([&] {
        Items left;
        for (const auto& item : items())
            if (item.requestId != requestId) left.push_back(item);
        return left;
    }());
}

} // namespace qm
