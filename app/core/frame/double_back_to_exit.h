#pragma once
// DoubleBackToExit: wraps the home page; can turn a back press on the first page into a
// two-press exit. Off by default (and in this application), where it changes nothing.
//
//   auto* home = new qm::DoubleBackToExit(page);            // switch off: pops like any page
//   DoubleBackToExit::Options o{.enabled = true, .isFirstRoute = [] { return true; }};
//   bool popped = wrapper->handleBack();                     // false: the press was taken
//
// handleBack(): the page may pop when the switch is off, or when it is on and the page's route
// is not the navigator's first one. A refused press reads the clock: without an earlier refused
// press, or one more than 2 seconds ago, it remembers this time and shows "Click back again to
// exit"; otherwise it forgets the time and leaves the application.
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace qm {

class DoubleBackToExit : public QWidget
{
    Q_OBJECT
public:
    static inline const QString exitMessage = QStringLiteral("Click back again to exit");
    static constexpr std::chrono::seconds window{2};

    struct Options
    {
        bool enabled = false;
        // Whether the page's route is the navigator's first (a missing route counts as first);
        // empty: asks the installed navigator.
        std::function<bool()> isFirstRoute;
        // Empty: the defaults below.
        std::function<void(const QString&)> showMessage;
        std::function<void()> leave;
        std::function<QDateTime()> now{}; // empty: Clock::instance().now()
    };

    explicit DoubleBackToExit(QWidget* page, QWidget* parent = nullptr);
    DoubleBackToExit(QWidget* page, Options options, QWidget* parent = nullptr);

    // True when the page may be popped normally; false when the press was taken here.
    bool handleBack();
    QWidget* page() const { return _page; }

    // The defaults: close every open notice and show a plain one with the message; close the
    // application's windows.
    static void showNoticeDefault(const QString& message);
    static void leaveDefault();

private:
    QWidget* _page;
    Options _options;
    std::optional<QDateTime> _lastRefused;
};

} // namespace qm
