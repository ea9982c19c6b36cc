#pragma once
// Turns the event loop until the work a test started has run out, instead of for a while: the
// posted events are delivered, then the loop turns until the round's own check holds (every reply
// of a network manager answered, every job queued on the database before a marker job done), a
// few rounds deep, since one finished piece may start the next (an answer saved, then the outbox
// read again: each round follows one more hop of such a chain). A check that never holds fails
// after the bounded wait (wait_limit.h).
//
//   qm::testing::settleWork(qm::testing::databaseRounds(*temp.db));
//   qm::testing::settleWork(qm::testing::networkRounds(network));
#include "task_probe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <functional>

namespace qm::testing {

// Starts one round and gives the check that holds once that round's work has run out.
using SettleRound = std::function<std::function<bool()>()>;

inline bool settleWork(const SettleRound& startRound, int rounds = 10)
{
    for (int round = 0; round < rounds; ++round) {
        drainEvents();
        if (!spinUntil(startRound())) return false;
    }
    drainEvents();
    return true;
}

// Whether a reply of the manager is still on its way.
inline bool requestRunning(const QNetworkAccessManager& network)
{
    const auto replies = network.findChildren<QNetworkReply*>();
    for (const QNetworkReply* reply : replies)
        if (reply->isRunning()) return true;
    return false;
}

// Jobs run one at a time in the order queued: once a marker job queued now has run, so has every
// job queued before it.
template <class Database>
SettleRound databaseRounds(Database& db)
{
    return [&db] {
        auto marker = watch(db.template run<void>([](auto&) {}));
        return std::function<bool()>([marker] { return marker->done; });
    };
}

inline SettleRound networkRounds(const QNetworkAccessManager& network)
{
    return [&network] { return std::function<bool()>([&network] { return !requestRunning(network); }); };
}

} // namespace qm::testing
