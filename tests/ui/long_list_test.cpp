// The long list over real row widgets: only the rows in sight plus a margin are built and
// recycled, heights are remembered per id and width, prepending older rows leaves the view still,
// selection and the current row survive updates and resets by id, and the keyboard moves through
// it; and its sheet of shots (10,000 rows scrolled to the middle).
#include "shot_support.h"
#include "theme/qm_style.h"
#include "theme/theme_host.h"
#include "widgets/qm_long_list.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyleFactory>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace qm {
namespace {

const QString kWords = QStringLiteral(
    "Bring the atlas on Thursday and read the chapter on rivers before the class, with the map "
    "questions at the end of it answered in full sentences, so we can go through them together.");

// One to four lines at the widths the tests use.
QString bodyOf(int n)
{
    const int words[] = {3, 14, 26, 38};
    return kWords.section(QLatin1Char(' '), 0, words[n % 4] - 1);
}

struct Counters
{
    int measured = 0; // heightForWidth asked of a row widget
    int bound = 0;
};

class NoteRow : public QWidget
{
public:
    explicit NoteRow(Counters* counters) : _counters(counters)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 8, 12, 8);
        layout->setSpacing(2);
        title = new QLabel(this);
        title->setTextFormat(Qt::PlainText);
        body = new QLabel(this);
        body->setTextFormat(Qt::PlainText);
        body->setWordWrap(true);
        layout->addWidget(title);
        layout->addWidget(body);
        watchTheme(this, [this] {
            const AppTheme& theme = activeTheme();
            title->setFont(scaledFont(theme.textTheme.titleSmall));
            body->setFont(scaledFont(theme.textTheme.bodyMedium));
            QPalette palette = this->palette();
            palette.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
            title->setPalette(palette);
            palette.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant);
            body->setPalette(palette);
        });
    }
    int heightForWidth(int width) const override
    {
        ++_counters->measured;
        return QWidget::heightForWidth(width);
    }

    QLabel* title = nullptr;
    QLabel* body = nullptr;

private:
    Counters* _counters;
};

std::vector<QMListItem> notes(int from, int count, const QString& prefix = QStringLiteral("n"))
{
    std::vector<QMListItem> items;
    items.reserve(std::size_t(count));
    for (int i = from; i < from + count; ++i) {
        const QString title = QStringLiteral("Note %1").arg(i);
        items.push_back({prefix + QString::number(i), QVariant(bodyOf(i)), title});
    }
    return items;
}

QMLongListRows noteRows(Counters* counters)
{
    QMLongListRows rows;
    rows.create = [counters] { return new NoteRow(counters); };
    rows.bind = [counters](QWidget* widget, const QMListItem& item) {
        auto* row = static_cast<NoteRow*>(widget);
        row->title->setText(item.text);
        row->body->setText(item.value.toString());
        ++counters->bound;
    };
    return rows;
}

void settleList()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

class LongListTest : public ::testing::Test
{
protected:
    void open(QMLongListRows rows, std::vector<QMListItem> items, QSize size = QSize(480, 400))
    {
        list = new QMLongList(std::move(rows));
        list->setObjectName(QStringLiteral("notes"));
        list->setModel(&model);
        model.setItems(std::move(items));
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list);
        window.resize(size);
        window.show();
        settleList();
    }

    int rowTop(const QString& id) const
    {
        QWidget* row = list->rowWidget(id);
        return row ? row->y() : INT_MIN;
    }

    Counters counters;
    QMLongListModel model;
    QWidget window;
    QMLongList* list = nullptr;
};

