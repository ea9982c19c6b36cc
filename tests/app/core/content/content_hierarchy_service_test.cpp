// The content hierarchy: the request each operation sends (first page of 100, the consuming
// space only when given, "includeOutOfScope" always false, no description when none), the
// hierarchy load's reading (titles, missing lists, corpus, coverage and targets), its strict
// wrong-type rule that fails the whole load, and the vetted percentages.
#include "app/core/content/content_hierarchy_service.h"

#include "app/core/http/api_error_mapper.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include "org_fixture.h"

#include <rapidjson/document.h>

namespace {

using qm::test::dropValue;
using qm::testing::finish;

class ContentHierarchyServiceTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        content = std::make_unique<qm::ContentHierarchyService>(
            api<qm::api::CoursesApi>(), api<qm::api::ModulesApi>(), api<qm::api::SubtopicsApi>(),
            api<qm::api::KnowledgePointsApi>(), client->transport());
    }

    // Loads the hierarchy answered with `body`.
    std::shared_ptr<qm::testing::TaskProbe<qm::HierarchyTree>> loadWith(const std::string& body)
    {
        answer("GET", "/api/v1/courses/hierarchy", 200, body);
        return finish(content->loadHierarchyTree(QStringLiteral("s1")));
    }

    std::unique_ptr<qm::ContentHierarchyService> content;
};

const std::string kCourse = R"({"id":"c1","spaceId":"s1","title":"Mechanics"})";
const std::string kNodePage = R"({"items":[{"id":"n1","title":"Node"}],"page":0,"size":100})";

