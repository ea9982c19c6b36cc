#include "app/core/attempts/attempt_service.h"

#include "app/core/cache/http_cache_handler.h"
#include "app/core/cache/network_status_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/session/server_clock.h"
#include "platform/state/failure_text.h"
#include "quillmere_api_client/src/json_codec.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace qm {

// Removes a key from a set when the coroutine that holds it ends, however it ends (outside the
// anonymous namespace: a coroutine frame holds it).
class AttemptInFlightMark
{
public:
    AttemptInFlightMark(QSet<QString>& set, QString key) : _set(set), _key(std::move(key))
    {
        _set.insert(_key);
    }
    ~AttemptInFlightMark() { _set.remove(_key); }
    AttemptInFlightMark(const AttemptInFlightMark&) = delete;
    AttemptInFlightMark& operator=(const AttemptInFlightMark&) = delete;

private:
    QSet<QString>& _set;
    QString _key;
};

// Counts a call from its start until its coroutine ends, however it ends (outside the anonymous
// namespace for the same reason).
class AttemptCallMark
{
public:
    explicit AttemptCallMark(int& running) : _running(running) { ++_running; }
    ~AttemptCallMark() { --_running; }
    AttemptCallMark(const AttemptCallMark&) = delete;
    AttemptCallMark& operator=(const AttemptCallMark&) = delete;

private:
    int& _running;
};

namespace {

Q_LOGGING_CATEGORY(lcAttempts, "AttemptService", QtWarningMsg)

// Log records are written outside the coroutines (their frames must not hold the category).
void warnAttempts(const QString& message, const QString& detail)
{
    qCWarning(lcAttempts).noquote() << message << detail;
}

const QString kAnswerFinal = QStringLiteral("ANSWER_FINAL");
const QString kTimeUp = QStringLiteral("TIME_UP");

bool isBlank(const std::optional<QString>& text) { return !text || text->isEmpty(); }

// A refusal by the server itself (an answer with a 4xx status), as opposed to no answer.
bool isRefusal(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& error) {
        const std::optional<int> status = error.statusCode();
        return status && *status >= 400 && *status < 500;
    } catch (...) {
        return false;
    }
}

// A refusal that sending the same answer again cannot change: a 4xx answer, except an expired
// session (401), a request time-out (408) and too many requests (429), which a later send may
// get through. "ANSWER_FINAL" and "TIME_UP" are told apart before this is asked.
bool isFinalRefusal(std::exception_ptr failure)
{
    const std::optional<int> status = ApiErrorMapper::httpStatusOf(failure);
    if (!status || *status < 400 || *status >= 500) return false;
    return *status != 401 && *status != 408 && *status != 429;
}

// The server's sentence for a refused answer; the client's own when it gave none.
QString refusalSentence(const ApiError& error)
{
    if (error.status && error.message != ApiError::genericMessage) return error.message;
    return QStringLiteral("The server did not accept this answer.");
}

qm::api::ApiException unreadableResult(const qm::api::ApiRequest& request, const qm::api::RawResponse& raw,
                                       const QString& what)
{
    return qm::api::ApiException(qm::api::ApiExceptionKind::Unknown, request, what, raw);
}

} // namespace

AttemptTimeUpException::AttemptTimeUpException(QString attemptId, int droppedAnswers)
    : std::runtime_error(QStringLiteral("AttemptTimeUpException(%1)").arg(attemptId).toStdString()),
                         _attemptId(std::move(attemptId)), _droppedAnswers(droppedAnswers)
{}

QString AttemptTimeUpException::text() const
{
    return QStringLiteral("AttemptTimeUpException(%1)").arg(_attemptId);
}

AnswerNotStoredError::AnswerNotStoredError(QString cause)
    : std::runtime_error(sentence.toStdString()), _cause(std::move(cause))
{}

namespace {

QString unsentAnswersCount(int count)
{
    if (count == 1) return QStringLiteral("1 answer is not saved yet");
    return QStringLiteral("%1 answers are not saved yet").arg(count);
}

} // namespace

UnsentAnswersError::UnsentAnswersError(int count)
    : std::runtime_error(unsentAnswersCount(count).toStdString()), _count(count)
{}

QString UnsentAnswersError::message() const
{
    return unsentAnswersCount(_count) + QStringLiteral(". Check your connection and try again.");
}

AttemptService::AttemptService(std::shared_ptr<qm::api::AttemptsApi> api,
                               std::shared_ptr<AppDatabase> database,
                               std::shared_ptr<qm::api::Transport> transport)
    : AttemptService(std::move(api), std::move(database), std::move(transport), Options{})
{}

