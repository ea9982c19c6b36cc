#pragma once
// AppLockPinView: the page "/home/account/app-lock-pin": the kit's app bar (back button and the
// global actions) titled "Lock with PIN", "Change PIN" or "Turn off the lock" by mode, over a
// centred, scrollable column (at most 360 wide, 24 of margin): the PIN icon, the prompt, the PIN
// field of the step, the error, and in mode setUp the note on how the lock works.
//
// Keys: "appLockPinView", "pin-prompt", the PIN field "pin-<step>-<attempt>", "pin-error",
// "pin-note".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class AppLockPinController;
class KeyedPinField;

class AppLockPinView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pinIconSize = 40;

    explicit AppLockPinView(const RouteContext& route, QWidget* parent = nullptr);
    explicit AppLockPinView(std::shared_ptr<AppLockPinController> controller, QWidget* parent = nullptr);

    // "Lock with PIN", "Change PIN", "Turn off the lock".
    static QString titleFor(int mode);

private:
    std::shared_ptr<AppLockPinController> _controller;
};

} // namespace qm
