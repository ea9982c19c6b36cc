// The way back, through the whole application as a person starts it (its own start-up, route
// table, guards and bindings over the demo service): every route of the app walk's table, opened
// over the page a person comes from, shows the back arrow in its app bar, and the arrow, Alt+Left
// and the mouse's back button (taken in turn) go back to the page below. A tab's root and the
// sign-in pages show none; the test player shows none and keeps its own way out; the chat policy,
// asked to agree, still has its say on the way out.
#include "walk_app.h"
#include "walk_routes.h"
#include "walk_shared_app.h"

#include "qt_printers.h"
#include "task_probe.h"

#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/frame/back_arrow.h"
#include "app/core/navigation/routes.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "widgets/qm_icon_button.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using qm::BackArrow;
using qm::Routes;
using qm::test::WalkAccount;
using qm::test::WalkApp;
using qm::test::WalkPage;
using qm::test::WalkRoute;

WalkApp& app() { return qm::test::sharedWalkApp(); }

bool signInAs(WalkAccount account) { return qm::test::signSharedWalkAppInAs(account); }

bool signOut()
{
    WalkApp& a = app();
    return !a.signedIn() || a.signOut();
}

// The chat policy agreed to through the gate's service, so the chat pages open as themselves.
bool agreeToTheChatPolicy()
{
    auto keeper = qm::ServiceRegistry::instance().findOrNull<qm::ChatPolicyKeeper>();
    if (!keeper) return false;
    auto known = qm::testing::watch(keeper->status(false));
    if (!app().waitUntil([&] { return known->done; }) || !known->succeeded()) return false;
    if (known->value->accepted.value_or(false)) return true;
    auto accepted = qm::testing::watch(keeper->accept(known->value->version.value_or(0)));
    return app().waitUntil([&] { return accepted->done; }) && accepted->succeeded();
}

QStringList stackPaths()
{
    QStringList out;
    for (const qm::Navigator::PageInfo& page : app().navigator().stack())
        out << page.path;
    return out;
}

qm::QMIconButton* shownArrow() { return BackArrow::shownOn(app().navigator().currentPage()); }

// The three ways back a person has, taken in turn along the table.
enum class Way { arrow, altLeft, mouseBack };

const char* nameOf(Way way)
{
    switch (way) {
    case Way::arrow:
        return "the arrow";
    case Way::altLeft:
        return "Alt+Left";
    case Way::mouseBack:
        return "the mouse's back button";
    }
    return "";
}

void goBack(Way way, qm::QMIconButton* arrow)
{
    QWidget* page = app().navigator().currentPage();
    switch (way) {
    case Way::arrow:
        QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, arrow->rect().center());
        break;
    case Way::altLeft: {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && focused->window() == &app().window() ? focused : page, Qt::Key_Left,
                        Qt::AltModifier);
        break;
    }
    case Way::mouseBack:
        QTest::mouseClick(page, Qt::BackButton, Qt::NoModifier, page->rect().center());
        break;
    }
}

// The pages that by design have no back arrow when pushed: the test player leaves through its
// own flow (hand-in, or its "Back to tests" when it cannot load), and "Join Group", the page of
// an invitation link, stands without one.
const QSet<QString>& withoutArrow()
{
    static const QSet<QString> routes{Routes::testTake, Routes::groupJoin};
    return routes;
}

// The rows of the table a signed-in person opens over another page, each under the first demo
// account that reaches it; a tab's root is no such page (below).
struct Part
{
    WalkAccount account = WalkAccount::student;
    std::vector<const WalkRoute*> rows = {};
    int number = 0;
};

constexpr std::size_t kRowsPerPart = 14;

