#pragma once
// AttemptService: every test attempt the student sits. It starts or resumes the attempt, keeps a
// device copy of the attempt and of every answer (AttemptStore), sends each answer the moment it
// is given and keeps one that could not be sent until a later send gets it through; it hands the
// attempt in and reads the result, the staff view, the share context and the attempt list.
//
//   auto attempts = registry.find<qm::AttemptService>();
//   qm::api::AttemptDetail attempt = co_await attempts->startOrResumeAttempt(testId);
//   bool onServer = co_await attempts->saveAnswerLocally(attemptId, questionId, optionId, std::nullopt);
//   qm::AnswerSave saved = co_await attempts->saveAnswer(attemptId, questionId, optionId, std::nullopt);
//   int unsent = co_await attempts->replayUnsyncedAnswers(attemptId);
//   qm::api::ScoreDto score = co_await attempts->submitAttempt(attemptId);  // UnsentAnswersError
//   qm::TimeUpHandIn last = co_await attempts->submitAtTimeUp(attemptId);  // never refuses
//
// The answer road:
// - A save writes the row (unsynced) and only then sends; the write is on the disk before the
//   save reports anything. A write that fails throws AnswerNotStoredError and sends nothing.
// - One send at a time per question. Saves given while one is under way only note that the row
//   changed; when the send returns, the newest row is read back and sent. A confirmation marks
//   the row synced only while it still holds the value that was sent (compare-and-set), so a
//   late answer never marks a newer one as sent.
// - "ANSWER_FINAL": the row takes the server's copy (read back from the server), for flash
//   answers too. "TIME_UP": the attempt's unsent rows are dropped (their count is kept for the
//   time-up hand-in) and the save throws AttemptTimeUpException.
// - Any other refusal the server gives (a 4xx answer but 401, 408 and 429) is final: sending the
//   same value again cannot change it. The row keeps the student's value, notes the server's
//   sentence and is no longer unsent: no replay sends it, no hand-in waits for it and the TIME_UP
//   drop leaves it. A new answer to the question clears the refusal. Network failures and 5xx
//   answers stay unsent, as above.
// - Unsent answers go out by themselves: after a successful send of the same attempt, when the
//   network comes back (NetworkStatusService) and on a back-off timer on the injected clock (2 s doubling to
//   60 s) while any answer waits. Each attempt has its own timer, back-off and replay, so an
//   attempt whose sends keep failing or hang (a test closed on a bad network) never holds up
//   another's. A replay re-reads each row just before it sends it and skips a question whose
//   save is under way (counting it as unsent).
// - A hand-in carries the unsent answers itself: it sends each one, and for a question whose
//   send is under way (perhaps on a cut connection, answered only when it times out) it sends
//   the newest value at once rather than wait behind it. A voluntary hand-in then refuses with
//   UnsentAnswersError (the count) only while an answer still could not be sent; the time-up
//   hand-in always hands in and says how many answers did not reach the server. A hand-in that
//   meets an attempt the server already has handed in reads the result instead; one attempt's
//   hand-in never runs twice at once.
// - The attempt is read for the player with the refresh cache policy; the server clock learns
//   the attempt's serverNow only from an answer that came from the server.
//
// Logger "AttemptService". UI thread only. Make it with std::make_shared (its timers and
// listeners hold it weakly).
#include "app/core/attempts/attempt_models.h"
#include "app/core/cache/cache_policy.h"
#include "app/core/http/page_decoding.h"
#include "app/core/local_db/attempt_store.h"
#include "app/core/seams/unsent_answers.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/api/attempts_api.h"
#include "quillmere_api_client/model/attempt_detail.h"
#include "quillmere_api_client/model/attempt_summary.h"
#include "quillmere_api_client/model/score_dto.h"
#include "quillmere_api_client/model/share_context_dto.h"
#include "quillmere_api_client/model/staff_attempt_view_dto.h"
#include "quillmere_api_client/src/transport.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class NetworkStatusService;
class ServerClock;

class AttemptService : public UnsentAnswers, public std::enable_shared_from_this<AttemptService>
{
public:
    static constexpr std::chrono::milliseconds firstRetryDelay{2000};
    static constexpr std::chrono::milliseconds longestRetryDelay{60000};
    // How long a hand-in waits for an answer's first send, still out on a cut connection, when
    // sending the answer again failed too; after that the answer counts as not saved.
    static constexpr std::chrono::milliseconds handInSaveWait{15000};
    static constexpr qint64 defaultListSize = 20;

