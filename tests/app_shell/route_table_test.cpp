// The application's route table and its guards: which entry a path opens, which guards each
// entry carries, and what the sign-in guard and the feature gate do.
#include "app/core/navigation/routes.h"
#include "app/routes/app_pages.h"
#include "app/routes/route_guards.h"
#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "qt_printers.h"
#include "task_probe.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using Kind = qm::AppPages::GuardKind;

// The table with every entry built (a placeholder view), so matching sees all 174 routes.
std::shared_ptr<const qm::RouteTable> everyRouteBuilt()
{
    std::vector<qm::RouteEntry> entries = qm::AppPages::routes();
    for (qm::RouteEntry& entry : entries) {
        entry.view = [](const qm::RouteContext&) -> QWidget* { return nullptr; };
        entry.guards.clear(); // matching alone
    }
    return std::make_shared<const qm::RouteTable>(std::move(entries), qm::AppPages::unknownLink());
}

QString matchedPattern(const qm::RouteTable& table, const QString& path)
{
    const auto match = table.match(path);
    return match ? match->entry->pattern : QString();
}

} // namespace

TEST(RouteTable, HoldsEveryRouteInTableOrderAndTheUnknownLinkEntry)
{
    const std::vector<qm::RouteEntry> entries = qm::AppPages::routes();
    ASSERT_EQ(entries.size(), size_t(174));
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].pattern, qm::Routes::patterns().at(qsizetype(i)));
    EXPECT_EQ(entries.front().pattern, qm::Routes::splash);
    EXPECT_EQ(entries.back().pattern, qm::Routes::adminCurationEditor);
    const qm::RouteEntry unknown = qm::AppPages::unknownLink();
    EXPECT_EQ(unknown.pattern, QStringLiteral("/unknown-link"));
    EXPECT_TRUE(unknown.guards.empty());
    EXPECT_TRUE(unknown.isBuilt());
}

TEST(RouteTable, LiteralRoutesWinOverTheParameterRoutesThatWouldAlsoMatch)
{
    const auto table = everyRouteBuilt();
    const struct
    {
        QString path;
        QString expected;
    } cases[] = {
        {QStringLiteral("/home/study-plan/create"), qm::Routes::studyPlanCreate},
         {QStringLiteral("/home/study-plan/p1"), qm::Routes::studyPlanDashboard},
          {QStringLiteral("/home/test/create"), qm::Routes::testCreate},
           {QStringLiteral("/home/test/t1"), qm::Routes::testDetail},
            {QStringLiteral("/home/group/create"), qm::Routes::groupCreate},
             {QStringLiteral("/home/group/g1"), qm::Routes::groupDetail},
              {QStringLiteral("/home/admin/programme/create"), qm::Routes::adminProgrammeCreate},
               {QStringLiteral("/home/admin/programme/x1"), qm::Routes::adminProgrammeManage},
              };
    for (const auto& c : cases)
        EXPECT_EQ(matchedPattern(*table, c.path), c.expected) << (c.path).toStdString();
}

TEST(RouteTable, NoTwoRoutesOtherThanTheOrderedPairsMatchTheSamePath)
{
    // Each pattern written with its own parameter names as values must open its own entry.
    const auto table = everyRouteBuilt();
    for (const QString& pattern : qm::Routes::patterns()) {
        QString path = pattern;
        path.replace(QLatin1Char(':'), QString());
        EXPECT_EQ(matchedPattern(*table, path), pattern) << (path).toStdString();
    }
}

TEST(RouteTable, TrailingSlashQueriesAndParameters)
{
    const auto table = everyRouteBuilt();
    EXPECT_EQ(matchedPattern(*table, QStringLiteral("/home/feed/")), qm::Routes::homeFeed);
    EXPECT_EQ(matchedPattern(*table, QStringLiteral("/home/groups?classId=c1")), qm::Routes::groups);
    EXPECT_EQ(matchedPattern(*table, QStringLiteral("/home/feed/extra")), QString());
    EXPECT_EQ(matchedPattern(*table, QStringLiteral("/home//feed")), QString());

    const auto question = table->match(QStringLiteral("/home/questions/q%201?spaceId=s1&questionId=query"));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->params.value(QStringLiteral("questionId")), QStringLiteral("q 1")); // the path wins
    EXPECT_EQ(question->params.value(QStringLiteral("spaceId")), QStringLiteral("s1"));
    EXPECT_FALSE(
        table->match(QStringLiteral("/home/questions/q1"))->params.contains(QStringLiteral("spaceId")));
}

