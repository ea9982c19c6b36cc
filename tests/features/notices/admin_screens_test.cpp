// The service team's screens over the demo, signed in as staff: the admin inbox with its pane
// from exactly 1000 px (and the item's own screen below that), the tabs the switches leave, an
// alert marked handled, a notice withdrawn after the question, and the private threads (one that
// can be written to, one whose person is suspended).
#include "app/core/common/time_labels.h"
#include "app/core/shared_ui/message_person_controller.h"
#include "app/features/notices/controllers/admin_inbox_controller.h"
#include "app/features/notices/views/admin_conversation_views.h"
#include "app/features/notices/views/admin_inbox_view.h"
#include "app/features/notices/widgets/inbox_conversation_widgets.h"
#include "notices_rig.h"
#include "notices_screen_rig.h"
#include "platform/state/clock.h"
#include "raw_keys.h"

#include "widgets/qm_app_bar.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_text_area.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

class AdminScreens : public qm::test::NoticesScreens
{
protected:
    void SetUp() override
    {
        NoticesScreens::SetUp();
        signInAs(qm::test::demoStaffEmail);
    }
    std::vector<qm::RouteEntry> routes() override
    {
        auto entries = NoticesScreens::routes();
        entries.push_back(
            qm::test::noticeRoute<qm::AdminInboxBinding, qm::AdminInboxView>(qm::Routes::adminInbox));
        entries.push_back(
            qm::test::noticeRoute<qm::AdminNoticeBinding, qm::AdminNoticeView>(qm::Routes::adminInboxNotice));
        entries.push_back(
            qm::test::noticeRoute<qm::AdminAlertBinding, qm::AdminAlertView>(qm::Routes::adminInboxAlert));
        entries.push_back(
            qm::test::noticeRoute<qm::AdminThreadBinding, qm::AdminThreadView>(qm::Routes::adminInboxThread));
        entries.push_back(qm::test::standIn(qm::Routes::adminInboxNewNotice));
        entries.push_back(qm::test::standIn(qm::Routes::adminInboxEditNotice));
        return entries;
    }
    bool paneShown() const
    {
        auto* pane = screen.find(u"admin-inbox-pane"_s);
        return pane != nullptr;
    }
    // The inbox's tab strip is made again when its labels change: it is found afresh each time.
    bool waitForTabs(std::size_t count)
    {
        return screen.waitUntil([&] {
            auto* tabs = screen.find<qm::QMSegmented>(u"admin-inbox-tabs"_s);
            return tabs && tabs->options().size() == count;
        });
    }
    // The key of the tab at `index` (its button).
    QString tabAt(std::size_t index) const
    {
        auto* tabs = screen.find<qm::QMSegmented>(u"admin-inbox-tabs"_s);
        return tabs ? u"admin-inbox-tabs-"_s + tabs->options().at(index).first : QString();
    }
};

TEST_F(AdminScreens, TheInboxShowsItsPaneFromExactly1000Pixels)
{
    screen.window().resize(1000, 720);
    ASSERT_TRUE(screen.open(qm::Routes::adminInbox));
    ASSERT_TRUE(screen.waitFor("admin-alert-row-alert-1"));
    EXPECT_TRUE(paneShown());
    ASSERT_TRUE(screen.click("admin-alert-row-alert-1"));
    ASSERT_TRUE(screen.waitFor("admin-alert-text"));
    EXPECT_TRUE(screen.find("admin-alert-view") == nullptr);
    EXPECT_EQ(screen.navigator().depth(), 1);
    screen.shotSet(shotName(u"admin-inbox"_s));

    screen.window().resize(999, 720);
    screen.settle();
    ASSERT_TRUE(screen.waitUntil([&] { return !paneShown(); }));
    ASSERT_TRUE(screen.click("admin-alert-row-alert-2"));
    ASSERT_TRUE(screen.waitFor("admin-alert-view"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text("admin-alert-text").contains(u"optics videos"_s); }));
}