    struct Options
    {
        // Watched for the return of the network (nothing: no such trigger).
        std::shared_ptr<NetworkStatusService> networkStatus;
        // Learns the server's time from attempts read from the server (nothing: not taught).
        std::shared_ptr<ServerClock> serverClock;
        // Time of rows and of the retry timer; nullptr: Clock::instance() at each use.
        Clock* clock = nullptr;
    };

    // What the player reads: the attempt, and whether it came from the server itself (a copy
    // answered by the response cache must not feed the countdown).
    struct AttemptRead
    {
        qm::api::AttemptDetail detail;
        bool fromServer = true;
    };

    AttemptService(std::shared_ptr<qm::api::AttemptsApi> api, std::shared_ptr<AppDatabase> database,
                   std::shared_ptr<qm::api::Transport> transport, Options options);
    AttemptService(std::shared_ptr<qm::api::AttemptsApi> api, std::shared_ptr<AppDatabase> database,
                   std::shared_ptr<qm::api::Transport> transport);
    ~AttemptService();
    AttemptService(const AttemptService&) = delete;
    AttemptService& operator=(const AttemptService&) = delete;

    [[nodiscard]] QCoro::Task<qm::api::AttemptDetail> startOrResumeAttempt(QString testId);
    [[nodiscard]] QCoro::Task<qm::api::AttemptDetail> getAttempt(QString attemptId,
                                                                 CachePolicy policy = CachePolicy::refresh);
    [[nodiscard]] QCoro::Task<AttemptRead> readAttempt(QString attemptId,
                                                       CachePolicy policy = CachePolicy::refresh);

    // Whether the server holds the answer (or settled it with its own final answer), and its
    // sentence when it refused the answer for good. Throws AttemptTimeUpException,
    // AnswerNotStoredError.
    [[nodiscard]] QCoro::Task<AnswerSave> saveAnswer(QString attemptId, QString questionId,
                                                     std::optional<QString> selectedOptionId,
                                                     std::optional<QString> responseText);
    // saveAnswer's onServer.
    [[nodiscard]] QCoro::Task<bool> saveAnswerLocally(QString attemptId, QString questionId,
                                                      std::optional<QString> selectedOptionId,
                                                      std::optional<QString> responseText);
    // How many answers of the attempt are still not on the server.
    [[nodiscard]] QCoro::Task<int> replayUnsyncedAnswers(QString attemptId);
    // Replays every attempt in progress that holds unsent answers (after a restart); gives how
    // many answers are still unsent in all.
    [[nodiscard]] QCoro::Task<int> replayEveryAttempt() override;
    [[nodiscard]] QCoro::Task<std::vector<LocalAnswer>> localAnswersFor(QString attemptId);
    [[nodiscard]] QCoro::Task<int> unsentCount(QString attemptId);

    // Throws UnsentAnswersError (nothing handed in) while answers are not on the server.
    [[nodiscard]] QCoro::Task<qm::api::ScoreDto> submitAttempt(QString attemptId);
    [[nodiscard]] QCoro::Task<TimeUpHandIn> submitAtTimeUp(QString attemptId);
    // Once the server said "TIME_UP" for the attempt: how many of its answers it never took
    // (a voluntary hand-in that met the end of the time goes ahead without them).
    std::optional<int> timeUpDropped(const QString& attemptId) const;

    [[nodiscard]] QCoro::Task<FlashAnswer> saveFlashAnswer(QString attemptId,
                                                           std::optional<QString> previousOptionId,
                                                           QString questionId, QString selectedOptionId);

