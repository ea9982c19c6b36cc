// The exam format draft: its round trip through the paper layout on the wire, the section summaries,
// the section editor's problem check and the paper labels.
#include "app/features/exam_formats/controllers/exam_papers_controller.h"
#include "app/features/exam_formats/models/format_draft.h"
#include "app/features/exam_formats/models/paper_label.h"
#include "app/features/exam_formats/views/exam_format_editor_view.h"
#include "app/features/exam_formats/widgets/section_editor_sheet.h"

#include <gtest/gtest.h>

namespace {

using qm::DraftPaper;
using qm::DraftSection;
using qm::DraftSource;

qm::api::ExamSourceSpec fdtSource(std::optional<QString> type, std::optional<QString> id,
                                  std::optional<qint64> count = std::nullopt)
{
    qm::api::ExamSourceSpec s;
    s.nodeType = type;
    s.nodeId = id;
    s.count = count;
    return s;
}

TEST(FormatDraft, APaperLayoutBecomesDraftsAndBack)
{
    qm::api::ExamSectionSpec passages;
    passages.name = QStringLiteral("Comprehension");
    passages.unit = QStringLiteral("PASSAGE");
    passages.questionType = QStringLiteral("TRUE_FALSE");
    passages.count = 2;
    passages.passageMin = 4;
    passages.passageMax = 6;
    passages.stimulusType = QStringLiteral("TABLE");
    passages.instructions = QStringLiteral("   ");
    passages.sources = std::vector<qm::api::ExamSourceSpec>{
        fdtSource(QStringLiteral("MODULE"), QStringLiteral("mod-alg"), 3),
                  fdtSource(std::nullopt, QStringLiteral("mod-lost")),
                            fdtSource(QStringLiteral("SUBTOPIC"), std::nullopt),
                                      fdtSource(QStringLiteral("SUBTOPIC"), QStringLiteral("st-unknown"))};
    qm::api::ExamSectionSpec single;
    single.unit = QStringLiteral("QUESTION");
    single.count = 10;
    single.passageMin = 1; // left from an earlier switch to passages
    single.stimulusType = QStringLiteral("IMAGE");
    qm::api::ExamPaperSpec paper;
    paper.name = QStringLiteral("  Objective ");
    paper.durationMinutes = 90;
    paper.instructions = QStringLiteral(" \t");
    paper.sections = std::vector<qm::api::ExamSectionSpec>{passages, single};
    qm::api::ExamPaperSpec bare;
    qm::api::ExamFormatSpec spec;
    spec.papers = std::vector<qm::api::ExamPaperSpec>{paper, bare};

    const std::vector<DraftPaper> drafts =
        qm::draftFrom(spec, {{QStringLiteral("mod-alg"), QStringLiteral("Algebra")}});
    ASSERT_EQ(drafts.size(), 2u);
    ASSERT_EQ(drafts[0].sections.size(), 2u);
    const DraftSection& read = drafts[0].sections[0];
    ASSERT_EQ(read.sources.size(), 2u) << "sources without a node id or type are dropped";
    EXPECT_EQ(read.sources[0].title, QStringLiteral("Algebra"));
    EXPECT_EQ(read.sources[1].title, QStringLiteral("A topic"));
    EXPECT_EQ(read.marks, 1);
    EXPECT_EQ(drafts[1].name, QString());
    EXPECT_TRUE(drafts[1].sections.empty());

    const qm::api::ExamFormatSpec back = qm::specFrom(drafts);
    ASSERT_TRUE(back.papers);
    const auto& p0 = back.papers->at(0);
    EXPECT_EQ(p0.name, QStringLiteral("Objective"));
    EXPECT_EQ(p0.durationMinutes, 90);
    EXPECT_FALSE(p0.instructions) << "blank instructions are not sent";
    const auto& s0 = p0.sections->at(0);
    EXPECT_EQ(s0.questionType, QStringLiteral("MCQ"));
    EXPECT_EQ(s0.marksPerQuestion, 1);
    EXPECT_EQ(s0.passageMin, 4);
    EXPECT_EQ(s0.passageMax, 6);
    EXPECT_EQ(s0.stimulusType, QStringLiteral("TABLE"));
    EXPECT_FALSE(s0.instructions);
    EXPECT_EQ(s0.sources->size(), 2u);
    EXPECT_EQ(s0.sources->at(0).count, 3);
    const auto& s1 = p0.sections->at(1);
    EXPECT_EQ(s1.name, QString()) << "a blank name is sent as an empty text";
    EXPECT_FALSE(s1.passageMin);
    EXPECT_FALSE(s1.stimulusType) << "passage fields only for passages";
    EXPECT_TRUE(s1.sources && s1.sources->empty()) << "no sources: the whole course";
    const auto& p1 = back.papers->at(1);
    EXPECT_EQ(p1.name, QString());
    EXPECT_TRUE(p1.sections && p1.sections->empty());
    EXPECT_FALSE(p1.durationMinutes);
}

TEST(FormatDraft, SummariesAndTopicCounts)
{
    struct Case
    {
        DraftSection section;
        QString summary;
    };
    const std::vector<Case> cases{
        {DraftSection{.unit = QStringLiteral("PASSAGE"), .count = 2, .passageMin = 4, .passageMax = 6,
                                             .marks = 2},
                      QStringLiteral("2 passages of 4–6 · 2 marks each · the whole course")},
         {DraftSection{
             .unit = QStringLiteral("PASSAGE"), .count = 3, .passageMax = 8,
                                    .stimulusType = QStringLiteral("TABLE")},
             QStringLiteral("3 tables of ?–8 · 1 mark each · the whole course")},
             {DraftSection{.unit = QStringLiteral("PASSAGE"), .count = 1, .passageMin = 5, .passageMax = 5},
                           QStringLiteral("1 passage of 5 · 1 mark each · the whole course")},
              {DraftSection{.unit = QStringLiteral("PASSAGE"), .passageMin = 4, .passageMax = 6},
                            QStringLiteral("passage of 4–6 · 1 mark each · the whole course")},
               {DraftSection{
                   .unit = QStringLiteral("PASSAGE"), .count = 1, .passageMin = 5, .passageMax = 5,
                                          .stimulusType = QStringLiteral("IMAGE")},
                   QStringLiteral("1 image of 5 · 1 mark each · the whole course")},
                   {DraftSection{.count = 40, .marks = 0},
                    QStringLiteral("40 questions · 0 marks each · the whole course")},
                    {DraftSection{.count = 1}, QStringLiteral("1 question · 1 mark each · the whole course")},
                     {DraftSection{}, QStringLiteral("questions · 1 mark each · the whole course")},
                      {DraftSection{
                          .count = 10,
                          .sources = {
                              DraftSource{QStringLiteral("MODULE"), QStringLiteral("a"), QStringLiteral("Algebra"), 6},
                                  DraftSource{QStringLiteral("MODULE"),
                                                             QStringLiteral("g"),
                                                                            QStringLiteral("Geometry"), 4}}},
                                          QStringLiteral("10 questions · 1 mark each · Algebra 6, Geometry 4")},
                              {DraftSection{
                                  .count = 10,
                                  .sources = {DraftSource{QStringLiteral("MODULE"), QStringLiteral("a"), QStringLiteral("Algebra"), {}},
                                      DraftSource{QStringLiteral("MODULE"),
                                                      QStringLiteral("g"), QStringLiteral("Geometry"), {}}}},
                                                          QStringLiteral("10 questions · 1 mark each · Algebra, Geometry")},
                                  };
    for (const Case& c : cases)
        EXPECT_EQ(c.section.summary(), c.summary);
    EXPECT_FALSE(DraftSection{}.hasTopicCounts());
    EXPECT_TRUE(cases[8].section.hasTopicCounts());
    DraftSection mixed = cases[8].section;
    mixed.sources[1].count.reset();
    EXPECT_FALSE(mixed.hasTopicCounts());
    mixed.sources[1].count = 0;
    EXPECT_TRUE(mixed.hasTopicCounts()) << "zero is a count";

    DraftSection copy = mixed.copy();
    copy.sources[0].title = QStringLiteral("Changed");
    EXPECT_EQ(mixed.sources[0].title, QStringLiteral("Algebra"));
}

TEST(FormatDraft, SectionProblemsInOrder)
{
    const DraftSource three{QStringLiteral("MODULE"), QStringLiteral("a"), QStringLiteral("Algebra"), 3};
    const DraftSource four{QStringLiteral("SUBTOPIC"), QStringLiteral("b"), QStringLiteral("Ratios"), 4};
    const DraftSource none{QStringLiteral("SUBTOPIC"), QStringLiteral("c"), QStringLiteral("Sets"),
                                                                                           std::nullopt};
    const DraftSource zero{QStringLiteral("SUBTOPIC"), QStringLiteral("d"), QStringLiteral("Logs"), 0};
    struct Case
    {
        DraftSection section;
        bool fixed;
        std::optional<QString> problem;
    };
    const std::vector<Case> cases{
        {DraftSection{}, false, QStringLiteral("Give the section a name.")},
         {DraftSection{.name = QStringLiteral("  ")}, false, QStringLiteral("Give the section a name.")},
          {DraftSection{.name = QStringLiteral("A")}, false, QStringLiteral("Say how many questions.")},
           {DraftSection{
               .name = QStringLiteral("A"), .count = 0}, false, QStringLiteral("Say how many questions.")},
            {DraftSection{
                .name = QStringLiteral("A"), .unit = QStringLiteral("PASSAGE")}, false,
                QStringLiteral("Say how many passages.")},
                {DraftSection{
                    .name =
                        QStringLiteral("A"), .unit = QStringLiteral("PASSAGE"), .count = 2, .passageMin = 4},
                    false, QStringLiteral("Say the fewest and the most questions a passage may have.")},
                    {DraftSection{
                        .name = QStringLiteral("A"),
                                               .unit = QStringLiteral("PASSAGE"), .count = 2, .passageMin = 5,
                                                                      .passageMax = 3},
                        false, QStringLiteral("The fewest questions per passage is more than the most.")},
                        {DraftSection{.name = QStringLiteral("A"),
                                                             .unit = QStringLiteral("PASSAGE"), .count = 2,
                                                                                    .passageMin = 4,
                                                                                    .passageMax = 4},
                                      false, std::nullopt},
                         {DraftSection{
                             .name = QStringLiteral("A"), .count = 8, .sources = {three, four}},
                             true,
                             QStringLiteral("The topic counts add up to 7, but the section asks for 8.")},
                          {DraftSection{.name = QStringLiteral("A"), .count = 7, .sources = {three, four}},
                                        true,
                                        std::nullopt},
                           {DraftSection{.name = QStringLiteral("A"), .count = 7, .sources = {three, none}},
                                         true,
                                         QStringLiteral("Give every topic a count.")},
                            {DraftSection{.name = QStringLiteral("A"), .count = 7, .sources = {three, zero}},
                                          true,
                                          QStringLiteral("Give every topic a count.")},
                             {DraftSection{.name = QStringLiteral("A"), .count = 8, .sources = {three, none}},
                                           false,
                                           std::nullopt},
                              {DraftSection{
                                   .name = QStringLiteral("A"), .count = 1, .marks = 0}, false, std::nullopt},
                             };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(qm::sectionProblem(cases[i].section, cases[i].fixed), cases[i].problem) << "case " << i;

    const DraftSection done = qm::sectionDone(cases[9].section, false);
    for (const DraftSource& source : done.sources)
        EXPECT_FALSE(source.count) << "fixed counts off clears the counts";
    EXPECT_EQ(qm::sectionDone(cases[9].section, true).sources[0].count, 3);
}

TEST(FormatDraft, PaperLabels)
{
    EXPECT_EQ(qm::examPaperLabel(QStringLiteral(" "), 90, std::nullopt),
                                 QStringLiteral("Exam paper, 1 h 30 min"));
    EXPECT_EQ(qm::examPaperLabel(QStringLiteral("Senior Exam 2026"), 0, QStringLiteral(" Paper 1 ")),
                                 QStringLiteral("Senior Exam 2026 · Paper 1"));
    EXPECT_EQ(qm::examPaperLabel(std::nullopt, std::nullopt, QStringLiteral("Paper 2")),
                                 QStringLiteral("Paper 2"));
    EXPECT_EQ(qm::examPaperLabel(QStringLiteral("Mock"), 120, std::nullopt), QStringLiteral("Mock, 2 h"));
    EXPECT_EQ(qm::paperDuration(45), QStringLiteral("45 min"));
    EXPECT_EQ(qm::paperDuration(120), QStringLiteral("2 h"));
    EXPECT_EQ(qm::paperDuration(90), QStringLiteral("1 h 30 min"));
    EXPECT_EQ(qm::ExamFormatEditorView::minutesText(45), QStringLiteral("45 minutes"));
    EXPECT_EQ(qm::ExamFormatEditorView::minutesText(150), QStringLiteral("2 h 30 min"));
}

TEST(FormatDraft, SupplyLines)
{
    auto section = [](qint64 requested, qint64 available,
                      std::vector<qm::api::SourceFeasibilityDto> sources = {}) {
        qm::api::SectionFeasibilityDto s;
        s.requested = requested;
        s.available = available;
        s.sources = std::move(sources);
        return s;
    };
    qm::api::SourceFeasibilityDto algebra;
    algebra.title = QStringLiteral("Algebra");
    algebra.requested = 6;
    algebra.available = 3;
    qm::api::SourceFeasibilityDto untitled;
    untitled.requested = 4;
    EXPECT_EQ(qm::ExamFormatEditorView::supplyText(section(10, 7), false),
              QStringLiteral("Short: needs 10, library has 7"));
    EXPECT_EQ(qm::ExamFormatEditorView::supplyText(section(1, 1), true),
              QStringLiteral("Library has 1 passage that fit"));
    EXPECT_EQ(qm::ExamFormatEditorView::supplyText(section(10, 12), false),
              QStringLiteral("Library has 12 questions that fit"));
    EXPECT_EQ(qm::ExamFormatEditorView::supplyText(section(10, 40, {algebra, untitled}), false),
              QStringLiteral("Short: Algebra has 3 of 6, a topic has 0 of 4"));
    EXPECT_FALSE(qm::ExamFormatEditorView::supplyFits(section(10, 40, {algebra})));
    EXPECT_TRUE(qm::ExamFormatEditorView::supplyFits(section(10, 10)));
}

TEST(ExamPaperCounts, QuestionCounts)
{
    auto sectionOf = [](QString unit, std::optional<qint64> count, std::optional<qint64> least = std::nullopt,
                        std::optional<qint64> most = std::nullopt) {
        qm::api::ExamSectionSpec s;
        s.unit = unit;
        s.count = count;
        s.passageMin = least;
        s.passageMax = most;
        return s;
    };
    auto paperOf = [](std::vector<qm::api::ExamSectionSpec> sections) {
        qm::api::ExamPaperSpec p;
        p.sections = std::move(sections);
        return p;
    };
    const QString q = QStringLiteral("QUESTION");
    const QString p = QStringLiteral("PASSAGE");
    EXPECT_EQ(qm::ExamPapersController::questionCount(paperOf({sectionOf(p, 2, 3, 5), sectionOf(q, 10)})),
              QStringLiteral("16–20 questions"));
    EXPECT_EQ(qm::ExamPapersController::questionCount(paperOf({sectionOf(p, 3)})),
              QStringLiteral("3 questions"));
    EXPECT_EQ(qm::ExamPapersController::questionCount(paperOf({sectionOf(q, std::nullopt), sectionOf(q, 1)})),
              QStringLiteral("1 question"));
    EXPECT_EQ(qm::ExamPapersController::questionCount(paperOf({sectionOf(p, 2, 4)})),
              QStringLiteral("8 questions"));
    EXPECT_EQ(qm::ExamPapersController::questionCount(qm::api::ExamPaperSpec{}),
              QStringLiteral("0 questions"));
}

} // namespace