AttemptService::AttemptService(std::shared_ptr<qm::api::AttemptsApi> api,
                               std::shared_ptr<AppDatabase> database,
                               std::shared_ptr<qm::api::Transport> transport, Options options)
    : _api(std::move(api)),
      _store(std::move(database)),
      _transport(std::move(transport)),
      _networkStatus(std::move(options.networkStatus)),
      _serverClock(std::move(options.serverClock)),
      _clock(options.clock)
{
    if (_networkStatus) {
        _networkWatch = _networkStatus->servingSavedCopy().subscribe([this](const bool& offline) {
            if (!offline) replayWaiting();
        });
    }
}

AttemptService::~AttemptService()
{
    if (_networkWatch) _networkWatch();
    for (const auto& waiting : std::as_const(_waiting))
        waiting->timer.cancel();
}

QString AttemptService::keyOf(const QString& attemptId, const QString& questionId)
{
    return attemptId + QLatin1Char('/') + questionId;
}

std::shared_ptr<AttemptService::Lane> AttemptService::laneFor(const QString& attemptId,
                                                              const QString& questionId)
{
    auto& lane = _lanes[keyOf(attemptId, questionId)];
    if (!lane) lane = std::make_shared<Lane>();
    return lane;
}

// ---- Reading and mirroring attempts ----------------------------------------------------------

QCoro::Task<> AttemptService::mirrorAttempt(qm::api::AttemptDetail detail)
{
    if (!detail.id) co_return;
    LocalAttempt row;
    row.id = *detail.id;
    row.testId = detail.testId.value_or(QString());
    row.spaceId = detail.spaceId.value_or(QString());
    row.status =
        detail.status ? QString::fromLatin1(qm::api::wireName(*detail.status)) : AttemptStore::inProgress;
    row.timeLimitSeconds = detail.timeLimitSeconds;
    row.startedAt = detail.startedAt ? detail.startedAt->toQDateTime() : clock().now();
    co_await _store.mirrorAttempt(std::move(row));
}

QCoro::Task<AttemptService::AttemptRead> AttemptService::readAttempt(QString attemptId, CachePolicy policy)
{
    auto self = shared_from_this();
    auto call = _api->apiV1AttemptsAttemptIdGet(attemptId, withCachePolicy(policy));
    const auto answer = co_await std::move(call);
    AttemptRead read;
    read.detail = requiredBody(answer, "attempt");
    read.fromServer = !answer.raw.extra.value(HttpCacheExtra::fromCache).toBool();
    if (read.fromServer) {
        // A saved copy may be older than the server's own state: only the server's answer is
        // mirrored, and only it may teach the clock (the countdown follows the server).
        co_await mirrorAttempt(read.detail);
        if (_serverClock && read.detail.serverNow) _serverClock->learn(read.detail.serverNow->toQDateTime());
    }
    co_return read;
}

QCoro::Task<qm::api::AttemptDetail> AttemptService::getAttempt(QString attemptId, CachePolicy policy)
{
    auto task = readAttempt(std::move(attemptId), policy);
    AttemptRead read = co_await std::move(task);
    co_return read.detail;
}

QCoro::Task<qm::api::AttemptDetail> AttemptService::startOrResumeAttempt(QString testId)
{
    auto self = shared_from_this();
    qm::api::StartAttemptRequest body;
    body.testId = testId;
    auto call = _api->apiV1AttemptsPost(body);
    const auto answer = co_await std::move(call);
    qm::api::AttemptDetail detail = requiredBody(answer, "attempt");
    co_await mirrorAttempt(detail);
    if (detail.id && detail.questions) {
        std::vector<ServerAnswer> answers;
        for (const auto& question : *detail.questions) {
            if (!question.questionId) continue;
            if (!question.selectedOptionId && isBlank(question.responseText)) continue;
            answers.push_back({*question.questionId, question.selectedOptionId, question.responseText});
        }
        // Rows the device already holds stay as they are: a device answer newer than the
        // server's is never overwritten here.
        if (!answers.empty()) co_await _store.seedFromServer(*detail.id, std::move(answers), clock().now());
    }
    co_return detail;
}

// ---- Local rows ------------------------------------------------------------------------------

QCoro::Task<> AttemptService::writeLocal(QString attemptId, QString questionId,
                                         std::optional<QString> selectedOptionId,
                                         std::optional<QString> responseText, bool synced)
{
    return _store.writeAnswer(std::move(attemptId), std::move(questionId), std::move(selectedOptionId),
                              std::move(responseText), synced, clock().now());
}

QCoro::Task<std::vector<LocalAnswer>> AttemptService::localAnswersFor(QString attemptId)
{
    return _store.answers(std::move(attemptId));
}

QCoro::Task<int> AttemptService::unsentCount(QString attemptId)
{
    return _store.unsentCount(std::move(attemptId));
}

QCoro::Task<int> AttemptService::dropUnsent(QString attemptId)
{
    auto self = shared_from_this();
    const int dropped = co_await _store.dropUnsent(attemptId);
    _dropped[attemptId] += dropped;
    _timedUp.insert(attemptId);
    if (const auto waiting = _waiting.take(attemptId)) waiting->timer.cancel();
    co_return dropped;
}

