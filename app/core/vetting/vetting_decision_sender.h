#pragma once
// VettingDecisionSender: the one owner of the vetting queue's approvals and rejections between
// the reviewer's tap and the server's answer. Made at start-up and registered permanently, so a
// decision outlives the queue screen that made it: closing the screen, signing out and quitting
// all send what is still held, and the answer still lands here (a failure still shows its error
// notice on whatever screen is open).
//
//   auto sender = registry.find<qm::VettingDecisionSender>();
//   sender->hold({.questionId = id, .decision = u"APPROVE"_s}, hooks);  // sent after 5 s
//   sender->cancel(id);                  // Undo inside the window: nothing is sent
//   sender->sendNow(id);                 // a reload or the screen's close: out at once
//   int lost = co_await sender->flush(10s);   // sign-out and quit: send all, wait at most 10 s
//
// One decision per question: hold() refuses a second one while the first is held or on its
// way. A held decision leaves "held" exactly once (timer, sendNow, flush, cancel or drop); its
// undo notice (tagged with undoNoticeTag) is closed at that moment, so no Undo is offered for a
// decision that has gone. The window's timer runs on the injected clock. UI thread only.
#include "app/core/session/sign_out_steps.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Clock;
class QuestionBankService;

class VettingDecisionSender : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kUndoWindow{5000};
    static constexpr std::chrono::milliseconds kQuitWait{10000};

    struct Decision
    {
        QString questionId;
        QString decision;                           // "APPROVE" or "REJECT"
        std::optional<QString> explanationDecision; // "APPROVE" or "REJECT"
        std::optional<QString> spaceId;
    };

    // What the screen that made a decision wants to hear. Every hook is optional; hooks are not
    // called once `owner` is gone (the screen closed).
    struct Hooks
    {
        QPointer<QObject> owner;
        // Asked just before sending: false refuses the send (the question is busy with another
        // request), which counts as a failure without a notice.
        std::function<bool()> maySend;
        // The decision left "held" and is on its way.
        std::function<void()> sending;
        // The server's answer: true when accepted.
        std::function<void(bool accepted)> done;
    };

    // How a decision reaches the server; by default QuestionBankService::vetQuestion.
    using Send = std::function<QCoro::Task<>(Decision)>;

    VettingDecisionSender(std::shared_ptr<QuestionBankService> bank, Clock* clock = nullptr);
    VettingDecisionSender(Send send, Clock* clock);
    ~VettingDecisionSender() override;

    // The tag of the undo notice of a question's decision ("vetting-undo:" + id).
    static QString undoNoticeTag(const QString& questionId);
    // "N vetting decisions were not sent. Those questions are still waiting."
    static QString notSentText(int count);

    // Holds a decision for `window` and then sends it. False when a decision on the question
    // is already held or on its way (nothing changes).
    bool hold(Decision decision, Hooks hooks, std::chrono::milliseconds window = kUndoWindow);
    // Takes back a held decision unsent; false when none is held (already sent or never made).
    bool cancel(const QString& questionId);
    // Sends a held decision at once; false when none is held.
    bool sendNow(const QString& questionId);
    // Sends every held decision at once, in the order they were made, and completes when every
    // decision on its way (these and earlier ones) has been answered.
    [[nodiscard]] QCoro::Task<> sendAll();
    // sendAll, waiting at most `limit`: the number of decisions that did not reach the server
    // (refused, failed, or still unanswered when the time ran out).
    [[nodiscard]] QCoro::Task<int> flush(std::chrono::milliseconds limit = kQuitWait);
    // Drops every held decision unsent (the session is gone): how many there were. The screens
    // that made them are told they failed, so their questions come back.
    int dropHeld();

    bool isHeld(const QString& questionId) const { return _held.count(questionId) > 0; }
    bool isSending(const QString& questionId) const { return _sending.count(questionId) > 0; }
    int heldCount() const { return int(_held.size()); }
    int sendingCount() const { return int(_sending.size()); }
    bool idle() const { return _held.empty() && _sending.empty(); }

    // The sign-out steps: before the tokens go, send what is held (≤ kQuitWait) and tell what
    // could not go; after a forced sign-out, drop what is held and say so.
    static std::shared_ptr<SignOutStep> sendStep(const std::shared_ptr<VettingDecisionSender>& sender);
    static std::shared_ptr<SignOutStep> dropStep(const std::shared_ptr<VettingDecisionSender>& sender);

Q_SIGNALS:
    // A decision left the sender (answered, dropped or cancelled).
    void settled();

private:
    struct Held
    {
        Decision decision;
        Hooks hooks;
        quint64 order = 0;
        std::shared_ptr<bool> timerAlive;
    };
    struct Sending
    {
        Hooks hooks;
        int waiters = 0;
    };

    void leaveHeld(const QString& questionId);
    void start(Held held);
    QCoro::Task<> run(Decision decision, Hooks hooks, std::shared_ptr<bool> alive);
    static void tell(const Hooks& hooks, bool accepted);
    // Emits settled() and wakes every waiter.
    void notifySettled();
    // Resumes after the next settled(), or after `limit`.
    QCoro::Task<> waitSettled(std::optional<std::chrono::milliseconds> limit);

    Send _send;
    Clock* _clock;
    std::map<QString, Held> _held;
    std::map<QString, Sending> _sending;
    std::vector<std::shared_ptr<std::function<void()>>> _waiters;
    quint64 _nextOrder = 1;
    int _lastFailures = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace qm
