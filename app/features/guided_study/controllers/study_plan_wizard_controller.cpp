#include "app/features/guided_study/controllers/study_plan_wizard_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/screen/load_state.h"
#include "app/core/study_bank/exam_format_service.h"
#include "app/core/study_bank/exam_paper_label.h"
#include "app/core/study_bank/guided_study_service.h"

#include <QTimeZone>

#include <algorithm>

namespace qm {

namespace {

QString wizardFailure(const std::exception_ptr& failure) { return ApiErrorMapper::map(failure).message; }

bool wizardCancelled(const std::exception_ptr& failure)
{
    return LoadFailure::from(failure, QDateTime::currentDateTimeUtc()).cancelled;
}

std::optional<QDateTime> localMidnight(const std::optional<qm::api::Date>& date)
{
    if (!date) return std::nullopt;
    return QDateTime(QDate(date->year, date->month, date->day), QTime(0, 0));
}

std::optional<qm::api::Date> calendarDay(const std::optional<QDateTime>& at)
{
    if (!at) return std::nullopt;
    return qm::api::Date::fromDateTime(*at);
}

bool nonEmpty(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

StudyPlanItemDraft StudyPlanItemDraft::fromDto(const qm::api::StudyPlanItemDto& item)
{
    StudyPlanItemDraft d;
    d.itemId = item.itemId.value_or(QString());
    d.position = item.position.value_or(0);
    d.title = item.scopeTitle.value_or(QStringLiteral("Topic"));
    d.included = item.included.value_or(true);
    d.windowStart = localMidnight(item.windowStartDate);
    d.windowEnd = localMidnight(item.windowEndDate);
    d.pinned = item.pinned.value_or(false);
    if (item.effectivePassMarkPct) d.passMarkPct = item.effectivePassMarkPct->toDouble();
    d.gateQuestionCount = item.gateQuestionCount;
    return d;
}

qm::api::ItemEdit StudyPlanItemDraft::toItemEdit() const
{
    qm::api::ItemEdit edit;
    edit.itemId = itemId;
    edit.position = position;
    edit.included = included;
    if (passMarkPct) edit.passMarkPct = qm::api::Number(*passMarkPct);
    edit.gateQuestionCount = gateQuestionCount;
    edit.pinned = pinned;
    edit.windowStartDate = calendarDay(windowStart);
    edit.windowEndDate = calendarDay(windowEnd);
    return edit;
}

StudyPlanWizardController::StudyPlanWizardController(Deps deps)
    : _deps(std::move(deps)),
      planUnderEdit([this]() -> QString {
          if (nonEmpty(_deps.planId)) return *_deps.planId;
          return adoptedPlanId().value_or(QString());
      }),
      isEditing([this] { return !planUnderEdit().isEmpty(); }),
      hasValidArguments(
          [this] { return isEditing() || (nonEmpty(_deps.spaceId) && nonEmpty(_deps.courseId)); }),
      firstStep([this] { return isEditing() ? 1 : 0; }),
      isAdjustingLivePlan([this] { return isEditing() && !isDraft(); }),
      conflictActionLabel([this] {
          return existingPlanIsDraft() ? QStringLiteral("Finish the plan you started")
                                       : QStringLiteral("Open the existing plan");
      })
{
    startDate.set(_deps.now ? _deps.now() : QDateTime::currentDateTime());
}

void StudyPlanWizardController::onInit()
{
    if (!planUnderEdit.peek().isEmpty()) {
        launch(loadExistingJob(), QStringLiteral("wizard plan"));
        return;
    }
    launch(adoptExistingJob(), QStringLiteral("wizard existing plan"));
    launch(loadPapersJob(), QStringLiteral("wizard exam papers"));
}

void StudyPlanWizardController::setTitle(const QString& text) { title.set(text); }
void StudyPlanWizardController::setPacing(std::optional<QString> value) { pacing.set(std::move(value)); }

void StudyPlanWizardController::setStartDate(const QDateTime& date)
{
    startDate.set(QDateTime(date.date(), QTime(0, 0), date.timeZone()));
}

void StudyPlanWizardController::setEndDate(const QDateTime& date)
{
    endDate.set(QDateTime(date.date(), QTime(0, 0), date.timeZone()));
}

void StudyPlanWizardController::chooseFinalTestPaper(std::optional<FinalTestPaperOption> option)
{
    chosenFinalTestPaper.set(std::move(option));
}

template <class Fn>
void StudyPlanWizardController::changeItem(const QString& itemId, Fn change)
{
    auto drafts = items.peek();
    for (auto& draft : drafts)
        if (draft.itemId == itemId) {
            change(draft);
            items.set(std::move(drafts));
            return;
        }
}

void StudyPlanWizardController::togglePinned(const QString& itemId)
{
    changeItem(itemId, [](StudyPlanItemDraft& d) { d.pinned = !d.pinned; });
}

void StudyPlanWizardController::toggleIncluded(const QString& itemId)
{
    changeItem(itemId, [](StudyPlanItemDraft& d) { d.included = !d.included; });
}

void StudyPlanWizardController::setItemPassMark(const QString& itemId, std::optional<double> value)
{
    changeItem(itemId, [value](StudyPlanItemDraft& d) { d.passMarkPct = value; });
}

void StudyPlanWizardController::setItemGateQuestionCount(const QString& itemId, std::optional<qint64> value)
{
    changeItem(itemId, [value](StudyPlanItemDraft& d) { d.gateQuestionCount = value; });
}

void StudyPlanWizardController::moveItem(int index, int distance)
{
    auto drafts = items.peek();
    const int target = index + distance;
    if (index < 0 || index >= int(drafts.size()) || target < 0 || target >= int(drafts.size())) return;
    StudyPlanItemDraft moved = drafts[index];
    drafts.erase(drafts.begin() + index);
    drafts.insert(drafts.begin() + target, std::move(moved));
    for (int i = 0; i < int(drafts.size()); ++i)
        drafts[i].position = i;
    items.set(std::move(drafts));
}

void StudyPlanWizardController::loadItemsFrom(const qm::api::StudyPlanDto& answer)
{
    auto list = answer.items.value_or(std::vector<qm::api::StudyPlanItemDto>{});
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.position.value_or(0) < b.position.value_or(0);
    });
    std::vector<StudyPlanItemDraft> drafts;
    for (const auto& item : list)
        drafts.push_back(StudyPlanItemDraft::fromDto(item));
    items.set(std::move(drafts));
}

Job<> StudyPlanWizardController::findExistingJob()
{
    existingPlanId.set(std::nullopt);
    existingPlanIsDraft.set(false);
    if (!nonEmpty(_deps.spaceId) || !nonEmpty(_deps.courseId)) co_return;
    try {
        auto listed = _deps.study->plansInSpace(*_deps.spaceId, plansPageSize);
        const auto plans = co_await std::move(listed);
        for (const auto& p : plans) {
            const QString status = p.status.value_or(QString());
            if (p.courseId != _deps.courseId ||
                status == QStringLiteral("ABANDONED") || status == QStringLiteral("COMPLETED") || !p.planId)
                continue;
            existingPlanId.set(p.planId);
            existingPlanIsDraft.set(status == QStringLiteral("DRAFT"));
            break;
        }
    } catch (...) {
        existingPlanId.set(std::nullopt);
        existingPlanIsDraft.set(false);
    }
}

Job<> StudyPlanWizardController::adoptExistingJob()
{
    if (!hasValidArguments.peek()) co_return;
    checkingExisting.set(true);
    auto found = findExistingJob();
    co_await std::move(found);
    checkingExisting.set(false);
    if (existingPlanId.peek()) openExistingPlan();
}

void StudyPlanWizardController::openExistingPlan()
{
    const auto found = existingPlanId.peek();
    if (!found) return;
    if (existingPlanIsDraft.peek()) {
        adoptedPlanId.set(found);
        existingPlanId.set(std::nullopt);
        launch(loadExistingJob(), QStringLiteral("wizard plan"));
        return;
    }
    leaveFor(*found);
}

void StudyPlanWizardController::leaveFor(const QString& planId)
{
    QString path = Routes::studyPlanDashboard;
    path.replace(QStringLiteral(":planId"), planId);
    if (_deps.replaceWith) _deps.replaceWith(path);
}

Job<> StudyPlanWizardController::loadPapersJob()
{
    if (!_deps.examFormats || !nonEmpty(_deps.courseId)) co_return;
    try {
        auto listed = _deps.examFormats->list(*_deps.courseId);
        const auto formats = co_await std::move(listed);
        int published = 0;
        std::vector<FinalTestPaperOption> options;
        for (const auto& format : formats) {
            if (format.status.value_or(QString()) != QStringLiteral("PUBLISHED")) continue;
            ++published;
            const auto papers = format.spec
                                    ? format.spec->papers.value_or(std::vector<qm::api::ExamPaperSpec>{})
                                    : std::vector<qm::api::ExamPaperSpec>{};
            for (int i = 0; i < int(papers.size()); ++i) {
                FinalTestPaperOption option;
                option.examFormatId = format.id.value_or(QString());
                option.paperPosition = i;
                option.label = examPaperLabel(format.name ? format.name : format.programmeCode,
                                              papers[i].name, papers[i].durationMinutes);
                if (!option.examFormatId.isEmpty()) options.push_back(option);
            }
        }
        finalTestPapers.set(options);
        if (published == 1 && !options.empty()) chosenFinalTestPaper.set(options.front());
    } catch (...) {
        finalTestPapers.set({});
        chosenFinalTestPaper.set(std::nullopt);
    }
}

Job<> StudyPlanWizardController::loadExistingJob()
{
    const QString id = planUnderEdit.peek();
    if (id.isEmpty()) co_return;
    busy.set(true);
    error.set(std::nullopt);
    try {
        auto read = _deps.study->plan(id);
        const auto answer = co_await std::move(read);
        if (!answer) {
            error.set(QStringLiteral("That study plan could not be found."));
        } else {
            plan.set(answer);
            loadItemsFrom(*answer);
            isDraft.set(answer->status.value_or(QString()) == QStringLiteral("DRAFT"));
            step.set(1);
        }
    } catch (...) {
        const auto failure = std::current_exception();
        if (!wizardCancelled(failure)) error.set(wizardFailure(failure));
    }
    busy.set(false);
}

void StudyPlanWizardController::createPlan()
{
    if (!hasValidArguments.peek() || busy.peek()) return;
    // An edit whose plan did not load has nothing to build a request from.
    if (!nonEmpty(_deps.spaceId) || !nonEmpty(_deps.courseId)) return;
    if (!endDate.peek()) {
        error.set(QStringLiteral("Pick an end date to lay the course out over."));
        return;
    }
    if (!(*endDate.peek() > startDate.peek())) {
        error.set(QStringLiteral("The end date must be after the start date."));
        return;
    }
    launch(createJob(), QStringLiteral("wizard create"));
}

Job<> StudyPlanWizardController::createJob()
{
    busy.set(true);
    error.set(std::nullopt);
    GuidedStudyService::NewPlan request;
    request.spaceId = *_deps.spaceId;
    request.courseId = *_deps.courseId;
    const QString trimmed = title.peek().value_or(QString()).trimmed();
    if (!trimmed.isEmpty()) request.title = trimmed;
    request.startDate = startDate.peek();
    request.endDate = *endDate.peek();
    request.passMarkPct = passMarkPct.peek();
    request.pacing = pacing.peek();
    request.capstoneQuestionCount = finalTestQuestionCount;
    if (const auto& paper = chosenFinalTestPaper.peek()) {
        request.capstoneExamFormatId = paper->examFormatId;
        request.capstonePaperPosition = paper->paperPosition;
    }
    std::exception_ptr failure;
    std::optional<qm::api::StudyPlanDto> answer;
    try {
        auto sent = _deps.study->createPlan(request);
        answer = co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!wizardCancelled(failure)) {
            error.set(wizardFailure(failure));
            auto again = findExistingJob();
            co_await std::move(again);
        }
    } else if (!answer || !answer->planId) {
        error.set(QStringLiteral("Could not create the plan. Please try again."));
    } else {
        plan.set(answer);
        loadItemsFrom(*answer);
        step.set(1);
    }
    busy.set(false);
}

