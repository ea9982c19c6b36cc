#include "app/features/player/controllers/test_player_controller.h"
#include "app/features/player/question/player_texts.h"

#include "app/core/app_lock/app_lock_service.h"
#include "app/core/attempts/attempt_service.h"
#include "app/core/cache/network_status_service.h"
#include "app/core/common/notice_service.h"
#include "app/core/flash/question_figure_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/vasker_preference_service.h"
#include "app/core/session/server_clock.h"
#include "app/core/test_review/pending_tests_service.h"
#include "format/cloze_gaps.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "TestPlayerController")

bool isBlank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

// The sentence for a failure: the attempt service's own sentences first, else the mapper's.
QString messageOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UnsentAnswersError& error) {
        return error.message();
    } catch (const AnswerNotStoredError& error) {
        return error.message();
    } catch (...) {
        return ApiErrorMapper::map(std::current_exception()).message;
    }
}

// A failed hand-in's sentence: how many answers are not saved yet when any is not, else the
// failure's own sentence.
QString handInFailureMessage(std::exception_ptr failure, int unsaved)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UnsentAnswersError& error) {
        return error.message();
    } catch (...) {}
    return unsaved > 0 ? UnsentAnswersError(unsaved).message() : messageOf(failure);
}

QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

bool isAnswerNotStored(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AnswerNotStoredError&) {
        return true;
    } catch (...) {
        return false;
    }
}

QCoro::Task<> holdFigures(std::shared_ptr<QuestionFigureService> figures,
                          std::vector<qm::api::AttemptQuestionDto> questions, QString attemptId)
{
    try {
        auto hold = figures->holdForAttempt(std::move(questions));
        co_await std::move(hold);
    } catch (...) {
        qCWarning(lcPlayer).noquote() << "Saving the pictures of attempt " + attemptId + " failed"
                                      << failureText(std::current_exception());
    }
}

QCoro::Task<> submitAfterLastVerdict(std::shared_ptr<AttemptService> attempts, QString attemptId)
{
    try {
        auto submit = attempts->submitAttempt(attemptId);
        co_await std::move(submit);
    } catch (...) {
        qCWarning(lcPlayer).noquote()
            << "Submit after leaving the last verdict failed for attempt " + attemptId
            << failureText(std::current_exception());
    }
}

} // namespace

// ---- construction ------------------------------------------------------------------------------

TestPlayerController::Deps TestPlayerController::Deps::fromRegistry(ServiceRegistry* registry,
                                                                    Navigator* navigator, QString testId,
                                                                    QString attemptId, bool flash,
                                                                    bool goFlow)
{
    ServiceRegistry& r = registry ? *registry : ServiceRegistry::instance();
    Deps deps;
    deps.testId = std::move(testId);
    deps.attemptId = std::move(attemptId);
    deps.flash = flash;
    deps.goFlow = flash && goFlow;
    deps.attempts = r.find<AttemptService>();
    deps.preferences = r.find<TestPlayerPreferenceService>();
    deps.figures = r.findOrNull<QuestionFigureService>();
    if (deps.goFlow) {
        deps.reactions = std::make_shared<VaskerReactions>();
        deps.vaskerPreferences = r.findOrNull<VaskerPreferenceService>();
    }
    if (const auto lock = r.findOrNull<AppLockService>()) {
        deps.holdIdleLock = [lock](const void* holder) { lock->holdIdleLock(holder); };
        deps.releaseIdleLock = [lock](const void* holder) { lock->releaseIdleLock(holder); };
    }
    deps.pendingTests = r.findOrNull<PendingTestsService>();
    deps.serverClock = r.findOrNull<ServerClock>();
    deps.networkStatus = r.findOrNull<NetworkStatusService>();
    const NavigationService navigation(navigator);
    deps.offNamed = [navigation](const QString& route) { navigation.offNamed(route); };
    deps.backOr = [navigation](const QString& route) { navigation.backOr(route); };
    return deps;
}

