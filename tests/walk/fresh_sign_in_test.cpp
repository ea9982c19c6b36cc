// A first sign-in on an empty store, as on a new computer: the application starts in a home
// folder of its own with no switches stored, the account signs in, and the page it lands on was
// built before the session's warm-up answered with the switches. Once the warm-up answered and
// the page settled, every entry that follows a switch the account has on shows there
// (walkFreshSignIn()). Its own program, so its store is the only one the process ever had.
#include "walk_app.h"
#include "walk_checks.h"
#include "walk_routes.h"
#include "walk_sheet.h"

#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/preferences/feature_switches.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using qm::test::WalkApp;
using qm::test::WalkPage;
using qm::test::WalkSheet;

// The session's warm-up ran to its end: after the switches it reads what they turn on (today's
// Flash, the chat), so the page's shot shows those as well.
bool freshWarmedUp()
{
    auto warmup = qm::ServiceRegistry::instance().findOrNull<qm::SessionWarmupService>();
    return warmup && warmup->finishedAtMs() && !warmup->running();
}

TEST(AppWalkFreshSignIn, TheFirstPageShowsTheEntriesOfTheSwitchesOnceTheWarmUpAnswered)
{
    const qm::test::WalkFreshSignIn& fresh = qm::test::walkFreshSignIn();
    WalkApp app;
    ASSERT_FALSE(qm::chatEnabled()) << "a fresh store holds no switches";
    ASSERT_TRUE(app.signIn(fresh.account)) << walkAccountName(fresh.account).toStdString();
    ASSERT_TRUE(qm::chatEnabled()) << "the warm-up answered with the account's switches";
    ASSERT_TRUE(app.waitUntil(freshWarmedUp)) << "the warm-up ran to its end";
    const WalkPage page = app.settle();
    ASSERT_EQ(page.state, WalkPage::State::finished) << page.describe().toStdString();
    ASSERT_EQ(page.pattern, fresh.route) << page.describe().toStdString();
    EXPECT_EQ(app.navigator().depth(), 1) << "the page the sign-in landed on, not a page opened since";

    // The rules of the walk hold for the page as for any row; the entries on top of them.
    qm::test::WalkRoute row;
    row.pattern = row.path = fresh.route;
    for (const qm::test::WalkSwitchEntry& entry : fresh.entries)
        if (entry.gap) row.gaps.push_back(*entry.gap);
    std::vector<qm::test::WalkFinding> findings = qm::test::walkFindings(row, fresh.account, page);
    for (const qm::test::WalkSwitchEntry& entry : fresh.entries)
        if (!app.find(entry.objectName))
            findings.push_back({qm::test::WalkRule::switches, entry.what + u" is missing"_s});
    const qm::test::WalkVerdict verdict = qm::test::walkVerdict(row, fresh.account, findings);
    qm::test::WalkReport report;
    report.add(u"the first sign-in on an empty store, "_s + fresh.route, fresh.account, verdict);

    WalkSheet sheet(u"fresh-sign-in"_s);
    sheet.add(app, fresh.route + u" (the first sign-in on an empty store)"_s, u"home_feed"_s,
              page.describe() + u" — "_s + verdict.describe(), qm::test::walkSheetVerdict(verdict));
    EXPECT_TRUE(sheet.write());
    EXPECT_FALSE(report.failed()) << report.failures().toStdString();
    EXPECT_TRUE(app.finish()) << "the application's work ended before the process";
}

} // namespace