TEST_F(LongListTest, PrependingFiftyRowsLeavesTheTopRowWhereItWas)
{
    open(noteRows(&counters), notes(1000, 2000));
    int olderWanted = 0;
    QObject::connect(list, &QMLongList::startInReach, list, [&] { ++olderWanted; });
    list->scrollToId(QStringLiteral("n1600"), QAbstractItemView::PositionAtTop);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + 17); // mid-row
    settleList();
    const QString top = list->topId();
    const int y = rowTop(top);
    const QStringList built = list->builtIds();
    ASSERT_NE(y, INT_MIN);
    ASSERT_LT(y, 0) << "the top row is partly above the edge";

    model.prepend(notes(950, 50));
    settleList();
    EXPECT_EQ(list->topId(), top);
    EXPECT_EQ(rowTop(top), y);
    EXPECT_EQ(list->builtIds(), built);

    // Prepending at the very top keeps the first row in place too: nothing jumps to the new rows.
    EXPECT_EQ(olderWanted, 0);
    list->scrollToId(QStringLiteral("n950"), QAbstractItemView::PositionAtTop);
    settleList();
    EXPECT_EQ(olderWanted, 1); // the first row came near: time to ask for older ones
    model.prepend(notes(900, 50));
    settleList();
    EXPECT_EQ(list->topId(), QStringLiteral("n950"));
    EXPECT_EQ(rowTop(QStringLiteral("n950")), 0);
}

TEST_F(LongListTest, AHeldRowStaysPutWhenRowsComeInBetweenItAndTheTopRow)
{
    // A header row at the top with notes below it; older notes come in between the two.
    std::vector<QMListItem> items{
        {QStringLiteral("head"), QVariant(QStringLiteral("The header")), QString()}};
    for (QMListItem& item : notes(100, 30))
        items.push_back(std::move(item));
    open(noteRows(&counters), std::move(items));
    ASSERT_EQ(list->topId(), QStringLiteral("head"));
    const int y = rowTop(QStringLiteral("n100"));
    ASSERT_GT(y, 0);

    ASSERT_TRUE(list->holdRow(QStringLiteral("n100")));
    model.insert(1, notes(50, 50));
    settleList();
    EXPECT_EQ(rowTop(QStringLiteral("n100")), y);
    EXPECT_EQ(model.rowOf(QStringLiteral("n50")), 1);
    EXPECT_NE(list->topId(), QStringLiteral("head")); // the header went up out of sight

    // Without the hold the top row keeps its place and the new rows push the rest down.
    list->scrollToTop();
    settleList();
    ASSERT_EQ(list->topId(), QStringLiteral("head"));
    model.insert(1, notes(10, 5));
    settleList();
    EXPECT_EQ(list->topId(), QStringLiteral("head"));
    EXPECT_EQ(rowTop(QStringLiteral("head")), 0);
    EXPECT_FALSE(list->holdRow(QStringLiteral("n100"))); // not built now
}

TEST_F(LongListTest, TheSelectedRowKeepsItsIdThroughResetsAndUpdates)
{
    open(noteRows(&counters), notes(0, 500));
    list->setFocus();
    list->setCurrentId(QStringLiteral("n120"));
    ASSERT_EQ(list->selectedIds(), QStringList{QStringLiteral("n120")});

    // The same rows in a new order, with new ones among them.
    std::vector<QMListItem> reordered = notes(500, 30);
    for (QMListItem& item : notes(0, 500))
        reordered.push_back(std::move(item));
    model.setItems(std::move(reordered));
    settleList();
    EXPECT_EQ(list->currentId(), QStringLiteral("n120"));
    EXPECT_EQ(list->selectedIds(), QStringList{QStringLiteral("n120")});
    EXPECT_TRUE(list->hasFocus());

    model.prepend(notes(2000, 5));
    model.remove(QStringLiteral("n3"));
    ASSERT_TRUE(model.update({QStringLiteral("n120"), QVariant(bodyOf(3)), QStringLiteral("Edited")}));
    settleList();
    EXPECT_EQ(list->currentId(), QStringLiteral("n120"));
    EXPECT_EQ(list->selectedIds(), QStringList{QStringLiteral("n120")});

    // A reset without the row leaves nothing chosen rather than some other row.
    model.setItems(notes(0, 100, QStringLiteral("other-")));
    settleList();
    EXPECT_TRUE(list->selectedIds().isEmpty());
    EXPECT_TRUE(list->currentId().isEmpty());
}

