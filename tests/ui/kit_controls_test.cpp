// The kit's shared controls: what each decides (choice, keyboard, bounds), over the real
// widgets, and one sheet of shots per family.
#include "kit_sheet.h"

#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_date_picker.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_expandable_tile.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_picker_card.h"
#include "widgets/qm_radio_group.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_slider.h"
#include "widgets/qm_switch.h"
#include "widgets/qm_tab_strip.h"
#include "widgets/qm_text_field.h"
#include "widgets/qm_time_picker.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace qm {
namespace {

using test::SheetSection;

constexpr Brightness bothThemes[] = {Brightness::light, Brightness::dark};

class KitControls : public ::testing::Test
{
protected:
    void TearDown() override { ThemeHost::instance().setBrightness(Brightness::light); }

    // A shown, active window holding `content`, so focus and key events behave as on screen.
    QWidget* host(QWidget* content, int width = 480)
    {
        _window = test::shownHost(content, width, 400);
        return _window.get();
    }

    static int chosenCount(const QMChipSet& set)
    {
        int n = 0;
        for (QMChoiceChip* chip : set.chips())
            n += chip->isChecked() ? 1 : 0;
        return n;
    }

    std::unique_ptr<QWidget> _window;
};

std::vector<QMChipSet::Option> fruit()
{
    return {{QStringLiteral("apple"), QStringLiteral("Apple")},
             {QStringLiteral("pear"), QStringLiteral("Pear"), 3},
              {QStringLiteral("plum"), QStringLiteral("Plum")},
               {QStringLiteral("fig"), QStringLiteral("Fig")}};
}

// ---- Chips and chip sets

TEST_F(KitControls, SingleChipSetNeverLeavesTwoChosen)
{
    auto* set = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("fruit"));
    set->setOptions(fruit());
    QStringList told;
    set->onChosen = [&](const QString& value) { told.append(value); };
    host(set);

    // Every road to a choice: a click, the keyboard, a binding, the chip itself, new options.
    QTest::mouseClick(set->chip(QStringLiteral("pear")), Qt::LeftButton);
    EXPECT_EQ(set->current(), QStringLiteral("pear"));
    EXPECT_EQ(chosenCount(*set), 1);
    QTest::mouseClick(set->chip(QStringLiteral("plum")), Qt::LeftButton);
    EXPECT_EQ(chosenCount(*set), 1);
    EXPECT_TRUE(set->chip(QStringLiteral("plum"))->isChecked());

