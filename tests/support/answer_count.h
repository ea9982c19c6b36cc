#pragma once
// Counts the answers a QNetworkAccessManager has handed over: a test that checks that a late
// answer changes nothing (it came for a page that is gone, or lost to a newer request) waits
// until that answer has arrived instead of waiting for a while.
//
//   qm::testing::AnswerCount answers(network);
//   const int before = answers.value();
//   gate.open();                                  // the held answer goes now
//   ASSERT_TRUE(answers.waitFor(before + 1));     // it arrived and its task went on
//   answers.waitFor(u"/outline-targets"_s, 2)     // or: the second answer to such an address
//
// A reply's own finished signal, which the task awaiting it follows, comes before the manager's.
#include "task_probe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QStringList>

#include <memory>

namespace qm::testing {

class AnswerCount
{
public:
    explicit AnswerCount(QNetworkAccessManager& manager)
        : _count(std::make_shared<int>(0)), _paths(std::make_shared<QStringList>())
    {
        QObject::connect(&manager, &QNetworkAccessManager::finished, &manager,
                         [count = _count, paths = _paths](QNetworkReply* reply) {
                             ++*count;
                             paths->append(reply->url().toString());
                         });
    }

    int value() const { return *_count; }
    bool waitFor(int count) const
    {
        return spinUntil([&] { return *_count >= count; });
    }
    // The answers whose address (path and query) contains `part` (say "/outline-targets").
    int valueFor(const QString& part) const
    {
        int n = 0;
        for (const QString& p : *_paths)
            n += p.contains(part) ? 1 : 0;
        return n;
    }
    bool waitFor(const QString& part, int count) const
    {
        return spinUntil([&] { return valueFor(part) >= count; });
    }

private:
    std::shared_ptr<int> _count;
    std::shared_ptr<QStringList> _paths; // the address of each answer, in order
};

} // namespace qm::testing
