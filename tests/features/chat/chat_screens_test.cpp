// The conversation and the conversation list through the screen harness against the demo
// service: the real chat engine over a temporary database, the demo's classes, controls and
// standings, and shots of each state.
#include "app/core/chat/chat_attachment_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/people/person_name.h"
#include "app/core/shared_ui/chat_inbox_button.h"
#include "app/features/chat/controllers/chat_controller.h"
#include "app/features/chat/list/chat_list_view.h"
#include "app/features/chat/views/chat_rows_view.h"
#include "app/features/chat/views/chat_view.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "app/features/chat/widgets/message_tile.h"
#include "app/features/chat/widgets/poll_card.h"
#include "chat_rig.h"
#include "demo_data.h"
#include "demo_time.h"
#include "mascot/reduced_motion.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_text_area.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <QVariantAnimation>
#include <QVariantMap>
#include <QWheelEvent>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

class ChatScreens : public qm::test::ChatRig
{
protected:
    // The demo's conversations count their messages, quiet hours and slow waits from the demo's
    // start: the pages' clock stands there too, so a chat open "now" is open at any hour of the run.
    void SetUp() override
    {
        if (auto* clock = screen.fakeClock()) clock->setNow(qm::test::demo::demoStart());
        ChatRig::SetUp();
    }

    QJsonObject switches() const override
    {
        return QJsonObject{{"chat", true},
                           {"chat_control", true},
                           {"chat_polls", true},
                           {"chat_edit", true},
                           {"chat_search", true},
                           {"chat_paste_pictures", true},
                           {"chat_read_receipts_setting", true},
                           {"avatars", true}};
    }

    bool openConversation(const QString& id, const QString& title)
    {
        if (!screen.open(qm::Routes::chatConversationPath(id), QVariantMap{{u"title"_s, title}}))
            return false;
        return screen.waitUntil([&] {
            auto* c = controller();
            return c && !c->loading.peek() && !c->messages.peek().empty() && screen.find(u"messageTile"_s);
        });
    }

    qm::ChatController* controller()
    {
        auto* v = view();
        return v ? &v->controller() : nullptr;
    }
    qm::ChatView* view()
    {
        auto* page = screen.page();
        if (!page) return nullptr;
        if (auto* v = qobject_cast<qm::ChatView*>(page)) return v;
        return page->findChild<qm::ChatView*>();
    }

    std::vector<qm::MessageTile*> tiles()
    {
        std::vector<qm::MessageTile*> out;
        if (auto* v = view())
            for (QWidget* w : v->rows()->builtRows())
                if (auto* t = qobject_cast<qm::MessageTile*>(w)) out.push_back(t);
        return out;
    }

    // The rows in sight have come to rest: each shared question card shows its question (or why
    // not) instead of waiting for it, and each row has the height its content needs, so no row is
    // still to grow and move the others (those above a row that grows go up, and out of sight).
    bool restingInSight()
    {
        for (QWidget* row : view()->rows()->builtRows()) {
            if (!row->isVisible()) continue;
            for (auto* state : row->findChildren<QLabel*>(u"sharedQuestionState"_s))
                if (state->isVisible() && state->text() == u"Tap to load the question"_s) return false;
            const int need =
                row->hasHeightForWidth() ? row->heightForWidth(row->width()) : row->sizeHint().height();
            if (row->height() < need) return false;
        }
        return true;
    }

    // The ids of others' messages of words alone (no picture, poll or shared question) wholly in
    // sight once the rows there are at rest, paging back through the conversation until there are
    // `wanted` of them.
    QStringList wordsInSight(int wanted)
    {
        QStringList ids;
        const double newest = view()->rows()->offset();
        for (int step = 0; step <= 20 && ids.size() < wanted; ++step) {
            view()->rows()->setOffset(newest + 150 * step);
            screen.settle();
            if (!screen.waitUntil([&] { return restingInSight(); })) return {};
            ids.clear();
            const QRect sight = view()->rows()->viewport()->rect();
            for (auto* t : tiles()) {
                const auto& m = t->message();
                if (!controller()->isMine(m) && t->interactive() && !m.poll && !m.attachment &&
                    !m.sharedQuestion && t->isVisible() && sight.contains(t->geometry()) &&
                    t->findChild<qm::MessageBody*>())
                    ids << *m.id;
            }
        }
        return ids;
    }
};

} // namespace

TEST_F(ChatScreens, TheConversationShowsItsMessagesTicksAndCards)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->title.peek(), u"Biology 101"_s);
    // Only the rows in sight are built.
    EXPECT_LT(view()->rows()->builtCount(), int(c->messages.peek().size()));
    EXPECT_TRUE(screen.waitFor(u"pollCard"_s));
    EXPECT_EQ(screen.text(u"composerHint"_s),
              u"Tutors can't see this chat. Start a message with @tutor to ask one."_s);
    // A row whose content grew after it was laid out (a shared question that loaded its card)
    // gets its new height instead of being clipped.
    ASSERT_TRUE(screen.waitFor(u"sharedQuestionCard"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->questionCards.peek().size() >= 3; }));
    EXPECT_TRUE(screen.waitUntil([&] {
        for (QWidget* row : view()->rows()->builtRows()) {
            const int need =
                row->hasHeightForWidth() ? row->heightForWidth(row->width()) : row->sizeHint().height();
            if (row->isVisible() && row->height() < need) return false;
        }
        return true;
    }));
    // Each message's time is its local hour and minute on the 24-hour clock, two digits each.
    int timed = 0;
    for (auto* t : tiles()) {
        const auto& m = t->message();
        if (!m.createdAt) continue;
        auto* shown = t->findChild<QLabel*>(u"messageTime"_s);
        ASSERT_TRUE(shown) << m.id.value_or(QString()).toStdString();
        EXPECT_EQ(shown->text(), m.createdAt->toQDateTime().toLocalTime().toString(u"HH:mm"_s));
        ++timed;
    }
    EXPECT_GT(timed, 0);
    screen.shotSet(u"chat/conversation"_s);
    // Older messages: page back to the shared questions and the replies. Our own messages sit
    // above the shared questions, so how far back their ticks are depends on the loaded cards.
    const double newest = view()->rows()->offset();
    for (int step = 1; step <= 20 && !screen.find(u"receiptTicks"_s); ++step) {
        view()->rows()->setOffset(newest + 150 * step);
        screen.settle();
    }
    EXPECT_TRUE(screen.find(u"receiptTicks"_s));
    view()->rows()->setOffset(newest + 900);
    screen.settle();
    screen.shotSet(u"chat/conversation-older"_s);
}

// The back arrow shows however the conversation was opened: over the Messages list it goes back
// there; opened alone (a notification, a link) it leads to the Messages list over the home feed.
TEST_F(ChatScreens, TheConversationHasItsBackArrowHoweverItWasOpened)
{
    ASSERT_TRUE(openConversation(u"demo-chat-sam"_s, u"Sam Staff"_s));
    EXPECT_EQ(screen.navigator().depth(), 1);
    auto* alone = screen.find(u"app-bar-back"_s);
    ASSERT_NE(alone, nullptr) << "a conversation alone still shows its back arrow";
    ASSERT_TRUE(screen.click(u"app-bar-back"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPattern() == qm::Routes::chat; }));
    EXPECT_EQ(screen.navigator().depth(), 2) << "the Messages list over the home feed";

    ASSERT_TRUE(screen.push(qm::Routes::chatConversationPath(u"demo-chat-bio"_s),
                            QVariantMap{{u"title"_s, u"Biology 101"_s}}));
    ASSERT_TRUE(screen.waitUntil([&] { return controller() && !controller()->loading.peek(); }));
    ASSERT_TRUE(screen.click(u"app-bar-back"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPattern() == qm::Routes::chat; }));
    EXPECT_EQ(screen.navigator().depth(), 2) << "back to the list it was opened from";
}

