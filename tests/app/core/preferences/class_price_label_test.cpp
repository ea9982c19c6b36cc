// The wording of a class's price: with credits on every price is shown in credits (0 too) and a
// missing price reads "Free"; with credits off only a free class gets a label.
#include "app/core/preferences/feature_switches.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassPriceLabel, FollowsTheCreditsSwitch)
{
    const struct
    {
        std::optional<qint64> price;
        bool creditsOn;
        bool toJoin;
        std::optional<QString> label;
    } rows[] = {
        {25, true, false, QStringLiteral("25 credits")},
         {25, true, true, QStringLiteral("25 credits to join")},
          {0, true, false, QStringLiteral("0 credits")},
           {std::nullopt, true, false, QStringLiteral("Free")},
            {std::nullopt, true, true, QStringLiteral("Free to join")}, {25, false, false, std::nullopt},
             {25, false, true, std::nullopt},
             {0, false, false, QStringLiteral("Free")},
              {0, false, true, QStringLiteral("Free to join")},
               {std::nullopt, false, false, QStringLiteral("Free")},
                {9007199254740993, true, false, QStringLiteral("9007199254740993 credits")},
               };
    for (const auto& r : rows)
        EXPECT_EQ(qm::classPriceLabel(r.price, r.creditsOn, r.toJoin), r.label)
            << r.price.value_or(-1) << " " << r.creditsOn << " " << r.toJoin;
}

} // namespace
