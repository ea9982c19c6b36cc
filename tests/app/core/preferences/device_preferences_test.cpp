// Device preferences: the player layout by name, the test player's flags per attempt, the
// practice mascot switches and the vetting layout, over a real key-value box.
#include "app/core/preferences/test_player_preference_service.h"
#include "app/core/preferences/vasker_preference_service.h"
#include "app/core/preferences/vetting_preference_service.h"

#include "platform/storage/key_value_box.h"

#include "http_test_support.h"
#include "qt_printers.h"

#include "box_settle.h"
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qm::PlayerLayout;
using qm::testing::finish;

class DevicePreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override { box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default")); }
    void TearDown() override { qm::testing::settleBox(*box); }

    std::unique_ptr<qm::KeyValueBox> reopen()
    {
        finish(box->flush());
        return qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
    }

    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
};

TEST(PlayerLayoutTest, ReadsByNameAndFallsBackToContinuous)
{
    struct Case
    {
        QJsonValue stored;
        PlayerLayout expected;
    };
    const Case cases[] = {
        {QJsonValue(QStringLiteral("oneAtATime")), PlayerLayout::oneAtATime},
         {QJsonValue(QStringLiteral("continuous")), PlayerLayout::continuous},
          {QJsonValue(QStringLiteral("OneAtATime")), PlayerLayout::continuous},
           {QJsonValue(QStringLiteral("grid")), PlayerLayout::continuous},
            {QJsonValue(QString()), PlayerLayout::continuous}, {QJsonValue(), PlayerLayout::continuous},
            {QJsonValue(QJsonValue::Undefined), PlayerLayout::continuous},
            {QJsonValue(1), PlayerLayout::continuous}, {QJsonValue(true), PlayerLayout::continuous},
          };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toVariant().toString().toStdString());
        EXPECT_EQ(PlayerLayout::fromStored(c.stored), c.expected);
    }
    for (PlayerLayout layout :
         {PlayerLayout(PlayerLayout::continuous), PlayerLayout(PlayerLayout::oneAtATime)})
        EXPECT_EQ(PlayerLayout::fromWire(layout.wireName()), layout);
    EXPECT_EQ(PlayerLayout(PlayerLayout::oneAtATime).wireName(), QStringLiteral("oneAtATime"));
    EXPECT_EQ(PlayerLayout(PlayerLayout::oneAtATime).toString(), QStringLiteral("PlayerLayout.oneAtATime"));
    EXPECT_EQ(PlayerLayout().toString(), QStringLiteral("PlayerLayout.continuous"));
}

TEST_F(DevicePreferencesTest, LayoutsAreStoredByWireNameUnderTheirOwnKeys)
{
    qm::TestPlayerPreferenceService player(*box);
    qm::VettingPreferenceService vetting(*box);
    EXPECT_EQ(player.layout(), PlayerLayout::continuous);
    EXPECT_EQ(vetting.layout(), PlayerLayout::continuous);

    ASSERT_TRUE(finish(player.setLayout(PlayerLayout::oneAtATime))->succeeded());
    EXPECT_EQ(box->get(QStringLiteral("test_player_layout")), QJsonValue(QStringLiteral("oneAtATime")));
    EXPECT_EQ(player.layout(), PlayerLayout::oneAtATime);
    EXPECT_EQ(vetting.layout(), PlayerLayout::continuous);

    ASSERT_TRUE(finish(vetting.setLayout(PlayerLayout::oneAtATime))->succeeded());
    EXPECT_EQ(box->get(QStringLiteral("vetting_layout")), QJsonValue(QStringLiteral("oneAtATime")));

    box->put(QStringLiteral("test_player_layout"), QStringLiteral("sideBySide"));
    EXPECT_EQ(player.layout(), PlayerLayout::continuous);

    // They are on disk and survive a restart.
    auto again = reopen();
    EXPECT_EQ(qm::VettingPreferenceService(*again).layout(), PlayerLayout::oneAtATime);
}