// The direct conversation with Sam is the two of them talking: only they write in it, and none
// of its lines is one of the class chat's.
TEST_F(ChatScreens, TheDirectConversationHoldsItsOwnTwoPersonLines)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    QSet<QString> classLines;
    for (const qm::api::MessageDto& m : controller()->messages.peek())
        classLines.insert(m.body.value_or(QString()));
    ASSERT_FALSE(classLines.isEmpty());

    ASSERT_TRUE(openConversation(u"demo-chat-sam"_s, u"Sam Staff"_s));
    const auto direct = controller()->messages.peek();
    ASSERT_FALSE(direct.empty());
    QSet<QString> authors;
    for (const qm::api::MessageDto& m : direct) {
        authors.insert(m.authorName.value_or(QString()));
        EXPECT_FALSE(classLines.contains(m.body.value_or(QString()))) << m.body.value_or(QString()).toStdString();
    }
    EXPECT_EQ(authors, (QSet<QString>{QString::fromUtf8(qm::test::demo::studentAccount.name),
                                      QString::fromUtf8(qm::test::demo::staffAccount.name)}));
}

TEST_F(ChatScreens, SendingShowsTheMessageOnceAndStartsTheSlowWait)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    const std::size_t before = c->messages.peek().size();
    ASSERT_TRUE(screen.type(u"composerInput"_s, u"Is the lab report due on Friday or Monday?"_s));
    EXPECT_EQ(c->input.peek(), u"Is the lab report due on Friday or Monday?"_s);
    ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_Return, Qt::ControlModifier));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return c->messages.peek().size() == before + 1 && c->pending.peek().empty(); }));
    EXPECT_EQ(c->messages.peek().back().body, u"Is the lab report due on Friday or Monday?"_s);
    EXPECT_TRUE(c->input.peek().isEmpty());
    // Biology has a 30 s slow mode for students.
    ASSERT_TRUE(screen.waitFor(u"slow-mode-countdown"_s));
    EXPECT_EQ(screen.text(u"slow-mode-countdown"_s), u"30 s"_s);
    EXPECT_FALSE(c->maySend());
    screen.shotSet(u"chat/composer-slow-mode"_s);
}

TEST_F(ChatScreens, AMessageBodyIsPlainTextWithLinksAndMentions)
{
    qm::MessageBody::Options options;
    options.names = {{u"u1"_s, u"Ann"_s}};
    options.onLink = [](QString) {};
    qm::MessageBody body(u"<img src=x> @Ann see https://x.org"_s, options);
    EXPECT_EQ(body.plainText(), u"<img src=x> @Ann see https://x.org"_s);
    EXPECT_TRUE(body.document()->toHtml().contains(u"&lt;img src=x&gt;"_s));
    EXPECT_EQ(body.segments().size(), 4u);
}

TEST_F(ChatScreens, ComposerModesFollowEachClass)
{
    ASSERT_TRUE(screen.open(qm::Routes::chat));
    ASSERT_TRUE(screen.waitFor(u"conversationRow"_s));
    struct Case
    {
        const char* id;
        const char* shot;
        const char* line; // the composer line's text
        bool closed;      // the buttons wait; the field still takes a draft
        std::optional<qm::QMIconKind> kitIcon; // the line's sign when it is one of the kit's
    };
    const Case cases[] = {
        {"demo-chat-maths", "announcements", "Announcements only — only staff and the coordinator can post.",
         true, std::nullopt},
        {"demo-chat-art", "paused", "Paused by staff. You can read, but no one can post right now.", true,
         std::nullopt},
        {"demo-chat-history", "muted", "You are muted here until ", true, std::nullopt},
        {"demo-chat-drama", "suspended", "You are suspended from chat until it is lifted.", true,
         qm::QMIconKind::block},
        {"demo-chat-crew", "moderator-note", "Announcements only. You can still post here.", false,
         qm::QMIconKind::info},
        {"demo-chat-night", "quiet-hours", "Chat is closed until ", true, std::nullopt},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.id);
        ASSERT_TRUE(openConversation(QString::fromUtf8(cs.id), QString()));
        ASSERT_TRUE(screen.waitFor(u"composer-line"_s));
        EXPECT_TRUE(screen.text(u"composerLineText"_s).startsWith(QString::fromUtf8(cs.line)));
        if (cs.kitIcon) {
            auto* icon = screen.find<qm::QMIconView>(u"composerLineIcon"_s);
            ASSERT_TRUE(icon);
            EXPECT_EQ(icon->kind(), *cs.kitIcon);
        }
        // The field is there in every mode, and what is typed stays in it.
        ASSERT_TRUE(screen.type(u"composerInput"_s, u"A draft"_s));
        EXPECT_EQ(controller()->input.peek(), u"A draft"_s);
        EXPECT_EQ(screen.find(u"composerSend"_s)->isEnabled(), !cs.closed);
        for (const QString& button : {u"composerPoll"_s, u"composerPicture"_s}) {
            if (QWidget* shown = screen.find(button)) {
                EXPECT_EQ(shown->isEnabled(), !cs.closed) << button.toStdString();
            }
        }
        controller()->setInput(QString(), 0);
        screen.settle();
        screen.shotSet(u"chat/composer-"_s + QString::fromUtf8(cs.shot));
    }
    ASSERT_TRUE(openConversation(u"demo-chat-chem"_s, QString()));
    EXPECT_TRUE(screen.waitFor(u"composerArchived"_s));
    EXPECT_FALSE(screen.find(u"composerInput"_s));
    screen.shotSet(u"chat/composer-archived"_s);
    ASSERT_TRUE(openConversation(u"demo-chat-geo"_s, QString()));
    EXPECT_TRUE(screen.waitFor(u"chatOversightBanner"_s));
    EXPECT_FALSE(screen.find(u"composerHint"_s));
    screen.shotSet(u"chat/oversight"_s);
}

