// The count of tests still to sit: refreshed from the server, lowered by one per hand-in and never
// below 0, 0 at sign-out, and never set by an answer that a newer refresh or a sign-out overtook.
#include "app/core/session/sign_out_steps.h"
#include "app/core/test_review/pending_tests_service.h"
#include "app/core/test_review/test_service.h"

#include "test_review_fixture.h"

#include <QLoggingCategory>

#include <chrono>

namespace {

using qm::test::FakeRequest;
using qm::test::FakeResponse;
using qm::testing::finish;

std::string pageOf(int total)
{
    return R"({"items":[{"id":"t-1"}],"page":0,"size":1,"totalElements":)" + std::to_string(total) + "}";
}

class PendingTestsServiceTest : public qm::test::TestReviewTest
{
protected:
    void SetUp() override
    {
        TestReviewTest::SetUp();
        tests = std::make_shared<qm::TestService>(api<qm::api::TestsApi>(), client->transport(), boxOpener(),
                                                  &clock);
        pending = std::make_shared<qm::PendingTestsService>(tests);
    }

    std::shared_ptr<qm::TestService> tests;
    std::shared_ptr<qm::PendingTestsService> pending;
};

TEST_F(PendingTestsServiceTest, RefreshSetsTheCountAndAFailureKeepsIt)
{
    EXPECT_EQ(pending->count().peek(), 0);
    service().json("GET", "/api/v1/tests", 200, pageOf(4));
    ASSERT_TRUE(finish(pending->refresh())->succeeded());
    EXPECT_EQ(pending->count().peek(), 4);
    const auto sent = service().requestsTo("GET", "/api/v1/tests");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().queryValue("attempted"), "false");
    EXPECT_EQ(sent.front().queryValue("size"), "1");

    // Offline, refused or unreadable: completes quietly and the last count stays.
    service().failNext("GET", "/api/v1/tests", qm::test::Failure::drop(), 2);
    EXPECT_TRUE(finish(pending->refresh())->succeeded());
    EXPECT_EQ(pending->count().peek(), 4);
    service().json("GET", "/api/v1/tests", 403, R"({"code":"FORBIDDEN","message":"no"})");
    EXPECT_TRUE(finish(pending->refresh(qm::CachePolicy::refresh))->succeeded());
    service().json("GET", "/api/v1/tests", 200, R"({"items":[{"id":"t-1","status":"LIVE"}]})");
    EXPECT_TRUE(finish(pending->refresh())->succeeded());
    EXPECT_EQ(pending->count().peek(), 4);
    // The page frame finds the same number through its slice.
    qm::PendingTestsCount& counted = *pending;
    EXPECT_EQ(counted.pendingCount().peek(), 4);
}

TEST_F(PendingTestsServiceTest, AHandInLowersByOneNeverBelowZero)
{
    service().json("GET", "/api/v1/tests", 200, pageOf(2));
    ASSERT_TRUE(finish(pending->refresh())->succeeded());
    int changes = 0;
    const qm::Disposer stop = pending->count().subscribe([&](const qint64&) { ++changes; });
    pending->markOneAttempted();
    pending->markOneAttempted();
    pending->markOneAttempted();
    EXPECT_EQ(pending->count().peek(), 0);
    EXPECT_EQ(changes, 2);
    stop();
}

TEST_F(PendingTestsServiceTest, SignOutSetsZeroAndTheNextAccountGetsItsOwnCount)
{
    service().json("GET", "/api/v1/tests", 200, pageOf(6));
    ASSERT_TRUE(finish(pending->refresh())->succeeded());
    registry.put<qm::SignOutStep>(qm::PendingTestsService::signOutStep(pending),
                                  qm::signOutTag(qm::SignOutSlot::PendingTests));
    ASSERT_TRUE(
        finish(qm::runSignOutRows(&registry, qm::userSignOutRows, QLoggingCategory::defaultCategory()))
            ->succeeded());
    EXPECT_EQ(pending->count().peek(), 0);

    service().json("GET", "/api/v1/tests", 200, pageOf(1));
    ASSERT_TRUE(finish(pending->refresh())->succeeded());
    EXPECT_EQ(pending->count().peek(), 1);
}

TEST_F(PendingTestsServiceTest, AnAnswerThatASignOutOvertookIsDropped)
{
    qm::test::FakeGate answer;
    service().failNext("GET", "/api/v1/tests", qm::test::Failure::held(answer));
    service().json("GET", "/api/v1/tests", 200, pageOf(6));
    const auto refresh = qm::testing::startTask(pending->refresh());
    ASSERT_TRUE(answer.waitForHeld());
    pending->clear();
    answer.open();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return refresh->done; }));
    ASSERT_TRUE(refresh->succeeded());
    EXPECT_EQ(pending->count().peek(), 0);
}

TEST_F(PendingTestsServiceTest, OnlyTheNewestRefreshSetsTheCount)
{
    // The older answer comes last: it is held until the newer one was handled.
    qm::test::FakeGate olderAnswer;
    service().json("GET", "/api/v1/tests", 200, pageOf(9));
    service().failNext("GET", "/api/v1/tests", qm::test::Failure::held(olderAnswer));
    const auto older = qm::testing::startTask(pending->refresh(qm::CachePolicy::savedOnly));
    ASSERT_TRUE(olderAnswer.waitForHeld());
    service().json("GET", "/api/v1/tests", 200, pageOf(3));
    const auto newer = qm::testing::startTask(pending->refresh());
    ASSERT_TRUE(qm::testing::spinUntil([&] { return newer->done; }));
    olderAnswer.open();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return older->done; }));
    ASSERT_TRUE(older->succeeded());
    ASSERT_TRUE(newer->succeeded());
    EXPECT_EQ(pending->count().peek(), 3);
}

} // namespace