TEST_F(LongListTest, BuildsNoMoreRowWidgetsThanFitTwiceInTheView)
{
    constexpr int kRowHeight = 40;
    QMLongListRows rows;
    rows.create = [] {
        auto* row = new QLabel;
        row->setFixedHeight(kRowHeight);
        return row;
    };
    rows.bind = [](QWidget* row, const QMListItem& item) { static_cast<QLabel*>(row)->setText(item.text); };
    std::vector<QMListItem> items;
    for (int i = 0; i < 10000; ++i)
        items.push_back({QString::number(i), {}, QStringLiteral("Row %1").arg(i)});
    open(rows, std::move(items));
    const int fit = list->viewport()->height() / kRowHeight;
    ASSERT_GE(fit, 5);
    EXPECT_LE(list->createdRowWidgets(), 2 * fit);
    ASSERT_NE(list->rowWidget(QStringLiteral("1")), nullptr);
    EXPECT_EQ(list->rowWidget(QStringLiteral("1"))->y(), kRowHeight); // rows keep their own height

    // Small steps (rows half in sight at either edge), then jumps across the list.
    QScrollBar* bar = list->verticalScrollBar();
    for (int step = 0; step < 300; ++step) {
        bar->setValue(bar->value() + 13);
        settleList();
        ASSERT_LE(list->createdRowWidgets(), 2 * fit) << "at " << bar->value();
    }
    for (const int value : {bar->maximum(), bar->maximum() / 3, 0, bar->maximum() - 7}) {
        bar->setValue(value);
        settleList();
        ASSERT_LE(list->createdRowWidgets(), 2 * fit) << "at " << value;
    }
    list->setFocus();
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp}) {
        QTest::keyClick(list, key);
        settleList();
    }
    bar->setValue(bar->maximum() / 2);
    settleList();
    EXPECT_LE(list->createdRowWidgets(), 2 * fit);
    EXPECT_LE(list->builtIds().size(), 2 * fit);
    EXPECT_EQ(list->viewport()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size(),
              list->createdRowWidgets());
}

TEST_F(LongListTest, HeightsAreRememberedPerIdAndWidth)
{
    open(noteRows(&counters), notes(0, 3000));
    QScrollBar* bar = list->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    settleList();
    const QString middle = list->topId();
    list->scrollToId(QStringLiteral("n0"));
    settleList();

    // Back to rows measured before: nothing is laid out again.
    const int before = counters.measured;
    list->scrollToId(middle);
    settleList();
    EXPECT_EQ(counters.measured, before);

    // A new width measures anew; the old width's heights are still known.
    window.resize(320, window.height());
    settleList();
    EXPECT_GT(counters.measured, before);
    const int narrow = counters.measured;
    window.resize(480, window.height());
    settleList();
    EXPECT_EQ(counters.measured, narrow);

    // A changed row is measured again, with its new text.
    QWidget* row = list->rowWidget(middle);
    ASSERT_NE(row, nullptr);
    const int oneLine = row->height();
    const int index = model.rowOf(middle);
    QMListItem longer = model.item(index);
    longer.value = QVariant(kWords + QLatin1Char(' ') + kWords);
    model.update(longer);
    settleList();
    EXPECT_GT(counters.measured, narrow);
    EXPECT_GT(list->rowWidget(middle)->height(), oneLine);
}

TEST_F(LongListTest, TheKeyboardMovesTheCurrentRowAndKeepsItInSight)
{
    open(noteRows(&counters), notes(0, 2000));
    list->setFocus();
    const auto inSight = [&](const QString& id) {
        QWidget* row = list->rowWidget(id);
        return row && row->isVisible() && row->y() >= 0 &&
               row->y() + row->height() <= list->viewport()->height();
    };
    struct Step
    {
        Qt::Key key;
        std::function<bool(int before, int after)> moved;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Down, [](int before, int after) { return after == std::max(before + 1, 0); }},
        {Qt::Key_Down, [](int before, int after) { return after == before + 1; }},
        {Qt::Key_PageDown, [](int before, int after) { return after > before + 2; }},
        {Qt::Key_Up, [](int before, int after) { return after == before - 1; }},
        {Qt::Key_End, [](int, int after) { return after == 1999; }},
        {Qt::Key_PageUp, [](int before, int after) { return after < before - 2; }},
        {Qt::Key_Home, [](int, int after) { return after == 0; }},
    };
    int row = model.rowOf(list->currentId()); // focus may have made the first row current
    for (const Step& step : steps) {
        QTest::keyClick(list, step.key);
        settleList();
        const int now = model.rowOf(list->currentId());
        EXPECT_TRUE(step.moved(row, now)) << "key " << step.key << ": " << row << " -> " << now;
        EXPECT_TRUE(inSight(list->currentId())) << "key " << step.key;
        EXPECT_EQ(list->selectedIds(), QStringList{list->currentId()});
        row = now;
    }
    int activated = -1;
    QObject::connect(list, &QAbstractItemView::activated, list,
                     [&](const QModelIndex& index) { activated = index.row(); });
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(activated, 0);
}