TestPlayerController::TestPlayerController(Deps deps)
    : _deps(std::move(deps)),
      testId(_deps.testId),
      attemptId(_deps.attemptId),
      flash(_deps.flash),
      goFlow(_deps.flash && _deps.goFlow),
      layout(_deps.preferences->layout()),
      currentQuestion([this]() -> std::optional<qm::api::AttemptQuestionDto> {
          const auto& all = questions();
          const int index = currentIndex();
          if (index < 0 || index >= int(all.size())) return std::nullopt;
          return all[std::size_t(index)];
      }),
      answeredCount([this] {
          int count = 0;
          for (const auto& question : questions())
              if (question.questionId && isAnswered(*question.questionId)) ++count;
          return count;
      }),
      flaggedCount([this] { return int(flaggedIds().size()); }),
      unsavedCount([this] {
          int count = 0;
          for (const SyncStatus status : syncStatus())
              if (status == SyncStatus::syncing || status == SyncStatus::pendingRetry) ++count;
          return count;
      }),
      shownPassageId([this]() -> std::optional<QString> {
          if (layout() == PlayerLayout::continuous && !goFlow) return visiblePassageId();
          const auto question = currentQuestion();
          if (!question) return std::nullopt;
          return question->stimulusId;
      }),
      answerLocked([this] {
          if (!goFlow) return false;
          if (going() || verdict().has_value()) return true;
          return finishing();
      }),
      inputsLocked([this] { return answerLocked() || submitting() || timeUp() || handedInOnTimeUp(); }),
      currentHasNoOptions([this] {
          const auto question = currentQuestion();
          if (!question) return false;
          if (question->questionType != qm::api::AttemptQuestionDtoQuestionTypeEnum::MCQ) return false;
          return !question->options || question->options->empty();
      }),
      canGo([this] {
          if (!goFlow || questions().empty() || answerLocked()) return false;
          if (currentHasNoOptions()) return true;
          const auto question = currentQuestion();
          if (!question || !question->questionId) return false;
          return !isMarked(*question->questionId) && isAnswered(*question->questionId);
      }),
      vaskerReaction([this]() -> std::optional<VaskerReaction> {
          if (!_deps.reactions) return std::nullopt;
          if (_deps.vaskerPreferences && _deps.vaskerPreferences->hidden().value()) return std::nullopt;
          return _deps.reactions->reaction.value();
      })
{}

TestPlayerController::~TestPlayerController()
{
    _ticker.cancel();
    _verdictTimer.cancel();
    _retryTimer.cancel();
}

Clock& TestPlayerController::clock() const { return _deps.clock ? *_deps.clock : Clock::instance(); }

QString TestPlayerController::timeUpNoticeFor(int answersNotSaved)
{
    if (answersNotSaved <= 0) return timeUpNotice;
    if (answersNotSaved == 1)
        return QStringLiteral("Time is up; your attempt was submitted. 1 answer did not reach the server in "
                              "time and was discarded.");
    return QStringLiteral("Time is up; your attempt was submitted. %1 answers did not reach the server in "
                          "time and were discarded.")
                              .arg(answersNotSaved);
}

// ---- life cycle ----------------------------------------------------------------------------------

void TestPlayerController::onInit()
{
    if (_deps.networkStatus) {
        _deps.networkStatus->servingSavedCopy().changes(lifetime(), [this](bool offline) {
            if (!offline) onNetworkBack();
        });
    }
    launch(load(), lcPlayer(), QStringLiteral("load the attempt"));
}

void TestPlayerController::reload() { launch(load(), lcPlayer(), QStringLiteral("load the attempt again")); }

void TestPlayerController::backToTests()
{
    const QString route = flash ? Routes::flash : Routes::tests;
    if (_deps.backOr)
        _deps.backOr(route);
    else
        NavigationService::instance().backOr(route);
}

void TestPlayerController::onClose()
{
    stopTicker();
    releaseIdleHold();
    _retryTimer.cancel();
    const bool verdictShown = _verdictTimer.pending();
    _verdictTimer.cancel();
    const int count = int(questions.peek().size());
    if (verdictShown && count > 0 && currentIndex.peek() == count - 1)
        detach(submitAfterLastVerdict(_deps.attempts, attemptId), lcPlayer(),
               QStringLiteral("hand in after the last verdict"));
}

// ---- loading -------------------------------------------------------------------------------------

