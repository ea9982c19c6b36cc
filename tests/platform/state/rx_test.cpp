#include "platform/state/rx.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Lets the event loop deliver the posted re-runs.
void rxTestTurn()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

TEST(Rx, NotifiesOnDifferenceOnRefreshAndOnUpdate)
{
    qm::Rx<QString> name{QStringLiteral("a")};
    std::vector<QString> seen;
    auto stop = name.subscribe([&](const QString& v) { seen.push_back(v); });

    EXPECT_FALSE(name.set(QStringLiteral("a")));
    EXPECT_TRUE(name.set(QStringLiteral("b")));
    name.refresh();
    name.update([](QString& v) { v += QLatin1Char('!'); });
    EXPECT_EQ(seen, (std::vector<QString>{"b", "b", "b!"}));
    EXPECT_EQ(name.peek(), QStringLiteral("b!"));
    EXPECT_EQ(name(), QStringLiteral("b!"));

    stop();
    stop(); // a second call is harmless
    name.set(QStringLiteral("c"));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(name.listenerCount(), 0u);
}

TEST(Rx, SubscriptionsChangingDuringNotificationAreSafe)
{
    qm::Rx<int> value{0};
    std::vector<std::string> calls;
    qm::Disposer second;
    qm::Disposer late;
    auto selfHolder = std::make_shared<qm::Disposer>();
    auto first = value.subscribe([&](const int&) {
        calls.push_back("first");
        second(); // removes a listener that has not been called yet in this round
        if (!late) late = value.subscribe([&](const int&) { calls.push_back("late"); });
    });
    second = value.subscribe([&](const int&) { calls.push_back("second"); });
    *selfHolder = value.subscribe([&, selfHolder](const int&) {
        calls.push_back("self");
        (*selfHolder)(); // removes itself while running
    });

    value.set(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
    calls.clear();
    value.set(2); // the one added during the first round is called from now on
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(Rx, ListenerMayDestroyTheObservable)
{
    auto value = std::make_unique<qm::Rx<int>>(0);
    int after = 0;
    auto stopFirst = value->subscribe([&](const int&) { value.reset(); });
    auto stopSecond = value->subscribe([&](const int&) { ++after; });
    value->set(1);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(after, 0);
    stopSecond(); // disposing after the observable died is harmless
}

TEST(Rx, LifetimeEndsSubscription)
{
    qm::Rx<int> value{0};
    int calls = 0;
    {
        qm::Lifetime lifetime;
        value.subscribe(lifetime, [&](const int&) { ++calls; });
        value.set(1);
    }
    value.set(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(value.listenerCount(), 0u);
}

TEST(Autorun, CoalescesChangesOfOneTurnIntoOneRerun)
{
    qm::Lifetime lifetime;
    qm::Rx<int> a{1};
    qm::Rx<int> b{2};
    int runs = 0;
    int sum = 0;
    qm::autorun(lifetime, [&] {
        ++runs;
        sum = a.value() + b();
    });
    EXPECT_EQ(runs, 1); // the first run is immediate
    EXPECT_EQ(sum, 3);

    a.set(10);
    b.set(20);
    a.set(11);
    EXPECT_EQ(runs, 1); // nothing before the next turn
    rxTestTurn();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(sum, 31);

    a.set(11); // no difference, no re-run
    rxTestTurn();
    EXPECT_EQ(runs, 2);
}

TEST(Autorun, RecordsReadsAfreshOnEveryRun)
{
    qm::Lifetime lifetime;
    qm::Rx<bool> useLeft{true};
    qm::Rx<int> left{1};
    qm::Rx<int> right{2};
    int runs = 0;
    int shown = 0;
    qm::autorun(lifetime, [&] {
        ++runs;
        shown = useLeft() ? left() : right();
    });

    right.set(3); // not read yet
    rxTestTurn();
    EXPECT_EQ(runs, 1);

    useLeft.set(false);
    rxTestTurn();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(left.listenerCount(), 0u); // no longer a dependency

    left.set(5);
    rxTestTurn();
    EXPECT_EQ(runs, 2);
    right.set(4);
    rxTestTurn();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(shown, 4);
}

TEST(Autorun, PeekAndUntrackedReadsAreNotDependencies)
{
    qm::Lifetime lifetime;
    qm::Rx<int> peeked{1};
    qm::Rx<int> hidden{2};
    int runs = 0;
    qm::autorun(lifetime, [&] {
        ++runs;
        (void)peeked.peek();
        qm::untracked([&] { (void)hidden.value(); });
    });
    peeked.set(5);
    hidden.set(6);
    rxTestTurn();
    EXPECT_EQ(runs, 1);
}

TEST(Autorun, StoppedAutorunNeverRunsAgain)
{
    qm::Rx<int> value{0};
    struct Case
    {
        const char* name;
        bool stopByLifetime;
    };
    for (const Case& c : {Case{"disposer", false}, Case{"lifetime end", true}}) {
        SCOPED_TRACE(c.name);
        qm::Lifetime lifetime;
        int runs = 0;
        auto stop = qm::autorun(lifetime, [&] {
            ++runs;
            (void)value();
        });
        value.set(value.peek() + 1); // a re-run is now scheduled
        if (c.stopByLifetime)
            lifetime.end();
        else
            stop();
        rxTestTurn();
        value.set(value.peek() + 1);
        rxTestTurn();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(value.listenerCount(), 0u);
    }
}

TEST(Autorun, StopFromInsideTheUpdate)
{
    qm::Lifetime lifetime;
    qm::Rx<int> value{0};
    int runs = 0;
    qm::Disposer stop;
    stop = qm::autorun(lifetime, [&] {
        ++runs;
        (void)value();
        if (runs == 2) stop();
    });
    value.set(1);
    rxTestTurn();
    value.set(2);
    rxTestTurn();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(value.listenerCount(), 0u);
}

TEST(Autorun, NestedAutorunRecordsIntoItsOwnTracker)
{
    qm::Lifetime lifetime;
    qm::Rx<int> outerDep{0};
    qm::Rx<int> innerDep{0};
    qm::Rx<int> afterInner{0};
    int outerRuns = 0;
    int innerRuns = 0;
    qm::autorun(lifetime, [&](qm::Lifetime& run) {
        ++outerRuns;
        (void)outerDep();
        qm::autorun(run, [&] {
            ++innerRuns;
            (void)innerDep();
        });
        (void)afterInner(); // the outer one records again after the inner one's first run
    });
    EXPECT_EQ(outerRuns, 1);
    EXPECT_EQ(innerRuns, 1);

    innerDep.set(1);
    rxTestTurn();
    EXPECT_EQ(outerRuns, 1);
    EXPECT_EQ(innerRuns, 2);

    afterInner.set(1);
    rxTestTurn();
    EXPECT_EQ(outerRuns, 2);
    EXPECT_EQ(innerRuns, 3); // the replacement inner autorun ran once

    innerDep.set(2); // only the current inner autorun is listening
    rxTestTurn();
    EXPECT_EQ(innerRuns, 4);
    EXPECT_EQ(innerDep.listenerCount(), 1u);
}

TEST(Autorun, EndsWithItsOwnerObject)
{
    qm::Rx<int> value{0};
    int runs = 0;
    auto* owner = new QObject();
    qm::autorun(owner, [&] {
        ++runs;
        (void)value();
    });
    value.set(1);
    delete owner; // the scheduled re-run is dropped
    rxTestTurn();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(value.listenerCount(), 0u);
}

TEST(Autorun, FailingUpdateIsLoggedAndKeepsRunning)
{
    qm::Lifetime lifetime;
    qm::Rx<int> value{0};
    int runs = 0;
    qm::autorun(lifetime, [&] {
        ++runs;
        if (value() == 1) throw std::runtime_error("boom");
    });
    value.set(1);
    rxTestTurn();
    value.set(2);
    rxTestTurn();
    EXPECT_EQ(runs, 3);
}

TEST(Autorun, ChangeDuringAnUpdateThatSpinsTheEventLoopStillReruns)
{
    qm::Lifetime lifetime;
    qm::Rx<int> value{0};
    int runs = 0;
    qm::autorun(lifetime, [&] {
        ++runs;
        (void)value();
        if (runs == 2) {
            value.set(100);
            QCoreApplication::processEvents(); // a nested loop delivers the re-run while running
        }
    });
    value.set(1);
    rxTestTurn();
    rxTestTurn();
    EXPECT_EQ(runs, 3);
    value.set(2); // and it keeps reacting afterwards
    rxTestTurn();
    EXPECT_EQ(runs, 4);
}
