#include "brand/cubic_curve.h"
#include "brand/quillmere_mark.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qm {
namespace {

QImage paintMark(const QSize& canvas, const QSize& box)
{
    QImage img(canvas, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    QuillmereMarkPainter().paint(p, QSizeF(box));
    return img;
}

QRect inkBounds(const QImage& img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) r |= QRect(x, y, 1, 1);
    return r;
}

TEST(QuillmereMark, OpticalSizesTakeTheLargerRowAtEachThreshold)
{
    const struct
    {
        double s;
        double stroke;
        double dot;
    } rows[] = {{200, 11.5, 6.5}, {180, 11.5, 6.5}, {179.9, 12, 6.8}, {120, 12, 6.8}, {100, 12.5, 7},
                {60, 12.5, 7},    {40, 13, 7.4},    {24, 14, 7.5},    {23.9, 16, 8}};
    for (const auto& r : rows) {
        const MarkWeights w = QuillmereMarkPainter::weightsFor(r.s);
        EXPECT_EQ(w.strokeWidth, r.stroke) << r.s;
        EXPECT_EQ(w.dotRadius, r.dot) << r.s;
    }
}

TEST(QuillmereMark, EmptyBoxPaintsNothingAndWideBoxUsesTheSmallerSide)
{
    EXPECT_TRUE(inkBounds(paintMark(QSize(40, 40), QSize(0, 40))).isNull());
    const QRect ink = inkBounds(paintMark(QSize(200, 100), QSize(200, 100)));
    ASSERT_FALSE(ink.isNull());
    // s = 100, anchored top-left: the ring (radius 30, stroke 12.5) and the dot, shifted 3 left.
    EXPECT_NEAR(ink.left(), 50 - 30 - 6.25 - 3, 1.5);
    EXPECT_NEAR(ink.top(), 50 - 30 - 6.25, 1.5);
    EXPECT_LT(ink.right(), 100);
    EXPECT_NEAR(ink.bottom(), 50 + 30 + 6.25, 1.5);
}

TEST(QuillmereMark, DrawingCurves)
{
    EXPECT_EQ(QuillmereMarkDraw::arcAt(0), 0);
    EXPECT_GT(QuillmereMarkDraw::arcAt(550), 0.3);
    EXPECT_EQ(QuillmereMarkDraw::arcAt(1100), 1);
    EXPECT_EQ(QuillmereMarkDraw::dotAt(850), 0);
    EXPECT_GT(QuillmereMarkDraw::dotAt(900), 0);
    double peak = 0;
    for (int ms = 850; ms <= 1350; ms += 10)
        peak = std::max(peak, QuillmereMarkDraw::dotAt(ms));
    EXPECT_GT(peak, 1.0); // swells past full size
    EXPECT_EQ(QuillmereMarkDraw::dotAt(1350), 1);

    QuillmereMarkDraw draw(96);
    draw.seek(QuillmereMarkDraw::durationMs);
    EXPECT_EQ(draw.arc(), 1);
    EXPECT_EQ(draw.dot(), 1);
}

TEST(QuillmereMark, Repainting)
{
    const QuillmereDrawPainter a(Qt::blue, 0.5, 0), b(Qt::blue, 0.5, 0), c(Qt::blue, 0.6, 0),
        d(Qt::blue, 0.5, 0.1);
    EXPECT_FALSE(b.shouldRepaint(a));
    EXPECT_TRUE(c.shouldRepaint(a));
    EXPECT_TRUE(d.shouldRepaint(a));
    EXPECT_FALSE(QuillmereMarkPainter().shouldRepaint(QuillmereMarkPainter()));
}

TEST(QuillmereMark, LoaderTurnsAboutTheRingCentre)
{
    EXPECT_EQ(QuillmereLoader::pivotFor(QSizeF(100, 100)), QPointF(47, 50));
    QuillmereLoader loader(40, QStringLiteral("Loading notifications"));
    EXPECT_EQ(loader.accessibleName(), QStringLiteral("Loading notifications"));
    EXPECT_EQ(loader.sizeHint(), QSize(40, 40));
}

TEST(CubicCurve, EndsAndOvershoot)
{
    const CubicCurve ease(0.65, 0, 0.35, 1);
    EXPECT_EQ(ease.transform(0), 0);
    EXPECT_EQ(ease.transform(1), 1);
    EXPECT_NEAR(ease.transform(0.5), 0.5, 0.01);
    const CubicCurve back(0.34, 1.56, 0.64, 1);
    EXPECT_GT(back.transform(0.6), 1.0);
}

} // namespace
} // namespace qm
