#pragma once
// TestDetailController: one test's page ("/home/test/:testId"), one controller per test id: the
// test and the signed-in user's attempts at it, what the viewer may see and do (from the
// server's flags on the test and the feature switches, never from a role), starting or
// resuming an attempt, the availability switch, archiving, the daily-test moves and settings,
// and the re-test grants.
//
//   auto c = std::make_shared<qm::TestDetailController>(qm::TestDetailController::Deps::fromRegistry(
//       registry, u"t-1"_s, navigator));
//   c->page();                  // the load: loading, the test, its error (SavedFirst)
//   c->test();                  // the loaded test, replaced whole by every load and move
//   c->isStudentOnDaily();      // rules: functions of the test and the switches
//   c->launch(c->startOrResume());
//
// The test is a SavedFirst load: the saved copy at once, then the server's; 403 and 404 clear it
// and show the page's error; a refresh that never reached the server stays quiet over the shown
// test (the window's offline banner tells its age); stale after 30 s (reloaded when shown or
// resumed). Every move, settings save and chooser result replaces the test whole, and the newest
// request wins: a load asked before a change cannot show its older answer over the change's.
// Deadlines (enabling, saving an end, the late-start notice, granting a re-test) are tested
// against the server's clock (ServerClock::onServer of the device's now; the device's now
// without one); instants are worded in device time.
// Failures never escape the operations: they land in `error` (the page's error line),
// `attemptsError`, `grantError` or a notice. UI thread only.
#include "app/core/http/page_decoding.h"
#include "app/core/screen/saved_first.h"
#include "app/features/tests/daily/missing_key.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/attempt_summary.h"
#include "quillmere_api_client/model/retake_grant_dto.h"
#include "quillmere_api_client/model/test_detail.h"
#include "quillmere_api_client/model/test_taker_result_dto.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class AnalyticsService;
class ReviewSessionPanel;
class ApiError;
class AttemptService;
class Clock;
class FeatureFlagService;
class GroupsService;
class Navigator;
class ServerClock;
class ServiceRegistry;
class SpaceService;
class TestService;

class TestDetailController : public Controller
{
    Q_OBJECT
public:
    // Texts the page shows for refusals and checks.
    static inline const QString noSittingLeftCode = QStringLiteral("NO_SITTING_LEFT");
    static inline const QString dailyTestEndedCode = QStringLiteral("DAILY_TEST_ENDED");
    static inline const QString keysMissingCode = QStringLiteral("KEYS_MISSING");
    static inline const QString noSittingLeftMessage =
        QStringLiteral("You've already sat this test. Ask your tutor if you need a re-test.");
    static inline const QString dailyTestEndedMessage =
        QStringLiteral("This test has ended, so it can no longer be started.");
    static inline const QString endPassedMessage =
        QStringLiteral("Its end time has passed. Change the end time first.");
    static inline const QString needTitleMessage = QStringLiteral("Give the test a title.");
    static inline const QString settingsEndPassedMessage =
        QStringLiteral("That end time has already passed. Pick a later one.");
    static inline const QString chooseWhoMessage =
        QStringLiteral("Choose who gets a re-test, or the whole class.");
    static inline const QString needRetestEndMessage =
        QStringLiteral("The test has ended, so say until when the re-test is open.");
    static inline const QString grantEndPassedMessage =
        QStringLiteral("That time has already passed. Pick a later one.");
    static inline const QString wholeCourseLabel = QStringLiteral("Whole course");
    static inline const QString noAttemptIdMessage = QStringLiteral("The server started no attempt.");

    static constexpr qint64 secondsPerMinute = 60;

