// The passage fold: its header line, how it opens and closes, and what it says to assistive
// technology.
#include "app/core/markdown/passage_fold.h"

#include "app/core/markdown/markdown_document.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "platform/state/registry.h"
#include "qt_printers.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(PassageFoldHeader, TitleDetailAndQuestionCount)
{
    struct Case
    {
        std::optional<QString> title;
        std::optional<QString> detail;
        std::optional<int> questions;
        QString header;
    };
    const std::vector<Case> cases{
        {QString(), std::nullopt, 1, QStringLiteral("Passage \u00b7 1 question")},
         {std::nullopt, std::nullopt, 0, QStringLiteral("Passage")},
          {QStringLiteral("The river"), std::nullopt, 3, QStringLiteral("The river \u00b7 3 questions")},
           {QStringLiteral("The river"), QStringLiteral("this question is gap (2) of 4"), 3,
                                            QStringLiteral("The river \u00b7 this question is gap (2) of 4")},
               {QStringLiteral("The river"), std::nullopt, std::nullopt, QStringLiteral("The river")},
           };
    for (const Case& c : cases)
        EXPECT_EQ(PassageFold::headerTextFor(c.title, c.detail, c.questions), c.header);
}

TEST(PassageFold, HeaderTogglesThePassageByMouseAndKeyboard)
{
    ServiceRegistry registry;
    PassageFold::Options options;
    options.passage = QStringLiteral("Gap **(2)** ____ here and $x$.");
    options.questions = 2;
    options.clozeGap = 2;
    PassageFold fold(options, registry);
    fold.resize(500, 300);
    fold.show();
    QApplication::processEvents();
    EXPECT_FALSE(fold.isOpen());
    EXPECT_EQ(fold.passageView(), nullptr);
    EXPECT_EQ(fold.header()->accessibleName(), QStringLiteral("Show Passage"));

    QTest::mouseClick(fold.header(), Qt::LeftButton);
    EXPECT_TRUE(fold.isOpen());
    ASSERT_NE(fold.passageView(), nullptr);
    EXPECT_TRUE(fold.passageView()->isVisible());
    EXPECT_EQ(fold.header()->accessibleName(), QStringLiteral("Hide Passage"));
    // The passage highlights the fold's gap.
    ASSERT_NE(fold.passageView()->document(), nullptr);
    EXPECT_GE(fold.passageView()->document()->gapSlot(), 0);

    QTest::keyClick(fold.header(), Qt::Key_Space);
    EXPECT_FALSE(fold.isOpen());
    EXPECT_FALSE(fold.passageView()->isVisible());
    QTest::keyClick(fold.header(), Qt::Key_Return);
    EXPECT_TRUE(fold.isOpen());
}

TEST(PassageFold, StartsOpenWhenAskedAndTheActionIsNotPartOfTheToggle)
{
    ServiceRegistry registry;
    int pressed = 0;
    PassageFold::Options options;
    options.title = QStringLiteral("Poem");
    options.passage = QStringLiteral("Lines");
    options.open = true;
    options.action = PassageFold::Action{QStringLiteral("Read aloud"), [&pressed] { ++pressed; }};
    PassageFold fold(options, registry);
    fold.show();
    QApplication::processEvents();
    EXPECT_TRUE(fold.isOpen());
    auto* action = fold.findChild<QWidget*>(QStringLiteral("passage-fold-action"));
    ASSERT_NE(action, nullptr);
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(fold.isOpen());
}

} // namespace
} // namespace qm
