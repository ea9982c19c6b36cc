#pragma once
// The guided-study pages: "/home/study-plan/:planId" (StudyPlanDashboardView).
//
// Keys of the dashboard: "study-plan", "study-plan-loading", "study-plan-gone", "study-plan-error"
// with "study-plan-retry", "study-plan-nothing", "study-plan-content", "study-plan-title",
// "study-plan-progress", "study-plan-days", "study-plan-draft", "study-plan-warnings",
// "study-plan-off-track" with "study-plan-replan" and "study-plan-replan-error",
// "study-plan-no-topics", "study-topic-<itemId>" (its lock reason "study-topic-reason-<itemId>",
// remark "study-gate-remark-<itemId>", warning "study-topic-no-gate-<itemId>"),
// "study-plan-adjust", "study-plan-reveal", "study-plan-capstone" with "study-plan-capstone-text"
// and "study-plan-availability", "study-plan-cancel", "study-plan-cohort".
//
// "/home/study-plan/:planId/topic/:itemId" (StudyItemDetailView). Keys: "study-topic",
// "study-topic-loading", "study-topic-gone", "study-topic-error" with "study-topic-retry",
// "study-topic-title", "study-topic-status", "study-topic-pass-mark", "study-topic-gate-line",
// "study-topic-best", "study-topic-start", "study-topic-curate", "study-topic-action-error",
// "study-topic-prep-line", "study-topic-prep", "study-topic-attempts" (rows
// "study-topic-attempt-<id>", "study-topic-attempts-empty", "study-topic-attempts-error"),
// "study-topic-preps" (rows "study-topic-prep-test-<n>", "study-topic-preps-empty",
// "study-topic-preps-error").
//
// "/home/study-plan/:planId/cohort" (CohortView). Keys: "cohort", "cohort-loading",
// "cohort-refused", "cohort-error" with "cohort-retry", "cohort-title", "cohort-switch-title",
// "cohort-view-ALL", "cohort-view-GATE", "cohort-topic-<n>", "cohort-no-topics",
// "cohort-matrix", "cohort-cell-<member>-<itemId>", "cohort-no-roster".
//
// "/home/study-plan/create" (StudyPlanWizardView). Keys: "wizard", "wizard-invalid",
// "wizard-checking", "wizard-step-<n>", "wizard-error", "wizard-conflict", "wizard-title",
// "wizard-start", "wizard-end", "wizard-pass-mark", "wizard-pacing-<value>",
// "final-test-<formatId>-<position>", "final-test-questions", "wizard-no-topics",
// "curate-<itemId>" with "move-up-<itemId>", "move-down-<itemId>", "include-<itemId>",
// "pass-mark-<itemId>", "question-count-<itemId>", "pin-<itemId>"; "wizard-readiness",
// "readiness-<itemId>" with "readiness-thin-<itemId>", "wizard-readiness-retry"; "wizard-back",
// "wizard-next".
//
// "/home/study-plan/:planId/topic/:itemId/gate" (StudyGateView). Keys: "gate", "gate-loading",
// "gate-error" with "gate-retry", "gate-title", "gate-sat", "gate-count", "gate-row-<n>" with
// "gate-up-<n>", "gate-down-<n>", "gate-remove-<n>", "gate-empty", "gate-save-error",
// "gate-add", "gate-filter-module", "gate-filter-subtopic", "gate-available", "gate-pool-<id>",
// "gate-no-pool", "gate-no-match", "gate-blocker", "gate-save".
#include "platform/state/router.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace qm {

class ScreenPage;

class StudyPlanDashboardController;
class StudyItemDetailController;
class CohortController;
class StudyPlanWizardController;
class StudyGateController;

// The empty body of the plan's and a topic's page: the `goneText` state (named `goneKey`) while
// `gone` holds, else "Nothing to show." (named `nothingKey`, when given).
void setStudyPageMissing(ScreenPage* page, const QString& goneKey, const QString& goneText,
                         const QString& nothingKey, std::function<bool()> gone);

class StudyPlanDashboardView : public QWidget
{
    Q_OBJECT
public:
    explicit StudyPlanDashboardView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<StudyPlanDashboardController> _controller;
};

class StudyItemDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit StudyItemDetailView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<StudyItemDetailController> _controller;
};

class CohortView : public QWidget
{
    Q_OBJECT
public:
    explicit CohortView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<CohortController> _controller;
};

class StudyPlanWizardView : public QWidget
{
    Q_OBJECT
public:
    explicit StudyPlanWizardView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<StudyPlanWizardController> _controller;
};

// One dot of the wizard's step bar (keyed "wizard-step-<n>"): it carries its step's label for
// assistive technology, which reads it as selected while it is the current step.
class StudyPlanStepDot : public QWidget
{
    Q_OBJECT
public:
    explicit StudyPlanStepDot(const QString& label, QWidget* parent = nullptr);
    bool isCurrent() const { return _current; }
    // Marks the dot current or not, telling assistive technology when that changes.
    void setCurrent(bool current);

private:
    bool _current = false;
};

class StudyGateView : public QWidget
{
    Q_OBJECT
public:
    explicit StudyGateView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<StudyGateController> _controller;
};

} // namespace qm
