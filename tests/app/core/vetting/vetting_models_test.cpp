// The vetting queue's values: how a queue item, a page, the facet counts and the outline are
// read (defaults, the strict kinds and the lenient check and filing places), the copies the
// queue makes, the place lines and the outline search.
#include "app/core/vetting/vetting_models.h"

#include "quillmere_api_client/src/json_codec.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::api::JsonValue;

qm::VettingQuestion question(const char* json)
{
    return qm::VettingQuestion::fromJson(JsonValue::parse(json).value());
}

qm::VettingBacklog backlog(const char* json)
{
    return qm::VettingBacklog::fromJson(JsonValue::parse(json).value());
}

QStringList titles(const std::vector<qm::OutlineTopic>& topics)
{
    QStringList out;
    for (const auto& topic : topics) {
        out << topic.title;
        for (const auto& subtopic : topic.subtopics) {
            out << u"  "_s + subtopic.title;
            for (const auto& point : subtopic.points)
                out << u"    "_s + point.title;
        }
    }
    return out;
}

TEST(VettingQuestionTest, AnItemWithOnlyAnIdTakesTheDefaults)
{
    const qm::VettingQuestion q = question(R"({"id":"q1","stem":null})");
    EXPECT_EQ(q.id, u"q1"_s);
    EXPECT_EQ(q.stem, QString());
    EXPECT_EQ(q.questionType, QString());
    EXPECT_EQ(q.difficulty, QString());
    EXPECT_EQ(q.vettingStatus, u"UNVETTED"_s);
    EXPECT_TRUE(q.canVet);
    EXPECT_TRUE(q.removable);
    EXPECT_FALSE(q.canEdit);
    EXPECT_FALSE(q.canMovePoint);
    EXPECT_FALSE(q.pendingRemoval);
    EXPECT_EQ(q.waitingDisputes, 0);
    EXPECT_TRUE(q.options.empty());
    EXPECT_TRUE(q.filedUnder.empty());
    EXPECT_FALSE(q.difficultyCheck.has_value());
    EXPECT_FALSE(q.explanation.has_value());
    EXPECT_TRUE(q.awaitsVetting());
}

TEST(VettingQuestionTest, AMemberOfAnotherKindMakesTheItemUnreadable)
{
    const std::vector<const char*> unreadable = {
        R"({"stem":"no id"})",
        R"({"id":7})",
        R"({"id":"q","stem":5})",
        R"({"id":"q","canVet":"yes"})",
        R"({"id":"q","options":{"body":"a"}})",
        R"({"id":"q","options":["a"]})",
        R"({"id":"q","options":[{"body":"a","isCorrect":"true"}]})",
        R"({"id":"q","waitingDisputes":"2"})",
        R"({"id":"q","filedUnder":[{"knowledgePointId":"kp","pointTitle":3}]})",
        R"(["not an object"])",
    };
    for (const char* json : unreadable)
        EXPECT_THROW(question(json), qm::QueueReadError) << json;
}

TEST(VettingQuestionTest, AnUnreadableCheckIsDroppedAndAReadableOneKept)
{
    EXPECT_FALSE(question(R"({"id":"q","difficultyCheck":{"studentsCounted":"many"}})").difficultyCheck);
    EXPECT_FALSE(question(R"({"id":"q","difficultyCheck":"soon"})").difficultyCheck);
    const auto checked = question(
        R"({"id":"q","difficultyCheck":{"id":"chk-1","kind":"LABEL","measured":"HARD","studentsCounted":40}})");
    ASSERT_TRUE(checked.difficultyCheck.has_value());
    EXPECT_EQ(checked.difficultyCheck->id, u"chk-1"_s);
    EXPECT_EQ(checked.difficultyCheck->studentsCounted, 40);
}

TEST(VettingQuestionTest, WaitingDisputesAreCutTowardZero)
{
    EXPECT_EQ(question(R"({"id":"q","waitingDisputes":2.9})").waitingDisputes, 2);
    EXPECT_EQ(question(R"({"id":"q","waitingDisputes":-2.9})").waitingDisputes, -2);
    EXPECT_EQ(question(R"({"id":"q","waitingDisputes":null})").waitingDisputes, 0);
    EXPECT_EQ(question(R"({"id":"q","waitingDisputes":3})").waitingDisputes, 3);
    EXPECT_THROW(question(R"({"id":"q","waitingDisputes":1e300})"), qm::QueueReadError);
}

