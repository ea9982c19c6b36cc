#include "app/core/screen/bind.h"
#include "app/core/screen/bind_long_list.h"

#include "platform/state/rx.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

void bindTestSpin()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct BindTestItem
{
    QString id;
    QString title;
    bool operator==(const BindTestItem&) const = default;
};

// A row with a line edit, so focus and typed text can be watched across updates.
class BindTestRow : public QWidget
{
public:
    explicit BindTestRow(const BindTestItem& item)
    {
        auto* layout = new QVBoxLayout(this);
        title = new QLabel(item.title, this);
        edit = new QLineEdit(this);
        layout->addWidget(title);
        layout->addWidget(edit);
        setFixedHeight(60);
    }
    QLabel* title;
    QLineEdit* edit;
};

qm::ListRows<BindTestItem> bindTestRows(int* created)
{
    return {
        .key = [](const BindTestItem& item) { return item.id; },
        .create =
            [created](const BindTestItem& item) {
                ++*created;
                return new BindTestRow(item);
            },
        .update =
            [](QWidget* row, const BindTestItem& item) {
                static_cast<BindTestRow*>(row)->title->setText(item.title);
            },
    };
}

std::vector<QString> bindTestKeysOf(qm::KeyedSection* section)
{
    std::vector<QString> titles;
    for (QWidget* row : section->rows())
        titles.push_back(static_cast<BindTestRow*>(row)->title->text());
    return titles;
}

TEST(BindTest, ObservablesSetPropertiesAtOnceAndOnChange)
{
    qm::Rx<QString> title{QStringLiteral("<b>Hello</b>")};
    qm::Rx<bool> shown{false};
    qm::Rx<bool> active{true};
    qm::Rx<bool> muted{false};
    QWidget window;
    auto* label = new QLabel(&window);
    auto* box = new QCheckBox(&window);
    window.show();

    qm::bindText(label, title);
    qm::bindVisible(label, shown);
    qm::bindEnabled(box, active);
    std::vector<bool> choices;
    qm::bindChecked(box, muted, [&](bool on) { choices.push_back(on); });

    EXPECT_EQ(label->text(), QStringLiteral("<b>Hello</b>"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << "server text is never rich text";
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());

    title.set(QStringLiteral("Bye"));
    shown.set(true);
    active.set(false);
    muted.set(true);
    EXPECT_EQ(label->text(), QStringLiteral("Bye"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->isChecked());

    active.set(true);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    EXPECT_EQ(choices, (std::vector<bool>{false}));
}

TEST(BindTest, ExpressionsFollowWhatTheyReadOncePerTurn)
{
    qm::Rx<int> count{1};
    qm::Rx<QString> noun{QStringLiteral("item")};
    QLabel label;
    int runs = 0;
    qm::bindText(&label, [&]() -> QString {
        ++runs;
        return QString::number(count()) + QLatin1Char(' ') + noun();
    });
    EXPECT_EQ(label.text(), QStringLiteral("1 item"));
    count.set(3);
    noun.set(QStringLiteral("items"));
    bindTestSpin();
    EXPECT_EQ(label.text(), QStringLiteral("3 items"));
    EXPECT_EQ(runs, 2);
}

TEST(BindTest, ALineEditKeepsItsCursorWhenTheTextIsUnchanged)
{
    qm::Rx<QString> draft{QStringLiteral("hello")};
    QLineEdit edit;
    qm::bindText(&edit, draft);
    edit.setCursorPosition(2);
    draft.refresh();
    EXPECT_EQ(edit.cursorPosition(), 2);
}

TEST(BindTest, BindingsEndWithTheWidgetAndSurviveTheirObservable)
{
    qm::Rx<QString> title{QStringLiteral("a")};
    auto* label = new QLabel;
    qm::bindText(label, title);
    qm::bindText(label, [&] { return title(); });
    EXPECT_EQ(title.listenerCount(), 2u);
    delete label;
    bindTestSpin();
    EXPECT_EQ(title.listenerCount(), 0u);
    title.set(QStringLiteral("b"));

    auto gone = std::make_unique<qm::Rx<bool>>(true);
    QLabel other;
    qm::bindVisible(&other, *gone);
    gone.reset(); // the widget lives on; its binding is simply over
    other.setVisible(false);
}

class BindListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        auto* layout = new QVBoxLayout(&window);
        scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        layout->addWidget(scroll);
        section = qm::bindList(items, bindTestRows(&created));
        scroll->setWidget(section);
        window.show();
        bindTestSpin();
    }

    qm::Rx<std::vector<BindTestItem>> items{std::vector<BindTestItem>{
        {QStringLiteral("a"), QStringLiteral("A")},
         {QStringLiteral("b"), QStringLiteral("B")},
          {QStringLiteral("c"), QStringLiteral("C")},
         }};
    int created = 0;
    QWidget window;
    QScrollArea* scroll = nullptr;
    qm::KeyedSection* section = nullptr;
};

