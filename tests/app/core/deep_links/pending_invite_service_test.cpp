// Pending invites: what pasted text counts as an invite, and the invite kept across the sign-in
// (replaced, taken once, a week at most, unreadable values dropped).
#include "app/core/deep_links/pending_invite_service.h"

#include "platform/state/clock.h"

#include "box_settle.h"
#include "platform/storage/key_value_box.h"

#include "qt_printers.h"
#include "task_probe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using qm::PendingInviteService;
using qm::testing::spinUntil;
using qm::testing::watch;

TEST(PendingInviteParse, RecognisesBareTokensAndInviteLinks)
{
    const QString token = QStringLiteral("Ab3_x-9Zq");
    const struct
    {
        QString text;
        std::optional<QString> token;
    } cases[] = {
        {QStringLiteral("Ab3_x-9Zq"), token},
         {QStringLiteral("  Ab3_x-9Zq \n"), token},
          {QStringLiteral("abcdefg"), std::nullopt},
           {QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh")},
            {QStringLiteral("abcd.efgh"), std::nullopt},
             {QStringLiteral("abcd efgh"), std::nullopt},
              {QStringLiteral(""), std::nullopt},
               {QStringLiteral("   "), std::nullopt},
                {QStringLiteral("quillmere.app/invite/Ab3_x-9Zq"), token},
                 {QStringLiteral("https://quillmere.app/invite/Ab3_x-9Zq"), token},
                  {QStringLiteral("https://quillmere.app/g/invite/Ab3_x-9Zq?utm=x"), token},
                   {QStringLiteral("quillmere://invite/Ab3_x-9Zq"), token},
                    {QStringLiteral("https://quillmere.app/invite"), std::nullopt},
                     {QStringLiteral("quillmere.app/invite/"), std::nullopt},
                      {QStringLiteral("https://quillmere.app/invite/short"), std::nullopt},
                       {QStringLiteral("https://quillmere.app/invite/Ab3%2Fx-9Zq"), std::nullopt},
                        {QStringLiteral("https://quillmere.app/join/Ab3_x-9Zq"), std::nullopt},
                         {QStringLiteral("https://[bad/invite/Ab3_x-9Zq"), std::nullopt},
                        };
    for (const auto& c : cases)
        EXPECT_EQ(PendingInviteService::parse(c.text), c.token) << c.text.toStdString();
}

class PendingInviteServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        invites = std::make_unique<PendingInviteService>(*box, clock);
    }

    // Writes still queued finish while the clock they wait on lives.
    void TearDown() override { qm::testing::settleBox(*box); }

    void remember(const QString& token)
    {
        auto written = watch(invites->remember(token));
        ASSERT_TRUE(settle(written));
        ASSERT_TRUE(written->succeeded());
    }

    void store(const QJsonValue& value)
    {
        auto written = watch(box->put(PendingInviteService::storageKey, value));
        ASSERT_TRUE(settle(written));
    }

    // Runs the event loop, letting the clock pass the pauses that writes leave behind them.
    template <class P>
    bool settle(const P& probe)
    {
        return spinUntil([&] {
            if (!probe->done) clock.advance(std::chrono::milliseconds(200));
            return probe->done;
        });
    }

    QTemporaryDir folder;
    qm::FakeClock clock;
    qm::ScopedClockOverride useClock{clock};
    std::unique_ptr<qm::KeyValueBox> box;
    std::unique_ptr<PendingInviteService> invites;
};

TEST_F(PendingInviteServiceTest, AnInviteIsTakenOnceAndANewerOneReplacesIt)
{
    remember(QStringLiteral("FirstToken1"));
    remember(QStringLiteral("  SecondToken2  "));
    const QJsonObject stored = box->get(PendingInviteService::storageKey).toObject();
    EXPECT_EQ(stored.value(QStringLiteral("token")).toString(), QStringLiteral("SecondToken2"));
    EXPECT_TRUE(stored.value(QStringLiteral("savedAt")).isString());

    EXPECT_EQ(invites->take(), std::optional<QString>(QStringLiteral("SecondToken2")));
    EXPECT_EQ(invites->take(), std::nullopt);
    EXPECT_FALSE(box->contains(PendingInviteService::storageKey));
}

TEST_F(PendingInviteServiceTest, SpacesOrAnImpossibleTokenStoreNothing)
{
    remember(QStringLiteral("KeptToken1"));
    remember(QStringLiteral("   "));
    remember(QStringLiteral("../home/x"));
    EXPECT_EQ(invites->take(), std::optional<QString>(QStringLiteral("KeptToken1")));
}

TEST_F(PendingInviteServiceTest, AnInviteKeepsForExactlySevenDays)
{
    qint64 saved = clock.nowMs();
    remember(QStringLiteral("WeekToken1"));
    clock.setNowMs(saved + 7 * 24 * 3600 * 1000LL);
    EXPECT_EQ(invites->take(), std::optional<QString>(QStringLiteral("WeekToken1")));

    saved = clock.nowMs();
    remember(QStringLiteral("WeekToken2"));
    clock.setNowMs(saved + (7 * 24 * 3600 + 1) * 1000LL);
    EXPECT_EQ(invites->take(), std::nullopt);
    EXPECT_FALSE(box->contains(PendingInviteService::storageKey));
}

TEST_F(PendingInviteServiceTest, UnreadableValuesGiveNothingAndAreRemoved)
{
    const QString now = clock.now().toLocalTime().toString(Qt::ISODate);
    const QJsonValue values[] = {
        QJsonValue(
            QStringLiteral("Ab3_x-9Zq")),
            QJsonArray{
                QStringLiteral("Ab3_x-9Zq")},
                QJsonObject{
                    {QStringLiteral("token"), 12345678}, {QStringLiteral("savedAt"), now}},
                    QJsonObject{
                        {QStringLiteral("token"), QString()}, {QStringLiteral("savedAt"), now}},
                        QJsonObject{
                            {QStringLiteral("token"), QStringLiteral("abc/def/ghi")},
                             {QStringLiteral("savedAt"), now}},
                            QJsonObject{
                                {QStringLiteral("token"), QStringLiteral("Ab3_x-9Zq")}},
                                QJsonObject{
                                    {QStringLiteral("token"), QStringLiteral("Ab3_x-9Zq")},
                                     {QStringLiteral("savedAt"), 1700000000}},
                                    QJsonObject{{QStringLiteral("token"), QStringLiteral("Ab3_x-9Zq")},
                                                 {QStringLiteral("savedAt"), QStringLiteral("yesterday")}},
                                    };
    for (const QJsonValue& value : values) {
        store(value);
        const QString shown =
            QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
        EXPECT_EQ(invites->take(), std::nullopt) << shown.toStdString();
        EXPECT_FALSE(box->contains(PendingInviteService::storageKey)) << shown.toStdString();
    }
    // A value in the stored form, written by another run, is read.
    store(QJsonObject{{QStringLiteral("token"), QStringLiteral("Ab3_x-9Zq")},
                       {QStringLiteral("savedAt"), now}});
    EXPECT_EQ(invites->take(), std::optional<QString>(QStringLiteral("Ab3_x-9Zq")));
}

TEST_F(PendingInviteServiceTest, ClearRemovesTheInvite)
{
    remember(QStringLiteral("ClearToken1"));
    auto cleared = watch(invites->clear());
    ASSERT_TRUE(settle(cleared));
    EXPECT_FALSE(box->contains(PendingInviteService::storageKey));
    EXPECT_EQ(invites->take(), std::nullopt);
}

} // namespace