TEST(VettingQuestionTest, FilingPlacesOfTheWrongShapeAreSkipped)
{
    EXPECT_TRUE(question(R"({"id":"q","filedUnder":{"knowledgePointId":"kp"}})").filedUnder.empty());
    const auto q = question(R"({"id":"q","filedUnder":[
        "kp-0", {"pointTitle":"no id"}, {"knowledgePointId":4},
        {"knowledgePointId":"kp-1","topicTitle":"Motion","pointTitle":"Speed",
         "lastMove":{"fromTopicTitle":"Forces"}},
        {"knowledgePointId":"kp-2","lastMove":{"fromKnowledgePointId":"kp-9","fromPointTitle":"Mass",
         "movedByYou":true}},
        {"knowledgePointId":"kp-3","lastMove":"yesterday"}]})");
    ASSERT_EQ(q.filedUnder.size(), 3u);
    EXPECT_EQ(q.filedUnder[0].knowledgePointId, u"kp-1"_s);
    EXPECT_FALSE(q.filedUnder[0].lastMove.has_value());
    ASSERT_TRUE(q.filedUnder[1].lastMove.has_value());
    EXPECT_EQ(q.filedUnder[1].lastMove->fromKnowledgePointId, u"kp-9"_s);
    EXPECT_TRUE(q.filedUnder[1].lastMove->movedByYou);
    EXPECT_FALSE(q.filedUnder[2].lastMove.has_value());
    EXPECT_EQ(q.filedUnder[2].courseTitle, QString());
}

TEST(FiledPointTest, PathsAndLabelsDropBlankParts)
{
    qm::FiledPoint point;
    point.topicTitle = u" Motion "_s;
    point.subtopicTitle = u"   "_s;
    point.pointTitle = u"Average speed"_s;
    point.courseCode = u"  "_s;
    point.courseTitle = u"Physics"_s;
    EXPECT_EQ(point.path(), u"Motion \u203A Average speed"_s);
    EXPECT_EQ(point.shortPath(), u"Average speed"_s);
    EXPECT_EQ(point.courseLabel(), u"Physics"_s);
    point.courseCode = u" PHY2 "_s;
    EXPECT_EQ(point.courseLabel(), u"PHY2"_s);
    EXPECT_EQ(qm::FiledPoint::joinPath({std::nullopt, u""_s, u"a"_s, u" b"_s}), u"a \u203A b"_s);
}

TEST(FiledPointTest, TheWasLineLeavesOutTheTopicOfAMoveWithinIt)
{
    qm::PointMove move;
    move.fromTopicTitle = u"Motion "_s;
    move.fromSubtopicTitle = u"Speed"_s;
    move.fromPointTitle = u"Units"_s;
    EXPECT_EQ(move.wasLine(u" Motion"_s), u"Was: Speed \u203A Units"_s);
    EXPECT_EQ(move.wasLine(u"Forces"_s), u"Was: Motion \u203A Speed \u203A Units"_s);
    move.fromTopicTitle.reset();
    EXPECT_EQ(move.wasLine(u"  "_s), u"Was: Speed \u203A Units"_s);
}

TEST(VettingQuestionTest, CopiesChangeOnlyWhatTheyName)
{
    const auto ai = question(R"({"id":"q","difficulty":"EASY","explanationSource":"AI_GENERATED",
        "explanationStatus":"UNVETTED","difficultyCheck":{"id":"chk"}})");
    EXPECT_TRUE(ai.explanationAwaitsReview());

    const auto kept = ai.approved(std::nullopt);
    EXPECT_EQ(kept.vettingStatus, u"SME_APPROVED"_s);
    EXPECT_EQ(kept.explanationStatus, u"UNVETTED"_s);
    EXPECT_TRUE(kept.awaitsVetting()); // the AI explanation still waits
    const auto approved = ai.approved(u"APPROVE"_s);
    EXPECT_EQ(approved.explanationStatus, u"APPROVED"_s);
    EXPECT_FALSE(approved.awaitsVetting());
    EXPECT_EQ(ai.approved(u"REJECT"_s).explanationStatus, u"REJECTED"_s);

    const auto relabelled = ai._copy({.difficulty = u"HARD"_s});
    EXPECT_EQ(relabelled.difficulty, u"HARD"_s);
    EXPECT_TRUE(relabelled.difficultyCheck.has_value()); // not replaced without replaceCheck
    const auto cleared = ai.withDifficulty(std::nullopt, u"MEDIUM"_s);
    EXPECT_EQ(cleared.difficulty, u"MEDIUM"_s);
    EXPECT_FALSE(cleared.difficultyCheck.has_value());
    EXPECT_EQ(ai.difficulty, u"EASY"_s); // the original is unchanged
}

TEST(VettingBacklogTest, TheTotalIsTheServersNotTheItemCount)
{
    struct Case
    {
        const char* json;
        std::size_t items;
        qint64 total;
    };
    const std::vector<Case> cases = {
        {R"({"items":[{"id":"a"},{"id":"b"}]})", 2, 0},
        {R"({"items":[{"id":"a"}],"totalElements":120})", 1, 120},
        {R"({"items":[{"id":"a"}],"totalElements":7.8})", 1, 7},
        {R"({"totalElements":null})", 0, 0},
        {R"({})", 0, 0},
    };
    for (const Case& c : cases) {
        const auto page = backlog(c.json);
        EXPECT_EQ(page.items.size(), c.items) << c.json;
        EXPECT_EQ(page.totalElements, c.total) << c.json;
    }
    for (const char* bad : {R"({"items":{"id":"a"}})", R"({"items":[3]})", R"({"totalElements":"9"})",
                            R"({"items":[{"id":"a"},{"stem":"no id"}],"totalElements":2})"})
        EXPECT_THROW(backlog(bad), qm::QueueReadError) << bad;
}