TEST_F(ChatScreens, TheMenuRepliesEditsAndForwards)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    // Tiles are rebuilt when their message's state changes, so each step looks its tile up again.
    QString otherId;
    for (auto* t : tiles())
        if (!c->isMine(t->message()) && t->interactive() && !t->message().poll) otherId = *t->message().id;
    ASSERT_FALSE(otherId.isEmpty());
    auto tileOf = [&](const QString& id) -> qm::MessageTile* {
        for (auto* t : tiles())
            if (t->message().id == id) return t;
        return nullptr;
    };
    ASSERT_TRUE(tileOf(otherId));
    tileOf(otherId)->openMenu();
    ASSERT_TRUE(screen.waitFor(u"messageMenu"_s));
    EXPECT_EQ(c->menuFor.peek(), otherId);
    ASSERT_TRUE(screen.click(u"menu-1"_s)); // Reply
    ASSERT_TRUE(screen.waitFor(u"composerReply"_s));
    EXPECT_FALSE(c->menuFor.peek());
    EXPECT_EQ(c->replyTo.peek()->id, otherId);
    screen.shotSet(u"chat/composer-reply"_s);
    ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_Escape));
    EXPECT_FALSE(c->replyTo.peek());

    // The swipe: 70 to the right starts a reply.
    ASSERT_TRUE(tileOf(otherId));
    tileOf(otherId)->dragBy(70);
    ASSERT_TRUE(tileOf(otherId));
    tileOf(otherId)->endDrag();
    EXPECT_EQ(c->replyTo.peek()->id, otherId);
    c->cancelReply();

    // Forward: the sheet offers the conversations.
    ASSERT_TRUE(tileOf(otherId));
    tileOf(otherId)->openMenu();
    ASSERT_TRUE(screen.waitFor(u"messageMenu"_s));
    ASSERT_TRUE(screen.click(u"menu-3"_s));
    ASSERT_TRUE(screen.waitFor(u"forwardSheet"_s));
    screen.shotSet(u"chat/forward-sheet"_s);
    {
        // The title and the rows sit at the sheet body's own inset, as on every other sheet: the
        // sheet's content adds no second margin of its own.
        auto* sheet = screen.find(u"forwardSheet"_s);
        ASSERT_TRUE(sheet && sheet->parentWidget() && sheet->parentWidget()->layout());
        const QMargins bodyInset = sheet->parentWidget()->layout()->contentsMargins();
        EXPECT_EQ(sheet->layout()->contentsMargins(), QMargins());
        auto* row = screen.find(u"forwardTarget"_s);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->mapTo(sheet->parentWidget(), QPoint(0, 0)).x(), bodyInset.left());
    }
    screen.navigator().overlays()->dismissAll();

    // Edit one's own message at once after sending it.
    ASSERT_TRUE(screen.type(u"composerInput"_s, u"A typo herre"_s));
    ASSERT_TRUE(screen.click(u"composerSend"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return c->pending.peek().empty() && c->messages.peek().back().body == u"A typo herre"_s; }));
    const auto mine = c->messages.peek().back();
    ASSERT_TRUE(c->canEdit(mine));
    c->startEdit(mine);
    ASSERT_TRUE(screen.waitFor(u"composerEditing"_s));
    screen.shotSet(u"chat/composer-editing"_s);
}

TEST_F(ChatScreens, PollsVoteAndShowTheirVoters)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    ASSERT_TRUE(screen.waitFor(u"pollCard"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->polls.peek().empty(); }));
    QString pollId;
    for (const auto& m : c->messages.peek())
        if (m.poll) pollId = *m.id;
    ASSERT_FALSE(pollId.isEmpty());
    ASSERT_TRUE(screen.waitUntil([&] { return c->polls.peek().contains(pollId); }));
    c->launch(c->toggleOption(pollId, u"opt-cells"_s));
    c->launch(c->toggleOption(pollId, u"opt-ecology"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        const auto& polls = c->polls.peek();
        return polls.contains(pollId) &&
               polls.at(pollId).myOptionIds.value_or(std::vector<QString>{}).size() == 2;
    }));
    screen.settle();
    screen.shotSet(u"chat/poll-voted"_s);
    ASSERT_TRUE(screen.click(u"composerPoll"_s));
    ASSERT_TRUE(screen.waitFor(u"startPollSheet"_s));
    ASSERT_TRUE(screen.click(u"pollSend"_s));
    ASSERT_TRUE(screen.waitFor(u"pollProblem"_s));
    EXPECT_EQ(screen.text(u"pollProblem"_s), u"Write the question."_s);
    screen.shotSet(u"chat/poll-sheet"_s);
}

namespace {

// The unsent tile of the conversation, once it shows the failure.
qm::PendingTile* failedTile(qm::test::ScreenHarness& screen)
{
    qm::PendingTile* found = nullptr;
    screen.waitUntil([&] {
        found = screen.find<qm::PendingTile>(u"pendingTile"_s);
        return found && found->failed();
    });
    return found;
}

} // namespace

TEST_F(ChatScreens, AFailedRowIsRetriedByATapAndKeptOrDiscardedFromItsMenu)
{
    ASSERT_TRUE(openConversation(u"demo-chat-sam"_s, u"Sam"_s));
    auto* c = controller();
    ASSERT_TRUE(c->maySend());
    const std::size_t before = c->messages.peek().size();
    const auto sendFailing = [&](const QString& text) {
        screen.service().failAlways("POST", "/api/v1/chat/channels/:channelId/messages",
                                    qm::test::Failure::status(500, "BOOM", "The chat is down."));
        ASSERT_TRUE(screen.type(u"composerInput"_s, text));
        ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_Return, Qt::ControlModifier));
    };

    // A tap sends a failed row again; once the server answers it becomes a message.
    sendFailing(u"Tapped again"_s);
    qm::PendingTile* tile = failedTile(screen);
    ASSERT_TRUE(tile);
    screen.shotSet(u"chat/pending-failed"_s);
    screen.service().clearFailures();
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return c->pending.peek().empty() && c->messages.peek().size() == before + 1; }));
    EXPECT_EQ(c->messages.peek().back().body, u"Tapped again"_s);

    // From the row's menu: "Keep" leaves it, "Discard" removes it from the device.
    sendFailing(u"Thought better of it"_s);
    for (const bool discard : {false, true}) {
        SCOPED_TRACE(discard ? "Discard" : "Keep");
        tile = failedTile(screen);
        ASSERT_TRUE(tile);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, tile->rect().center(), tile->mapToGlobal(tile->rect().center()));
        QCoreApplication::sendEvent(tile, &menu);
        ASSERT_TRUE(screen.waitFor(u"dialog-confirm"_s));
        ASSERT_TRUE(screen.click(discard ? u"dialog-confirm"_s : u"dialog-cancel"_s));
        ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"dialog-confirm"_s); }));
        if (discard) {
            // The row goes with the list's next build, after the outbox empties.
            EXPECT_TRUE(screen.waitUntil([&] { return c->pending.peek().empty() && !screen.find(u"pendingTile"_s); }));
        } else {
            screen.settle();
            EXPECT_EQ(c->pending.peek().size(), 1u);
        }
    }
    EXPECT_EQ(c->messages.peek().size(), before + 1) << "the discarded row was never posted";
}

TEST_F(ChatScreens, UnsentRowsShowOverTheEmptyStateAndALoadErrorWinsOverThem)
{
    ASSERT_TRUE(openConversation(u"demo-chat-sam"_s, u"Sam"_s));
    auto* c = controller();
    // Which one body the page shows.
    const auto shown = [&]() -> QString {
        QString seen;
        for (const QString& name : {u"chatSpinner"_s, u"chatError"_s, u"chatEmpty"_s, u"chatMessageList"_s})
            if (screen.find(name)) seen += seen.isEmpty() ? name : u" and "_s + name;
        return seen;
    };
    qm::OutboxMessage unsent;
    unsent.localId = u"local-1"_s;
    unsent.channelId = u"demo-chat-sam"_s;
    unsent.body = u"Waiting to go"_s;
    unsent.createdAt = QDateTime::currentDateTimeUtc();
    unsent.lastError = u"The chat is down."_s;

    c->messages.set({});
    c->pending.set({unsent});
    EXPECT_TRUE(screen.waitUntil([&] { return screen.find(u"pendingTile"_s) != nullptr; }))
        << "an unsent row, not the empty state";
    EXPECT_FALSE(screen.find(u"chatEmpty"_s));

    c->loadError.set(u"The chat is down."_s);
    EXPECT_TRUE(screen.waitUntil([&] { return shown() == u"chatError"_s; })) << "the error wins";
    EXPECT_FALSE(screen.find(u"pendingTile"_s));

    c->loadError.set(std::nullopt);
    c->pending.set({});
    EXPECT_TRUE(screen.waitUntil([&] { return shown() == u"chatEmpty"_s; }));
}

