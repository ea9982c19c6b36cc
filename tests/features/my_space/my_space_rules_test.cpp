// The rules of the My Space pages and the resource list that need no screen: the count line,
// the generation notice, type labels, node and material facts, what the reader can open, when a
// tree counts as empty, and the generate sheet's counts, shares and input.
#include "app/features/my_space/controllers/hierarchy_controllers.h"
#include "app/features/my_space/material_viewer_flag.h"
#include "app/features/my_space/resources/resource_list_controller.h"
#include "app/features/my_space/widgets/generate_questions_sheet.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using qm::GenerateQuestionsForm;
using qm::HierarchyItem;
using qm::HierarchyLevelController;
using qm::ResourceListController;
using qm::api::ResourceDetail;
using qm::api::ResourceDetailReadingCopyEnum;
using qm::api::ResourceDetailResourceTypeEnum;
using qm::api::ResourceDetailUploadStatusEnum;
using qm::api::ResourceGroupNode;
using qm::api::ResourceGroupNodeNodeTypeEnum;

TEST(MySpaceRules, TheCountLineWaitsForItsCountAndNamesQuestions)
{
    struct Case
    {
        std::optional<qint64> count;
        std::optional<qint64> questions;
        const char* line;
    };
    const Case cases[] = {
        {3, 12, "Resources: 3 \u00b7 12 questions"},
        {std::nullopt, 12, "Resources: \u2026 \u00b7 12 questions"},
        {0, 1, "Resources: 0 \u00b7 1 question"},
        {5, 0, "Resources: 5"},
        {5, std::nullopt, "Resources: 5"},
    };
    for (const Case& c : cases) {
        QHash<QString, qint64> counts;
        if (c.count) counts.insert(QStringLiteral("n-1"), *c.count);
        HierarchyItem item{.id = QStringLiteral("n-1"), .questionCount = c.questions};
        EXPECT_EQ(HierarchyLevelController::countLine(counts, item), QString::fromUtf8(c.line));
    }
}

TEST(MySpaceRules, TheGenerationNoticeSaysWhatHappensNext)
{
    EXPECT_EQ(HierarchyLevelController::generationNotice(false, 1),
              QStringLiteral("Generating 1 question. They appear here when the build finishes."));
    EXPECT_EQ(HierarchyLevelController::generationNotice(true, 20),
              QStringLiteral("Sent for approval. The build starts once an admin approves it."));
}

TEST(MySpaceRules, TypeCodesReadAsWords)
{
    const std::pair<const char*, const char*> cases[] = {
        {"KNOWLEDGE_POINT", "Knowledge point"}, {"MODULE", "Module"}, {"COURSE", "Course"}, {"", ""}};
    for (const auto& [code, label] : cases)
        EXPECT_EQ(ResourceListController::niceType(QString::fromLatin1(code)), QString::fromLatin1(label))
            << code;
}

ResourceDetail file(std::optional<ResourceDetailUploadStatusEnum> upload,
                    std::optional<ResourceDetailReadingCopyEnum> copy, std::optional<QString> mime)
{
    ResourceDetail r;
    r.id = QStringLiteral("r-1");
    r.resourceType = ResourceDetailResourceTypeEnum::FILE;
    r.uploadStatus = upload;
    r.readingCopy = copy;
    r.mimeType = mime;
    return r;
}

