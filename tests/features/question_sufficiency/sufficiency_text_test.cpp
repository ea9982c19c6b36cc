// The sufficiency texts, the bars and the discipline options, as tables.
#include "app/features/question_sufficiency/controllers/sufficiency_list_controller.h"
#include "app/features/question_sufficiency/sufficiency_text.h"
#include "app/features/question_sufficiency/widgets/sufficiency_widgets.h"
#include "widgets/qm_score_ring.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using qm::SufficiencyText;

TEST(SufficiencyText, NumbersPluralsAndLabels)
{
    EXPECT_EQ(SufficiencyText::count(1234567), QStringLiteral("1,234,567"));
    EXPECT_EQ(SufficiencyText::plural(1, QStringLiteral("course")), QStringLiteral("1 course"));
    EXPECT_EQ(SufficiencyText::plural(0, QStringLiteral("course")), QStringLiteral("0 courses"));
    EXPECT_EQ(SufficiencyText::plural(1204, QStringLiteral("point")), QStringLiteral("1,204 points"));
    struct Label
    {
        std::optional<QString> code, title;
        QString label;
    };
    const std::vector<Label> labels{
        {QStringLiteral("  "), QStringLiteral("Algebra"), QStringLiteral("Algebra")},
                        {QStringLiteral("MTH 101"), QStringLiteral("MTH 101"), QStringLiteral("MTH 101")},
                                        {QStringLiteral("MTH 101"), std::nullopt, QStringLiteral("MTH 101")},
                                         {QStringLiteral("MTH 101"),
                                                         QStringLiteral(" Algebra "),
                                                                        QStringLiteral("MTH 101 · Algebra")},
                                                         {std::nullopt, std::nullopt, QString()},
                                         };
    for (const Label& l : labels)
        EXPECT_EQ(SufficiencyText::courseLabel(l.code, l.title), l.label);
    EXPECT_EQ(SufficiencyText::stillNeeded(0, 0, 0), QString());
    EXPECT_EQ(SufficiencyText::stillNeeded(2, 0, 1), QStringLiteral("2 easy, 1 hard"));
    EXPECT_EQ(SufficiencyText::stillNeeded(1200, 3, 0), QStringLiteral("1,200 easy, 3 medium"));
}

TEST(SufficiencyText, WorkedOutFollowsTheAge)
{
    const QDateTime now(QDate(2026, 3, 9), QTime(12, 0), QTimeZone::utc());
    auto at = [&](qint64 secondsBefore) {
        return std::optional<qm::api::Instant>(qm::api::Instant::fromQDateTime(now.addSecs(-secondsBefore)));
    };
    EXPECT_EQ(SufficiencyText::workedOut(std::nullopt, now),
              QStringLiteral("not worked out yet: the first count runs within the hour"));
    EXPECT_EQ(SufficiencyText::workedOut(at(59), now), QStringLiteral("worked out just now"));
    EXPECT_EQ(SufficiencyText::workedOut(at(-300), now), QStringLiteral("worked out just now"));
    EXPECT_EQ(SufficiencyText::workedOut(at(60), now), QStringLiteral("worked out 1 minute ago"));
    EXPECT_EQ(SufficiencyText::workedOut(at(5 * 60 + 59), now), QStringLiteral("worked out 5 minutes ago"));
    EXPECT_EQ(SufficiencyText::workedOut(at(60 * 60), now), QStringLiteral("worked out 1 hour ago"));
    EXPECT_EQ(SufficiencyText::workedOut(at(23 * 3600 + 59 * 60), now),
              QStringLiteral("worked out 23 hours ago"));
    const QString dayOld = SufficiencyText::workedOut(at(24 * 3600), now);
    EXPECT_TRUE(dayOld.startsWith(QStringLiteral("worked out on "))) << dayOld.toStdString();
    EXPECT_TRUE(dayOld.contains(QStringLiteral("8"))) << dayOld.toStdString();
    // Day and short month, never a year, however old the count.
    EXPECT_EQ(SufficiencyText::workedOut(at(365 * 24 * 3600), now), QStringLiteral("worked out on 9 Mar"));
}