    set->chip(QStringLiteral("plum"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(set->chip(QStringLiteral("plum")), Qt::Key_Right);
    ASSERT_TRUE(set->chip(QStringLiteral("fig"))->hasFocus());
    QTest::keyClick(set->chip(QStringLiteral("fig")), Qt::Key_Space);
    EXPECT_EQ(set->current(), QStringLiteral("fig"));
    EXPECT_EQ(chosenCount(*set), 1);

    set->setSelected({QStringLiteral("apple"), QStringLiteral("pear")});
    EXPECT_EQ(chosenCount(*set), 1);
    EXPECT_EQ(set->selected(), QStringList{QStringLiteral("apple")});

    set->chip(QStringLiteral("plum"))->setSelected(true);
    EXPECT_EQ(chosenCount(*set), 1);
    EXPECT_EQ(set->current(), QStringLiteral("plum"));

    set->setOptions(fruit());
    EXPECT_EQ(chosenCount(*set), 1);
    EXPECT_EQ(set->current(), QStringLiteral("plum"));

    EXPECT_EQ(told, (QStringList{QStringLiteral("pear"), QStringLiteral("plum"), QStringLiteral("fig")}));
}

TEST_F(KitControls, SingleChipSetKeepsItsChoiceUnlessNoneIsAllowed)
{
    auto* set = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("fruit"));
    set->setOptions(fruit());
    set->setCurrent(QStringLiteral("apple"));
    host(set);
    QTest::mouseClick(set->chip(QStringLiteral("apple")), Qt::LeftButton);
    EXPECT_EQ(set->current(), QStringLiteral("apple"));

    QString told = QStringLiteral("unset");
    set->setAllowNone(true);
    set->onChosen = [&](const QString& value) { told = value; };
    QTest::mouseClick(set->chip(QStringLiteral("apple")), Qt::LeftButton);
    EXPECT_EQ(set->current(), QString());
    EXPECT_EQ(told, QString());
    EXPECT_EQ(chosenCount(*set), 0);
}

TEST_F(KitControls, MultipleChipSetTogglesAndReportsInOrder)
{
    auto* set = new QMChipSet(QMChipSet::Mode::multiple, QStringLiteral("fruit"));
    set->setOptions(fruit());
    QStringList last;
    set->onChanged = [&](const QStringList& values) { last = values; };
    host(set);
    QTest::mouseClick(set->chip(QStringLiteral("plum")), Qt::LeftButton);
    QTest::mouseClick(set->chip(QStringLiteral("apple")), Qt::LeftButton);
    EXPECT_EQ(last, (QStringList{QStringLiteral("apple"), QStringLiteral("plum")}));
    set->chip(QStringLiteral("plum"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(set->chip(QStringLiteral("plum")), Qt::Key_Return);
    EXPECT_EQ(last, QStringList{QStringLiteral("apple")});
    EXPECT_EQ(set->selected(), QStringList{QStringLiteral("apple")});
}

TEST_F(KitControls, DeletableChipsRemoveByTheirCrossOrTheDeleteKey)
{
    auto* set = new QMChipSet(QMChipSet::Mode::multiple, QStringLiteral("tags"));
    set->setOptions(fruit());
    set->setDeletable(true);
    QStringList deleted;
    QStringList changed;
    set->onDeleted = [&](const QString& value) { deleted.append(value); };
    set->onChanged = [&](const QStringList& values) { changed = values; };
    host(set);
    QMChoiceChip* pear = set->chip(QStringLiteral("pear"));
    ASSERT_FALSE(pear->deleteArea().isEmpty());
    QTest::mouseClick(pear, Qt::LeftButton, {}, pear->deleteArea().center());
    EXPECT_EQ(deleted, QStringList{QStringLiteral("pear")});
    EXPECT_TRUE(changed.isEmpty()) << "a press on the cross is no choice";
    QMChoiceChip* fig = set->chip(QStringLiteral("fig"));
    fig->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fig, Qt::Key_Delete);
    EXPECT_EQ(deleted, (QStringList{QStringLiteral("pear"), QStringLiteral("fig")}));
    EXPECT_EQ(fig->accessibleDescription(), QStringLiteral("Press Delete to remove"));
}

TEST_F(KitControls, AChipSetIsOneTabStopAtItsChoice)
{
    auto* before = new QMChoiceChip(QStringLiteral("Before"));
    auto* set = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("fruit"));
    set->setOptions(fruit());
    set->setCurrent(QStringLiteral("plum"));
    auto* after = new QMChoiceChip(QStringLiteral("After"));
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->addWidget(before);
    column->addWidget(set);
    column->addWidget(after);
    host(holder);
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(set->chip(QStringLiteral("plum"))->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    // Home and End reach the ends; the arrows wrap round.
    set->chip(QStringLiteral("plum"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_TRUE(set->chip(QStringLiteral("apple"))->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_TRUE(set->chip(QStringLiteral("fig"))->hasFocus());
}

TEST_F(KitControls, ChipNamesCarryTheirCountAndNewness)
{
    struct Case
    {
        std::optional<qint64> count;
        bool isNew;
        const char* name;
    };
    const Case cases[] = {
        {std::nullopt, false, "Waiting"},
        {12, false, "Waiting, 12"},
        {0, true, "Waiting, 0, new"},
        {std::nullopt, true, "Waiting, new"},
    };
    for (const Case& c : cases) {
        QMChoiceChip chip(QStringLiteral("Waiting"));
        chip.setCount(c.count);
        chip.setNewBadge(c.isNew);
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(&chip);
        ASSERT_TRUE(a11y);
        EXPECT_EQ(a11y->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    QMChoiceChip action(QStringLiteral("Blurry"));
    action.setKind(QMChipKind::action);
    action.setSelected(true);
    EXPECT_FALSE(action.selected()) << "an action chip never shows a choice";
}

TEST_F(KitControls, AChipPressRunsItsActionAndLeavesTheChoiceToItsOwner)
{
    int pressed = 0;
    auto* chip = new QMChoiceChip(QStringLiteral("Hair"), [&] { ++pressed; });
    host(chip);
    QTest::mouseClick(chip, Qt::LeftButton);
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Enter);
    QTest::keyClick(chip, Qt::Key_Space);
    EXPECT_EQ(pressed, 3);
    EXPECT_FALSE(chip->selected());
}

// How many of the chip's pixels are plainly green (the done tick), and how many of them stand
// where the label's text is drawn.
struct GreenInk
{
    int mark = 0;
    int label = 0;
};

GreenInk greenInk(QMChoiceChip& chip)
{
    const QImage image = chip.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal dpr = image.devicePixelRatio();
    const int labelStart = int(chip.width() * dpr / 2); // the mark sits in the first half
    GreenInk found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() <= c.red() + 40 || c.green() <= c.blue() + 20) continue;
            ++(x < labelStart ? found.mark : found.label);
        }
    return found;
}

TEST_F(KitControls, AToneColoursAChipsMarkAndLeavesItsLabel)
{
    for (Brightness b : bothThemes) {
        ThemeHost::instance().setBrightness(b);
        for (bool selected : {false, true}) {
            auto* done = new QMChoiceChip(QStringLiteral("Question"));
            done->setLeadingIcon(QMIconKind::check, QMStatusTone::positive);
            done->setSelected(selected);
            host(done);
            const GreenInk toned = greenInk(*done);
            EXPECT_GT(toned.mark, 4) << "brightness " << int(b) << ", selected " << selected;
            EXPECT_EQ(toned.label, 0);
            // Without a tone the mark keeps the label's colour.
            done->setLeadingIcon(QMIconKind::check);
            EXPECT_EQ(greenInk(*done).mark, 0);
        }
    }
}

// ---- Segmented

TEST_F(KitControls, SegmentedArrowsMoveTheChoiceAndTabReachesOnlyTheChosen)
{
    auto* segmented =
        new QMSegmented({{QStringLiteral("ANY"), QStringLiteral("Any")},
                          {QStringLiteral("EASY"), QStringLiteral("Easy")},
                           {QStringLiteral("HARD"), QStringLiteral("Hard")}}, QStringLiteral("difficulty"));
    segmented->setCurrent(QStringLiteral("EASY"));
    QStringList told;
    segmented->onChosen = [&](const QString& value) { told.append(value); };
    auto* before = new QMChoiceChip(QStringLiteral("Before"));
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->addWidget(before);
    column->addWidget(segmented);
    host(holder);
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QAbstractButton* easy = segmented->segment(QStringLiteral("EASY"));
    ASSERT_TRUE(easy->hasFocus());
    QTest::keyClick(easy, Qt::Key_Right);
    EXPECT_EQ(segmented->current(), QStringLiteral("HARD"));
    EXPECT_TRUE(segmented->segment(QStringLiteral("HARD"))->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // already at the end: no news
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(segmented->current(), QStringLiteral("ANY"));
    QTest::mouseClick(segmented->segment(QStringLiteral("EASY")), Qt::LeftButton);
    EXPECT_EQ(told, (QStringList{QStringLiteral("HARD"), QStringLiteral("ANY"), QStringLiteral("EASY")}));
    int checked = 0;
    for (const auto& [value, label] : segmented->options())
        checked += segmented->segment(value)->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    // A binding wins over the last press.
    segmented->setCurrent(QStringLiteral("ANY"));
    EXPECT_TRUE(segmented->segment(QStringLiteral("ANY"))->isChecked());
    EXPECT_FALSE(segmented->segment(QStringLiteral("EASY"))->isChecked());
}

TEST_F(KitControls, SegmentedViewsSwitchWithCtrlPageKeysFromInsideTheirPage)
{
    auto* views = new QMSegmented({{QStringLiteral("verify"), QStringLiteral("To verify")},
                                    {QStringLiteral("requests"), QStringLiteral("Requests")}},
                                   QStringLiteral("views"));
    views->setCurrent(QStringLiteral("verify"));
    QStringList told;
    views->onChosen = [&](const QString& value) { told.append(value); };
    auto* page = new QWidget;
    auto* field = new QLineEdit(page);
    auto* column = new QVBoxLayout(page);
    column->addWidget(segmentedRow(views, QMargins(16, 8, 16, 8)));
    column->addWidget(field);
    views->setSwitchKeysOn(page);
    auto* outside = new QLineEdit;
    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->addWidget(page);
    holderColumn->addWidget(outside);
    host(holder);
    // The row gives the control its own width at its start, not the page's.
    EXPECT_LT(views->width(), page->width() - 32);
    EXPECT_EQ(views->mapTo(page, QPoint(0, 0)).x(), 16 + page->layout()->contentsMargins().left());

    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(views->current(), QStringLiteral("requests"));
    QTest::keyClick(field, Qt::Key_PageDown, Qt::ControlModifier); // wraps round
    EXPECT_EQ(views->current(), QStringLiteral("verify"));
    QTest::keyClick(field, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(views->current(), QStringLiteral("requests"));
    // Outside the page the keys belong to someone else.
    outside->setFocus(Qt::TabFocusReason);
    QTest::keyClick(outside, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(views->current(), QStringLiteral("requests"));
    EXPECT_EQ(told, (QStringList{QStringLiteral("requests"), QStringLiteral("verify"), QStringLiteral("requests")}));
}

// ---- Flow layout

TEST_F(KitControls, FlowLayoutWrapsAtItsWidth)
{
    struct Case
    {
        int width;
        int rows;
    };
    // Four 100-wide items 10 apart: 430 takes all, 429 wraps the last, 100 takes one a row.
    const Case cases[] = {{430, 1}, {429, 2}, {320, 2}, {319, 2}, {210, 2}, {209, 4}, {100, 4}, {40, 4}};
    QWidget holder;
    auto* flow = new QMFlowLayout(&holder, 10);
    for (int i = 0; i < 4; ++i) {
        auto* item = new QWidget;
        item->setFixedSize(100, 20);
        flow->addWidget(item);
    }
    for (const Case& c : cases) {
        EXPECT_EQ(flow->rowCount(c.width), c.rows) << c.width;
        EXPECT_EQ(flow->heightForWidth(c.width), c.rows * 20 + (c.rows - 1) * 10) << c.width;
    }
    flow->setRowSpacing(4);
    EXPECT_EQ(flow->heightForWidth(100), 4 * 20 + 3 * 4);
    flow->setWraps(false);
    EXPECT_EQ(flow->rowCount(100), 1);
    EXPECT_EQ(flow->minimumSize().width(), 430);
}

TEST_F(KitControls, FlowLayoutCentresRowsAndSkipsHiddenItems)
{
    QWidget holder;
    auto* flow = new QMFlowLayout(&holder, 10);
    std::vector<QWidget*> items;
    for (int i = 0; i < 3; ++i) {
        auto* item = new QWidget(&holder);
        item->setFixedSize(100, 20);
        flow->addWidget(item);
        items.push_back(item);
    }
    items[1]->hide();
    flow->setCentred(true);
    flow->setGeometry(QRect(0, 0, 400, 40));
    EXPECT_EQ(items[0]->geometry(), QRect(95, 0, 100, 20));
    EXPECT_EQ(items[2]->geometry(), QRect(205, 0, 100, 20));
}

// ---- Tab strip

TEST_F(KitControls, TabStripSwitchesByKeyboardAndKeepsOneTabStop)
{
    auto* tabs = new QMTabStrip({{QStringLiteral("waiting"), QStringLiteral("Waiting"), 4},
                                  {QStringLiteral("done"), QStringLiteral("Done")},
                                   {QStringLiteral("all"), QStringLiteral("All")}}, QStringLiteral("queue"));
    tabs->setTitle(QStringLiteral("Picture queue"));
    QStringList told;
    tabs->onChosen = [&](const QString& value) { told.append(value); };
    auto* page = new QWidget;
    auto* field = new QLineEdit(page);
    auto* column = new QVBoxLayout(page);
    column->addWidget(tabs);
    column->addWidget(field);
    tabs->setSwitchKeysOn(page);
    host(page);
    EXPECT_EQ(tabs->current(), QStringLiteral("waiting"));
    EXPECT_TRUE(tabs->titleLabel()->isVisible());
    EXPECT_EQ(tabs->tab(QStringLiteral("waiting"))->accessibleName(), QStringLiteral("Waiting, 4"));

    tabs->tab(QStringLiteral("waiting"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(tabs->current(), QStringLiteral("done"));
    EXPECT_TRUE(tabs->tab(QStringLiteral("done"))->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(tabs->current(), QStringLiteral("all"));
    // Tab leaves the strip at once: only the chosen tab is a stop.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(field->hasFocus());
    // Ctrl+Page Down from inside the page wraps round to the first tab.
    QTest::keyClick(field, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->current(), QStringLiteral("waiting"));
    QTest::mouseClick(tabs->tab(QStringLiteral("done")), Qt::LeftButton);
    EXPECT_EQ(told, (QStringList{QStringLiteral("done"), QStringLiteral("all"), QStringLiteral("waiting"), QStringLiteral("done")}));
    int checked = 0;
    for (const auto& tab : tabs->tabs())
        checked += tabs->tab(tab.value)->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
}

// ---- Drop-down

TEST_F(KitControls, DropdownOffersValuesAndTellsOnlyAPersonsChoice)
{
    auto* box = new QMDropdown(QStringLiteral("Status"));
    box->setOptions({{QStringLiteral("ALL"), QStringLiteral("All tests")},
                      {QStringLiteral("OPEN"), QStringLiteral("Open")},
                       {QStringLiteral("CLOSED"), QStringLiteral("Closed")}});
    QStringList told;
    box->onChosen = [&](const QString& value) { told.append(value); };
    host(box);
    EXPECT_EQ(box->current(), QStringLiteral("ALL"));
    box->setCurrent(QStringLiteral("CLOSED"));
    EXPECT_EQ(box->current(), QStringLiteral("CLOSED"));
    EXPECT_TRUE(told.isEmpty()) << "a binding's change is no person's choice";
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->current(), QStringLiteral("OPEN"));
    EXPECT_EQ(told, QStringList{QStringLiteral("OPEN")});
    // New options keep the choice while it is still offered.
    box->setOptions(
        {{QStringLiteral("OPEN"), QStringLiteral("Open")}, {QStringLiteral("X"), QStringLiteral("X")}});
    EXPECT_EQ(box->current(), QStringLiteral("OPEN"));
    EXPECT_EQ(box->accessibleName(), QStringLiteral("Status"));
}

// ---- Rows

TEST_F(KitControls, RowsToggleFromAnywhereOnThemAndRadioGroupsKeepOne)
{
    auto* check = new QMCheckRow(QStringLiteral("Remember this device"), QStringLiteral("For 30 days"));
    auto* toggle = new QMSwitchRow(QStringLiteral("Daily test"));
    auto* group = new QMRadioGroup(
        {{QStringLiteral("now"), QStringLiteral("Now")},
          {QStringLiteral("later"), QStringLiteral("Later"), QStringLiteral("Pick a day")},
                          {QStringLiteral("never"), QStringLiteral("Never")}}, QStringLiteral("when"));
    group->row(QStringLiteral("never"))->setEnabled(false);
    QStringList told;
    group->onChosen = [&](const QString& value) { told.append(value); };
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->addWidget(check);
    column->addWidget(toggle);
    column->addWidget(group);
    host(holder);

    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() - 4, check->height() / 2));
    EXPECT_TRUE(check->isChecked());
    check->setFocus(Qt::TabFocusReason);
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_FALSE(check->isChecked());
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(check->accessibleName(), QStringLiteral("Remember this device"));
    EXPECT_EQ(check->accessibleDescription(), QStringLiteral("For 30 days"));
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    EXPECT_TRUE(toggle->isChecked());

    // The group: one Tab stop, arrows choose and skip the disabled row, a click on the chosen
    // row keeps it chosen.
    QTest::keyClick(toggle, Qt::Key_Tab);
    ASSERT_TRUE(group->row(QStringLiteral("now"))->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(group->current(), QStringLiteral("later"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(group->current(), QStringLiteral("now")) << "the disabled row is skipped, wrapping round";
    QTest::mouseClick(group->row(QStringLiteral("now")), Qt::LeftButton);
    EXPECT_TRUE(group->row(QStringLiteral("now"))->isChecked());
    QTest::mouseClick(group->row(QStringLiteral("never")), Qt::LeftButton);
    EXPECT_EQ(group->current(), QStringLiteral("now"));
    int checked = 0;
    for (const auto& option : group->options())
        checked += group->row(option.value)->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(told, (QStringList{QStringLiteral("later"), QStringLiteral("now")}));
}

// ---- Slider

TEST_F(KitControls, SliderStepsByKeyboardAndSnapsPointerToItsSteps)
{
    auto* slider = new QMSlider(5, 120, 5);
    slider->setFormatter([](int v) -> QString { return QString::number(v) + QStringLiteral(" min"); });
    slider->setValue(30);
    host(slider);
    EXPECT_EQ(slider->valueText(), QStringLiteral("30 min"));
    slider->setFocus(Qt::TabFocusReason);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->value(), 35);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(slider->value(), 85);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(slider->value(), 120);
    EXPECT_EQ(slider->accessibleDescription(), QStringLiteral("120 min"));
    const QRectF track = slider->trackRect();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(int(track.left()), int(track.center().y())));
    EXPECT_EQ(slider->value(), 5);
    // Just past a quarter of 5..120 is 33.75: the nearest step is 35.
    QTest::mouseClick(slider, Qt::LeftButton, {},
                      QPoint(int(std::round(track.left() + track.width() * 0.25)), int(track.center().y())));
    EXPECT_EQ(slider->value() % 5, 0);
    EXPECT_NEAR(slider->value(), 35, 5);
}

// ---- Date picker

class DatePickerTest : public KitControls
{
protected:
    const QDate today{2026, 12, 18}; // a Friday
};

TEST_F(DatePickerTest, RefusesADayOutsideItsBoundsByClick)
{
    auto* picker = new QMDatePicker(today);
    picker->setBounds(today, today.addDays(10));
    std::vector<QDate> chosen;
    QObject::connect(picker, &QMDatePicker::chosen, [&](QDate d) { chosen.push_back(d); });
    host(picker);
    const auto click = [&](QDate day) {
        const QRect r = picker->dayRect(day);
        ASSERT_FALSE(r.isEmpty()) << day.toString().toStdString();
        QTest::mouseClick(picker->grid(), Qt::LeftButton, {}, r.center());
    };
    click(today.addDays(-1)); // before the first day
    click(today.addDays(11)); // after the last day
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(picker->selected().isValid());
    click(today.addDays(10));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), today.addDays(10));
    EXPECT_FALSE(picker->setSelected(today.addDays(-3)));
    EXPECT_EQ(picker->selected(), today.addDays(10));
    // The month arrows stop at the bounds' months.
    EXPECT_FALSE(picker->previousButton()->isEnabled());
    EXPECT_FALSE(picker->nextButton()->isEnabled());
}

TEST_F(DatePickerTest, RefusesADayOutsideItsBoundsByKeyboard)
{
    auto* picker = new QMDatePicker(today);
    picker->setBounds(today.addDays(-2), today.addDays(5));
    picker->setSelected(today);
    std::vector<QDate> chosen;
    QObject::connect(picker, &QMDatePicker::chosen, [&](QDate d) { chosen.push_back(d); });
    host(picker);
    picker->grid()->setFocus(Qt::TabFocusReason);
    struct Step
    {
        Qt::Key key;
        QDate focused; // where the keyboard is after the key
    };
    const Step steps[] = {
        {Qt::Key_Left, today.addDays(-1)},   {Qt::Key_Left, today.addDays(-2)},
        {Qt::Key_Left, today.addDays(-2)}, // the first day: no further
        {Qt::Key_Up, today.addDays(-2)},   // a week back is outside too
        {Qt::Key_Down, today.addDays(5)},  // a week on is past the last day: stops on it
        {Qt::Key_Right, today.addDays(5)},   {Qt::Key_PageDown, today.addDays(5)},
        {Qt::Key_PageUp, today.addDays(-2)},
    };
    for (const Step& step : steps) {
        QTest::keyClick(picker->grid(), step.key);
        EXPECT_EQ(picker->focusedDay(), step.focused) << QTest::toString(step.key);
        EXPECT_TRUE(picker->allows(picker->focusedDay()));
    }
    QTest::keyClick(picker->grid(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), today.addDays(-2));
}

TEST_F(DatePickerTest, WeeksStartOnTheLocalesFirstDay)
{
    struct Case
    {
        const char* locale;
        Qt::DayOfWeek first;
        QDate firstCell; // the grid's first cell for December 2026 (the 1st is a Tuesday)
    };
    const Case cases[] = {
        {"en_GB", Qt::Monday, QDate(2026, 11, 30)},
        {"en_US", Qt::Sunday, QDate(2026, 11, 29)},
        {"ar_EG", Qt::Saturday, QDate(2026, 11, 28)},
    };
    for (const Case& c : cases) {
        QMDatePicker picker(today);
        picker.setLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(picker.firstDayOfWeek(), c.first) << c.locale;
        picker.resize(picker.sizeHint());
        const QRect first = picker.dayRect(c.firstCell);
        ASSERT_FALSE(first.isEmpty()) << c.locale;
        EXPECT_TRUE(picker.dayRect(c.firstCell.addDays(-1)).isEmpty()) << c.locale;
        // The first cell is the first column (the last one right to left).
        const bool rtl = picker.grid()->layoutDirection() == Qt::RightToLeft;
        if (!rtl) {
            EXPECT_EQ(first.left(), 0) << c.locale;
        }
    }
}

TEST_F(DatePickerTest, HomeAndEndFollowTheLocalesWeek)
{
    auto* picker = new QMDatePicker(today);
    picker->setLocale(QLocale(QStringLiteral("en_US")));
    host(picker);
    picker->grid()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker->grid(), Qt::Key_Home);
    EXPECT_EQ(picker->focusedDay(), QDate(2026, 12, 13)); // Sunday
    QTest::keyClick(picker->grid(), Qt::Key_End);
    EXPECT_EQ(picker->focusedDay(), QDate(2026, 12, 19)); // Saturday
    picker->setLocale(QLocale(QStringLiteral("en_GB")));
    QTest::keyClick(picker->grid(), Qt::Key_Home);
    EXPECT_EQ(picker->focusedDay(), QDate(2026, 12, 14)); // Monday
}

// ---- Time picker

TEST_F(KitControls, TimeTextIsReadStrictly)
{
    struct Case
    {
        const char* typed;
        std::optional<QTime> read;
    };
    const QLocale c = QLocale(QStringLiteral("en_GB"));
    const Case cases[] = {
        {"7:30", QTime(7, 30)},     {"07:30", QTime(7, 30)},    {" 19:05 ", QTime(19, 5)},
        {"0:00", QTime(0, 0)},      {"23:59", QTime(23, 59)},   {"7.30", QTime(7, 30)},
        {"7:30 pm", QTime(19, 30)}, {"7:30 AM", QTime(7, 30)},  {"12:15 am", QTime(0, 15)},
        {"12 pm", QTime(12, 0)},    {"7pm", QTime(19, 0)},      {"24:00", std::nullopt},
        {"7:5", std::nullopt},      {"7:60", std::nullopt},     {"7", std::nullopt},
        {"", std::nullopt},         {"13:00 pm", std::nullopt}, {"0 am", std::nullopt},
        {"7:305", std::nullopt},    {"seven", std::nullopt},    {"-1:00", std::nullopt},
        {"7:30:00", std::nullopt},
    };
    for (const Case& k : cases)
        EXPECT_EQ(parseTimeText(QString::fromLatin1(k.typed), c), k.read) << k.typed;
}

TEST_F(KitControls, TimesFollowTheLocalesClock)
{
    EXPECT_FALSE(usesTwelveHourClock(QLocale(QStringLiteral("en_GB"))));
    EXPECT_TRUE(usesTwelveHourClock(QLocale(QStringLiteral("en_US"))));
    EXPECT_EQ(timeText(QTime(7, 30), QLocale(QStringLiteral("en_GB"))), QStringLiteral("07:30"));
    EXPECT_EQ(timeText(QTime(19, 5), QLocale(QStringLiteral("en_US"))), QStringLiteral("7:05 pm"));
    EXPECT_EQ(timeText(QTime(0, 0), QLocale(QStringLiteral("en_US"))), QStringLiteral("12:00 am"));
    QMTimePicker picker;
    picker.setLocale(QLocale(QStringLiteral("en_US")));
    picker.setStepMinutes(30);
    ASSERT_EQ(picker.list()->count(), 48);
    EXPECT_EQ(picker.list()->item(15)->text(), QStringLiteral("7:30 am"));
}

TEST_F(KitControls, TimePickerWordsItsTimesAsTheAppDoesAndStillReadsThem)
{
    auto* picker = new QMTimePicker;
    picker->setLocale(QLocale(QStringLiteral("en_US")));
    picker->setTime(QTime(21, 15));
    picker->setTimeWords([](QTime t) { return t.toString(QStringLiteral("h:mm ap")); });
    host(picker);
    // The time already shown takes the new words, and so does every row of the list.
    EXPECT_EQ(picker->field()->text(), QStringLiteral("9:15 pm"));
    EXPECT_EQ(picker->time(), QTime(21, 15));
    EXPECT_EQ(picker->list()->item(4 * 7 + 2)->text(), QStringLiteral("7:30 am"));
    // A row the keys reach is written into the field in the same words.
    picker->list()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker->list(), Qt::Key_Down);
    EXPECT_EQ(picker->field()->text(), QStringLiteral("9:30 pm"));
    EXPECT_EQ(picker->time(), QTime(21, 30));
}

TEST_F(KitControls, TimePickerSaysWhatItCannotRead)
{
    auto* picker = new QMTimePicker;
    picker->setLocale(QLocale(QStringLiteral("en_GB")));
    std::vector<QTime> chosen;
    std::vector<bool> validity;
    QObject::connect(picker, &QMTimePicker::chosen, [&](QTime t) { chosen.push_back(t); });
    QObject::connect(picker, &QMTimePicker::validityChanged, [&](bool v) { validity.push_back(v); });
    host(picker);
    picker->field()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(picker->field(), QStringLiteral("24:00"));
    EXPECT_FALSE(picker->time());
    EXPECT_TRUE(picker->errorLabel()->isVisible());
    QTest::keyClick(picker->field(), Qt::Key_Return);
    EXPECT_TRUE(chosen.empty()) << "Return on a refused time chooses nothing";
    picker->field()->clear();
    QTest::keyClicks(picker->field(), QStringLiteral("7:30"));
    EXPECT_EQ(picker->time(), QTime(7, 30));
    EXPECT_FALSE(picker->errorLabel()->isVisible());
    QTest::keyClick(picker->field(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), QTime(7, 30));
    EXPECT_EQ(validity, (std::vector<bool>{false, true}));
}

// ---- List tile

TEST_F(KitControls, ListTileIsTappedAsOneAndKeepsItsControlsClicks)
{
    int opened = 0;
    auto* tile =
        new QMListTile(QMListTile::icon(QMIconKind::lock),
                       QStringLiteral("Change PIN"), QStringLiteral("Four to six digits"),
                                                                    QMListTile::chevron(), [&] { ++opened; });
    auto* toggle = new QMSwitch;
    auto* settings = new QMListTile(QMListTile::icon(QMIconKind::timer),
                                    QStringLiteral("Lock after a minute"), std::nullopt, toggle);
    int removed = 0;
    auto* remove = new QMButton(
        QStringLiteral("Remove"), [&] { ++removed; }, QMButtonVariant::text);
    auto* withButton =
        new QMListTile(nullptr, QStringLiteral("Ada"), QStringLiteral("Teacher"), remove, [&] { ++opened; });
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->addWidget(tile);
    column->addWidget(settings);
    column->addWidget(withButton);
    host(holder);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->titleLabel()->geometry().center());
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(4, 4));
    tile->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tile, Qt::Key_Return);
    QTest::keyClick(tile, Qt::Key_Space);
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("Change PIN"));
    EXPECT_EQ(tile->accessibleDescription(), QStringLiteral("Four to six digits"));
    // A row without its own action hands a tap to its switch.
    EXPECT_TRUE(settings->tappable());
    QTest::mouseClick(settings, Qt::LeftButton, {}, settings->titleLabel()->geometry().center());
    EXPECT_TRUE(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->isChecked()) << "a click on the switch itself toggles once";
    // A trailing button keeps its own click.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(opened, 4);
    // A row without an action never presses a plain button beside a tap.
    int dropped = 0;
    auto* drop = new QMButton(
        QStringLiteral("Remove"), [&] { ++dropped; }, QMButtonVariant::text);
    auto* plain = new QMListTile(nullptr, QStringLiteral("Grace"), std::nullopt, drop);
    column->addWidget(plain);
    QApplication::processEvents();
    EXPECT_FALSE(plain->tappable());
    QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(4, plain->height() / 2));
    EXPECT_EQ(dropped, 0);
}