Job<> TestPlayerController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    std::exception_ptr failure;
    try {
        auto read = _deps.attempts->readAttempt(attemptId);
        const AttemptService::AttemptRead got = co_await std::move(read);
        const QDateTime loadTime = clock().now();
        const qm::api::AttemptDetail& detail = got.detail;
        const std::vector<qm::api::AttemptQuestionDto> all =
            detail.questions.value_or(std::vector<qm::api::AttemptQuestionDto>{});
        questions.set(all);
        if (_deps.figures)
            detach(holdFigures(_deps.figures, all, attemptId), lcPlayer(),
                   QStringLiteral("hold the figures"));
        sections.set(detail.sections.value_or(std::vector<qm::api::TestSectionDto>{}));
        _questionKeys.clear();
        for (std::size_t i = 0; i < all.size(); ++i)
            _questionKeys.push_back(QStringLiteral("player-question-%1").arg(i));
        flaggedIds.set(_deps.preferences->flaggedFor(attemptId));

        auto replay = _deps.attempts->replayUnsyncedAnswers(attemptId);
        co_await std::move(replay);
        auto rowsRead = _deps.attempts->localAnswersFor(attemptId);
        const std::vector<LocalAnswer> rows = co_await std::move(rowsRead);

        QMap<QString, std::optional<QString>> chosen;
        QMap<QString, std::optional<QString>> typed;
        QMap<QString, SyncStatus> states;
        _savedOptions.clear();
        refusals.set({});
        for (const LocalAnswer& row : rows) {
            chosen.insert(row.questionId, row.selectedOptionId);
            typed.insert(row.questionId, row.responseText);
            _savedOptions.insert(row.questionId, row.selectedOptionId);
        }
        takeRowStates(rows, states);
        // An answer the server holds that this device never wrote (given on another device, or
        // a session opened straight from its link) shows as the server holds it.
        if (got.fromServer) {
            for (const auto& question : all) {
                if (!question.questionId || states.contains(*question.questionId)) continue;
                if (!question.selectedOptionId && isBlank(question.responseText)) continue;
                chosen.insert(*question.questionId, question.selectedOptionId);
                typed.insert(*question.questionId, question.responseText);
                states.insert(*question.questionId, SyncStatus::synced);
                _savedOptions.insert(*question.questionId, question.selectedOptionId);
            }
        }
        selectedOptions.set(chosen);
        responseTexts.set(typed);
        syncStatus.set(states);

        if (goFlow) resumeGoFlow();

        if (detail.deadlineAt) {
            const QDateTime deadlineAt = detail.deadlineAt->toQDateTime();
            if (!got.fromServer) {
                // A copy kept by the response cache: its server time is old news, but the deadline
                // still holds; it is put on the device clock by the last offset learned.
                _deadline = _deps.serverClock ? deadlineAt.addMSecs(-_deps.serverClock->offset().count())
                                              : deadlineAt;
            } else if (detail.serverNow) {
                const QDateTime serverNow = detail.serverNow->toQDateTime();
                _deadline = loadTime.addMSecs(serverNow.msecsTo(deadlineAt));
                if (_deps.serverClock) _deps.serverClock->learn(serverNow, loadTime);
            } else {
                _deadline = deadlineAt;
            }
            _deadlineFromServer = true;
        } else if (detail.startedAt && detail.timeLimitSeconds) {
            _deadline = detail.startedAt->toQDateTime().addSecs(*detail.timeLimitSeconds);
        }
        if (_deadline && !_completed) {
            takeIdleHold();
            if (!submitting.peek()) startTicker();
        }
        if (!all.empty() && _deps.reactions) _deps.reactions->questionShown();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCWarning(lcPlayer).noquote() << "Loading attempt " + attemptId + " failed" << failureText(failure);
        error.set(messageOf(failure));
    }
    loading.set(false);
}

// ---- the countdown -----------------------------------------------------------------------------

void TestPlayerController::startTicker()
{
    _ticker.cancel();
    _tickerRunning = true;
    armTicker();
    tick();
}

void TestPlayerController::armTicker()
{
    QPointer<TestPlayerController> self(this);
    _ticker = clock().start(tickEvery, [self] {
        if (!self || !self->_tickerRunning) return;
        self->armTicker();
        self->tick();
    });
}

void TestPlayerController::stopTicker()
{
    _tickerRunning = false;
    _ticker.cancel();
}

void TestPlayerController::tick()
{
    if (!_deadline) return;
    const qint64 left = clock().now().msecsTo(*_deadline);
    if (left >= 0) {
        remaining.set(std::chrono::milliseconds(left));
        return;
    }
    remaining.set(std::chrono::milliseconds(0));
    stopTicker();
    onTimeOver();
}

void TestPlayerController::onTimeOver()
{
    timeUp.set(true);
    // A hand-in under way ends the attempt; when it fails, the retry below picks it up.
    if (submitting.peek() || _completed) return;
    if (_deadlineFromServer)
        launch(handInOnTimeUp(), lcPlayer(), QStringLiteral("hand in at the end of the time"));
    else
        launch(runHandIn(HandInKind::plain), lcPlayer(), QStringLiteral("hand in at the end of the time"));
}

void TestPlayerController::takeIdleHold()
{
    if (!_deps.holdIdleLock || _idleHeld) return;
    _deps.holdIdleLock(this);
    _idleHeld = true;
}

void TestPlayerController::releaseIdleHold()
{
    if (!_deps.releaseIdleLock || !_idleHeld) return;
    _deps.releaseIdleLock(this);
    _idleHeld = false;
}

// ---- answers -------------------------------------------------------------------------------------

bool TestPlayerController::isAnswered(const QString& questionId) const
{
    if (selectedOptions().value(questionId).has_value()) return true;
    return !isBlank(responseTexts().value(questionId));
}

void TestPlayerController::setSync(const QString& questionId, SyncStatus status, const QString& refusal)
{
    auto refused = refusals.peek();
    const bool hadRefusal = refused.contains(questionId);
    if (status == SyncStatus::refused)
        refused.insert(questionId, refusal);
    else
        refused.remove(questionId);
    if (hadRefusal || status == SyncStatus::refused) refusals.set(std::move(refused));
    auto states = syncStatus.peek();
    states.insert(questionId, status);
    syncStatus.set(std::move(states));
}

void TestPlayerController::setFlashSync(const QString& questionId, const FlashAnswer& answer)
{
    if (answer.refusal)
        setSync(questionId, SyncStatus::refused, *answer.refusal);
    else
        setSync(questionId, answer.saved ? SyncStatus::synced : SyncStatus::pendingRetry);
}