Job<bool> StudyPlanWizardController::saveCurationJob()
{
    const auto& current = plan.peek();
    if (!current || !current->planId) co_return false;
    const QString id = *current->planId;
    busy.set(true);
    error.set(std::nullopt);
    std::vector<qm::api::ItemEdit> edits;
    for (const auto& draft : items.peek())
        edits.push_back(draft.toItemEdit());
    bool saved = false;
    try {
        auto sent = _deps.study->updatePlan(id, std::nullopt, edits);
        const auto answer = co_await std::move(sent);
        if (!answer) {
            error.set(QStringLiteral("Could not save your changes. Please try again."));
        } else {
            plan.set(answer);
            loadItemsFrom(*answer);
            saved = true;
        }
    } catch (...) {
        const auto failure = std::current_exception();
        if (!wizardCancelled(failure)) error.set(wizardFailure(failure));
    }
    busy.set(false);
    co_return saved;
}

void StudyPlanWizardController::continueToReview()
{
    if (busy.peek()) return;
    launch(continueJob(), QStringLiteral("wizard save"));
}

Job<> StudyPlanWizardController::continueJob()
{
    auto saving = saveCurationJob();
    const bool saved = co_await std::move(saving);
    if (!saved) co_return;
    step.set(2);
    loadReadiness();
}