TEST_F(ChatScreens, TheListOrdersConversationsAndShowsReviewCards)
{
    ASSERT_TRUE(screen.open(qm::Routes::chat));
    ASSERT_TRUE(screen.waitFor(u"conversationRow"_s));
    ASSERT_TRUE(screen.waitFor(u"reports-to-review"_s));
    EXPECT_TRUE(screen.find(u"chatArchivedHeading"_s));
    screen.shotSet(u"chat/list"_s);
    // The inbox button carries the unread total, 99+ past 99, and says the full count.
    qm::ChatInboxButton button(&screen.registry());
    ASSERT_TRUE(screen.waitUntil([&] { return chat->unreadTotal.peek() > 99; }));
    screen.settle();
    EXPECT_EQ(button.shownCount(), int(chat->unreadTotal.peek()));
    EXPECT_EQ(qm::QMCountBadge::badgeText(150), u"99+"_s);
}

TEST_F(ChatScreens, TheListShowsItsErrorAndReloadsFromItsBarAndF5)
{
    screen.service().failNext("GET", "/api/v1/chat/sync",
                              qm::test::Failure::status(500, "BOOM", "The chat is down."));
    screen.service().failNext("GET", "/api/v1/chat/channels",
                              qm::test::Failure::status(500, "BOOM", "The chat is down."));
    ASSERT_TRUE(screen.open(qm::Routes::chat));
    ASSERT_TRUE(screen.waitFor(u"chatListError"_s));
    screen.shotSet(u"chat/list-error"_s);
    // F5 (and the bar's refresh) loads the list again.
    ASSERT_TRUE(screen.press(u"chatListView"_s, Qt::Key_F5));
    EXPECT_TRUE(screen.waitFor(u"conversationRow"_s));
    EXPECT_FALSE(screen.find(u"chatListError"_s));
    screen.service().clearRequests();
    ASSERT_TRUE(screen.click(u"chat-list-refresh"_s));
    EXPECT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/chat/moderation/reports").has_value());
}

TEST_F(ChatScreens, TheInboxButtonTakesNoSpaceWithChatOff)
{
    setSwitches(QJsonObject{{"chat", false}});
    qm::ChatInboxButton button(&screen.registry());
    EXPECT_TRUE(button.isHidden());
    EXPECT_EQ(button.sizeHint().width() <= 0 || button.maximumWidth() == 0, true);
}

TEST(ChatRows, ARevealMovesTheRowIntoSightOverAQuarterSecondOrAtOnceUnderReducedMotion)
{
    qm::ChatRowsView rows;
    rows.resize(320, 400);
    std::vector<QString> keys;
    for (int i = 0; i < 60; ++i)
        keys.push_back(QStringLiteral("k%1").arg(i));
    // Rows lower than the estimate, so the way there is measured as the list moves.
    rows.setRows(keys, std::vector<quint64>(keys.size(), 1), [](int index) {
        auto* row = new QLabel(QStringLiteral("Row %1").arg(index));
        row->setFixedHeight(40);
        return row;
    });
    rows.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rows));
    // Where the row's top stands in the list, against 0.4 of its height.
    const auto topOfRow = [&]() -> std::optional<int> {
        QWidget* row = rows.builtRow(u"k10"_s);
        if (!row || !row->isVisible()) return std::nullopt;
        return row->mapTo(rows.viewport(), QPoint(0, 0)).y();
    };
    const int wanted = int(0.4 * rows.viewport()->height());

    // Under reduced motion the row is there at once.
    qm::setPlatformReducedMotion(true);
    rows.reveal(u"k10"_s, 0.4);
    EXPECT_FALSE(rows.revealing());
    ASSERT_TRUE(topOfRow());
    EXPECT_NEAR(*topOfRow(), wanted, 2);
    rows.scrollToNewest();

    // Otherwise it moves there over kRevealMs, ending on the row.
    qm::setPlatformReducedMotion(false);
    rows.reveal(u"k10"_s, 0.4);
    EXPECT_TRUE(rows.revealing());
    EXPECT_FALSE(topOfRow()); // not there yet
    QTRY_VERIFY(!rows.revealing());
    ASSERT_TRUE(topOfRow());
    EXPECT_NEAR(*topOfRow(), wanted, 2);

    // A move of the person's own ends a reveal under way where it is.
    rows.scrollToNewest();
    rows.reveal(u"k10"_s, 0.4);
    rows.setOffset(12);
    EXPECT_FALSE(rows.revealing());
    EXPECT_DOUBLE_EQ(rows.offset(), 12.0);
    qm::setPlatformReducedMotion(std::nullopt);
}

TEST(ChatComposer, APicturesSizeReadsInBytesKilobytesOrMegabytes)
{
    const struct
    {
        qint64 bytes;
        const char* shown;
    } cases[] = {
        {0, "0 B"},           {1000, "1000 B"},    {1023, "1023 B"}, {1024, "1 KB"},
        {1536, "2 KB"},       {1048575, "1024 KB"}, {1048576, "1.0 MB"}, {1572864, "1.5 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::composerPictureSize(c.bytes), QString::fromUtf8(c.shown)) << c.bytes;
}

TEST_F(ChatScreens, CtrlVAttachesAPictureOnlyWhenTheClipboardHoldsNoTextAndNothingIsEdited)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    ASSERT_TRUE(c->picturesAllowed.peek());
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    auto putOnClipboard = [&](bool picture, const QString& text) {
        auto* data = new QMimeData;
        if (picture) data->setImageData(red);
        if (!text.isEmpty()) data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
    };

    // Text on the clipboard: the text is pasted, whatever else is there.
    putOnClipboard(true, u"some words"_s);
    ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_V, Qt::ControlModifier));
    ASSERT_TRUE(screen.waitUntil([&] { return c->input.peek() == u"some words"_s; }));
    EXPECT_FALSE(c->picture.peek());

    // A picture and no text: it waits in the composer.
    putOnClipboard(true, QString());
    ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_V, Qt::ControlModifier));
    ASSERT_TRUE(screen.waitUntil([&] { return c->picture.peek().has_value(); }));
    ASSERT_TRUE(screen.waitFor(u"composerPicturePreview"_s));
    EXPECT_EQ(c->input.peek(), u"some words"_s);
    c->clearPicture();

    // While editing a message the field pastes text and never a picture.
    ASSERT_TRUE(screen.type(u"composerInput"_s, u" to edit"_s));
    ASSERT_TRUE(screen.click(u"composerSend"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        return c->pending.peek().empty() && c->messages.peek().back().body == u"some words to edit"_s;
    }));
    c->startEdit(c->messages.peek().back());
    ASSERT_TRUE(screen.waitFor(u"composerEditing"_s));
    putOnClipboard(true, QString());
    ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_V, Qt::ControlModifier));
    putOnClipboard(false, u"!"_s);
    ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_V, Qt::ControlModifier));
    ASSERT_TRUE(screen.waitUntil([&] { return c->input.peek().contains(u"!"_s); }));
    EXPECT_FALSE(c->picture.peek());
}