// ---- Expandable tile

TEST_F(KitControls, ExpandableTilesRememberTheirStateById)
{
    QMFoldMemory memory;
    const auto tree = [&memory] {
        auto* unit = new QMExpandableTile(QStringLiteral("unit-1"), QStringLiteral("Forces"));
        unit->setMemory(&memory);
        unit->setBuildChildren([](QMExpandableTile* tile) {
            tile->addChild(new QMListTile(QStringLiteral("Newton's laws")));
            auto* inner = new QMExpandableTile(QStringLiteral("unit-1-a"), QStringLiteral("Friction"));
            tile->addChild(inner);
        });
        return unit;
    };
    auto* first = tree();
    host(first);
    EXPECT_FALSE(first->isExpanded());
    EXPECT_FALSE(first->body()->isVisible());
    EXPECT_EQ(first->childCount(), 0) << "rows are built on first opening";
    first->header()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first->header(), Qt::Key_Right);
    EXPECT_TRUE(first->isExpanded());
    EXPECT_EQ(first->childCount(), 2);
    EXPECT_EQ(first->header()->accessibleDescription(), QStringLiteral("Expanded"));
    QTest::keyClick(first->header(), Qt::Key_Right); // open already: into the first child tile
    auto* inner = first->findChild<QMExpandableTile*>(QStringLiteral("fold-unit-1-a"));
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->header()->hasFocus());
    EXPECT_EQ(inner->depth(), 1);
    QTest::keyClick(inner->header(), Qt::Key_Left); // closed: back to the parent's header
    EXPECT_TRUE(first->header()->hasFocus());

    // The same tree built again (a reload) opens as it was left.
    auto* again = tree();
    host(again);
    EXPECT_TRUE(again->isExpanded());
    EXPECT_EQ(again->childCount(), 2);
    QTest::mouseClick(again->header(), Qt::LeftButton);
    EXPECT_FALSE(again->isExpanded());
    EXPECT_EQ(memory.expanded(QStringLiteral("unit-1")), false);
    auto* third = tree();
    EXPECT_FALSE(third->isExpanded());
    delete third;
}

