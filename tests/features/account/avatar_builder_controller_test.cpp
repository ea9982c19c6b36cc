// The avatar builder's rules over fake service calls and a fake clock: what the service's parts
// become as options, the outfit chip, cleaning unknown values, dress-up looks (restoring what a
// look replaced, keeping a hijab or gele), saving, and describing oneself (the length limit,
// polling, what a result may change).
#include "app/features/account/controllers/avatar_builder_controller.h"
#include "avatar_test_support.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "qt_printers.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

using namespace std::chrono_literals;
using qm::AvatarBuilderController;
using qm::AvatarParts;
using qm::DressUpTheme;
using qm::test::avatars::failingTask;
using qm::test::avatars::readyTask;
using qm::test::avatars::settle;
using Value = AvatarParts::Value;

qm::api::AvatarOptionDto option(const char* key, std::optional<QString> label = std::nullopt)
{
    qm::api::AvatarOptionDto o;
    o.key = QString::fromLatin1(key);
    o.label = std::move(label);
    return o;
}

qm::api::AvatarSlotDto slotOf(const char* name, std::initializer_list<const char*> keys)
{
    qm::api::AvatarSlotDto slot;
    slot.slot = QString::fromLatin1(name);
    std::vector<qm::api::AvatarOptionDto> options;
    for (const char* key : keys)
        options.push_back(option(key));
    slot.options = options;
    return slot;
}

qm::api::AvatarThemeDto look(const char* key, const char* label, qm::api::AvatarSpecDto spec)
{
    qm::api::AvatarThemeDto theme;
    theme.key = QString::fromLatin1(key);
    theme.label = QString::fromLatin1(label);
    theme.spec = std::move(spec);
    return theme;
}

qm::api::AvatarSpecDto pirateSpec()
{
    qm::api::AvatarSpecDto spec;
    spec.glasses = QStringLiteral("eyepatch");
    spec.headwear = QStringLiteral("pirate-hat");
    spec.prop = QStringLiteral("parrot");
    return spec;
}

qm::api::AvatarSpecDto chefSpec()
{
    qm::api::AvatarSpecDto spec;
    spec.headwear = QStringLiteral("chef-hat");
    spec.outfit = QStringLiteral("chef-whites");
    return spec;
}

qm::api::AvatarSpecDto capOnlySpec()
{
    qm::api::AvatarSpecDto spec;
    spec.headwear = QStringLiteral("captain-cap");
    return spec;
}

qm::api::DescribeAvatarResultDto pending(std::optional<QString> jobId = QStringLiteral("job-1"))
{
    qm::api::DescribeAvatarResultDto result;
    result.status = QStringLiteral("PENDING");
    result.jobId = std::move(jobId);
    return result;
}

qm::api::DescribeAvatarResultDto done(std::optional<qm::api::AvatarSpecDto> spec,
                                      std::vector<QString> unmatched = {})
{
    qm::api::DescribeAvatarResultDto result;
    result.status = QStringLiteral("DONE");
    result.spec = std::move(spec);
    if (!unmatched.empty()) result.unmatched = std::move(unmatched);
    return result;
}

// What the fake service answers and what it was asked.
struct FakeProfile
{
    std::optional<qm::api::UserProfile> profile;
    qm::api::AvatarPartsDto parts;
    bool failParts = false;
    bool failSave = false;
    std::vector<qm::api::AvatarSpecDto> saved;
    std::vector<QString> described;
    std::deque<qm::api::DescribeAvatarResultDto> answers; // first the describe, then the polls
    int polls = 0;
    std::vector<QVariant> results; // what the page answered its opener
};

class BuilderRig
{
public:
    explicit BuilderRig(bool describeEnabled = true) : _override(clock)
    {
        fake->profile = qm::api::UserProfile{};
        fake->profile->displayName = QStringLiteral("Ada Obi");
        AvatarBuilderController::Deps deps;
        auto f = fake;
        deps.me = [f] { return readyTask(f->profile); };
        deps.parts = [f] {
            return f->failParts ? failingTask<qm::api::AvatarPartsDto>("parts down") : readyTask(f->parts);
        };
        deps.setBuilt = [f](qm::api::AvatarSpecDto spec) {
            f->saved.push_back(spec);
            return f->failSave ? failingTask<qm::api::UserProfile>("save down")
                               : readyTask(qm::api::UserProfile{});
        };
        deps.describe = [f](QString text) {
            f->described.push_back(text);
            auto answer = f->answers.empty() ? done(std::nullopt) : f->answers.front();
            if (!f->answers.empty()) f->answers.pop_front();
            return readyTask(answer);
        };
        deps.describeResult = [f](QString) {
            ++f->polls;
            auto answer = f->answers.empty() ? pending() : f->answers.front();
            if (!f->answers.empty() && f->answers.size() > 1) f->answers.pop_front();
            return readyTask(answer);
        };
        deps.backWithResult = [f](const QVariant& result) { f->results.push_back(result); };
        deps.describeEnabled = describeEnabled;
        deps.clock = &clock;
        _deps = std::move(deps);
    }

