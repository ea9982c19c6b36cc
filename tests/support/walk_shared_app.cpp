#include "walk_shared_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

namespace {

std::unique_ptr<WalkApp>& sharedWalkAppSlot()
{
    static std::unique_ptr<WalkApp> app;
    return app;
}

class SharedWalkAppEnd : public ::testing::Environment
{
public:
    void TearDown() override
    {
        std::unique_ptr<WalkApp>& app = sharedWalkAppSlot();
        if (!app) return;
        EXPECT_TRUE(app->finish()) << "the application's work ended before the process";
        app.reset();
    }
};

[[maybe_unused]] ::testing::Environment* const sharedWalkAppEnd =
    ::testing::AddGlobalTestEnvironment(new SharedWalkAppEnd);

} // namespace

WalkApp& sharedWalkApp()
{
    std::unique_ptr<WalkApp>& app = sharedWalkAppSlot();
    if (!app) app = std::make_unique<WalkApp>();
    return *app;
}

bool signSharedWalkAppInAs(WalkAccount account)
{
    WalkApp& app = sharedWalkApp();
    if (app.signedIn() == account) return true;
    if (app.signedIn() && !app.signOut()) return false;
    return app.signIn(account);
}

} // namespace qm::test