void TestPlayerController::takeRowStates(const std::vector<LocalAnswer>& rows, QMap<QString, SyncStatus>& states)
{
    auto refused = refusals.peek();
    for (const LocalAnswer& row : rows) {
        if (row.synced) {
            states.insert(row.questionId, SyncStatus::synced);
            refused.remove(row.questionId);
        } else if (row.refusal) {
            states.insert(row.questionId, SyncStatus::refused);
            refused.insert(row.questionId, *row.refusal);
        } else {
            states.insert(row.questionId, SyncStatus::pendingRetry);
            refused.remove(row.questionId);
        }
    }
    refusals.set(std::move(refused));
}

void TestPlayerController::setChoice(const QString& questionId, std::optional<QString> optionId)
{
    auto chosen = selectedOptions.peek();
    chosen.insert(questionId, std::move(optionId));
    selectedOptions.set(std::move(chosen));
}

void TestPlayerController::setMark(const QString& questionId, std::optional<bool> mark)
{
    auto settled = marks.peek();
    settled.insert(questionId, mark);
    marks.set(std::move(settled));
}

void TestPlayerController::selectOption(const QString& questionId, const QString& optionId)
{
    if (flash) {
        if (goFlow)
            chooseFlashOption(questionId, optionId);
        else
            launch(selectFlashOption(questionId, optionId), lcPlayer(),
                   QStringLiteral("save a flash answer"));
        return;
    }
    if (inputsLocked.peek()) return;
    setChoice(questionId, optionId);
    launch(saveAnswer(questionId, optionId, std::nullopt), lcPlayer(), QStringLiteral("save an answer"));
}

void TestPlayerController::setResponseText(const QString& questionId, const QString& text)
{
    if (inputsLocked.peek()) return;
    if (_deps.reactions) _deps.reactions->answering();
    auto typed = responseTexts.peek();
    typed.insert(questionId, text);
    responseTexts.set(std::move(typed));
    launch(saveAnswer(questionId, std::nullopt, text), lcPlayer(), QStringLiteral("save an answer"));
}

Job<> TestPlayerController::saveAnswer(QString questionId, std::optional<QString> optionId,
                                       std::optional<QString> text)
{
    const quint64 seq = ++_nextSaveSeq;
    _saveSeq.insert(questionId, seq);
    setSync(questionId, SyncStatus::syncing);
    AnswerSave saved;
    std::exception_ptr failure;
    int dropped = -1;
    try {
        auto save = _deps.attempts->saveAnswer(attemptId, questionId, optionId, text);
        saved = co_await std::move(save);
    } catch (const AttemptTimeUpException& timeOver) {
        dropped = timeOver.droppedAnswers();
    } catch (...) {
        failure = std::current_exception();
    }
    const bool latest = _saveSeq.value(questionId) == seq;
    if (dropped >= 0) {
        // The server says the time is over: what it did not take is gone; hand in at once.
        _timeUpDropped += dropped;
        _serverSaidTimeUp = true;
        setSync(questionId, SyncStatus::pendingRetry);
        auto handIn = handInOnTimeUp();
        co_await std::move(handIn);
        co_return;
    }
    if (failure) {
        if (latest) setSync(questionId, SyncStatus::pendingRetry);
        if (isAnswerNotStored(failure)) {
            saveError.set(messageOf(failure));
            co_return;
        }
        std::rethrow_exception(failure);
    }
    saveError.set(std::nullopt);
    // Only the newest save of a question tells its state: an older one's answer may be stale.
    if (!latest) co_return;
    if (saved.refusal)
        setSync(questionId, SyncStatus::refused, *saved.refusal);
    else
        setSync(questionId, saved.onServer ? SyncStatus::synced : SyncStatus::pendingRetry);
}

void TestPlayerController::retrySync()
{
    launch(runRetrySync(), lcPlayer(), QStringLiteral("retry the unsent answers"));
}

Job<> TestPlayerController::runRetrySync()
{
    auto replay = _deps.attempts->replayUnsyncedAnswers(attemptId);
    const int left = co_await std::move(replay);
    auto rows = readBackRows(flash);
    co_await std::move(rows);
    if (left == 0) qCInfo(lcPlayer).noquote() << "All answers for attempt " + attemptId + " synced.";
}

Job<> TestPlayerController::readBackRows(bool copyFlashChoices)
{
    auto read = _deps.attempts->localAnswersFor(attemptId);
    const std::vector<LocalAnswer> rows = co_await std::move(read);
    auto states = syncStatus.peek();
    auto chosen = selectedOptions.peek();
    takeRowStates(rows, states);
    for (const LocalAnswer& row : rows) {
        if (copyFlashChoices && row.synced && !_flashSaving.contains(row.questionId))
            chosen.insert(row.questionId, row.selectedOptionId);
    }
    syncStatus.set(std::move(states));
    selectedOptions.set(std::move(chosen));
}

void TestPlayerController::onNetworkBack()
{
    if (loading.peek() || _completed) return;
    if (timeUp.peek()) {
        if (submitting.peek()) {
            // The hand-in under way may still fail on the cut it started under.
            _networkBackDuringHandIn = true;
            return;
        }
        _retryTimer.cancel();
        retryHandIn();
        return;
    }
    if (!questions.peek().empty()) retrySync();
}

// ---- the hand-in ---------------------------------------------------------------------------------