    [[nodiscard]] QCoro::Task<AttemptResult> getResult(QString attemptId);
    [[nodiscard]] QCoro::Task<qm::api::StaffAttemptViewDto> staffView(QString attemptId);
    [[nodiscard]] QCoro::Task<qm::api::ShareContextDto> getShareContext(QString attemptId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::AttemptSummary>>
    listAttempts(std::optional<QString> testId = std::nullopt, std::optional<QString> status = std::nullopt,
                 qint64 size = defaultListSize);

    // Whether an automatic retry is scheduled, for any attempt or for the one given (for the
    // player's "waiting" line and tests).
    bool retryScheduled() const;
    bool retryScheduled(const QString& attemptId) const;
    // Whether any answer's send is under way (for the sign-out step and tests): a save, a replay
    // or a hand-in's carrying of the unsent answers counts from its call, its local write and
    // read included, not only while a request is out.
    bool sendsUnderWay() const;
    // The sign-out step: no automatic send goes out without a session (the answers stay on the
    // device and go out when the player reopens the attempt); forgets the per-session memory.
    void stopAutomaticSends();

private:
    enum class Sync { saved, kept, timeUp, refused, failed };

    // One question's send lane: at most one send at a time.
    struct Lane
    {
        quint64 changed = 0; // bumped after each local write of the row
        quint64 sent = 0;    // the `changed` value the last finished send covered
        Sync last = Sync::failed;
        QString refusal; // the server's sentence when `last` is refused
        // A replay collects the answers the server made final and reads them back together:
        // while `adoptLater` is set a kept answer is not read back by the send, and
        // `keptUnread` says the last send left it for the replay's read-back.
        bool adoptLater = false;
        bool keptUnread = false;
        SharedTask<Sync> drain;
        bool busy() const { return drain.running() || sent < changed; }
    };

    static QString keyOf(const QString& attemptId, const QString& questionId);
    Clock& clock() const { return _clock ? *_clock : Clock::instance(); }
    std::shared_ptr<Lane> laneFor(const QString& attemptId, const QString& questionId);

    [[nodiscard]] QCoro::Task<> mirrorAttempt(qm::api::AttemptDetail detail);
    [[nodiscard]] QCoro::Task<> writeLocal(QString attemptId, QString questionId,
                                           std::optional<QString> selectedOptionId,
                                           std::optional<QString> responseText, bool synced);
    [[nodiscard]] QCoro::Task<Sync> syncOne(QString attemptId, QString questionId,
                                            std::optional<QString> selectedOptionId,
                                            std::optional<QString> responseText, bool flashVerdict,
                                            std::optional<bool>* correct, QString* refusal);
    [[nodiscard]] QCoro::Task<Sync> drainLane(QString attemptId, QString questionId,
                                              std::shared_ptr<Lane> lane);
    // `refusal`: the server's sentence when the answer is refused. With `adoptKept` false an
    // answer the server made final answers `kept` without reading the server's copy back.
    [[nodiscard]] QCoro::Task<Sync> sendLatest(QString attemptId, QString questionId, QString* refusal,
                                               bool adoptKept = true);
    [[nodiscard]] QCoro::Task<QSet<QString>> adoptKept(QString attemptId, QSet<QString> questionIds);
    [[nodiscard]] QCoro::Task<int> dropUnsent(QString attemptId);
    [[nodiscard]] QCoro::Task<int> runReplay(QString attemptId);
    [[nodiscard]] QCoro::Task<qm::api::ScoreDto> postHandIn(QString attemptId);
    [[nodiscard]] QCoro::Task<qm::api::ScoreDto> runHandIn(QString attemptId);
    [[nodiscard]] QCoro::Task<TimeUpHandIn> runTimeUpHandIn(QString attemptId);
    [[nodiscard]] QCoro::Task<int> carryUnsent(QString attemptId);

    // The automatic sends of one attempt: its answers waiting, its timer and its back-off.
    struct AutoSend
    {
        std::chrono::milliseconds delay = firstRetryDelay;
        TimerHandle timer;
        bool replaying = false;
        quint64 noted = 0; // bumped by every failed send
    };
    void noteWaiting(const QString& attemptId);
    void noteSent(const QString& attemptId);
    void scheduleRetry(const QString& attemptId);
    void replayWaiting();
    void replayWaiting(const QString& attemptId);
    [[nodiscard]] static QCoro::Task<> replayWaitingRun(std::weak_ptr<AttemptService> self,
                                                        QString attemptId);

    std::shared_ptr<qm::api::AttemptsApi> _api;
    AttemptStore _store;
    std::shared_ptr<qm::api::Transport> _transport;
    std::shared_ptr<NetworkStatusService> _networkStatus;
    std::shared_ptr<ServerClock> _serverClock;
    Clock* _clock;

    QHash<QString, std::shared_ptr<Lane>> _lanes;
    // Flash answers whose save is under way ("attempt/question"); replay leaves them alone.
    QSet<QString> _inFlight;
    // Saves, replays and hand-in carries running, from their call to their end.
    int _callsRunning = 0;
    QHash<QString, std::shared_ptr<SharedTask<int>>> _replays;
    QHash<QString, std::shared_ptr<SharedTask<qm::api::ScoreDto>>> _handIns;
    QHash<QString, std::shared_ptr<SharedTask<qm::api::ScoreDto>>> _posts;
    QHash<QString, std::shared_ptr<SharedTask<TimeUpHandIn>>> _timeUpHandIns;
    // Answers dropped when the server said the time was over, per attempt.
    QHash<QString, int> _dropped;
    QSet<QString> _timedUp;
    QSet<QString> _handedIn;
    // Attempts holding answers that wait for an automatic send.
    QHash<QString, std::shared_ptr<AutoSend>> _waiting;
    Disposer _networkWatch;
};

} // namespace qm