TEST_F(ContentHierarchyServiceTest, RequestsCarryWhatTheCallerGave)
{
    auto* c = content.get();
    const QString space = QStringLiteral("s9");
    expectShapes({
        {"courses of a space: page 0 of 100",
         [c] { return dropValue(c->listCourses(QStringLiteral("s1"))); },
         "GET",
         "/api/v1/courses",
         "/api/v1/courses",
         {{"spaceId", "s1"}, {"page", "0"}, {"size", "100"}},
         {},
         std::nullopt,
         200,
         R"({"items":[)" + kCourse + "]}"},
        {"a course without a consuming space",
         [c] { return dropValue(c->getCourse(QStringLiteral("c1"))); },
         "GET",
         "/api/v1/courses/:id",
         "/api/v1/courses/c1",
         {},
         {"consumingSpaceId"},
         std::nullopt,
         200,
         kCourse},
        {"a course in a consuming space",
         [c, space] { return dropValue(c->getCourse(QStringLiteral("c1"), {.consumingSpaceId = space})); },
         "GET",
         "/api/v1/courses/:id",
         "/api/v1/courses/c1",
         {{"consumingSpaceId", "s9"}},
         {},
         std::nullopt,
         200,
         kCourse},
        {"modules without a consuming space: the parameter is missing, out of scope is false",
         [c] { return dropValue(c->listModules(QStringLiteral("c1"))); },
         "GET",
         "/api/v1/modules",
         "/api/v1/modules",
         {{"courseId", "c1"}, {"page", "0"}, {"size", "100"}, {"includeOutOfScope", "false"}},
         {"consumingSpaceId"},
         std::nullopt,
         200,
         kNodePage},
        {"modules in a consuming space",
         [c, space] { return dropValue(c->listModules(QStringLiteral("c1"), {.consumingSpaceId = space})); },
         "GET",
         "/api/v1/modules",
         "/api/v1/modules",
         {{"courseId", "c1"}, {"consumingSpaceId", "s9"}, {"includeOutOfScope", "false"}},
         {},
         std::nullopt,
         200,
         kNodePage},
        {"subtopics of a module",
         [c, space] {
             return dropValue(c->listSubtopics(QStringLiteral("m1"), {.consumingSpaceId = space}));
         },
         "GET",
         "/api/v1/subtopics",
         "/api/v1/subtopics",
         {{"moduleId", "m1"},
          {"page", "0"},
          {"size", "100"},
          {"consumingSpaceId", "s9"},
          {"includeOutOfScope", "false"}},
         {},
         std::nullopt,
         200,
         kNodePage},
        {"knowledge points of a subtopic",
         [c] { return dropValue(c->listKnowledgePoints(QStringLiteral("t1"))); },
         "GET",
         "/api/v1/knowledge-points",
         "/api/v1/knowledge-points",
         {{"subtopicId", "t1"}, {"page", "0"}, {"size", "100"}, {"includeOutOfScope", "false"}},
         {"consumingSpaceId"},
         std::nullopt,
         200,
         kNodePage},
        {"the hierarchy of a space",
         [c] { return dropValue(c->loadHierarchyTree(QStringLiteral("s1"))); },
         "GET",
         "/api/v1/courses/hierarchy",
         "/api/v1/courses/hierarchy",
         {{"spaceId", "s1"}},
         {},
         std::nullopt,
         200,
         R"({"courses":[]})"},
        {"a new course with a description",
         [c] {
             return dropValue(
                 c->createCourse(QStringLiteral("s1"), QStringLiteral("Optics"), QStringLiteral("Light")));
         },
         "POST",
         "/api/v1/courses",
         "/api/v1/courses",
         {},
         {},
         R"({"spaceId":"s1","title":"Optics","description":"Light"})",
         201,
         kCourse},
        {"a new course without a description sends none",
         [c] { return dropValue(c->createCourse(QStringLiteral("s1"), QStringLiteral("Optics"))); },
         "POST",
         "/api/v1/courses",
         "/api/v1/courses",
         {},
         {},
         R"({"spaceId":"s1","title":"Optics"})",
         201,
         kCourse},
        {"updating a course with no description sends only the title",
         [c] { return dropValue(c->updateCourse(QStringLiteral("c1"), QStringLiteral("Mechanics II"))); },
         "PATCH",
         "/api/v1/courses/:id",
         "/api/v1/courses/c1",
         {},
         {},
         R"({"title":"Mechanics II"})",
         200,
         kCourse},
        {"titles are sent as given",
         [c] {
             return dropValue(
                 c->updateCourse(QStringLiteral("c1"), QStringLiteral("  Spaced "), QStringLiteral("About")));
         },
         "PATCH",
         "/api/v1/courses/:id",
         "/api/v1/courses/c1",
         {},
         {},
         R"({"title":"  Spaced ","description":"About"})",
         200,
         kCourse},
        {"archiving a course",
         [c] { return c->archiveCourse(QStringLiteral("c1")); },
         "DELETE",
         "/api/v1/courses/:id",
         "/api/v1/courses/c1",
         {},
         {},
         std::nullopt,
         204},
        {"a new module: course and title, no position",
         [c] { return dropValue(c->createModule(QStringLiteral("c1"), QStringLiteral("Forces"))); },
         "POST",
         "/api/v1/modules",
         "/api/v1/modules",
         {},
         {},
         R"({"courseId":"c1","title":"Forces"})",
         201,
         R"({"id":"m1"})"},
        {"renaming a module",
         [c] { return dropValue(c->updateModule(QStringLiteral("m1"), QStringLiteral("Forces"))); },
         "PATCH",
         "/api/v1/modules/:id",
         "/api/v1/modules/m1",
         {},
         {},
         R"({"title":"Forces"})",
         200,
         R"({"id":"m1"})"},
        {"archiving a module",
         [c] { return c->archiveModule(QStringLiteral("m1")); },
         "DELETE",
         "/api/v1/modules/:id",
         "/api/v1/modules/m1",
         {},
         {},
         std::nullopt,
         204},
        {"a new subtopic",
         [c] { return dropValue(c->createSubtopic(QStringLiteral("m1"), QStringLiteral("Friction"))); },
         "POST",
         "/api/v1/subtopics",
         "/api/v1/subtopics",
         {},
         {},
         R"({"moduleId":"m1","title":"Friction"})",
         201,
         R"({"id":"t1"})"},
        {"renaming a subtopic",
         [c] { return dropValue(c->updateSubtopic(QStringLiteral("t1"), QStringLiteral("Drag"))); },
         "PATCH",
         "/api/v1/subtopics/:id",
         "/api/v1/subtopics/t1",
         {},
         {},
         R"({"title":"Drag"})",
         200,
         R"({"id":"t1"})"},
        {"archiving a subtopic",
         [c] { return c->archiveSubtopic(QStringLiteral("t1")); },
         "DELETE",
         "/api/v1/subtopics/:id",
         "/api/v1/subtopics/t1",
         {},
         {},
         std::nullopt,
         204},
        {"a new knowledge point without a description",
         [c] { return dropValue(c->createKnowledgePoint(QStringLiteral("t1"), QStringLiteral("F = ma"))); },
         "POST",
         "/api/v1/knowledge-points",
         "/api/v1/knowledge-points",
         {},
         {},
         R"({"subtopicId":"t1","title":"F = ma"})",
         201,
         R"({"id":"k1"})"},
        {"updating a knowledge point with a description",
         [c] {
             return dropValue(c->updateKnowledgePoint(
                 QStringLiteral("k1"), QStringLiteral("F = ma"), QStringLiteral("Second law")));
         },
         "PATCH",
         "/api/v1/knowledge-points/:id",
         "/api/v1/knowledge-points/k1",
         {},
         {},
         R"({"title":"F = ma","description":"Second law"})",
         200,
         R"({"id":"k1"})"},
        {"archiving a knowledge point",
         [c] { return c->archiveKnowledgePoint(QStringLiteral("k1")); },
         "DELETE",
         "/api/v1/knowledge-points/:id",
         "/api/v1/knowledge-points/k1",
         {},
         {},
         std::nullopt,
         204},
    });
}