// ---- Sending ---------------------------------------------------------------------------------

QCoro::Task<AttemptService::Sync> AttemptService::syncOne(QString attemptId, QString questionId,
                                                          std::optional<QString> selectedOptionId,
                                                          std::optional<QString> responseText,
                                                          bool flashVerdict, std::optional<bool>* correct,
                                                          QString* refusal)
{
    qm::api::SaveAnswerRequest body;
    body.questionId = questionId;
    body.selectedOptionId = std::move(selectedOptionId);
    body.responseText = std::move(responseText);
    std::exception_ptr failure;
    try {
        auto call = _api->apiV1AttemptsAttemptIdAnswersPut(attemptId, body, flashVerdict);
        const auto answer = co_await std::move(call);
        if (correct && answer.value) *correct = answer.value->correct;
        co_return Sync::saved;
    } catch (...) {
        failure = std::current_exception();
    }
    const ApiError error = ApiErrorMapper::map(failure);
    if (error.code == kAnswerFinal) co_return Sync::kept;
    if (error.code == kTimeUp) co_return Sync::timeUp;
    if (isFinalRefusal(failure)) {
        warnAttempts("Answer refused attempt=" + attemptId + " question=" + questionId +
                         "; kept on the device, not sent again.",
                     ApiErrorMapper::logSummary(failure));
        if (refusal) *refusal = refusalSentence(error);
        co_return Sync::refused;
    }
    warnAttempts("Autosave failed for attempt=" + attemptId + " question=" + questionId + "; will retry.",
                 ApiErrorMapper::logSummary(failure));
    co_return Sync::failed;
}

QCoro::Task<QSet<QString>> AttemptService::adoptKept(QString attemptId, QSet<QString> questionIds)
{
    auto self = shared_from_this();
    QSet<QString> adopted;
    std::optional<qm::api::AttemptDetail> server;
    try {
        auto read = getAttempt(attemptId, CachePolicy::refresh);
        server = co_await std::move(read);
    } catch (...) {
        warnAttempts("Could not read back the answers attempt=" + attemptId + " kept; will retry.",
                     failureText(std::current_exception()));
        co_return adopted;
    }
    if (!server->questions) co_return adopted;
    for (const auto& question : *server->questions) {
        if (!question.questionId || !questionIds.contains(*question.questionId)) continue;
        co_await writeLocal(attemptId, *question.questionId, question.selectedOptionId, question.responseText,
                            true);
        adopted.insert(*question.questionId);
    }
    co_return adopted;
}

// Sends the row as it is now (read back just before the send) and settles it.
QCoro::Task<AttemptService::Sync> AttemptService::sendLatest(QString attemptId, QString questionId,
                                                             QString* refusal, bool adoptNow)
{
    auto self = shared_from_this();
    std::optional<LocalAnswer> row;
    try {
        auto read = _store.answer(attemptId, questionId);
        row = co_await std::move(read);
    } catch (...) {
        warnAttempts("Could not read the answer attempt=" + attemptId + " question=" + questionId +
                         "; will retry.",
                     failureText(std::current_exception()));
        co_return Sync::failed;
    }
    // No row: dropped when the time ran out. A synced row: the server already holds it.
    if (!row) co_return _timedUp.contains(attemptId) ? Sync::timeUp : Sync::saved;
    if (row->synced) co_return Sync::saved;
    if (row->refusal) {
        if (refusal) *refusal = *row->refusal;
        co_return Sync::refused;
    }

    QString refused;
    auto send = syncOne(attemptId, questionId, row->selectedOptionId, row->responseText, false, nullptr,
                        &refused);
    const Sync sync = co_await std::move(send);
    switch (sync) {
    case Sync::saved: {
        // Compare-and-set: when the row changed while the send was out, the newer value is still
        // unsynced and the lane sends it next.
        try {
            auto mark = _store.markSyncedIf(attemptId, questionId, row->selectedOptionId, row->responseText);
            co_await std::move(mark);
        } catch (...) {
            warnAttempts("Could not mark the answer sent attempt=" + attemptId + " question=" + questionId +
                             "; will retry.",
                         failureText(std::current_exception()));
            co_return Sync::failed;
        }
        co_return Sync::saved;
    }
    case Sync::kept: {
        if (!adoptNow) co_return Sync::kept; // the replay reads it back with the others
        QSet<QString> ids{questionId};
        auto adopt = adoptKept(attemptId, ids);
        const QSet<QString> adopted = co_await std::move(adopt);
        co_return adopted.contains(questionId) ? Sync::kept : Sync::failed;
    }
    case Sync::timeUp: {
        auto drop = dropUnsent(attemptId);
        co_await std::move(drop);
        co_return Sync::timeUp;
    }
    case Sync::refused: {
        // Compare-and-set as above: a newer value written meanwhile is sent next, not refused.
        bool marked = false;
        try {
            auto mark = _store.markRefusedIf(attemptId, questionId, row->selectedOptionId, row->responseText,
                                             refused);
            marked = co_await std::move(mark);
        } catch (...) {
            warnAttempts("Could not note the refused answer attempt=" + attemptId + " question=" + questionId +
                             "; will retry.",
                         failureText(std::current_exception()));
            co_return Sync::failed;
        }
        if (!marked) co_return Sync::failed;
        if (refusal) *refusal = refused;
        co_return Sync::refused;
    }
    case Sync::failed:
        break;
    }
    co_return Sync::failed;
}

