#pragma once
// FlashPickerView: the flash picker ("/home/flash/:spaceId/:courseId/pick"; see
// FlashPickerController): "Whole course", then one choice per topic; choosing starts a session
// and opens it in the player. While a start runs no choice can be tapped.
//
// Keys: "flash-pick-spinner", "flash-pick-error", "flash-pick-empty", "flash-pick-list",
// "flash-pick-whole", "flash-pick-more" and "flash-pick-" followed by a topic id.
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class FlashPickerController;

class FlashPickerView : public QWidget
{
    Q_OBJECT
public:
    explicit FlashPickerView(const RouteContext& route, QWidget* parent = nullptr);
    explicit FlashPickerView(std::shared_ptr<FlashPickerController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<FlashPickerController> _controller;
};

} // namespace qm