TEST_F(LongListTest, TheEndStaysInSightWhenNewRowsComeAndAGoneTopRowHandsOver)
{
    open(noteRows(&counters), notes(0, 400));
    list->setFollowsEnd(true);
    list->scrollToId(QStringLiteral("n399"), QAbstractItemView::PositionAtBottom);
    settleList();
    ASSERT_TRUE(list->isAtEnd());
    // A new row at the end is the only one bound: the rows still in sight keep their widgets.
    QWidget* above = list->rowWidget(QStringLiteral("n390"));
    const int bound = counters.bound;
    model.append(notes(400, 1));
    settleList();
    EXPECT_EQ(counters.bound, bound + 1);
    EXPECT_EQ(list->rowWidget(QStringLiteral("n390")), above);
    model.append(notes(401, 2));
    settleList();
    EXPECT_TRUE(list->isAtEnd());
    EXPECT_NE(list->rowWidget(QStringLiteral("n402")), nullptr);

    // Away from the end, new rows leave the view alone.
    list->scrollToId(QStringLiteral("n100"));
    settleList();
    model.append(notes(403, 3));
    settleList();
    EXPECT_EQ(list->topId(), QStringLiteral("n100"));

    // The top row goes: the next one takes its place.
    const int y = rowTop(QStringLiteral("n100"));
    model.remove(QStringLiteral("n100"));
    settleList();
    EXPECT_EQ(list->topId(), QStringLiteral("n101"));
    EXPECT_EQ(rowTop(QStringLiteral("n101")), y);
}

TEST_F(LongListTest, ClickingARowMakesItCurrent)
{
    open(noteRows(&counters), notes(0, 50));
    QWidget* row = list->rowWidget(QStringLiteral("n2"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(5, 5));
    settleList();
    EXPECT_EQ(list->currentId(), QStringLiteral("n2"));
    EXPECT_EQ(list->selectedIds(), QStringList{QStringLiteral("n2")});
    EXPECT_TRUE(list->hasFocus());
}

// The sheet: 10,000 rows of one to four lines, scrolled to the middle, a row chosen.
TEST(LongListShots, TenThousandRowsScrolledToTheMiddle)
{
    QMStyle style(QStyleFactory::create(QStringLiteral("Fusion"))); // the application's, on the bar alone
    for (const QSize size : {QSize(1280, 720), QSize(600, 900)}) {
        for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
            ThemeHost::instance().setBrightness(brightness);
            Counters counters;
            QMLongListModel model;
            model.setItems(notes(0, 10000));
            auto* list = new QMLongList(noteRows(&counters));
            list->setModel(&model);
            test::ShotPage page(list);
            page.setFixedSize(size);
            page.setPalette(activeTheme().palette()); // as the application's palette follows the theme
            list->verticalScrollBar()->setStyle(&style);
            page.show();
            settleList();
            list->scrollToId(QStringLiteral("n5000"), QAbstractItemView::PositionAtCenter);
            list->setFocus(Qt::TabFocusReason);
            list->setCurrentId(QStringLiteral("n5000"));
            settleList();
            ASSERT_NE(list->rowWidget(QStringLiteral("n5000")), nullptr);
            const QString path =
                QDir(test::shotsDir())
                    .filePath(QStringLiteral("long-list-%1x%2-%3.png")
                                                 .arg(size.width())
                                                 .arg(size.height())
                                                 .arg(QLatin1String(test::themeName(brightness))));
            ASSERT_TRUE(page.grab().save(path)) << path.toStdString();
            EXPECT_LT(list->createdRowWidgets(), 2 * size.height() / 40);
        }
    }
    ThemeHost::instance().setBrightness(Brightness::light);
}

} // namespace
} // namespace qm