TEST_F(BindListTest, KeptKeysKeepTheirRowsThroughUpdatesAndMoves)
{
    ASSERT_EQ(created, 3);
    QWidget* rowB = section->row(QStringLiteral("b"));
    items.set(
        {{QStringLiteral("c"), QStringLiteral("C")},
          {QStringLiteral("b"), QStringLiteral("B, renamed")}, {QStringLiteral("d"), QStringLiteral("D")}});
    EXPECT_EQ(created, 4) << "only the new key got a new row";
    EXPECT_EQ(section->row(QStringLiteral("b")), rowB);
    EXPECT_EQ(section->row(QStringLiteral("a")), nullptr);
    EXPECT_EQ(bindTestKeysOf(section), (std::vector<QString>{"C", "B, renamed", "D"}));
    auto* layout = section->rowLayout();
    ASSERT_EQ(layout->count(), 3);
    EXPECT_EQ(layout->itemAt(1)->widget(), rowB) << "the layout order follows the items";
}

TEST_F(BindListTest, FocusAndTypedTextSurviveAChangeOfTheList)
{
    auto* rowB = static_cast<BindTestRow*>(section->row(QStringLiteral("b")));
    window.activateWindow();
    rowB->edit->setFocus();
    QTest::keyClicks(rowB->edit, QStringLiteral("draft"));
    items.set({{QStringLiteral("b"), QStringLiteral("B")}, {QStringLiteral("a"), QStringLiteral("A")}});
    bindTestSpin();
    EXPECT_EQ(rowB->edit->text(), QStringLiteral("draft"));
    EXPECT_EQ(QApplication::focusWidget(), rowB->edit);
}

TEST_F(BindListTest, FocusMovesToTheNextRowWhenTheFocusedRowGoes)
{
    auto* rowB = static_cast<BindTestRow*>(section->row(QStringLiteral("b")));
    window.activateWindow();
    rowB->edit->setFocus();
    items.set({{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("c"), QStringLiteral("C")}});
    bindTestSpin();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(section->row(QStringLiteral("c"))->isAncestorOf(focused));
}

TEST_F(BindListTest, TheScrollPositionStaysWhenRowsChangeAboveIt)
{
    std::vector<BindTestItem> many;
    for (int i = 0; i < 30; ++i)
        many.push_back({QString::number(i), QStringLiteral("Row %1").arg(i)});
    items.set(many);
    bindTestSpin();
    scroll->verticalScrollBar()->setValue(600);
    ASSERT_EQ(scroll->verticalScrollBar()->value(), 600);
    many[3].title = QStringLiteral("Row 3, edited");
    many.push_back({QStringLiteral("30"), QStringLiteral("Row 30")});
    items.set(many);
    bindTestSpin();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 600);
}

TEST_F(BindListTest, ARepeatedKeyKeepsItsFirstItem)
{
    items.set(
        {{QStringLiteral("a"), QStringLiteral("first")}, {QStringLiteral("a"), QStringLiteral("second")}});
    EXPECT_EQ(section->rowCount(), 1);
    EXPECT_EQ(bindTestKeysOf(section), (std::vector<QString>{"first"}));
}

std::vector<BindTestItem> bindTestMany(int from, int count)
{
    std::vector<BindTestItem> out;
    for (int i = from; i < from + count; ++i)
        out.push_back({QString::number(i), QStringLiteral("Row %1").arg(i)});
    return out;
}

