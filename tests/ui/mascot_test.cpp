// The mascot: its pose table, its motion at chosen moments, the stage's life (replays,
// cross-fades, blinks, the skip of the dance) and drawing with a layer missing.
#include "avatar/asset_images.h"
#include "mascot/mascot_choreography.h"
#include "mascot/mascot_pose.h"
#include "mascot/mascot_widget.h"
#include "mascot/reduced_motion.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qm {
namespace {

struct StillMotion
{
    StillMotion(std::optional<bool> answer) { setPlatformReducedMotion(answer); }
    ~StillMotion() { setPlatformReducedMotion(std::nullopt); }
};

std::optional<MascotPlace> placeIn(const MascotFrame& frame, const QString& layer)
{
    for (const auto& [name, place] : frame.layers)
        if (name == layer) return place;
    return std::nullopt;
}

QStringList namesOf(const MascotFrame& frame)
{
    QStringList names;
    for (const auto& entry : frame.layers)
        names << entry.first;
    return names;
}

QImage render(MascotWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

TEST(MascotPoses, EveryPoseNamesDrawnLayersAndItsAnnouncement)
{
    struct Row
    {
        MascotPose pose;
        const char* top; // the layer drawn last
        std::optional<int> lengthMs;
        bool live;
    };
    const Row rows[] = {
        {MascotPose::serve, "serve", 500, false},
        {MascotPose::thinking, "glasses-up", std::nullopt, false},
        {MascotPose::correct, "thumb", 700, true},
        {MascotPose::wrong, "point", 800, true},
        {MascotPose::streak, "sparkle", 900, true},
        {MascotPose::comeback, "fist", 800, true},
        {MascotPose::perfect, "cheer", 2000, true},
        {MascotPose::lowScore, "serve", 1500, true},
        {MascotPose::sessionEnd, "lowered", 600, true},
    };
    for (const Row& row : rows) {
        const MascotPoseInfo& info = mascotPoseInfo(row.pose);
        SCOPED_TRACE(info.name.toStdString());
        EXPECT_EQ(info.cast.mid(0, 3), (QStringList{"body", "head", "hair"}));
        EXPECT_EQ(info.cast.back(), QLatin1String(row.top));
        EXPECT_LE(info.cast.size(), 7);
        EXPECT_EQ(info.length ? std::optional<int>(int(info.length->count())) : std::nullopt, row.lengthMs);
        EXPECT_EQ(info.liveRegion, row.live);
        EXPECT_TRUE(info.label.startsWith(QLatin1String("Vasker ")));
        for (const QString& layer : info.cast)
            EXPECT_TRUE(MascotLayers::names().contains(layer)) << layer.toStdString();
    }
    EXPECT_EQ(mascotPoseInfo(MascotPose::wrong).label,
              QStringLiteral("Vasker says oh, and points to the explanation"));
    EXPECT_EQ(mascotCast(MascotPose::thinking, true),
              (QStringList{"body", "head", "hair", "face-blink", "glasses-up"}));
}

TEST(MascotPoses, EveryLayerIsInTheAssetBundle)
{
    ASSERT_EQ(MascotLayers::names().size(), 20);
    for (const QString& layer : MascotLayers::names()) {
        const QString path = MascotLayers::path(layer);
        EXPECT_TRUE(path.startsWith(QLatin1String("assets/mascot/")) && path.endsWith(QLatin1String(".png")));
        const QImage image = AssetImages::image(path);
        EXPECT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.width(), image.height()) << path.toStdString();
        EXPECT_TRUE(image.hasAlphaChannel()) << path.toStdString();
    }
}

TEST(MascotMotion, LayersSitWhereThePoseSaysAtChosenMoments)
{
    struct Row
    {
        MascotPose pose;
        const char* layer;
        double t;
        MascotPlace expected;
    };
    const Row rows[] = {
        {MascotPose::serve, "serve", 0, {.dx = 32, .opacity = 0}},
        {MascotPose::serve, "serve", 0.15, {.opacity = 0.5}}, // the slide is checked below
        {MascotPose::serve, "serve", 1, {.dx = 0, .opacity = 1}},
        {MascotPose::serve, "body", 0.5, {}},
        {MascotPose::correct, "head", 0.25, {.dy = 2.5}},
        {MascotPose::correct, "glasses-up", 0.5, {.dy = 0}},
        {MascotPose::correct, "body", 0.25, {}},
        {MascotPose::correct, "thumb", 0, {.scale = 0.5, .opacity = 0, .pivot = {0.65, 0.8}}},
        {MascotPose::correct, "thumb", 1, {.scale = 1, .opacity = 1, .pivot = {0.65, 0.8}}},
        {MascotPose::wrong, "face-oh", 0.175, {.dy = -2}},
        {MascotPose::wrong, "face-oh", 0.35, {.dy = 0}},
        {MascotPose::wrong, "point", 0.35, {.dx = 8, .dy = -6, .opacity = 0}},
        {MascotPose::wrong, "point", 0.8, {.dx = 0, .dy = 0, .opacity = 1}},
        {MascotPose::streak, "glasses-up", 0.15, {.opacity = 0.5}},
        {MascotPose::streak, "sunglasses", 0.1, {.dy = -24, .opacity = 0}},
        {MascotPose::streak, "sunglasses", 0.65, {.dy = 0, .opacity = 1}},
        {MascotPose::streak, "sparkle", 0.55, {.opacity = 0}},
        {MascotPose::streak, "sparkle", 1, {.opacity = 1}},
        {MascotPose::comeback, "fist", 0.25, {.dy = -7 * 0.9, .opacity = 1}},
        {MascotPose::comeback, "fist", 0.75, {.dy = -7 * 0.7, .opacity = 1}},
        {MascotPose::perfect, "cheer", 1.0 / 16, {.rotation = 0.05, .pivot = {0, 1}}},
        {MascotPose::perfect, "sparkle", 0.125, {.opacity = 0.5}},
        {MascotPose::lowScore, "hair", 0.275, {.rotation = 0.05, .pivot = {0, 0.6}}},
        {MascotPose::lowScore, "chest", 0.05, {.opacity = 0.5}},
        {MascotPose::lowScore, "chest", 0.5, {.opacity = 0.5}},
        {MascotPose::lowScore, "chest", 0.6, {.opacity = 0}},
        {MascotPose::lowScore, "serve", 0.5, {.dx = 28, .opacity = 0}},
        {MascotPose::lowScore, "serve", 1, {.dx = 0, .opacity = 1}},
        {MascotPose::sessionEnd, "lowered", 0, {.dy = -10, .opacity = 0}},
        {MascotPose::sessionEnd, "lowered", 1, {.dy = 0, .opacity = 1}},
    };
    for (const Row& row : rows) {
        const MascotPlace p = mascotPlace(row.pose, QLatin1String(row.layer), row.t);
        SCOPED_TRACE(mascotPoseInfo(row.pose).name.toStdString() + " " + row.layer + " at " +
                     std::to_string(row.t));
        if (row.pose != MascotPose::serve || row.t != 0.15) {
            EXPECT_NEAR(p.dx, row.expected.dx, 1e-3);
        }
        EXPECT_NEAR(p.dy, row.expected.dy, 1e-3);
        EXPECT_NEAR(p.rotation, row.expected.rotation, 1e-3);
        EXPECT_NEAR(p.scale, row.expected.scale, 1e-3);
        EXPECT_NEAR(p.opacity, row.expected.opacity, 1e-3);
        EXPECT_EQ(p.pivot, row.expected.pivot);
    }
    // The card overshoots on its way in: the ease-out-back curve passes beyond its end.
    EXPECT_LT(mascotPlace(MascotPose::serve, QStringLiteral("serve"), 0.8).dx, 0);
}

TEST(MascotMotion, FramesLeaveOutInvisibleLayersAndOnlyPerfectDances)
{
    EXPECT_FALSE(namesOf(mascotFrame(MascotPose::streak, 0.3, false)).contains(QStringLiteral("sparkle")));
    EXPECT_TRUE(namesOf(mascotFrame(MascotPose::streak, 0.9, false)).contains(QStringLiteral("sparkle")));
    EXPECT_FALSE(namesOf(mascotFrame(MascotPose::streak, 1, false)).contains(QStringLiteral("glasses-up")));
    EXPECT_FALSE(namesOf(mascotFrame(MascotPose::lowScore, 1, false)).contains(QStringLiteral("chest")));

    const MascotFrame dancing = mascotFrame(MascotPose::perfect, 0.125, false);
    EXPECT_NEAR(dancing.turn, 0.06, 1e-9);
    EXPECT_NEAR(dancing.rise, 5, 1e-9);
    const MascotFrame done = mascotFrame(MascotPose::perfect, 1, false);
    EXPECT_EQ(done.turn, 0);
    EXPECT_EQ(done.rise, 0);
    for (MascotPose pose : allMascotPoses) {
        if (pose == MascotPose::perfect) continue;
        const MascotFrame frame = mascotFrame(pose, 0.125, false);
        EXPECT_EQ(frame.turn, 0);
        EXPECT_EQ(frame.rise, 0);
    }
}

TEST(MascotWidgetTest, ReducedMotionShowsTheFinalFrameAtOnce)
{
    MascotWidget widget(MascotPose::perfect, 120);
    widget.setStill(true);
    widget.setCue(1);
    widget.finishFade();
    EXPECT_TRUE(widget.reducedMotion());
    EXPECT_EQ(widget.motion(), 1);
    EXPECT_FALSE(widget.motionRunning());
    EXPECT_FALSE(widget.skipTargetActive());
    const MascotFrame frame = widget.currentFrame();
    EXPECT_EQ(frame.turn, 0);
    EXPECT_EQ(placeIn(frame, QStringLiteral("cheer")).value_or(MascotPlace{.opacity = 0}).opacity, 1);
    EXPECT_EQ(placeIn(frame, QStringLiteral("sparkle")).value_or(MascotPlace{.opacity = 0}).opacity, 1);
}

TEST(MascotWidgetTest, StillFollowsThePlatformUnlessTheWidgetChooses)
{
    {
        StillMotion platform(std::nullopt);
        EXPECT_FALSE(MascotWidget(MascotPose::serve).reducedMotion());
    }
    {
        StillMotion platform(true);
        MascotWidget widget(MascotPose::serve);
        EXPECT_TRUE(widget.reducedMotion());
        EXPECT_EQ(widget.motion(), 1);
        widget.setStill(false);
        EXPECT_FALSE(widget.reducedMotion());
    }
}

TEST(MascotWidgetTest, AFigureFollowingThePlatformSettlesWhenReducedMotionComes)
{
    StillMotion platform(false);
    MascotWidget dancing(MascotPose::perfect, 120);
    MascotWidget thinking(MascotPose::thinking, 120);
    MascotWidget own(MascotPose::perfect, 120);
    own.setStill(false);
    own.setCue(1);
    own.finishFade();
    ASSERT_TRUE(dancing.motionRunning());
    ASSERT_TRUE(own.motionRunning());
    thinking.blinkNow();
    ASSERT_TRUE(thinking.blinking());

    // The desktop's answer turns to fewer animations while the figures are shown.
    setPlatformReducedMotion(true);
    EXPECT_FALSE(dancing.motionRunning());
    EXPECT_EQ(dancing.motion(), 1);
    EXPECT_FALSE(dancing.skipTargetActive());
    EXPECT_EQ(dancing.currentFrame().turn, 0);
    EXPECT_FALSE(thinking.blinking());
    thinking.blinkNow();
    EXPECT_FALSE(thinking.blinking());
    EXPECT_TRUE(own.motionRunning()); // its own choice stands

    // Back to full motion: thinking blinks again; the finished dance stays finished.
    setPlatformReducedMotion(false);
    thinking.blinkNow();
    EXPECT_TRUE(thinking.blinking());
    EXPECT_FALSE(dancing.motionRunning());
}

TEST(MascotWidgetTest, AssistiveTechnologySeesOneNamedImage)
{
    StillMotion platform(true);
    QWidget page;
    auto* mascot = new MascotWidget(MascotPose::serve, 120, &page);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(mascot);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::Graphic);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Vasker holds out a card"));
    EXPECT_EQ(node->childCount(), 0);
    EXPECT_EQ(node->parent()->object(), &page);
    EXPECT_FALSE(mascot->liveRegion());

