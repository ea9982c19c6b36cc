// The chat's unread total after a first sign-in on an empty store, as on a new computer: the home
// the sign-in lands on was built before the session's warm-up answered with the switches, yet
// once it settled its unread row and the bars' chat badges hold every conversation's unread
// count, the same sum the Messages list then shows, without the list having been opened first.
// Its own program, so its store is the only one the process ever had.
#include "walk_app.h"

#include "task_probe.h"

#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/chat_text_parts.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "widgets/qm_count_badge.h"

#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using qm::test::WalkApp;
using qm::test::WalkPage;

// The count of the chat entry's badge in the bar of the page on top; -1 without one.
int freshChatBadge(const WalkApp& app)
{
    auto* badge = qobject_cast<qm::QMCountBadge*>(app.find(u"chatInboxBadge"_s));
    return badge ? badge->count() : -1;
}

// The first visit to the Messages list: the policy read to its end and agreed to.
bool freshAgreeAndOpenTheList(WalkApp& app)
{
    auto keeper = qm::ServiceRegistry::instance().findOrNull<qm::ChatPolicyKeeper>();
    if (!keeper) return false;
    auto known = qm::testing::watch(keeper->status(false));
    if (!app.waitUntil([&] { return known->done; }) || !known->succeeded()) return false;
    if (known->value->accepted.value_or(false)) return app.push(qm::Routes::chat).pattern == qm::Routes::chat;
    if (app.push(qm::Routes::chat).pattern != qm::Routes::chatPolicy) return false;
    auto* text = qobject_cast<QScrollArea*>(app.find(u"chat-policy-text"_s));
    if (!text) return false;
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    QWidget* agree = nullptr;
    if (!app.waitUntil([&] { return (agree = app.find(u"chat-policy-agree"_s)) && agree->isEnabled(); }))
        return false;
    QTest::mouseClick(agree, Qt::LeftButton, Qt::NoModifier, agree->rect().center());
    return app.waitUntil([&] { return app.navigator().currentPattern() == qm::Routes::chat; }) &&
           app.settle().pattern == qm::Routes::chat;
}

// What the Messages list shows: the sum of its rows' unread pills.
qint64 freshListUnread(const WalkApp& app)
{
    static const QRegularExpression leadingCount(u"^(\\d+) unread"_s);
    qint64 sum = 0;
    for (QWidget* pill : app.window().findChildren<QWidget*>(u"conversationUnread"_s)) {
        if (!pill->isVisibleTo(&app.window())) continue;
        const auto match = leadingCount.match(pill->accessibleName());
        if (match.hasMatch()) sum += match.captured(1).toLongLong();
    }
    return sum;
}

TEST(AppWalkFreshChat, TheFirstHomeCountsEveryConversationsUnreadMessages)
{
    WalkApp app;
    ASSERT_FALSE(qm::chatEnabled()) << "a fresh store holds no switches";
    ASSERT_TRUE(app.signIn(qm::test::WalkAccount::student));
    ASSERT_TRUE(app.waitUntil([] { return qm::chatEnabled(); })) << "the warm-up answered with the switches";
    const WalkPage home = app.settle();
    ASSERT_EQ(home.pattern, qm::Routes::homeFeed) << home.describe().toStdString();
    const QStringList rows = home.texts.filter(QRegularExpression(u"^\\d+ unread messages?$"_s));
    const int homeBadge = freshChatBadge(app);

    const WalkPage vasks = app.open(qm::Routes::groups);
    ASSERT_EQ(vasks.pattern, qm::Routes::groups) << vasks.describe().toStdString();
    const int vasksBadge = freshChatBadge(app);

    ASSERT_TRUE(freshAgreeAndOpenTheList(app)) << app.settle().describe().toStdString();
    const qint64 listed = freshListUnread(app);
    ASSERT_GT(listed, 1) << "the demo's conversations hold unread messages in several of them";
    EXPECT_TRUE(rows.contains(qm::unreadLabel(listed))) << rows.join(u", "_s).toStdString();
    EXPECT_EQ(homeBadge, listed) << "the home bar's badge";
    EXPECT_EQ(vasksBadge, listed) << "the Vasks bar's badge";
    EXPECT_TRUE(app.finish()) << "the application's work ended before the process";
}

} // namespace