QCoro::Task<AttemptService::Sync> AttemptService::drainLane(QString attemptId, QString questionId,
                                                            std::shared_ptr<Lane> lane)
{
    auto self = shared_from_this();
    Sync result = lane->last;
    while (lane->sent < lane->changed) {
        const quint64 covering = lane->changed;
        QString refusal;
        const bool adoptLater = lane->adoptLater;
        auto send = sendLatest(attemptId, questionId, &refusal, !adoptLater);
        result = co_await std::move(send);
        lane->sent = std::max(lane->sent, covering);
        lane->last = result;
        lane->refusal = refusal;
        lane->keptUnread = adoptLater && result == Sync::kept;
        if (result == Sync::timeUp) {
            lane->sent = lane->changed; // the server takes nothing more for this attempt
            break;
        }
    }
    // A kept answer left for the replay's read-back is settled there, which also says whether
    // more may go now.
    if (result == Sync::failed)
        noteWaiting(attemptId);
    else if (result != Sync::timeUp && !lane->keptUnread)
        noteSent(attemptId); // the server answers: what else waits may go now
    co_return result;
}

QCoro::Task<bool> AttemptService::saveAnswerLocally(QString attemptId, QString questionId,
                                                    std::optional<QString> selectedOptionId,
                                                    std::optional<QString> responseText)
{
    auto save = saveAnswer(std::move(attemptId), std::move(questionId), std::move(selectedOptionId),
                           std::move(responseText));
    const AnswerSave saved = co_await std::move(save);
    co_return saved.onServer;
}

QCoro::Task<AnswerSave> AttemptService::saveAnswer(QString attemptId, QString questionId,
                                                   std::optional<QString> selectedOptionId,
                                                   std::optional<QString> responseText)
{
    auto self = shared_from_this();
    AttemptCallMark running(_callsRunning);
    const auto lane = laneFor(attemptId, questionId);
    std::exception_ptr writeFailure;
    try {
        auto write =
            writeLocal(attemptId, questionId, std::move(selectedOptionId), std::move(responseText), false);
        co_await std::move(write);
    } catch (...) {
        writeFailure = std::current_exception();
    }
    if (writeFailure) {
        const QString cause = failureText(writeFailure);
        warnAttempts("Could not store the answer attempt=" + attemptId + " question=" + questionId, cause);
        throw AnswerNotStoredError(cause);
    }
    const quint64 mine = ++lane->changed;
    while (lane->sent < mine) {
        std::function<QCoro::Task<Sync>()> start = [this, attemptId, questionId, lane] {
            return drainLane(attemptId, questionId, lane);
        };
        auto run = lane->drain.run(std::move(start));
        co_await std::move(run);
    }
    AnswerSave outcome;
    switch (lane->last) {
    case Sync::saved:
    case Sync::kept:
        outcome.onServer = true;
        break;
    case Sync::timeUp:
        throw AttemptTimeUpException(attemptId, _dropped.value(attemptId));
    case Sync::refused:
        outcome.refusal = lane->refusal;
        break;
    case Sync::failed:
        break;
    }
    co_return outcome;
}

// ---- Replay ----------------------------------------------------------------------------------

QCoro::Task<int> AttemptService::runReplay(QString attemptId)
{
    auto self = shared_from_this();
    AttemptCallMark running(_callsRunning);
    auto read = _store.answers(attemptId, /*unsyncedOnly=*/true);
    const std::vector<LocalAnswer> rows = co_await std::move(read);
    int unsent = 0;
    QSet<QString> kept; // made final by the server: read back together once the rows are sent
    for (const LocalAnswer& row : rows) {
        if (_inFlight.contains(keyOf(attemptId, row.questionId))) {
            ++unsent;
            continue;
        }
        const auto lane = laneFor(attemptId, row.questionId);
        // A save of this question is under way: it sends the newest row itself.
        if (lane->busy()) {
            ++unsent;
            continue;
        }
        const quint64 mine = ++lane->changed; // "send what the row holds now"
        lane->adoptLater = true;
        while (lane->sent < mine) {
            const QString questionId = row.questionId;
            std::function<QCoro::Task<Sync>()> start = [this, attemptId, questionId, lane] {
                return drainLane(attemptId, questionId, lane);
            };
            auto run = lane->drain.run(std::move(start));
            co_await std::move(run);
        }
        lane->adoptLater = false;
        if (lane->last == Sync::timeUp) co_return 0;
        if (lane->last == Sync::failed) ++unsent;
        if (lane->last == Sync::kept && lane->keptUnread) {
            lane->keptUnread = false;
            kept.insert(row.questionId);
        }
    }
    if (!kept.isEmpty()) {
        auto adopt = adoptKept(attemptId, kept);
        const QSet<QString> adopted = co_await std::move(adopt);
        const int left = int((kept - adopted).size());
        unsent += left;
        if (left > 0)
            noteWaiting(attemptId); // not read back: sent again on the next round
        else
            noteSent(attemptId);
    }
    co_return unsent;
}

