// The projector's pieces on their own: where an option's note goes, the spoken label, the shake,
// and the lists panel's sections.
#include "app/features/review/widgets/review_lists_panel.h"
#include "app/features/review/widgets/review_option_row.h"

#include "mascot/reduced_motion.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using qm::ReviewOptionMark;
using qm::ReviewOptionRow;

constexpr int kRowPadding = 40; // 20 on each side

qm::api::ReviewOptionDto optionOf(std::optional<QString> letter)
{
    qm::api::ReviewOptionDto option;
    option.optionId = QStringLiteral("o1");
    option.letter = std::move(letter);
    option.text = QStringLiteral("Mitochondrion");
    return option;
}

qm::api::ReviewStudentDto student(const char* ref, const char* label, const char* chose = nullptr)
{
    qm::api::ReviewStudentDto s;
    s.ref = QString::fromLatin1(ref);
    s.label = QString::fromLatin1(label);
    if (chose) s.chose = QString::fromLatin1(chose);
    return s;
}

TEST(ReviewOptionRowLayout, TheNoteSitsBesideTheTextFrom560InsideElseUnderIt)
{
    struct Case
    {
        int inner;
        bool beside;
    };
    for (const Case& c : std::vector<Case>{{500, false}, {559, false}, {560, true}, {700, true}}) {
        ReviewOptionRow row(optionOf(QStringLiteral("A")), {});
        row.setState({.mark = ReviewOptionMark::wrong});
        row.resize(c.inner + kRowPadding, row.heightForWidth(c.inner + kRowPadding));
        row.show();
        QApplication::processEvents();
        EXPECT_EQ(row.noteBeside(), c.beside) << c.inner;
        auto* note = row.findChild<qm::ReviewOptionNote*>();
        ASSERT_NE(note, nullptr);
        auto* text = row.findChildren<QWidget*>().front();
        (void)text;
        if (c.beside) {
            EXPECT_LE(note->geometry().width(), ReviewOptionRow::noteMaxWidth) << c.inner;
        }
        EXPECT_GE(row.height(), ReviewOptionRow::minHeight);
    }
}

TEST(ReviewOptionRowLayout, NotesAndSpokenLabelsFollowTheMark)
{
    struct Case
    {
        std::optional<QString> letter;
        ReviewOptionMark mark;
        std::optional<QString> chooser;
        QString spoken;
    };
    const std::vector<Case> cases{
        {QStringLiteral("A"), ReviewOptionMark::plain, std::nullopt, QStringLiteral("Option A")},
         {QStringLiteral("A"), ReviewOptionMark::wrong, std::nullopt,
                         QStringLiteral("Option A, Not this one")},
          {QStringLiteral("B"), ReviewOptionMark::right, std::nullopt,
                          QStringLiteral("Option B, Right answer")},
           {QStringLiteral("C"), ReviewOptionMark::chosen,
                           QStringLiteral("B. N."), QStringLiteral("Option C, B. N. chose this")},
                           {QStringLiteral("C"), ReviewOptionMark::chosen, std::nullopt,
                                           QStringLiteral("Option C, They chose this")},
                            {std::nullopt, ReviewOptionMark::plain, std::nullopt, QStringLiteral("Option ")},
                           };
    for (const Case& c : cases) {
        ReviewOptionRow row(optionOf(c.letter), {});
        row.setState({.mark = c.mark, .chooserLabel = c.chooser});
        EXPECT_EQ(row.spokenLabel(), c.spoken);
        EXPECT_EQ(row.accessibleName(), c.spoken);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&row);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::Button);
        EXPECT_EQ(node->text(QAccessible::Name), c.spoken);
    }
}

TEST(ReviewOptionRowLayout, AssistiveTechnologyPressesTheRowAsATap)
{
    int taps = 0;
    ReviewOptionRow row(optionOf(QStringLiteral("A")), [&taps] { ++taps; });
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(&row)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 1);

    // A row without a tap offers no press.
    ReviewOptionRow still(optionOf(QStringLiteral("B")), {});
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&still)->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

TEST(ReviewOptionRowLayout, TheShakeSwingsThreeTimesAndDiesAway)
{
    EXPECT_DOUBLE_EQ(ReviewOptionRow::shakeOffset(0), 0);
    EXPECT_NEAR(ReviewOptionRow::shakeOffset(1), 0, 1e-9);
    EXPECT_NEAR(ReviewOptionRow::shakeOffset(1.0 / 12), 10 * (1 - 1.0 / 12), 1e-9); // the first swing's top
    EXPECT_LT(ReviewOptionRow::shakeOffset(3.0 / 12), 0);                           // and back the other way
    EXPECT_LT(std::abs(ReviewOptionRow::shakeOffset(9.0 / 12)),
              std::abs(ReviewOptionRow::shakeOffset(1.0 / 12)));
}