TEST(RouteTable, EveryRouteHasItsScreenAndOtherPathsOpenTheUnknownLinkPage)
{
    const auto table = qm::AppPages::table();
    QStringList unbuilt;
    for (const qm::RouteEntry& entry : qm::AppPages::routes()) {
        if (!entry.isBuilt()) unbuilt << entry.pattern;
    }
    EXPECT_TRUE(unbuilt.isEmpty()) << unbuilt.join(u' ').toStdString();
    EXPECT_FALSE(table->resolve(QStringLiteral("/home/tests")).unknown);
    const qm::ResolvedRoute extra = table->resolve(QStringLiteral("/no/such/page"));
    EXPECT_TRUE(extra.unknown);
    EXPECT_EQ(extra.entry, &table->unknown());
    EXPECT_TRUE(table->resolve(QStringLiteral("/home/admin/no-such-console")).unknown);
    EXPECT_TRUE(table->match(qm::Routes::splash));
}

TEST(RouteTable, GuardListsFollowTheRulesOfEachEntry)
{
    const QSet<QString> signedOut{qm::Routes::splash,
                                  qm::Routes::lock,
                                  qm::Routes::account,
                                  qm::Routes::settingsPrivacy,
                                  qm::Routes::wallet,
                                  qm::Routes::studyPlanCreate,
                                  qm::Routes::studyPlanDashboard,
                                  qm::Routes::studyItemDetail,
                                  qm::Routes::studyItemGate,
                                  qm::Routes::studyPlanCohort,
                                  qm::Routes::providerClasses,
                                  qm::Routes::providerClassStudents,
                                  qm::Routes::enrolments,
                                  qm::Routes::login,
                                  qm::Routes::review,
                                  qm::Routes::reviewSession,
                                  qm::Routes::register_,
                                  qm::Routes::verifyEmailNudge,
                                  qm::Routes::verifyEmail,
                                  qm::Routes::verifyEmailCode,
                                  qm::Routes::forgotPassword,
                                  qm::Routes::resetPassword,
                                  qm::Routes::groupJoin};
    const QSet<QString> chat{qm::Routes::chat, qm::Routes::chatModeration, qm::Routes::chatSearch,
                             qm::Routes::chatConversation};
    const QSet<QString> gated{qm::Routes::accountProfile,        qm::Routes::accountProfileBuild,
                              qm::Routes::accountProfilePicture, qm::Routes::adminAvatarPictures,
                              qm::Routes::accountName,           qm::Routes::wallet,
                              qm::Routes::subscriptions};
    int withSignIn = 0;
    for (const qm::RouteEntry& entry : qm::AppPages::routes()) {
        std::vector<Kind> expected;
        if (!signedOut.contains(entry.pattern)) expected.push_back(Kind::signIn);
        if (chat.contains(entry.pattern)) expected.push_back(Kind::chatPolicy);
        if (gated.contains(entry.pattern)) expected.push_back(Kind::featureGate);
        EXPECT_EQ(qm::AppPages::guardKinds(entry), expected) << (entry.pattern).toStdString();
        if (!expected.empty() && expected.front() == Kind::signIn) ++withSignIn;
    }
    EXPECT_EQ(withSignIn, 151);
}

TEST(RouteTable, GatedEntriesFallBackWhereTheyShould)
{
    struct Expected
    {
        QString fallback;
        std::optional<QString> message;
    };
    const QString credits = QStringLiteral("Credits are not available yet.");
    const QHash<QString, Expected> expected{
        {qm::Routes::accountProfile, {qm::Routes::home, std::nullopt}},
        {qm::Routes::accountName, {qm::Routes::home, std::nullopt}},
        {qm::Routes::wallet, {qm::Routes::homeFeed, credits}},
        {qm::Routes::subscriptions, {qm::Routes::homeFeed, credits}},
    };
    for (const qm::RouteEntry& entry : qm::AppPages::routes()) {
        if (!expected.contains(entry.pattern)) continue;
        const auto* gate = dynamic_cast<const qm::FeatureGateMiddleware*>(entry.guards.back().get());
        ASSERT_NE(gate, nullptr) << (entry.pattern).toStdString();
        EXPECT_EQ(gate->fallback(), expected[entry.pattern].fallback) << (entry.pattern).toStdString();
        EXPECT_EQ(gate->message(), expected[entry.pattern].message) << (entry.pattern).toStdString();
    }
}

