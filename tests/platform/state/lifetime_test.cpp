#include "platform/state/lifetime.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Lifetime, TokensDieAndDisposersRunInReverseOnce)
{
    std::vector<int> order;
    qm::Lifetime::Token token;
    {
        qm::Lifetime lifetime;
        token = lifetime.token();
        lifetime.add([&] { order.push_back(1); });
        lifetime.add([&] { order.push_back(2); });
        EXPECT_TRUE(token.alive());
        lifetime.end();
        EXPECT_FALSE(token.alive());
        lifetime.add([&] { order.push_back(3); }); // after the end: runs at once
    }                                              // destructor: nothing runs twice
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    EXPECT_FALSE(qm::Lifetime::Token().alive());
}
