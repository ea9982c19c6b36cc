#pragma once
// LockView: the fingerprint lock screen "/lock", without an app bar, centred with 24 of padding:
// the lock icon, "Quillmere is locked", the line for the phase, then a spinner while the prompt
// is open, "Unlock with fingerprint" after a cancelled prompt, and always "Sign in with password".
//
// Keys: "lockView", "fingerprint-lock-title", "fingerprint-lock-message",
// "fingerprint-lock-spinner", "fingerprint-lock-retry", "fingerprint-lock-password".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class LockController;

class LockView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int lockIconSize = 56;

    explicit LockView(const RouteContext& route, QWidget* parent = nullptr);
    explicit LockView(std::shared_ptr<LockController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<LockController> _controller;
};

} // namespace qm