TEST(SufficiencyText, ReadinessAndTheWeakestTone)
{
    using qm::QMScoreTone;
    const std::optional<QString> vetting = QStringLiteral("VETTING");
    const std::optional<QString> quantity = QStringLiteral("QUANTITY");
    const std::optional<QString> difficulty = QStringLiteral("DIFFICULTY");
    EXPECT_EQ(SufficiencyText::weakestTone(0, 0, 48, false, vetting), QMScoreTone::fair);
    EXPECT_EQ(SufficiencyText::weakestTone(0, 0, 47, false, vetting), QMScoreTone::poor);
    EXPECT_EQ(SufficiencyText::weakestTone(59, 100, 100, false, quantity), QMScoreTone::poor);
    EXPECT_EQ(SufficiencyText::weakestTone(60, 0, 0, false, quantity), QMScoreTone::fair);
    EXPECT_EQ(SufficiencyText::weakestTone(100, 59, 100, false, difficulty), QMScoreTone::poor);
    EXPECT_EQ(SufficiencyText::weakestTone(0, 0, 0, true, quantity), QMScoreTone::good);
    EXPECT_EQ(SufficiencyText::weakestTone(0, 0, 0, false, std::nullopt), QMScoreTone::good);
    EXPECT_EQ(SufficiencyText::readiness(true, quantity), QStringLiteral("Ready"));
    EXPECT_EQ(SufficiencyText::readiness(false, std::nullopt), QStringLiteral("Ready"));
    EXPECT_EQ(SufficiencyText::readiness(std::nullopt, quantity), QStringLiteral("Short on questions"));
    EXPECT_EQ(SufficiencyText::readiness(false, difficulty), QStringLiteral("Short on difficulty mix"));
    EXPECT_EQ(SufficiencyText::readiness(false, vetting), QStringLiteral("Short on vetting"));
    EXPECT_EQ(SufficiencyText::readiness(false, QStringLiteral("OTHER")), QStringLiteral("Short"));
}

TEST(SufficiencyText, TheVettedBarFillsTowardsItsTarget)
{
    qm::SufficiencyBars half(70, 65, 40, 80);
    EXPECT_DOUBLE_EQ(half.vetted()->value(), 0.5);
    EXPECT_EQ(half.vetted()->tone(), qm::QMScoreTone::poor);
    qm::SufficiencyBars met(70, 65, 80, 80);
    EXPECT_DOUBLE_EQ(met.vetted()->value(), 1.0);
    EXPECT_EQ(met.vetted()->tone(), qm::QMScoreTone::good);
    qm::SufficiencyBars noTarget(70, 65, 10, 0);
    EXPECT_EQ(noTarget.vetted()->tone(), qm::QMScoreTone::good);
    EXPECT_DOUBLE_EQ(half.quantity()->value(), 0.7);
}

qm::api::DisciplineTreeNodeDto sttNode(const char* id, const char* name, std::optional<QString> parent)
{
    qm::api::DisciplineTreeNodeDto node;
    node.disciplineId = QString::fromLatin1(id);
    node.name = QString::fromLatin1(name);
    node.parentDisciplineId = std::move(parent);
    return node;
}

TEST(SufficiencyDisciplines, PathsAreSortedAndCyclesEnd)
{
    const auto options = qm::SufficiencyListController::optionsOf({sttNode(
        "c", "C", QStringLiteral("b")), sttNode("a", "A", std::nullopt),
        sttNode("b", "B", QStringLiteral("a")),
                sttNode("o", "Orphan", QStringLiteral("missing")), qm::api::DisciplineTreeNodeDto{}});
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0].path, QStringLiteral("A"));
    EXPECT_EQ(options[1].path, QStringLiteral("A › B"));
    EXPECT_EQ(options[2].path, QStringLiteral("A › B › C"));
    EXPECT_EQ(options[2].name, QStringLiteral("C"));
    EXPECT_EQ(options[3].path, QStringLiteral("Orphan"));

    const auto looped = qm::SufficiencyListController::optionsOf(
        {sttNode("x", "X", QStringLiteral("y")), sttNode("y", "Y", QStringLiteral("x"))});
    ASSERT_EQ(looped.size(), 2u);
    EXPECT_EQ(looped[0].path.split(QStringLiteral(" › ")).size(), qm::SufficiencyListController::kPathLimit);
}

} // namespace
