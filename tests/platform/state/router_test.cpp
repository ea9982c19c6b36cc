#include "platform/state/router.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qm {
namespace {

QWidget* routerTestView(const RouteContext&) { return nullptr; }

RouteEntry routerEntry(const QString& pattern, std::vector<std::shared_ptr<RouteGuard>> guards = {})
{
    RouteEntry entry;
    entry.pattern = pattern;
    entry.view = routerTestView;
    entry.guards = std::move(guards);
    return entry;
}

RouteEntry routerUnknown() { return routerEntry(QStringLiteral("/unknown-link")); }

class RedirectingGuard : public RouteGuard
{
public:
    explicit RedirectingGuard(std::optional<QString> to) : _to(std::move(to)) {}
    std::optional<QString> redirect(const QString& path) override
    {
        seen.push_back(path);
        return _to;
    }
    std::vector<QString> seen;

private:
    std::optional<QString> _to;
};

class RecordingGuard : public RouteGuard
{
public:
    RecordingGuard(std::vector<QString>* log, QString name) : _log(log), _name(std::move(name)) {}
    const RouteEntry* onPageCalled(const RouteEntry* entry) override
    {
        _log->push_back(_name + QStringLiteral(":called:") + entry->pattern);
        return entry;
    }
    std::optional<QString> redirect(const QString&) override
    {
        _log->push_back(_name + QStringLiteral(":redirect"));
        return std::nullopt;
    }

private:
    std::vector<QString>* _log;
    QString _name;
};

class RouterMatchTest : public ::testing::Test
{
protected:
    RouterMatchTest()
    {
        std::vector<RouteEntry> entries{
            routerEntry(
                QStringLiteral("/home")),
                routerEntry(
                    QStringLiteral("/home/test/create")),
                    routerEntry(
                        QStringLiteral("/home/test/:testId")),
                        routerEntry(
                            QStringLiteral("/home/test/:testId/attempt/:attemptId")),
                            routerEntry(
                                QStringLiteral("/home/questions/:questionId")),
                                routerEntry(QStringLiteral("/home/:section")), // only reached by paths not listed above
                            };
        RouteEntry unbuilt;
        unbuilt.pattern = QStringLiteral("/home/wallet-unbuilt");
        entries.insert(entries.begin() + 1, unbuilt);
        entries.push_back(routerEntry(QStringLiteral("/")));
        table = RouteTable(std::move(entries), routerUnknown());
    }
    RouteTable table;
};

TEST_F(RouterMatchTest, FirstMatchingEntryInTableOrderWins)
{
    struct Case
    {
        const char* path;
        const char* pattern; // nullptr: no match
    };
    const Case cases[] = {
        {"/home", "/home"},
        {"/home/", "/home"},                        // one trailing slash allowed
        {"/home/test/create", "/home/test/create"}, // literal listed before the parameter route
        {"/home/test/t1", "/home/test/:testId"},
        {"/home/test/t1/", "/home/test/:testId"},
        {"/home/test/t1/attempt/a9", "/home/test/:testId/attempt/:attemptId"},
        {"/home/feed", "/home/:section"},
        {"/home/wallet-unbuilt", "/home/:section"}, // unbuilt entry skipped, later one matches
        {"/home/test/create?x=1", "/home/test/create"},
        {"/", "/"},
        {"/home//feed", nullptr}, // empty segment never fills a parameter
        {"/home/test", "/home/:section"},
        {"/home/test/t1/attempt", nullptr},
        {"/nowhere", nullptr},
        {"home", nullptr},
        {"", nullptr},
        {"/HOME", nullptr}, // literal segments are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto found = table.match(QString::fromUtf8(c.path));
        if (!c.pattern) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->entry->pattern, QString::fromUtf8(c.pattern));
    }
}