namespace {

// A sign-in guard whose token answer the test hands over, over a recorded stack top.
struct SignInRig
{
    QString top = QStringLiteral("/home/feed");
    QStringList replaced;
    std::optional<qm::detail::OneShot<QString>> answer;
    std::shared_ptr<qm::AuthGuardMiddleware> guard;

    SignInRig()
    {
        qm::AuthGuardMiddleware::Hooks hooks;
        hooks.confirmRefreshToken = [this]() { return waitForAnswer(this); };
        hooks.currentPath = [this] { return top; };
        hooks.replaceAll = [this](const QString& path) { replaced.append(path); };
        guard = std::make_shared<qm::AuthGuardMiddleware>(hooks);
    }

    static QCoro::Task<std::optional<QString>> waitForAnswer(SignInRig* rig)
    {
        rig->answer.emplace();
        qm::detail::OneShot<QString> shot = *rig->answer;
        co_return co_await shot;
    }
};

QCoro::Task<std::optional<QString>> failingConfirm()
{
    throw std::runtime_error("The token store did not answer");
    co_return std::nullopt;
}

} // namespace

TEST(AuthGuard, NoStoredTokenMovesToLoginJudgedByTheRouteOnTopWhenTheAnswerArrives)
{
    const struct
    {
        QString topWhenAnswered;
        std::optional<QString> token;
        bool movesToLogin;
    } cases[] = {
        {QStringLiteral("/home/feed"), std::nullopt, true},
         {QStringLiteral("/home/tests"), std::nullopt, true},
          {QStringLiteral("/login"), std::nullopt, false},
           {QStringLiteral("/review"), std::nullopt, false},
            {QStringLiteral("/review/session?code=1"), std::nullopt, false},
             {QStringLiteral("/home/feed"), QStringLiteral("refresh-1"), false},
            };
    for (const auto& c : cases) {
        SignInRig rig;
        qm::RouteEntry entry;
        entry.pattern = qm::Routes::homeFeed;
        EXPECT_EQ(rig.guard->onPageCalled(&entry), &entry); // the page opens at once
        ASSERT_TRUE(rig.answer);
        rig.top = c.topWhenAnswered; // the user moved on before the store answered
        rig.answer->complete(c.token);
        ASSERT_TRUE(qm::testing::spinUntil([&] { return !rig.replaced.isEmpty(); },
                                           c.movesToLogin ? 2000 : 100) == c.movesToLogin)
            << (c.topWhenAnswered).toStdString();
        if (c.movesToLogin) {
            EXPECT_EQ(rig.replaced, QStringList{QStringLiteral("/login")});
        }
    }
}

TEST(AuthGuard, AFailingTokenStoreLeavesTheUserWhereTheyAre)
{
    QStringList replaced;
    qm::AuthGuardMiddleware::Hooks hooks;
    hooks.confirmRefreshToken = failingConfirm;
    hooks.currentPath = [] { return QStringLiteral("/home/feed"); };
    hooks.replaceAll = [&replaced](const QString& path) { replaced.append(path); };
    qm::AuthGuardMiddleware guard(hooks);
    qm::RouteEntry entry;
    guard.onPageCalled(&entry);
    EXPECT_FALSE(qm::testing::spinUntil([&] { return !replaced.isEmpty(); }, 100));
}

TEST(FeatureGate, RefusesWhileItsSwitchIsOffAndShowsItsMessageOnceAfterTheOpening)
{
    bool on = false;
    int calls = 0;
    qm::FeatureGateMiddleware gate(
        [&] {
            ++calls;
            return on;
        },
        qm::Routes::homeFeed, QStringLiteral("Credits are not available yet."));
    EXPECT_EQ(gate.redirect(qm::Routes::wallet), std::optional<QString>(qm::Routes::homeFeed));
    on = true;
    EXPECT_EQ(gate.redirect(qm::Routes::wallet), std::nullopt); // read afresh at every opening
    EXPECT_EQ(calls, 2);

    qm::FeatureGateMiddleware silent([] { return false; });
    EXPECT_EQ(silent.redirect(qm::Routes::accountProfile), std::optional<QString>(qm::Routes::home));
    EXPECT_EQ(silent.message(), std::nullopt);
}
