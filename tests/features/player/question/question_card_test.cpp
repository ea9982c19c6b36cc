// The question card on the real player page: the save line through its states (Retry sends what
// waits), the option rows, their texts and how screen readers hear them, the free-text fields
// (one per question, each keeping its own text), the flag beside the stem or the save line, and
// settled flash questions. Shots under shots/player/.
#include "player_screen_rig.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/features/player/question/question_card.h"
#include "widgets/qm_button.h"

#include <QAccessible>
#include <QPlainTextEdit>

#include <string>

namespace qm::playerview {
namespace {

class QuestionCardTest : public PlayerScreen
{
protected:
    SyncIndicator* sync(const QString& id) const
    {
        return screen.find<SyncIndicator>(QStringLiteral("sync-indicator-") + id);
    }
    std::optional<SyncStatus> shown(const QString& id) const
    {
        auto* indicator = sync(id);
        return indicator ? indicator->status() : std::nullopt;
    }
};

TEST_F(QuestionCardTest, TheSaveLineFollowsTheAnswerAndRetrySendsWhatWaits)
{
    auto served = serve(QStringLiteral("save"), QJsonArray{choiceQuestion("q1", 0), choiceQuestion("q2", 1)});
    ASSERT_TRUE(openPlayer(QStringLiteral("save")));
    ASSERT_TRUE(screen.waitFor("option-q1-A"));
    EXPECT_EQ(shown("q1"), std::nullopt); // never saved: nothing
    EXPECT_FALSE(screen.find("sync-retry-q1"));

    test::FakeGate saved;
    screen.service().failNext("PUT", "/api/v1/attempts/save/answers", test::Failure::held(saved));
    ASSERT_TRUE(screen.click("option-q1-B"));
    ASSERT_TRUE(screen.waitUntil([&] { return shown("q1") == SyncStatus::syncing; }));
    EXPECT_EQ(SyncIndicator::textFor(SyncStatus::syncing), QString::fromUtf8("Saving\u2026"));
    screen.shotSet("player/sync-saving");
    saved.open();
    ASSERT_TRUE(screen.waitUntil([&] { return shown("q1") == SyncStatus::synced; }));
    EXPECT_FALSE(screen.find("sync-retry-q1"));
    screen.shotSet("player/sync-saved");

    // Offline: the answer waits on the device, with Retry.
    screen.service().failAlways("PUT", "/api/v1/attempts/save/answers", test::Failure::drop());
    ASSERT_TRUE(screen.click("option-q2-C"));
    ASSERT_TRUE(screen.waitUntil([&] { return shown("q2") == SyncStatus::pendingRetry; }, 8000));
    ASSERT_TRUE(screen.find("sync-retry-q2"));
    EXPECT_EQ(SyncIndicator::textFor(SyncStatus::pendingRetry), "Not synced yet");
    screen.shotSet("player/sync-not-synced");

    screen.service().clearFailures();
    ASSERT_TRUE(screen.click("sync-retry-q2"));
    ASSERT_TRUE(screen.waitUntil([&] { return shown("q2") == SyncStatus::synced; }, 4000));
    std::lock_guard lock(served->mutex);
    EXPECT_EQ(served->held["q2"].first, QStringLiteral("q2-c"));
}

TEST_F(QuestionCardTest, OptionRowsTakeTheirTextAndChooseOnClickOrSpace)
{
    QJsonObject q = choiceQuestion("q1", 0);
    q.insert("options", QJsonArray{QJsonObject{{"id", "o1"}, {"label", "True"}}, QJsonObject{{"id", "o2"}},
                                   QJsonObject{{"id", "o3"}, {"label", "x"}, {"body", "A body"}}});
    QJsonObject bare = choiceQuestion("q2", 1);
    bare.remove("options");
    serve(QStringLiteral("rows"), QJsonArray{q, bare});
    ASSERT_TRUE(openPlayer(QStringLiteral("rows")));
    auto* first = screen.waitFor<OptionRow>(QStringLiteral("option-q1-A"));
    auto* second = screen.find<OptionRow>(QStringLiteral("option-q1-B"));
    auto* third = screen.find<OptionRow>(QStringLiteral("option-q1-C"));
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->textView()->source(), "True");
    EXPECT_EQ(second->textView()->source(), "");
    EXPECT_EQ(third->textView()->source(), "A body");
    EXPECT_EQ(first->accessibleName(), "Option A");

    // A choice question without options, outside the go flow: nothing to choose, no note.
    EXPECT_FALSE(screen.find("option-q2-A"));
    EXPECT_FALSE(screen.find("no-options-q2"));

