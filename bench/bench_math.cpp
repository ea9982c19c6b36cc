// Layout of typical school formulas with the native TeX engine: the median time of one layout
// over the set (target <= 100 us per formula), and the set laid out and painted into an image.
#include "bench_figures.h"
#include "math_formulas.h"
#include "platform/math/math_formula.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using qm::math::MathFormula;
using qm::math::MathStyle;
using qm::math::testing::kSheetFormulas;

constexpr qreal kPixelSize = 16;
constexpr int kSamplesPerFormula = 200;
constexpr double kTargetMicroseconds = 100;

// The first 30 formulas of the sheet: one of every kind a paper uses.
constexpr int kSetSize = 30;

void BM_LayoutSet(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < kSetSize; ++i) {
            const MathFormula f =
                MathFormula::layout(QString::fromUtf8(kSheetFormulas[i]),
                                    i % 2 ? MathStyle::Display : MathStyle::Text, kPixelSize);
            benchmark::DoNotOptimize(f.width());
        }
    }
    state.SetItemsProcessed(state.iterations() * kSetSize);
}
BENCHMARK(BM_LayoutSet)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndPaintSet(benchmark::State& state)
{
    QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        qreal y = 20;
        for (int i = 0; i < kSetSize; ++i) {
            const MathFormula f =
                MathFormula::layout(QString::fromUtf8(kSheetFormulas[i]),
                                    i % 2 ? MathStyle::Display : MathStyle::Text, kPixelSize);
            y += f.ascent();
            f.paint(&p, QPointF(20 + (i % 3) * 400, y), Qt::black);
            if (i % 3 == 2) y += f.descent() + 8;
            if (y > 700) y = 20;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSetSize);
}
BENCHMARK(BM_LayoutAndPaintSet)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;

    // Each formula's median layout time over many runs after a warm-up; the figure is the median
    // over the formulas, its spread the quickest and slowest formula.
    qm::bench::Samples perFormula;
    for (int i = 0; i < kSetSize; ++i) {
        const QString tex = QString::fromUtf8(kSheetFormulas[i]);
        for (const MathStyle style : {MathStyle::Text, MathStyle::Display}) {
            const qm::bench::Samples ms = qm::bench::timesMs(kSamplesPerFormula, [&] {
                benchmark::DoNotOptimize(MathFormula::layout(tex, style, kPixelSize).width());
            });
            perFormula.add(ms.median() * 1000.0);
        }
    }
    std::printf("math layout: %d formulas in text and display style\n", kSetSize);
    qm::bench::reportAtMost("math layout per formula", perFormula, kTargetMicroseconds, " us", 1);
    return qm::bench::summary();
}