void TestPlayerController::submit() { launch(handIn(), lcPlayer(), QStringLiteral("hand the attempt in")); }

Job<bool> TestPlayerController::handIn()
{
    if (_flight.running() || _completed) co_return false;
    auto run = runHandIn(kindNow());
    const bool handedIn = co_await std::move(run);
    co_return handedIn;
}

TestPlayerController::HandInKind TestPlayerController::kindNow() const
{
    return timeUp.peek() && (_deadlineFromServer || _serverSaidTimeUp) ? HandInKind::timeUp
                                                                       : HandInKind::plain;
}

namespace {

struct HandInCall
{
    std::shared_ptr<AttemptService> attempts;
    std::shared_ptr<TestPlayerPreferenceService> preferences;
    QString attemptId;
    bool atTimeUp = false;
};

void warnPlayer(const QString& message, std::exception_ptr failure)
{
    qCWarning(lcPlayer).noquote() << message << failureText(failure);
}

// The service side of a hand-in: nothing of the page, so it may outlive it.
QCoro::Task<PlayerHandIn> runHandInCall(HandInCall call)
{
    PlayerHandIn done;
    if (call.atTimeUp) {
        auto handIn = call.attempts->submitAtTimeUp(call.attemptId);
        const TimeUpHandIn timeUp = co_await std::move(handIn);
        done.notSaved = timeUp.answersNotSaved;
    } else {
        auto handIn = call.attempts->submitAttempt(call.attemptId);
        co_await std::move(handIn);
        // The hand-in's own sends may have met the end of the time: the student hears of the
        // answers the server did not take, as at any time-up hand-in.
        if (const std::optional<int> dropped = call.attempts->timeUpDropped(call.attemptId))
            done.notSaved = *dropped;
    }
    // The answers the server refused for good (perhaps only now, by the hand-in's own sends):
    // the student hears which ones went in without them.
    try {
        auto read = call.attempts->localAnswersFor(call.attemptId);
        const std::vector<LocalAnswer> rows = co_await std::move(read);
        for (const LocalAnswer& row : rows)
            if (!row.synced && row.refusal) done.refused.push_back(row);
    } catch (...) {
        warnPlayer("Reading the answers of attempt " + call.attemptId + " failed", std::current_exception());
    }
    // The attempt is handed in: its flags are forgotten without holding up the result page.
    detach(call.preferences->clearFlagsFor(call.attemptId), lcPlayer(), QStringLiteral("forget the flags"));
    co_return done;
}

} // namespace

Job<bool> TestPlayerController::runHandIn(HandInKind kind)
{
    if (_completed) co_return false;
    submitting.set(true);
    error.set(std::nullopt);
    stopTicker();
    if (kind == HandInKind::timeUp) _noticeWanted = true;
    HandInCall call{_deps.attempts, _deps.preferences, attemptId, kind == HandInKind::timeUp};
    std::function<QCoro::Task<PlayerHandIn>()> start = [call] { return runHandInCall(call); };
    auto flight = _flight.run(std::move(start));
    PlayerHandIn done;
    std::exception_ptr failure;
    try {
        done = co_await std::move(flight);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCWarning(lcPlayer).noquote()
            << "Handing in attempt " + attemptId + " failed" << failureText(failure);
        // The hand-in sent what it could: the save states follow the rows again, and the notice
        // says how many answers are still not saved whatever else went wrong.
        std::exception_ptr readFailure;
        try {
            auto rows = readBackRows(flash);
            co_await std::move(rows);
        } catch (...) {
            readFailure = std::current_exception();
        }
        if (readFailure)
            qCWarning(lcPlayer).noquote()
                << "Reading the answers of attempt " + attemptId + " failed" << failureText(readFailure);
        failHandIn(handInFailureMessage(failure, unsavedCount.peek()));
        co_return false;
    }
    completeHandIn(done.notSaved, done.refused);
    co_return true;
}

void TestPlayerController::completeHandIn(int answersNotSaved, const std::vector<LocalAnswer>& refused)
{
    if (_completed) return; // a joined hand-in: its first waiter did the rest
    _completed = true;
    _retryTimer.cancel();
    stopTicker();
    if (_noticeWanted || answersNotSaved >= 0) {
        handedInOnTimeUp.set(true);
        const int notSaved = std::max(answersNotSaved, _timeUpDropped);
        if (_deps.infoNotice)
            _deps.infoNotice(timeUpNoticeFor(notSaved));
        else
            InfoNotice::show(timeUpNoticeFor(notSaved));
    } else if (!refused.empty()) {
        // Handed in without the answers the server refused: the student hears which ones.
        std::vector<int> numbers;
        const auto& all = questions.peek();
        for (const LocalAnswer& row : refused) {
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i].questionId == row.questionId) numbers.push_back(int(i) + 1);
        }
        std::sort(numbers.begin(), numbers.end());
        const QString notice =
            PlayerTexts::handedInWithoutRefused(numbers, refused.front().refusal.value_or(QString()));
        if (!numbers.empty()) {
            if (_deps.infoNotice)
                _deps.infoNotice(notice);
            else
                InfoNotice::show(notice);
        }
    }
    if (_deps.pendingTests) _deps.pendingTests->markOneAttempted();
    submitting.set(false);
    // Last: replacing the route closes this controller.
    const QString result = Routes::testResultPath(testId, attemptId);
    if (_deps.offNamed)
        _deps.offNamed(result);
    else
        NavigationService::instance().offNamed(result);
}

