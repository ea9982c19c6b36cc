// The shared wording of the institution pages: join-request labels, the class-deletion warning,
// programme kind lines, verification support lines and the class grouping by programme.
#include "app/core/organisation/institutions/institution_texts.h"
#include "app/features/institutions/browse/browse_node_controller.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(InstitutionTexts, JoinRequestsLabel)
{
    const std::vector<std::pair<qint64, QString>> cases{{-1, u"Join requests"_s},
                                                        {0, u"Join requests"_s},
                                                        {1, u"Join requests (1)"_s},
                                                        {3, u"Join requests (3)"_s}};
    for (const auto& [count, label] : cases)
        EXPECT_EQ(qm::joinRequestsLabel(count), label) << count;
}

TEST(InstitutionTexts, DeleteClassWarning)
{
    const QString start = u"Nobody has joined it yet, so it can be deleted."_s;
    const QString end = u" This cannot be undone."_s;
    const std::vector<std::pair<qint64, QString>> cases{
        {0, start + end},
        {1, start + u" The 1 student waiting to join will be turned away."_s + end},
        {4, start + u" The 4 students waiting to join will be turned away."_s + end},
    };
    for (const auto& [waiting, text] : cases)
        EXPECT_EQ(qm::deleteClassWarning(waiting), text) << waiting;
}

TEST(InstitutionTexts, ProgrammeKindLabel)
{
    struct Case
    {
        std::optional<QString> kind;
        std::optional<qint64> stageCount;
        std::optional<int> stageEntries;
        QString label;
    };
    const std::vector<Case> cases{
        {u"EXAM"_s, 4, std::nullopt, u"Exam"_s},
        {u"DEGREE"_s, 1, std::nullopt, u"Degree · 1 stage"_s},
        {u"DEGREE"_s, 4, std::nullopt, u"Degree · 4 stages"_s},
        {u"DEGREE"_s, std::nullopt, std::nullopt, u"Degree · no stages yet"_s},
        {u"DEGREE"_s, std::nullopt, 2, u"Degree · 2 stages"_s},
        {std::nullopt, 3, std::nullopt, u"3 stages"_s},
        {std::nullopt, std::nullopt, std::nullopt, u"Exam"_s},
        {u"OTHER"_s, 0, std::nullopt, u"Exam"_s},
    };
    for (const Case& c : cases) {
        qm::api::BrowseProgrammeDto programme;
        programme.kind = c.kind;
        programme.stageCount = c.stageCount;
        if (c.stageEntries)
            programme.stages = std::vector<qm::api::BrowseProgrammeDtoStagesInner>(size_t(*c.stageEntries));
        EXPECT_EQ(qm::programmeKindLabel(programme), c.label) << c.kind.value_or(u"-"_s).toStdString();
    }
}

TEST(InstitutionTexts, VerificationSupportLabel)
{
    EXPECT_EQ(qm::verificationSupportLabel(std::nullopt, 10), u"Nobody has asked us to verify this yet"_s);
    EXPECT_EQ(qm::verificationSupportLabel(0, 10), u"Nobody has asked us to verify this yet"_s);
    EXPECT_EQ(qm::verificationSupportLabel(3, std::nullopt), u"3 of 0 asked for this to be verified"_s);
    EXPECT_EQ(qm::verificationSupportLabel(4, 10), u"4 of 10 asked for this to be verified"_s);
}

TEST(InstitutionTexts, ClassesGroupByProgrammeInCodeUnitOrderWithTheUnfiledLast)
{
    const auto klass = [](const char* id, std::optional<QString> programme) {
        qm::api::BrowseClassDto c;
        c.classId = QString::fromLatin1(id);
        c.programmeTitle = std::move(programme);
        return c;
    };
    const auto groups = qm::BrowseNodeController::groupByProgramme(
        {klass("z1", u"Zoology"_s), klass("n1", std::nullopt), klass("a1", u"accounting"_s),
         klass("b1", u"Biology"_s), klass("z2", u"Zoology"_s), klass("n2", std::nullopt)});
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].groupTitle, u"Biology"_s);
    EXPECT_EQ(groups[1].groupTitle, u"Zoology"_s);
    EXPECT_EQ(groups[2].groupTitle, u"accounting"_s);
    EXPECT_FALSE(groups[3].groupTitle.has_value());
    ASSERT_EQ(groups[1].groupClasses.size(), 2u);
    EXPECT_EQ(groups[1].groupClasses[0].classId, u"z1"_s);
    EXPECT_EQ(groups[1].groupClasses[1].classId, u"z2"_s);
    EXPECT_EQ(groups[3].groupClasses.size(), 2u);
}

TEST(InstitutionTexts, ClassKindLabel)
{
    const std::vector<std::pair<std::optional<QString>, QString>> cases{
        {std::nullopt, u"Class"_s},
        {u"PLATFORM"_s, u"Platform class"_s},
        {u"PROVIDER"_s, u"Provider class"_s},
        {u"SCHOOL"_s, u"School class"_s},
        // Any other kind is shown as it was sent.
        {u"TUTORIAL"_s, u"TUTORIAL"_s},
        {u"CLASS"_s, u"CLASS"_s},
        {u"provider"_s, u"provider"_s},
    };
    for (const auto& [kind, label] : cases)
        EXPECT_EQ(qm::classKindLabel(kind), label) << kind.value_or(u"(none)"_s).toStdString();
}

} // namespace
