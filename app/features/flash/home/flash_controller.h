#pragma once
// FlashController: the flash home ("/home/flash"). The day's counts and streak, today's Flash
// subject by subject (with the daily Flash on), the flash courses with the question source
// chosen for each, the daily reminder, and the starts of flash sessions from them.
//
//   auto flash = std::make_shared<qm::FlashController>(qm::FlashController::Deps::fromRegistry(registry));
//   flash->todaySubjects();              // FlashService's today state, followed wherever it changes
//   flash->startCourse(course);          // one start at a time; the player opens when it is made
//   flash->pickReminderTime();           // asks for a time, then saves the reminder at it
//
// Today's Flash and the summary live in FlashService's two observables; the getters below read
// them, so the page follows a refresh by anyone (the home feed, the session warm-up, the result
// page). The controller keeps only the page's own state.
//
// Guards: `starting` admits one session start at a time (over every row and the start-any
// button), `savingReminder` one reminder save, and the latest sources request alone touches the
// sources state. Every waiting piece of work runs as a job of the controller, so nothing after
// an answer runs once the page has closed: a late start never opens the player, a late load or
// save never writes state. UI thread only.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/flash_course_dto.h"
#include "quillmere_api_client/model/flash_session_dto.h"
#include "quillmere_api_client/model/flash_today_dto.h"
#include "quillmere_api_client/model/flash_today_subject_dto.h"
#include "quillmere_api_client/model/source_option.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class FeatureFlagService;
class FlashService;
class Navigator;
class ServiceRegistry;
class VaskerPreferenceService;

// The four question sources of a course, as sent and stored.
namespace FlashSource {
inline const QString blend = QStringLiteral("BLEND");
inline const QString taught = QStringLiteral("TAUGHT");
inline const QString pastPaper = QStringLiteral("PAST_PAPER");
inline const QString syllabus = QStringLiteral("SYLLABUS");
} // namespace FlashSource

// Today's subject states the page tells apart; any other state can be started.
namespace FlashSubjectState {
inline const QString done = QStringLiteral("DONE");
inline const QString nothingToFlash = QStringLiteral("NOTHING_TO_FLASH");
} // namespace FlashSubjectState

// A clock time of the reminder: what the server wrote, read leniently.
struct ReminderClock
{
    int hour = 19;
    int minute = 0;
    friend bool operator==(const ReminderClock&, const ReminderClock&) = default;
};

class FlashController : public Controller
{
    Q_OBJECT
public:
    // The key of the start from any course.
    static inline const QString anyKey = QStringLiteral("*");
    static inline const QString defaultReminderTime = QStringLiteral("19:00");
    static constexpr int defaultReminderHour = 19;
    static inline const QString reminderOffMessage = QStringLiteral("Daily reminder off.");
    // The argument key under which the next flash page gets its title.
    static inline const QString titleArgument = QStringLiteral("title");
    // HTTP answers to a recommended start after which today's Flash is read again.
    static constexpr int conflictStatus = 409;
    static constexpr int unprocessableStatus = 422;

    using ToNamed = std::function<void(const QString& route, const QVariant& arguments)>;
    using Notify = std::function<void(const QString& message)>;
    // Asks the user for a clock time, starting at `initial`; none when cancelled.
    using PickTime = std::function<QCoro::Task<std::optional<QTime>>(QTime initial)>;

    struct Deps
    {
        std::shared_ptr<FlashService> flash;                  // required
        std::shared_ptr<FeatureFlagService> flags;            // optional
        std::shared_ptr<VaskerPreferenceService> vaskerPrefs; // only with the mascot switch on
        bool dailyOn = false;                                 // dailyFlashEnabled() at the start
        bool statesOn = false;                                // flashTopicStatesEnabled() at the start
        std::function<bool()> mixOn;                          // default: testMixControlsEnabled(flags)
        ToNamed toNamed;                                      // NavigationService::toNamed
        Notify showError, showSuccess, showInfo;              // NoticeService / InfoNotice by default
        PickTime pickTime;                                    // default: the reminder time dialog
        // The registered services, the flash switches read once, the default notices and the
        // time dialog, and navigation through `navigator` (the installed one when null).
        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator = nullptr);
    };

    explicit FlashController(Deps deps);
    ~FlashController() override;

private:
    Deps _deps; // first: the state below reads it