// ---- Sheets

TEST_F(KitControls, ChipsSheet)
{
    const auto sections = [] {
        auto* single = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("status"));
        single->setOptions({{QStringLiteral("w"), QStringLiteral("Waiting"), 12},
                             {QStringLiteral("a"), QStringLiteral("Approved")},
                              {QStringLiteral("r"), QStringLiteral("Rejected"), 0},
                               {QStringLiteral("all"), QStringLiteral("All")}});
        single->setCurrent(QStringLiteral("w"));
        auto* filters = new QMChipSet(QMChipSet::Mode::multiple, QStringLiteral("subjects"));
        filters->setTicks(true);
        filters->setOptions({{QStringLiteral("m"), QStringLiteral("Mathematics")},
                              {QStringLiteral("p"), QStringLiteral("Physics")},
                               {QStringLiteral("c"), QStringLiteral("Chemistry")},
                                {QStringLiteral("b"), QStringLiteral("Biology")},
                                 {QStringLiteral("e"), QStringLiteral("English language")},
                                  {QStringLiteral("g"), QStringLiteral("Geography")},
                                   {QStringLiteral("h"), QStringLiteral("History")},
                                    {QStringLiteral("cs"), QStringLiteral("Computer science")}});
        filters->setSelected({QStringLiteral("p"), QStringLiteral("b"), QStringLiteral("g")});
        auto* tags = new QMChipSet(QMChipSet::Mode::multiple, QStringLiteral("tags"));
        tags->setDeletable(true);
        tags->setOptions({{QStringLiteral("1"), QStringLiteral("Forces")},
                           {QStringLiteral("2"), QStringLiteral("Waves")},
                            {QStringLiteral("3"), QStringLiteral("Electricity")}});
        auto* actions = new QMChipSet(QMChipSet::Mode::actions, QStringLiteral("reasons"));
        actions->setOptions({{QStringLiteral("blur"), QStringLiteral("Blurry")},
                              {QStringLiteral("face"), QStringLiteral("No face")},
                               {QStringLiteral("rude"), QStringLiteral("Not suitable")}});
        auto* states = new QWidget;
        auto* row = new QMFlowLayout(states);
        auto* focused = new QMChoiceChip(QStringLiteral("Keyboard focus"));
        auto* off = new QMChoiceChip(QStringLiteral("Disabled"));
        off->setEnabled(false);
        auto* fresh = new QMChoiceChip(QStringLiteral("Outfit"));
        fresh->setNewBadge(true);
        auto* done = new QMChoiceChip(QStringLiteral("Written"));
        done->setLeadingIcon(QMIconKind::check, QMStatusTone::positive);
        row->addWidget(focused);
        row->addWidget(off);
        row->addWidget(fresh);
        row->addWidget(done);
        QTimer::singleShot(0, focused, [focused] { focused->setFocus(Qt::TabFocusReason); });
        return std::vector<SheetSection>{
            {QStringLiteral("Single choice, with counts"), single},
             {QStringLiteral("Multiple choice (filter chips, wrapping)"), filters},
              {QStringLiteral("Deletable"), tags}, {QStringLiteral("Actions"), actions},
                                                    {QStringLiteral("States"), states},
                                                   };
    };
    for (Brightness b : bothThemes)
        for (QSize size : test::kSheetSizes) {
            const auto r = test::shootSheet(QStringLiteral("chips"), b, size, sections);
            EXPECT_TRUE(r.fits) << r.path.toStdString();
            EXPECT_TRUE(test::hasInk(r.image));
            EXPECT_TRUE(QFileInfo::exists(r.path));
        }
}