TEST(VettingFacetsTest, CountsSkipEntriesWithoutIdsAndKeepTheLaterDifficulty)
{
    const auto dto = qm::api::fromJson<qm::api::VettingFacetsDto>(QByteArray(R"({"total":9,
        "byDifficulty":[{"difficulty":"EASY","count":2},{"count":5},{"difficulty":"HARD"},
                        {"difficulty":"EASY","count":4}],
        "byTopic":[{"title":"no module","count":1},
                   {"moduleId":"m1","count":6,"subtopics":[{"subtopicId":"s1","count":2},{"title":"x"}]}]})"));
    const qm::VettingFacets facets = qm::VettingFacets::fromDto(dto);
    EXPECT_EQ(facets.total, 9);
    using Pair = std::pair<QString, qint64>;
    EXPECT_EQ(facets.byDifficulty, (std::vector<Pair>{{u"EASY"_s, 4}, {u"HARD"_s, 0}}));
    EXPECT_EQ(facets.countFor(u"EASY"_s), 4);
    EXPECT_FALSE(facets.countFor(u"MEDIUM"_s).has_value());
    EXPECT_EQ(facets.allDifficulties(), 4);
    ASSERT_EQ(facets.topics.size(), 1u);
    EXPECT_EQ(facets.topics[0].moduleId, u"m1"_s);
    EXPECT_EQ(facets.topics[0].title, QString());
    ASSERT_EQ(facets.topics[0].subtopics.size(), 1u);
    EXPECT_EQ(facets.topics[0].subtopics[0].count, 2);

    const qm::VettingFacets none = qm::VettingFacets::fromDto(std::nullopt);
    EXPECT_EQ(none, qm::VettingFacets{});
    EXPECT_EQ(none.allDifficulties(), 0);
}

qm::VettingOutline outlineOf(const char* json)
{
    return qm::VettingOutline::fromDto(qm::api::fromJson<qm::api::VettingOutlineDto>(QByteArray(json)));
}

TEST(VettingOutlineTest, TheLabelFallsBackToTheTitleAndEntriesNeedIds)
{
    const auto outline = outlineOf(R"({"questionId":"q","courseCode":"   ","courseTitle":"Physics SS2",
        "topics":[{"title":"no id"},{"id":"t1","subtopics":[{"id":"s1","title":"Speed",
            "points":[{"id":"p1","title":"Units","filed":true},{"title":"no id"},{"id":"p2"}]},{"title":"x"}]}]})");
    EXPECT_EQ(outline.courseLabel, u"Physics SS2"_s);
    EXPECT_FALSE(outline.truncated);
    ASSERT_EQ(outline.topics.size(), 1u);
    EXPECT_EQ(outline.topics[0].title, QString());
    ASSERT_EQ(outline.topics[0].subtopics.size(), 1u);
    const auto& points = outline.topics[0].subtopics[0].points;
    EXPECT_EQ(points,
              (std::vector<qm::OutlinePoint>{{u"p1"_s, u"Units"_s, true}, {u"p2"_s, QString(), false}}));
    EXPECT_EQ(outlineOf(R"({"courseCode":" PHY2 ","courseTitle":"Physics","truncated":true})").courseLabel,
              u"PHY2"_s);
    EXPECT_TRUE(outlineOf(R"({"truncated":true})").truncated);
    EXPECT_EQ(outlineOf("{}").courseLabel, QString());
    EXPECT_EQ(qm::VettingOutline::fromDto(std::nullopt), qm::VettingOutline{});
}

TEST(VettingOutlineTest, SearchNarrowsToWhatMatches)
{
    const auto outline = outlineOf(R"({"topics":[
        {"id":"t1","title":"Newtonian Mechanics","subtopics":[
            {"id":"s1","title":"Forces","points":[{"id":"p1","title":"Mass"},{"id":"p2","title":"Weight"}]},
            {"id":"s2","title":"Empty","points":[]}]},
        {"id":"t2","title":"Waves","subtopics":[
            {"id":"s3","title":"Sound","points":[{"id":"p3","title":"Pitch"},{"id":"p4","title":"Echo"}]},
            {"id":"s4","title":"Light","points":[{"id":"p5","title":"Mass of a photon"}]}]}]})");

    EXPECT_EQ(outline.search(u"   "_s), outline.topics); // everything, empty subtopics included
    EXPECT_EQ(titles(outline.search(u" NEWTON"_s)),
              (QStringList{u"Newtonian Mechanics"_s, u"  Forces"_s, u"    Mass"_s, u"    Weight"_s}));
    EXPECT_EQ(titles(outline.search(u"sound"_s)),
              (QStringList{u"Waves"_s, u"  Sound"_s, u"    Pitch"_s, u"    Echo"_s}));
    EXPECT_EQ(titles(outline.search(u"mass"_s)),
              (QStringList{u"Newtonian Mechanics"_s, u"  Forces"_s, u"    Mass"_s, u"Waves"_s, u"  Light"_s,
                           u"    Mass of a photon"_s}));
    EXPECT_TRUE(outline.search(u"gravity"_s).empty());
}

} // namespace