std::vector<Part> parts()
{
    const WalkAccount order[] = {WalkAccount::student, WalkAccount::tutor, WalkAccount::staff};
    std::vector<Part> out;
    for (WalkAccount account : order) {
        std::vector<const WalkRoute*> rows;
        for (const WalkRoute& route : qm::test::walkRoutes()) {
            // A tab's root shows no arrow, also where a row lands on one (a refused page on Home).
            const QString shows = route.landsOn.isEmpty() ? route.pattern : route.landsOn;
            if (route.signedOut || BackArrow::isTabRoot(shows) || !route.walkedAs(account)) continue;
            const auto first = std::find_if(std::begin(order), std::end(order),
                                            [&](WalkAccount a) { return route.walkedAs(a); });
            if (*first == account) rows.push_back(&route);
        }
        int number = 0;
        for (std::size_t i = 0; i < rows.size(); i += kRowsPerPart) {
            Part part{.account = account, .number = ++number};
            part.rows.assign(rows.begin() + qsizetype(i),
                             rows.begin() + qsizetype(std::min(rows.size(), i + kRowsPerPart)));
            out.push_back(std::move(part));
        }
    }
    return out;
}

std::string partName(const Part& part)
{
    return QString(qm::test::walkAccountName(part.account) + u'_' +
                   QString::number(part.number).rightJustified(2, u'0'))
        .toStdString();
}

void PrintTo(const Part& part, std::ostream* out) { *out << partName(part); }

class PushedRoutes : public ::testing::TestWithParam<Part>
{};

// Opens the row as a person reaches it (over the pages the walk's table puts below it), checks
// its arrow and goes back by `way`.
void pushAndGoBack(const WalkRoute& route, Way way)
{
    WalkApp& a = app();
    QStringList below = qm::test::walkBelow(route);
    if (below.isEmpty()) below << Routes::homeFeed; // a page opened from a link, over the feed
    // A page reached only while a switch is off (the guard's fallback): off meanwhile.
    if (!route.switchOff.isEmpty()) {
        ASSERT_TRUE(a.setServerSwitch(route.switchOff, false)) << route.switchOff.toStdString();
    }
    const std::shared_ptr<void> switchedBack(nullptr, [&a, &route](void*) {
        if (!route.switchOff.isEmpty()) a.setServerSwitch(route.switchOff, true);
    });
    WalkPage page;
    if (route.tap.isEmpty()) {
        page = a.openOver(below, route.path, route.argumentsValue());
    } else {
        a.openOver(below.first(below.size() - 1), below.back());
        ASSERT_TRUE(a.tap(route.tap)) << route.tap.toStdString();
        page = a.settle();
    }
    const QString shows = route.landsOn.isEmpty() ? route.pattern : route.landsOn;
    ASSERT_EQ(page.pattern, shows) << page.describe().toStdString();
    ASSERT_GT(page.depth, 1) << "opened over " << below.join(u" > "_s).toStdString();
    // The page below the one that shows (a page that moves on opened it over itself).
    QStringList before = stackPaths();
    before.removeLast();

    qm::QMIconButton* arrow = shownArrow();
    if (withoutArrow().contains(page.pattern)) {
        EXPECT_EQ(arrow, nullptr) << page.describe().toStdString();
        return;
    }
    ASSERT_NE(arrow, nullptr) << "no back arrow: " << page.describe().toStdString();
    SCOPED_TRACE(nameOf(way));
    const bool hooks = arrow->objectName() == BackArrow::objectName;
    goBack(way, arrow);
    if (hooks) {
        // The hook's arrow goes back one page, to the page below.
        EXPECT_TRUE(a.waitUntil([&] { return stackPaths() == before; }))
            << stackPaths().join(u" > "_s).toStdString();
    } else {
        // A page's own back keeps what it did before: it leaves the page (the result page goes to
        // My Tests, the Library first steps back through what it opened).
        EXPECT_TRUE(a.waitUntil([&] { return a.navigator().currentPattern() != page.pattern; }))
            << arrow->objectName().toStdString();
    }
}

