// Chat storage on the device: sizes in words, the summary with its bar, the limit chips, clearing
// one or every conversation (asked first), and failures told as errors that keep what is shown.
#include "app/core/local_db/sql_connection.h"
#include "app/core/navigation/routes.h"
#include "app/features/chat/controllers/chat_storage_controller.h"
#include "app/features/chat/views/chat_storage_view.h"
#include "chat_pages_fixture.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_progress_bar.h"

#include <QLabel>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class ChatStoragePage : public qm::test::ChatPages
{
protected:
    void SetUp() override
    {
        ChatPages::SetUp();
        storage =
            std::make_shared<qm::ChatStorageService>(std::make_shared<qm::AppLifecycleService>(), pictures,
                                                     std::make_shared<qm::ChatStore>(database), *box);
        screen.registry().put(storage, {}, true);
    }

    void store(const QString& channelId, int count)
    {
        std::vector<qm::api::MessageDto> page;
        for (int n = 0; n < count; ++n) {
            qm::api::MessageDto m;
            m.id = channelId + QStringLiteral("-m%1").arg(n);
            m.seq = n + 1;
            m.channelId = channelId;
            m.authorName = u"Ada Student"_s;
            m.body = u"A stored message about cells, number "_s + QString::number(n);
            m.createdAt = qm::api::Instant::fromCivil(2026, 3, 1, 9, n % 60);
            page.push_back(m);
        }
        auto saved = qm::testing::watch(chat->saveNewest(channelId, page));
        ASSERT_TRUE(qm::testing::spinUntil([saved] { return saved->done; }));
        ASSERT_FALSE(saved->error);
    }

    void seed()
    {
        auto refreshed = qm::testing::watch(chat->refresh());
        ASSERT_TRUE(qm::testing::spinUntil([refreshed] { return refreshed->done; }));
        store(u"demo-chat-bio"_s, 60);
        store(u"demo-chat-maths"_s, 20);
        store(u"space:space-phy-ss2"_s, 8);
        store(u"demo-chat-gone"_s, 3);
    }

    qm::ChatStorageController* page()
    {
        auto* v = view<qm::ChatStorageView>();
        return v ? &v->controller() : nullptr;
    }

    bool openStorage()
    {
        if (!screen.open(qm::Routes::chatStorage)) return false;
        if (!screen.waitUntil([&] { return page() && !page()->loading.peek(); })) return false;
        page()->notices = recordNotices();
        return true;
    }

    std::vector<QString> texts(const QString& key)
    {
        std::vector<QString> out;
        if (auto* p = screen.page())
            for (auto* label : p->findChildren<QLabel*>(key))
                if (label->isVisible()) out.push_back(label->text());
        return out;
    }

    std::shared_ptr<qm::ChatStorageService> storage;
};

} // namespace

TEST(ChatStorageWords, BytesInWords)
{
    const std::vector<std::pair<qint64, QString>> table{{0, u"0 B"_s},
                                                        {1023, u"1023 B"_s},
                                                        {1536, u"2 KB"_s},
                                                        {1048575, u"1024 KB"_s},
                                                        {1048576, u"1.0 MB"_s},
                                                        {262144000, u"250.0 MB"_s},
                                                        {1073741823, u"1024.0 MB"_s},
                                                        {1610612736, u"1.5 GB"_s},
                                                        {2147483648LL, u"2.0 GB"_s}};
    for (const auto& [bytes, text] : table)
        EXPECT_EQ(qm::ChatStorageController::formatBytes(bytes), text) << bytes;
}

TEST_F(ChatStoragePage, AnEmptyDeviceSaysSo)
{
    ASSERT_TRUE(openStorage());
    ASSERT_TRUE(screen.waitFor(u"chat-storage-empty"_s));
    EXPECT_EQ(screen.text(u"chat-storage-summary"_s), u"Chats are using 0 B of 1.0 GB"_s);
    EXPECT_FALSE(screen.find(u"chat-storage-clear-all"_s));
    EXPECT_EQ(screen.find<qm::QMChipSet>(u"chat-storage-limit"_s)->current(), u"1073741824"_s);
    screen.shotSet(u"chat/storage-empty"_s);
}

TEST_F(ChatStoragePage, ConversationsAreListedLargestFirstWithTheirTitles)
{
    seed();
    ASSERT_TRUE(openStorage());
    auto* c = page();
    // The refresh cached the demo's other conversations too; a stored one no longer listed has
    // no title and reads "Conversation".
    ASSERT_TRUE(screen.waitUntil([&] { return c->lines.peek().size() >= 4u; }));
    const std::size_t count = c->lines.peek().size();
    ASSERT_TRUE(screen.waitUntil([&] { return texts(u"chat-storage-line-title"_s).size() == count; }));
    const auto titles = texts(u"chat-storage-line-title"_s);
    EXPECT_EQ(titles[0], u"Biology 101"_s);
    EXPECT_EQ(titles[1], u"Mathematics"_s);
    EXPECT_NE(std::find(titles.begin(), titles.end(), u"Physics SS2"_s), titles.end());
    EXPECT_EQ(titles.back(), u"Conversation"_s);
    const auto shown = c->lines.peek();
    for (std::size_t n = 1; n < shown.size(); ++n)
        EXPECT_GE(shown[n - 1].bytes, shown[n].bytes) << "largest first";
    EXPECT_TRUE(texts(u"chat-storage-line-size"_s)[0].endsWith(
        u" messages · "_s + qm::ChatStorageController::formatBytes(shown[0].bytes)));
    EXPECT_TRUE(texts(u"chat-storage-line-size"_s).back().startsWith(u"3 messages · "_s))
        << "the same words for any count";
    const qint64 total = c->total.peek();
    EXPECT_GT(total, 0);
    EXPECT_EQ(screen.text(u"chat-storage-summary"_s),
              u"Chats are using "_s + qm::ChatStorageController::formatBytes(total) + u" of 1.0 GB"_s);
    ASSERT_TRUE(screen.find(u"chat-storage-bar"_s));
    screen.shotSet(u"chat/storage"_s);
}