QCoro::Task<int> AttemptService::replayUnsyncedAnswers(QString attemptId)
{
    auto& flight = _replays[attemptId];
    if (!flight) flight = std::make_shared<SharedTask<int>>();
    const auto keep = flight;
    std::function<QCoro::Task<int>()> start = [this, attemptId] { return runReplay(attemptId); };
    auto run = keep->run(std::move(start));
    const int unsent = co_await std::move(run);
    co_return unsent;
}

QCoro::Task<int> AttemptService::replayEveryAttempt()
{
    auto self = shared_from_this();
    auto read = _store.attemptsWithUnsent();
    const std::vector<QString> attempts = co_await std::move(read);
    int unsent = 0;
    for (const QString& attemptId : attempts) {
        auto replay = replayUnsyncedAnswers(attemptId);
        unsent += co_await std::move(replay);
    }
    co_return unsent;
}

// ---- Automatic sends -------------------------------------------------------------------------

void AttemptService::noteWaiting(const QString& attemptId)
{
    if (_timedUp.contains(attemptId) || _handedIn.contains(attemptId)) return;
    auto& waiting = _waiting[attemptId];
    if (!waiting) waiting = std::make_shared<AutoSend>();
    ++waiting->noted;
    scheduleRetry(attemptId);
}

void AttemptService::noteSent(const QString& attemptId)
{
    // The server takes this attempt's answers again: what of it waits goes out now, and its next
    // wait starts short.
    const auto waiting = _waiting.value(attemptId);
    if (!waiting) return;
    waiting->delay = firstRetryDelay;
    // On the next turn of the event loop, once the send that succeeded has left its lane.
    std::weak_ptr<AttemptService> weak = weak_from_this();
    QTimer::singleShot(0, [weak, attemptId] {
        if (const auto self = weak.lock()) self->replayWaiting(attemptId);
    });
}

bool AttemptService::retryScheduled() const
{
    for (const auto& waiting : _waiting)
        if (waiting->timer.pending()) return true;
    return false;
}

bool AttemptService::sendsUnderWay() const
{
    if (_callsRunning > 0 || !_inFlight.isEmpty()) return true;
    for (const auto& lane : _lanes)
        if (lane->busy()) return true;
    return false;
}

bool AttemptService::retryScheduled(const QString& attemptId) const
{
    const auto waiting = _waiting.value(attemptId);
    return waiting && waiting->timer.pending();
}

void AttemptService::stopAutomaticSends()
{
    for (const auto& waiting : std::as_const(_waiting))
        waiting->timer.cancel();
    _waiting.clear();
    _dropped.clear();
    _timedUp.clear();
    _handedIn.clear();
}

void AttemptService::scheduleRetry(const QString& attemptId)
{
    const auto waiting = _waiting.value(attemptId);
    if (!waiting || waiting->timer.pending() || waiting->replaying) return;
    std::weak_ptr<AttemptService> weak = weak_from_this();
    std::weak_ptr<AutoSend> weakWaiting = waiting;
    waiting->timer = clock().start(waiting->delay, [weak, weakWaiting, attemptId] {
        const auto self = weak.lock();
        const auto waiting = weakWaiting.lock();
        if (!self || !waiting) return;
        waiting->delay = std::min(waiting->delay * 2, longestRetryDelay);
        self->replayWaiting(attemptId);
    });
}

void AttemptService::replayWaiting()
{
    for (const QString& attemptId : _waiting.keys())
        replayWaiting(attemptId);
}

void AttemptService::replayWaiting(const QString& attemptId)
{
    const auto waiting = _waiting.value(attemptId);
    // One automatic replay per attempt at a time; each attempt's runs on its own.
    if (!waiting || waiting->replaying) return;
    waiting->replaying = true;
    waiting->timer.cancel();
    detach(replayWaitingRun(weak_from_this(), attemptId), lcAttempts(),
           QStringLiteral("send the waiting answers"));
}

