#pragma once
// CustomFlashView: custom Flash ("/home/flash/:spaceId/:courseId/custom"; see
// CustomFlashController): what to cover (the whole subject, ticked topics or one subtopic),
// the difficulty, how many questions, and the start button.
//
// Keys: "custom-spinner", "custom-off", "custom-error", "custom-list", "custom-heading",
// "custom-mode" (its segments "custom-mode-WHOLE", "-TOPICS", "-SUBTOPIC"), "custom-topics",
// "custom-subtopic", "custom-difficulty" ("custom-difficulty-ANY" ...), "custom-count"
// ("custom-count-5", "-10", "-20"), "custom-start", "custom-more", "custom-subtopic-topic",
// "custom-subtopic-more", "custom-subtopic-status"; "custom-topic-" and a topic id (tick row),
// "custom-subtopic-" and a subtopic id (radio row).
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class CustomFlashController;

class CustomFlashView : public QWidget
{
    Q_OBJECT
public:
    explicit CustomFlashView(const RouteContext& route, QWidget* parent = nullptr);
    explicit CustomFlashView(std::shared_ptr<CustomFlashController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<CustomFlashController> _controller;
};

} // namespace qm