void StudyPlanWizardController::saveAdjustments()
{
    if (busy.peek()) return;
    launch(adjustJob(), QStringLiteral("wizard adjust"));
}

Job<> StudyPlanWizardController::adjustJob()
{
    const auto current = plan.peek();
    if (!current || !current->planId) co_return;
    auto saving = saveCurationJob();
    const bool saved = co_await std::move(saving);
    if (saved) leaveFor(*current->planId);
}

void StudyPlanWizardController::loadReadiness()
{
    const auto& current = plan.peek();
    if (!current || !current->planId) return;
    launch(readinessJob(++_readinessGeneration), QStringLiteral("wizard readiness"));
}

Job<> StudyPlanWizardController::readinessJob(int generation)
{
    const QString id = *plan.peek()->planId;
    loadingReadiness.set(true);
    std::exception_ptr failure;
    std::optional<qm::api::PlanReadinessDto> answer;
    try {
        auto read = _deps.study->readiness(id);
        answer = co_await std::move(read);
    } catch (...) {
        failure = std::current_exception();
    }
    if (generation != _readinessGeneration) co_return; // a newer load writes
    if (failure) {
        if (!wizardCancelled(failure)) error.set(wizardFailure(failure));
    } else {
        readiness.set(std::move(answer));
    }
    loadingReadiness.set(false);
}

void StudyPlanWizardController::activate()
{
    const auto& current = plan.peek();
    if (!current || !current->planId || busy.peek()) return;
    launch(activateJob(), QStringLiteral("wizard activate"));
}

Job<> StudyPlanWizardController::activateJob()
{
    const QString id = *plan.peek()->planId;
    busy.set(true);
    error.set(std::nullopt);
    std::optional<QString> activated;
    try {
        auto sent = _deps.study->activate(id);
        const auto answer = co_await std::move(sent);
        if (answer && answer->planId)
            activated = answer->planId;
        else
            error.set(QStringLiteral("Could not activate the plan. Please try again."));
    } catch (...) {
        const auto failure = std::current_exception();
        if (!wizardCancelled(failure)) error.set(wizardFailure(failure));
    }
    busy.set(false);
    if (activated) leaveFor(*activated);
}

} // namespace qm