QCoro::Task<> AttemptService::replayWaitingRun(std::weak_ptr<AttemptService> weak, QString attemptId)
{
    int left = 1;
    quint64 noted = 0;
    {
        auto self = weak.lock();
        if (!self) co_return;
        if (const auto waiting = self->_waiting.value(attemptId)) noted = waiting->noted;
        try {
            auto replay = self->replayUnsyncedAnswers(attemptId);
            left = co_await std::move(replay);
        } catch (...) {
            warnAttempts("Replay failed attempt=" + attemptId, failureText(std::current_exception()));
        }
    }
    auto self = weak.lock();
    if (!self) co_return;
    const auto waiting = self->_waiting.value(attemptId);
    if (!waiting) co_return; // handed in, timed up or signed out meanwhile
    waiting->replaying = false;
    // A send that failed while the replay ran may not be in its count: that one waits on.
    if (left == 0 && waiting->noted == noted) {
        waiting->timer.cancel();
        self->_waiting.remove(attemptId);
    } else {
        self->scheduleRetry(attemptId);
    }
}

// ---- Hand-in ---------------------------------------------------------------------------------

// Sends every unsent answer of the attempt for a hand-in and gives how many are still unsent.
// A question whose send is under way is not waited for first: that send may hang on a cut
// connection until it times out, so the newest value goes out again at once (a lane's
// compare-and-set keeps the row right whichever answer comes back first). Only when that fresh
// send fails too does the hand-in wait for the first one, at most handInSaveWait.
QCoro::Task<int> AttemptService::carryUnsent(QString attemptId)
{
    auto self = shared_from_this();
    AttemptCallMark running(_callsRunning);
    auto read = _store.answers(attemptId, /*unsyncedOnly=*/true);
    const std::vector<LocalAnswer> rows = co_await std::move(read);
    int unsent = 0;
    for (const LocalAnswer& row : rows) {
        const QString questionId = row.questionId;
        const auto lane = laneFor(attemptId, questionId);
        Sync sync = Sync::failed;
        if (lane->busy() || _inFlight.contains(keyOf(attemptId, questionId))) {
            auto send = sendLatest(attemptId, questionId, nullptr);
            sync = co_await std::move(send);
            if (sync == Sync::failed && lane->drain.running()) {
                std::function<QCoro::Task<Sync>()> join = [this, attemptId, questionId, lane] {
                    return drainLane(attemptId, questionId, lane);
                };
                bool finished = true;
                try {
                    auto waited = withTimeout(lane->drain.run(std::move(join)), handInSaveWait, clock());
                    co_await std::move(waited);
                } catch (const TimeoutError&) {
                    finished = false;
                }
                if (finished && lane->sent >= lane->changed) sync = lane->last;
            }
        } else {
            const quint64 mine = ++lane->changed;
            while (lane->sent < mine) {
                std::function<QCoro::Task<Sync>()> start = [this, attemptId, questionId, lane] {
                    return drainLane(attemptId, questionId, lane);
                };
                auto run = lane->drain.run(std::move(start));
                co_await std::move(run);
            }
            sync = lane->last;
        }
        if (sync == Sync::timeUp) co_return 0;
        if (sync == Sync::failed) ++unsent;
    }
    co_return unsent;
}