TEST_F(AdminScreens, EachTabsPaneShowsThePickedItem)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInbox));
    ASSERT_TRUE(waitForTabs(3));
    ASSERT_TRUE(screen.click(tabAt(1)));
    ASSERT_TRUE(screen.waitFor("admin-notice-row-anotice-revision"));
    // The sent notices count whom they went to: the students and tutors of their classes and
    // courses, a course inside a class counted once.
    for (const auto& [row, counts] : {std::pair{u"admin-notice-row-anotice-outline"_s, u"21 people · "_s},
                                      std::pair{u"admin-notice-row-anotice-revision"_s, u"53 people · "_s}}) {
        ASSERT_TRUE(screen.waitFor(row));
        auto* line = screen.find(row)->findChild<QLabel*>(u"admin-notice-counts"_s);
        ASSERT_TRUE(line) << row.toStdString();
        EXPECT_TRUE(line->text().startsWith(counts)) << line->text().toStdString();
    }
    ASSERT_TRUE(screen.click("admin-notice-row-anotice-revision"));
    ASSERT_TRUE(screen.waitFor("admin-notice-title"));
    ASSERT_TRUE(screen.waitFor("admin-thread-row-thread-rev-1"));
    screen.shotSet(shotName(u"admin-inbox-notice-pane"_s));
    ASSERT_TRUE(screen.click(tabAt(2)));
    ASSERT_TRUE(screen.waitFor("admin-message-row-thread-dm-2"));
    // A deleted account comes without a name; its row still names who it is with.
    QWidget* erased = screen.find("admin-message-row-thread-dm-3");
    ASSERT_TRUE(erased);
    auto* erasedName = erased->findChild<QLabel*>(u"admin-message-name"_s);
    ASSERT_TRUE(erasedName);
    EXPECT_EQ(erasedName->text(), u"Someone"_s);
    ASSERT_TRUE(screen.click("admin-message-row-thread-dm-2"));
    ASSERT_TRUE(screen.waitFor("admin-thread-email"));
    EXPECT_TRUE(screen.text("admin-thread-email").contains(u"tutor@quillmere.test"_s));
    screen.shotSet(shotName(u"admin-inbox-thread-pane"_s));
    EXPECT_EQ(screen.navigator().depth(), 1);
}

TEST_F(AdminScreens, TheTabsAreTheSwitchedOnOnes)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInbox));
    ASSERT_TRUE(waitForTabs(3));
    EXPECT_TRUE(
        screen.find<qm::QMSegmented>("admin-inbox-tabs")->options().front().second.startsWith(u"Alerts"_s));

    // Every switch off: the summary is still asked, and its word turns the messages on.
    switches.set(QJsonObject{{"class_notices", false}, {"admin_alerts", false}, {"admin_messages", false}});
    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    screen.service().clearRequests();
    ASSERT_TRUE(screen.open(qm::Routes::adminInbox));
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/admin/inbox/direct"));
    ASSERT_TRUE(screen.waitFor("admin-message-row-thread-dm-2"));
    auto c = screen.registry().find<qm::AdminInboxController>();
    EXPECT_EQ(c->tabs(), std::vector<int>{qm::AdminInboxController::messagesTab});
    EXPECT_FALSE(screen.find("admin-inbox-nothing"));

    // One tab left (the summary turns the messages off): no tab bar.
    screen.service().route("GET", "/api/v1/admin/inbox", [](const qm::test::FakeRequest&) {
        return qm::test::FakeResponse::json(200, QJsonObject{{"messagesOn", false}, {"openAlerts", 0}});
    });
    switches.set(QJsonObject{{"class_notices", true}, {"admin_alerts", false}, {"admin_messages", false}});
    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    ASSERT_TRUE(screen.open(qm::Routes::adminInbox));
    ASSERT_TRUE(screen.waitFor("admin-notice-row-anotice-revision"));
    c = screen.registry().find<qm::AdminInboxController>();
    ASSERT_TRUE(screen.waitUntil([&] { return c->summary().has_value(); }));
    EXPECT_EQ(c->tabs(), std::vector<int>{qm::AdminInboxController::noticesTab});
    EXPECT_FALSE(screen.find("admin-inbox-tabs"));

    // While the inbox stands: the alerts switched on bring their tab with its list, the notices
    // switched off take theirs and "New notice" away.
    QPointer<QWidget> page = screen.page();
    EXPECT_TRUE(screen.find("admin-inbox-new-notice"));
    switches.set(QJsonObject{{"class_notices", false}, {"admin_alerts", true}, {"admin_messages", false}});
    ASSERT_TRUE(
        screen.waitUntil([&] { return c->tabs() == std::vector<int>{qm::AdminInboxController::alertsTab}; }));
    EXPECT_TRUE(screen.waitFor("admin-alert-row-alert-1"));
    EXPECT_FALSE(screen.find("admin-inbox-new-notice"));
    EXPECT_FALSE(screen.find("admin-notice-row-anotice-revision"));
    EXPECT_EQ(screen.page(), page.data());
}

