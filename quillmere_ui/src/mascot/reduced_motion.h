#pragma once
// The platform's request for fewer animations: true, false, or no answer. Start-up feeds it
// from the desktop's own setting (and again on each change of that setting); animated figures
// read it when they start a motion, and those that run on watch it.
//
//   if (!qm::resolveReducedMotion(std::nullopt)) animation->start();   // else jump to the end
//   qm::watchPlatformReducedMotion(this, [this] { settleIfStill(); });
#include <optional>

#include <QMetaObject>

#include <functional>

class QObject;

namespace qm {

std::optional<bool> platformReducedMotion();
// Sets the answer; the watchers hear of it when it differs from the one before.
void setPlatformReducedMotion(std::optional<bool> reduced);

// Calls `onChange` (on the UI thread) after each change of the platform's answer, until
// `context` is destroyed or the returned connection is disconnected.
QMetaObject::Connection watchPlatformReducedMotion(QObject* context, std::function<void()> onChange);

// A figure's own choice, else the platform's answer, else false.
inline bool resolveReducedMotion(std::optional<bool> own)
{
    if (own) return *own;
    return platformReducedMotion().value_or(false);
}

} // namespace qm