    using ConfirmMove = std::function<QCoro::Task<bool>(QString title, QString body, QString action)>;
    using ShowMissingKeys = std::function<QCoro::Task<>(std::vector<MissingKey>)>;
    using ConfirmArchive = std::function<QCoro::Task<bool>()>;
    using ToNamed = std::function<void(const QString& route, const QVariant& arguments)>;
    using ToNamedForResult =
        std::function<QCoro::Task<std::optional<QVariant>>(QString route, QVariant arguments)>;
    using Back = std::function<void()>;
    using Notify = std::function<void(const QString& message)>;

    struct Deps
    {
        QString testId;
        std::shared_ptr<TestService> tests;        // required
        std::shared_ptr<AttemptService> attempts;  // required
        std::shared_ptr<FeatureFlagService> flags; // optional: every switch off without it
        std::shared_ptr<AnalyticsService> analytics;
        std::shared_ptr<SpaceService> spaces;
        std::shared_ptr<GroupsService> groups;
        std::shared_ptr<ServerClock> serverClock;
        ConfirmMove confirmDailyMove;           // default: the daily move dialog
        ShowMissingKeys showMissingKeys;        // default: the missing-keys dialog
        ConfirmArchive confirmArchiveClassTest; // default: the class-archive dialog
        Clock* clock = nullptr;                 // the device's time; null: Clock::instance()
        ToNamed toNamed;
        ToNamedForResult toNamedForResult;
        Back back;
        Notify noticeSuccess, noticeError, noticeInfo; // NoticeService / InfoNotice by default
        ServiceRegistry* registry = nullptr;           // for the application's resumes

        // The registered services (the optional ones only when registered), the default dialogs
        // and notices, and navigation through `navigator` (the installed one when null).
        static Deps fromRegistry(ServiceRegistry& registry, QString testId, Navigator* navigator = nullptr);
    };

    explicit TestDetailController(Deps deps);
    ~TestDetailController() override;

private:
    Deps _deps; // first: the state below reads it

public:
    const QString testId;

    // --- Page
    SavedFirst<qm::api::TestDetail> page;
    Computed<std::optional<qm::api::TestDetail>> test{[this] { return page().value; }};
    Computed<bool> loading{[this] { return page().loading; }};
    // The page's error line (a failed action), shown below the cards.
    Rx<std::optional<QString>> error{std::nullopt};
    // --- Start
    Rx<bool> starting{false};
    // --- Attempts
    Rx<bool> attemptsLoading{true};
    Rx<std::optional<QString>> attemptsError{std::nullopt};
    Rx<std::vector<qm::api::AttemptSummary>> attempts;
    // --- Availability, daily moves, settings
    Rx<bool> savingAvailability{false};
    Rx<bool> moving{false};
    Rx<bool> archiving{false};
    Rx<QString> settingsTitle;
    Rx<std::optional<qint64>> settingsMinutes{std::nullopt};
    Rx<std::optional<QDateTime>> settingsEndsAt{std::nullopt};
    Rx<bool> savingSettings{false};
    // --- Re-tests
    Rx<std::vector<qm::api::RetakeGrantDto>> retakes;
    Rx<bool> retakesLoading{false};
    Rx<bool> retakesHaveMore{false};
    qint64 retakesPage = 0;
    Rx<bool> grantWholeClass{false};
    Rx<QSet<QString>> grantUserIds;
    Rx<std::optional<QDateTime>> grantUntil{std::nullopt};
    Rx<bool> granting{false};
    Rx<std::optional<QString>> grantError{std::nullopt};
    Rx<std::vector<qm::api::TestTakerResultDto>> classResults;
    Rx<bool> classLoading{false};

    void onInit() override;
    void onClose() override;
    // Called by the page when it is shown again: reloads stale data.
    void onShown();

