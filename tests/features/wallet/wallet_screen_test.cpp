// The credits wallet: balances as whole hundredths (0, 5, -5 and past a double's precision),
// the personal space taken when no space is given (and the packs kept off when it cannot be
// found, without a request for an empty space id), one top-up for a double press, only https
// checkout pages opened, "Finished paying?" only after the page opened, a failed balance with
// "Try again", and a newer balance load winning over an older one. Shots under shots/spaces/.
#include "app/core/navigation/routes.h"
#include "app/features/wallet/controllers/wallet_controller.h"
#include "pending_answer.h"
#include "spaces_rig.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace {

using qm::WalletController;
using qm::test::Failure;

constexpr const char* kWalletRoute = "/api/v1/spaces/:spaceId/wallet";
constexpr const char* kTopUpRoute = "/api/v1/spaces/:spaceId/wallet/top-ups";

QVariantMap forSpace(const QString& id) { return QVariantMap{{QStringLiteral("spaceId"), id}}; }

class WalletScreen : public qm::test::SpacesScreens
{
protected:
    void openWallet(QVariant arguments = forSpace(QStringLiteral("space-demo-student")))
    {
        signIn();
        ASSERT_TRUE(screen.open(qm::Routes::wallet, arguments));
        ASSERT_TRUE(waitForLaidOut("wallet-balance"));
    }
    std::shared_ptr<WalletController> controller()
    {
        return screen.registry().findOrNull<WalletController>();
    }
};

TEST(WalletTexts, BalancesAreExactHundredths)
{
    const struct
    {
        qint64 minor;
        const char* text;
    } rows[] = {{0, "\u20A60.00"},
                {5, "\u20A60.05"},
                {-5, "\u20A6-0.05"},
                {1250000, "\u20A612500.00"},
                {9007199254740993, "\u20A690071992547409.93"}};
    for (const auto& r : rows)
        EXPECT_EQ(WalletController::formatBalance(r.minor), QString::fromUtf8(r.text)) << r.minor;
    QStringList labels;
    for (const qint64 amount : WalletController::packs())
        labels << WalletController::packLabel(amount);
    EXPECT_EQ(labels.join(u' '), QString::fromUtf8("\u20A61000 \u20A62500 \u20A65000 \u20A610000"));
}

TEST_F(WalletScreen, ShowsTheSpaceBalanceAndThePacks)
{
    openWallet();
    EXPECT_EQ(screen.text("wallet-balance"), QString::fromUtf8("\u20A612500.00"));
    const auto sent = screen.service().requestsTo("GET", kWalletRoute);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().path, "/api/v1/spaces/space-demo-student/wallet");
    EXPECT_FALSE(screen.find("wallet-awaiting"));
    shots(QStringLiteral("wallet"));
}

TEST_F(WalletScreen, WithoutASpaceThePersonalSpaceIsShown)
{
    openWallet(QVariant());
    const auto sent = screen.service().requestsTo("GET", kWalletRoute);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().path, "/api/v1/spaces/space-demo-student/wallet");
}

TEST_F(WalletScreen, NoPersonalSpaceShowsWhyAndKeepsThePacksOff)
{
    signIn();
    screen.service().json("GET", "/api/v1/spaces", 200,
                          R"({"items":[],"page":0,"size":20,"totalElements":0})");
    ASSERT_TRUE(screen.open(qm::Routes::wallet));
    ASSERT_TRUE(screen.waitFor("wallet-balance-error"));
    EXPECT_EQ(screen.text("wallet-balance-error"), qm::SpaceService::noSpaceMessage);
    EXPECT_FALSE(screen.click("wallet-pack-100000"));
    screen.settle();
    EXPECT_EQ(asked("GET", kWalletRoute), 0u);
    EXPECT_EQ(asked("POST", kTopUpRoute), 0u);
}

TEST_F(WalletScreen, ADoublePressStartsOneCheckoutAndAsksAfterThePayment)
{
    openWallet();
    qm::test::FakeGate checkout;
    screen.service().failNext(
        "POST", kTopUpRoute,
        Failure::answer(qm::test::FakeResponse::json(
                            200, R"({"authorizationUrl":"https://checkout.example.com/pay/one"})"))
            .until(checkout));
    ASSERT_TRUE(screen.click("wallet-pack-250000"));
    screen.click("wallet-pack-250000");
    screen.click("wallet-pack-500000");
    checkout.open();
    ASSERT_TRUE(waitForLaidOut("wallet-awaiting"));
    const auto sent = screen.service().requestsTo("POST", kTopUpRoute);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json.object().value("amountMinor").toInteger(), 250000);
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened.front(), QStringLiteral("https://checkout.example.com/pay/one"));
    shots(QStringLiteral("wallet-awaiting-payment"));

    ASSERT_TRUE(screen.click("wallet-refresh-balance"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("wallet-awaiting"); }));
    ASSERT_TRUE(screen.waitUntil([&] { return asked("GET", kWalletRoute) == 2u; }));
}