void TestPlayerController::failHandIn(const QString& message)
{
    error.set(message);
    submitting.set(false);
    if (timeUp.peek() && std::exchange(_networkBackDuringHandIn, false)) {
        // The network came back while this try was failing: the next one goes at once.
        _retryTimer.cancel();
        QTimer::singleShot(0, this, [this] { retryHandIn(); });
    } else if (timeUp.peek()) {
        // The time is over: keep trying until the server has the attempt.
        scheduleHandInRetry();
    } else if (_deadline && !_completed) {
        // The time is not over yet: the countdown goes on, so the deadline still ends the test.
        startTicker();
    }
}

Job<> TestPlayerController::handInOnTimeUp()
{
    if (_handingIn || handedInOnTimeUp.peek() || _completed) co_return;
    _handingIn = true;
    stopTicker();
    remaining.set(std::chrono::milliseconds(0));
    timeUp.set(true);
    auto run = runHandIn(HandInKind::timeUp);
    co_await std::move(run);
    _handingIn = false;
}

void TestPlayerController::scheduleHandInRetry()
{
    if (_completed || _retryTimer.pending()) return;
    QPointer<TestPlayerController> self(this);
    _retryTimer = clock().start(_retryDelay, [self] {
        if (self) self->retryHandIn();
    });
    _retryDelay = std::min(_retryDelay * 2, longestHandInRetry);
}

void TestPlayerController::retryHandIn()
{
    if (_completed || submitting.peek() || isClosed()) return;
    if (kindNow() == HandInKind::timeUp)
        launch(handInOnTimeUp(), lcPlayer(), QStringLiteral("hand in at the end of the time"));
    else
        launch(runHandIn(HandInKind::plain), lcPlayer(), QStringLiteral("hand in at the end of the time"));
}

// ---- navigation ----------------------------------------------------------------------------------

void TestPlayerController::goTo(int index)
{
    const auto& all = questions.peek();
    if (index < 0 || index >= int(all.size())) return;
    if (index != currentIndex.peek() && _deps.reactions) _deps.reactions->questionShown();
    currentIndex.set(index);
    if (layout.peek() != PlayerLayout::continuous || !_scroller) return;
    if (std::size_t(index) >= _questionKeys.size()) return;
    PlayerScrollRequest request;
    request.index = index;
    request.key = _questionKeys[std::size_t(index)];
    const auto& stimulus = all[std::size_t(index)].stimulusId;
    const bool inOpenPassage = stimulus && passageExpanded.peek().value(*stimulus, true);
    request.viewportFraction = inOpenPassage ? scrollFractionInPassage : scrollFraction;
    request.duration = scrollDuration;
    // The panel shows the target's own passage (none without one) until the student scrolls.
    visiblePassageId.set(stimulus);
    _jumpHoldsPassage = true;
    if (!_scroller(request)) _jumpHoldsPassage = false;
}

void TestPlayerController::next() { goTo(currentIndex.peek() + 1); }

void TestPlayerController::previous() { goTo(currentIndex.peek() - 1); }

void TestPlayerController::setScroller(std::function<bool(const PlayerScrollRequest&)> scroller)
{
    _scroller = std::move(scroller);
}

QuestionStatus TestPlayerController::statusAt(int index) const
{
    const auto& all = questions();
    if (index < 0 || index >= int(all.size())) return QuestionStatus::unattempted;
    const QString id = all[std::size_t(index)].questionId.value_or(QString());
    if (isFlagged(id)) return QuestionStatus::flagged;
    if (isAnswered(id)) return QuestionStatus::attempted;
    return QuestionStatus::unattempted;
}

bool TestPlayerController::isFlagged(const QString& questionId) const
{
    return flaggedIds().contains(questionId);
}

void TestPlayerController::toggleFlag(const QString& questionId)
{
    QSet<QString> flags = flaggedIds.peek();
    if (flags.contains(questionId))
        flags.remove(questionId);
    else
        flags.insert(questionId);
    flaggedIds.set(flags);
    launch(storeFlags(flags), lcPlayer(), QStringLiteral("store the flags"));
}

Job<> TestPlayerController::storeFlags(QSet<QString> flags)
{
    auto write = _deps.preferences->setFlaggedFor(attemptId, std::move(flags));
    co_await std::move(write);
}

void TestPlayerController::setLayout(PlayerLayout value)
{
    if (layout.peek() == value) return;
    layout.set(value);
    launch(storeLayout(value), lcPlayer(), QStringLiteral("store the layout"));
}

Job<> TestPlayerController::storeLayout(PlayerLayout value)
{
    auto write = _deps.preferences->setLayout(value);
    co_await std::move(write);
}

// ---- sections ------------------------------------------------------------------------------------