TEST_F(ChatScreens, ACopiedPictureFileThatIsTooLargeOrNoPictureSaysSoOnBothPastes)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    QTemporaryDir folder;
    // Over 30 MB without a byte written (its pages are never read), and bytes that do not decode.
    const QString large = folder.filePath(u"holiday.png"_s);
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qm::ChatAttachmentService::kMaxPictureFileBytes + 1));
    }
    const QString broken = folder.filePath(u"scan.jpg"_s);
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    auto copyFile = [](const QString& path) {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        QGuiApplication::clipboard()->setMimeData(data);
    };
    auto* layer = screen.navigator().overlays();
    ASSERT_TRUE(layer);
    const struct
    {
        const QString& path;
        const QString& said;
    } cases[] = {{large, qm::ChatAttachmentService::tooLargeMessage},
                 {broken, qm::ChatAttachmentService::notAPictureMessage}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path.toStdString());
        copyFile(k.path);
        // Ctrl+V, then the menu's "Paste picture".
        ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_V, Qt::ControlModifier));
        ASSERT_TRUE(screen.waitUntil([&] { return layer->currentNoticeText() == k.said; }))
            << layer->currentNoticeText().toStdString();
        layer->clearNotices();
        ASSERT_TRUE(screen.waitUntil([&] { return layer->currentNoticeText().isEmpty(); }));
        c->launch(c->pastePicture(true));
        ASSERT_TRUE(screen.waitUntil([&] { return layer->currentNoticeText() == k.said; }))
            << layer->currentNoticeText().toStdString();
        layer->clearNotices();
        EXPECT_FALSE(c->picture.peek());
    }
}

TEST_F(ChatScreens, AMentionIsOfferedWithTheMembersAvatarAndNameAndPickedByATap)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    ASSERT_TRUE(screen.type(u"composerInput"_s, u"Ask @"_s));
    ASSERT_TRUE(screen.waitFor(u"mentionSuggestion"_s));
    auto* row = screen.find(u"mentionSuggestion"_s);
    EXPECT_TRUE(row->findChild<QWidget*>(u"mentionAvatar"_s));
    EXPECT_TRUE(row->findChild<qm::PersonName*>());
    const auto member = c->mentionSuggestions.peek().front();
    screen.shotSet(u"chat/composer-mentions"_s);
    ASSERT_TRUE(screen.click(u"mentionSuggestion"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->mentionSuggestions.peek().empty(); }));
    EXPECT_EQ(c->input.peek(), u"Ask @"_s + member.name.value_or(QString()) + u" "_s);
}

TEST_F(ChatScreens, TheMentionListIsReachedByTheArrowKeysAndThePickBringsTheCaretBack)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    ASSERT_TRUE(screen.type(u"composerInput"_s, u"Ask @"_s));
    ASSERT_TRUE(screen.waitFor(u"mentionSuggestion"_s));
    const auto offered = c->mentionSuggestions.peek();
    ASSERT_GE(offered.size(), 2u);
    auto* field = screen.find<QPlainTextEdit>(u"composerInput"_s);
    const auto rows = screen.find(u"mentionSuggestions"_s)->findChildren<QWidget*>(u"mentionSuggestion"_s);
    ASSERT_EQ(rows.size(), qsizetype(offered.size()));

    // Up goes to the row nearest the field; Down past the last row comes back, as does Escape.
    ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_Up));
    EXPECT_TRUE(rows.back()->hasFocus());
    ASSERT_TRUE(screen.press(QString(), Qt::Key_Down));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(c->input.peek(), u"Ask @"_s) << "the arrows only moved the focus";
    ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_Up));
    ASSERT_TRUE(screen.press(QString(), Qt::Key_Escape));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(c->mentionSuggestions.peek().empty()) << "Escape leaves the list offered";

    // Up twice is the second row from the field; Return picks it and the caret is back after it.
    ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_Up));
    ASSERT_TRUE(screen.press(QString(), Qt::Key_Up));
    const auto& picked = offered[offered.size() - 2];
    ASSERT_TRUE(screen.press(QString(), Qt::Key_Return));
    ASSERT_TRUE(screen.waitUntil([&] { return c->mentionSuggestions.peek().empty(); }));
    const QString expected = u"Ask @"_s + picked.name.value_or(QString()) + u" "_s;
    EXPECT_EQ(c->input.peek(), expected);
    EXPECT_TRUE(field->hasFocus());
    ASSERT_TRUE(screen.waitUntil([&] { return field->textCursor().position() == expected.size(); }));
    ASSERT_TRUE(screen.type(u"composerInput"_s, u"please"_s));
    EXPECT_EQ(c->input.peek(), expected + u"please"_s);
}

TEST_F(ChatScreens, TheFieldStopsAtTheMessageLimitWithoutACounter)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    const QString almost(qm::ChatController::kMaxLength - 2, u'a');
    c->setInput(almost, int(almost.size()));
    auto* field = screen.find<QPlainTextEdit>(u"composerInput"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return field->toPlainText() == almost; }));
    ASSERT_TRUE(screen.type(u"composerInput"_s, u"xyz"_s));
    EXPECT_EQ(c->input.peek(), almost + u"xy"_s);

    // A paste keeps what fits.
    c->setInput(almost, int(almost.size()));
    ASSERT_TRUE(screen.waitUntil([&] { return field->toPlainText() == almost; }));
    auto* clip = new QMimeData;
    clip->setText(u"some words"_s);
    QGuiApplication::clipboard()->setMimeData(clip);
    ASSERT_TRUE(screen.press(u"composerInput"_s, Qt::Key_V, Qt::ControlModifier));
    ASSERT_TRUE(screen.waitUntil([&] { return c->input.peek() != almost; }));
    EXPECT_EQ(c->input.peek(), almost + u"so"_s);
    auto* area = qobject_cast<qm::QMTextArea*>(field->parentWidget());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->counterText(), QString());
    screen.shotSet(u"chat/composer-full"_s);
}