TEST_F(WalletScreen, OnlyAnHttpsCheckoutPageIsOpened)
{
    const struct
    {
        const char* answer;
        const char* line;
    } rows[] = {
        {R"({"authorizationUrl":""})", "Could not start checkout. Please try again."},
        {R"({})", "Could not start checkout. Please try again."},
        {R"({"authorizationUrl":"http://checkout.example.com/pay"})",
         "Could not start checkout. Please try again."},
        {R"x({"authorizationUrl":"javascript:alert(1)"})x", "Could not start checkout. Please try again."},
        {R"({"authorizationUrl":"https:///nohost"})", "Could not start checkout. Please try again."},
    };
    openWallet();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.answer);
        screen.service().json("POST", kTopUpRoute, 200, r.answer);
        const std::size_t before = asked("POST", kTopUpRoute);
        ASSERT_TRUE(screen.click("wallet-pack-100000"));
        ASSERT_TRUE(screen.waitUntil([&] {
            return asked("POST", kTopUpRoute) == before + 1 && screen.find("wallet-topup-error") &&
                   !controller()->toppingUp.peek();
        }));
        EXPECT_EQ(screen.text("wallet-topup-error"), QLatin1String(r.line));
        EXPECT_FALSE(screen.find("wallet-awaiting"));
    }
    EXPECT_TRUE(opener->opened.empty());
    shots(QStringLiteral("wallet-checkout-refused"));
}

TEST_F(WalletScreen, ALinkTheSystemCannotOpenIsNotAwaited)
{
    openWallet();
    opener->opens = false;
    ASSERT_TRUE(screen.click("wallet-pack-1000000"));
    ASSERT_TRUE(screen.waitFor("wallet-topup-error"));
    EXPECT_EQ(screen.text("wallet-topup-error"), WalletController::checkoutNotOpened);
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_FALSE(screen.find("wallet-awaiting"));
}

TEST_F(WalletScreen, AFailedTopUpShowsTheServerSentence)
{
    openWallet();
    screen.service().failNext("POST", kTopUpRoute,
                              Failure::status(422, "AMOUNT", "That pack is not on sale."));
    ASSERT_TRUE(screen.click("wallet-pack-100000"));
    ASSERT_TRUE(screen.waitFor("wallet-topup-error"));
    EXPECT_EQ(screen.text("wallet-topup-error"), QStringLiteral("That pack is not on sale."));
}

TEST_F(WalletScreen, AFailedBalanceShowsTryAgain)
{
    signIn();
    screen.service().failNext("GET", kWalletRoute, Failure::status(500, "BOOM", "The wallet is resting."));
    ASSERT_TRUE(screen.open(qm::Routes::wallet, forSpace(QStringLiteral("space-demo-student"))));
    ASSERT_TRUE(screen.waitFor("wallet-balance-error"));
    EXPECT_EQ(screen.text("wallet-balance-error"), QStringLiteral("The wallet is resting."));
    EXPECT_TRUE(screen.find("wallet-pack-100000")->isEnabled());
    shots(QStringLiteral("wallet-error"));
    ASSERT_TRUE(screen.click("wallet-retry"));
    ASSERT_TRUE(screen.waitFor("wallet-balance"));
    EXPECT_EQ(screen.text("wallet-balance"), QString::fromUtf8("\u20A612500.00"));
}

void spinWallet()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

TEST(WalletController, ANewerBalanceLoadWins)
{
    qm::test::PendingAnswers<std::optional<qm::api::WalletBalance>> balances;
    WalletController::Deps deps;
    deps.spaceId = QStringLiteral("s1");
    deps.balance = [&balances](QString space) { return balances.ask(space); };
    auto controller = std::make_shared<WalletController>(std::move(deps));
    controller->reload();
    controller->reload();
    ASSERT_EQ(balances.count(), 2u);
    qm::api::WalletBalance newer;
    newer.balanceMinor = 700;
    balances.answer(1, newer);
    spinWallet();
    EXPECT_EQ(controller->balanceMinor.peek(), 700);
    EXPECT_FALSE(controller->loading.peek());
    qm::api::WalletBalance older;
    older.balanceMinor = 100;
    balances.answer(0, older);
    spinWallet();
    EXPECT_EQ(controller->balanceMinor.peek(), 700);
}

} // namespace