TEST(MySpaceRules, OnlyFilesThatArePdfsOrHaveAReadingCopyCanBeRead)
{
    using Up = ResourceDetailUploadStatusEnum;
    using Copy = ResourceDetailReadingCopyEnum;
    struct Case
    {
        ResourceDetail resource;
        bool readable;
        const char* what;
    };
    ResourceDetail link = file(Up::READY, Copy::READY, QStringLiteral("application/pdf"));
    link.resourceType = ResourceDetailResourceTypeEnum::LINK;
    const Case cases[] = {
        {link, false, "a link"},
        {file(Up::PENDING, Copy::READY, QStringLiteral("application/pdf")), false, "still uploading"},
         {file(Up::UPLOADED, Copy::NONE_, QStringLiteral("application/pdf")), true, "a pdf"},
          {file(Up::UPLOADED, Copy::NONE_, QStringLiteral("  Application/PDF ")), true,
                "capitals and blanks"},
           {file(Up::READY, Copy::PREPARING, QStringLiteral("application/pdf; charset=binary")), true,
                 "parameters"},
            {file(Up::READY, Copy::NONE_, std::nullopt), false, "no type"},
            {file(Up::READY, Copy::READY, QStringLiteral("application/msword")), true,
                  "a ready reading copy"},
             {file(Up::READY, Copy::FAILED, QStringLiteral("application/msword")), false,
                   "a failed copy of a document"},
            };
    for (const Case& c : cases)
        EXPECT_EQ(qm::isReadableMaterial(c.resource), c.readable) << c.what;
}

ResourceGroupNode node(ResourceGroupNodeNodeTypeEnum type, const char* id)
{
    ResourceGroupNode n;
    n.nodeType = type;
    n.nodeId = QString::fromLatin1(id);
    n.nodeTitle = QString::fromLatin1(id);
    return n;
}

TEST(MySpaceRules, NodeFactsCountResourcesChildrenAndQuestions)
{
    ResourceGroupNode course = node(ResourceGroupNodeNodeTypeEnum::COURSE, "c");
    EXPECT_EQ(ResourceListController::nodeFacts(course), QString());
    course.resources.push_back(file(std::nullopt, std::nullopt, std::nullopt));
    course.children.push_back(node(ResourceGroupNodeNodeTypeEnum::MODULE, "m"));
    EXPECT_EQ(ResourceListController::nodeFacts(course), QStringLiteral("1 resource \u00b7 1 module"));
    course.resources.push_back(file(std::nullopt, std::nullopt, std::nullopt));
    course.children = {node(ResourceGroupNodeNodeTypeEnum::KNOWLEDGE_POINT, "k1"),
                       node(ResourceGroupNodeNodeTypeEnum::KNOWLEDGE_POINT, "k2")};
    course.questionCount = 12;
    EXPECT_EQ(ResourceListController::nodeFacts(course),
              QStringLiteral("2 resources \u00b7 2 knowledge points \u00b7 12 questions"));
}

TEST(MySpaceRules, MaterialFactsAndEmptyTrees)
{
    ResourceDetail ready = file(ResourceDetailUploadStatusEnum::READY, std::nullopt, std::nullopt);
    ready.sizeBytes = 2'516'582;
    ready.questionCount = 12;
    EXPECT_EQ(ResourceListController::resourceFacts(ready),
              QStringLiteral("Uploaded \u00b7 2.4 MB \u00b7 12 questions"));

    ResourceGroupNode root = node(ResourceGroupNodeNodeTypeEnum::COURSE, "c");
    ResourceGroupNode module = node(ResourceGroupNodeNodeTypeEnum::MODULE, "m");
    module.children.push_back(node(ResourceGroupNodeNodeTypeEnum::SUBTOPIC, "s"));
    root.children.push_back(module);
    EXPECT_TRUE(ResourceListController::isTreeEmpty(root)); // nodes, but no materials anywhere
    root.children[0].children[0].resources.push_back(ready);
    EXPECT_FALSE(ResourceListController::isTreeEmpty(root));
}

TEST(GenerateQuestionsRules, OnlyWholeNumbersFromOneToFiftyCount)
{
    const std::pair<const char*, std::optional<qint64>> cases[] = {{"20", 20},
                                                                   {"1", 1},
                                                                   {"50", 50},
                                                                   {" 7 ", 7},
                                                                   {"0", std::nullopt},
                                                                   {"51", std::nullopt},
                                                                   {"100", std::nullopt},
                                                                   {"", std::nullopt},
                                                                   {"1e1", std::nullopt},
                                                                   {"-3", std::nullopt}};
    for (const auto& [text, count] : cases)
        EXPECT_EQ(GenerateQuestionsForm::readCount(QString::fromLatin1(text)), count) << text;
}

