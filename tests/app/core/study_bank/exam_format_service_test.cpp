// Exam formats: the request each operation sends (fixed page sizes, the whole spec without a
// name or an edition, papers in the caller's order with the best-effort mode) and the answers
// that may lack a body.
#include "app/core/study_bank/exam_format_service.h"

#include "org_fixture.h"

namespace {

using qm::test::dropValue;
using qm::testing::finish;

class ExamFormatServiceTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        formats = std::make_unique<qm::ExamFormatService>(api<qm::api::ExamFormatsApi>());
    }

    std::unique_ptr<qm::ExamFormatService> formats;
};

const std::string kFormat = R"({"id":"f1","courseId":"c1","status":"DRAFT"})";

TEST_F(ExamFormatServiceTest, RequestsCarryWhatTheCallerGave)
{
    auto* f = formats.get();
    qm::api::ExamFormatSpec spec;
    spec.papers = std::vector<qm::api::ExamPaperSpec>{};
    expectShapes({
        {"formats of a course: page 0 of 100, no programme",
         [f] { return dropValue(f->list(QStringLiteral("c1"))); },
         "GET",
         "/api/v1/exam-formats",
         "/api/v1/exam-formats",
         {{"courseId", "c1"}, {"page", "0"}, {"size", "100"}},
         {"programmeId"},
         std::nullopt,
         200,
         R"({"items":[)" + kFormat + "]}"},
        {"a new format names its programme and course, never a name",
         [f, spec] { return dropValue(f->create(QStringLiteral("c1"), QStringLiteral("p1"), spec)); },
         "POST",
         "/api/v1/exam-formats",
         "/api/v1/exam-formats",
         {},
         {},
         R"({"programmeId":"p1","courseId":"c1","spec":{"papers":[]}})",
         201,
         kFormat},
        {"an update sends the whole spec and nothing else",
         [f, spec] { return dropValue(f->update(QStringLiteral("f1"), spec)); },
         "PUT",
         "/api/v1/exam-formats/:id",
         "/api/v1/exam-formats/f1",
         {},
         {},
         R"({"spec":{"papers":[]}})",
         200,
         kFormat},
        {"a copy names only the programme",
         [f] { return dropValue(f->copy(QStringLiteral("f1"), QStringLiteral("p2"))); },
         "POST",
         "/api/v1/exam-formats/:id/copy",
         "/api/v1/exam-formats/f1/copy",
         {},
         {},
         R"({"programmeId":"p2"})",
         201,
         kFormat},
        {"copy targets: page 0 of 50 with the search",
         [f] { return dropValue(f->copyTargets(QStringLiteral("f1"), QStringLiteral("waec"))); },
         "GET",
         "/api/v1/exam-formats/:id/copy-targets",
         "/api/v1/exam-formats/f1/copy-targets",
         {{"q", "waec"}, {"page", "0"}, {"size", "50"}},
         {},
         std::nullopt,
         200,
         R"({"items":[]})"},
        {"papers in the caller's order, best effort",
         [f] {
             return dropValue(f->generate(QStringLiteral("f1"), {2, 1}, QStringLiteral("s1")));
         },
         "POST",
         "/api/v1/tests/from-format",
         "/api/v1/tests/from-format",
         {},
         {},
         R"({"spaceId":"s1","formatId":"f1","papers":[2,1],"mode":"BEST_EFFORT"})",
         201,
         "[]"},
        {"no papers: every paper",
         [f] { return dropValue(f->generate(QStringLiteral("f1"), {}, QStringLiteral("s1"))); },
         "POST",
         "/api/v1/tests/from-format",
         "/api/v1/tests/from-format",
         {},
         {},
         R"({"spaceId":"s1","formatId":"f1","papers":[],"mode":"BEST_EFFORT"})",
         201,
         "[]"},
    });
}

TEST_F(ExamFormatServiceTest, AnswersWithoutABodyAreEmptyOrFail)
{
    answer("GET", "/api/v1/exam-formats/:id/copy-targets", 204);
    const auto targets = finish(formats->copyTargets(QStringLiteral("f1")));
    ASSERT_TRUE(targets->succeeded());
    EXPECT_FALSE(targets->value->items.has_value());

    answer("POST", "/api/v1/tests/from-format", 204);
    const auto papers = finish(formats->generate(QStringLiteral("f1"), {1}, QStringLiteral("s1")));
    ASSERT_TRUE(papers->succeeded());
    EXPECT_TRUE(papers->value->empty());

    answer("POST", "/api/v1/exam-formats/:id/publish", 204);
    EXPECT_TRUE(finish(formats->publish(QStringLiteral("f1")))->failed());
}

} // namespace
