// The test mix: the largest-remainder split and its tie order, the summaries, the drawn counts,
// the two short-band sentences and the source lookup.
#include "app/core/test_review/test_mix.h"
#include "platform/state/registry.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using qm::BandCounts;

qm::api::DifficultyMix mixOf(std::optional<qint64> easy, std::optional<qint64> medium,
                             std::optional<qint64> hard)
{
    qm::api::DifficultyMix mix;
    mix.easy = easy;
    mix.medium = medium;
    mix.hard = hard;
    return mix;
}

struct SlotsCase
{
    std::optional<qint64> easy, medium, hard;
    qint64 count;
    BandCounts expected;
};

TEST(TestMix, BandSlotsSplitsByLargestRemainderWithMediumThenHardThenEasyOnTies)
{
    const std::vector<SlotsCase> cases{
        {20, 50, 30, 10, {2, 5, 3}}, // exact shares
        {1, 1, 1, 10, {3, 4, 3}},    // three equal remainders: medium wins
        {1, 1, 1, 11, {3, 4, 4}},    // two spare slots: medium, then hard
        {30, 50, 20, 7, {2, 4, 1}},  // 2.1, 3.5, 1.4: the largest remainder wins
        {1, std::nullopt, std::nullopt, 7, {7, 0, 0}},
        {std::nullopt, std::nullopt, std::nullopt, 10, {0, 0, 0}},
        {0, 0, 0, 10, {0, 0, 0}},
        {20, 50, 30, 0, {0, 0, 0}},
        {1, 2, 0, 1, {0, 1, 0}}, // a zero weight never takes a spare slot
    };
    for (const auto& c : cases) {
        const BandCounts got = qm::bandSlots(mixOf(c.easy, c.medium, c.hard), c.count);
        EXPECT_EQ(got, c.expected) << qm::bandCountsText(got).toStdString() << " for count " << c.count;
        if (c.expected.total() > 0) {
            EXPECT_EQ(got.total(), c.count);
        }
    }
}

TEST(TestMix, SummariesAndTextForm)
{
    EXPECT_EQ(qm::bandList({2, 5, 3}), QStringLiteral("2 easy, 5 medium, 3 hard"));
    EXPECT_EQ(qm::bandDots({2, 5, 3}), QStringLiteral("2 easy \u00B7 5 medium \u00B7 3 hard"));
    EXPECT_EQ(qm::bandList({}), QStringLiteral("0 easy, 0 medium, 0 hard"));
    EXPECT_EQ(qm::bandDots({}), QStringLiteral("0 easy \u00B7 0 medium \u00B7 0 hard"));
    EXPECT_EQ(qm::bandCountsText({3, 5, 2}), QStringLiteral("3/5/2"));
    EXPECT_EQ(qm::qHash(BandCounts{3, 5, 2}), qm::qHash(BandCounts{3, 5, 2}));
    EXPECT_NE(qm::qHash(BandCounts{3, 5, 2}), qm::qHash(BandCounts{2, 5, 3}));
}

TEST(TestMix, DrawnBandsCountsUnknownKeysAsMedium)
{
    EXPECT_EQ(qm::drawnBands(
        {QStringLiteral("EASY"), QStringLiteral("HARD"), QStringLiteral("MEDIUM"), QStringLiteral("TRICKY")}),
         (BandCounts{1, 2, 1}));
    EXPECT_EQ(qm::bandCount({1, 2, 3}, QStringLiteral("other")), 2);
}

TEST(TestMix, ShortPoolSentenceNamesShortBandsInOrder)
{
    EXPECT_EQ(
        qm::shortPoolSentence({2, 5, 3}, {4, 2, 1}),
        QStringLiteral("Each paper asks for more than this topic holds (2 of 5 medium, 1 of 3 hard), so the "
                             "nearest band stands in."));
    EXPECT_EQ(qm::shortPoolSentence({2, 5, 3}, {2, 5, 3}), std::nullopt);
    EXPECT_EQ(qm::shortPoolSentence({2, 5, 3}, {9, 9, 9}), std::nullopt);
}

TEST(TestMix, ShortBandSentenceForms)
{
    struct Case
    {
        BandCounts slots, drawn;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases{
        {{2, 5, 3},
         {4, 5, 1},
         QStringLiteral("This topic is short of hard questions, so 2 easy ones stand in.")},
         {{2, 5, 3},
          {3, 5, 2},
          QStringLiteral("This topic is short of hard questions, so 1 easy one stands in.")},
          {{3, 4, 3},
           {5, 0, 5},
           QStringLiteral("This topic is short of medium questions, so 2 easy and 2 hard stand in.")},
           {{3, 4, 3}, {3, 2, 3}, QStringLiteral("This topic is short of medium questions.")},
            {{3, 4, 3},
             {1, 2, 7},
             QStringLiteral("This topic is short of easy and medium questions, so 4 hard ones stand in.")},
             {{3, 4, 3}, {3, 4, 3}, std::nullopt},
           };
    for (const auto& c : cases)
        EXPECT_EQ(qm::shortBandSentence(c.slots, c.drawn), c.expected)
            << qm::bandCountsText(c.drawn).toStdString();
}

TEST(TestMix, SourceForFindsTheFirstOptionOfAMode)
{
    EXPECT_EQ(qm::sourceFor({}, QStringLiteral("TAUGHT")), std::nullopt);
    qm::api::SourceOption first;
    first.mode = QStringLiteral("TAUGHT");
    first.offered = true;
    qm::api::SourceOption second = first;
    second.offered = false;
    qm::api::SourceOption other;
    other.mode = QStringLiteral("SYLLABUS");
    const auto found = qm::sourceFor({other, first, second}, QStringLiteral("TAUGHT"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->offered, true);
}

TEST(TestMix, SwitchesAreOffWithoutAService)
{
    qm::ServiceRegistry empty;
    EXPECT_FALSE(qm::testMixControlsEnabled(nullptr, &empty));
    EXPECT_FALSE(qm::hideQuestionCountsEnabled(nullptr, &empty));
}

} // namespace