namespace {

// Where a person's press lands: the innermost widget under `point` of `area`.
QWidget* widgetAt(QWidget* area, QPoint point)
{
    QWidget* child = area->childAt(point);
    return child ? child : area;
}

// A person's drag of a message's bubble `dx` to the right and its release: the press lands on
// what lies under the bubble's middle and every later event goes to that widget, at the place the
// pointer has reached in it by then (the bubble moves under it).
void swipeBubble(qm::MessageTile* tile, const std::vector<int>& steps)
{
    QWidget* bubble = tile->findChild<QWidget*>(u"messageBubble"_s);
    ASSERT_TRUE(bubble);
    const QPoint start = bubble->geometry().center();
    QPointer<QWidget> held = widgetAt(tile, start);
    const auto at = [&](int dx) { return held->mapFrom(tile, start + QPoint(dx, 0)); };
    QTest::mousePress(held, Qt::LeftButton, {}, at(0));
    int last = 0;
    for (const int dx : steps) {
        ASSERT_TRUE(held);
        QTest::mouseMove(held, at(dx));
        last = dx;
    }
    ASSERT_TRUE(held);
    QTest::mouseRelease(held, Qt::LeftButton, {}, at(last));
}

// The layout passes that reach a message's tile, each with the margins it laid the row out at: the
// tile moves its bubble by its row's left margin, which a change of travel sets at once while the
// bubble moves only at the tile's next pass (a posted layout request). A test that reads where
// the bubble stands first waits for that pass.
class BubblePlacings : public QObject
{
public:
    explicit BubblePlacings(qm::MessageTile* tile) : _tile(tile) { tile->installEventFilter(this); }
    // Forgets the passes so far: only a later one counts.
    void forget() { _laidOutAt.reset(); }
    // The row's layout has settled: a pass since forget() laid it out at the margins it has now.
    bool settled() const { return _tile && _laidOutAt && *_laidOutAt == _tile->layout()->contentsMargins(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Seen just before the tile's layout takes the request and lays the row out at its
        // margins of this moment.
        if (watched == _tile && event->type() == QEvent::LayoutRequest)
            _laidOutAt = _tile->layout()->contentsMargins();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<qm::MessageTile> _tile;
    std::optional<QMargins> _laidOutAt;
};

} // namespace

// Selecting a message's text and then clicking another message ends the selection: the first
// tile is plain text again, so it swipes into a reply and opens its menu as before.
TEST_F(ChatScreens, AClickOnAnotherMessageEndsTheSelectionAndTheTileSwipesAgain)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    auto tileOf = [&](const QString& id) -> qm::MessageTile* {
        for (auto* t : tiles())
            if (t->message().id == id) return t;
        return nullptr;
    };
    const QStringList texts = wordsInSight(2);
    ASSERT_GE(texts.size(), 2);
    const QString first = texts.back();
    const QString other = texts.front();

    tileOf(first)->openMenu();
    ASSERT_TRUE(screen.waitFor(u"messageMenu"_s));
    ASSERT_TRUE(screen.click(u"menu-4"_s)); // Select text
    auto* selecting = screen.waitFor<QTextEdit>(u"selectableMessage"_s);
    ASSERT_TRUE(selecting);
    ASSERT_TRUE(screen.waitUntil([&] {
        selecting = screen.find<QTextEdit>(u"selectableMessage"_s);
        return selecting && selecting->textCursor().hasSelection();
    }));
    EXPECT_EQ(c->selectingText.peek(), first);
    EXPECT_FALSE(tileOf(first)->interactive());

    auto* body = tileOf(other)->findChild<qm::MessageBody*>();
    ASSERT_TRUE(body);
    QWidget* under = widgetAt(body, body->rect().center());
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(body, body->rect().center()));
    // The tile is built again with its words, and shows them before it is swiped.
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* words = tileOf(first) ? tileOf(first)->findChild<qm::MessageBody*>() : nullptr;
        return !c->selectingText.peek() && !screen.find(u"selectableMessage"_s) && words &&
               words->isVisible();
    }));
    EXPECT_TRUE(tileOf(first)->interactive());

    swipeBubble(tileOf(first), {20, 45, 70});
    ASSERT_TRUE(screen.waitUntil([&] {
        return c->replyTo.peek() && c->replyTo.peek()->id == first && screen.find(u"composerReply"_s);
    }));
    c->cancelReply();
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"composerReply"_s); }));
    ASSERT_TRUE(tileOf(first));
    tileOf(first)->openMenu();
    ASSERT_TRUE(screen.waitFor(u"messageMenu"_s));
    EXPECT_EQ(c->menuFor.peek(), first);
}

// A released bubble runs back to its place over 180 ms on an ease-out curve (fast at first),
// and is there at once under reduced motion. A swipe short of the threshold starts no reply.
TEST_F(ChatScreens, AReleasedBubbleRunsBackIntoPlaceOrIsThereAtOnceUnderReducedMotion)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    const QStringList texts = wordsInSight(1);
    ASSERT_FALSE(texts.isEmpty());
    qm::MessageTile* tile = nullptr;
    for (auto* t : tiles())
        if (t->message().id == texts.front()) tile = t;
    ASSERT_TRUE(tile);
    QPointer<qm::MessageTile> held(tile);
    QWidget* bubble = tile->findChild<QWidget*>(u"messageBubble"_s);
    ASSERT_TRUE(bubble);
    BubblePlacings placings(tile);
    const int home = bubble->x();

    const QEasingCurve curve = qm::MessageTile::swipeReturnCurve();
    EXPECT_GT(curve.valueForProgress(0.25), 0.25);
    EXPECT_GT(curve.valueForProgress(0.5), 0.5);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(1.0), 1.0);

    qm::setPlatformReducedMotion(false);
    swipeBubble(tile, {20, 50});
    ASSERT_TRUE(held);
    ASSERT_TRUE(tile->swipeReturn());
    EXPECT_EQ(tile->swipeReturn()->duration(), qm::MessageTile::kSwipeReturnMs);
    EXPECT_EQ(tile->swipeReturn()->duration(), 180);
    EXPECT_GT(tile->travel(), 0.0) << "it has not snapped back";
    EXPECT_EQ(tile->swipeReturn()->state(), QAbstractAnimation::Running);
    // Back at 0, and the row laid out there: the bubble stands where it stood.
    ASSERT_TRUE(screen.waitUntil([&] { return held && held->travel() == 0.0 && placings.settled(); }));
    EXPECT_EQ(bubble->x(), home);
    EXPECT_FALSE(c->replyTo.peek()) << "50 is short of the threshold";

    qm::setPlatformReducedMotion(true);
    placings.forget();
    swipeBubble(tile, {20, 50});
    ASSERT_TRUE(held);
    EXPECT_EQ(tile->travel(), 0.0) << "back at once";
    EXPECT_NE(tile->swipeReturn()->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(screen.waitUntil([&] { return held && placings.settled(); }));
    EXPECT_EQ(bubble->x(), home);
    qm::setPlatformReducedMotion(std::nullopt);
}

