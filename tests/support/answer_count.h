#pragma once
// Counts the answers a QNetworkAccessManager has handed over: a test that checks that a late
// answer changes nothing (it came for a page that is gone, or lost to a newer request) waits
// until that answer has arrived instead of waiting for a while.
//
//   qm::testing::AnswerCount answers(network);
//   const int before = answers.value();
//   gate.open();                                  // the held answer goes now
//   ASSERT_TRUE(answers.waitFor(before + 1));     // it arrived and its task went on
//
// A reply's own finished signal, which the task awaiting it follows, comes before the manager's.
#include "task_probe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>

#include <memory>

namespace qm::testing {

class AnswerCount
{
public:
    explicit AnswerCount(QNetworkAccessManager& manager) : _count(std::make_shared<int>(0))
    {
        QObject::connect(&manager, &QNetworkAccessManager::finished, &manager,
                         [count = _count] { ++*count; });
    }

    int value() const { return *_count; }
    bool waitFor(int count) const
    {
        return spinUntil([&] { return *_count >= count; });
    }

private:
    std::shared_ptr<int> _count;
};

} // namespace qm::testing
