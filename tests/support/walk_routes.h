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
//
// A row is opened as a person gets there: a tab's root page from the rail, any other page pushed
// over the pages below it (walkBelow(): the home feed, the tab's root the row names, the `over`
// page), a signed-out page over the sign-in page. What the walk then holds the page to is
// WalkRule (walk_checks.h); a row names what its page is about (`names`), says what its page
// leaves out by its own rule (`leavesOut`, for good), and marks a rule it fails until other work
// mends it (`gaps`: what is wrong and which work mends it).
//
// walkGuardRoutes() lists what a route's guard promises an account that may not open it: the
// route it lands on instead and the notice it shows (each pushed over the home feed, as a person
// taps it there). walkGuardsNone() says why an account has no such route, when it has none. walkFreshSignIn() lists what a first
// sign-in on an empty store shows once the session's warm-up answered.
#include "walk_app.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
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

// What the walk holds a page to, beyond opening at all.
enum class WalkRule {
    // Not the unknown-link page, not a failed load, not still loading, and at its route.
    finished,
    // A page pushed over another shows its back arrow.
    backArrow,
    // A tab's root and the sign-in family show none.
    noBackArrow,
    // No text still shows a loading placeholder once the page settled ("Resources: …").
    placeholder,
    // The page shows the name of what it is about (the row's `names`).
    names,
    // No person shows a fallback name ("A member", "A student").
    fallbackName,
    // After a first sign-in on an empty store, the entries that follow a switch show.
    switches,
    // A page that states a count of a list and the page it opens agree (walk_agreements.h).
    agreement,
};

// "back arrow", "loading placeholder", … as the walk's output and the contact sheet say it.
QString walkRuleName(WalkRule rule);

// A known gap: a rule the row fails for these accounts until the named work mends it.
struct WalkGap
{
    WalkRule rule = WalkRule::finished;
    unsigned who = walkEveryone;
    // What is wrong and which work mends it.
    QString reason = {};
};

// A gap of the whole table: a rule that fails on every row it applies to for one cause, for as
// long as `open` finds the cause still there.
struct WalkTableGap
{
    WalkGap gap;
    std::function<bool()> open;
};

// A name the page shows of what it is about (a test's title, a person, a question's stem), for
// these accounts.
struct WalkName
{
    QString text;
    unsigned who = walkEveryone;
};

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
    // below hands it): the widget tapped there. The row's path is then the page it must reach; a
    // segment ":name" in it stands for the item each account's page below hands on (its own).
    QString tap = {};
    // The tab whose root lies below it (empty: the home feed's, where most pages are reached).
    QString tab = {};
    // A feature switch the demo service turns off while the row is walked (a page a person
    // reaches only while one is off: the feature-switch guard's fallback); on again after.
    QString switchOff = {};
    // What the page names, and what it leaves out by its own rule (empty: nothing).
    std::vector<WalkName> names = {};
    QString leavesOut = {};
    std::vector<WalkGap> gaps = {};

    bool walkedAs(WalkAccount account) const { return !signedOut && (who & walkBitOf(account)); }
    QVariant argumentsValue() const { return arguments ? arguments() : QVariant(); }
    // A file name for the route's shot: the path with its separators replaced.
    QString shotName() const;
    // Whether the path shown is the row's path (a ":name" segment matching any one segment).
    bool reaches(const QString& shown) const;
    // The names the page shows to the account.
    QStringList namesFor(WalkAccount account) const;
    // The row's mark for the rule and account, or null.
    const WalkGap* gapFor(WalkRule rule, std::optional<WalkAccount> account) const;
};

// Whether the pattern is a tab's root (the home feed, the Vasks, Progress, Manage, the tab shell).
bool walkIsTabRoot(const QString& pattern);
// Whether the page has no back arrow by its rule: a tab's root but the tab shell (which shows its
// arrow over the page the guard sent a person from), and the sign-in family ("Log in", "Email
// verification", the verification nudge, "Verify your email" while signed out).
bool walkHasNoBackArrow(const QString& pattern, bool signedIn);
// The paths a person passes on the way to the row, bottom first (empty: the row replaces the
// stack, as the home feed, the sign-in page or a page opened from a link does).
QStringList walkBelow(const WalkRoute& row);

struct WalkGuardRoute
{
    WalkAccount account;
    QString path;
    // Where the guard sends the account, and the notice it shows there (empty: none).
    QString landsOn;
    QString notice;
    // The feature switch the demo service turns off first, as staff do on the feature switches
    // page (empty: none); on again after.
    QString switchOff = {};
};

// An entry that follows a switch: the widget (its object name) a person sees, and what it is.
struct WalkSwitchEntry
{
    QString objectName;
    QString what;
    std::optional<WalkGap> gap = {};
};

// A first sign-in on an empty store (no stored switches): the account, the page it lands on
// (built before the warm-up answered) and the entries that page shows once the warm-up answered.
struct WalkFreshSignIn
{
    WalkAccount account;
    QString route;
    std::vector<WalkSwitchEntry> entries;
};

const std::vector<WalkRoute>& walkRoutes();
const std::vector<WalkGuardRoute>& walkGuardRoutes();
// Why the account is refused no route ("" when walkGuardRoutes() lists some of its own).
QString walkGuardsNone(WalkAccount account);
const std::vector<WalkTableGap>& walkTableGaps();
const WalkFreshSignIn& walkFreshSignIn();

} // namespace qm::test