TEST_F(KitControls, SegmentedSheet)
{
    const auto sections = [] {
        auto* two =
            new QMSegmented({{QStringLiteral("WHOLE"), QStringLiteral("Whole subject")},
                              {QStringLiteral("TOPICS"), QStringLiteral("Topics")}}, QStringLiteral("mode"));
        two->setCurrent(QStringLiteral("WHOLE"));
        auto* four = new QMSegmented({{QStringLiteral("ANY"), QStringLiteral("Any")},
                                       {QStringLiteral("EASY"), QStringLiteral("Easy")},
                                        {QStringLiteral("MEDIUM"), QStringLiteral("Medium")},
                                         {QStringLiteral("HARD"), QStringLiteral("Hard")}},
                                         QStringLiteral("difficulty"));
        four->setCurrent(QStringLiteral("MEDIUM"));
        auto* counts =
            new QMSegmented({{QStringLiteral("5"), QStringLiteral("5")},
                              {QStringLiteral("10"), QStringLiteral("10")},
                               {QStringLiteral("20"), QStringLiteral("20")}}, QStringLiteral("count"));
        counts->setCurrent(QStringLiteral("10"));
        QTimer::singleShot(0, counts,
                           [counts] { counts->segment(QStringLiteral("10"))->setFocus(Qt::TabFocusReason); });
        auto* off =
            new QMSegmented({{QStringLiteral("DAY"), QStringLiteral("Day")},
                              {QStringLiteral("WEEK"), QStringLiteral("Week")}}, QStringLiteral("off"));
        off->setCurrent(QStringLiteral("WEEK"));
        off->setEnabled(false);
        return std::vector<SheetSection>{
            {QStringLiteral("Two segments"), two}, {QStringLiteral("Four segments"), four},
                                                    {QStringLiteral("Keyboard focus"), counts},
                                                     {QStringLiteral("Disabled"), off},
                                                    };
    };
    for (Brightness b : bothThemes)
        for (QSize size : test::kSheetSizes) {
            const auto r = test::shootSheet(QStringLiteral("segmented"), b, size, sections);
            EXPECT_TRUE(r.fits) << r.path.toStdString();
            EXPECT_TRUE(test::hasInk(r.image));
        }
}

