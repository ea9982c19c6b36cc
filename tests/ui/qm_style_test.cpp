// The kit's style: its scroll bar has no arrow buttons, a handle as long as the share in view
// (never shorter than the least length) placed by the position, and the pages either side of it.
#include "theme/qm_style.h"

#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

namespace qm {
namespace {

QStyleOptionSlider barOption(Qt::Orientation orientation, int minimum, int maximum, int page, int position,
                             int length)
{
    QStyleOptionSlider o;
    o.orientation = orientation;
    o.minimum = minimum;
    o.maximum = maximum;
    o.pageStep = page;
    o.sliderPosition = position;
    o.sliderValue = position;
    o.direction = Qt::LeftToRight;
    o.rect = orientation == Qt::Vertical ? QRect(0, 0, QMStyle::kScrollBarExtent, length)
                                         : QRect(0, 0, length, QMStyle::kScrollBarExtent);
    o.subControls = QStyle::SC_All;
    return o;
}

TEST(QMStyleScrollBar, TheHandleFollowsTheShareInViewAndThePosition)
{
    QMStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    const struct
    {
        Qt::Orientation orientation;
        int minimum, maximum, page, position, length;
        int handleStart, handleLength;
    } rows[] = {
        // Half the content in view: half the bar, in the middle at the middle.
        {Qt::Vertical, 0, 100, 100, 0, 400, 0, 200},
        {Qt::Vertical, 0, 100, 100, 50, 400, 100, 200},
        {Qt::Vertical, 0, 100, 100, 100, 400, 200, 200},
        // A long list: the least length, at the very end at the end.
        {Qt::Vertical, 0, 9900, 100, 0, 300, 0, QMStyle::kHandleLeast},
        {Qt::Vertical, 0, 9900, 100, 9900, 300, 300 - QMStyle::kHandleLeast, QMStyle::kHandleLeast},
        // Nothing to scroll: the handle fills the bar.
        {Qt::Vertical, 0, 0, 10, 0, 300, 0, 300},
        // A bar shorter than the least length: the handle is the bar.
        {Qt::Vertical, 0, 1000, 10, 0, 20, 0, 20},
        // Across.
        {Qt::Horizontal, 0, 300, 100, 150, 400, 150, 100},
    };
    for (const auto& row : rows) {
        const QStyleOptionSlider o =
            barOption(row.orientation, row.minimum, row.maximum, row.page, row.position, row.length);
        const QRect handle = style.subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider);
        const bool vertical = row.orientation == Qt::Vertical;
        const int start = vertical ? handle.top() : handle.left();
        const int length = vertical ? handle.height() : handle.width();
        const int across = vertical ? handle.width() : handle.height();
        SCOPED_TRACE(testing::Message()
                     << row.maximum << "/" << row.page << " at " << row.position << " on " << row.length);
        EXPECT_EQ(start, row.handleStart);
        EXPECT_EQ(length, row.handleLength);
        EXPECT_EQ(across, QMStyle::kScrollBarExtent);
    }
}

TEST(QMStyleScrollBar, NoArrowButtonsAndThePagesMeetTheHandle)
{
    QMStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyleOptionSlider o = barOption(Qt::Vertical, 0, 300, 100, 150, 400);
    for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine,
                                     QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast})
        EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &o, arrow).isEmpty()) << int(arrow);
    const QRect handle = style.subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider);
    const QRect above = style.subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSubPage);
    const QRect below = style.subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarAddPage);
    EXPECT_EQ(above, QRect(0, 0, QMStyle::kScrollBarExtent, handle.top()));
    EXPECT_EQ(below.top(), handle.bottom() + 1);
    EXPECT_EQ(below.bottom(), 399);
    // A press lands on what is drawn there.
    EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_ScrollBar, &o, handle.center()),
              QStyle::SC_ScrollBarSlider);
    EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_ScrollBar, &o, QPoint(4, 2)),
              QStyle::SC_ScrollBarSubPage);
    EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_ScrollBar, &o, QPoint(4, 398)),
              QStyle::SC_ScrollBarAddPage);
}

TEST(QMStyleScrollBar, ABarIsThinAndRepaintsUnderThePointer)
{
    QMStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    EXPECT_EQ(bar.sizeHint().width(), QMStyle::kScrollBarExtent);
    EXPECT_TRUE(bar.testAttribute(Qt::WA_Hover));
}

} // namespace
} // namespace qm