TEST_F(ContentHierarchyServiceTest, PagesTakeTheDecoderDefaults)
{
    answer("GET", "/api/v1/modules", 200, R"({"items":[{"id":"m1","title":"A"},{"id":"m2","title":"B"}]})");
    const auto modules = finish(content->listModules(QStringLiteral("c1")));
    ASSERT_TRUE(modules->succeeded());
    EXPECT_EQ(modules->value->items.size(), 2u);
    EXPECT_EQ(modules->value->page, 0);
    EXPECT_EQ(modules->value->total, 2);
    EXPECT_EQ(modules->value->totalPages, 1);

    answer("GET", "/api/v1/subtopics", 200, R"({"page":3,"totalElements":250,"totalPages":3})");
    const auto subtopics = finish(content->listSubtopics(QStringLiteral("m1")));
    ASSERT_TRUE(subtopics->succeeded());
    EXPECT_TRUE(subtopics->value->items.empty());
    EXPECT_EQ(subtopics->value->page, 3);
    EXPECT_EQ(subtopics->value->total, 250);
    EXPECT_EQ(subtopics->value->totalPages, 3);

    answer("GET", "/api/v1/knowledge-points", 200, R"({})");
    const auto points = finish(content->listKnowledgePoints(QStringLiteral("t1")));
    ASSERT_TRUE(points->succeeded());
    EXPECT_EQ(points->value->total, 0);
    EXPECT_EQ(points->value->totalPages, 0);

    answer("GET", "/api/v1/courses", 200, R"({"items":[)" + kCourse + R"(],"totalElements":7})");
    const auto courses = finish(content->listCourses(QStringLiteral("s1")));
    ASSERT_TRUE(courses->succeeded());
    ASSERT_EQ(courses->value->items.size(), 1u);
    EXPECT_EQ(courses->value->items.front().title, QStringLiteral("Mechanics"));
    EXPECT_EQ(courses->value->total, 7);
}

TEST_F(ContentHierarchyServiceTest, AnswersWithoutARequiredBodyFail)
{
    for (const auto& [method, route] :
         std::vector<std::pair<std::string, std::string>>{{"GET", "/api/v1/courses/:id"},
                                                          {"GET", "/api/v1/modules"},
                                                          {"POST", "/api/v1/knowledge-points"}}) {
        SCOPED_TRACE(route);
        answer(method, route, 204);
    }
    EXPECT_TRUE(finish(content->getCourse(QStringLiteral("c1")))->errorAs<qm::api::ApiException>());
    EXPECT_TRUE(finish(content->listModules(QStringLiteral("c1")))->errorAs<qm::api::ApiException>());
    EXPECT_TRUE(finish(content->createKnowledgePoint(QStringLiteral("t1"), QStringLiteral("x")))
                           ->errorAs<qm::api::ApiException>());
    // A failing status passes on with its code.
    service().route("GET", "/api/v1/courses", [](const qm::test::FakeRequest&) {
        return qm::test::FakeResponse::error(403, "NOT_A_MEMBER", "Not a member of this space.");
    });
    const auto refused = finish(content->listCourses(QStringLiteral("s1")));
    ASSERT_TRUE(refused->failed());
    const qm::ApiError error = qm::ApiErrorMapper::map(refused->error);
    EXPECT_EQ(error.status, 403);
    EXPECT_EQ(error.code, QStringLiteral("NOT_A_MEMBER"));
}