std::vector<qm::TopicSubtopic> subtopics(int n)
{
    std::vector<qm::TopicSubtopic> list;
    for (int i = 0; i < n; ++i)
        list.push_back({QStringLiteral("s%1").arg(i), QStringLiteral("Subtopic %1").arg(i)});
    return list;
}

TEST(GenerateQuestionsRules, SharesAreSeededOnceFromTheTotal)
{
    struct Case
    {
        qint64 total;
        int subtopics;
        qint64 share;
        bool matches;
    };
    const Case cases[] = {{20, 3, 6, false}, {7, 10, 1, false}, {50, 1, 50, true}, {20, 40, 1, false}};
    for (const Case& c : cases) {
        GenerateQuestionsForm form;
        form.count.set(c.total);
        form.setSubtopics(subtopics(c.subtopics));
        for (const auto& entry : form.shares.peek())
            EXPECT_EQ(entry.second, c.share) << c.total << "/" << c.subtopics;
        EXPECT_EQ(form.shareTotal(), c.share * c.subtopics);
        EXPECT_EQ(form.sumMatches(), c.matches);
    }
    GenerateQuestionsForm form;
    form.setSubtopics(subtopics(3));
    EXPECT_EQ(form.sumLine(),
              QStringLiteral("These add up to 18, and you asked for 20. The counts are targets; 20 is "
                                             "the total."));
    form.setShare(QStringLiteral("s0"), 8);
    EXPECT_EQ(form.sumLine(), QStringLiteral("Adds up to 20."));
    // A later total changes no share, only the sum line.
    form.count.set(30);
    EXPECT_EQ(form.shareOf(QStringLiteral("s0")), 8);
    EXPECT_FALSE(form.sumMatches());
    // Subtopics read again keep the shares already set.
    form.setSubtopics(subtopics(3));
    EXPECT_EQ(form.shareOf(QStringLiteral("s0")), 8);
}

TEST(GenerateQuestionsRules, TheInputIsWhatTheSheetShows)
{
    GenerateQuestionsForm form;
    // The last selected type stays selected.
    form.toggleType(QStringLiteral("MCQ"));
    EXPECT_EQ(form.types.peek(), std::vector<QString>{QStringLiteral("MCQ")});
    form.toggleType(QStringLiteral("THEORY"));
    form.toggleType(QStringLiteral("SHORT_ANSWER"));
    form.toggleType(QStringLiteral("MCQ"));
    EXPECT_EQ(form.types.peek(),
              (std::vector<QString>{QStringLiteral("THEORY"), QStringLiteral("SHORT_ANSWER")}));

    form.setSubtopics(subtopics(2));
    form.spread.set(true);
    auto input = form.input();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->count, 20);
    EXPECT_TRUE(input->avoidExistingQuestions);
    EXPECT_EQ(input->subtopicShares.size(), 2u);
    // Spreading off sends no shares, but keeps them for the next time.
    form.spread.set(false);
    EXPECT_TRUE(form.input()->subtopicShares.empty());
    EXPECT_EQ(form.shareOf(QStringLiteral("s1")), 10);

    // A count that is not 1 to 50 stops the sheet instead of sending an older one.
    form.count.set(std::nullopt);
    EXPECT_FALSE(form.canSubmit());
    EXPECT_FALSE(form.input());
    form.count.set(12);
    form.spread.set(true);
    form.setShare(QStringLiteral("s1"), std::nullopt);
    EXPECT_FALSE(form.canSubmit()); // a share being typed out of range, while spreading
    form.spread.set(false);
    EXPECT_TRUE(form.canSubmit());
}

} // namespace
