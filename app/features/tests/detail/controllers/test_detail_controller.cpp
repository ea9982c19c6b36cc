#include "app/features/tests/detail/controllers/test_detail_controller.h"

#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/attempt_service.h"
#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/server_clock.h"
#include "app/core/shared_ui/review_session_panel.h"
#include "app/core/test_review/curated_test_draft.h"
#include "app/core/test_review/daily_tests.h"
#include "app/core/test_review/paper_questions.h"
#include "app/core/test_review/test_mix.h"
#include "app/core/test_review/test_models.h"
#include "app/core/test_review/test_service.h"
#include "app/features/tests/daily/daily_test_dialogs.h"
#include "app/features/tests/detail/widgets/confirm_archive_class_test.h"
#include "platform/state/clock.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

Q_LOGGING_CATEGORY(testDetailLog, "qm.features.test_detail", QtWarningMsg)

namespace qm {

namespace {

using qm::api::TestDetail;

const QString kDetailOpen = QStringLiteral("OPEN");
const QString kDetailClosedAvailability = QStringLiteral("CLOSED");
const QString kDetailCourseScope = QStringLiteral("COURSE");
const QString kDetailMcq = QStringLiteral("MCQ");
constexpr int kDetailConflictStatus = 409;

QString detailDots() { return QStringLiteral(" · "); }

// The test as the server answers it, and a word to the owner while it is there.
QCoro::Task<TestDetail> detailFetchTest(std::shared_ptr<TestService> tests, QString testId,
                                        CachePolicy policy, Lifetime::Token alive,
                                        TestDetailController* owner,
                                        std::function<void(TestDetailController*, const TestDetail&)> after)
{
    TestDetail detail = co_await tests->getTest(testId, policy);
    if (alive.alive()) after(owner, detail);
    co_return detail;
}

std::optional<BandCounts> detailDrawnOf(const TestDetail& test)
{
    if (!test.questions || test.questions->empty()) return std::nullopt;
    std::vector<QString> bands;
    bands.reserve(test.questions->size());
    for (const auto& entry : *test.questions) {
        if (entry.question && entry.question->difficulty) {
            bands.push_back(QString::fromLatin1(wireName(*entry.question->difficulty)));
        } else {
            bands.push_back(Band::medium);
        }
    }
    return drawnBands(bands);
}

std::optional<QString> detailSourceLabel(const std::optional<QString>& mode)
{
    if (!mode) return std::nullopt;
    if (*mode == QStringLiteral("TAUGHT")) return QStringLiteral("What I was taught");
    if (*mode == QStringLiteral("PAST_PAPER")) return QStringLiteral("Past questions");
    if (*mode == QStringLiteral("SYLLABUS")) return QStringLiteral("Syllabus");
    return QStringLiteral("Blend");
}

QString detailTypeWords(const QString& wire)
{
    if (wire.isEmpty()) return wire;
    QString words = wire.toLower();
    words.replace(u'_', u' ');
    words[0] = wire[0];
    return words;
}

std::optional<QDateTime> detailLocalOf(const std::optional<qm::api::Instant>& instant)
{
    if (!instant) return std::nullopt;
    return instant->toQDateTime().toLocalTime();
}

} // namespace

TestDetailController::Deps TestDetailController::Deps::fromRegistry(ServiceRegistry& registry, QString testId,
                                                                    Navigator* navigator)
{
    Deps deps;
    deps.testId = std::move(testId);
    deps.tests = registry.find<TestService>();
    deps.attempts = registry.find<AttemptService>();
    deps.flags = registry.findOrNull<FeatureFlagService>();
    deps.analytics = registry.findOrNull<AnalyticsService>();
    deps.spaces = registry.findOrNull<SpaceService>();
    deps.groups = registry.findOrNull<GroupsService>();
    deps.serverClock = registry.findOrNull<ServerClock>();
    deps.confirmDailyMove = [](QString title, QString body, QString action) {
        return qm::confirmDailyMove(std::move(title), std::move(body), std::move(action));
    };
    deps.showMissingKeys = [](std::vector<MissingKey> keys) { return qm::showMissingKeys(std::move(keys)); };
    deps.confirmArchiveClassTest = [] { return qm::confirmArchiveClassTest(); };
    const NavigationService navigation(navigator);
    deps.toNamed = [navigation](const QString& route, const QVariant& arguments) {
        navigation.toNamed(route, arguments);
    };
    deps.toNamedForResult = [navigation](QString route, QVariant arguments) {
        return navigation.toNamedForResult(std::move(route), std::move(arguments));
    };
    deps.back = [navigation] { navigation.backOr(Routes::tests); };
    deps.noticeSuccess = [](const QString& message) { NoticeService::success(message); };
    deps.noticeError = [](const QString& message) { NoticeService::error(message); };
    deps.noticeInfo = [](const QString& message) { InfoNotice::show(message); };
    deps.registry = &registry;
    return deps;
}

TestDetailController::TestDetailController(Deps deps)
    : _deps(std::move(deps)),
      testId(_deps.testId),
      page(
          *this,
          [this](CachePolicy policy) {
              return detailFetchTest(
                  _deps.tests, testId, policy, token(), this,
                  [](TestDetailController* owner, const TestDetail& detail) { owner->afterFetch(detail); });
          },
          _deps.clock)
{
    if (!_deps.tests || !_deps.attempts)
        throw std::invalid_argument("TestDetailController needs the test and attempt services");
    ReviewSessionPanel::Deps review;
    if (_deps.registry) {
        review = ReviewSessionPanel::Deps::fromRegistry(*_deps.registry, testId);
    } else {
        review.testId = testId;
        review.serverClock = _deps.serverClock;
    }
    review.tests = _deps.tests;
    review.clock = _deps.clock;
    review.panelTest = [this] { return test(); };
    review.panelConfirm = [this](QString title, QString body, QString action) {
        return panelConfirm(std::move(title), std::move(body), std::move(action));
    };
    _review = std::make_unique<ReviewSessionPanel>(*this, std::move(review));
}

TestDetailController::~TestDetailController() = default;

void TestDetailController::onInit()
{
    page.watchResumes(_deps.registry);
    // Every replacement of the test reloads the review sessions of its panel.
    test.changes(lifetime(), [this](const std::optional<TestDetail>&) { _review->loadReviewSessions(); });
    load();
}

void TestDetailController::onClose() { _review->onClose(); }

void TestDetailController::onShown()
{
    if (page.isStale() && !page.running() && !attemptsLoading.peek()) load();
}

// --- Rules -------------------------------------------------------------------------------------

bool TestDetailController::dailyOn() const { return _deps.flags && dailyTestsEnabled(_deps.flags.get()); }

std::optional<QString> TestDetailController::lifecycle() const
{
    const auto& t = test();
    if (!t || !dailyOn()) return std::nullopt;
    return t->lifecycle;
}

bool TestDetailController::isOpen() const
{
    const auto& t = test();
    return !t || t->availability != kDetailClosedAvailability;
}

bool TestDetailController::canManage() const
{
    const auto& t = test();
    return t && t->canManage.value_or(false);
}

bool TestDetailController::canArchive() const
{
    const auto& t = test();
    return t && t->canArchive.value_or(false);
}

bool TestDetailController::canRunDailyFor(const TestDetail& detail) const
{
    return dailyOn() && detail.lifecycle && detail.canRunDaily.value_or(false);
}

bool TestDetailController::canRunDaily() const
{
    const auto& t = test();
    return t && canRunDailyFor(*t);
}

bool TestDetailController::canReadPapers() const
{
    const auto& t = test();
    return dailyOn() && t && t->canReadPapers.value_or(false);
}

bool TestDetailController::canSeeResults() const
{
    return isDaily() && (canRunDaily() || canReadPapers() || canManage());
}

bool TestDetailController::canGrantRetakes() const
{
    return canRunDaily() && lifecycle() != DailyState::newState;
}

bool TestDetailController::isStudentOnDaily() const
{
    const auto& t = test();
    return isDaily() && t && t->sittingsLeft.has_value();
}

bool TestDetailController::showAvailabilitySwitch() const { return canManage() && !isDaily(); }

bool TestDetailController::canEditSettings() const
{
    return canRunDaily() && lifecycle() == DailyState::newState;
}

bool TestDetailController::canChangeEnd() const
{
    const auto state = lifecycle();
    return canRunDaily() && (state == DailyState::newState || state == DailyState::enabled);
}

bool TestDetailController::hasInProgress() const
{
    const auto& list = attempts();
    return std::any_of(list.begin(), list.end(), [](const qm::api::AttemptSummary& attempt) {
        return attempt.status == qm::api::AttemptSummaryStatusEnum::IN_PROGRESS;
    });
}

bool TestDetailController::showStart() const
{
    if (!isStudentOnDaily()) return true;
    if (test()->sittingsLeft.value_or(0) > 0) return true;
    return hasInProgress();
}

bool TestDetailController::retakeNeedsEnd() const
{
    const auto state = lifecycle();
    return state == DailyState::completed || state == DailyState::closed;
}

bool TestDetailController::retakeAfterAnswers() const
{
    const auto& t = test();
    return lifecycle() == DailyState::completed && t && t->revealAnswers.value_or(false);
}

std::optional<QString> TestDetailController::studyPlanId() const
{
    const auto& t = test();
    if (!t) return std::nullopt;
    return t->studyPlanId;
}

bool TestDetailController::onLiveRetake() const
{
    const auto& t = test();
    if (!t || !t->retakeUntil) return false;
    return t->sittingsLeft.value_or(0) > 0 || hasInProgress();
}

// --- Lines -------------------------------------------------------------------------------------

std::optional<QString> TestDetailController::mixLine() const
{
    const auto& t = test();
    if (!t || !_deps.flags || !testMixControlsEnabled(_deps.flags.get())) return std::nullopt;
    if (!t->difficultyMix && !t->sourceMode) return std::nullopt;
    const std::optional<QString> label = detailSourceLabel(t->sourceMode);
    QString band;
    if (const auto drawn = detailDrawnOf(*t)) {
        band = bandDots(*drawn);
    } else {
        const qint64 count = t->questionCount.value_or(0);
        if (!t->difficultyMix || count < 1) return label;
        band = QStringLiteral("Each paper: ") + bandDots(bandSlots(*t->difficultyMix, count));
    }
    if (label) return band + detailDots() + *label;
    return band;
}

std::optional<QString> TestDetailController::shortBandNote() const
{
    const auto& t = test();
    if (!t || !t->difficultyMix || !_deps.flags || !testMixControlsEnabled(_deps.flags.get()))
        return std::nullopt;
    if (const auto drawn = detailDrawnOf(*t))
        return shortBandSentence(bandSlots(*t->difficultyMix, drawn->total()), *drawn);
    const qint64 count = t->questionCount.value_or(0);
    if (t->poolBands && count > 0) {
        const BandCounts pool{t->poolBands->easy.value_or(0), t->poolBands->medium.value_or(0),
                              t->poolBands->hard.value_or(0)};
        return shortPoolSentence(bandSlots(*t->difficultyMix, count), pool);
    }
    return std::nullopt;
}

QString TestDetailController::scopeLabel() const
{
    const auto& t = test();
    if (!t || !t->scopeNodeType) return QStringLiteral("Explicit selection");
    QString label = detailTypeWords(QString::fromLatin1(wireName(*t->scopeNodeType)));
    if (t->scopeNodeTitle && !t->scopeNodeTitle->isEmpty())
        label += QStringLiteral(": ") + *t->scopeNodeTitle;
    return label;
}

std::optional<QString> TestDetailController::endsLine() const
{
    const auto state = lifecycle();
    if (!state || *state == DailyState::completed || *state == DailyState::closed) return std::nullopt;
    const auto& t = test();
    if (!t->endsAt) return QStringLiteral("No end time: it runs until you mark it completed");
    return QStringLiteral("Ends ") + dailyWhen(t->endsAt->toQDateTime(), deviceNow());
}

std::optional<QString> TestDetailController::endedLine() const
{
    const auto state = lifecycle();
    const auto& t = test();
    if (!state || !t->endedAt) return std::nullopt;
    QString line = *state == DailyState::closed ? QStringLiteral("Closed") : QStringLiteral("Completed");
    if (t->endedBy) {
        line += *t->endedBy == DailyState::clock ? QStringLiteral(" at its end time")
                                                 : QStringLiteral(" by ") + *t->endedBy;
    }
    return line + QStringLiteral(", ") + dailyWhen(t->endedAt->toQDateTime(), deviceNow());
}

std::optional<QString> TestDetailController::studentLine() const
{
    if (!isStudentOnDaily()) return std::nullopt;
    const auto& t = test();
    const bool retestRunning = hasInProgress() && t->retakeUntil && t->sittingsLeft.value_or(0) == 0;
    return studentDailyLine(toDateTime(t->endsAt), lifecycle(), deviceNow(), toDateTime(t->retakeUntil),
                            t->sittingsLeft, retestRunning);
}

std::optional<QString> TestDetailController::studentStateLine() const
{
    if (!isStudentOnDaily()) return std::nullopt;
    const auto state = lifecycle();
    if (state == DailyState::completed) {
        if (onLiveRetake()) return std::nullopt;
        if (test()->revealAnswers.value_or(false))
            return QStringLiteral("This test has ended. Open your attempt below to see the answers.");
        return QStringLiteral("This test has ended.");
    }
    if (state == DailyState::closed)
        return QStringLiteral("Your tutor closed this test. The answers stay hidden.");
    return std::nullopt;
}

std::optional<QString> TestDetailController::lateStartLine() const
{
    if (!isStudentOnDaily()) return std::nullopt;
    const auto& t = test();
    if (t->sittingsLeft.value_or(0) == 0 || hasInProgress()) return std::nullopt;
    const auto deadline = lifecycle() == DailyState::enabled ? t->endsAt : t->retakeUntil;
    return lateStartNotice(toDateTime(deadline), serverNow(), t->timeLimitSeconds);
}

QString TestDetailController::retakeLine(const qm::api::RetakeGrantDto& grant) const
{
    const QDateTime now = deviceNow();
    if (grant.withdrawnAt) return QStringLiteral("Withdrawn");
    if (grant.usedAt) return QStringLiteral("Used ") + dailyWhen(grant.usedAt->toQDateTime(), now);
    if (grant.expiresAt) return QStringLiteral("Until ") + dailyWhen(grant.expiresAt->toQDateTime(), now);
    const auto& t = test();
    if (lifecycle() == DailyState::enabled && t->endsAt)
        return QStringLiteral("Until ") + dailyWhen(t->endsAt->toQDateTime(), now);
    return QStringLiteral("Not used yet");
}

// --- Time --------------------------------------------------------------------------------------

QDateTime TestDetailController::deviceNow() const
{
    return (_deps.clock ? *_deps.clock : Clock::instance()).now();
}

QDateTime TestDetailController::serverNow() const
{
    const QDateTime now = deviceNow();
    return _deps.serverClock ? _deps.serverClock->onServer(now) : now;
}

// --- Loading -----------------------------------------------------------------------------------

void TestDetailController::load()
{
    error.set(std::nullopt);
    page.start();
    launch(loadAttempts(), testDetailLog(), QStringLiteral("attempts"));
}

void TestDetailController::afterFetch(const TestDetail& fetched)
{
    if (canRunDailyFor(fetched) && fetched.lifecycle != DailyState::newState)
        launch(loadRetakes(), testDetailLog(), QStringLiteral("re-tests"));
}

void TestDetailController::replaceTest(quint64 ticket, TestDetail detail)
{
    page.setAnswer(ticket, std::move(detail));
}

Job<> TestDetailController::loadAttempts()
{
    attemptsLoading.set(true);
    attemptsError.set(std::nullopt);
    std::exception_ptr failure;
    try {
        auto listed = _deps.attempts->listAttempts(testId);
        DecodedPage<qm::api::AttemptSummary> answer = co_await std::move(listed);
        attempts.set(std::move(answer.items));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) attemptsError.set(ApiErrorMapper::map(failure).message);
    attemptsLoading.set(false);
}

// --- Start or resume ---------------------------------------------------------------------------

QString TestDetailController::startRefusal(const ApiError& mapped)
{
    if (mapped.code == noSittingLeftCode) return noSittingLeftMessage;
    if (mapped.code == dailyTestEndedCode) return dailyTestEndedMessage;
    return mapped.message;
}

Job<> TestDetailController::startOrResume() { return start(false); }

Job<> TestDetailController::resumeAttempt(qm::api::AttemptSummary attempt)
{
    if (!attempt.id) return Job<>();
    return start(true);
}

Job<> TestDetailController::start(bool fromRow)
{
    starting.set(true);
    error.set(std::nullopt);
    std::exception_ptr failure;
    std::optional<QString> attemptId;
    try {
        auto started = _deps.attempts->startOrResumeAttempt(testId);
        const qm::api::AttemptDetail detail = co_await std::move(started);
        if (!detail.id || detail.id->isEmpty()) throw std::runtime_error("no attempt id");
        attemptId = detail.id;
    } catch (...) {
        failure = std::current_exception();
    }
    if (attemptId) {
        if (_deps.toNamed) _deps.toNamed(Routes::testTakePath(testId, *attemptId), QVariant());
    } else {
        const ApiError mapped = ApiErrorMapper::map(failure);
        error.set(fromRow ? mapped.message : startRefusal(mapped));
    }
    starting.set(false);
}

// --- Availability and archive ------------------------------------------------------------------

Job<> TestDetailController::setOpen(bool open)
{
    if (savingAvailability.peek()) co_return;
    savingAvailability.set(true);
    error.set(std::nullopt);
    std::exception_ptr failure;
    try {
        const quint64 ticket = page.ask();
        auto changed = _deps.tests->setAvailability(testId, open ? kDetailOpen : kDetailClosedAvailability);
        TestDetail detail = co_await std::move(changed);
        replaceTest(ticket, std::move(detail));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) error.set(ApiErrorMapper::map(failure).message);
    savingAvailability.set(false);
}

Job<> TestDetailController::archive()
{
    if (!canArchive() || archiving.peek()) co_return;
    archiving.set(true);
    const auto& t = test();
    if (t->audience == qm::api::TestDetailAudienceEnum::SPACE) {
        bool sure = false;
        if (_deps.confirmArchiveClassTest) {
            auto asked = _deps.confirmArchiveClassTest();
            sure = co_await std::move(asked);
        }
        if (!sure) {
            archiving.set(false);
            co_return;
        }
    }
    std::exception_ptr failure;
    try {
        auto archived = _deps.tests->archiveTest(testId);
        co_await std::move(archived);
    } catch (...) {
        failure = std::current_exception();
    }
    archiving.set(false);
    if (failure) {
        error.set(ApiErrorMapper::map(failure).message);
        co_return;
    }
    if (_deps.back) _deps.back();
}

// --- Daily moves -------------------------------------------------------------------------------

Job<> TestDetailController::move(MoveCall call, OnRefused onRefused)
{
    if (moving.peek()) co_return;
    moving.set(true);
    error.set(std::nullopt);
    std::exception_ptr failure;
    try {
        const quint64 ticket = page.ask();
        auto moved = call(testId);
        TestDetail detail = co_await std::move(moved);
        const bool pastNew = detail.lifecycle != DailyState::newState;
        replaceTest(ticket, std::move(detail));
        if (pastNew) launch(loadRetakes(), testDetailLog(), QStringLiteral("re-tests"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const ApiError mapped = ApiErrorMapper::map(failure);
        bool handled = false;
        if (onRefused) {
            auto judged = onRefused(mapped);
            handled = co_await std::move(judged);
        }
        if (!handled) {
            error.set(mapped.message);
            // The status of the answer itself: a 409 without a readable body counts too.
            if (ApiErrorMapper::httpStatusOf(failure) == kDetailConflictStatus)
                launch(refetchQuietly(), testDetailLog(), QStringLiteral("quiet refetch"));
        }
    }
    moving.set(false);
}

QCoro::Task<bool> TestDetailController::handleKeysMissing(ApiError mapped)
{
    if (mapped.code != keysMissingCode) co_return false;
    std::vector<QString> ids;
    if (const auto& t = test(); t && t->questions) {
        for (const auto& entry : *t->questions)
            ids.push_back(entry.question && entry.question->id ? *entry.question->id : QString());
    }
    std::vector<MissingKey> keys = MissingKey::fromDetails(mapped.details, ids);
    if (keys.empty()) co_return false;
    // Nothing of the controller is touched after this wait.
    ShowMissingKeys show = _deps.showMissingKeys;
    if (show) co_await show(std::move(keys));
    co_return true;
}

Job<> TestDetailController::enable()
{
    if (!canRunDaily() || lifecycle() != DailyState::newState) co_return;
    const auto& t = test();
    if (t->endsAt && t->endsAt->toQDateTime() <= serverNow()) {
        error.set(endPassedMessage);
        co_return;
    }
    std::shared_ptr<TestService> tests = _deps.tests;
    auto run = move([tests](QString id) { return tests->enableDailyTest(std::move(id)); },
                    [this](ApiError mapped) { return handleKeysMissing(std::move(mapped)); });
    co_await std::move(run);
}

Job<> TestDetailController::complete()
{
    const auto state = lifecycle();
    if (!canRunDaily() || (state != DailyState::enabled && state != DailyState::closed)) co_return;
    const bool fromEnabled = state == DailyState::enabled;
    const QString title =
        fromEnabled ? QStringLiteral("Mark completed?") : QStringLiteral("Show the answers?");
    const QString body = fromEnabled
        ? QStringLiteral("Nobody can start it after this. Anyone still answering is handed in with "
                                     "what they saved, and students who sat it see their answers.")
        : QStringLiteral("Students who sat it will see their answers and the marking.");
    bool sure = false;
    if (_deps.confirmDailyMove) {
        auto asked = _deps.confirmDailyMove(title, body, QStringLiteral("Mark completed"));
        sure = co_await std::move(asked);
    }
    if (!sure) co_return;
    std::shared_ptr<TestService> tests = _deps.tests;
    auto run = move([tests](QString id) { return tests->completeDailyTest(std::move(id)); }, {});
    co_await std::move(run);
}

Job<> TestDetailController::close()
{
    const auto state = lifecycle();
    if (!canRunDaily() || (state != DailyState::enabled && state != DailyState::completed)) co_return;
    const bool fromEnabled = state == DailyState::enabled;
    const QString title =
        fromEnabled ? QStringLiteral("Close this test early?") : QStringLiteral("Hide the answers?");
    const QString body = fromEnabled
        ? QStringLiteral("Nobody can start it after this. Anyone still answering is handed in with "
                                     "what they saved, and the answers stay hidden.")
        : QStringLiteral("Students will no longer see their answers. Mark it completed again to show "
                                     "them.");
    bool sure = false;
    if (_deps.confirmDailyMove) {
        auto asked = _deps.confirmDailyMove(title, body, QStringLiteral("Close"));
        sure = co_await std::move(asked);
    }
    if (!sure) co_return;
    std::shared_ptr<TestService> tests = _deps.tests;
    auto run = move([tests](QString id) { return tests->closeDailyTest(std::move(id)); }, {});
    co_await std::move(run);
}

Job<> TestDetailController::refetchQuietly()
{
    try {
        const quint64 ticket = page.ask();
        auto read = _deps.tests->getTest(testId, CachePolicy::refresh);
        TestDetail detail = co_await std::move(read);
        replaceTest(ticket, std::move(detail));
    } catch (...) {
        // The shown test stays.
    }
}

// --- Settings ----------------------------------------------------------------------------------

void TestDetailController::beginEditSettings()
{
    const auto& t = test();
    settingsTitle.set(t ? t->title.value_or(QString()) : QString());
    if (t && t->timeLimitSeconds) {
        settingsMinutes.set(qint64(std::llround(double(*t->timeLimitSeconds) / secondsPerMinute)));
    } else {
        settingsMinutes.set(std::nullopt);
    }
    settingsEndsAt.set(t ? detailLocalOf(t->endsAt) : std::nullopt);
}

Job<bool> TestDetailController::saveSettings()
{
    const auto t = test.peek();
    if (!t || !canChangeEnd()) co_return false;
    const QString title = settingsTitle.peek().trimmed();
    if (title.isEmpty()) {
        error.set(needTitleMessage);
        co_return false;
    }
    const auto endsAt = settingsEndsAt.peek();
    if (endsAt && *endsAt <= serverNow()) {
        error.set(settingsEndPassedMessage);
        co_return false;
    }
    savingSettings.set(true);
    error.set(std::nullopt);
    DailyTestSettings settings;
    if (endsAt) settings.endsAt = qm::api::Instant::fromQDateTime(*endsAt);
    if (canEditSettings()) {
        if (const auto minutes = settingsMinutes.peek())
            settings.timeLimitSeconds = *minutes * secondsPerMinute;
        settings.title = title;
    } else {
        settings.timeLimitSeconds = t->timeLimitSeconds;
        settings.title = t->title.value_or(title);
    }
    std::exception_ptr failure;
    try {
        const quint64 ticket = page.ask();
        auto saved = _deps.tests->updateDailyTest(testId, settings);
        TestDetail detail = co_await std::move(saved);
        replaceTest(ticket, std::move(detail));
    } catch (...) {
        failure = std::current_exception();
    }
    savingSettings.set(false);
    if (!failure) co_return true;
    const ApiError mapped = ApiErrorMapper::map(failure);
    error.set(mapped.message);
    if (ApiErrorMapper::httpStatusOf(failure) == kDetailConflictStatus)
        launch(refetchQuietly(), testDetailLog(), QStringLiteral("quiet refetch"));
    co_return false;
}

Job<> TestDetailController::saveSettingsThen(std::function<void()> onDone)
{
    auto run = saveSettings();
    const bool saved = co_await std::move(run);
    if (saved && onDone) onDone();
}

void TestDetailController::submitSettings(std::function<void()> onDone)
{
    launch(saveSettingsThen(std::move(onDone)), testDetailLog(), QStringLiteral("settings"));
}

// --- Re-tests ----------------------------------------------------------------------------------

Job<> TestDetailController::loadRetakes(bool more)
{
    if (!canRunDaily() || retakesLoading.peek()) co_return;
    retakesLoading.set(true);
    const qint64 wanted = more ? retakesPage + 1 : 0;
    try {
        auto listed = _deps.tests->listRetakes(testId, wanted);
        DecodedPage<qm::api::RetakeGrantDto> answer = co_await std::move(listed);
        if (more) {
            retakes.update([&](std::vector<qm::api::RetakeGrantDto>& list) {
                list.insert(list.end(), answer.items.begin(), answer.items.end());
            });
        } else {
            retakes.set(std::move(answer.items));
        }
        retakesPage = wanted;
        retakesHaveMore.set(wanted + 1 < answer.totalPages);
    } catch (...) {
        // The list stays as it was.
    }
    retakesLoading.set(false);
}

Job<> TestDetailController::withdraw(qm::api::RetakeGrantDto grant)
{
    if (!grant.id || grant.usedAt || grant.withdrawnAt) co_return;
    std::exception_ptr failure;
    try {
        auto withdrawn = _deps.tests->withdrawRetake(testId, *grant.id);
        co_await std::move(withdrawn);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        auto reload = loadRetakes();
        co_await std::move(reload);
        co_return;
    }
    const ApiError mapped = ApiErrorMapper::map(failure);
    if (_deps.noticeError) _deps.noticeError(mapped.message);
    if (ApiErrorMapper::httpStatusOf(failure) == kDetailConflictStatus) {
        launch(refetchQuietly(), testDetailLog(), QStringLiteral("quiet refetch"));
        launch(loadRetakes(), testDetailLog(), QStringLiteral("re-tests"));
    }
}

Job<> TestDetailController::beginGrant()
{
    grantWholeClass.set(false);
    grantUserIds.set({});
    if (retakeNeedsEnd()) {
        grantUntil.set(std::nullopt);
    } else {
        const auto& t = test();
        grantUntil.set(t ? detailLocalOf(t->endsAt) : std::nullopt);
    }
    grantError.set(std::nullopt);
    if (!_deps.analytics || !classResults.peek().empty() || classLoading.peek()) co_return;
    classLoading.set(true);
    std::exception_ptr failure;
    try {
        auto read = _deps.analytics->classTestResults(testId);
        classResults.set(co_await std::move(read));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        grantError.set(QStringLiteral("Could not load the class: ") + ApiErrorMapper::map(failure).message);
    classLoading.set(false);
}

void TestDetailController::toggleGrantStudent(const QString& userId)
{
    grantUserIds.update([&](QSet<QString>& ids) {
        if (!ids.remove(userId)) ids.insert(userId);
    });
}

Job<bool> TestDetailController::grant()
{
    if (!canGrantRetakes() || granting.peek()) co_return false;
    const bool wholeClass = grantWholeClass.peek();
    const QSet<QString> chosen = grantUserIds.peek();
    if (!wholeClass && chosen.isEmpty()) {
        grantError.set(chooseWhoMessage);
        co_return false;
    }
    const auto until = grantUntil.peek();
    if (!until && retakeNeedsEnd()) {
        grantError.set(needRetestEndMessage);
        co_return false;
    }
    if (until && *until <= serverNow()) {
        grantError.set(grantEndPassedMessage);
        co_return false;
    }
    granting.set(true);
    grantError.set(std::nullopt);
    RetakeGrant request;
    request.wholeClass = wholeClass;
    if (!wholeClass) {
        // In the class list's order, then any others by id, so the request reads the same each time.
        QSet<QString> left = chosen;
        for (const auto& member : classResults.peek()) {
            if (member.userId && left.remove(*member.userId)) request.userIds.push_back(*member.userId);
        }
        std::vector<QString> rest(left.begin(), left.end());
        std::sort(rest.begin(), rest.end());
        request.userIds.insert(request.userIds.end(), rest.begin(), rest.end());
    }
    if (until) request.expiresAt = qm::api::Instant::fromQDateTime(*until);
    std::exception_ptr failure;
    qm::api::RetakeGrantResultDto answer;
    try {
        auto sent = _deps.tests->grantRetakes(testId, request);
        answer = co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        grantError.set(ApiErrorMapper::map(failure).message);
        granting.set(false);
        co_return false;
    }
    const qint64 granted = answer.granted.value_or(0);
    const QString message = QStringLiteral("Re-test granted to %1 %2.") .arg(granted).arg(
        granted == 1 ? QStringLiteral("student") : QStringLiteral("students"));
    if (answer.warning && !answer.warning->isEmpty()) {
        if (_deps.noticeInfo) _deps.noticeInfo(message + u' ' + *answer.warning);
    } else if (_deps.noticeSuccess) {
        _deps.noticeSuccess(message);
    }
    launch(loadRetakes(), testDetailLog(), QStringLiteral("re-tests"));
    granting.set(false);
    co_return true;
}

Job<> TestDetailController::grantThen(std::function<void()> onDone)
{
    auto run = grant();
    const bool granted = co_await std::move(run);
    if (granted && onDone) onDone();
}

void TestDetailController::submitGrant(std::function<void()> onDone)
{
    launch(grantThen(std::move(onDone)), testDetailLog(), QStringLiteral("grant"));
}

// --- Ways out ----------------------------------------------------------------------------------

Job<std::optional<std::pair<QString, QString>>>
TestDetailController::courseOfThisTest(std::optional<QString> spaceId)
{
    if (!spaceId || !_deps.groups || !_deps.spaces) co_return std::nullopt;
    const auto context = _deps.spaces->activeGroup().peek();
    if (!context || context->spaceId != *spaceId) co_return std::nullopt;
    std::optional<std::pair<QString, QString>> course;
    try {
        auto read = _deps.groups->getGroup(context->groupId);
        const qm::api::GroupDetail group = co_await std::move(read);
        if (group.courseId) course.emplace(*group.courseId, group.courseTitle.value_or(wholeCourseLabel));
    } catch (...) {
        // The draft goes without a course scope.
    }
    co_return course;
}

Job<> TestDetailController::openEditQuestions()
{
    const auto t = test.peek();
    if (!t || !canEditSettings()) co_return;
    auto find = courseOfThisTest(t->spaceId);
    const auto course = co_await std::move(find);

    CuratedTestDraft draft;
    draft.spaceId = t->spaceId.value_or(QString());
    if (course) {
        draft.scopeType = kDetailCourseScope;
        draft.scopeId = course->first;
        draft.scopeLabel = course->second;
    } else {
        draft.scopeLabel = wholeCourseLabel;
    }
    draft.count = 1;
    draft.title = t->title.value_or(QString());
    draft.questionTypes = {kDetailMcq};
    draft.revealAnswers = true;
    draft.daily = true;
    draft.testId = testId;
    draft.chosen = paperQuestions(*t);
    if (!_deps.toNamedForResult) co_return;
    auto shown = _deps.toNamedForResult(Routes::chooseTestQuestions, QVariant::fromValue(draft));
    const std::optional<QVariant> result = co_await std::move(shown);
    if (result && result->metaType() == QMetaType::fromType<TestDetail>())
        replaceTest(page.ask(), result->value<TestDetail>());
}

QCoro::Task<bool> TestDetailController::panelConfirm(QString title, QString body, QString action)
{
    ConfirmMove ask = _deps.confirmDailyMove;
    if (!ask) co_return false;
    co_return co_await ask(std::move(title), std::move(body), std::move(action));
}

void TestDetailController::openResult(const qm::api::AttemptSummary& attempt)
{
    if (!attempt.id || !_deps.toNamed) return;
    _deps.toNamed(Routes::testResultPath(testId, *attempt.id), QVariant());
}

void TestDetailController::openStudyPlan()
{
    const auto plan = studyPlanId();
    if (!plan || !_deps.toNamed) return;
    QString path = Routes::studyPlanDashboard;
    path.replace(QStringLiteral(":planId"), *plan);
    _deps.toNamed(path, QVariant());
}

void TestDetailController::openResults()
{
    const auto& t = test();
    if (!t || !_deps.toNamed) return;
    QString path = Routes::classTestResults;
    path.replace(QStringLiteral(":testId"), testId);
    QVariantMap arguments;
    arguments.insert(QStringLiteral("title"), t->title ? QVariant(*t->title) : QVariant());
    _deps.toNamed(path, arguments);
}

} // namespace qm
