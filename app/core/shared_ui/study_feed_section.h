#pragma once
// StudyFeedSection: "My study plans", a block that other pages place in their layouts: a card
// per active plan (title, on-track pill, progress, what is due next) that opens the plan, two
// skeletons while the first load runs, the failure with "Retry", or "No active study plans
// yet.". Without a controller, or with the "guided-study" switch off, it takes no space.
//
// Keys: "study-feed", "study-feed-loading", "study-feed-error" with "study-feed-retry",
// "study-feed-empty", "study-feed-card-<planId>".
#include <QWidget>

#include <memory>

namespace qm {

class StudyFeedController;

class StudyFeedSection : public QWidget
{
    Q_OBJECT
public:
    explicit StudyFeedSection(std::shared_ptr<StudyFeedController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<StudyFeedController> _controller;
};

} // namespace qm