TEST_F(ChatStoragePage, TheLimitChipsSetTheCeilingAndTellAfterTheReload)
{
    seed();
    ASSERT_TRUE(openStorage());
    auto* c = page();
    ASSERT_TRUE(screen.waitForEnabled(u"chat-storage-limit-524288000"_s));
    ASSERT_TRUE(screen.click(u"chat-storage-limit-524288000"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !successes.empty(); }));
    EXPECT_EQ(successes.back(), u"Chat will keep to 500.0 MB on this device."_s);
    EXPECT_EQ(storage->ceilingBytes(), 524288000);
    EXPECT_EQ(c->ceiling.peek(), 524288000);

    ASSERT_TRUE(screen.waitForEnabled(u"chat-storage-limit-none"_s));
    ASSERT_TRUE(screen.click(u"chat-storage-limit-none"_s));
    // A second write in a short while waits for the box's pause, on the test's clock.
    ASSERT_TRUE(screen.waitUntil([&] {
        screen.fakeClock()->advance(250ms);
        return successes.size() == 2u;
    }));
    EXPECT_EQ(successes.back(), u"Chat can now use as much of this device as it needs."_s);
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"chat-storage-bar"_s); }));
    EXPECT_FALSE(screen.text(u"chat-storage-summary"_s).contains(u" of "_s));
    EXPECT_EQ(screen.find<qm::QMChipSet>(u"chat-storage-limit"_s)->current(), u"none"_s);
    screen.shotSet(u"chat/storage-no-limit"_s);
}

TEST_F(ChatStoragePage, AFullStoreShowsAFullBar)
{
    seed();
    auto set = qm::testing::watch(storage->setCeilingBytes(2048));
    ASSERT_TRUE(qm::testing::spinUntil([set] { return set->done; }));
    ASSERT_TRUE(openStorage());
    ASSERT_TRUE(screen.waitFor(u"chat-storage-bar"_s));
    EXPECT_GT(page()->total.peek(), 2048);
    EXPECT_EQ(screen.find<qm::QMProgressBar>(u"chat-storage-bar"_s)->value(), 1.0);
}

TEST_F(ChatStoragePage, ClearingOneOrAllAndAFailureThatKeepsTheList)
{
    seed();
    ASSERT_TRUE(openStorage());
    auto* c = page();
    ASSERT_TRUE(screen.waitUntil([&] { return c->lines.peek().size() >= 4u; }));
    const std::size_t count = c->lines.peek().size();
    ASSERT_TRUE(screen.waitFor(u"chat-storage-clear"_s));
    ASSERT_TRUE(screen.click(u"chat-storage-clear"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !successes.empty(); }));
    EXPECT_EQ(successes.back(), u"Biology 101 cleared from this device."_s);
    ASSERT_TRUE(screen.waitUntil([&] { return c->lines.peek().size() == count - 1; }));

    // Cancelling the question clears nothing.
    ASSERT_TRUE(screen.waitFor(u"chat-storage-clear-all"_s));
    ASSERT_TRUE(screen.click(u"chat-storage-clear-all"_s));
    ASSERT_TRUE(screen.waitFor(u"dialog-cancel"_s));
    screen.shotSet(u"chat/storage-clear-all"_s);
    ASSERT_TRUE(screen.click(u"dialog-cancel"_s));
    screen.settle();
    EXPECT_EQ(c->lines.peek().size(), count - 1);

    // A clear that fails says so, and the list stays.
    auto broken = qm::testing::watch(database->run<int>([](qm::SqlConnection& sql) {
        sql.exec(u"ALTER TABLE chat_messages RENAME TO chat_messages_away"_s);
        return 0;
    }));
    ASSERT_TRUE(qm::testing::spinUntil([broken] { return broken->done; }));
    ASSERT_TRUE(screen.waitFor(u"chat-storage-clear"_s));
    ASSERT_TRUE(screen.click(u"chat-storage-clear"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(successes.size(), 1u) << "no \"cleared from this device\" for a failure";
    EXPECT_EQ(c->lines.peek().size(), count - 1);
    auto mended = qm::testing::watch(database->run<int>([](qm::SqlConnection& sql) {
        sql.exec(u"ALTER TABLE chat_messages_away RENAME TO chat_messages"_s);
        return 0;
    }));
    ASSERT_TRUE(qm::testing::spinUntil([mended] { return mended->done; }));

    ASSERT_TRUE(screen.waitFor(u"chat-storage-clear-all"_s));
    ASSERT_TRUE(screen.click(u"chat-storage-clear-all"_s));
    ASSERT_TRUE(screen.waitFor(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return successes.size() == 2u; }));
    EXPECT_EQ(successes.back(), u"Chats cleared from this device."_s);
    ASSERT_TRUE(screen.waitFor(u"chat-storage-empty"_s));
}