public:
    // --- The page's state
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::FlashCourseDto>> courses;
    // The key of the start in flight: a subject key, or "*" for the start from any course.
    Rx<std::optional<QString>> starting{std::nullopt};
    Rx<bool> savingReminder{false};
    const bool dailyOn;
    const bool statesOn;
    // The source mode per subject key chosen on this page or named by a started session.
    Rx<QMap<QString, QString>> sourceModes;
    // The sources of the course whose source sheet is open.
    Rx<std::vector<qm::api::SourceOption>> sources;
    Rx<bool> sourcesLoading{false};
    Rx<std::optional<QString>> sourcesError{std::nullopt};
    // A load while courses are already shown (the thin line under the app bar).
    Computed<bool> refreshing{[this] { return loading() && !courses().empty(); }};
    // The first load, with nothing shown yet.
    Computed<bool> firstLoading{[this] { return loading() && courses().empty(); }};

    void onInit() override;

    // --- Getters (they read observables, so a binding that calls them follows them)
    std::vector<qm::api::FlashTodaySubjectDto> todaySubjects() const;
    bool hasTodayState() const;
    std::optional<qm::api::FlashTodayDto> today() const;
    bool statesApply(const qm::api::FlashTodaySubjectDto& subject) const;
    std::vector<qm::api::FlashTodaySubjectDto> readySubjects() const;
    std::vector<qm::api::FlashTodaySubjectDto> customSubjects() const;
    std::vector<qm::api::FlashCourseDto> otherCourses() const;
    static qm::api::FlashCourseDto courseOf(const qm::api::FlashTodaySubjectDto& subject);
    static QString subjectKey(const qm::api::FlashTodaySubjectDto& subject);
    static QString subjectKey(const qm::api::FlashCourseDto& course);
    bool mixOn() const;
    QString sourceModeOf(const qm::api::FlashCourseDto& course) const;
    qint64 todayAnswered() const;
    qint64 todayCorrect() const;
    qint64 streakDays() const;
    bool reminderOn() const;
    QString reminderTime() const;
    // The reminder's time on the 24-hour clock ("18:30"), from reminderTime().
    QString reminderTimeLabel() const;
    bool hasVaskerPrefs() const { return bool(_deps.vaskerPrefs); }
    bool vaskerHidden() const;
    // Whether no start is in flight.
    bool idle() const { return !starting().has_value(); }
    bool isStarting(const QString& key) const { return starting() == key; }

    // --- Operations
    void load();
    void startAny();
    void startCourse(const qm::api::FlashCourseDto& course);
    void openSubject(const qm::api::FlashTodaySubjectDto& subject);
    void startRecommended(const qm::api::FlashTodaySubjectDto& subject);
    void openTopics(const qm::api::FlashTodaySubjectDto& subject);
    void openCustom(const qm::api::FlashTodaySubjectDto& subject);
    void loadSources(const qm::api::FlashCourseDto& course);
    bool chooseSource(const qm::api::FlashCourseDto& course, const QString& mode);
    void setReminderOn(bool on);
    void setReminderTime(int hour, int minute);
    // Asks for a time through the picker, starting at the reminder's time, and saves it.
    void pickReminderTime();
    void setVaskerHidden(bool hidden);

    // --- Rules of the reminder's time
    // "HH:MM", each part padded to two digits (7 and 5 give "07:05").
    static QString clockText(int hour, int minute);
    // The hour and minute of a stored time: the hour 19 when it is no whole number from 0 to 23,
    // the minute 0 when it is missing or no whole number from 0 to 59 ("7:30" gives 07:30).
    static ReminderClock readClock(const QString& time);
    // A stored time as hour and minute in two digits each ("7:30" gives "07:30"), read as readClock
    // does, so a time the server wrote loosely reads as the reminder's other times.
    static QString clockLabel(const QString& time);
    // "We will remind you at " + the time's label + " each day."
    static QString reminderOnMessage(const QString& time);

private:
    [[nodiscard]] Job<> loadJob(quint64 run);
    [[nodiscard]] Job<> startJob(QString key, std::optional<QString> spaceId, std::optional<QString> courseId,
                                 std::optional<QString> sourceMode);
    [[nodiscard]] Job<> recommendedJob(qm::api::FlashTodaySubjectDto subject);
    [[nodiscard]] Job<> sourcesJob(QString key, QString spaceId, QString courseId);
    [[nodiscard]] Job<> saveReminderJob(bool enabled, QString time);
    [[nodiscard]] Job<> pickTimeJob();
    void saveReminder(bool enabled, const QString& time);
    void openPage(const QString& route, const qm::api::FlashTodaySubjectDto& subject);
    void rememberMode(const QString& spaceId, const QString& courseId, const QString& mode);

    quint64 _loadRun = 0;
    std::optional<QString> _sourcesKey;
    bool _picking = false;
};

} // namespace qm
