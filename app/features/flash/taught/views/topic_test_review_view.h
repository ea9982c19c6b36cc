#pragma once
// TopicTestReviewView: the page of "/home/flash/taught/:spaceId/topic-tests/:topicTestId/review".
// The app bar says "Review topic test" over the course and topic; the body is the summary card
// (by difficulty, by subtopic, what is missing or filed elsewhere) and one card per question
// with its passage, stem, options (the right one marked), answer, filing chips and a folded
// explanation. The bottom bar offers "Change questions" and "Approve" while the taught-topics
// page beneath allows them.
//
// Keys: "review-header-line", "review-summary", "review-state-line", "review-difficulty-counts",
// "review-subtopic-" + subtopic id, "review-empty-line", "review-question-" + index from 0,
// "review-explanation-" + number from 1, "review-correct-" + option id, "review-change",
// "review-approve"; the states "review-spinner", "review-error".
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class ServiceRegistry;
class TopicTestReviewController;

class TopicTestReviewView : public QWidget
{
    Q_OBJECT
public:
    explicit TopicTestReviewView(const RouteContext& route, QWidget* parent = nullptr);
    TopicTestReviewView(std::shared_ptr<TopicTestReviewController> controller, ServiceRegistry& registry,
                        QWidget* parent = nullptr);
    ~TopicTestReviewView() override;

private:
    void build();

    std::shared_ptr<TopicTestReviewController> _controller;
    ServiceRegistry& _registry;
};

} // namespace qm