TEST(BindListRebuildTest, AChangedRowWithoutUpdateIsBuiltAgainInItsPlaceAndKeepsTheFocus)
{
    qm::Rx<std::vector<BindTestItem>> items{std::vector<BindTestItem>{
        {QStringLiteral("a"), QStringLiteral("A")},
        {QStringLiteral("b"), QStringLiteral("B")},
        {QStringLiteral("c"), QStringLiteral("C")},
    }};
    int created = 0;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // No update: a kept row whose item changed is made again with create.
    qm::KeyedSection* section = qm::bindList(items, qm::ListRows<BindTestItem>{
                                                        .key = [](const BindTestItem& item) { return item.id; },
                                                        .create =
                                                            [&](const BindTestItem& item) {
                                                                ++created;
                                                                auto* row = new BindTestRow(item);
                                                                row->edit->setObjectName(QStringLiteral("edit"));
                                                                return row;
                                                            },
                                                    });
    layout->addWidget(section);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(created, 3);
    QWidget* rowA = section->row(QStringLiteral("a"));
    QWidget* rowB = section->row(QStringLiteral("b"));
    static_cast<BindTestRow*>(rowB)->edit->setFocus();
    bindTestSpin();

    // Unchanged items keep their rows; the changed one is new, in the same place, with the focus.
    items.set({{QStringLiteral("a"), QStringLiteral("A")},
               {QStringLiteral("b"), QStringLiteral("B, renamed")},
               {QStringLiteral("c"), QStringLiteral("C")}});
    bindTestSpin();
    EXPECT_EQ(created, 4);
    EXPECT_EQ(section->row(QStringLiteral("a")), rowA);
    QWidget* newB = section->row(QStringLiteral("b"));
    ASSERT_NE(newB, rowB);
    EXPECT_EQ(bindTestKeysOf(section), (std::vector<QString>{"A", "B, renamed", "C"}));
    EXPECT_EQ(section->rowLayout()->indexOf(newB), 1);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<BindTestRow*>(newB)->edit);

    // The same list again builds nothing.
    items.refresh();
    bindTestSpin();
    EXPECT_EQ(created, 4);
}

TEST(BindLongListTest, TheListFollowsItsObservableKeepingRowsViewAndSelection)
{
    qm::Rx<std::vector<BindTestItem>> items{bindTestMany(100, 400)};
    int binds = 0;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    qm::QMLongList* list =
        qm::bindLongList(items, qm::LongListRows<BindTestItem>{
                                    .key = [](const BindTestItem& item) { return item.id; },
                                    .text = [](const BindTestItem& item) { return item.title; },
                                    .create =
                                        [] {
                                            auto* row = new QLabel;
                                            row->setFixedHeight(30);
                                            return row;
                                        },
                                    .bind =
                                        [&binds](QWidget* row, const BindTestItem& item) {
                                            ++binds;
                                            static_cast<QLabel*>(row)->setText(item.title);
                                        },
                                });
    layout->addWidget(list);
    window.resize(300, 300);
    window.show();
    bindTestSpin();
    list->scrollToId(QStringLiteral("250"));
    list->setCurrentId(QStringLiteral("252"));
    bindTestSpin();
    const int boundBefore = binds;
    QWidget* row = list->rowWidget(QStringLiteral("250"));
    ASSERT_NE(row, nullptr);
    const int y = row->y();

    // Older rows first, one row changed: only that row is shown again.
    std::vector<BindTestItem> next = bindTestMany(50, 50);
    for (BindTestItem& item : bindTestMany(100, 400))
        next.push_back(std::move(item));
    next[std::size_t(50 + 155)].title = QStringLiteral("Row 255, edited");
    items.set(std::move(next));
    bindTestSpin();
    EXPECT_EQ(list->topId(), QStringLiteral("250"));
    EXPECT_EQ(list->rowWidget(QStringLiteral("250")), row);
    EXPECT_EQ(row->y(), y);
    EXPECT_EQ(list->currentId(), QStringLiteral("252"));
    EXPECT_EQ(binds, boundBefore + 1);
    EXPECT_EQ(static_cast<QLabel*>(list->rowWidget(QStringLiteral("255")))->text(),
                                   QStringLiteral("Row 255, edited"));
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Row 50"));
}

TEST(BindListExpressionTest, ListsBindToExpressionsToo)
{
    qm::Rx<bool> filtered{false};
    const std::vector<BindTestItem> all = {{QStringLiteral("a"), QStringLiteral("A")},
                                            {QStringLiteral("b"), QStringLiteral("B")}};
    int created = 0;
    std::unique_ptr<qm::KeyedSection> section(qm::bindList<BindTestItem>(
        [&] { return filtered() ? std::vector<BindTestItem>{all[1]} : all; }, bindTestRows(&created)));
    EXPECT_EQ(section->rowCount(), 2);
    QWidget* rowB = section->row(QStringLiteral("b"));
    filtered.set(true);
    bindTestSpin();
    EXPECT_EQ(section->rowCount(), 1);
    EXPECT_EQ(section->row(QStringLiteral("b")), rowB);
    EXPECT_EQ(created, 2);
}

} // namespace