// A tap on a loaded picture pushes a page of its own over the conversation: black, under a black
// bar with the back arrow alone, the picture centred and zoomed up to 5 times; the arrow (or
// Escape) closes the page and the conversation is as it was.
TEST_F(ChatScreens, APictureOpensWholeOnABlackPageWhoseBackArrowClosesIt)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    // Back through the older messages until a picture is in sight and has come.
    const double newest = view()->rows()->offset();
    qm::MessagePicture* picture = nullptr;
    for (int step = 0; step <= 40 && !picture; ++step) {
        view()->rows()->setOffset(newest + 150 * step);
        screen.settle();
        if (screen.find<qm::MessagePicture>(u"messagePicture"_s))
            screen.waitUntil([&] {
                picture = screen.find<qm::MessagePicture>(u"messagePicture"_s);
                return picture && picture->loaded();
            });
        if (picture && !picture->loaded()) picture = nullptr;
    }
    ASSERT_TRUE(picture) << "a picture of the demo conversation";
    const int depth = screen.navigator().depth();
    QWidget* conversation = screen.page();
    // A swipe that starts on the picture moves its bubble and opens nothing.
    QPointer<QWidget> shownPicture(picture);
    QPointer<qm::MessageTile> pictureTile;
    for (QWidget* w = picture; w && !pictureTile; w = w->parentWidget())
        pictureTile = qobject_cast<qm::MessageTile*>(w);
    ASSERT_TRUE(pictureTile);
    const QPoint onPicture = picture->mapTo(pictureTile, picture->rect().center());
    BubblePlacings placings(pictureTile);
    QTest::mousePress(picture, Qt::LeftButton, {}, picture->rect().center());
    QTest::mouseMove(picture, picture->mapFrom(pictureTile, onPicture + QPoint(30, 0)));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, picture->mapFrom(pictureTile, onPicture + QPoint(30, 0)));
    screen.settle();
    EXPECT_EQ(screen.navigator().depth(), depth);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !pictureTile || (pictureTile->travel() == 0.0 && placings.settled()); }));
    ASSERT_TRUE(shownPicture);
    QTest::mouseClick(picture, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().depth() == depth + 1; }));
    auto* page = screen.page();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->objectName(), u"picturePage"_s);
    EXPECT_EQ(page, screen.navigator().currentPage()) << "a page, not a dialog card";
    auto* bar = screen.find(u"pictureBar"_s);
    auto* viewer = screen.find<qm::PictureViewer>(u"pictureViewer"_s);
    ASSERT_TRUE(bar && viewer);
    ASSERT_TRUE(screen.find(u"app-bar-back"_s));
    EXPECT_TRUE(bar->isAncestorOf(screen.find(u"app-bar-back"_s)));
    screen.settle();
    // Black whatever the theme: the bar's far end and the viewer's corner.
    const QImage barShown = bar->grab().toImage();
    EXPECT_EQ(barShown.pixelColor(barShown.width() - 4, barShown.height() / 2), QColor(Qt::black));
    const QImage viewerShown = viewer->grab().toImage();
    EXPECT_EQ(viewerShown.pixelColor(1, 1), QColor(Qt::black));
    // Centred, whole at first.
    const QRectF shown = viewer->pictureRect();
    EXPECT_NEAR(shown.center().x(), viewer->width() / 2.0, 1);
    EXPECT_NEAR(shown.center().y(), viewer->height() / 2.0, 1);
    EXPECT_TRUE(QRectF(viewer->rect()).adjusted(-1, -1, 1, 1).contains(shown));
    screen.shotSet(u"chat/picture-whole"_s);

    // The wheel zooms in, never past 5 times; a drag then pans the picture.
    for (int notch = 0; notch < 20; ++notch) {
        const QPointF middle = QRectF(viewer->rect()).center();
        QWheelEvent wheel(middle, viewer->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewer, &wheel);
    }
    EXPECT_DOUBLE_EQ(viewer->zoom(), qm::PictureViewer::kMaxZoom);
    const QPointF before = viewer->pan();
    const QPoint from = viewer->rect().center();
    QTest::mousePress(viewer, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewer, from + QPoint(40, 0));
    QTest::mouseRelease(viewer, Qt::LeftButton, {}, from + QPoint(40, 0));
    EXPECT_NEAR(viewer->pan().x() - before.x(), 40, 0.5);

    ASSERT_TRUE(screen.click(u"app-bar-back"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().depth() == depth; }));
    EXPECT_EQ(screen.page(), conversation);
    EXPECT_EQ(controller(), c) << "the same conversation, not opened again";

    // Escape closes it too.
    picture = screen.find<qm::MessagePicture>(u"messagePicture"_s);
    ASSERT_TRUE(picture && picture->loaded());
    QTest::mouseClick(picture, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().depth() == depth + 1; }));
    ASSERT_TRUE(screen.waitFor(u"pictureViewer"_s));
    ASSERT_TRUE(screen.press(u"pictureViewer"_s, Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().depth() == depth; }));
}

namespace {

// The widgets of this name that a card's last drawing holds (those of earlier drawings are
// hidden until they go).
template <class W>
std::vector<W*> shownIn(QWidget& card, const QString& name)
{
    std::vector<W*> out;
    for (W* w : card.findChildren<W*>(name))
        if (!w->isHidden()) out.push_back(w);
    return out;
}

} // namespace

// What a poll's card says: the head line from the full poll's flags (else the summary's, else
// single choice with names shown), the footer's parts, the counts and bars only while the results
// show, and "See votes" only for a poll with names shown, voters and results in sight.
TEST_F(ChatScreens, APollCardsHeadFooterCountsAndSeeVotesFollowThePoll)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    using qm::api::Instant;
    using qm::api::PollDto;
    const Instant closes = Instant::fromQDateTime(QDateTime(QDate(2027, 3, 5), QTime(15, 0)));
    const auto poll = [](std::optional<bool> anonymous, std::optional<bool> multiple, bool closed,
                         std::optional<bool> results, qint64 voters, std::vector<std::optional<qint64>> votes) {
        PollDto p;
        p.anonymous = anonymous;
        p.multipleChoice = multiple;
        p.status = closed ? qm::api::PollDtoStatusEnum::CLOSED : qm::api::PollDtoStatusEnum::OPEN;
        p.resultsVisible = results;
        p.votersCount = voters;
        p.electorateSize = 20;
        p.canVote = !closed;
        std::vector<qm::api::PollOptionDto> options;
        for (std::size_t i = 0; i < votes.size(); ++i) {
            qm::api::PollOptionDto o;
            o.id = u"o%1"_s.arg(i);
            o.label = u"Option %1"_s.arg(i + 1);
            o.votes = votes[i];
            options.push_back(o);
        }
        p.options = options;
        return p;
    };
    struct Case
    {
        const char* name;
        std::optional<PollDto> full;          // none: known from its summary only
        std::optional<bool> summaryAnonymous; // the message's summary
        std::optional<bool> summaryMultiple;
        bool closesAt;                        // the poll names a closing time
        const char* head;
        const char* footer;
        std::vector<std::optional<qint64>> counts; // per row, as shown
        std::vector<bool> bars;                    // per row: a bar behind it
        bool seeVotes;
    };
    const Case cases[] = {
        {"summary only, no flags", std::nullopt, std::nullopt, std::nullopt, true,
         "Poll · Names shown · Choose one", "Tap an option to load the poll", {std::nullopt, std::nullopt},
         {false, false}, false},
        {"summary only, anonymous and any", std::nullopt, true, true, false, "Poll · Anonymous · Choose any",
         "Tap an option to load the poll", {std::nullopt, std::nullopt}, {false, false}, false},
        {"results hidden", poll(false, false, false, false, 3, {2, 1}), true, true, true,
         "Poll · Names shown · Choose one", "3 of 20 have voted · Closes Fri 5 Mar, 15:00 · Vote to see the result",
         {std::nullopt, std::nullopt}, {false, false}, false},
        {"results shown", poll(false, true, false, true, 3, {2, 1}), std::nullopt, std::nullopt, true,
         "Poll · Names shown · Choose any", "3 of 20 have voted · Closes Fri 5 Mar, 15:00", {2, 1}, {true, true},
         true},
        {"closed", poll(false, false, true, true, 5, {5, 0}), std::nullopt, std::nullopt, true,
         "Poll · Names shown · Choose one", "5 of 20 have voted · Closed", {5, 0}, {true, false}, true},
        {"closed with results hidden", poll(false, false, true, false, 2, {1, 1}), std::nullopt, std::nullopt,
         false, "Poll · Names shown · Choose one", "2 of 20 have voted · Closed", {std::nullopt, std::nullopt},
         {false, false}, false},
        {"anonymous", poll(true, true, false, true, 4, {3, 1}), std::nullopt, std::nullopt, false,
         "Poll · Anonymous · Choose any", "4 of 20 have voted", {3, 1}, {true, true}, false},
        {"no voters yet", poll(false, false, false, true, 0, {0, 0}), std::nullopt, std::nullopt, false,
         "Poll · Names shown · Choose one", "0 of 20 have voted", {0, 0}, {false, false}, false},
        {"a count unset", poll(false, false, false, true, 2, {2, std::nullopt}), std::nullopt, std::nullopt,
         false, "Poll · Names shown · Choose one", "2 of 20 have voted", {2, std::nullopt}, {true, false}, true},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        qm::api::MessageDto message;
        message.body = u"Which day?"_s;
        qm::api::PollSummaryDto summary;
        summary.anonymous = k.summaryAnonymous;
        summary.multipleChoice = k.summaryMultiple;
        summary.options = std::vector<qm::api::PollOptionLabelDto>(2);
        if (k.closesAt) summary.closesAt = closes;
        message.poll = summary;
        if (k.full) {
            // A loaded poll belongs to a message with an id; one known from its summary has none
            // here, so nothing loads it meanwhile.
            const QString id = u"table-poll-%1"_s.arg(++n);
            message.id = id;
            PollDto full = *k.full;
            if (k.closesAt) full.closesAt = closes;
            c->polls.update([&](auto& polls) { polls[id] = full; });
        }
        qm::PollCard card(c, message);
        card.resize(360, card.sizeHint().height());
        screen.settle();
        const auto head = shownIn<QLabel>(card, u"pollHead"_s);
        const auto footer = shownIn<QLabel>(card, u"pollFooter"_s);
        ASSERT_EQ(head.size(), 1u);
        ASSERT_EQ(footer.size(), 1u);
        EXPECT_EQ(head[0]->text(), QString::fromUtf8(k.head));
        EXPECT_EQ(footer[0]->text(), QString::fromUtf8(k.footer));
        const auto rows = shownIn<qm::PollOptionRow>(card, u"pollOption"_s);
        ASSERT_EQ(rows.size(), k.counts.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->count(), k.counts[i]) << "row " << i;
            EXPECT_EQ(rows[i]->barShare() > 0, k.bars[i]) << "row " << i;
        }
        EXPECT_EQ(shownIn<QWidget>(card, u"pollSeeVotes"_s).size(), k.seeVotes ? 1u : 0u);
    }
}