TEST_F(RouterMatchTest, ParametersQueryThenPathOverThemDecoded)
{
    auto found =
        table.match(QStringLiteral("/home/test/t%201?testId=fromQuery&spaceId=s%2F1&q=a+b&empty=&flag"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->params.value(QStringLiteral("testId")), QStringLiteral("t 1")); // path wins
    EXPECT_EQ(found->params.value(QStringLiteral("spaceId")), QStringLiteral("s/1"));
    EXPECT_EQ(found->params.value(QStringLiteral("q")), QStringLiteral("a b"));
    EXPECT_TRUE(found->params.contains(QStringLiteral("empty")));
    EXPECT_TRUE(found->params.contains(QStringLiteral("flag")));
    EXPECT_EQ(found->params.size(), 5);

    auto plain = table.match(QStringLiteral("/home/questions/q1"));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->params, (RouteParams{{QStringLiteral("questionId"), QStringLiteral("q1")}}));

    auto utf = table.match(QStringLiteral("/home/questions/%C3%A9t%C3%A9"));
    ASSERT_TRUE(utf.has_value());
    EXPECT_EQ(utf->params.value(QStringLiteral("questionId")), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
}

TEST_F(RouterMatchTest, UnknownPathResolvesToUnknownEntryWithoutArguments)
{
    const ResolvedRoute resolved = table.resolve(QStringLiteral("/nowhere?a=1"), QVariant(7));
    EXPECT_TRUE(resolved.unknown);
    EXPECT_EQ(resolved.entry, &table.unknown());
    EXPECT_FALSE(resolved.arguments.isValid());
    EXPECT_EQ(resolved.params.value(QStringLiteral("a")), QStringLiteral("1"));

    const ResolvedRoute known = table.resolve(QStringLiteral("/home/test/t1"), QVariant(7));
    EXPECT_FALSE(known.unknown);
    EXPECT_EQ(known.arguments, QVariant(7));
}

TEST(RouterGuardTest, RedirectChainRunsEveryTargetsGuardsAndDropsArguments)
{
    std::vector<QString> log;
    auto toB = std::make_shared<RedirectingGuard>(QStringLiteral("/b?from=a"));
    auto toC = std::make_shared<RedirectingGuard>(QStringLiteral("/c"));
    auto recordA = std::make_shared<RecordingGuard>(&log, QStringLiteral("A"));
    auto recordC = std::make_shared<RecordingGuard>(&log, QStringLiteral("C"));
    RouteTable table(
        {routerEntry(QStringLiteral("/a"), {recordA, toB}),
                     routerEntry(QStringLiteral("/b"), {toC}), routerEntry(QStringLiteral("/c"), {recordC})},
                     routerUnknown());

    const ResolvedRoute resolved = table.resolve(QStringLiteral("/a"), QVariant(QStringLiteral("args")));
    EXPECT_FALSE(resolved.unknown);
    EXPECT_EQ(resolved.entry->pattern, QStringLiteral("/c"));
    EXPECT_EQ(resolved.path, QStringLiteral("/c"));
    EXPECT_EQ(resolved.redirects, 2);
    EXPECT_FALSE(resolved.arguments.isValid());
    ASSERT_EQ(toC->seen.size(), 1u);
    EXPECT_EQ(toC->seen[0], QStringLiteral("/b?from=a"));
    // onPageCalled of every guard runs before any redirect is asked.
    EXPECT_EQ(
        log, (std::vector<QString>{QStringLiteral("A:called:/a"),
                 QStringLiteral("A:redirect"), QStringLiteral("C:called:/c"), QStringLiteral("C:redirect")}));
}

TEST(RouterGuardTest, FirstGuardThatAnswersDecidesAndLaterOnesAreNotAsked)
{
    auto quiet = std::make_shared<RedirectingGuard>(std::nullopt);
    auto first = std::make_shared<RedirectingGuard>(QStringLiteral("/b"));
    auto second = std::make_shared<RedirectingGuard>(QStringLiteral("/c"));
    RouteTable table({routerEntry(QStringLiteral("/a"), {quiet, first, second}),
                                  routerEntry(QStringLiteral("/b")), routerEntry(QStringLiteral("/c"))},
                                  routerUnknown());
    EXPECT_EQ(table.resolve(QStringLiteral("/a")).entry->pattern, QStringLiteral("/b"));
    EXPECT_EQ(quiet->seen.size(), 1u);
    EXPECT_TRUE(second->seen.empty());
}

TEST(RouterGuardTest, RedirectLoopIsStoppedAndOpensUnknown)
{
    auto toB = std::make_shared<RedirectingGuard>(QStringLiteral("/b"));
    auto toA = std::make_shared<RedirectingGuard>(QStringLiteral("/a"));
    RouteTable table({routerEntry(QStringLiteral("/a"), {toB}), routerEntry(QStringLiteral("/b"), {toA})},
                      routerUnknown());
    const ResolvedRoute resolved = table.resolve(QStringLiteral("/a"));
    EXPECT_TRUE(resolved.unknown);
    EXPECT_EQ(resolved.entry, &table.unknown());
    EXPECT_EQ(resolved.redirects, RouteTable::kMaxRedirects);
    EXPECT_LE(toA->seen.size() + toB->seen.size(), std::size_t(RouteTable::kMaxRedirects + 1));
}

TEST(RouterGuardTest, RedirectToUnmatchedPathOpensUnknown)
{
    auto away = std::make_shared<RedirectingGuard>(QStringLiteral("/gone"));
    RouteTable table({routerEntry(QStringLiteral("/a"), {away})}, routerUnknown());
    EXPECT_TRUE(table.resolve(QStringLiteral("/a")).unknown);
}

TEST(RouterGuardTest, OnPageCalledMayChooseAnotherEntryOrRefuse)
{
    class SwapGuard : public RouteGuard
    {
    public:
        const RouteEntry* target = nullptr;
        const RouteEntry* onPageCalled(const RouteEntry*) override { return target; }
    };
    auto swap = std::make_shared<SwapGuard>();
    RouteTable table({routerEntry(QStringLiteral("/a"), {swap}), routerEntry(QStringLiteral("/b"))},
                      routerUnknown());
    swap->target = &table.entries()[1];
    EXPECT_EQ(table.resolve(QStringLiteral("/a")).entry->pattern, QStringLiteral("/b"));
    swap->target = nullptr;
    EXPECT_TRUE(table.resolve(QStringLiteral("/a")).unknown);
}

TEST(RouterTest, LoggedPathsNeverCarryAnInviteToken)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("/home/class/s/join"), QStringLiteral("/home/class/s/join")},
         {QStringLiteral("/home/class/s/join?inviteToken=AbCd1234"),
                         QStringLiteral("/home/class/s/join?inviteToken=<redacted>")},
          {QStringLiteral("/a?x=1&inviteToken=t&y=2"), QStringLiteral("/a?x=1&inviteToken=<redacted>&y=2")},
           {QStringLiteral("/invite/AbCd1234"), QStringLiteral("/invite/<redacted>")},
            {QStringLiteral("/invite/AbCd%2F1234/more"), QStringLiteral("/invite/<redacted>")},
             {QStringLiteral("/invite/AbCd1234?inviteToken=x&y=2"),
                             QStringLiteral("/invite/<redacted>?inviteToken=<redacted>&y=2")},
              {QStringLiteral("/home/invites"), QStringLiteral("/home/invites")},
             };
    for (const auto& [path, logged] : cases)
        EXPECT_EQ(RouteTable::loggablePath(path), logged) << path.toStdString();
}

} // namespace
} // namespace qm
