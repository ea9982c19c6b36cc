#include "app/features/flash/home/flash_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/flash/flash_flag.h"
#include "app/core/flash/flash_service.h"
#include "app/core/flash/today_flash.h"
#include "app/core/flash/topic_states.h"
#include "app/core/flash/vasker_flag.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/vasker_preference_service.h"
#include "app/core/test_review/test_mix.h"
#include "app/features/flash/home/reminder_time_dialog.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QLoggingCategory>
#include <QSet>
#include <QVariantMap>

#include <stdexcept>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcFlashHome, "qm.flash.home")

constexpr int kFlashHomeClockDigits = 2;
constexpr int kFlashHomeLastHour = 23;
constexpr int kFlashHomeLastMinute = 59;

bool flashHomeHasIds(const std::optional<QString>& spaceId, const std::optional<QString>& courseId)
{
    return spaceId && !spaceId->isEmpty() && courseId && !courseId->isEmpty();
}

// A whole number from `low` to `high` written in decimal digits alone, or none.
std::optional<int> flashHomeClockPart(const QString& text, int low, int high)
{
    const QString part = text.trimmed();
    if (part.isEmpty()) return std::nullopt;
    for (const QChar c : part)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const int value = part.toInt(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

} // namespace

FlashController::Deps FlashController::Deps::fromRegistry(ServiceRegistry& registry, Navigator* navigator)
{
    Deps deps;
    deps.flash = registry.find<FlashService>();
    deps.flags = registry.findOrNull<FeatureFlagService>();
    if (flash::flashMascotEnabled(&registry))
        deps.vaskerPrefs = registry.findOrNull<VaskerPreferenceService>();
    deps.dailyOn = flash::dailyFlashEnabled(&registry);
    deps.statesOn = flash::flashTopicStatesEnabled(&registry);
    const NavigationService navigation(navigator);
    deps.toNamed = [navigation](const QString& route, const QVariant& arguments) {
        navigation.toNamed(route, arguments);
    };
    return deps;
}

FlashController::FlashController(Deps deps)
    : _deps(std::move(deps)), dailyOn(_deps.dailyOn), statesOn(_deps.statesOn)
{
    if (!_deps.flash) throw std::invalid_argument("FlashController needs the flash service");
    if (!_deps.mixOn) {
        auto flags = _deps.flags;
        _deps.mixOn = [flags] { return testMixControlsEnabled(flags.get()); };
    }
    if (!_deps.showError) _deps.showError = [](const QString& m) { NoticeService::error(m); };
    if (!_deps.showSuccess) _deps.showSuccess = [](const QString& m) { NoticeService::success(m); };
    if (!_deps.showInfo) _deps.showInfo = [](const QString& m) { InfoNotice::show(m); };
    if (!_deps.pickTime) _deps.pickTime = [](QTime initial) { return askReminderTime(initial); };
}

FlashController::~FlashController() = default;

void FlashController::onInit() { load(); }

// --- Getters -----------------------------------------------------------------------------------

std::vector<qm::api::FlashTodaySubjectDto> FlashController::todaySubjects() const
{
    const auto& today = _deps.flash->today();
    if (!today || !today->items) return {};
    return *today->items;
}

bool FlashController::hasTodayState() const { return _deps.flash->today().has_value(); }

std::optional<qm::api::FlashTodayDto> FlashController::today() const { return _deps.flash->today(); }

bool FlashController::statesApply(const qm::api::FlashTodaySubjectDto& subject) const
{
    return statesOn && subject.statesApply.value_or(false);
}

std::vector<qm::api::FlashTodaySubjectDto> FlashController::readySubjects() const
{
    std::vector<qm::api::FlashTodaySubjectDto> ready;
    for (const auto& subject : todaySubjects())
        if (statesApply(subject) && subject.ready.value_or(0) > 0) ready.push_back(subject);
    return ready;
}

std::vector<qm::api::FlashTodaySubjectDto> FlashController::customSubjects() const
{
    std::vector<qm::api::FlashTodaySubjectDto> custom;
    for (const auto& subject : todaySubjects())
        if (statesApply(subject)) custom.push_back(subject);
    return custom;
}

std::vector<qm::api::FlashCourseDto> FlashController::otherCourses() const
{
    QSet<QString> todays;
    for (const auto& subject : todaySubjects())
        if (subject.courseId) todays.insert(*subject.courseId);
    std::vector<qm::api::FlashCourseDto> others;
    for (const auto& course : courses())
        if (!course.courseId || !todays.contains(*course.courseId)) others.push_back(course);
    return others;
}

qm::api::FlashCourseDto FlashController::courseOf(const qm::api::FlashTodaySubjectDto& subject)
{
    qm::api::FlashCourseDto course;
    course.spaceId = subject.spaceId;
    course.courseId = subject.courseId;
    course.title = subject.title;
    course.spaceName = subject.spaceName;
    course.code = subject.code;
    return course;
}

QString FlashController::subjectKey(const qm::api::FlashTodaySubjectDto& subject)
{
    return subject.spaceId.value_or(QString()) + QLatin1Char('/') + subject.courseId.value_or(QString());
}

QString FlashController::subjectKey(const qm::api::FlashCourseDto& course)
{
    return course.spaceId.value_or(QString()) + QLatin1Char('/') + course.courseId.value_or(QString());
}

bool FlashController::mixOn() const { return _deps.mixOn(); }

QString FlashController::sourceModeOf(const qm::api::FlashCourseDto& course) const
{
    const auto& chosen = sourceModes();
    const auto found = chosen.constFind(subjectKey(course));
    if (found != chosen.constEnd()) return *found;
    if (flashHomeHasIds(course.spaceId, course.courseId))
        return _deps.flash->sourceModeFor(*course.spaceId, *course.courseId);
    return FlashSource::blend;
}

qint64 FlashController::todayAnswered() const
{
    const auto& summary = _deps.flash->summary();
    return summary ? summary->todayAnswered.value_or(0) : 0;
}

qint64 FlashController::todayCorrect() const
{
    const auto& summary = _deps.flash->summary();
    return summary ? summary->todayCorrect.value_or(0) : 0;
}

qint64 FlashController::streakDays() const
{
    const auto& summary = _deps.flash->summary();
    return summary ? summary->streakDays.value_or(0) : 0;
}

bool FlashController::reminderOn() const
{
    const auto& summary = _deps.flash->summary();
    return summary && summary->reminderEnabled.value_or(false);
}

QString FlashController::reminderTime() const
{
    const auto& summary = _deps.flash->summary();
    if (!summary || !summary->reminderTime) return defaultReminderTime;
    return *summary->reminderTime;
}

QString FlashController::reminderTimeLabel() const { return clockLabel(reminderTime()); }

bool FlashController::vaskerHidden() const
{
    return _deps.vaskerPrefs && _deps.vaskerPrefs->hidden().value();
}

// --- Load --------------------------------------------------------------------------------------

void FlashController::load()
{
    launch(loadJob(++_loadRun), lcFlashHome(), QStringLiteral("loading the flash home"));
}

Job<> FlashController::loadJob(quint64 run)
{
    loading.set(true);
    error.set(std::nullopt);
    const auto flash = _deps.flash;
    // The three start together; each is awaited, the first failure is the one shown.
    auto coursesCall = flash->courses();
    auto summaryCall = flash->refreshSummary();
    std::optional<QCoro::Task<std::optional<qm::api::FlashTodayDto>>> todayCall;
    if (dailyOn) todayCall.emplace(flash->refreshToday());
    std::exception_ptr failure;
    std::vector<qm::api::FlashCourseDto> list;
    try {
        list = co_await std::move(coursesCall);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await std::move(summaryCall);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (todayCall) {
        try {
            co_await std::move(*todayCall);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (run != _loadRun) co_return; // a newer load owns the state
    if (failure)
        error.set(ApiErrorMapper::map(failure).message);
    else
        courses.set(std::move(list));
    loading.set(false);
}

// --- Starts ------------------------------------------------------------------------------------

void FlashController::startAny()
{
    if (starting.peek()) return;
    starting.set(anyKey);
    launch(startJob(anyKey, std::nullopt, std::nullopt, std::nullopt), lcFlashHome(),
           QStringLiteral("starting a flash session"));
}

void FlashController::startCourse(const qm::api::FlashCourseDto& course)
{
    if (course.unavailableReason) return;
    if (starting.peek()) return;
    const QString key = subjectKey(course);
    std::optional<QString> mode;
    if (mixOn()) mode = sourceModeOf(course);
    starting.set(key);
    launch(startJob(key, course.spaceId, course.courseId, mode), lcFlashHome(),
           QStringLiteral("starting a flash session"));
}

Job<> FlashController::startJob(QString key, std::optional<QString> spaceId, std::optional<QString> courseId,
                                std::optional<QString> sourceMode)
{
    const auto flash = _deps.flash;
    const bool bothIds = flashHomeHasIds(spaceId, courseId);
    try {
        auto call = flash->start(spaceId.value_or(QString()), courseId.value_or(QString()), sourceMode);
        const qm::api::FlashSessionDto session = co_await std::move(call);
        const QString note = session.note.value_or(QString()).trimmed();
        if (!note.isEmpty()) _deps.showInfo(note);
        if (bothIds && session.sourceMode && !session.sourceMode->isEmpty()) {
            auto modes = sourceModes.peek();
            modes.insert(key, *session.sourceMode);
            sourceModes.set(std::move(modes));
            rememberMode(*spaceId, *courseId, *session.sourceMode);
        }
        if (bothIds) {
            auto forget = flash->rememberTopic(*spaceId, *courseId, std::nullopt);
            co_await std::move(forget);
        }
        if (_deps.toNamed)
            _deps.toNamed(Routes::flashTakePath(session.testId.value_or(QString()),
                                                session.attemptId.value_or(QString())),
                          QVariant());
    } catch (...) {
        _deps.showError(ApiErrorMapper::map(std::current_exception()).message);
    }
    starting.set(std::nullopt);
}

void FlashController::openSubject(const qm::api::FlashTodaySubjectDto& subject)
{
    if (!flashHomeHasIds(subject.spaceId, subject.courseId)) return;
    if (!statesApply(subject)) {
        openPage(Routes::flashPickPath(*subject.spaceId, *subject.courseId), subject);
        return;
    }
    const QString state = subject.state.value_or(QString());
    if (state == FlashSubjectState::done)
        openTopics(subject);
    else if (state == FlashSubjectState::nothingToFlash)
        openCustom(subject);
    else
        startRecommended(subject);
}

void FlashController::startRecommended(const qm::api::FlashTodaySubjectDto& subject)
{
    if (!flashHomeHasIds(subject.spaceId, subject.courseId) || starting.peek()) return;
    starting.set(subjectKey(subject));
    launch(recommendedJob(subject), lcFlashHome(), QStringLiteral("starting today's Flash"));
}

Job<> FlashController::recommendedJob(qm::api::FlashTodaySubjectDto subject)
{
    const auto flash = _deps.flash;
    const QString spaceId = *subject.spaceId;
    const QString courseId = *subject.courseId;
    try {
        auto call = flash->startRecommended(spaceId, courseId);
        const qm::api::FlashSessionDto session = co_await std::move(call);
        if (const auto message = flash::recommendedStartMessage(session, subject.title))
            _deps.showInfo(*message);
        auto forget = flash->rememberTopic(spaceId, courseId, std::nullopt);
        co_await std::move(forget);
        if (_deps.toNamed)
            _deps.toNamed(Routes::flashTakePath(session.testId.value_or(QString()),
                                                session.attemptId.value_or(QString())),
                          QVariant());
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        _deps.showError(ApiErrorMapper::map(failure).message);
        const auto status = ApiErrorMapper::httpStatusOf(failure);
        // The server refused the subject's start: its row shows the server's new state.
        if (status == conflictStatus || status == unprocessableStatus)
            detach(flash->refreshToday(), lcFlashHome(), QStringLiteral("refreshing today's Flash"));
    }
    starting.set(std::nullopt);
}

void FlashController::openTopics(const qm::api::FlashTodaySubjectDto& subject)
{
    if (!flashHomeHasIds(subject.spaceId, subject.courseId)) return;
    openPage(Routes::flashTopicsPath(*subject.spaceId, *subject.courseId), subject);
}

void FlashController::openCustom(const qm::api::FlashTodaySubjectDto& subject)
{
    if (!flashHomeHasIds(subject.spaceId, subject.courseId)) return;
    openPage(Routes::flashCustomPath(*subject.spaceId, *subject.courseId), subject);
}

void FlashController::openPage(const QString& route, const qm::api::FlashTodaySubjectDto& subject)
{
    if (!_deps.toNamed) return;
    _deps.toNamed(route, QVariantMap{{titleArgument, flash::flashCourseLabel(subject.code, subject.title)}});
}

void FlashController::rememberMode(const QString& spaceId, const QString& courseId, const QString& mode)
{
    detach(_deps.flash->rememberSourceMode(spaceId, courseId, mode), lcFlashHome(),
           QStringLiteral("remembering the source mode"));
}

// --- Sources -----------------------------------------------------------------------------------

void FlashController::loadSources(const qm::api::FlashCourseDto& course)
{
    if (!flashHomeHasIds(course.spaceId, course.courseId)) return;
    const QString key = subjectKey(course);
    _sourcesKey = key;
    sourcesLoading.set(true);
    sourcesError.set(std::nullopt);
    sources.set({});
    launch(sourcesJob(key, *course.spaceId, *course.courseId), lcFlashHome(),
           QStringLiteral("loading the question sources"));
}

Job<> FlashController::sourcesJob(QString key, QString spaceId, QString courseId)
{
    const auto flash = _deps.flash;
    std::exception_ptr failure;
    std::vector<qm::api::SourceOption> answer;
    try {
        auto call = flash->sources(spaceId, courseId);
        const qm::api::FlashSourcesDto found = co_await std::move(call);
        answer = found.sources.value_or(std::vector<qm::api::SourceOption>{});
    } catch (...) {
        failure = std::current_exception();
    }
    if (_sourcesKey != key) co_return; // a later request owns the sources
    if (failure)
        sourcesError.set(ApiErrorMapper::map(failure).message);
    else
        sources.set(std::move(answer));
    sourcesLoading.set(false);
}

bool FlashController::chooseSource(const qm::api::FlashCourseDto& course, const QString& mode)
{
    const std::optional<qm::api::SourceOption> option = sourceFor(sources.peek(), mode);
    if (mode != FlashSource::blend && (!option || !option->offered.value_or(false))) return false;
    auto modes = sourceModes.peek();
    modes.insert(subjectKey(course), mode);
    sourceModes.set(std::move(modes));
    if (flashHomeHasIds(course.spaceId, course.courseId))
        rememberMode(*course.spaceId, *course.courseId, mode);
    return true;
}

// --- The reminder ------------------------------------------------------------------------------

QString FlashController::clockText(int hour, int minute)
{
    return QStringLiteral("%1:%2")
                              .arg(hour, kFlashHomeClockDigits, 10, QLatin1Char('0'))
                              .arg(minute, kFlashHomeClockDigits, 10, QLatin1Char('0'));
}

ReminderClock FlashController::readClock(const QString& time)
{
    const int colon = int(time.indexOf(QLatin1Char(':')));
    const QString hourPart = colon < 0 ? time : time.left(colon);
    const QString minutePart = colon < 0 ? QString() : time.mid(colon + 1);
    ReminderClock clock;
    clock.hour = flashHomeClockPart(hourPart, 0, kFlashHomeLastHour).value_or(defaultReminderHour);
    clock.minute = flashHomeClockPart(minutePart, 0, kFlashHomeLastMinute).value_or(0);
    return clock;
}

QString FlashController::clockLabel(const QString& time)
{
    const ReminderClock clock = readClock(time);
    return TimeLabels::pattern(QTime(clock.hour, clock.minute), QStringLiteral("HH:mm"));
}

QString FlashController::reminderOnMessage(const QString& time)
{
    return QStringLiteral("We will remind you at ") + clockLabel(time) + QStringLiteral(" each day.");
}

void FlashController::setReminderOn(bool on) { saveReminder(on, reminderTime()); }

void FlashController::setReminderTime(int hour, int minute) { saveReminder(true, clockText(hour, minute)); }

void FlashController::saveReminder(bool enabled, const QString& time)
{
    if (savingReminder.peek()) return;
    savingReminder.set(true);
    launch(saveReminderJob(enabled, time), lcFlashHome(), QStringLiteral("saving the reminder"));
}

Job<> FlashController::saveReminderJob(bool enabled, QString time)
{
    const auto flash = _deps.flash;
    try {
        auto call = flash->setReminder(enabled, time);
        co_await std::move(call);
        _deps.showSuccess(enabled ? reminderOnMessage(time) : reminderOffMessage);
    } catch (...) {
        _deps.showError(ApiErrorMapper::map(std::current_exception()).message);
    }
    savingReminder.set(false);
}

void FlashController::pickReminderTime()
{
    if (savingReminder.peek() || _picking) return;
    _picking = true;
    launch(pickTimeJob(), lcFlashHome(), QStringLiteral("choosing the reminder time"));
}

Job<> FlashController::pickTimeJob()
{
    const ReminderClock from = readClock(reminderTime());
    std::optional<QTime> picked;
    try {
        auto asking = _deps.pickTime(QTime(from.hour, from.minute));
        picked = co_await std::move(asking);
    } catch (...) {
        picked.reset();
    }
    _picking = false;
    if (picked && picked->isValid()) setReminderTime(picked->hour(), picked->minute());
}

void FlashController::setVaskerHidden(bool hidden)
{
    if (!_deps.vaskerPrefs) return;
    detach(_deps.vaskerPrefs->setHidden(hidden), lcFlashHome(),
           QStringLiteral("saving the mascot preference"));
}

} // namespace qm