namespace {

// The card of the open message menu once it has its content's height (it is placed again when its
// content lays out after showing), or null.
QWidget* placedMenu(qm::test::ScreenHarness& screen)
{
    QWidget* card = nullptr;
    screen.waitUntil([&] {
        QWidget* menu = screen.find(u"messageMenu"_s);
        card = menu ? menu->parentWidget() : nullptr;
        return card && card->height() == card->sizeHint().height();
    });
    return card;
}

} // namespace

// The message menu stands over the bubble it was opened on: its top on the bubble's top and lined
// up with the bubble's side where there is room, shifted up for a bubble at the bottom of the
// conversation, and wholly inside the window, wide and narrow. Shots of both, light and dark.
TEST_F(ChatScreens, TheMenuStandsOverItsBubbleInsideTheWindow)
{
    ASSERT_TRUE(openConversation(u"demo-chat-bio"_s, u"Biology 101"_s));
    auto* c = controller();
    QWidget* host = screen.navigator().overlays()->host();
    ASSERT_TRUE(host);
    constexpr int kMargin = 16; // the overlays keep this clear of the window's edges
    const auto tileOf = [&](const QString& id) -> qm::MessageTile* {
        for (auto* t : tiles())
            if (t->message().id == id) return t;
        return nullptr;
    };
    for (const QSize size : {qm::test::ScreenHarness::kWideSize, qm::test::ScreenHarness::kNarrowSize}) {
        SCOPED_TRACE(size.width());
        screen.window().resize(size);
        view()->rows()->setOffset(0);
        // The rows are laid out at the window's width.
        ASSERT_TRUE(screen.waitUntil([&] {
            const int width = view()->rows()->viewport()->width();
            if (host->size() != size || tiles().empty()) return false;
            for (auto* t : tiles())
                if (t->isVisible() && t->width() != width) return false;
            return restingInSight();
        }));
        const QStringList words = wordsInSight(2);
        ASSERT_GE(words.size(), 2);

        for (const bool low : {false, true}) {
            SCOPED_TRACE(low ? "at the bottom" : "a third of the way down");
            const QString id = words[low ? 1 : 0];
            // The bubble's row brought a third of the way down, and then for the second case to the
            // bottom of the list.
            const auto bring = [&](double alignment) {
                view()->rows()->reveal(u"m:"_s + id, alignment);
                return screen.waitUntil([&] {
                    auto* t = tileOf(id);
                    return t && t->isVisible() &&
                           view()->rows()->viewport()->rect().contains(t->geometry()) &&
                           !view()->rows()->revealing() && restingInSight();
                });
            };
            ASSERT_TRUE(bring(1.0 / 3));
            if (low) {
                const double sightHeight = view()->rows()->viewport()->height();
                ASSERT_TRUE(bring((sightHeight - tileOf(id)->height()) / sightHeight));
            }
            qm::MessageTile* tile = tileOf(id);
            QWidget* shownBubble = tile->findChild<QWidget*>(u"messageBubble"_s);
            const QRect bubble(shownBubble->mapTo(host, QPoint(0, 0)), shownBubble->size());
            tile->openMenu();
            QWidget* card = placedMenu(screen);
            ASSERT_TRUE(card);
            const QRect menu(card->mapTo(host, QPoint(0, 0)), card->size());
            EXPECT_TRUE(menu.intersects(bubble)) << "over the bubble";
            EXPECT_TRUE(host->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin).contains(menu));
            EXPECT_TRUE(screen.window().rect().contains(
                QRect(card->mapTo(&screen.window(), QPoint(0, 0)), card->size())))
                << "inside the window";
            EXPECT_EQ(menu.left(), bubble.left()) << "lined up with the bubble's side";
            if (low) {
                ASSERT_GT(bubble.top() + menu.height(), host->height() - kMargin) << "no room under it";
                EXPECT_EQ(menu.bottom(), host->height() - kMargin - 1) << "shifted up to stay inside";
                EXPECT_LT(menu.top(), bubble.bottom());
            } else {
                ASSERT_LE(bubble.top() + menu.height(), host->height() - kMargin) << "room under it";
                EXPECT_EQ(menu.top(), bubble.top()) << "its top on the bubble's";
            }
            EXPECT_EQ(c->menuFor.peek(), id);
            const QString where = low ? u"bottom"_s : u"middle"_s;
            const QString sizeName = u"%1x%2"_s.arg(size.width()).arg(size.height());
            screen.shot(u"chat/menu-%1-light-%2"_s.arg(where, sizeName), {qm::Brightness::light});
            screen.shot(u"chat/menu-%1-dark-%2"_s.arg(where, sizeName), {qm::Brightness::dark});
            screen.navigator().overlays()->dismissAll();
            ASSERT_TRUE(
                screen.waitUntil([&] { return !c->menuFor.peek() && !screen.find(u"messageMenu"_s); }));
        }
    }
}
