// The app-wide text scale: nothing changes without the service; every step multiplies the kit's
// and plain widgets' font sizes; the default step gives the surroundings back exactly.
#include "app/core/frame/app_text_scale.h"
#include "widgets/qm_label.h"

#include "frame_fixture.h"

#include <QLabel>

namespace qm::frametest {
namespace {

class AppTextScaleTest : public FrameTest
{};

TEST_F(AppTextScaleTest, WithoutTheServiceTheChildIsUnchanged)
{
    ThemeHost::instance().setTextScale(1.0);
    auto* plain = new QLabel(u"plain"_s);
    const QFont before = plain->font();
    AppTextScale scaled(plain, &registry);
    EXPECT_EQ(scaled.appliedFactor(), 1.0);
    EXPECT_EQ(ThemeHost::instance().textScale(), 1.0);
    EXPECT_EQ(plain->font().pointSizeF(), before.pointSizeF());
}

TEST_F(AppTextScaleTest, EachStepScalesKitAndPlainTextAndDefaultRestoresExactly)
{
    auto scales = withTextScale();
    QWidget surroundings;
    const qreal basePoints = surroundings.font().pointSizeF();
    auto* column = new QWidget;
    auto* plain = new QLabel(u"plain"_s, column);
    auto* kit = new QMLabel(
        u"kit"_s, [](const AppTheme& t) { return t.textTheme.bodyMedium; }, column);
    const qreal kitAtOne = kit->font().pointSizeF();
    auto* scaled = new AppTextScale(column, &registry, nullptr, &surroundings);

    for (double step : TextScaleService::steps) {
        scales->appScale().set(step);
        settle();
        SCOPED_TRACE(step);
        EXPECT_DOUBLE_EQ(scaled->appliedFactor(), step);
        EXPECT_DOUBLE_EQ(ThemeHost::instance().textScale(), step);
        EXPECT_NEAR(plain->font().pointSizeF(), basePoints * step, 1e-6);
        EXPECT_NEAR(kit->font().pointSizeF(), kitAtOne * step, 1e-6);
    }
    scales->appScale().set(1.0);
    settle();
    EXPECT_EQ(ThemeHost::instance().textScale(), 1.0);
    EXPECT_EQ(plain->font(), surroundings.font());
    EXPECT_EQ(kit->font().pointSizeF(), kitAtOne);
    EXPECT_FALSE(scaled->testAttribute(Qt::WA_SetFont)); // the surroundings' font, not a copy
}

TEST_F(AppTextScaleTest, ScaleComesOnTopOfTheBase)
{
    auto scales = withTextScale();
    AppTextScale scaled(new QWidget, &registry, std::make_shared<LinearTextScaler>(1.2));
    scales->appScale().set(1.3);
    settle();
    EXPECT_NEAR(scaled.appliedFactor(), 1.2 * 1.3, 1e-9);
    scales->appScale().set(1.0);
    settle();
    EXPECT_DOUBLE_EQ(scaled.appliedFactor(), 1.2); // the base unchanged
}

TEST_F(AppTextScaleTest, LeavingPutsTheHostScaleBack)
{
    auto scales = withTextScale();
    ThemeHost::instance().setTextScale(1.0);
    {
        AppTextScale scaled(new QWidget, &registry);
        scales->appScale().set(1.5);
        settle();
        EXPECT_EQ(ThemeHost::instance().textScale(), 1.5);
    }
    EXPECT_EQ(ThemeHost::instance().textScale(), 1.0);
}

} // namespace
} // namespace qm::frametest