// Runs `sections` into the four sheets of `family` and checks each fits its page.
void shootFamily(const QString& family, const std::function<std::vector<SheetSection>()>& sections)
{
    for (Brightness b : bothThemes)
        for (QSize size : test::kSheetSizes) {
            const auto r = test::shootSheet(family, b, size, sections);
            EXPECT_TRUE(r.fits) << r.path.toStdString();
            EXPECT_TRUE(test::hasInk(r.image)) << r.path.toStdString();
        }
}

// A widget holding `content` at its size hint, at the start of its row.
QWidget* layout(QWidget* content)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(content);
    row->addStretch(1);
    return holder;
}

// Gives `widget` keyboard focus once the sheet is on screen.
template <class W>
W* focusedLater(W* widget)
{
    QTimer::singleShot(0, widget, [widget] { widget->setFocus(Qt::TabFocusReason); });
    return widget;
}

TEST_F(KitControls, TabsSheet)
{
    shootFamily(QStringLiteral("tabs"), [] {
        auto* plain =
            new QMTabStrip({{QStringLiteral("a"), QStringLiteral("Overview")},
                             {QStringLiteral("b"), QStringLiteral("Members"), 28},
                              {QStringLiteral("c"), QStringLiteral("Settings")}}, QStringLiteral("plain"));
        plain->setCurrent(QStringLiteral("b"));
        auto* titled =
            new QMTabStrip({{QStringLiteral("w"), QStringLiteral("Waiting"), 4},
                             {QStringLiteral("d"), QStringLiteral("Approved")},
                              {QStringLiteral("r"), QStringLiteral("Rejected")}}, QStringLiteral("titled"));
        titled->setTitle(QStringLiteral("Picture queue"));
        auto* filters = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("f"));
        filters->setOptions({{QStringLiteral("all"), QStringLiteral("All")},
                              {QStringLiteral("mine"), QStringLiteral("Mine")}});
        filters->setCurrent(QStringLiteral("all"));
        filters->setContentsMargins(12, 8, 12, 8);
        titled->setBottom(filters);
        focusedLater(titled->tab(QStringLiteral("w")));
        return std::vector<SheetSection>{
            {QStringLiteral("Tabs with a count"), plain},
             {QStringLiteral("With a title and a bottom row, keyboard focus"), titled},
            };
    });
}