    mascot->setPose(MascotPose::wrong);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(mascot)->text(QAccessible::Name),
              QStringLiteral("Vasker says oh, and points to the explanation"));
    EXPECT_TRUE(mascot->liveRegion());
}

// A parent that records the presses that reach it.
class PressRecorder : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(MascotWidgetTest, APressSkipsTheDanceOnlyWhileItRunsAndReachesWhatIsBelow)
{
    StillMotion platform(false);
    PressRecorder below;
    auto* widget = new MascotWidget(MascotPose::perfect, 120, &below);
    ASSERT_TRUE(widget->motionRunning());
    ASSERT_TRUE(widget->skipTargetActive());
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(widget->motion(), 1);
    EXPECT_FALSE(widget->motionRunning());
    EXPECT_EQ(below.presses, 1);

    // Afterwards a press changes nothing.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(widget->motion(), 1);
    EXPECT_FALSE(widget->skipTargetActive());
    EXPECT_EQ(below.presses, 2);

    // Other poses are never skipped.
    widget->setPose(MascotPose::wrong);
    ASSERT_TRUE(widget->motionRunning());
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_TRUE(widget->motionRunning());
}

TEST(MascotWidgetTest, ThinkingBlinksAndItsTimersLeaveWithItsStage)
{
    StillMotion platform(false);
    MascotWidget widget(MascotPose::thinking, 120);
    EXPECT_FALSE(widget.motionRunning());
    EXPECT_EQ(widget.motion(), 1);
    auto blinkTimers = [&] {
        int active = 0;
        for (QTimer* timer : widget.findChildren<QTimer*>(QStringLiteral("mascot-blink-timer")))
            if (timer->isActive()) ++active;
        return active;
    };
    EXPECT_EQ(blinkTimers(), 1);
    EXPECT_EQ(widget.findChild<QTimer*>(QStringLiteral("mascot-blink-timer"))->interval(),
                                        MascotWidget::blinkEveryMs);

    widget.blinkNow();
    EXPECT_TRUE(widget.blinking());
    EXPECT_TRUE(namesOf(widget.currentFrame()).contains(QStringLiteral("face-blink")));
    EXPECT_FALSE(namesOf(widget.currentFrame()).contains(QStringLiteral("face-calm")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !widget.blinking(); }, 2000));
    EXPECT_TRUE(namesOf(widget.currentFrame()).contains(QStringLiteral("face-calm")));

    widget.setPose(MascotPose::correct);
    EXPECT_EQ(widget.stageCount(), 2);
    widget.finishFade();
    EXPECT_EQ(widget.stageCount(), 1);
    EXPECT_EQ(blinkTimers(), 0);
    EXPECT_TRUE(widget.findChildren<QTimer*>(QStringLiteral("mascot-blink-timer")).isEmpty());

    // Still thinking never blinks.
    MascotWidget still(MascotPose::thinking, 120);
    still.setStill(true);
    still.setCue(1);
    still.finishFade();
    still.blinkNow();
    EXPECT_FALSE(still.blinking());
}

