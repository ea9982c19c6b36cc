// The app walk: the whole application as a person starts it (its own start-up, route table,
// guards and bindings over the demo service), signed in as each demo account in turn, opens
// every route of the table that account reaches and checks that each shows its screen: not the
// unknown-link page, not a failed load, not still loading, and on the route it was opened at.
// One shot per route and account goes to <shots>/walk/<account>/, and <shots>/walk/index.html
// is the contact sheet of them. `./dev walk` runs it alone.
#include "walk_app.h"
#include "walk_routes.h"
#include "walk_sheet.h"

#include "app/core/navigation/routes.h"

#include <QSet>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using qm::test::WalkAccount;
using qm::test::WalkApp;
using qm::test::WalkPage;
using qm::test::WalkRoute;
using qm::test::WalkSheet;

// The application starts once per process; each test signs in as its account.
WalkApp& walkApp()
{
    static auto* app = new WalkApp();
    return *app;
}

bool signInAs(WalkAccount account)
{
    WalkApp& app = walkApp();
    if (app.signedIn() == account) return true;
    if (app.signedIn() && !app.signOut()) return false;
    return app.signIn(account);
}

// Opens the row, checks what shows and adds its shot to the sheet.
void walkRow(WalkApp& app, WalkSheet& sheet, const WalkRoute& route)
{
    const WalkPage page = app.open(route.path, route.argumentsValue());
    sheet.add(app, route.path, route.shotName(), page.describe());
    EXPECT_EQ(page.state, WalkPage::State::finished) << page.describe();
    const QString expected = route.landsOn.isEmpty() ? route.pattern : route.landsOn;
    EXPECT_EQ(page.pattern, expected) << route.path.toStdString() << ": " << page.describe().toStdString();
}

void walkAs(WalkAccount account)
{
    WalkApp& app = walkApp();
    ASSERT_TRUE(signInAs(account)) << "could not sign in as " << walkAccountName(account).toStdString();
    WalkSheet sheet(walkAccountName(account));
    for (const WalkRoute& route : qm::test::walkRoutes()) {
        if (!route.walkedAs(account)) continue;
        SCOPED_TRACE(route.path.toStdString());
        walkRow(app, sheet, route);
    }
    for (const qm::test::WalkGuardRoute& guarded : qm::test::walkGuardRoutes()) {
        if (guarded.account != account) continue;
        SCOPED_TRACE(guarded.path.toStdString());
        const WalkPage page = app.open(guarded.path);
        sheet.add(app, guarded.path, WalkRoute{.path = guarded.path}.shotName() + u"-refused"_s, page.describe());
        EXPECT_EQ(page.pattern, guarded.landsOn) << page.describe();
        if (!guarded.notice.isEmpty()) EXPECT_TRUE(page.notices.join(u' ').contains(guarded.notice)) << page.describe();
    }
    EXPECT_TRUE(sheet.write()) << WalkSheet::indexPath().toStdString();
}

} // namespace

TEST(AppWalkTable, HoldsOneRowPerRoutePattern)
{
    QSet<QString> seen;
    for (const WalkRoute& route : qm::test::walkRoutes()) {
        EXPECT_FALSE(seen.contains(route.pattern)) << "two rows for " << route.pattern.toStdString();
        seen.insert(route.pattern);
        EXPECT_TRUE(route.signedOut || route.who != qm::test::walkNobody) << route.pattern.toStdString();
    }
    for (const QString& pattern : qm::Routes::patterns())
        EXPECT_TRUE(seen.contains(pattern)) << "no row for " << pattern.toStdString();
}

TEST(AppWalk, SignedOut)
{
    WalkApp& app = walkApp();
    if (app.signedIn()) ASSERT_TRUE(app.signOut());
    WalkSheet sheet(u"signed-out"_s);
    for (const WalkRoute& route : qm::test::walkRoutes()) {
        if (!route.signedOut) continue;
        SCOPED_TRACE(route.path.toStdString());
        walkRow(app, sheet, route);
    }
    EXPECT_TRUE(sheet.write());
}

TEST(AppWalk, Student) { walkAs(WalkAccount::student); }

TEST(AppWalk, Tutor) { walkAs(WalkAccount::tutor); }

TEST(AppWalk, Staff) { walkAs(WalkAccount::staff); }