TEST_F(KitControls, DropdownSheet)
{
    shootFamily(QStringLiteral("dropdown"), [] {
        auto* status = new QMDropdown(QStringLiteral("Status"));
        status->setOptions({{QStringLiteral("ALL"), QStringLiteral("All tests")},
                             {QStringLiteral("OPEN"), QStringLiteral("Open for answers")},
                              {QStringLiteral("CLOSED"), QStringLiteral("Closed")}});
        auto* focused = focusedLater(new QMDropdown(QStringLiteral("Class")));
        focused->setOptions({{QStringLiteral("1"), QStringLiteral("Year 10 Physics")},
                              {QStringLiteral("2"), QStringLiteral("Year 11 Chemistry")}});
        auto* off = new QMDropdown(QStringLiteral("Term"));
        off->setOptions({{QStringLiteral("t"), QStringLiteral("Spring term")}});
        off->setEnabled(false);
        auto* row = new QWidget;
        auto* flow = new QMFlowLayout(row, 16);
        flow->addWidget(status);
        flow->addWidget(focused);
        flow->addWidget(off);
        return std::vector<SheetSection>{{QStringLiteral("Closed; keyboard focus; disabled"), row}};
    });
}

TEST_F(KitControls, RowsSheet)
{
    shootFamily(QStringLiteral("rows"), [] {
        auto* checks = new QWidget;
        auto* column = new QVBoxLayout(checks);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* a = new QMCheckRow(QStringLiteral("Remember this device"),
                                                QStringLiteral("For 30 days on this computer"));
        a->setChecked(true);
        column->addWidget(a);
        column->addWidget(focusedLater(new QMCheckRow(QStringLiteral("Show answers when it ends"))));
        auto* off = new QMCheckRow(QStringLiteral("Allow late hand-ins"));
        off->setEnabled(false);
        column->addWidget(off);
        auto* radios = new QMRadioGroup(
            {{QStringLiteral("now"), QStringLiteral("Publish now")},
              {QStringLiteral("later"),
                  QStringLiteral("Publish later"), QStringLiteral("Students see it from the day you choose")},
                  {QStringLiteral("draft"), QStringLiteral("Keep as a draft")}}, QStringLiteral("when"));
        radios->setCurrent(QStringLiteral("later"));
        auto* switches = new QWidget;
        auto* sc = new QVBoxLayout(switches);
        sc->setContentsMargins(0, 0, 0, 0);
        sc->setSpacing(0);
        auto* daily = new QMSwitchRow(QStringLiteral("Daily test"), QStringLiteral("Students see it only when you enable it, and sit it once."));
        daily->setChecked(true);
        sc->addWidget(daily);
        sc->addWidget(new QMSwitchRow(QStringLiteral("This is an exam")));
        return std::vector<SheetSection>{
            {QStringLiteral("Checkbox rows"), checks}, {QStringLiteral("Radio group"), radios},
                                                        {QStringLiteral("Switch rows"), switches},
                                                       };
    });
}