TEST(MascotWidgetTest, ANewCueReplaysThePoseThroughACrossFade)
{
    StillMotion platform(false);
    MascotWidget widget(MascotPose::correct, 120);
    widget.seekMotion(1);
    widget.setCue(1);
    EXPECT_EQ(widget.stageCount(), 2);
    EXPECT_LT(widget.motion(), 0.5);
    EXPECT_TRUE(widget.motionRunning());
    widget.finishFade();
    EXPECT_EQ(widget.stageCount(), 1);

    // The same pose and cue at another size keeps the stage and its progress.
    widget.seekMotion(0.7);
    widget.setFigureSize(64);
    EXPECT_EQ(widget.stageCount(), 1);
    EXPECT_DOUBLE_EQ(widget.motion(), 0.7);
    EXPECT_EQ(widget.sizeHint(), QSize(64, 64));
}

TEST(MascotWidgetTest, AMissingLayerLeavesTheRestOfTheFigure)
{
    StillMotion platform(true);
    const int size = 200;
    MascotWidget full(MascotPose::thinking, size);
    const QImage whole = render(full);

    AssetImages::setLookupForTesting([](const QString& path) {
        return path.endsWith(QLatin1String("/hair.png")) ? QImage() : AssetImages::fromBundle(path);
    });
    MascotWidget missing(MascotPose::thinking, size);
    const QImage partial = render(missing);
    AssetImages::setLookupForTesting({});

    // The shirt (low in the square) is drawn alike; the top of the head has no hair.
    const QPoint shirt(size / 2, int(size * 0.9));
    const QPoint hairTop(size / 2, int(size * 0.17));
    EXPECT_EQ(partial.pixel(shirt), whole.pixel(shirt));
    EXPECT_NE(partial.pixel(hairTop), whole.pixel(hairTop));
    // The backdrop is drawn either way.
    const QPoint backdrop(int(size * 0.1), int(size * 0.55));
    EXPECT_EQ(partial.pixel(backdrop), whole.pixel(backdrop));
}

} // namespace
} // namespace qm