std::optional<qm::api::TestSectionDto> TestPlayerController::sectionOf(int index) const
{
    const auto& all = questions();
    if (index < 0 || index >= int(all.size())) return std::nullopt;
    const auto position = all[std::size_t(index)].position;
    if (!position) return std::nullopt;
    for (const auto& section : sections()) {
        // A section without both ends covers nothing.
        if (!section.firstPosition || !section.lastPosition) continue;
        if (*section.firstPosition <= *position && *position <= *section.lastPosition) return section;
    }
    return std::nullopt;
}

std::optional<qm::api::TestSectionDto> TestPlayerController::sectionStartingAt(int index) const
{
    const auto& all = questions();
    if (index < 0 || index >= int(all.size())) return std::nullopt;
    const auto position = all[std::size_t(index)].position;
    if (!position) return std::nullopt;
    for (const auto& section : sections())
        if (section.firstPosition == position) return section;
    return std::nullopt;
}

// ---- passages ------------------------------------------------------------------------------------

bool TestPlayerController::startsPassageGroup(int index) const
{
    const auto& all = questions();
    if (index < 0 || index >= int(all.size())) return false;
    const auto& stimulus = all[std::size_t(index)].stimulusId;
    if (!stimulus) return false;
    if (index == 0) return true;
    return all[std::size_t(index - 1)].stimulusId != stimulus;
}

int TestPlayerController::passageGroupSize(int index) const
{
    const auto& all = questions();
    if (index < 0 || index >= int(all.size())) return 0;
    const auto& stimulus = all[std::size_t(index)].stimulusId;
    if (!stimulus) return 0;
    return int(std::count_if(all.begin(), all.end(),
                             [&](const qm::api::AttemptQuestionDto& q) { return q.stimulusId == stimulus; }));
}

std::pair<int, int> TestPlayerController::passageRange(const QString& stimulusId) const
{
    const auto& all = questions();
    int first = -1;
    int last = -1;
    for (int i = 0; i < int(all.size()); ++i) {
        if (all[std::size_t(i)].stimulusId != stimulusId) continue;
        if (first < 0) first = i;
        last = i;
    }
    return {first, last};
}

std::optional<qm::api::AttemptQuestionDto>
TestPlayerController::passageSource(const QString& stimulusId) const
{
    for (const auto& question : questions())
        if (question.stimulusId == stimulusId) return question;
    return std::nullopt;
}

std::optional<QString> TestPlayerController::passageDetail(const QString& stimulusId) const
{
    const auto& all = questions();
    const bool cloze = std::any_of(all.begin(), all.end(), [&](const qm::api::AttemptQuestionDto& q) {
        return q.stimulusId == stimulusId && q.clozeGap.has_value();
    });
    if (!cloze) return std::nullopt;
    const auto [first, last] = passageRange(stimulusId);
    return ClozeGaps::questionRange(first + 1, last + 1);
}

std::optional<int> TestPlayerController::highlightedGap(const QString& stimulusId) const
{
    const auto question = currentQuestion();
    if (!question || question->stimulusId != stimulusId) return std::nullopt;
    if (!question->clozeGap) return std::nullopt;
    return int(*question->clozeGap);
}

bool TestPlayerController::isPassageExpanded(const QString& stimulusId) const
{
    return passageExpanded().value(stimulusId, true);
}

bool TestPlayerController::togglePassage(const QString& stimulusId)
{
    auto expanded = passageExpanded.peek();
    const bool open = !expanded.value(stimulusId, true);
    expanded.insert(stimulusId, open);
    passageExpanded.set(std::move(expanded));
    return open;
}

void TestPlayerController::showPassage(const QString& stimulusId)
{
    auto expanded = passageExpanded.peek();
    expanded.insert(stimulusId, true);
    passageExpanded.set(std::move(expanded));
    visiblePassageId.set(stimulusId);
}

void TestPlayerController::onVisibleQuestionsChanged(const std::vector<int>& indices)
{
    if (_jumpHoldsPassage) return;
    const auto& all = questions.peek();
    std::vector<QString> seen;
    for (const int index : indices) {
        if (index < 0 || index >= int(all.size())) continue;
        const auto& stimulus = all[std::size_t(index)].stimulusId;
        if (stimulus) seen.push_back(*stimulus);
    }
    const auto shown = visiblePassageId.peek();
    if (shown && std::find(seen.begin(), seen.end(), *shown) != seen.end()) return;
    visiblePassageId.set(seen.empty() ? std::nullopt : std::optional<QString>(seen.front()));
}

// ---- flash play ----------------------------------------------------------------------------------

bool TestPlayerController::isMarked(const QString& questionId) const { return marks().contains(questionId); }

Job<std::optional<QString>> TestPlayerController::keptChoice(QString questionId,
                                                             std::optional<QString> fallback)
{
    // The attempt service has taken the server's copy into the row: show that one.
    std::optional<QString> choice = fallback;
    try {
        auto read = _deps.attempts->localAnswersFor(attemptId);
        const std::vector<LocalAnswer> rows = co_await std::move(read);
        for (const LocalAnswer& row : rows)
            if (row.questionId == questionId && row.synced) choice = row.selectedOptionId;
    } catch (...) {
        choice = fallback;
    }
    co_return choice;
}