// A window narrowed from the two-pane layout reaches 600 px: the pane asks for no width of its
// own, so the list alone is left at the narrow size.
TEST_F(AdminScreens, TheInboxNarrowsFromTwoPanesToASixHundredPixelWindow)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInbox));
    ASSERT_TRUE(waitForTabs(3));
    screen.window().resize(1280, 720);
    ASSERT_TRUE(screen.waitFor("admin-inbox-pane"));
    screen.window().resize(600, 900);
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("admin-inbox-pane"); }));
    EXPECT_EQ(screen.window().width(), 600);
    EXPECT_LE(screen.find("admin-inbox-view")->minimumSizeHint().width(), 600);
}

TEST_F(AdminScreens, TheSummaryTurnsTheMessagesOffAndNothingIsLeft)
{
    switches.set(QJsonObject{{"class_notices", false}, {"admin_alerts", false}, {"admin_messages", true}});
    screen.service().route("GET", "/api/v1/admin/inbox", [](const qm::test::FakeRequest&) {
        return qm::test::FakeResponse::json(200, QJsonObject{{"messagesOn", false}, {"openAlerts", 0}});
    });
    ASSERT_TRUE(screen.open(qm::Routes::adminInbox));
    ASSERT_TRUE(screen.waitFor("admin-inbox-nothing"));
    // No strip of tabs under the bar, and no room kept for one.
    auto* bar = screen.find("admin-inbox-view")->findChild<qm::QMAppBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(screen.waitUntil([&] { return bar->height() == qm::QMAppBar::toolbarHeight; }))
        << bar->height();
    screen.shotSet(shotName(u"admin-inbox-nothing"_s));
    EXPECT_TRUE(screen.service().requestsTo("GET", "/api/v1/admin/inbox/direct").empty());
}

TEST_F(AdminScreens, AnAlertIsMarkedHandledAndOpenedAgain)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInboxAlertPath(u"alert-1"_s)));
    ASSERT_TRUE(screen.waitFor("admin-alert-handled"));
    EXPECT_EQ(screen.text("admin-alert-status"), u"Open"_s);
    screen.shotSet(shotName(u"admin-alert"_s));
    ASSERT_TRUE(screen.click("admin-alert-handled"));
    ASSERT_TRUE(screen.waitFor("admin-alert-reopen"));
    EXPECT_TRUE(screen.text("admin-alert-status").startsWith(u"Handled"_s));
    ASSERT_TRUE(screen.click("admin-alert-reopen"));
    ASSERT_TRUE(screen.waitFor("admin-alert-handled"));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/admin/alerts/alert-1/status").size(), 2u);
}

// The words a row shows, so a test can tell which state it reads.
QString rowWords(QWidget* row)
{
    QStringList words;
    if (row)
        for (QLabel* label : row->findChildren<QLabel*>())
            words << label->text();
    return words.join(u" | "_s);
}

TEST_F(AdminScreens, AnAlertHandledOnItsPageReadsHandledInTheListAfterARefresh)
{
    screen.window().resize(999, 720); // rows open the alert's own page
    ASSERT_TRUE(screen.open(qm::Routes::adminInbox));
    ASSERT_TRUE(screen.waitFor("admin-alert-row-alert-1"));
    EXPECT_TRUE(rowWords(screen.find("admin-alert-row-alert-1")).contains(u"Open · "_s));

    ASSERT_TRUE(screen.click("admin-alert-row-alert-1"));
    ASSERT_TRUE(screen.waitFor("admin-alert-handled"));
    ASSERT_TRUE(screen.click("admin-alert-handled"));
    ASSERT_TRUE(screen.waitFor("admin-alert-reopen"));
    ASSERT_TRUE(screen.navigator().back());
    ASSERT_TRUE(screen.waitFor("admin-alert-row-alert-1"));

    // The list reloads: the kept row reads the alert's new state.
    const std::size_t reads = screen.service().requestsTo("GET", "/api/v1/admin/alerts").size();
    auto inbox = screen.registry().findOrNull<qm::AdminInboxController>();
    ASSERT_TRUE(inbox);
    inbox->reload();
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.service().requestsTo("GET", "/api/v1/admin/alerts").size() > reads &&
               rowWords(screen.find("admin-alert-row-alert-1")).contains(u"Handled · "_s);
    }));
    EXPECT_FALSE(rowWords(screen.find("admin-alert-row-alert-1")).contains(u"Open · "_s));

    // Its tap opens the alert as it now stands.
    ASSERT_TRUE(screen.click("admin-alert-row-alert-1"));
    ASSERT_TRUE(screen.waitFor("admin-alert-reopen"));
    EXPECT_TRUE(screen.text("admin-alert-status").startsWith(u"Handled"_s));
}

