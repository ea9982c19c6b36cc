// The subscription page: the usage card's cost and count, each subscription's line and its
// "Cancel", "Subscribe" kept off while a plan is active or the list is not loaded, only an https
// checkout opened, a failed list with "Retry" while the usage still loads, a silent failed usage
// refresh, and a newer list load winning. Shots under shots/spaces/.
#include "app/core/navigation/routes.h"
#include "app/features/subscriptions/controllers/subscriptions_controller.h"
#include "pending_answer.h"
#include "spaces_rig.h"

#include "widgets/cost_text.h"

#include <QCoreApplication>

namespace {

using qm::SubscriptionsController;
using qm::test::Failure;

constexpr const char* kListRoute = "/api/v1/subscriptions";
constexpr const char* kCheckoutRoute = "/api/v1/subscriptions/checkout";

class SubscriptionsScreen : public qm::test::SpacesScreens
{
protected:
    void openPage()
    {
        signIn();
        qm::CostText::rateSourceLookup = nullptr; // the fallback rate, 1500
        ASSERT_TRUE(screen.open(qm::Routes::subscriptions));
        ASSERT_TRUE(waitForLaidOut("subscription-sub-1"));
        ASSERT_TRUE(screen.waitFor("ai-usage"));
    }
    std::shared_ptr<SubscriptionsController> controller()
    {
        return screen.registry().findOrNull<SubscriptionsController>();
    }
};

TEST(SubscriptionTexts, LinesAndCounts)
{
    qm::api::SubscriptionDto s;
    s.status = qm::api::SubscriptionDtoStatusEnum::ACTIVE;
    s.provider = qm::api::SubscriptionDtoProviderEnum::PAYSTACK;
    s.cancelAtPeriodEnd = true;
    EXPECT_EQ(SubscriptionsController::statusLine(s),
              QString::fromUtf8("Active \u00B7 Paystack \u00B7 cancels at period end"));
    EXPECT_FALSE(SubscriptionsController::canCancel(s));
    s.cancelAtPeriodEnd = false;
    EXPECT_TRUE(SubscriptionsController::canCancel(s));
    s.status = qm::api::SubscriptionDtoStatusEnum::PAST_DUE;
    EXPECT_FALSE(SubscriptionsController::canCancel(s));
    EXPECT_EQ(SubscriptionsController::statusLine(qm::api::SubscriptionDto{}), QString());
    EXPECT_EQ(SubscriptionsController::generationsText(1), QStringLiteral("1 generation"));
    EXPECT_EQ(SubscriptionsController::generationsText(0), QStringLiteral("0 generations"));
    EXPECT_EQ(SubscriptionsController::generationsText(1240), QStringLiteral("1,240 generations"));
}

TEST_F(SubscriptionsScreen, ListsPlansAndKeepsSubscribeOffWhileOneIsActive)
{
    openPage();
    EXPECT_EQ(screen.text("subscription-status-sub-1"),
              QString::fromUtf8("Active \u00B7 Paystack \u00B7 cancels at period end"));
    EXPECT_FALSE(screen.find("subscription-cancel-sub-1"));
    EXPECT_FALSE(screen.find("subscription-cancel-sub-2"));
    EXPECT_EQ(screen.text("ai-usage-count"), QStringLiteral("7 generations"));
    auto* cost = screen.find<qm::CostText>("ai-usage-cost");
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->plainText(), QString::fromUtf8("$1.23 (\u20A61842.50)"));
    EXPECT_FALSE(screen.find("subscriptions-subscribe")->isEnabled());
    EXPECT_EQ(screen.text("subscriptions-subscribe-off"), QStringLiteral("You already have an active subscription."));
    // The checkout sentence is for a button that can be pressed.
    EXPECT_FALSE(screen.find("subscriptions-explainer"));
    shots(QStringLiteral("subscriptions"));
}

TEST_F(SubscriptionsScreen, CancellingAnActivePlanReloads)
{
    signIn();
    screen.service().json(
        "GET", kListRoute, 200,
        R"({"items":[{"id":"sub-9","planCode":"INDIVIDUAL_MONTHLY","status":"ACTIVE",)"
        R"("cancelAtPeriodEnd":false,"provider":"PAYSTACK"}],"page":0,"size":20,"totalElements":1})");
    ASSERT_TRUE(screen.open(qm::Routes::subscriptions));
    ASSERT_TRUE(screen.waitFor("subscription-cancel-sub-9"));
    qm::test::FakeGate cancelled;
    screen.service().failNext("POST", "/api/v1/subscriptions/:id/cancel", Failure::held(cancelled));
    ASSERT_TRUE(screen.click("subscription-cancel-sub-9"));
    screen.click("subscription-cancel-sub-9");
    cancelled.open();
    ASSERT_TRUE(screen.waitUntil([&] { return screen.service().requestsTo("GET", kListRoute).size() == 2; }));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/subscriptions/:id/cancel").size(), 1u);
}