QString textOf(const QWidget& panel, const QString& name)
{
    auto* label = panel.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

TEST(ReviewListsPanelSections, ChoiceQuestionsListRightAndWrongAndOnlyWrongNamesCanBePicked)
{
    qm::api::ReviewRevealDto reveal;
    reveal.correct = true;
    reveal.right = std::vector{student("s1", "A. O.")};
    reveal.wrong = std::vector{student("s2", "B. N.", "C"), student("s3", "C. E.")};
    std::vector<QString> picks;
    qm::ReviewListsPanel panel(reveal, true,
                               QStringLiteral("s2"), [&](QString ref) { picks.push_back(ref); });
    EXPECT_EQ(textOf(panel, QStringLiteral("review-list-right-title")), QStringLiteral("Right (1)"));
    EXPECT_EQ(textOf(panel, QStringLiteral("review-list-wrong-title")), QStringLiteral("Wrong (2)"));
    EXPECT_EQ(textOf(panel, QStringLiteral("review-list-wrong-hint")), qm::ReviewListsPanel::pickHint);
    EXPECT_EQ(textOf(panel, QStringLiteral("review-list-none-title")), QStringLiteral("No answer (0)"));
    EXPECT_EQ(textOf(panel, QStringLiteral("review-list-none-nobody")), qm::ReviewListsPanel::nobody);
    EXPECT_FALSE(panel.findChild<QLabel*>(QStringLiteral("review-remark")));
    auto* picked = panel.findChild<qm::ReviewStudentChip*>(QStringLiteral("review-student-s2"));
    ASSERT_NE(picked, nullptr);
    EXPECT_TRUE(picked->picked());
    EXPECT_EQ(picked->text(), QStringLiteral("B. N. · Chose C"));
    auto* noChoice = panel.findChild<qm::ReviewStudentChip*>(QStringLiteral("review-student-s3"));
    EXPECT_FALSE(noChoice->picked());
    EXPECT_EQ(noChoice->text(), QStringLiteral("C. E."));
    // A right name is no button.
    EXPECT_EQ(panel.findChild<qm::ReviewStudentChip*>(QStringLiteral("review-student-s1"))->focusPolicy(),
                                                      Qt::NoFocus);
    EXPECT_NE(noChoice->focusPolicy(), Qt::NoFocus);
}

TEST(ReviewListsPanelSections, APickKeepsTheChipsAndFadesTheirFillUnlessMotionIsReduced)
{
    qm::api::ReviewRevealDto reveal;
    reveal.correct = true;
    reveal.wrong = std::vector{student("s2", "B. N.", "C"), student("s3", "C. E.", "D")};
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        qm::setPlatformReducedMotion(reduced);
        qm::ReviewListsPanel panel(reveal, true, QStringLiteral("s2"), [](QString) {});
        panel.resize(440, 400);
        panel.show();
        QApplication::processEvents();
        auto* first = panel.findChild<qm::ReviewStudentChip*>(QStringLiteral("review-student-s2"));
        auto* second = panel.findChild<qm::ReviewStudentChip*>(QStringLiteral("review-student-s3"));
        ASSERT_TRUE(first && second);
        const QColor pickedFill = first->shownFill();
        const QColor plainFill = second->shownFill();
        ASSERT_NE(pickedFill, plainFill);

        panel.setPickedRef(QStringLiteral("s3"));
        // The same chips, picked anew.
        EXPECT_EQ(panel.findChild<qm::ReviewStudentChip*>(QStringLiteral("review-student-s3")), second);
        EXPECT_FALSE(first->picked());
        EXPECT_TRUE(second->picked());
        EXPECT_EQ(second->text(), QStringLiteral("C. E. · Chose D"));
        EXPECT_EQ(first->text(), QStringLiteral("B. N."));
        EXPECT_EQ(second->fading(), !reduced);
        EXPECT_EQ(first->fading(), !reduced);
        if (reduced) {
            EXPECT_EQ(second->shownFill(), pickedFill);
            EXPECT_EQ(first->shownFill(), plainFill);
        } else {
            EXPECT_EQ(second->shownFill(), plainFill); // the fade starts from the old fill
        }
        panel.setPickedRef(std::nullopt);
        EXPECT_FALSE(second->picked());
    }
    qm::setPlatformReducedMotion(std::nullopt);
}

TEST(ReviewListsPanelSections, AnEmptyWrongListHasNoHintAndOpenQuestionsListWhoAnswered)
{
    qm::api::ReviewRevealDto reveal;
    reveal.correct = true;
    reveal.remarkPending = true;
    qm::ReviewListsPanel choice(reveal, true, std::nullopt, [](QString) {});
    EXPECT_EQ(textOf(choice, QStringLiteral("review-list-wrong-title")), QStringLiteral("Wrong (0)"));
    EXPECT_FALSE(choice.findChild<QLabel*>(QStringLiteral("review-list-wrong-hint")));
    EXPECT_EQ(textOf(choice, QStringLiteral("review-list-wrong-nobody")), qm::ReviewListsPanel::nobody);
    EXPECT_EQ(textOf(choice, QStringLiteral("review-remark")), qm::ReviewListsPanel::remarkLine);

    reveal.answered = std::vector{student("s1", "A. O."), student("s2", "B. N.")};
    reveal.wrong = std::vector{student("s9", "Z. Z.")};
    qm::ReviewListsPanel open(reveal, false, std::nullopt, [](QString) {});
    EXPECT_EQ(textOf(open, QStringLiteral("review-list-answered-title")), QStringLiteral("Answered (2)"));
    EXPECT_FALSE(open.findChild<QWidget*>(QStringLiteral("review-list-right")));
    EXPECT_FALSE(open.findChild<QWidget*>(QStringLiteral("review-list-wrong")));
    for (auto* chip : open.findChildren<qm::ReviewStudentChip*>())
        EXPECT_EQ(chip->focusPolicy(), Qt::NoFocus);
}

} // namespace