TEST_F(ContentHierarchyServiceTest, HierarchyIsReadWhole)
{
    const auto loaded = loadWith(R"({
      "courses":[
        {"modules":[{"id":"m1","title":"Motion","questionCount":9.8,"vettedCount":7,
                     "subtopics":[{"id":"t1","knowledgePoints":[
                         {"id":"k1","title":"Speed","questionCount":4,
                          "modules":[{"id":"ignored"}],"subtopics":"ignored too"}]}]}],
         "id":"c1","questionCount":12,"vettedCount":6,
         "coverage":{"knowledgePointCount":5,"knowledgePointsAtFloor":2.9,"shortfall":4,
                     "byBand":{"easy":3,"hard":1}}},
        {"id":"c2","title":"Waves","coverage":[1,2]}
      ],
      "minQuestionsPerTopic":8.7,
      "targets":{"pointFloor":{"easy":3,"medium":3,"hard":2},"topicFloor":20,"examShare":0.25}
    })");
    ASSERT_TRUE(loaded->succeeded());
    const qm::HierarchyTree& tree = *loaded->value;
    ASSERT_EQ(tree.courses.size(), 2u);
    const qm::HierarchyCourseNode& mechanics = tree.courses[0];
    EXPECT_EQ(mechanics.id, QStringLiteral("c1"));
    EXPECT_EQ(mechanics.title, QString()) << "an absent title reads as empty";
    ASSERT_EQ(mechanics.modules.size(), 1u) << "the modules stay intact";
    EXPECT_EQ(mechanics.modules[0].corpus.questionCount, 9) << "numbers are truncated";
    ASSERT_EQ(mechanics.modules[0].subtopics.size(), 1u);
    const auto& subtopic = mechanics.modules[0].subtopics[0];
    ASSERT_EQ(subtopic.knowledgePoints.size(), 1u);
    EXPECT_EQ(subtopic.knowledgePoints[0].title, QStringLiteral("Speed"));
    EXPECT_EQ(subtopic.knowledgePoints[0].corpus.questionCount, 4);
    EXPECT_FALSE(subtopic.knowledgePoints[0].corpus.vettedCount.has_value());
    EXPECT_FALSE(subtopic.corpus.questionCount.has_value());

    ASSERT_TRUE(mechanics.corpus.coverage.has_value());
    const qm::NodeCoverage& coverage = *mechanics.corpus.coverage;
    EXPECT_EQ(coverage.knowledgePointCount, 5);
    EXPECT_EQ(coverage.knowledgePointsAtFloor, 2);
    EXPECT_EQ(coverage.reservedCount, 0) << "absent counts are 0";
    EXPECT_EQ(coverage.shortfall, 4);
    EXPECT_EQ(coverage.byBand, (qm::BandCounts{3, 0, 1}));

    const qm::HierarchyCourseNode& waves = tree.courses[1];
    EXPECT_EQ(waves.title, QStringLiteral("Waves"));
    EXPECT_TRUE(waves.modules.empty()) << "no \"modules\": none";
    EXPECT_FALSE(waves.corpus.coverage.has_value()) << "a coverage that is not an object: none";

    EXPECT_EQ(tree.minQuestionsPerTopic, 8);
    ASSERT_TRUE(tree.targets.has_value());
    EXPECT_EQ(tree.targets->pointFloor, (qm::BandCounts{3, 3, 2}));
    EXPECT_EQ(tree.targets->pointGoal, (qm::BandCounts{0, 0, 0})) << "an absent goal: zeros";

    // The courses-only form.
    answer("GET", "/api/v1/courses/hierarchy", 200, R"({"courses":[{"id":"c1","title":"Mechanics"}]})");
    const auto courses = finish(content->loadHierarchy(QStringLiteral("s1")));
    ASSERT_TRUE(courses->succeeded());
    ASSERT_EQ(courses->value->size(), 1u);
    EXPECT_EQ(courses->value->front().title, QStringLiteral("Mechanics"));
}

TEST_F(ContentHierarchyServiceTest, EmptyOrSparseAnswersGiveEmptyParts)
{
    struct Case
    {
        const char* name;
        std::string body;
        bool targets;
    };
    for (const Case& row : std::vector<Case>{
             {"an empty answer", "", false},
             {"an empty object", "{}", false},
             {"targets that are a list", R"({"targets":[1,2,3]})", false},
             {"null parts", R"({"courses":null,"targets":null,"minQuestionsPerTopic":null})", false},
             {"targets without floor or goal", R"({"targets":{}})", true},
         }) {
        SCOPED_TRACE(row.name);
        if (row.body.empty()) {
            answer("GET", "/api/v1/courses/hierarchy", 204);
        } else {
            answer("GET", "/api/v1/courses/hierarchy", 200, row.body);
        }
        const auto loaded = finish(content->loadHierarchyTree(QStringLiteral("s1")));
        ASSERT_TRUE(loaded->succeeded());
        EXPECT_TRUE(loaded->value->courses.empty());
        EXPECT_FALSE(loaded->value->minQuestionsPerTopic.has_value());
        EXPECT_EQ(loaded->value->targets.has_value(), row.targets);
        if (row.targets) {
            EXPECT_EQ(loaded->value->targets->pointFloor, (qm::BandCounts{0, 0, 0}));
        }
    }
}

