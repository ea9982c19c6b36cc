// A question shared in a chat: the card's preview against the full question in its sheet.
#include "app/features/chat/widgets/shared_question_card.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

qm::api::QuestionCardDto question(int options, std::optional<QString> passage = std::nullopt)
{
    qm::api::QuestionCardDto card;
    card.available = true;
    card.testTitle = u"Genetics mock"_s;
    card.stem = u"Which of these is a base?"_s;
    card.passage = passage;
    card.passageTitle = passage ? std::optional<QString>(u"The reading"_s) : std::nullopt;
    std::vector<qm::api::QuestionCardOptionDto> list;
    for (int i = 0; i < options; ++i) {
        qm::api::QuestionCardOptionDto option;
        option.label = QString(QChar(u'A' + i));
        option.body = u"Option "_s + QString::number(i + 1);
        list.push_back(option);
    }
    card.options = list;
    return card;
}

qsizetype countNamed(QWidget* root, const QString& name) { return root->findChildren<QWidget*>(name).size(); }

TEST(SharedQuestionCard, TheCardShowsFiveOptionsAndTheSheetAllOfThem)
{
    const auto card = question(7);
    std::unique_ptr<QWidget> preview(qm::questionCardPreview(card, qm::isPassageLine(card, true)));
    EXPECT_EQ(countNamed(preview.get(), u"shared-question-option"_s), 5);
    std::unique_ptr<QWidget> full(qm::fullQuestion(card));
    EXPECT_EQ(countNamed(full.get(), u"shared-question-option"_s), 7);
}

TEST(SharedQuestionCard, ABlankPassageIsNoPassageOnTheCardButIsOneInTheSheet)
{
    const struct
    {
        const char* name;
        std::optional<QString> passage;
        bool passageEverywhere;
        bool cardShowsPassageLine;
        bool sheetShowsPassage;
    } cases[] = {
        {"a passage, shown everywhere", u"Read this first."_s, true, true, true},
        {"a passage, the switch off", u"Read this first."_s, false, false, true},
        {"only blanks", u"   \n "_s, true, false, true},
        {"no passage", std::nullopt, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto card = question(3, c.passage);
        const bool line = qm::isPassageLine(card, c.passageEverywhere);
        EXPECT_EQ(line, c.cardShowsPassageLine);
        std::unique_ptr<QWidget> preview(qm::questionCardPreview(card, line));
        EXPECT_EQ(countNamed(preview.get(), u"shared-question-passage-line"_s), c.cardShowsPassageLine ? 1 : 0);
        EXPECT_EQ(countNamed(preview.get(), u"shared-question-option"_s), c.cardShowsPassageLine ? 0 : 3);
        std::unique_ptr<QWidget> full(qm::fullQuestion(card));
        EXPECT_EQ(countNamed(full.get(), u"shared-question-passage"_s), c.sheetShowsPassage ? 1 : 0);
    }
}

} // namespace
