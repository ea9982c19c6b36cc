#pragma once
// AppLockScreen: the full-window app-lock screen the gate lays over the application. An opaque
// surface in the theme's surface colour that holds the focus, with a centred, scrollable column
// (at most 360 wide, 24 of margin) drawn from AppLockController: the lock icon, the title for
// the step, the user's name on `unlock`, the prompt, the PIN field, the error, the Windows Hello
// button, "Use password instead" with its note, and "Turn the lock off instead" on `choosePin`.
//
// Keys: "appLockScreen", "lock-title", "lock-name", "lock-prompt", the PIN field
// "lock-pin-<step>-<attempt>", "lock-error", "lock-biometrics", "lock-use-password",
// "lock-use-password-note", "lock-turn-off".
//
// Without a controller it shows only the icon and "Quillmere is locked".
#include <QWidget>

#include <memory>

namespace qm {

class AppLockController;
class KeyedPinField;

class AppLockScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int lockIconSize = 48;

    explicit AppLockScreen(std::shared_ptr<AppLockController> controller, QWidget* parent = nullptr);

    KeyedPinField* pinPlace() const { return _pin; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    std::shared_ptr<AppLockController> _controller;
    KeyedPinField* _pin = nullptr;
};

} // namespace qm