TEST_F(ContentHierarchyServiceTest, AWrongTypeAnywhereFailsTheWholeLoad)
{
    const std::string good = R"({"id":"k1","title":"Speed","questionCount":1})";
    auto deep = [](const std::string& kp) {
        return R"({"courses":[{"id":"c1","modules":[{"id":"m1","subtopics":[{"id":"t1","knowledgePoints":[)" +
               kp + "]}]}]}]}";
    };
    struct Case
    {
        const char* name;
        std::string body;
    };
    for (const Case& row : std::vector<Case>{
             {"courses not a list", R"({"courses":{"id":"c1"}})"},
             {"a course that is not an object", R"({"courses":["c1"]})"},
             {"a course without an id", R"({"courses":[{"title":"Mechanics"}]})"},
             {"an id that is a number", R"({"courses":[{"id":7}]})"},
             {"a title that is a number", R"({"courses":[{"id":"c1","title":3}]})"},
             {"modules that are not a list", R"({"courses":[{"id":"c1","modules":"m1"}]})"},
             {"a deep knowledge point with a text count", deep(R"({"id":"k1","questionCount":"4"})")},
             {"a deep knowledge point that is a list", deep("[" + good + "]")},
             {"a vetted count that is true", deep(R"({"id":"k1","vettedCount":true})")},
             {"a coverage count that is a text", deep(R"({"id":"k1","coverage":{"shortfall":"2"}})")},
             {"a band count that is a text", deep(R"({"id":"k1","coverage":{"byBand":{"easy":"1"}}})")},
             {"a minimum that is a text", R"({"minQuestionsPerTopic":"8"})"},
             {"a topic floor that is a text", R"({"targets":{"topicFloor":"20"}})"},
             {"an exam share that is a list", R"({"targets":{"examShare":[0.3]}})"},
             {"a count too large for a whole number", deep(R"({"id":"k1","questionCount":1e300})")},
             {"an answer that is a list", R"([{"id":"c1"}])"},
         }) {
        SCOPED_TRACE(row.name);
        const auto loaded = loadWith(row.body);
        ASSERT_TRUE(loaded->failed());
        const auto failure = loaded->errorAs<qm::api::ApiException>();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), qm::api::ApiExceptionKind::Unknown);
        EXPECT_EQ(qm::ApiErrorMapper::map(loaded->error).message,
                  QStringLiteral("Something went wrong. Please try again."));
    }
    // The same knowledge point of the right type loads.
    EXPECT_TRUE(loadWith(deep(good))->succeeded());
}

TEST(HierarchyCorpusTest, VettedPercentRoundsHalvesAwayFromZero)
{
    struct Case
    {
        std::optional<qint64> questions;
        std::optional<qint64> vetted;
        std::optional<int> percent;
    };
    for (const Case& row : std::vector<Case>{
             {9, 7, 78},
             {std::nullopt, 3, std::nullopt},
             {0, 0, std::nullopt},
             {4, std::nullopt, 0},
             {8, 1, 13},  // 12.5
             {40, 5, 13}, // 12.5
             {200, 1, 1}, // 0.5
             {3, 1, 33},
             {3, 2, 67},
             {6, 6, 100},
             {7, 1, 14},
         }) {
        qm::HierarchyCorpus corpus;
        corpus.questionCount = row.questions;
        corpus.vettedCount = row.vetted;
        EXPECT_EQ(corpus.vettedPercent(), row.percent)
            << row.questions.value_or(-1) << " questions, " << row.vetted.value_or(-1) << " vetted";
    }
}

TEST(BandCountsTest, ReadsObjectsAndGivesZerosOtherwise)
{
    rapidjson::Document document;
    document.Parse(
        R"({"full":{"easy":1,"medium":2.7,"hard":3},"partial":{"hard":4},"list":[1,2,3],"bad":{"easy":"x"}})");
    EXPECT_EQ(qm::BandCounts::fromJson(&document["full"]), (qm::BandCounts{1, 2, 3}));
    EXPECT_EQ(qm::BandCounts::fromJson(&document["partial"]), (qm::BandCounts{0, 0, 4}));
    EXPECT_EQ(qm::BandCounts::fromJson(&document["list"]), (qm::BandCounts{}));
    EXPECT_EQ(qm::BandCounts::fromJson(nullptr), (qm::BandCounts{}));
    EXPECT_THROW(qm::BandCounts::fromJson(&document["bad"]), qm::BandCountsReadError);
}

} // namespace