    ASSERT_TRUE(screen.click("option-q1-C"));
    ASSERT_TRUE(screen.waitUntil([&] { return third->selected(); }));
    EXPECT_TRUE(third->isChecked());
    EXPECT_FALSE(first->selected());
    // Keyboard: Up moves to the row above, Space chooses it.
    third->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(screen.press("option-q1-C", Qt::Key_Up));
    EXPECT_EQ(screen.window().focusWidget(), second);
    ASSERT_TRUE(screen.press("option-q1-B", Qt::Key_Space));
    ASSERT_TRUE(screen.waitUntil([&] { return second->selected(); }));
    EXPECT_FALSE(third->selected());
    EXPECT_EQ(controller("rows")->selectedOptions.peek().value("q1"), QStringLiteral("o2"));
    // Let the last save land before the page goes.
    ASSERT_TRUE(screen.waitUntil([&] { return shown("q1") == SyncStatus::synced; }));
}

TEST_F(QuestionCardTest, ScreenReadersHearEachQuestionsOptionsAsOneGroupOfRadioButtons)
{
    serve(QStringLiteral("heard"), QJsonArray{choiceQuestion("q1", 0), choiceQuestion("q2", 1)});
    ASSERT_TRUE(openPlayer(QStringLiteral("heard")));
    ASSERT_TRUE(screen.waitFor("option-q2-C"));
    const auto heard = [&](const char* key) {
        auto* row = screen.find<OptionRow>(QString::fromLatin1(key));
        return row ? QAccessible::queryAccessibleInterface(row) : nullptr;
    };
    QAccessibleInterface* groups[2] = {};
    const char* const questions[] = {"q1", "q2"};
    for (int q = 0; q < 2; ++q) {
        for (const char* letter : {"A", "B", "C"}) {
            const std::string key = std::string("option-") + questions[q] + "-" + letter;
            QAccessibleInterface* option = heard(key.c_str());
            ASSERT_TRUE(option) << key;
            EXPECT_EQ(option->role(), QAccessible::RadioButton) << key;
            EXPECT_EQ(option->text(QAccessible::Name), QStringLiteral("Option ") + QLatin1String(letter))
                      << key;
            EXPECT_TRUE(option->state().checkable) << key;
            EXPECT_FALSE(option->state().checked) << key;
            QAccessibleInterface* group = option->parent();
            ASSERT_TRUE(group) << key;
            EXPECT_EQ(group->role(), QAccessible::Grouping) << key;
            EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Choose one answer")) << key;
            EXPECT_EQ(group->childCount(), 3) << key;
            if (!groups[q]) groups[q] = group;
            EXPECT_EQ(group->object(), groups[q]->object()) << key << " sits in its question's group";
        }
    }
    EXPECT_NE(groups[0]->object(), groups[1]->object()) << "each question has its own group";

    // Pressed through its accessible action, an option is chosen and heard as checked; the one
    // chosen before is not.
    QAccessibleInterface* b = heard("option-q1-B");
    ASSERT_TRUE(b && b->actionInterface());
    EXPECT_TRUE(b->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(screen.waitUntil([&] { return heard("option-q1-B")->state().checked; }));
    heard("option-q1-A")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(screen.waitUntil([&] { return heard("option-q1-A")->state().checked; }));
    EXPECT_FALSE(heard("option-q1-B")->state().checked);
    EXPECT_EQ(controller("heard")->selectedOptions.peek().value("q1"), QStringLiteral("q1-a"));
    ASSERT_TRUE(screen.waitUntil([&] { return shown("q1") == SyncStatus::synced; }));
}

TEST_F(QuestionCardTest, FreeTextFieldsKeepEachQuestionsOwnText)
{
    qm::dbtest::finish(preferences->setLayout(PlayerLayout::oneAtATime));
    auto served = serve(QStringLiteral("typed"), QJsonArray{typedQuestion("t1", 0), typedQuestion("t2", 1, QStringLiteral("THEORY"))});
    ASSERT_TRUE(openPlayer(QStringLiteral("typed")));
    auto* shortBox = screen.waitFor<FreeTextAnswerField>(QStringLiteral("answer-box-t1"));
    ASSERT_TRUE(shortBox);
    EXPECT_EQ(shortBox->label(), "Your answer (short)");
    EXPECT_EQ(shortBox->maxLines(), 4);
    EXPECT_EQ(shortBox->editor()->accessibleName(), "Short answer");
    ASSERT_TRUE(screen.type("answer-field-t1", QStringLiteral("Chlorophyll")));

    ASSERT_TRUE(screen.click("player-next"));
    auto* theoryBox = screen.waitFor<FreeTextAnswerField>(QStringLiteral("answer-box-t2"));
    ASSERT_TRUE(theoryBox);
    EXPECT_EQ(theoryBox->label(), "Your answer (theory)");
    EXPECT_EQ(theoryBox->maxLines(), 16);
    EXPECT_EQ(screen.text("answer-field-t2"), "");
    ASSERT_TRUE(screen.type("answer-field-t2", QStringLiteral("Light limits it")));

    ASSERT_TRUE(screen.click("player-previous"));
    ASSERT_TRUE(screen.waitFor("answer-field-t1"));
    EXPECT_EQ(screen.text("answer-field-t1"), "Chlorophyll");
    ASSERT_TRUE(screen.click("player-next"));
    ASSERT_TRUE(screen.waitFor("answer-field-t2"));
    EXPECT_EQ(screen.text("answer-field-t2"), "Light limits it");
    // Every change was handed on: the server holds the whole texts.
    ASSERT_TRUE(screen.waitUntil([&] {
        std::lock_guard lock(served->mutex);
        return served->held["t2"].second == QStringLiteral("Light limits it");
    }));
}

TEST_F(QuestionCardTest, TheFlagSitsBesideTheStemWhenWideAndBesideTheSaveLineWhenNarrow)
{
    serve(QStringLiteral("flag"), QJsonArray{choiceQuestion("q1", 0)});
    ASSERT_TRUE(openPlayer(QStringLiteral("flag")));
    auto* flag = screen.waitFor<FlagButton>(QStringLiteral("flag-q1"));
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->toolTip(), "Flag for review");
    ASSERT_TRUE(screen.click("flag-q1"));
    ASSERT_TRUE(screen.waitUntil([&] { return flag->flagged(); }));
    EXPECT_EQ(flag->toolTip(), "Unflag");
    auto* stem = screen.find("question-stem-q1");
    auto* options = screen.find("option-q1-C");
    ASSERT_TRUE(stem && options);
    const auto topOf = [](QWidget* w) { return w->mapToGlobal(QPoint(0, 0)).y(); };
    EXPECT_LT(topOf(flag), topOf(options)); // beside the stem

    screen.window().resize(test::ScreenHarness::kNarrowSize);
    screen.settle();
    auto* narrowFlag = screen.find<FlagButton>(QStringLiteral("flag-q1"));
    ASSERT_TRUE(narrowFlag);
    EXPECT_NE(narrowFlag, flag);
    EXPECT_TRUE(narrowFlag->flagged());
    EXPECT_GT(topOf(narrowFlag), topOf(options)); // beside the save line, under the options
    screen.shot("player/card-flagged-narrow");
}

TEST_F(QuestionCardTest, AFlashVerdictSettlesTheQuestion)
{
    serve(QStringLiteral("tap"), QJsonArray{choiceQuestion("q1", 0), choiceQuestion("q2", 1)});
    ASSERT_TRUE(openPlayer(QStringLiteral("tap"), true));
    ASSERT_TRUE(screen.waitFor("option-q1-A"));
    EXPECT_FALSE(screen.find("marked-line-q1"));
    ASSERT_TRUE(screen.click("option-q1-A"));
    ASSERT_TRUE(screen.waitFor("marked-line-q1"));
    auto* marked = screen.find<MarkedLine>(QStringLiteral("marked-line-q1"));
    EXPECT_EQ(marked->text(), "Correct. Your answer is marked.");
    auto* chosen = screen.find<OptionRow>(QStringLiteral("option-q1-A"));
    auto* other = screen.find<OptionRow>(QStringLiteral("option-q1-B"));
    EXPECT_TRUE(other->locked());
    EXPECT_DOUBLE_EQ(other->shownOpacity(), OptionRow::lockedOpacity);
    EXPECT_DOUBLE_EQ(chosen->shownOpacity(), 1.0);
    EXPECT_FALSE(screen.click("option-q1-B")); // takes no taps
    // A screen reader hears the settled options as disabled, the chosen one checked, and can
    // press none of them.
    for (OptionRow* row : {chosen, other}) {
        QAccessibleInterface* option = QAccessible::queryAccessibleInterface(row);
        ASSERT_TRUE(option && option->actionInterface());
        EXPECT_TRUE(option->state().disabled) << row->letter().toStdString();
        EXPECT_EQ(option->state().checked, row == chosen) << row->letter().toStdString();
        EXPECT_FALSE(
            option->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    EXPECT_EQ(controller("tap")->selectedOptions.peek().value("q1"), QStringLiteral("q1-a"));

    ASSERT_TRUE(screen.click("option-q2-C"));
    ASSERT_TRUE(screen.waitFor("marked-line-q2"));
    EXPECT_EQ(screen.find<MarkedLine>(QStringLiteral("marked-line-q2"))->text(),
                                      "Not quite. Your answer is marked; the result explains why.");
    screen.shotSet("player/card-flash-marked");
}

} // namespace
} // namespace qm::playerview
