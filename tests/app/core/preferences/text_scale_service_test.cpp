// The two text scales: snapping stored values to the steps, moving between steps and what is
// written, and the scalers that apply a scale on top of another.
#include "app/core/preferences/text_scale_service.h"

#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"

#include "http_test_support.h"
#include "qt_printers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "box_settle.h"

namespace {

using qm::TextScaleService;
using qm::testing::finish;

class TextScaleServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default")); }
    void TearDown() override { qm::testing::settleBox(*box); }

    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
};

TEST(TextScaleStepsTest, NearestStepKeepsTheSmallerStepOnATie)
{
    struct Case
    {
        double value;
        double expected;
    };
    const Case cases[] = {
        {1.0, 1.0},
        {1.15, 1.15},
        {1.3, 1.3},
        {1.5, 1.5},
        {1.22, 1.15},
        {1.39, 1.3},
        {1.41, 1.5},
        {1.075, 1.0},
        {0.5, 1.0},
        {3.0, 1.5},
        {-2.0, 1.0},
        {1.4, 1.3},
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TextScaleService::nearestStep(c.value), c.expected);
    }
}

TEST_F(TextScaleServiceTest, LoadsStoredNumbersSnappedAndIgnoresOtherValues)
{
    struct Case
    {
        QJsonValue question;
        QJsonValue app;
        double expectedQuestion;
        double expectedApp;
    };
    const Case cases[] = {
        {QJsonValue(1.39), QJsonValue(1.41), 1.3, 1.5},
        {QJsonValue(1.075), QJsonValue(1.22), 1.0, 1.15},
        {QJsonValue(QStringLiteral("1.3")), QJsonValue(true), 1.0, 1.0},
         {QJsonValue(QJsonValue::Undefined), QJsonValue(2), 1.0, 1.5},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedQuestion);
        if (c.question.isUndefined())
            box->remove(TextScaleService::questionKey);
        else
            box->put(TextScaleService::questionKey, c.question);
        box->put(TextScaleService::appKey, c.app);
        qm::ServiceRegistry registry;
        auto scales = registry.put(std::make_shared<TextScaleService>(*box), {}, true); // loads on init
        EXPECT_EQ(scales->questionScale().peek(), c.expectedQuestion);
        EXPECT_EQ(scales->appScale().peek(), c.expectedApp);
    }
}

TEST_F(TextScaleServiceTest, StepsMoveWithinTheFourScalesAndWriteEachMove)
{
    TextScaleService scales(*box);
    scales.load();
    EXPECT_EQ(scales.stepIndex(), 0);
    EXPECT_EQ(scales.label(), QStringLiteral("Default"));
    EXPECT_FALSE(scales.canDecrease());
    EXPECT_TRUE(scales.canIncrease());

    scales.decrease(); // past the lower end: nothing
    EXPECT_EQ(scales.questionScale().peek(), 1.0);
    EXPECT_FALSE(box->contains(TextScaleService::questionKey));

    const QString labels[] = {QStringLiteral("Large"), QStringLiteral("Larger"), QStringLiteral("Largest")};
    const double values[] = {1.15, 1.3, 1.5};
    for (int i = 0; i < 3; ++i) {
        scales.increase();
        EXPECT_EQ(scales.questionScale().peek(), values[i]);
        EXPECT_EQ(scales.stepIndex(), i + 1);
        EXPECT_EQ(scales.label(), labels[i]);
        EXPECT_EQ(box->get(TextScaleService::questionKey).toDouble(), values[i]);
    }
    EXPECT_FALSE(scales.canIncrease());
    EXPECT_TRUE(scales.canDecrease());

    // At the top: increase changes nothing and writes nothing.
    box->remove(TextScaleService::questionKey);
    int notified = 0;
    auto stop = scales.questionScale().subscribeChanges([&] { ++notified; });
    scales.increase();
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(scales.questionScale().peek(), 1.5);
    EXPECT_FALSE(box->contains(TextScaleService::questionKey));
    stop();

    // The application scale is separate.
    EXPECT_EQ(scales.appScale().peek(), 1.0);
    scales.increaseApp();
    scales.increaseApp();
    EXPECT_EQ(scales.appLabel(), QStringLiteral("Larger"));
    EXPECT_EQ(box->get(TextScaleService::appKey).toDouble(), 1.3);
    scales.decreaseApp();
    EXPECT_EQ(scales.appScale().peek(), 1.15);
    EXPECT_EQ(scales.questionScale().peek(), 1.5);

    // The unawaited writes reach the file.
    finish(box->flush());
    auto reopened = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
    TextScaleService restarted(*reopened);
    restarted.load();
    EXPECT_EQ(restarted.questionScale().peek(), 1.0);
    EXPECT_EQ(restarted.appScale().peek(), 1.15);
    EXPECT_TRUE(restarted.canDecreaseApp());
    EXPECT_TRUE(restarted.canIncreaseApp());
}

TEST(TextScalerTest, ScalerOnPassesTheBaseThroughAtOneAndChainsOtherwise)
{
    auto device = std::make_shared<const qm::LinearTextScaler>(1.2);
    EXPECT_EQ(TextScaleService::scalerOn(device, 1.0), device);

    auto chained = TextScaleService::scalerOn(device, 1.3);
    ASSERT_NE(chained, device);
    EXPECT_NEAR(chained->textScaleFactor(), 1.56, 1e-12);
    EXPECT_NEAR(chained->scale(10.0), 15.6, 1e-12);

    // Equal when both are chained over equal scalers with equal factors.
    EXPECT_TRUE(*chained ==
                *TextScaleService::scalerOn(std::make_shared<const qm::LinearTextScaler>(1.2), 1.3));
    EXPECT_FALSE(*chained == *TextScaleService::scalerOn(device, 1.15));
    EXPECT_FALSE(*chained ==
                 *TextScaleService::scalerOn(std::make_shared<const qm::LinearTextScaler>(1.0), 1.3));
    EXPECT_FALSE(*chained == qm::LinearTextScaler(1.56));

    // Clamping bounds the inner scaler and keeps the extra factor.
    auto clamped = chained->clamp(1.0, 1.1);
    EXPECT_NEAR(clamped->textScaleFactor(), 1.1 * 1.3, 1e-12);
    EXPECT_TRUE(*clamped ==
                *TextScaleService::scalerOn(std::make_shared<const qm::LinearTextScaler>(1.1), 1.3));
    EXPECT_EQ(qm::LinearTextScaler::noScaling()->textScaleFactor(), 1.0);
}

} // namespace