Job<> TestPlayerController::selectFlashOption(QString questionId, QString optionId)
{
    if (inputsLocked.peek() || isMarked(questionId) || _flashSaving.contains(questionId)) co_return;
    _flashSaving.insert(questionId);
    const std::optional<QString> previous = selectedOptions.peek().value(questionId);
    setChoice(questionId, optionId);
    setSync(questionId, SyncStatus::syncing);
    FlashAnswer answer;
    std::exception_ptr failure;
    try {
        auto save = _deps.attempts->saveFlashAnswer(attemptId, previous, questionId, optionId);
        answer = co_await std::move(save);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        _flashSaving.remove(questionId);
        setSync(questionId, SyncStatus::pendingRetry);
        if (isAnswerNotStored(failure)) {
            saveError.set(messageOf(failure));
            co_return;
        }
        std::rethrow_exception(failure);
    }
    saveError.set(std::nullopt);
    setFlashSync(questionId, answer);
    if (answer.kept) {
        auto kept = keptChoice(questionId, previous);
        const std::optional<QString> choice = co_await std::move(kept);
        setChoice(questionId, choice);
        setMark(questionId, std::nullopt);
    } else if (answer.correct) {
        setMark(questionId, *answer.correct);
    }
    _flashSaving.remove(questionId);
}

void TestPlayerController::chooseFlashOption(const QString& questionId, const QString& optionId)
{
    if (inputsLocked.peek() || isMarked(questionId)) return;
    if (_deps.reactions) _deps.reactions->answering();
    setChoice(questionId, optionId);
}

void TestPlayerController::go()
{
    if (!canGo.peek()) return;
    const auto question = currentQuestion.peek();
    if (!question) return;
    const QString questionId = question->questionId.value_or(QString());
    const std::optional<QString> pick = selectedOptions.peek().value(questionId);
    if (!pick) {
        advance();
        return;
    }
    going.set(true); // at once: a second Go finds canGo closed
    setSync(questionId, SyncStatus::syncing);
    launch(runGo(questionId, *pick), lcPlayer(), QStringLiteral("save the go answer"));
}

Job<> TestPlayerController::runGo(QString questionId, QString pick)
{
    FlashAnswer answer;
    std::exception_ptr failure;
    try {
        auto save =
            _deps.attempts->saveFlashAnswer(attemptId, _savedOptions.value(questionId), questionId, pick);
        answer = co_await std::move(save);
    } catch (...) {
        failure = std::current_exception();
    }
    going.set(false);
    if (failure) {
        setSync(questionId, SyncStatus::pendingRetry);
        if (isAnswerNotStored(failure)) {
            saveError.set(messageOf(failure));
            co_return;
        }
        std::rethrow_exception(failure);
    }
    saveError.set(std::nullopt);
    setFlashSync(questionId, answer);
    if (answer.kept) {
        going.set(true); // the read-back is short; the choices stay closed meanwhile
        auto kept = keptChoice(questionId, _savedOptions.value(questionId));
        const std::optional<QString> choice = co_await std::move(kept);
        going.set(false);
        setChoice(questionId, choice);
        setMark(questionId, std::nullopt);
        advance();
        co_return;
    }
    if (!answer.correct) {
        advance();
        co_return;
    }
    setMark(questionId, *answer.correct);
    if (_deps.reactions) _deps.reactions->answered(*answer.correct);
    verdict.set(*answer.correct);
    QPointer<TestPlayerController> self(this);
    _verdictTimer = clock().start(verdictShownFor, [self] {
        if (self) self->finishVerdict();
    });
}

void TestPlayerController::finishVerdict()
{
    verdict.set(std::nullopt);
    advance();
}

void TestPlayerController::advance()
{
    const int count = int(questions.peek().size());
    if (currentIndex.peek() < count - 1) {
        goTo(currentIndex.peek() + 1);
        return;
    }
    finishing.set(true);
    submit();
}

void TestPlayerController::resumeGoFlow()
{
    const auto& all = questions.peek();
    if (all.empty()) return;
    for (int i = 0; i < int(all.size()); ++i) {
        if (!isAnswered(all[std::size_t(i)].questionId.value_or(QString()))) {
            currentIndex.set(i);
            return;
        }
    }
    // Every question has an answer: hand in. The hand-in replays what is unsent first and goes
    // ahead only once every answer is on the server (else it says how many are not).
    currentIndex.set(int(all.size()) - 1);
    finishing.set(true);
    submit();
}

void TestPlayerController::leave()
{
    if (going.peek() || submitting.peek()) return;
    _verdictTimer.cancel();
    verdict.set(std::nullopt);
    if ((finishing.peek() && error.peek()) || syncStatus.peek().isEmpty()) {
        if (_deps.backOr)
            _deps.backOr(Routes::flash);
        else
            NavigationService::instance().backOr(Routes::flash);
        return;
    }
    finishing.set(true);
    submit();
}

} // namespace qm
