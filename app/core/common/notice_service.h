#pragma once
// Transient notices at the bottom of the window, one after another (through the navigator's
// overlay layer; without one they are dropped).
//
//   qm::NoticeService::success(u"Saved"_s);        // green, 3 s
//   qm::NoticeService::error(message);              // red, 3 s
//   qm::InfoNotice::show(u"Copied"_s);              // neutral, 3 s
//   qm::ActionNotice::show(u"Removed"_s, u"Undo"_s, [=] { restore(); });   // green, 8 s
//
// Each carries its title ("Success", "Error", "Good to know") above the plain-text message.
// Stateless.
#include <QString>

#include <chrono>
#include <functional>

namespace qm {

class NoticeService
{
public:
    static constexpr std::chrono::milliseconds duration{3000};
    static void success(const QString& message);
    static void error(const QString& message);
};

class InfoNotice
{
public:
    static constexpr std::chrono::milliseconds duration{3000};
    static void show(const QString& text);
};

class ActionNotice
{
public:
    static constexpr std::chrono::milliseconds duration{8000};
    // A success notice with one button; the button closes the notice, then runs `action`.
    static void show(const QString& message, const QString& actionLabel, std::function<void()> action);
};

} // namespace qm
