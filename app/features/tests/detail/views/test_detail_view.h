#pragma once
// TestDetailView: the page of "/home/test/:testId" (app bar "Test" with "Refresh", also F5 and
// Ctrl+R). A spinner while the first load runs; the error with "Retry" when no test could be
// shown; else one scrolling column: the title, the daily state chip, the closed note, the
// description, the facts, the availability card, the daily staff card, the daily student card,
// the error line, "Start / Resume", "Archive test", the re-tests and the attempts. Sections whose
// shape changes are rebuilt from the controller's observables; the rest is bound.
//
// Keys: "test-detail-spinner", "test-detail-error" (its "test-detail-retry"), "test-detail-body",
// "test-detail-refresh", "test-detail-title", "test-detail-closed", "test-detail-description",
// "test-detail-info" (rows "test-detail-info-<label>"), "test-detail-mix",
// "test-detail-short-band", "test-detail-availability", "test-detail-open-switch",
// "test-detail-plan-note", "test-detail-open-plan", "test-detail-error-line", "test-detail-start",
// "test-detail-archive", "test-detail-attempts", "attempt-<id>", "attempt-resume-<id>",
// "attempts-error", "attempts-empty".
#include "platform/state/router.h"
#include "quillmere_api_client/model/attempt_summary.h"

#include <QDateTime>
#include <QWidget>

#include <memory>

class QShowEvent;

namespace qm {

class TestDetailController;

// An attempt's first line: the UTC date of `submittedAt`, else of `startedAt`, as year, month and
// day joined by hyphens ("2025-03-07"); empty without either.
QString attemptDateLine(const qm::api::AttemptSummary& attempt);
// Its second line: "In progress", "85%", "85% · 2 awaiting grading", "Not auto-graded" or
// "2 awaiting grading".
QString attemptScoreLine(const qm::api::AttemptSummary& attempt);

class TestDetailView : public QWidget
{
    Q_OBJECT
public:
    // The content column is at most this wide, centred on wide windows.
    static constexpr int maxContentWidth = 760;

    explicit TestDetailView(const RouteContext& route, QWidget* parent = nullptr);
    TestDetailView(std::shared_ptr<TestDetailController> controller, QWidget* parent = nullptr);
    ~TestDetailView() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();

    std::shared_ptr<TestDetailController> _controller;
    bool _shownBefore = false;
};

} // namespace qm