TEST_F(AdminScreens, ANoticeIsWithdrawnOnlyAfterTheQuestion)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInboxNoticePath(u"anotice-outline"_s)));
    ASSERT_TRUE(screen.waitFor("admin-notice-menu"));
    ASSERT_TRUE(screen.waitFor("admin-thread-row-thread-outline-1"));
    EXPECT_TRUE(screen.text("admin-notice-meta").endsWith(u" · 21 people"_s))
        << screen.text("admin-notice-meta").toStdString();
    screen.shotSet(shotName(u"admin-notice"_s));
    auto* menuButton = screen.find("admin-notice-menu");
    auto* menu = menuButton->findChild<QMenu*>(u"admin-notice-menu-popup"_s);
    ASSERT_TRUE(menu);
    auto* withdraw = menu->findChild<QAction*>(u"withdraw"_s);
    ASSERT_TRUE(withdraw);
    withdraw->trigger();
    ASSERT_TRUE(screen.waitFor("dialog-cancel"));
    ASSERT_TRUE(screen.click("dialog-cancel"));
    qm::test::spin(20);
    EXPECT_TRUE(
        screen.service().requestsTo("POST", "/api/v1/admin/notices/anotice-outline/withdraw").empty());
    withdraw->trigger();
    ASSERT_TRUE(screen.waitFor("admin-notice-withdraw-confirm"));
    ASSERT_TRUE(screen.click("admin-notice-withdraw-confirm"));
    ASSERT_TRUE(screen.waitFor("admin-notice-withdrawn"));
    EXPECT_FALSE(screen.find("admin-notice-menu"));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/admin/notices/anotice-outline/withdraw").size(),
              1u);
}

TEST_F(AdminScreens, AReplyThreadOpensInPlaceAndIsAnswered)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInboxNoticePath(u"anotice-outline"_s)));
    ASSERT_TRUE(screen.waitFor("admin-thread-row-thread-outline-1"));
    ASSERT_TRUE(screen.click("admin-thread-row-thread-outline-1"));
    ASSERT_TRUE(screen.waitFor("admin-answer-field"));
    ASSERT_TRUE(screen.waitFor("admin-thread-back"));
    ASSERT_TRUE(screen.type("admin-answer-field", u"Use the SS2 textbook for now."_s));
    ASSERT_TRUE(screen.click("admin-answer-send"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.service()
                   .requestsTo("POST", "/api/v1/admin/inbox/threads/thread-outline-1/messages")
                   .size() == 1u;
    }));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("admin-answer-field").isEmpty(); }));
    // Ctrl+Enter sends too; Enter alone starts a line.
    ASSERT_TRUE(screen.type("admin-answer-field", u"And the workbook."_s));
    ASSERT_TRUE(screen.press("admin-answer-field", Qt::Key_Return));
    EXPECT_EQ(screen.text("admin-answer-field"), u"And the workbook.\n"_s);
    // The first message's send ends with the thread's refresh; until then the send is busy and
    // takes no Ctrl+Enter.
    ASSERT_TRUE(screen.waitForEnabled("admin-answer-send"));
    ASSERT_TRUE(screen.press("admin-answer-field", Qt::Key_Return, Qt::ControlModifier));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.service()
                   .requestsTo("POST", "/api/v1/admin/inbox/threads/thread-outline-1/messages")
                   .size() == 2u;
    }));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("admin-answer-field").isEmpty(); }));
    // A paste past the limit keeps its first 2000 code units.
    auto* field = screen.find<QPlainTextEdit>(u"admin-answer-field"_s);
    ASSERT_NE(field, nullptr);
    field->insertPlainText(QString(2001, u'x'));
    EXPECT_EQ(screen.text("admin-answer-field").size(), 2000);
    field->clear();
    ASSERT_TRUE(screen.click("admin-thread-back"));
    ASSERT_TRUE(screen.waitFor("admin-thread-row-thread-outline-1"));
}