TEST_F(DevicePreferencesTest, FlagsArePerAttemptAndHandingInRemovesOnlyThatAttempt)
{
    qm::TestPlayerPreferenceService player(*box);
    EXPECT_TRUE(player.flaggedFor(QStringLiteral("a1")).isEmpty());

    ASSERT_TRUE(finish(player.setFlaggedFor(
                           QStringLiteral("a1"), {QStringLiteral("q2"), QStringLiteral("q1")}))->succeeded());
    ASSERT_TRUE(finish(player.setFlaggedFor(QStringLiteral("a2"), {QStringLiteral("q9")}))->succeeded());
    EXPECT_EQ(box->get(QStringLiteral("test_player_flags_a1")).toArray(), (QJsonArray{"q1", "q2"}));
    EXPECT_EQ(player.flaggedFor(QStringLiteral("a1")),
                                (QSet<QString>{QStringLiteral("q1"), QStringLiteral("q2")}));
    EXPECT_EQ(player.flaggedFor(QStringLiteral("a2")), (QSet<QString>{QStringLiteral("q9")}));

    // The whole set replaces the stored one (an unflag shrinks it).
    ASSERT_TRUE(finish(player.setFlaggedFor(QStringLiteral("a1"), {QStringLiteral("q2")}))->succeeded());
    EXPECT_EQ(player.flaggedFor(QStringLiteral("a1")), (QSet<QString>{QStringLiteral("q2")}));

    ASSERT_TRUE(finish(player.clearFlagsFor(QStringLiteral("a1")))->succeeded());
    EXPECT_FALSE(box->contains(QStringLiteral("test_player_flags_a1")));
    EXPECT_TRUE(player.flaggedFor(QStringLiteral("a1")).isEmpty());
    EXPECT_EQ(player.flaggedFor(QStringLiteral("a2")), (QSet<QString>{QStringLiteral("q9")}));
}

TEST_F(DevicePreferencesTest, FlagsOfTheWrongShapeReadAsNoneOrAreSkipped)
{
    qm::TestPlayerPreferenceService player(*box);
    box->put(QStringLiteral("test_player_flags_a1"), QStringLiteral("q1"));
    EXPECT_TRUE(player.flaggedFor(QStringLiteral("a1")).isEmpty());
    box->put(QStringLiteral("test_player_flags_a1"), QJsonArray{"q1", 7, QJsonValue(), "q3"});
    EXPECT_EQ(player.flaggedFor(QStringLiteral("a1")),
                                (QSet<QString>{QStringLiteral("q1"), QStringLiteral("q3")}));
}

TEST_F(DevicePreferencesTest, MascotSwitchesLoadAtConstructionAndChangeBeforeTheWrite)
{
    {
        qm::VaskerPreferenceService fresh(*box);
        EXPECT_FALSE(fresh.hidden().peek());
        EXPECT_FALSE(fresh.soundOn().peek());
    }
    box->put(QStringLiteral("vasker_hidden"), true);
    box->put(QStringLiteral("vasker_sound"), QStringLiteral("true")); // not a boolean: off
    qm::VaskerPreferenceService prefs(*box);
    EXPECT_TRUE(prefs.hidden().peek());
    EXPECT_FALSE(prefs.soundOn().peek());

    auto write = qm::testing::watch(prefs.setSoundOn(true));
    EXPECT_TRUE(prefs.soundOn().peek()); // at once, before the write finished
    ASSERT_TRUE(qm::testing::spinUntil([&] { return write->done; }));
    EXPECT_TRUE(write->succeeded());
    ASSERT_TRUE(finish(prefs.setHidden(false))->succeeded());

    auto again = reopen();
    qm::VaskerPreferenceService restarted(*again);
    EXPECT_FALSE(restarted.hidden().peek());
    EXPECT_TRUE(restarted.soundOn().peek());
}

} // namespace