TEST_F(KitControls, SliderSheet)
{
    shootFamily(QStringLiteral("slider"), [] {
        auto* minutes = new QMSlider(5, 120, 5);
        minutes->setFormatter([](int v) -> QString { return QString::number(v) + QStringLiteral(" min"); });
        minutes->setValue(45);
        auto* focused = focusedLater(new QMSlider(0, 100, 1));
        focused->setFormatter([](int v) -> QString { return QString::number(v) + QStringLiteral(" %"); });
        focused->setValue(80);
        auto* off = new QMSlider(1, 10, 1);
        off->setValue(3);
        off->setEnabled(false);
        return std::vector<SheetSection>{
            {QStringLiteral("Time limit"), minutes}, {QStringLiteral("Pass mark, keyboard focus"), focused},
                                                      {QStringLiteral("Disabled"), off},
                                                     };
    });
}

TEST_F(KitControls, DatePickerSheet)
{
    shootFamily(QStringLiteral("date-picker"), [] {
        const QDate today(2026, 12, 18);
        auto* date = new QMDatePicker(today);
        date->setLocale(QLocale(QStringLiteral("en_GB")));
        date->setBounds(today.addDays(-3), today.addDays(40));
        date->setSelected(today.addDays(4));
        auto* card = new QMPickerCard(QStringLiteral("End date"), date);
        focusedLater(date->grid());
        return std::vector<SheetSection>{
            {QStringLiteral("Open: 15 Dec to 27 Jan, weeks from Monday"), layout(card)}};
    });
}

TEST_F(KitControls, TimePickerSheet)
{
    shootFamily(QStringLiteral("time-picker"), [] {
        auto* time = new QMTimePicker;
        time->setLocale(QLocale(QStringLiteral("en_US")));
        time->setTime(QTime(18, 0));
        auto* card = new QMPickerCard(QStringLiteral("End time"), time);
        auto* refused = new QMTimePicker;
        refused->setLocale(QLocale(QStringLiteral("en_GB")));
        refused->field()->setText(QStringLiteral("24:00"));
        refused->setStepMinutes(30);
        QTimer::singleShot(0, refused,
                           [refused] { Q_EMIT refused->field()->textEdited(refused->field()->text()); });
        auto* refusedCard = new QMPickerCard(QStringLiteral("Start time"), refused);
        auto* pair = new QMFlow(24);
        pair->add(card);
        pair->add(refusedCard);
        return std::vector<SheetSection>{
            {QStringLiteral("Open: a 12-hour list at 6 PM; a 24-hour field refusing 24:00"), pair}};
    });
}

TEST_F(KitControls, ListTilesSheet)
{
    shootFamily(QStringLiteral("list-tiles"), [] {
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new QMListTile(QMListTile::icon(QMIconKind::lock),
                                         QStringLiteral("Change PIN"), QStringLiteral("Four to six digits"),
                                                                                      QMListTile::chevron(),
                                                                                      [] {}));
        auto* focused =
            new QMListTile(QMListTile::icon(QMIconKind::inbox), QStringLiteral("Join requests"), std::nullopt,
                                                                               QMListTile::count(7), [] {});
        column->addWidget(focusedLater(focused));
        column->addWidget(new QMListTile(QMListTile::icon(QMIconKind::timer),
                                         QStringLiteral("Lock after a minute"), std::nullopt, new QMSwitch));
        auto* card =
            new QMListTile(QMListTile::icon(QMIconKind::book),
                           QStringLiteral("Forces and motion"), QStringLiteral("12 questions · ends Friday"),
                                                                               QMListTile::chevron(), [] {});
        card->setLook(QMListTile::Look::card);
        card->setLeadingAlignment(Qt::AlignTop);
        card->addLine(QStringLiteral("Year 10 Physics"));
        return std::vector<SheetSection>{
            {QStringLiteral("Rows: chevron, count (keyboard focus), control"), list},
             {QStringLiteral("A card row with two secondary lines"), card},
            };
    });
}

TEST_F(KitControls, ExpandableTilesSheet)
{
    shootFamily(QStringLiteral("expandable"), [] {
        static QMFoldMemory memory; // the sheet's own, so other tests' trees do not leak in
        memory.forget();
        auto* tree = new QWidget;
        auto* column = new QVBoxLayout(tree);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const auto unit = [](const QString& id, const QString& title, const QString& secondary, bool open) {
            auto* tile = new QMExpandableTile(id, title);
            tile->setMemory(&memory);
            tile->setSecondary(secondary);
            tile->setExpandedByDefault(open);
            return tile;
        };
        auto* forces =
            unit(QStringLiteral("f"), QStringLiteral("Forces and motion"), QStringLiteral("3 topics"), true);
        forces->setTrailing(QMListTile::count(3));
        forces->addChild(new QMListTile(QStringLiteral("Newton's laws")));
        auto* friction = unit(QStringLiteral("f-1"), QStringLiteral("Friction"), QString(), true);
        friction->addChild(new QMListTile(QStringLiteral("Static and kinetic friction")));
        forces->addChild(friction);
        forces->addChild(new QMListTile(QStringLiteral("Momentum")));
        auto* waves = unit(QStringLiteral("w"), QStringLiteral("Waves"), QStringLiteral("5 topics"), false);
        waves->addChild(new QMListTile(QStringLiteral("Sound")));
        focusedLater(waves->header());
        column->addWidget(forces);
        column->addWidget(waves);
        return std::vector<SheetSection>{
            {QStringLiteral("A tree: one unit open, one closed with keyboard focus"), tree}};
    });
}

} // namespace
} // namespace qm