TEST_F(AdminScreens, ADirectThreadTellsWhoAndWhetherItCanBeWritten)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInboxThreadPath(u"thread-dm-1"_s)));
    ASSERT_TRUE(screen.waitFor("admin-thread-email"));
    EXPECT_TRUE(screen.text("admin-thread-email").contains(u"student@quillmere.test"_s));
    EXPECT_TRUE(screen.waitFor("admin-thread-answer-field"));
    screen.shotSet(shotName(u"admin-thread"_s));
    ASSERT_TRUE(screen.open(qm::Routes::adminInboxThreadPath(u"thread-dm-4"_s)));
    ASSERT_TRUE(screen.waitFor("admin-thread-cannot-write"));
    EXPECT_FALSE(screen.find("admin-thread-answer-field"));
    screen.shotSet(shotName(u"admin-thread-suspended"_s));
}

// What the alert and thread pages say, read off the screen for each case of the alert's status,
// its raiser's name and the reason a direct conversation is closed.
TEST_F(AdminScreens, TheAlertAndThreadPagesWordEachCase)
{
    const QString handledAt = u"2026-03-01T09:30:00Z"_s;
    const QString when =
        qm::TimeLabels::dateTime(QDateTime::fromString(handledAt, Qt::ISODate), qm::Clock::instance().now());
    const QJsonObject coordinator{{"userId", "u-ngozi"}, {"displayName", "Ngozi Okafor"}};
    const QJsonObject staffMember{{"userId", "staff-2"}, {"displayName", "Tunde Bello"}};
    struct AlertCase
    {
        const char* id;
        QJsonObject fields; // over {"id", "status": "OPEN", "threadId"}
        QString status;
        QString from;
        QString firstName; // in the heading and the composer's hint
    };
    const std::vector<AlertCase> alerts{
        {"alert-case-open",
         {{"raisedBy", coordinator}},
         u"Open"_s,
         u"From Ngozi Okafor, coordinator"_s,
         u"Ngozi"_s},
        {"alert-case-handled",
         {{"status", "HANDLED"}, {"raisedBy", coordinator}},
         u"Handled"_s,
         u"From Ngozi Okafor, coordinator"_s,
         u"Ngozi"_s},
        {"alert-case-by",
         {{"status", "HANDLED"}, {"handledBy", staffMember}},
         u"Handled by Tunde Bello"_s,
         u"From the coordinator, coordinator"_s,
         u"the"_s},
        {"alert-case-at",
         {{"status", "HANDLED"}, {"handledAt", handledAt}, {"raisedBy", QJsonObject{{"userId", "u-x"}}}},
         u"Handled "_s + when,
         u"From the coordinator, coordinator"_s,
         u"the"_s},
        {"alert-case-both",
         {{"status", "HANDLED"},
          {"handledAt", handledAt},
          {"handledBy", staffMember},
          {"raisedBy", coordinator}},
         u"Handled "_s + when + u" by Tunde Bello"_s,
         u"From Ngozi Okafor, coordinator"_s,
         u"Ngozi"_s},
    };
    screen.service().extend("GET", "/api/v1/admin/alerts/:alertId", [alerts](const qm::test::FakeRequest& r) {
        for (const AlertCase& c : alerts) {
            if (r.pathParam("alertId") != c.id) continue;
            QJsonObject alert{{"id", c.id},
                              {"status", "OPEN"},
                              {"body", "Please look at this chat."},
                              {"threadId", QString(QString::fromLatin1(c.id) + u"-thread"_s)}};
            for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
                alert[it.key()] = it.value();
            return qm::test::FakeResponse::json(200, alert);
        }
        return qm::test::FakeResponse::passToEarlier();
    });

    struct ThreadCase
    {
        const char* id;
        QJsonObject page;    // over {"items": [], "direct": true}
        QString cannotWrite; // the sentence under the list; empty: none shows
        QString hint;        // the composer's hint; empty: no composer
        QString note;        // the composer's note
    };
    const std::vector<ThreadCase> threads{
        {"thread-case-suspended",
         {{"withName", "Kelechi Obi"}, {"cannotWriteReason", "SUSPENDED"}},
         u"Kelechi is suspended and can’t sign in, so they can’t be written to."_s,
         {},
         {}},
        {"thread-case-suspended-nameless",
         {{"cannotWriteReason", "SUSPENDED"}},
         u"They is suspended and can’t sign in, so they can’t be written to."_s,
         {},
         {}},
        {"thread-case-erased",
         {{"withName", "Kelechi Obi"}, {"cannotWriteReason", "ERASED"}},
         u"Kelechi’s account was deleted, so they can’t be written to."_s,
         {},
         {}},
        {"thread-case-withdrawn",
         {{"withName", "Kelechi Obi"}, {"cannotWriteReason", "WITHDRAWN"}},
         u"This conversation can’t be written to."_s,
         {},
         {}},
        {"thread-case-reply-closed",
         {{"direct", false}, {"withName", "Kelechi Obi"}, {"cannotWriteReason", "WITHDRAWN"}},
         {},
         {},
         {}},
        {"thread-case-open",
         {{"withName", "Kelechi Obi"}, {"canWrite", true}},
         {},
         u"Write to Kelechi…"_s,
         u"Kelechi sees this as from Quillmere, not from you."_s},
        {"thread-case-open-nameless",
         {{"canWrite", true}},
         {},
         u"Write to They…"_s,
         u"They sees this as from Quillmere, not from you."_s},
        {"thread-case-reply", {{"direct", false}, {"canWrite", true}}, {}, u"Answer privately…"_s, {}},
    };
    screen.service().extend(
        "GET", "/api/v1/admin/inbox/threads/:threadId/messages", [threads](const qm::test::FakeRequest& r) {
            const std::string id = r.pathParam("threadId");
            for (const ThreadCase& c : threads) {
                if (id != c.id) continue;
                QJsonObject page{{"items", QJsonArray{}}, {"direct", true}, {"totalPages", 1}};
                for (auto it = c.page.begin(); it != c.page.end(); ++it)
                    page[it.key()] = it.value();
                return qm::test::FakeResponse::json(200, page);
            }
            // The alerts' threads: nothing said yet, open for an answer.
            if (id.rfind("alert-case-", 0) == 0)
                return qm::test::FakeResponse::json(
                    200, QJsonObject{{"items", QJsonArray{}}, {"totalPages", 1}, {"canWrite", true}});
            return qm::test::FakeResponse::passToEarlier();
        });

    // The hint of the composer whose field bears `key`.
    const auto hintOf = [this](const QString& key) -> QString {
        for (QWidget* up = screen.find(key); up; up = up->parentWidget())
            if (auto* area = qobject_cast<qm::QMTextArea*>(up)) return area->label();
        return {};
    };
    for (const AlertCase& c : alerts) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(screen.open(qm::Routes::adminInboxAlertPath(QString::fromLatin1(c.id))));
        ASSERT_TRUE(screen.waitFor("admin-alert-answer-field"));
        EXPECT_EQ(screen.text("admin-alert-status"), c.status);
        EXPECT_EQ(screen.text("admin-alert-from"), c.from);
        auto* heading = screen.page()->findChild<qm::InboxConversationHeading*>();
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->text(), u"Private conversation with "_s + c.firstName);
        EXPECT_EQ(hintOf(u"admin-alert-answer-field"_s), u"Answer "_s + c.firstName + u" privately…"_s);
    }
    for (const ThreadCase& c : threads) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(screen.open(qm::Routes::adminInboxThreadPath(QString::fromLatin1(c.id))));
        ASSERT_TRUE(screen.waitUntil([&] {
            auto shown = screen.registry().findOrNull<qm::AdminThreadController>();
            return shown && shown->threadId.peek() == QString::fromLatin1(c.id) &&
                   !shown->conversationLoading();
        }));
        screen.settle();
        EXPECT_EQ(screen.text("admin-thread-cannot-write"), c.cannotWrite);
        EXPECT_EQ(screen.find("admin-thread-answer-field") != nullptr, !c.hint.isEmpty());
        if (c.hint.isEmpty()) continue;
        EXPECT_EQ(hintOf(u"admin-thread-answer-field"_s), c.hint);
        EXPECT_EQ(screen.text("admin-thread-answer-field-note"), c.note);
    }
}