    // --- Rules (read inside a binding, they follow the test)
    bool dailyOn() const;
    std::optional<QString> lifecycle() const;
    bool isDaily() const { return lifecycle().has_value(); }
    bool isOpen() const;
    bool canManage() const;
    bool canArchive() const;
    bool canRunDaily() const;
    bool canReadPapers() const;
    bool canSeeResults() const;
    bool canGrantRetakes() const;
    bool isStudentOnDaily() const;
    bool showAvailabilitySwitch() const;
    bool canEditSettings() const;
    bool canChangeEnd() const;
    bool showStart() const;
    bool hasInProgress() const;
    bool retakeNeedsEnd() const;
    bool retakeAfterAnswers() const;
    std::optional<QString> studyPlanId() const;
    // What the review-session panel reads.
    std::optional<qm::api::TestDetail> panelTest() const { return test(); }
    // The review-session panel of a class test (its card shows while showReviewPanel()).
    ReviewSessionPanel& review() { return *_review; }

    // --- Lines
    std::optional<QString> mixLine() const;
    std::optional<QString> shortBandNote() const;
    QString scopeLabel() const;
    std::optional<QString> endsLine() const;
    std::optional<QString> endedLine() const;
    std::optional<QString> studentLine() const;
    std::optional<QString> studentStateLine() const;
    std::optional<QString> lateStartLine() const;
    QString retakeLine(const qm::api::RetakeGrantDto& grant) const;

    // --- Time
    QDateTime deviceNow() const;
    QDateTime serverNow() const;

    // --- Operations (launch them; none fails)
    // Reloads the test (saved copy first) and the attempts.
    void load();
    [[nodiscard]] Job<> loadAttempts();
    [[nodiscard]] Job<> startOrResume();
    [[nodiscard]] Job<> resumeAttempt(qm::api::AttemptSummary attempt);
    [[nodiscard]] Job<> setOpen(bool open);
    [[nodiscard]] Job<> archive();
    [[nodiscard]] Job<> enable();
    [[nodiscard]] Job<> complete();
    [[nodiscard]] Job<> close();
    [[nodiscard]] Job<> refetchQuietly();
    void beginEditSettings();
    [[nodiscard]] Job<bool> saveSettings();
    [[nodiscard]] Job<> loadRetakes(bool more = false);
    [[nodiscard]] Job<> withdraw(qm::api::RetakeGrantDto grant);
    [[nodiscard]] Job<> beginGrant();
    void toggleGrantStudent(const QString& userId);
    [[nodiscard]] Job<bool> grant();
    [[nodiscard]] Job<> openEditQuestions();
    [[nodiscard]] QCoro::Task<bool> panelConfirm(QString title, QString body, QString action);
    void openResult(const qm::api::AttemptSummary& attempt);
    void openStudyPlan();
    void openResults();

    // Launches saveSettings / grant and calls `onDone` when it answered true.
    void submitSettings(std::function<void()> onDone);
    void submitGrant(std::function<void()> onDone);

    // The mapped error's sentence for a failed start: the two refusals worded, else its message.
    static QString startRefusal(const ApiError& error);

private:
    using MoveCall = std::function<QCoro::Task<qm::api::TestDetail>(QString)>;
    using OnRefused = std::function<QCoro::Task<bool>(ApiError)>;

    [[nodiscard]] Job<> move(MoveCall call, OnRefused onRefused);
    [[nodiscard]] Job<> saveSettingsThen(std::function<void()> onDone);
    [[nodiscard]] Job<> grantThen(std::function<void()> onDone);
    [[nodiscard]] Job<> start(bool fromRow);
    [[nodiscard]] Job<std::optional<std::pair<QString, QString>>>
    courseOfThisTest(std::optional<QString> spaceId);
    [[nodiscard]] QCoro::Task<bool> handleKeysMissing(ApiError error);
    void afterFetch(const qm::api::TestDetail& fetched);
    // Shows the answer of a change asked with `ticket` (SavedFirst's ask): the newest request wins.
    void replaceTest(quint64 ticket, qm::api::TestDetail detail);
    bool onLiveRetake() const;
    bool canRunDailyFor(const qm::api::TestDetail& detail) const;

    std::unique_ptr<ReviewSessionPanel> _review;
};

} // namespace qm
