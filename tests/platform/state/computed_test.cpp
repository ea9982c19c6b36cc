#include "platform/state/rx.h"

#include <QCoreApplication>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

void computedTestSpin()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(ComputedTest, FollowsWhatItReadAndNotifiesOnlyOnDifference)
{
    qm::Rx<int> price{3};
    qm::Rx<int> count{2};
    int evaluations = 0;
    qm::Computed<int> total{[&] {
        ++evaluations;
        return price() * count();
    }};
    std::vector<int> seen;
    qm::Lifetime lifetime;
    total.changes(lifetime, [&](const int& value) { seen.push_back(value); });

    EXPECT_EQ(total.peek(), 6);
    price.set(4);
    EXPECT_EQ(total.peek(), 8) << "re-evaluated at once, not on the next turn";
    count.set(2); // no change: no evaluation
    price.set(2);
    count.set(4); // 2 * 4 == 8 again: evaluated, but not a change
    EXPECT_EQ(seen, (std::vector<int>{8, 4, 8}));
    EXPECT_EQ(evaluations, 4);
}

TEST(ComputedTest, DropsDependenciesABranchNoLongerReads)
{
    qm::Rx<bool> useFirst{true};
    qm::Rx<QString> first{QStringLiteral("a")};
    qm::Rx<QString> second{QStringLiteral("b")};
    qm::Computed<QString> picked{[&] { return useFirst() ? first() : second(); }};
    EXPECT_EQ(first.listenerCount(), 1u);
    EXPECT_EQ(second.listenerCount(), 0u);
    useFirst.set(false);
    EXPECT_EQ(picked.peek(), QStringLiteral("b"));
    EXPECT_EQ(first.listenerCount(), 0u);
    EXPECT_EQ(second.listenerCount(), 1u);
}

TEST(ComputedTest, ChainsAndFeedsAutorunsLikeAnyObservable)
{
    qm::Rx<int> base{1};
    qm::Computed<int> doubled{[&] { return base() * 2; }};
    auto plusOne = qm::computed([&] { return doubled() + 1; });
    std::vector<int> runs;
    qm::Lifetime lifetime;
    qm::autorun(lifetime, [&] { runs.push_back(plusOne->value()); });
    base.set(5);
    computedTestSpin();
    EXPECT_EQ(runs, (std::vector<int>{3, 11}));
}

TEST(ComputedTest, AFailedEvaluationKeepsTheLastValueAndRecovers)
{
    qm::Rx<int> divisor{2};
    qm::Computed<int> half{[&] {
        if (divisor() == 0) throw std::runtime_error("no division by zero");
        return 10 / divisor();
    }};
    divisor.set(0);
    EXPECT_EQ(half.peek(), 5);
    divisor.set(5);
    EXPECT_EQ(half.peek(), 2);
    EXPECT_THROW(qm::Computed<int>([]() -> int { throw std::runtime_error("never had a value"); }),
                 std::runtime_error);
}

TEST(ComputedTest, OutlivingOrOutlivedByItsSourcesIsSafe)
{
    auto source = std::make_unique<qm::Rx<int>>(1);
    auto derived = qm::computed([&] { return source->value() + 1; });
    derived.reset();
    source->set(2); // no listener of the gone computed value is called
    EXPECT_EQ(source->listenerCount(), 0u);

    auto other = std::make_unique<qm::Rx<int>>(1);
    qm::Computed<int> follower{[&] { return other->value(); }};
    other.reset();
    EXPECT_EQ(follower.peek(), 1);
}

TEST(RxValueThenChangesTest, ValueCallsNowAndOnChangesUntilTheLifetimeEnds)
{
    qm::Rx<int> level{1};
    std::vector<int> values;
    std::vector<int> changes;
    {
        qm::Lifetime lifetime;
        level.value(lifetime, [&](const int& v) { values.push_back(v); });
        level.changes(lifetime, [&](const int& v) { changes.push_back(v); });
        level.set(2);
        level.set(2);
        level.refresh();
    }
    level.set(3);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(changes, (std::vector<int>{2, 2}));

    qm::Lifetime ended;
    ended.end();
    level.value(ended, [&](const int& v) { values.push_back(v); });
    EXPECT_EQ(values.size(), 3u) << "an ended lifetime gets no call at all";
    EXPECT_EQ(level.listenerCount(), 0u);
}

TEST(RxValueThenChangesTest, DisposersStopWithoutALifetime)
{
    qm::Rx<int> level{1};
    std::vector<int> values;
    qm::Disposer stop = level.value([&](const int& v) { values.push_back(v); });
    level.set(2);
    stop();
    level.set(3);
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
}

} // namespace
