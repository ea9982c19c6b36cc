#pragma once
// The app walk's table: one row per route pattern of the route table, with a path (and the
// arguments a page needs) that the demo service answers, and the demo accounts that open it.
//
//   for (const qm::test::WalkRoute& row : qm::test::walkRoutes())
//       if (row.walkedAs(qm::test::WalkAccount::staff)) app.open(row.path, row.arguments());
//
// Rows for the signed-out pages are walked before signing in. Every other row names the
// accounts a person of that kind reaches the page as (the student's pages, the tutor's, the
// staff consoles); a row whose page takes its time names what it settles on.
// walkGuardRoutes() lists what a route's guard promises an account that may not open it: the
// route it lands on instead and the notice it shows.
#include "walk_app.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace qm::test {

enum WalkWho : unsigned {
    walkNobody = 0,
    walkStudent = 1u << 0,
    walkTutor = 1u << 1,
    walkStaff = 1u << 2,
    walkEveryone = walkStudent | walkTutor | walkStaff,
};

unsigned walkBitOf(WalkAccount account);

struct WalkRoute
{
    QString pattern = {};
    QString path = {};
    // Who opens it signed in; walkNobody with signedOut for the pages before signing in.
    unsigned who = walkEveryone;
    bool signedOut = false;
    // The arguments the page is opened with (none: an empty QVariant).
    std::function<QVariant()> arguments = {};
    // The route the page settles on when it is not the pattern itself (a page that moves on).
    QString landsOn = {};
    // The page it is opened over, as a person reaches it (empty: it replaces the stack).
    QString over = {};
    // Where a person reaches it only by tapping through `over` (a page opened with what the page
    // below hands it): the widget tapped there. The row's path is then the page it must reach.
    QString tap = {};

    bool walkedAs(WalkAccount account) const { return !signedOut && (who & walkBitOf(account)); }
    QVariant argumentsValue() const { return arguments ? arguments() : QVariant(); }
    // A file name for the route's shot: the path with its separators replaced.
    QString shotName() const;
};

struct WalkGuardRoute
{
    WalkAccount account;
    QString path;
    // Where the guard sends the account, and the notice it shows there (empty: none).
    QString landsOn;
    QString notice;
};

const std::vector<WalkRoute>& walkRoutes();
const std::vector<WalkGuardRoute>& walkGuardRoutes();

} // namespace qm::test
