// Profile, payments, wallet, exchange rate and privacy: the bodies they send, the rate loaded
// once a run (and again after a failure), AI usage read as whole hundredths, answers that may
// lack a body, and money as integer hundredths with its currency.
#include "app/core/organisation/money/fx_service.h"
#include "app/core/organisation/money/money.h"
#include "app/core/organisation/money/payments_service.h"
#include "app/core/organisation/money/wallet_service.h"
#include "app/core/organisation/people/privacy_service.h"
#include "app/core/organisation/people/profile_service.h"

#include "org_fixture.h"

#include <limits>
#include <stdexcept>

namespace {

using qm::test::dropValue;
using qm::testing::finish;

class MoneyServicesTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        profile = std::make_unique<qm::ProfileService>(nullptr, api<qm::api::UsersApi>());
        payments = std::make_unique<qm::PaymentsService>(api<qm::api::PaymentsApi>(), client->transport());
        wallet = std::make_unique<qm::WalletService>(api<qm::api::WalletApi>());
        fx = std::make_unique<qm::FxService>(client->transport());
        privacy = std::make_unique<qm::PrivacyService>(api<qm::api::PrivacyApi>(), api<qm::api::UsersApi>(),
                                                       nullptr);
    }

    std::unique_ptr<qm::ProfileService> profile;
    std::unique_ptr<qm::PaymentsService> payments;
    std::unique_ptr<qm::WalletService> wallet;
    std::unique_ptr<qm::FxService> fx;
    std::unique_ptr<qm::PrivacyService> privacy;
};

TEST_F(MoneyServicesTest, RequestsSendWhatThePagesNeed)
{
    auto* pr = profile.get();
    auto* pay = payments.get();
    auto* w = wallet.get();
    auto* pv = privacy.get();
    expectShapes({
        {"a checkout names no space",
         [pay] { return dropValue(pay->initCheckout()); },
         "POST",
         "/api/v1/subscriptions/checkout",
         "/api/v1/subscriptions/checkout",
         {},
         {},
         R"({"planCode":"INDIVIDUAL_MONTHLY","provider":"PAYSTACK"})"},
        {"subscriptions: page 0 of 20",
         [pay] { return dropValue(pay->listSubscriptions()); },
         "GET",
         "/api/v1/subscriptions",
         "/api/v1/subscriptions",
         {{"page", "0"}, {"size", "20"}}},
        {"a top-up in hundredths",
         [w] { return dropValue(w->startTopUp("s1", 250000)); },
         "POST",
         "/api/v1/spaces/:id/wallet/top-ups",
         "/api/v1/spaces/s1/wallet/top-ups",
         {},
         {},
         R"({"amountMinor":250000})"},
        {"erasing confirms",
         [pv] { return pv->eraseAccount(); },
         "DELETE",
         "/api/v1/users/me",
         "/api/v1/users/me",
         {{"confirm", "ERASE"}}},
        {"a chosen avatar",
         [pr] { return dropValue(pr->setAvatar({.kind = "CHOICE", .choice = QStringLiteral("owl")})); },
         "PUT",
         "/api/v1/users/me/avatar",
         "/api/v1/users/me/avatar",
         {},
         {},
         R"({"kind":"CHOICE","choice":"owl"})",
         200,
         R"({"id":"u1"})"},
    });
}

TEST_F(MoneyServicesTest, TheRateLoadsOnceARunAndAgainAfterAFailure)
{
    EXPECT_EQ(fx->ngnPerUsd().peek(), 1500.0);
    service().failNext("GET", "/api/v1/ai-pricing-info", qm::test::Failure::status(500, "DOWN", "down"));
    service().json("GET", "/api/v1/ai-pricing-info", 200, R"({"fxNgnPerUsd":0})");
    ASSERT_TRUE(finish(fx->ensureLoaded())->succeeded()); // failed quietly
    EXPECT_EQ(fx->ngnPerUsd().peek(), 1500.0);
    ASSERT_TRUE(finish(fx->ensureLoaded())->succeeded()); // asked again: a rate of 0 keeps 1500
    EXPECT_EQ(fx->ngnPerUsd().peek(), 1500.0);
    ASSERT_TRUE(finish(fx->ensureLoaded())->succeeded()); // not asked again
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/ai-pricing-info").size(), 2u);
}

