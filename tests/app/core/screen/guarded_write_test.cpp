#include "app/core/screen/guarded_write.h"

#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

enum class GwOutcome { sent, declined, refused };

// A write step that notes whether the flag was held while it ran, then answers as told.
qm::Job<bool> gwStep(GwOutcome outcome, qm::Rx<bool>* busy, QStringList* seen)
{
    seen->append(busy->peek() ? QStringLiteral("step, busy") : QStringLiteral("step, idle"));
    if (outcome == GwOutcome::refused) throw std::runtime_error("refused");
    co_return outcome == GwOutcome::sent;
}

TEST(GuardedWrite, TheFlagClearsInEveryCaseAndOnlyASentWriteRunsItsFollowUp)
{
    struct Case
    {
        GwOutcome outcome;
        QStringList expected;
    };
    const Case cases[] = {
        {GwOutcome::sent,
         {QStringLiteral("step, busy"), QStringLiteral("done, idle")}},
         {GwOutcome::declined, {QStringLiteral("step, busy")}},
          {GwOutcome::refused, {QStringLiteral("step, busy"), QStringLiteral("failed: refused, busy")}},
          };
    for (const Case& c : cases) {
        qm::Rx<bool> busy{true}; // set by the caller before it launches
        QStringList seen;
        {
            qm::JobScope jobs;
            jobs.launch(qm::guardedWrite(
                &busy, gwStep(c.outcome, &busy, &seen),
                [&] {
                    seen.append(busy.peek() ? QStringLiteral("done, busy") : QStringLiteral("done, idle"));
                },
                [&](std::exception_ptr failure) {
                    try {
                        std::rethrow_exception(failure);
                    } catch (const std::exception& e) {
                        seen.append(QStringLiteral("failed: ") + QString::fromUtf8(e.what()) +
                                                   (busy.peek() ? QStringLiteral(", busy")
                                                                : QStringLiteral(", idle")));
                    }
                }));
        }
        EXPECT_EQ(seen, c.expected) << int(c.outcome);
        EXPECT_FALSE(busy.peek()) << int(c.outcome);
    }
}

} // namespace