TEST_P(PushedRoutes, EachShowsTheArrowAndGoesBackToThePageBelow)
{
    const Part& part = GetParam();
    ASSERT_TRUE(signInAs(part.account));
    if (part.account != WalkAccount::tutor) {
        ASSERT_TRUE(agreeToTheChatPolicy());
    }
    int turn = 0;
    for (const WalkRoute* route : part.rows) {
        SCOPED_TRACE(route->path.toStdString());
        pushAndGoBack(*route, Way(turn++ % 3));
    }
}

INSTANTIATE_TEST_SUITE_P(BackArrow, PushedRoutes, ::testing::ValuesIn(parts()),
                         [](const ::testing::TestParamInfo<Part>& info) { return partName(info.param); });

// The tab roots, as the bottom bar and rail open them (over the home feed), and the home feed
// itself: no arrow, and the window's back keys leave them where they are.
TEST(BackArrowRoutes, TabRootsShowNone)
{
    ASSERT_TRUE(signInAs(WalkAccount::tutor));
    WalkApp& a = app();
    for (const QString& root : {Routes::homeFeed, Routes::groups, Routes::analytics, Routes::manage}) {
        SCOPED_TRACE(root.toStdString());
        a.open(Routes::homeFeed);
        const WalkPage page = root == Routes::homeFeed ? a.settle() : a.push(root);
        ASSERT_EQ(page.pattern, root) << page.describe().toStdString();
        EXPECT_EQ(shownArrow(), nullptr);
        const QStringList before = stackPaths();
        goBack(Way::altLeft, nullptr);
        goBack(Way::mouseBack, nullptr);
        a.settle();
        EXPECT_EQ(stackPaths(), before);
    }
}

// Before signing in: the sign-in page and the pages the sign-in family shows without a way back
// have none; those with one keep theirs.
TEST(BackArrowRoutes, TheSignInFamily)
{
    ASSERT_TRUE(signOut());
    WalkApp& a = app();
    const QVariant address = QVariantMap{{u"email"_s, qm::test::walkAccountEmail(WalkAccount::student)}};
    struct Case
    {
        QString path;
        QVariant arguments;
        QString arrow; // the arrow's name, empty: none
    };
    const std::vector<Case> cases{
        {Routes::register_, {}, u"register-back"_s},
        {Routes::forgotPassword, {}, BackArrow::objectName},
        {Routes::resetPassword, address, BackArrow::objectName},
        {Routes::review, {}, u"review-code-back"_s},
        {Routes::verifyEmailNudge, {}, {}},
        {Routes::verifyEmail, {}, {}},
        {Routes::verifyEmailCode, address, {}}, // opened from registration while signed out
    };
    ASSERT_EQ(a.open(Routes::login).pattern, Routes::login);
    EXPECT_EQ(shownArrow(), nullptr) << "the sign-in page";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        a.open(Routes::login);
        const WalkPage page = a.push(c.path, c.arguments);
        ASSERT_EQ(page.pattern, c.path) << page.describe().toStdString();
        qm::QMIconButton* arrow = shownArrow();
        EXPECT_EQ(arrow ? arrow->objectName() : QString(), c.arrow);
    }
}

// The chat policy opened to agree (the tutor has not): going back declines, as its own back
// always did, and takes the person out of the chat to where they came from.
TEST(BackArrowRoutes, TheChatPolicyAskedToAgreeDeclinesOnTheWayBack)
{
    ASSERT_TRUE(signInAs(WalkAccount::tutor));
    WalkApp& a = app();
    a.open(Routes::homeFeed);
    const WalkPage page = a.push(Routes::chat);
    ASSERT_EQ(page.pattern, Routes::chatPolicy) << page.describe().toStdString();
    ASSERT_NE(shownArrow(), nullptr);
    goBack(Way::arrow, shownArrow());
    EXPECT_TRUE(a.waitUntil([] { return stackPaths() == QStringList{Routes::homeFeed}; }))
        << stackPaths().join(u" > "_s).toStdString();
}

} // namespace