TEST_F(AdminScreens, APersonIsFoundAndWrittenTo)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInbox));
    ASSERT_TRUE(waitForTabs(3));
    ASSERT_TRUE(screen.click(tabAt(2)));
    ASSERT_TRUE(screen.waitFor("admin-message-row-thread-dm-1"));
    ASSERT_TRUE(screen.click("admin-inbox-new-message"));
    ASSERT_TRUE(screen.waitFor("person-search-field"));
    ASSERT_TRUE(screen.type("person-search-field", u"ada"_s));
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(screen.waitFor("person-u-adaeze"));
    ASSERT_TRUE(screen.find("person-demo-student"));
    // The rows name the person's roles in words, never as the server's keys.
    QStringList lines;
    for (const QLabel* line : screen.find("person-u-adaeze")->findChildren<QLabel*>())
        lines << line->text();
    EXPECT_TRUE(lines.filter(u"Student · Coordinator · Joined "_s).size() == 1)
        << lines.join(u'|').toStdString();
    // The month they joined, short, and its year ("Joined Sep 2025").
    EXPECT_EQ(lines.filter(QRegularExpression(u" · Joined [A-Z][a-z]{2} [0-9]{4}$"_s)).size(), 1)
        << lines.join(u'|').toStdString();
    for (const char* row : {"person-demo-student", "person-u-adaeze", "person-staff-2"})
        EXPECT_EQ(qm::test::rawKeysShown(screen.find(row)), QStringList{}) << row;
    qm::test::letAnimationsEnd();
    screen.shotSet(shotName(u"person-search"_s));
    ASSERT_TRUE(screen.click("person-u-adaeze"));
    ASSERT_TRUE(screen.waitFor("message-field"));
    // The way back to the search says what it does, to the eye and to a screen reader.
    QWidget* back = screen.find("message-back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->toolTip(), u"Back to the search"_s);
    EXPECT_EQ(back->accessibleName(), u"Back to the search"_s);
    ASSERT_TRUE(screen.type("message-field", u"Hello Adaeze, a quick word about your class."_s));
    ASSERT_TRUE(screen.click("message-send"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.service().requestsTo("POST", "/api/v1/admin/inbox/direct").size() == 1u; }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/admin/inbox/direct");
    EXPECT_EQ(sent[0].json.object().value("userId").toString(), u"u-adaeze"_s);
    EXPECT_FALSE(sent[0].json.object().value("clientRequestId").toString().isEmpty());
}

TEST_F(AdminScreens, TheRequesterPickerCarriesTheAboutReference)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInbox));
    ASSERT_TRUE(screen.waitFor("admin-alert-row-alert-1"));
    auto people = screen.registry().find<qm::MessagePersonController>();
    auto sheet = qm::openRequesterPicker(people, u"INSTITUTION"_s, u"inst-kings"_s);
    ASSERT_TRUE(screen.waitFor("person-u-adaeze"));
    qm::test::letAnimationsEnd();
    screen.shotSet(shotName(u"requester-picker"_s));
    ASSERT_TRUE(screen.click("person-u-adaeze"));
    ASSERT_TRUE(screen.waitFor("message-about-tag"));
    ASSERT_TRUE(screen.waitFor("message-field"));
    qm::test::letAnimationsEnd();
    screen.shotSet(shotName(u"message-form-about"_s));
    ASSERT_TRUE(screen.type("message-field", u"We need one more document for Kings College Lagos."_s));
    ASSERT_TRUE(screen.click("message-send"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.service().requestsTo("POST", "/api/v1/admin/inbox/direct").size() == 1u; }));
    const QJsonObject body =
        screen.service().requestsTo("POST", "/api/v1/admin/inbox/direct")[0].json.object();
    EXPECT_EQ(body.value("about").toObject().value("targetId").toString(), u"inst-kings"_s);
    EXPECT_EQ(body.value("about").toObject().value("targetType").toString(), u"INSTITUTION"_s);
    EXPECT_TRUE(screen.waitUntil([&] { return sheet.isReady(); })); // the sheet closed after sending
}

} // namespace