    // Creates the controller (its onInit loads) and lets the load finish.
    AvatarBuilderController& open()
    {
        builder = registry.put(std::make_shared<AvatarBuilderController>(_deps));
        settle();
        return *builder;
    }
    void close()
    {
        registry.remove<AvatarBuilderController>({}, true);
        settle();
    }

    qm::FakeClock clock;
    qm::ServiceRegistry registry;
    std::shared_ptr<FakeProfile> fake = std::make_shared<FakeProfile>();
    std::shared_ptr<AvatarBuilderController> builder;

private:
    qm::ScopedClockOverride _override;
    AvatarBuilderController::Deps _deps;
};

QList<Value> ints(std::initializer_list<int> values)
{
    QList<Value> list;
    for (int v : values)
        list.append(v);
    return list;
}

QList<Value> texts(std::initializer_list<const char*> values)
{
    QList<Value> list;
    for (const char* v : values)
        list.append(QString::fromLatin1(v));
    return list;
}

void wearBuilt(FakeProfile& fake, qm::api::AvatarSpecDto spec)
{
    qm::api::AvatarDto avatar;
    avatar.kind = QStringLiteral("BUILT");
    avatar.spec = std::move(spec);
    fake.profile->avatar = avatar;
}

} // namespace

TEST(AvatarBuilderOptions, TopAndBackgroundColoursFollowTheServiceUpToTwelve)
{
    struct Case
    {
        std::optional<qint64> colours;
        int expected;
    };
    for (const Case& c : {Case{20, 12}, Case{std::nullopt, 12}, Case{4, 4}}) {
        BuilderRig rig;
        rig.fake->parts.colours = c.colours;
        auto& builder = rig.open();
        for (const QString& slot : {QStringLiteral("top"), QStringLiteral("background")}) {
            const QList<Value> values = builder.optionsOf(slot);
            ASSERT_EQ(values.size(), c.expected) << slot.toStdString();
            EXPECT_EQ(values.front(), Value(0));
            EXPECT_EQ(values.back(), Value(c.expected - 1));
            EXPECT_EQ(builder.labelOf(slot, values.back()), QStringLiteral("Colour %1").arg(c.expected));
        }
    }
}

