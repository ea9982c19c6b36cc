#pragma once
// ReviewSessionPanel: the review session part of a class test's page. It decides whether the
// page shows the review card, loads the test's review sessions, finds the live one and the code
// this device keeps for it, polls every 15 s while a review is live, the page is open and the
// application is in the foreground, and runs the card's actions (open, new code, end, copy,
// whose attempts to show).
//
// The host controller (the test detail page's) owns it and calls loadReviewSessions() after
// every load or change of its test, and onClose() from its close hook:
//
//   ReviewSessionPanel::Deps deps = ReviewSessionPanel::Deps::fromRegistry(registry, testId);
//   deps.panelTest = [this] { return test(); };                 // reads the host's observable
//   deps.panelConfirm = [](QString t, QString b, QString a) { return confirmDailyMove(t, b, a); };
//   _review = std::make_unique<qm::ReviewSessionPanel>(*this, std::move(deps));
//   ...
//   void onClose() override { _review->onClose(); ... }
//   auto* card = new qm::ReviewSessionCard(*_review);            // shown while showReviewPanel()
//
// Work runs through the host's launch(), so nothing runs on after the host closed. A poll tick
// skipped while busy or in the background is lost; the next tries again. A review that expired
// by the clock leaves the live state at the next tick without a request. Expiry is judged on the
// server's time when a ServerClock is given.
#include "app/core/test_review/test_models.h"
#include "platform/state/clock.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/review_session_dto.h"
#include "quillmere_api_client/model/test_detail.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AppLifecycleService;
class Controller;
class ServerClock;
class ServiceRegistry;
class TestService;

class ReviewSessionPanel
{
public:
    static constexpr std::chrono::seconds pollEvery{15};
    static inline const QString reviewSwitch = QStringLiteral("review_sessions");
    static inline const QString endTitle = QStringLiteral("End the review?");
    static inline const QString endBody =
        QStringLiteral("The projector shows \"This review has ended\" and the code stops working.");
    static inline const QString endAction = QStringLiteral("End review");
    static inline const QString newCodeTitle = QStringLiteral("Make a new code?");
    static inline const QString newCodeBody = QStringLiteral(
        "The old code stops working and the projector shows \"This review has ended\". Type the new "
        "code on the projector to carry on.");
    static inline const QString newCodeAction = QStringLiteral("New code");

    using Confirm = std::function<QCoro::Task<bool>(QString title, QString body, QString action)>;

    struct Deps
    {
        QString testId;
        std::shared_ptr<TestService> tests; // required
        // The test the host has loaded; read inside bindings, so it may read an observable.
        std::function<std::optional<qm::api::TestDetail>()> panelTest;
        // The "review_sessions" switch; none counts as off.
        std::function<bool()> reviewSessionsOn;
        std::shared_ptr<AppLifecycleService> lifecycle{};  // none: always in the foreground
        std::shared_ptr<ServerClock> serverClock{};        // none: the device's time
        Confirm panelConfirm{};                            // none: no
        std::function<QCoro::Task<>(QString text)> copy{}; // the clipboard
        Clock* clock = nullptr;                          // none: Clock::instance()

        // TestService, the switch, AppLifecycleService, ServerClock and the clipboard from the
        // registry; the host adds panelTest and panelConfirm.
        static Deps fromRegistry(ServiceRegistry& registry, QString testId);
    };

    ReviewSessionPanel(Controller& host, Deps deps);
    ~ReviewSessionPanel();
    ReviewSessionPanel(const ReviewSessionPanel&) = delete;
    ReviewSessionPanel& operator=(const ReviewSessionPanel&) = delete;

    Rx<QString> reviewBasis{QStringLiteral("FIRST")};
    Rx<std::vector<qm::api::ReviewSessionDto>> reviewSessions;
    Rx<std::optional<KeptReviewCode>> keptReviewCode{std::nullopt};
    Rx<bool> reviewCodeCopied{false};
    Rx<std::optional<QString>> reviewWarning{std::nullopt};
    Rx<std::optional<QString>> reviewError{std::nullopt};
    Rx<bool> reviewBusy{false};
    Rx<bool> reviewLoading{false};

    // Whether the page shows the review card; reads the host's test, so bindings follow it.
    bool showReviewPanel() const;
    // The first live session whose expiry is absent or still ahead.
    std::optional<qm::api::ReviewSessionDto> liveReview() const;
    // Whether the 15 s poll runs.
    bool polling() const { return _reviewPoll.pending(); }
    // A read of the sessions is on its way (a poll tick meanwhile asks nothing more).
    bool reviewReadInFlight() const { return _readsInFlight > 0; }

    void loadReviewSessions();
    [[nodiscard]] Job<> loadReviewSessionsJob();
    void onClose();

    void pickReviewBasis(const QString& basis);
    void openReviewSession();
    void newReviewCode();
    void endReviewSession();
    void copyReviewCode();

    // The card's lines.
    std::optional<QString> reviewCode() const;
    std::optional<QString> reviewUntilLine() const;
    std::optional<QString> reviewSatLine() const;
    QStringList reviewDeviceLines() const;
    std::vector<std::optional<QString>> reviewSeenLines() const;
    QString reviewBasisNote() const;

    // The kept code as the card shows it: upper-cased, outside A-Z and 0-9 removed, and with 8
    // left "XXXX-XXXX"; any other length as stored.
    static QString displayCode(const QString& stored);
    // "" at UTC+1, " (GMT)" at UTC, else " (GMT+5:30)", " (GMT-3)".
    static QString zoneSuffixFor(int offsetSeconds);

private:
    [[nodiscard]] Job<> openJob(QString basis);
    [[nodiscard]] Job<> newCodeJob();
    [[nodiscard]] Job<> endJob();
    [[nodiscard]] Job<> copyJob(QString code);
    void startPoll();
    void stopPoll();
    void pollTick();
    bool inForeground() const;
    QDateTime now() const;
    Clock& clock() const { return _deps.clock ? *_deps.clock : Clock::instance(); }
    std::vector<qm::api::ReviewDeviceDto> sortedDevices() const;

    Controller& _host;
    Deps _deps;
    TimerHandle _reviewPoll;
    bool _panelClosed = false;
    int _readsInFlight = 0;
};

} // namespace qm
