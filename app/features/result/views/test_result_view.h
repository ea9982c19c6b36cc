#pragma once
// TestResultView: the page of "/home/test/:testId/attempt/:attemptId/result" ("Results", the
// bottom navigation with Home current). It shows, from the controller's state: a spinner while
// loading; the error with "Retry" when the first load failed; else the result: the topic test's
// banner, the score card (with the practice mascot's closing reaction after a Flash session),
// the re-mark and hand-in lines, the points by section, what follows (another Flash, back to the
// topics, "Share result"), and the answers with their marking, passages, re-marks, "Ask in
// chat" and the dispute button.
//
// Keys: "result-topic-outcome", "result-score", "result-percent", "result-graded",
// "result-awaiting", "result-rescored", "result-submitted-by", "result-sections",
// "result-back-to-topics", "flash-another", "flash-result-summary", "result-share-button",
// "result-review-held", "result-answers", "result-question-number", "result-answer-remark",
// "result-vasker", "result-vasker-line", "result-dispute", "result-ask", "result-passage".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class ServiceRegistry;
class TestResultController;

class TestResultView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int contentMaxWidth = 760;

    explicit TestResultView(const RouteContext& route, QWidget* parent = nullptr);
    TestResultView(std::shared_ptr<TestResultController> controller, ServiceRegistry& registry,
                   QWidget* parent = nullptr);

    TestResultController* controller() const { return _controller.get(); }

private:
    void build();
    // Puts a page built from the current result in place of the last.
    void showResult();
    QWidget* buildResult();
    QWidget* buildScoreCard();
    QWidget* buildFollowUps();
    QWidget* buildAnswers();
    QWidget* disputeAction(const QString& questionId, int answerIndex);
    void openShareSheet();

    std::shared_ptr<TestResultController> _controller;
    ServiceRegistry& _registry;
    QWidget* _resultHolder = nullptr;
};

} // namespace qm