QCoro::Task<qm::api::ScoreDto> AttemptService::postHandIn(QString attemptId)
{
    auto self = shared_from_this();
    std::exception_ptr failure;
    std::optional<qm::api::ScoreDto> score;
    try {
        auto call = _api->apiV1AttemptsAttemptIdSubmitPost(attemptId);
        const auto answer = co_await std::move(call);
        score = requiredBody(answer, "result");
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The server refused: perhaps the attempt was handed in already (an earlier hand-in whose
        // answer was lost, the time-up hand-in of the server, another device). Its own state
        // decides; the result is then read instead of reporting a failure.
        if (!isRefusal(failure)) std::rethrow_exception(failure);
        bool alreadyIn = false;
        try {
            auto read = getAttempt(attemptId, CachePolicy::refresh);
            const qm::api::AttemptDetail detail = co_await std::move(read);
            alreadyIn = detail.status == qm::api::AttemptDetailStatusEnum::SUBMITTED;
        } catch (...) {
            alreadyIn = false;
        }
        if (!alreadyIn) std::rethrow_exception(failure);
        auto result = getResult(attemptId);
        const AttemptResult read = co_await std::move(result);
        score = read.score;
    }
    try {
        auto mark = _store.setStatus(attemptId, AttemptStore::submitted);
        co_await std::move(mark);
    } catch (...) {
        // The server has the hand-in; the device copy only says so later (next read mirrors it).
        warnAttempts("Could not mark the attempt handed in attempt=" + attemptId,
                     failureText(std::current_exception()));
    }
    _handedIn.insert(attemptId);
    if (const auto waiting = _waiting.take(attemptId)) waiting->timer.cancel();
    co_return *score;
}

QCoro::Task<qm::api::ScoreDto> AttemptService::runHandIn(QString attemptId)
{
    auto self = shared_from_this();
    auto carry = carryUnsent(attemptId);
    const int unsent = co_await std::move(carry);
    // After "TIME_UP" the server takes no answer any more: the hand-in goes ahead.
    if (unsent > 0 && !_timedUp.contains(attemptId)) throw UnsentAnswersError(unsent);
    auto& flight = _posts[attemptId];
    if (!flight) flight = std::make_shared<SharedTask<qm::api::ScoreDto>>();
    const auto keep = flight;
    std::function<QCoro::Task<qm::api::ScoreDto>()> start = [this, attemptId] {
        return postHandIn(attemptId);
    };
    auto post = keep->run(std::move(start));
    const qm::api::ScoreDto score = co_await std::move(post);
    co_return score;
}

QCoro::Task<qm::api::ScoreDto> AttemptService::submitAttempt(QString attemptId)
{
    auto& flight = _handIns[attemptId];
    if (!flight) flight = std::make_shared<SharedTask<qm::api::ScoreDto>>();
    const auto keep = flight;
    std::function<QCoro::Task<qm::api::ScoreDto>()> start = [this, attemptId] {
        return runHandIn(attemptId);
    };
    auto run = keep->run(std::move(start));
    const qm::api::ScoreDto score = co_await std::move(run);
    co_return score;
}

QCoro::Task<TimeUpHandIn> AttemptService::runTimeUpHandIn(QString attemptId)
{
    auto self = shared_from_this();
    try {
        auto carry = carryUnsent(attemptId);
        co_await std::move(carry);
    } catch (...) {
        warnAttempts("Replay before the time-up hand-in failed attempt=" + attemptId,
                     failureText(std::current_exception()));
    }
    auto& flight = _posts[attemptId];
    if (!flight) flight = std::make_shared<SharedTask<qm::api::ScoreDto>>();
    const auto keep = flight;
    std::function<QCoro::Task<qm::api::ScoreDto>()> start = [this, attemptId] {
        return postHandIn(attemptId);
    };
    auto post = keep->run(std::move(start));
    TimeUpHandIn handIn;
    handIn.score = co_await std::move(post);
    int stillUnsent = 0;
    try {
        auto count = _store.unsentCount(attemptId);
        stillUnsent = co_await std::move(count);
    } catch (...) {
        warnAttempts("Could not count the unsent answers attempt=" + attemptId,
                     failureText(std::current_exception()));
    }
    handIn.answersNotSaved = stillUnsent + _dropped.value(attemptId);
    co_return handIn;
}

QCoro::Task<TimeUpHandIn> AttemptService::submitAtTimeUp(QString attemptId)
{
    auto& flight = _timeUpHandIns[attemptId];
    if (!flight) flight = std::make_shared<SharedTask<TimeUpHandIn>>();
    const auto keep = flight;
    std::function<QCoro::Task<TimeUpHandIn>()> start = [this, attemptId] {
        return runTimeUpHandIn(attemptId);
    };
    auto run = keep->run(std::move(start));
    const TimeUpHandIn handIn = co_await std::move(run);
    co_return handIn;
}

std::optional<int> AttemptService::timeUpDropped(const QString& attemptId) const
{
    if (!_timedUp.contains(attemptId)) return std::nullopt;
    return _dropped.value(attemptId);
}

// ---- Flash answers ---------------------------------------------------------------------------

QCoro::Task<FlashAnswer> AttemptService::saveFlashAnswer(QString attemptId,
                                                         std::optional<QString> previousOptionId,
                                                         QString questionId, QString selectedOptionId)
{
    // The server's own copy settles a refused change (below); the option the player fell back
    // on is only what it shows until then.
    Q_UNUSED(previousOptionId);
    auto self = shared_from_this();
    AttemptInFlightMark mark(_inFlight, keyOf(attemptId, questionId));
    std::exception_ptr writeFailure;
    try {
        auto write = writeLocal(attemptId, questionId, selectedOptionId, std::nullopt, false);
        co_await std::move(write);
    } catch (...) {
        writeFailure = std::current_exception();
    }
    if (writeFailure) {
        const QString cause = failureText(writeFailure);
        warnAttempts("Could not store the answer attempt=" + attemptId + " question=" + questionId, cause);
        throw AnswerNotStoredError(cause);
    }
    std::optional<bool> correct;
    QString refusal;
    auto send = syncOne(attemptId, questionId, selectedOptionId, std::nullopt, true, &correct, &refusal);
    const Sync sync = co_await std::move(send);
    FlashAnswer outcome;
    switch (sync) {
    case Sync::saved: {
        outcome.saved = true;
        outcome.correct = correct;
        try {
            auto markSent = _store.markSyncedIf(attemptId, questionId, selectedOptionId, std::nullopt);
            co_await std::move(markSent);
        } catch (...) {
            // The server has it; the row stays unsynced and a replay sends the same value again.
            warnAttempts("Could not mark the answer sent attempt=" + attemptId + " question=" + questionId,
                         failureText(std::current_exception()));
        }
        noteSent(attemptId);
        break;
    }
    case Sync::kept: {
        QSet<QString> ids{questionId};
        auto adopt = adoptKept(attemptId, ids);
        const QSet<QString> adopted = co_await std::move(adopt);
        outcome.kept = true;
        outcome.saved = adopted.contains(questionId);
        if (!outcome.saved) noteWaiting(attemptId);
        break;
    }
    case Sync::timeUp:
        // A flash answer is not handed in by the time running out: it stays on the device, unsent.
        warnAttempts("Autosave failed for attempt=" + attemptId + " question=" + questionId + "; will retry.",
                     QStringLiteral("The server refused the answer: the attempt's time is over (TIME_UP)."));
        break;
    case Sync::refused: {
        bool marked = false;
        try {
            auto markRefused =
                _store.markRefusedIf(attemptId, questionId, selectedOptionId, std::nullopt, refusal);
            marked = co_await std::move(markRefused);
        } catch (...) {
            warnAttempts("Could not note the refused answer attempt=" + attemptId + " question=" + questionId,
                         failureText(std::current_exception()));
        }
        // Not noted (the row changed, or the disk failed): it stays unsent and goes out again.
        if (marked)
            outcome.refusal = refusal;
        else
            noteWaiting(attemptId);
        break;
    }
    case Sync::failed:
        noteWaiting(attemptId);
        break;
    }
    co_return outcome;
}

// ---- Reads -----------------------------------------------------------------------------------

QCoro::Task<AttemptResult> AttemptService::getResult(QString attemptId)
{
    auto self = shared_from_this();
    qm::api::ApiRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/attempts/") +
                                  QString::fromLatin1(QUrl::toPercentEncoding(attemptId)) +
                                  QStringLiteral("/result");
    request.secure = {qm::api::SecurityScheme{}};
    auto send = _transport->send(request);
    const qm::api::RawResponse raw = co_await std::move(send);
    const QByteArray body = raw.body.trimmed().isEmpty() ? QByteArrayLiteral("{}") : raw.body;
    AttemptResult result;
    std::shared_ptr<const rapidjson::Document> document;
    try {
        document = qm::api::parseJsonDocument(body);
        if (!document->IsObject())
            throw unreadableResult(request, raw, QStringLiteral("The result is not an object."));
        result.score = qm::api::fromJson<qm::api::ScoreDto>(*document, document);
    } catch (const qm::api::ApiException&) {
        throw;
    } catch (const std::exception& error) {
        throw unreadableResult(request, raw, QString::fromUtf8(error.what()));
    }
    const auto answers = document->FindMember("answers");
    if (answers != document->MemberEnd() && answers->value.IsArray()) {
        for (const auto& entry : answers->value.GetArray()) {
            if (!entry.IsObject())
                throw unreadableResult(request, raw, QStringLiteral("A result answer is not an object."));
            const auto id = entry.FindMember("questionId");
            const auto status = entry.FindMember("vettingStatus");
            const bool hasId = id != entry.MemberEnd() && !id->value.IsNull();
            const bool hasStatus = status != entry.MemberEnd() && !status->value.IsNull();
            if ((hasId && !id->value.IsString()) || (hasStatus && !status->value.IsString()))
                throw unreadableResult(request, raw,
                                       QStringLiteral("A result answer has a field of the wrong kind."));
            if (!hasId || !hasStatus) continue;
            result.vettingStatusByQuestion.insert(
                QString::fromUtf8(id->value.GetString(), int(id->value.GetStringLength())),
                QString::fromUtf8(status->value.GetString(), int(status->value.GetStringLength())));
        }
    }
    co_return result;
}

QCoro::Task<qm::api::StaffAttemptViewDto> AttemptService::staffView(QString attemptId)
{
    auto call = _api->getAttemptStaffView(std::move(attemptId));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "staff view");
}

QCoro::Task<qm::api::ShareContextDto> AttemptService::getShareContext(QString attemptId)
{
    auto call = _api->apiV1AttemptsAttemptIdShareContextGet(std::move(attemptId));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "share context");
}

QCoro::Task<DecodedPage<qm::api::AttemptSummary>>
AttemptService::listAttempts(std::optional<QString> testId, std::optional<QString> status, qint64 size)
{
    auto call = _api->apiV1AttemptsGet(std::move(testId), std::move(status), qint64(0), size);
    const auto answer = co_await std::move(call);
    co_return envelopePage<qm::api::AttemptSummary>(answer, "attempt page");
}

} // namespace qm
