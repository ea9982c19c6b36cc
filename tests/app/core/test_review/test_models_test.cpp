// The values of the test and review services: the review code's forms and the code field's
// caret, the kept review codes and the joined-review record as stored, and the bodies of the
// three test creations (keys, omissions, order).
#include "app/core/test_review/review_device.h"
#include "app/core/test_review/test_models.h"

#include "qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::api::Instant;

QJsonValue json(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + text + "]");
    return document.array().at(0);
}

TEST(ReviewCodeTest, NormalisesAndFormatsTypedCodes)
{
    struct Case
    {
        QString typed;
        QString normalised;
        QString formatted;
    };
    const std::vector<Case> cases{
        {u"k7qm 4txp"_s, u"K7QM4TXP"_s, u"K7QM-4TXP"_s},
        {u"abcd"_s, u"ABCD"_s, u"ABCD"_s},
        {u"abcde"_s, u"ABCDE"_s, u"ABCD-E"_s},
        {u"a1-b2-c3-d4-e5"_s, u"A1B2C3D4E5"_s, u"A1B2-C3D4"_s},
        {u"K7QM-4TXP"_s, u"K7QM4TXP"_s, u"K7QM-4TXP"_s},
        {u"  ,.;!"_s, u""_s, u""_s},
        {u"ä7ñ-é9"_s, u"79"_s, u"79"_s},
        {u""_s, u""_s, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(qm::ReviewCode::normalise(c.typed), c.normalised);
        EXPECT_EQ(qm::ReviewCode::format(c.typed), c.formatted);
    }
}

TEST(ReviewCodeTest, TheFormatterKeepsTheCaretAfterWhatWasTyped)
{
    struct Case
    {
        const char* name;
        QString raw;
        int base;
        int extent;
        QString text;
        int caret;
    };
    const std::vector<Case> cases{
        {"a fifth character behind four", u"ABCDE"_s, 5, 5, u"ABCD-E"_s, 6},
        {"lower case at the end", u"abcd-ef"_s, 7, 7, u"ABCD-EF"_s, 7},
        {"a character typed in the middle", u"ABXCD-EF"_s, 3, 3, u"ABXC-DEF"_s, 3},
        {"a dash typed after four", u"ABCD-"_s, 5, 5, u"ABCD"_s, 4},
        {"deleting the dash's neighbour", u"ABCD-"_s, 4, 4, u"ABCD"_s, 4},
        {"pasting more than eight", u"ABCD-EFGHIJ"_s, 11, 11, u"ABCD-EFGH"_s, 9},
        {"an invalid selection goes to the end", u"ab cd ef"_s, -1, -1, u"ABCD-EF"_s, 7},
        {"an extent past the text is clamped", u"ab"_s, 1, 40, u"AB"_s, 2},
        {"a blank before the caret is not counted", u"A B"_s, 2, 2, u"AB"_s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto edit = qm::ReviewCodeFormatter::apply(c.raw, c.base, c.extent);
        EXPECT_EQ(edit.text, c.text);
        EXPECT_EQ(edit.caret, c.caret);
    }
}

TEST(KeptReviewCodeTest, ReadsOnlyValidLiveRecords)
{
    const Instant now = Instant::parseIso(u"2026-03-02T09:00:00Z");
    const QJsonValue stored = json(R"({
        "s-live":   {"code":"K7QM4TXP","expiresAt":"2026-03-02T10:00:00Z","satCount":3.7,"absentCount":2},
        "s-text":   {"code":"AAAA1111","expiresAt":"2026-03-02T10:00:00Z","satCount":"3","absentCount":null},
        "s-past":   {"code":"BBBB2222","expiresAt":"2026-03-02T08:59:59Z"},
        "s-now":    {"code":"CCCC3333","expiresAt":"2026-03-02T09:00:00Z"},
        "s-nocode": {"expiresAt":"2026-03-02T10:00:00Z"},
        "s-empty":  {"code":"","expiresAt":"2026-03-02T10:00:00Z"},
        "s-baddate":{"code":"DDDD4444","expiresAt":"soon"},
        "s-numdate":{"code":"EEEE5555","expiresAt":1772442000},
        "s-list":   ["K7QM4TXP"]
    })");
    const auto codes = qm::readKeptReviewCodes(stored, now);
    ASSERT_EQ(codes.size(), 2u);
    const qm::KeptReviewCode& live = codes.at(u"s-live"_s);
    EXPECT_EQ(live.code, u"K7QM4TXP"_s);
    EXPECT_EQ(live.expiresAt, Instant::parseIso(u"2026-03-02T10:00:00Z"));
    EXPECT_EQ(live.satCount, 3);
    EXPECT_EQ(live.absentCount, 2);
    const qm::KeptReviewCode& text = codes.at(u"s-text"_s);
    EXPECT_EQ(text.satCount, std::nullopt);
    EXPECT_EQ(text.absentCount, std::nullopt);

    for (const char* notAnObject : {R"(["a"])", R"("codes")", "null", "7"}) {
        SCOPED_TRACE(notAnObject);
        EXPECT_TRUE(qm::readKeptReviewCodes(json(notAnObject), now).empty());
    }
}

TEST(KeptReviewCodeTest, WritesUtcTimesAndReadsBack)
{
    std::map<QString, qm::KeptReviewCode> codes;
    codes[u"s-1"_s] = {u"K7QM4TXP"_s, Instant::parseIso(u"2026-03-02T11:30:00+01:00"), 12, std::nullopt};
    const QJsonValue stored = qm::writeKeptReviewCodes(codes);
    const QJsonObject record = stored.toObject().value(u"s-1"_s).toObject();
    EXPECT_EQ(record.value(u"expiresAt"_s).toString(), u"2026-03-02T10:30:00.000Z"_s);
    EXPECT_EQ(record.value(u"satCount"_s).toDouble(), 12.0);
    EXPECT_TRUE(record.value(u"absentCount"_s).isNull());
    EXPECT_EQ(qm::readKeptReviewCodes(stored, Instant::parseIso(u"2026-03-02T09:00:00Z")), codes);
}

TEST(ReviewDeviceRecordTest, ReadsTheStoredRecordWithItsDefaults)
{
    struct Case
    {
        const char* name;
        const char* stored;
        bool valid;
        qint64 questionCount = 0;
        qint64 position = 1;
    };
    const std::vector<Case> cases{
        {"complete", R"({"token":"t","expiresAt":"2026-03-02T11:00:00Z","questionCount":12,"position":4})",
         true, 12, 4},
        {"no position reads 1", R"({"token":"t","expiresAt":"2026-03-02T11:00:00Z","questionCount":12})",
         true, 12, 1},
        {"fractions are truncated",
         R"({"token":"t","expiresAt":"2026-03-02T11:00:00Z","questionCount":12.9,"position":2.5})", true, 12,
         2},
        {"counts of another kind read 0",
         R"({"token":"t","expiresAt":"2026-03-02T11:00:00Z","questionCount":"12","position":"3"})", true, 0,
         1},
        {"no token", R"({"expiresAt":"2026-03-02T11:00:00Z"})", false},
        {"an empty token", R"({"token":"","expiresAt":"2026-03-02T11:00:00Z"})", false},
        {"a token of another kind", R"({"token":7,"expiresAt":"2026-03-02T11:00:00Z"})", false},
        {"no expiry", R"({"token":"t"})", false},
        {"an expiry that is no date", R"({"token":"t","expiresAt":"later"})", false},
        {"not an object", R"(["t"])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto device = qm::ReviewDevice::fromStored(json(c.stored));
        ASSERT_EQ(device.has_value(), c.valid);
        if (!device) continue;
        EXPECT_EQ(device->questionCount, c.questionCount);
        EXPECT_EQ(device->position, c.position);
    }

    qm::ReviewDevice device;
    device.token = u"tok"_s;
    device.expiresAt = Instant::parseIso(u"2026-03-02T11:00:00Z");
    device.testTitle = u"Waves quiz"_s;
    device.questionCount = 10;
    device.satCount = 24;
    device.absentCount = 3;
    const qm::ReviewDevice moved = device.atPosition(6);
    EXPECT_EQ(moved.position, 6);
    EXPECT_EQ(qm::ReviewDevice::fromStored(moved.toStored()), moved);
    EXPECT_TRUE(moved.toStored().toObject().value(u"courseTitle"_s).isNull());
}

std::vector<std::string> keysOf(const qm::OrderedJsonObject& body)
{
    std::vector<std::string> keys;
    for (const auto& member : body.members())
        keys.push_back(member.first.toStdString());
    return keys;
}

TEST(TestCreationBodyTest, ScopedTestKeysInOrderWithOmissions)
{
    qm::ScopedTestDraft draft;
    draft.spaceId = u"space-demo-student"_s;
    draft.title = u"Waves"_s;
    draft.description = u""_s;
    draft.scopeType = u"MODULE"_s;
    draft.scopeId = u"mod-waves"_s;
    draft.count = 10;
    EXPECT_EQ(keysOf(qm::scopedTestBody(draft)),
              (std::vector<std::string>{"spaceId", "title", "scopeType", "scopeId", "revealAnswers", "count",
                                        "includeUnvetted", "fallback"}));

    draft.description = u" "_s;
    draft.timeLimitSeconds = 600;
    draft.questionTypes = {u"MCQ"_s};
    draft.difficulties = {u"EASY"_s, u"HARD"_s};
    draft.sourceMode = u"TAUGHT"_s;
    draft.revealAnswers = true;
    const qm::OrderedJsonObject full = qm::scopedTestBody(draft);
    EXPECT_EQ(keysOf(full),
              (std::vector<std::string>{"spaceId", "title", "description", "scopeType", "scopeId",
                                        "timeLimitSeconds", "revealAnswers", "questionTypes", "difficulties",
                                        "count", "includeUnvetted", "fallback", "sourceMode"}));
    EXPECT_EQ(
        full.toJson(),
        QByteArray(
            R"({"spaceId":"space-demo-student","title":"Waves","description":" ","scopeType":"MODULE",)"
            R"("scopeId":"mod-waves","timeLimitSeconds":600,"revealAnswers":true,"questionTypes":["MCQ"],)"
            R"("difficulties":["EASY","HARD"],"count":10,"includeUnvetted":false,"fallback":"NONE",)"
            R"("sourceMode":"TAUGHT"})"));
}

TEST(TestCreationBodyTest, GroupTestSendsShuffleOnlyWhenOnAndAlwaysAsksForTheFullCount)
{
    qm::GroupTestDraft draft;
    draft.spaceId = u"space-phy-ss2"_s;
    draft.title = u"Waves"_s;
    draft.scopeType = u"COURSE"_s;
    draft.scopeId = u"course-phy"_s;
    draft.count = 20;
    EXPECT_EQ(keysOf(qm::groupTestBody(draft)),
              (std::vector<std::string>{"spaceId", "title", "audience", "scopeType", "scopeId",
                                        "revealAnswers", "count", "includeUnvetted", "fallback",
                                        "excludeAttemptedByMembers", "requireFullCount"}));

    draft.description = u"Mock"_s;
    draft.sourceMode = u"PAST_PAPER"_s;
    draft.paperMode = u"PER_STUDENT"_s;
    draft.reviewPolicy = u"AFTER_CLOSE"_s;
    draft.shuffleOptions = true;
    draft.kind = u"EXAM"_s;
    draft.examPool = u"ONLY"_s;
    draft.excludeAttemptedByMembers = true;
    const QJsonObject body = QJsonDocument::fromJson(qm::groupTestBody(draft).toJson()).object();
    EXPECT_EQ(keysOf(qm::groupTestBody(draft)),
              (std::vector<std::string>{"spaceId", "title", "description", "audience", "sourceMode",
                                        "scopeType", "scopeId", "revealAnswers", "count", "includeUnvetted",
                                        "fallback", "excludeAttemptedByMembers", "paperMode", "reviewPolicy",
                                        "shuffleOptions", "kind", "examPool", "requireFullCount"}));
    EXPECT_EQ(body.value(u"audience"_s), u"SPACE"_s);
    EXPECT_EQ(body.value(u"shuffleOptions"_s), true);
    EXPECT_EQ(body.value(u"requireFullCount"_s), true);
    EXPECT_EQ(body.value(u"excludeAttemptedByMembers"_s), true);
}

TEST(TestCreationBodyTest, CuratedTestSendsTheEndOnlyForADailyTest)
{
    const Instant end = Instant::parseIso(u"2026-03-03T17:00:00+01:00");
    struct Case
    {
        const char* name;
        bool daily;
        std::optional<Instant> endsAt;
        bool sendsDaily;
        std::optional<QString> sentEnd;
    };
    const std::vector<Case> cases{
        {"daily without an end", true, std::nullopt, true, std::nullopt},
        {"daily with an end, in UTC", true, end, true, u"2026-03-03T16:00:00.000Z"_s},
        {"not daily, with an end", false, end, false, std::nullopt},
        {"not daily", false, std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::CuratedGroupTestDraft draft;
        draft.spaceId = u"space-phy-ss2"_s;
        draft.title = u"Daily 1"_s;
        draft.daily = c.daily;
        draft.endsAt = c.endsAt;
        const QJsonObject body = QJsonDocument::fromJson(qm::curatedGroupTestBody(draft).toJson()).object();
        EXPECT_EQ(body.contains(u"daily"_s), c.sendsDaily);
        if (c.sendsDaily) {
            EXPECT_EQ(body.value(u"daily"_s), true);
        }
        EXPECT_EQ(body.contains(u"endsAt"_s), c.sentEnd.has_value());
        if (c.sentEnd) {
            EXPECT_EQ(body.value(u"endsAt"_s).toString(), *c.sentEnd);
        }
        // The chosen questions always go, also as an empty list.
        EXPECT_EQ(body.value(u"questionIds"_s), QJsonArray());
        EXPECT_FALSE(body.contains(u"shuffleOptions"_s));
        EXPECT_FALSE(body.contains(u"description"_s));
    }

    qm::CuratedGroupTestDraft picked;
    picked.spaceId = u"space-phy-ss2"_s;
    picked.title = u"Picked"_s;
    picked.questionIds = {u"q-3"_s, u"q-1"_s, u"q-2"_s};
    picked.kind = u"EXAM"_s;
    picked.examPool = u"ALSO"_s;
    picked.timeLimitSeconds = 900;
    picked.reviewPolicy = u"AFTER_CLOSE"_s;
    picked.shuffleOptions = true;
    EXPECT_EQ(
        keysOf(qm::curatedGroupTestBody(picked)),
        (std::vector<std::string>{"spaceId", "title", "audience", "questionIds", "kind", "examPool",
                                  "timeLimitSeconds", "revealAnswers", "reviewPolicy", "shuffleOptions"}));
    EXPECT_EQ(
        QJsonDocument::fromJson(qm::curatedGroupTestBody(picked).toJson()).object().value(u"questionIds"_s),
        (QJsonArray{u"q-3"_s, u"q-1"_s, u"q-2"_s}));
}

} // namespace