TEST_F(SubscriptionsScreen, NoPlanSubscribesThroughAnHttpsCheckoutOnly)
{
    signIn();
    screen.service().json("GET", kListRoute, 200, R"({"items":[],"page":0,"size":20,"totalElements":0})");
    ASSERT_TRUE(screen.open(qm::Routes::subscriptions));
    ASSERT_TRUE(screen.waitFor("subscriptions-none"));
    ASSERT_TRUE(screen.waitForEnabled("subscriptions-subscribe"));
    EXPECT_FALSE(screen.find("subscriptions-subscribe-off"));
    EXPECT_TRUE(screen.find("subscriptions-explainer"));
    shots(QStringLiteral("subscriptions-none"));

    screen.service().json("POST", kCheckoutRoute, 200, R"({"authorizationUrl":"http://pay.example.com/x"})");
    ASSERT_TRUE(screen.click("subscriptions-subscribe"));
    ASSERT_TRUE(screen.waitFor("subscriptions-checkout-error"));
    EXPECT_EQ(screen.text("subscriptions-checkout-error"), SubscriptionsController::noCheckoutLink);
    EXPECT_TRUE(opener->opened.empty());

    screen.service().json("POST", kCheckoutRoute, 200,
                          R"({"authorizationUrl":"https://checkout.example.com/s"})");
    opener->opens = false;
    ASSERT_TRUE(screen.click("subscriptions-subscribe"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text("subscriptions-checkout-error") == SubscriptionsController::checkoutNotOpened;
    }));
    opener->opens = true;
    ASSERT_TRUE(screen.click("subscriptions-subscribe"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("subscriptions-checkout-error"); }));
    EXPECT_EQ(opener->opened.back(), QStringLiteral("https://checkout.example.com/s"));
    const auto body = screen.service().requestsTo("POST", kCheckoutRoute).back().json.object();
    EXPECT_EQ(body.value("planCode").toString(), QStringLiteral("INDIVIDUAL_MONTHLY"));
    EXPECT_FALSE(body.contains("spaceId"));
}

TEST_F(SubscriptionsScreen, AFailedListShowsRetryAndAFailedUsageIsSilent)
{
    signIn();
    screen.service().failNext("GET", kListRoute, Failure::status(500, "BOOM", "Plans are resting."));
    ASSERT_TRUE(screen.open(qm::Routes::subscriptions));
    ASSERT_TRUE(screen.waitFor("subscriptions-error"));
    ASSERT_TRUE(screen.waitUntil([&] { return controller()->aiUsage.peek().has_value(); }));
    EXPECT_FALSE(screen.find("ai-usage"));
    shots(QStringLiteral("subscriptions-error"));
    ASSERT_TRUE(screen.click("subscriptions-retry"));
    ASSERT_TRUE(screen.waitFor("subscription-sub-1"));
    // The reload reads the usage again after the list; its button is back once that is over.
    ASSERT_TRUE(screen.waitFor("ai-usage-refresh"));
    screen.service().failNext("GET", "/api/v1/me/ai-usage", Failure::status(500));
    ASSERT_TRUE(screen.click("ai-usage-refresh"));
    ASSERT_TRUE(screen.waitUntil([&] { return !controller()->refreshingUsage.peek(); }));
    EXPECT_EQ(screen.text("ai-usage-count"), QStringLiteral("7 generations"));
}

TEST(SubscriptionsController, ANewerListWins)
{
    qm::test::PendingAnswers<std::vector<qm::api::SubscriptionDto>> lists;
    SubscriptionsController::Deps deps;
    deps.list = [&lists] { return lists.ask(QStringLiteral("list")); };
    auto controller = std::make_shared<SubscriptionsController>(std::move(deps));
    controller->reload();
    controller->reload();
    qm::api::SubscriptionDto newer;
    newer.id = QStringLiteral("new");
    lists.answer(1, {newer});
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    lists.answer(0, {});
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(controller->subscriptions.peek().size(), 1u);
    EXPECT_EQ(controller->subscriptions.peek().front().id, QStringLiteral("new"));
    EXPECT_TRUE(controller->canSubscribe());
}

} // namespace