TEST_F(MoneyServicesTest, OverlappingLoadsAskOnceAndTellCostText)
{
    service().json("GET", "/api/v1/ai-pricing-info", 200, R"({"fxNgnPerUsd":1620.5})");
    double told = 0;
    QObject::connect(fx->rateSource(), &qm::FxRateSource::rateChanged, [&](double rate) { told = rate; });
    const auto first = qm::testing::startTask(fx->ensureLoaded());
    const auto second = qm::testing::startTask(fx->ensureLoaded());
    ASSERT_TRUE(qm::testing::spinUntil([&] { return first->done && second->done; }));
    EXPECT_EQ(fx->ngnPerUsd().peek(), 1620.5);
    EXPECT_EQ(fx->rateSource()->rate(), 1620.5);
    EXPECT_EQ(told, 1620.5);
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/ai-pricing-info").size(), 1u);
}

TEST_F(MoneyServicesTest, AiUsageIsReadAsWholeHundredths)
{
    struct Case
    {
        const char* name;
        int status;
        std::string body;
        bool ok;
        qint64 cost, sessions;
    };
    const std::vector<Case> cases{
        {"an empty object", 200, "{}", true, 0, 0},
        {"fractions are dropped", 200, R"({"totalCostMinor":1234.9,"sessionCount":3})", true, 1234, 3},
        {"no body", 204, "", true, 0, 0},
        {"a text is no number", 200, R"({"totalCostMinor":"12"})", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer("GET", "/api/v1/me/ai-usage", c.status, c.body);
        const auto usage = finish(payments->fetchAiUsage());
        ASSERT_EQ(usage->succeeded(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(usage->value->totalCostMinor, c.cost);
        EXPECT_EQ(usage->value->sessionCount, c.sessions);
    }
}

TEST_F(MoneyServicesTest, AnswersThatMayLackABody)
{
    answer("GET", "/api/v1/spaces/:id/wallet", 204);
    const auto none = finish(wallet->balance("s1"));
    ASSERT_TRUE(none->succeeded());
    EXPECT_FALSE(*none->value);

    answer("GET", "/api/v1/spaces/:id/wallet", 200, R"({"spaceId":"s1","balanceMinor":150050})");
    const auto balance = finish(wallet->balance("s1"));
    ASSERT_TRUE(balance->succeeded());
    EXPECT_EQ(qm::WalletService::moneyOf(**balance->value), (qm::Money{150050, QStringLiteral("NGN")}));

    answer("GET", "/api/v1/users/me/exports", 204);
    const auto exports = finish(privacy->listExports());
    ASSERT_TRUE(exports->succeeded());
    EXPECT_TRUE(exports->value->empty());

    answer("GET", "/api/v1/avatars/parts", 200, R"({})");
    ASSERT_TRUE(finish(profile->parts())->succeeded());
    ASSERT_TRUE(finish(profile->parts())->succeeded());
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/avatars/parts").size(), 1u);
    answer("GET", "/api/v1/avatars/catalogue", 204);
    EXPECT_TRUE(finish(profile->catalogue())->failed());
}

TEST(MoneyValues, HundredthsAndCurrency)
{
    struct Case
    {
        std::optional<qint64> minor;
        std::optional<QString> currency;
        QString text;
    };
    const std::vector<Case> cases{
        {150005, std::nullopt, QStringLiteral("NGN 1500.05")},
         {std::nullopt, QStringLiteral(""), QStringLiteral("NGN 0.00")},
          {-50, QStringLiteral("usd"), QStringLiteral("USD -0.50")},
           {std::numeric_limits<qint64>::min(), QStringLiteral("NGN"),
                                                               QStringLiteral("NGN -92233720368547758.08")},
           };
    for (const Case& c : cases)
        EXPECT_EQ(qm::Money::of(c.minor, c.currency).text(), c.text);

    const qm::Money a{10, QStringLiteral("NGN")};
    EXPECT_EQ((a + qm::Money{20, QStringLiteral("NGN")}).minor, 30);
    EXPECT_THROW((void)(a + qm::Money{20, QStringLiteral("USD")}), std::invalid_argument);
    EXPECT_THROW((void)(qm::Money{std::numeric_limits<qint64>::max(), QStringLiteral("NGN")} + a),
                        std::overflow_error);
}

} // namespace
