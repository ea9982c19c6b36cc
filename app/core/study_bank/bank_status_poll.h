#pragma once
// BankStatusPoll: follows one study material's question bank until it is ready or has failed.
// Made by QuestionBankService::pollBankStatus; nothing is sent until it is listened to.
//
//   auto poll = bank->pollBankStatus(resourceId);
//   poll->listen({.onStatus = [](const qm::api::BankStatus& s) { ... },
//                 .onError = [](std::exception_ptr e) { ... },
//                 .onDone = [] { ... }});                  // after a final status or the deadline
//   poll->cancel();                                        // nothing reaches the listener after it
//
// The first request goes out at once; each later one waits twice as long as the one before,
// starting from 700 ms doubled (1.4 s, 2.8 s, 5.6 s, then 10 s each), counted from the previous
// answer, so at most one request is in flight. The poll ends at a READY or FAILED status, at the
// first failure (given to onError, then nothing more), or at the first non-final status that
// arrives after 20 minutes (onDone without an error). One listener; UI thread only. Time runs on
// the injectable clock.
#include "platform/state/clock.h"

#include "quillmere_api_client/model/bank_status.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace qm {

class BankStatusPoll : public std::enable_shared_from_this<BankStatusPoll>
{
public:
    static constexpr std::chrono::milliseconds kFirstInterval{700};
    static constexpr std::chrono::milliseconds kLongestInterval{10000};
    static constexpr std::chrono::seconds kDeadline{1200};

    using Fetch = std::function<QCoro::Task<qm::api::BankStatus>()>;

    struct Listener
    {
        std::function<void(const qm::api::BankStatus&)> onStatus;
        std::function<void(std::exception_ptr)> onError;
        std::function<void()> onDone;
    };

    // `fetch` asks the server once; `clock` null: Clock::instance().
    BankStatusPoll(Fetch fetch, Clock* clock = nullptr);

    // Starts polling (the first request at once). A second listen is ignored.
    void listen(Listener listener);
    // Stops for good: a pending timer is cancelled, an answer in flight is dropped.
    void cancel();
    bool finished() const { return _finished; }

    // A final status: the bank is READY or FAILED.
    static bool isFinal(const qm::api::BankStatus& status);

private:
    Clock& clock() const;
    void finish();
    static QCoro::Task<> step(std::shared_ptr<BankStatusPoll> self);

    Fetch _fetch;
    Clock* _clock;
    Listener _listener;
    std::chrono::milliseconds _interval = kFirstInterval;
    qint64 _deadlineMs = 0; // monotonic
    TimerHandle _timer;
    bool _listening = false;
    bool _finished = false;
};

} // namespace qm