TEST(AvatarBuilderOptions, SkinTonesOutsideTheEightAreDroppedAndUnlabelledOnesNumbered)
{
    BuilderRig rig;
    std::vector<qm::api::AvatarToneDto> tones;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 9}) {
        qm::api::AvatarToneDto tone;
        tone.index = i;
        if (i != 2) tone.label = QStringLiteral("Tone %1").arg(i);
        tones.push_back(tone);
    }
    rig.fake->parts.skinTones = tones;
    auto& builder = rig.open();
    EXPECT_EQ(builder.optionsOf(QStringLiteral("skin")), ints({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(builder.labelOf(QStringLiteral("skin"), 2), QStringLiteral("Skin tone 3"));
    EXPECT_EQ(builder.labelOf(QStringLiteral("skin"), 4), QStringLiteral("Tone 4"));
}

TEST(AvatarBuilderOptions, UnknownKeysAreDroppedAndUnlistedSlotsStayEmptyWithTheirChip)
{
    BuilderRig rig;
    qm::api::AvatarSlotDto hair = slotOf("hair", {"locs", "mohawk", "short-natural"});
    hair.options->at(0).label = QStringLiteral("Long locs");
    rig.fake->parts.slots_ = std::vector<qm::api::AvatarSlotDto>{hair, slotOf("wings", {"feathered"})};
    auto& builder = rig.open();
    EXPECT_EQ(builder.optionsOf(QStringLiteral("hair")), texts({"locs", "short-natural"}));
    EXPECT_EQ(builder.labelOf(QStringLiteral("hair"), QStringLiteral("locs")), QStringLiteral("Long locs"));
    // Listed without a label: its key. Not listed: the key made readable.
    EXPECT_EQ(builder.labelOf(QStringLiteral("hair"), QStringLiteral("short-natural")),
                              QStringLiteral("short-natural"));
    EXPECT_EQ(builder.labelOf(QStringLiteral("hair"), QStringLiteral("afro-puffs")),
                              QStringLiteral("Afro puffs"));
    EXPECT_TRUE(builder.optionsOf(QStringLiteral("face")).isEmpty());
    EXPECT_TRUE(builder.slotsShown().contains(QStringLiteral("face")));
    EXPECT_FALSE(builder.slotsShown().contains(QStringLiteral("outfit"))); // no looks, no outfit worn
}

TEST(AvatarBuilderOptions, AnOutfitTheServiceNoLongerListsKeepsItsChip)
{
    BuilderRig rig;
    qm::api::AvatarSpecDto worn;
    worn.outfit = QStringLiteral("jersey");
    wearBuilt(*rig.fake, worn);
    auto& builder = rig.open();
    EXPECT_TRUE(builder.slotsShown().contains(QStringLiteral("outfit")));
    EXPECT_EQ(builder.optionsOf(QStringLiteral("outfit")), texts({"plain", "jersey"}));
    EXPECT_EQ(builder.labelOf(QStringLiteral("outfit"), QStringLiteral("plain")), QStringLiteral("Plain"));
    EXPECT_EQ(builder.labelOf(QStringLiteral("outfit"), QStringLiteral("jersey")), QStringLiteral("Jersey"));

    // Listed again, with looks offered: the service's outfits.
    rig.fake->parts.slots_ =
        std::vector<qm::api::AvatarSlotDto>{slotOf("outfit", {"plain", "stripes", "jersey", "gown"})};
    rig.fake->parts.themes = std::vector<qm::api::AvatarThemeDto>{look("pirate", "Pirate", pirateSpec())};
    builder.load();
    settle();
    EXPECT_TRUE(builder.slotsShown().contains(QStringLiteral("outfit")));
    EXPECT_EQ(builder.optionsOf(QStringLiteral("outfit")), texts({"plain", "stripes", "jersey", "gown"}));
}

TEST(AvatarBuilderOptions, AListedOutfitSlotWithoutLooksHasNoChip)
{
    BuilderRig rig;
    rig.fake->parts.slots_ = std::vector<qm::api::AvatarSlotDto>{slotOf("outfit", {"plain", "stripes"})};
    auto& builder = rig.open();
    EXPECT_FALSE(builder.slotsShown().contains(QStringLiteral("outfit")));
    EXPECT_EQ(builder.slotsShown().size(), 11);
}

TEST(AvatarBuilderLoad, StartsFromTheDefaultUnlessTheUserWearsABuiltAvatar)
{
    {
        BuilderRig rig;
        qm::api::AvatarDto picture;
        picture.kind = QStringLiteral("PICTURE");
        rig.fake->profile->avatar = picture;
        auto& builder = rig.open();
        EXPECT_EQ(builder.parts(), AvatarParts{});
        EXPECT_EQ(builder.displayName(), QStringLiteral("Ada Obi"));
        EXPECT_FALSE(builder.loading());
    }
    {
        BuilderRig rig;
        qm::api::AvatarSpecDto spec;
        spec.hair = QStringLiteral("mohawk"); // unknown: the default's
        spec.skin = 11;                       // outside 0..7: the default's
        spec.glasses = QStringLiteral("sunglasses");
        spec.top = 3;
        wearBuilt(*rig.fake, spec);
        auto& builder = rig.open();
        EXPECT_EQ(builder.parts().hair, QStringLiteral("short-natural"));
        EXPECT_EQ(builder.parts().skin, 2);
        EXPECT_EQ(builder.parts().glasses, QStringLiteral("sunglasses"));
        EXPECT_EQ(builder.parts().top, 3);
        EXPECT_EQ(builder.parts().version, 2); // a newer part is in
    }
}

TEST(AvatarBuilderLoad, AFailedPartsReadShowsTheSentenceAndRetryRecovers)
{
    BuilderRig rig;
    rig.fake->failParts = true;
    auto& builder = rig.open();
    EXPECT_TRUE(builder.error().has_value());
    EXPECT_FALSE(builder.loading());
    rig.fake->failParts = false;
    builder.load();
    settle();
    EXPECT_FALSE(builder.error().has_value());
}

TEST(AvatarBuilderLooks, ASecondLookRestoresWhatTheFirstReplacedUnlessTheUserChangedIt)
{
    BuilderRig rig;
    rig.fake->parts.themes = std::vector<qm::api::AvatarThemeDto>{look("pirate", "Pirate", pirateSpec()),
                                                                  look("chef", "Chef", chefSpec())};
    auto& builder = rig.open();
    ASSERT_EQ(builder.themes().size(), 2u);
    const DressUpTheme pirate = builder.themes()[0];
    const DressUpTheme chef = builder.themes()[1];

    builder.applyTheme(pirate);
    EXPECT_EQ(builder.parts().glasses, QStringLiteral("eyepatch"));
    EXPECT_EQ(builder.parts().prop, QStringLiteral("parrot"));
    EXPECT_EQ(builder.themeKey(), QStringLiteral("pirate"));
    EXPECT_EQ(builder.parts().version, 2);

    builder.pick(QStringLiteral("prop"), QStringLiteral("book")); // the user's own choice
    EXPECT_FALSE(builder.themeKey().has_value());

    builder.applyTheme(chef);
    EXPECT_EQ(builder.parts().glasses, QStringLiteral("none"));      // pirate's, untouched: back
    EXPECT_EQ(builder.parts().prop, QStringLiteral("book"));         // changed by the user: kept
    EXPECT_EQ(builder.parts().headwear, QStringLiteral("chef-hat")); // chef's
    EXPECT_EQ(builder.parts().outfit, QStringLiteral("chef-whites"));
    EXPECT_EQ(builder.themeKey(), QStringLiteral("chef"));
    EXPECT_FALSE(builder.themeNote().has_value());
}

TEST(AvatarBuilderLooks, AGeleOrHijabStaysAndTheNoteSaysSo)
{
    BuilderRig rig;
    qm::api::AvatarSpecDto worn;
    worn.headwear = QStringLiteral("gele");
    wearBuilt(*rig.fake, worn);
    rig.fake->parts.themes = std::vector<qm::api::AvatarThemeDto>{look("pirate", "Pirate", pirateSpec()),
                                                                  look("captain", "Captain", capOnlySpec())};
    auto& builder = rig.open();
    builder.applyTheme(builder.themes()[0]);
    EXPECT_EQ(builder.parts().headwear, QStringLiteral("gele"));
    EXPECT_EQ(builder.themeNote(), QStringLiteral("Pirate: eyepatch and parrot. Your gele stays."));

    builder.applyTheme(builder.themes()[1]);
    EXPECT_EQ(builder.parts().headwear, QStringLiteral("gele"));
    EXPECT_EQ(builder.themeNote(), QStringLiteral("Your gele stays."));
    EXPECT_EQ(builder.parts().glasses, QStringLiteral("none")); // the pirate's eyepatch went back
}

TEST(AvatarBuilderLooks, ALookNeverSetsSkinTopOrBackgroundAndEmptyLooksAreDropped)
{
    qm::api::AvatarSpecDto spec;
    spec.skin = 5;
    spec.top = 1;
    spec.mood = QStringLiteral("proud");
    spec.hair = QStringLiteral("mohawk");
    const auto theme = DressUpTheme::of(look("proud", "", spec));
    ASSERT_TRUE(theme.has_value());
    ASSERT_EQ(theme->parts.size(), 1);
    EXPECT_EQ(theme->parts[0].first, QStringLiteral("mood"));

    qm::api::AvatarSpecDto nothingUsable;
    nothingUsable.skin = 3;
    EXPECT_FALSE(DressUpTheme::of(look("skin", "Skin", nothingUsable)).has_value());
    qm::api::AvatarThemeDto keyless;
    keyless.spec = pirateSpec();
    EXPECT_FALSE(DressUpTheme::of(keyless).has_value());
    qm::api::AvatarThemeDto unlabelled = look("pirate", "x", pirateSpec());
    unlabelled.label.reset();
    EXPECT_EQ(DressUpTheme::of(unlabelled)->label, QStringLiteral("pirate"));
}

TEST(AvatarBuilderSave, SendsTheCleanedAvatarAndAnswersTrue)
{
    BuilderRig rig;
    auto& builder = rig.open();
    builder.pick(QStringLiteral("hair"), QStringLiteral("locs"));
    builder.pick(QStringLiteral("hair"), QStringLiteral("mohawk")); // not a known part: ignored
    builder.save();
    settle();
    ASSERT_EQ(rig.fake->saved.size(), 1u);
    const auto& spec = rig.fake->saved.front();
    EXPECT_EQ(spec.hair, QStringLiteral("locs"));
    EXPECT_EQ(spec.v, 1);
    EXPECT_FALSE(spec.outfit.has_value()); // "plain" is sent as absent
    ASSERT_EQ(rig.fake->results.size(), 1u);
    EXPECT_EQ(rig.fake->results.front(), QVariant(true));
}

TEST(AvatarBuilderSave, AFailedSaveStaysWithTheSentenceAndPicksWaitWhileSaving)
{
    BuilderRig rig;
    rig.fake->parts.themes = std::vector<qm::api::AvatarThemeDto>{look("pirate", "Pirate", pirateSpec())};
    auto& builder = rig.open();
    rig.fake->failSave = true;
    builder.saving.set(true); // a save in flight
    builder.pick(QStringLiteral("mood"), QStringLiteral("shy"));
    builder.applyTheme(builder.themes()[0]);
    EXPECT_EQ(builder.parts(), AvatarParts{});
    builder.saving.set(false);

    builder.save();
    settle();
    EXPECT_TRUE(builder.saveError().has_value());
    EXPECT_FALSE(builder.saving());
    EXPECT_TRUE(rig.fake->results.empty());
    builder.pick(QStringLiteral("mood"), QStringLiteral("shy"));
    EXPECT_FALSE(builder.saveError().has_value());
}

TEST(AvatarBuilderDescribe, TheLengthLimitCountsUtf16UnitsAndBlankTextSendsNothing)
{
    BuilderRig rig;
    auto& builder = rig.open();
    builder.describeText.set(QStringLiteral("   "));
    builder.describe();
    EXPECT_TRUE(rig.fake->described.empty());

    builder.describeText.set(QString(201, QLatin1Char('a')));
    builder.describe();
    EXPECT_TRUE(rig.fake->described.empty());
    EXPECT_EQ(builder.describeNote(), AvatarBuilderController::tooLongNote);

    // 100 emoji are 200 UTF-16 code units: sent.
    QString emoji;
    for (int i = 0; i < 100; ++i)
        emoji += QString::fromUtf8("\xF0\x9F\x98\x80");
    ASSERT_EQ(emoji.size(), 200);
    builder.describeText.set(QStringLiteral("  ") + emoji + QStringLiteral(" "));
    builder.describe();
    settle();
    ASSERT_EQ(rig.fake->described.size(), 1u);
    EXPECT_EQ(rig.fake->described.front(), emoji);
}

TEST(AvatarBuilderDescribe, PollsEveryOneAndAHalfSecondsAtMostTwentyTimes)
{
    BuilderRig rig;
    auto& builder = rig.open();
    rig.fake->answers = {pending(), pending()}; // the describe, then pending forever
    builder.describeText.set(QStringLiteral("braids"));
    builder.describe();
    settle();
    EXPECT_TRUE(builder.describing());
    rig.clock.advance(1499ms);
    settle();
    EXPECT_EQ(rig.fake->polls, 0);
    rig.clock.advance(1ms);
    settle();
    EXPECT_EQ(rig.fake->polls, 1);
    for (int i = 0; i < 30; ++i) {
        rig.clock.advance(1500ms);
        settle();
    }
    EXPECT_EQ(rig.fake->polls, 20);
    EXPECT_FALSE(builder.describing());
    EXPECT_EQ(builder.describeNote(), AvatarBuilderController::unworkableNote);
}

TEST(AvatarBuilderDescribe, APendingAnswerWithoutAJobEndsAtOnceAndSaveWaitsWhileDescribing)
{
    BuilderRig rig;
    auto& builder = rig.open();
    rig.fake->answers = {pending(std::nullopt)};
    builder.describeText.set(QStringLiteral("braids"));
    builder.describe();
    settle();
    EXPECT_EQ(rig.fake->polls, 0);
    EXPECT_EQ(builder.describeNote(), AvatarBuilderController::unworkableNote);

    rig.fake->answers = {pending(), pending()};
    builder.describe();
    settle();
    ASSERT_TRUE(builder.describing());
    builder.save();
    settle();
    EXPECT_TRUE(rig.fake->saved.empty());
    // The polling ends with the page, within the test (its wait is on the rig's clock).
    rig.close();
    rig.clock.advance(1500ms);
    settle();
}

TEST(AvatarBuilderDescribe, ClosingThePageStopsThePollingWithoutAWord)
{
    BuilderRig rig;
    auto& builder = rig.open();
    rig.fake->answers = {pending(), pending()};
    builder.describeText.set(QStringLiteral("braids"));
    builder.describe();
    rig.clock.advance(1500ms);
    settle();
    ASSERT_EQ(rig.fake->polls, 1);
    rig.close();
    for (int i = 0; i < 5; ++i)
        rig.clock.advance(1500ms);
    settle();
    EXPECT_EQ(rig.fake->polls, 1);
}

TEST(AvatarBuilderDescribe, WhatADoneResultMayChange)
{
    struct Case
    {
        const char* name;
        bool looks;
        const char* currentHeadwear;
        qm::api::AvatarSpecDto spec;
        std::vector<QString> unmatched;
        const char* expectedHeadwear;
        const char* expectedProp;
        std::optional<QString> note;
    };
    qm::api::AvatarSpecDto parrot;
    parrot.prop = QStringLiteral("parrot"); // a newer part the service does not list
    parrot.mood = QStringLiteral("excited");
    qm::api::AvatarSpecDto cap;
    cap.headwear = QStringLiteral("cap");
    const std::vector<Case> cases{
        {"unlisted newer part", false, "none", parrot, {}, "none", "none", std::nullopt},
        {"looks keep the hijab",
         true,
         "hijab",
         cap,
         {},
         "hijab",
         "none",
         QStringLiteral("Your hijab stays.")},
         {"no looks replace it", false, "hijab", cap, {}, "cap", "none", std::nullopt},
        };
    for (const Case& c : cases) {
        BuilderRig rig;
        qm::api::AvatarSpecDto worn;
        worn.headwear = QString::fromLatin1(c.currentHeadwear);
        wearBuilt(*rig.fake, worn);
        if (c.looks)
            rig.fake->parts.themes =
                std::vector<qm::api::AvatarThemeDto>{look("pirate", "Pirate", pirateSpec())};
        auto& builder = rig.open();
        rig.fake->answers = {done(c.spec, c.unmatched)};
        builder.describeText.set(QStringLiteral("something"));
        builder.describe();
        settle();
        EXPECT_EQ(builder.parts().headwear, QString::fromLatin1(c.expectedHeadwear)) << c.name;
        EXPECT_EQ(builder.parts().prop, QString::fromLatin1(c.expectedProp)) << c.name;
        EXPECT_EQ(builder.describeNote(), c.note) << c.name;
    }
}

TEST(AvatarBuilderDescribe, UnmatchedWordsWithoutASpecOnlyExplain)
{
    BuilderRig rig;
    auto& builder = rig.open();
    rig.fake->answers = {done(std::nullopt, {QStringLiteral("wings"), QStringLiteral("tail")})};
    builder.describeText.set(QStringLiteral("wings and a tail"));
    builder.describe();
    settle();
    EXPECT_EQ(builder.parts(), AvatarParts{});
    EXPECT_EQ(
        builder.describeNote(),
        QStringLiteral("I couldn't draw: wings, tail. Try your hair, face, mood or what you're holding."));
}

TEST(AvatarBuilderDescribe, RefusalsHaveTheirOwnSentences)
{
    struct Case
    {
        const char* status;
        std::optional<QString> code;
        std::optional<QString> message;
        QString note;
    };
    const std::vector<Case> cases{
        {"DECLINED", QStringLiteral("UNSAFE"), std::nullopt, AvatarBuilderController::unsafeNote},
         {"DECLINED",
          QStringLiteral("NOT_ABOUT_APPEARANCE"), QStringLiteral("x"), AvatarBuilderController::offTopicNote},
          {"DECLINED",
           QStringLiteral("OTHER"), QStringLiteral("Not today."), QStringLiteral("Not today.")},
                          {"DECLINED", std::nullopt, std::nullopt, AvatarBuilderController::offTopicNote},
                          {"FAILED", std::nullopt, std::nullopt, AvatarBuilderController::unworkableNote},
                          {"FAILED", std::nullopt,
                           QStringLiteral("The drawer is asleep."), QStringLiteral("The drawer is asleep.")},
                          };
    for (const Case& c : cases) {
        BuilderRig rig;
        auto& builder = rig.open();
        qm::api::DescribeAvatarResultDto result;
        result.status = QString::fromLatin1(c.status);
        result.declinedCode = c.code;
        result.message = c.message;
        rig.fake->answers = {result};
        builder.describeText.set(QStringLiteral("me"));
        builder.describe();
        settle();
        EXPECT_EQ(builder.describeNote(), c.note) << c.status;
        EXPECT_EQ(builder.parts(), AvatarParts{});
    }
}
