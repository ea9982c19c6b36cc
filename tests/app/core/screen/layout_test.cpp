#include "app/core/screen/layout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace qm::layout;
using qm::Space;

TEST(LayoutTest, ColumnsAndRowsNestWithNamedSpacingAndMargins)
{
    QWidget page;
    auto* title = new QLabel(QStringLiteral("Title"));
    auto* left = new QPushButton(QStringLiteral("Left"));
    auto* right = new QPushButton(QStringLiteral("Right"));
    auto* body = new QLabel(QStringLiteral("Body"));
    QBoxLayout* column =
        Column{
            title,
            Row{left, Stretch{}, right}.spacing(Space::xs),
            Gap{Space::xl},
            Grow{body, 2},
        }
            .spacing(Space::m)
            .margins(Space::l, Space::s)
            .attachTo(&page);

    ASSERT_EQ(page.layout(), column);
    EXPECT_EQ(column->direction(), QBoxLayout::TopToBottom);
    EXPECT_EQ(column->spacing(), 12);
    EXPECT_EQ(column->contentsMargins(), QMargins(16, 8, 16, 8));
    ASSERT_EQ(column->count(), 4);
    EXPECT_EQ(column->itemAt(0)->widget(), title);
    EXPECT_EQ(title->parentWidget(), &page);

    auto* row = qobject_cast<QBoxLayout*>(column->itemAt(1)->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->direction(), QBoxLayout::LeftToRight);
    EXPECT_EQ(row->spacing(), 4);
    ASSERT_EQ(row->count(), 3);
    EXPECT_NE(row->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(row->stretch(1), 1);

    QSpacerItem* gap = column->itemAt(2)->spacerItem();
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->sizeHint().height(), 24);
    EXPECT_EQ(column->stretch(3), 2);
}

TEST(LayoutTest, FormsPairLabelsWithTheirFields)
{
    auto* email = new QLineEdit;
    auto* note = new QLabel(QStringLiteral("All fields are needed."));
    QWidget* form = Form{{QStringLiteral("E-mail"), email}, {note}}.spacing(Space::l, Space::xs).widget();
    auto* layout = qobject_cast<QFormLayout*>(form->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->rowCount(), 2);
    EXPECT_EQ(layout->horizontalSpacing(), 16);
    EXPECT_EQ(layout->verticalSpacing(), 4);
    auto* label = qobject_cast<QLabel*>(layout->itemAt(0, QFormLayout::LabelRole)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("E-mail"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->buddy(), email);
    EXPECT_EQ(layout->itemAt(1, QFormLayout::SpanningRole)->widget(), note);
    delete form;
}

TEST(LayoutTest, AttachingToAWidgetWithALayoutIsRefused)
{
    QWidget page;
    Column{}.attachTo(&page);
    EXPECT_THROW(Row{}.attachTo(&page), std::logic_error);
    EXPECT_THROW(Column{}.attachTo(nullptr), std::invalid_argument);
}

TEST(LayoutTest, AlignPlacesAnItem)
{
    QWidget page;
    auto* badge = new QLabel(QStringLiteral("3"));
    QBoxLayout* row = Row{Align{badge, Qt::AlignTop}}.attachTo(&page);
    EXPECT_EQ(row->itemAt(0)->alignment(), Qt::AlignTop);
}

// A wrapped label placed at an alignment takes no more than its own width: its height is the
// height of the lines it wraps into there, not at the column's width, so none is cut off.
TEST(LayoutTest, AWrappedLabelPlacedAtAnAlignmentKeepsEveryLine)
{
    const QString text =
        QStringLiteral("Nobody has answered yet. When the first student hands in, the answers "
                                        "show here, the newest first, each with its score.");
    for (const Qt::Alignment alignment : {Qt::Alignment(Qt::AlignHCenter), Qt::Alignment(Qt::AlignLeft)}) {
        for (const int width : {1280, 600, 200}) {
            SCOPED_TRACE(width);
            SCOPED_TRACE(int(alignment));
            QWidget page;
            auto* message = new QLabel(text);
            message->setWordWrap(true);
            auto* after = new QLabel(QStringLiteral("Under it"));
            Column{Align{message, alignment}, after, Stretch{}}.attachTo(&page);
            page.resize(width, 600);
            page.show();
            QApplication::processEvents();
            const QRect room = message->contentsRect();
            const QRect drawn = QFontMetrics(message->font())
                                    .boundingRect(QRect(room.left(), room.top(), room.width(), 100000),
                                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            ASSERT_GE(drawn.height(), 2 * QFontMetrics(message->font()).lineSpacing()) << "two lines or more";
            EXPECT_LE(drawn.bottom(), room.bottom())
                << "the last line is inside the label, " << message->width() << "x" << message->height();
            EXPECT_GE(after->y(), message->geometry().bottom()) << "the next item is under the text";
        }
    }
}

} // namespace
