// Lays out and paints a question of 50 formulas (inline and display) through the markdown view,
// and the same question with every formula replaced by plain words, in one run; prints the
// ratio and the absolute time (targets: at most 3x the plain text, at most 5 ms), and the
// layout of one formula alone. The page is painted at its content's height (about 1,300 pixels
// here), not over the whole canvas (see layOutAndPaint). The two texts take turns, each sample a fresh view as a screen
// makes one; the times are the thread's processor time (all the work is on this thread). It also
// prints the build of the question's document alone (parsing and inline syntaxes into the text
// document, formulas laid out, nothing painted), for the same question and for one whose
// formulas stand in quotes, list items and table cells, and the inline syntaxes' pass alone.
#include "app/core/markdown/markdown_document.h"
#include "app/core/markdown/markdown_inline_syntaxes.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "bench_figures.h"
#include "platform/math/math_formula.h"
#include "platform/state/registry.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kFormulas = 50;
constexpr int kDisplayEvery = 5; // every fifth formula is display math
constexpr int kWidth = 720;
constexpr int kRuns = 41;

const char* const kInline[] = {
    "x^2 + y^2 = r^2", "\\frac{a}{b}",       "\\sqrt{b^2 - 4ac}", "\\sin\\theta",
    "v = u + at",      "\\alpha + \\beta",   "E = mc^2",          "F = ma",
    "\\log_{10} x",    "a_n = a_1 + (n-1)d",
};
const char* const kDisplay[] = {
    "x = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}",
    "\\sum_{k=1}^{n} k = \\frac{n(n+1)}{2}",
    "\\int_0^1 x^2\\,dx = \\frac{1}{3}",
    "\\left( \\frac{a}{b} \\right)^2 = \\frac{a^2}{b^2}",
};

QString question(bool withMath)
{
    QString text = QStringLiteral("A question with working shown step by step.\n\n");
    for (int i = 0; i < kFormulas; ++i) {
        const bool display = i % kDisplayEvery == kDisplayEvery - 1;
        if (display) {
            text += withMath ? QStringLiteral("\n\n$$%1$$\n\n").arg(QLatin1String(kDisplay[i % 4]))
                             : QStringLiteral("\n\nthe displayed working line number %1\n\n").arg(i);
        } else {
            text += QStringLiteral("Step %1 uses ").arg(i);
            text += withMath ? QStringLiteral("$%1$").arg(QLatin1String(kInline[i % 10]))
                             : QStringLiteral("a few plain words");
            text += QStringLiteral(" and then carries on with the reasoning. ");
        }
    }
    return text;
}

// The same formulas in the blocks a question's working is written in: quotes, list items and
// table cells, a display formula across the lines of a quote.
QString questionInBlocks()
{
    QString text = QStringLiteral("A question with working shown in quotes, lists and a table.\n\n");
    for (int i = 0; i < kFormulas; ++i) {
        switch (i % kDisplayEvery) {
        case 0:
            text += QStringLiteral("> Step %1 uses $%2$ and **carries on**.\n\n").arg(i).arg(
                QLatin1String(kInline[i % 10]));
            break;
        case 1:
            text +=
                QStringLiteral("- step %1: $%2$ then *more*\n\n").arg(i).arg(QLatin1String(kInline[i % 10]));
            break;
        case 2:
            text += QStringLiteral("| step | value |\n|---|---|\n| %1 | $%2$ |\n\n").arg(i).arg(
                QLatin1String(kInline[i % 10]));
            break;
        case 3:
            text += QStringLiteral("Step %1 uses $%2$ and then carries on.\n\n").arg(i).arg(
                QLatin1String(kInline[i % 10]));
            break;
        default:
            text += QStringLiteral("> $$\n> %1\n> $$\n\n").arg(QLatin1String(kDisplay[i % 4]));
            break;
        }
    }
    return text;
}

void buildDocument(const QString& text, const qm::MarkdownStyle& style)
{
    auto doc = qm::MarkdownDocument::build(text, std::nullopt, style);
    benchmark::DoNotOptimize(doc);
}

// As a screen shows it: the view in a column of the page's width, laid out by the column (which
// asks its size hint, then its height for the width it gives), then painted. The page is as tall
// as its content, as a scroll area sizes the page it holds, and painted whole: every formula is
// drawn. (It was once as tall as the 4,000-pixel canvas, so that 2,700 pixels of empty background
// below the content were filled as well, which no window does; that was 14 % of the time.)
void layOutAndPaint(const QString& text, QImage& canvas)
{
    qm::ServiceRegistry registry;
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new qm::MarkdownV1View(text, registry));
    column->addStretch(1);
    page.resize(kWidth, canvas.height());
    page.resize(kWidth, std::min(canvas.height(), column->totalHeightForWidth(kWidth)));
    QPainter p(&canvas);
    page.render(&p);
}

// The thread's processor time: the work is all on this thread.
double layOutAndPaintMs(const QString& text, QImage& canvas)
{
    const long long start = qm::bench::threadCpuNs();
    layOutAndPaint(text, canvas);
    return qm::bench::cpuMsSince(start);
}

void BM_QuestionWithMath(benchmark::State& state)
{
    const QString text = question(true);
    QImage canvas(kWidth, 4000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        layOutAndPaint(text, canvas);
}
BENCHMARK(BM_QuestionWithMath)->Unit(benchmark::kMillisecond);

void BM_QuestionPlainWords(benchmark::State& state)
{
    const QString text = question(false);
    QImage canvas(kWidth, 4000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        layOutAndPaint(text, canvas);
}
BENCHMARK(BM_QuestionPlainWords)->Unit(benchmark::kMillisecond);

void BM_QuestionDocumentBuild(benchmark::State& state)
{
    const QString text = question(true);
    const qm::MarkdownStyle style = qm::MarkdownStyle::fromTheme(qm::AppTheme::light(), 1.0);
    for (auto _ : state)
        buildDocument(text, style);
}
BENCHMARK(BM_QuestionDocumentBuild)->Unit(benchmark::kMicrosecond);

void BM_QuestionInBlocksDocumentBuild(benchmark::State& state)
{
    const QString text = questionInBlocks();
    const qm::MarkdownStyle style = qm::MarkdownStyle::fromTheme(qm::AppTheme::light(), 1.0);
    for (auto _ : state)
        buildDocument(text, style);
}
BENCHMARK(BM_QuestionInBlocksDocumentBuild)->Unit(benchmark::kMicrosecond);

void BM_QuestionInlineSyntaxes(benchmark::State& state)
{
    const QString text = question(true);
    for (auto _ : state) {
        auto pass = qm::markdownPrePass(text);
        benchmark::DoNotOptimize(pass);
    }
}
BENCHMARK(BM_QuestionInlineSyntaxes)->Unit(benchmark::kMicrosecond);

void BM_QuestionInBlocksInlineSyntaxes(benchmark::State& state)
{
    const QString text = questionInBlocks();
    for (auto _ : state) {
        auto pass = qm::markdownPrePass(text);
        benchmark::DoNotOptimize(pass);
    }
}
BENCHMARK(BM_QuestionInBlocksInlineSyntaxes)->Unit(benchmark::kMicrosecond);

void BM_OneFormulaLayout(benchmark::State& state)
{
    const QString tex = QLatin1String(kDisplay[0]);
    for (auto _ : state) {
        auto f = qm::math::MathFormula::layout(tex, qm::math::MathStyle::Display, 16);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_OneFormulaLayout)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;
    const QString math = question(true);
    const QString plain = question(false);
    QImage canvas(kWidth, 4000, QImage::Format_ARGB32_Premultiplied);
    const qm::bench::Turns turns = qm::bench::alternate(
        kRuns, [&] { return layOutAndPaintMs(math, canvas); }, [&] { return layOutAndPaintMs(plain, canvas); });
    const QString tex = QLatin1String(kDisplay[0]);
    const qm::bench::Samples one = qm::bench::timesMs(kRuns, [&] {
        auto f = qm::math::MathFormula::layout(tex, qm::math::MathStyle::Display, 16);
        benchmark::DoNotOptimize(f);
    });
    const qm::MarkdownStyle style = qm::MarkdownStyle::fromTheme(qm::AppTheme::light(), 1.0);
    const QString inBlocks = questionInBlocks();
    const qm::bench::Samples built = qm::bench::timesMs(kRuns, [&] { buildDocument(math, style); });
    const qm::bench::Samples builtInBlocks =
        qm::bench::timesMs(kRuns, [&] { buildDocument(inBlocks, style); });
    const std::string what = "markdown question of " + std::to_string(kFormulas) + " formulas";
    qm::bench::reportAtMost(what + ", laid out and painted", turns.ours, 5.0, " ms");
    qm::bench::reportPlain("the same text with plain words", turns.peer, " ms");
    qm::bench::reportAtMost(what + ", ratio over plain words", turns.ratio, 3.0, "x");
    const auto inlineSyntaxesUs = [&](const QString& text) {
        const qm::bench::Samples ms = qm::bench::timesMs(kRuns, [&] {
            auto pass = qm::markdownPrePass(text);
            benchmark::DoNotOptimize(pass);
        });
        qm::bench::Samples us;
        for (double value : ms.values)
            us.add(value * 1000);
        return us;
    };
    qm::bench::reportPlain(what + ", document built", built, " ms", 3);
    qm::bench::reportPlain(what + " in quotes, lists and tables, document built", builtInBlocks, " ms", 3);
    qm::bench::reportPlain(what + ", inline syntaxes found", inlineSyntaxesUs(math), " us", 1);
    qm::bench::reportPlain(what + " in quotes, lists and tables, inline syntaxes found",
                           inlineSyntaxesUs(inBlocks), " us", 1);
    qm::bench::Samples oneUs;
    for (double ms : one.values)
        oneUs.add(ms * 1000);
    qm::bench::reportPlain("one display formula laid out alone", oneUs, " us", 1);
    return qm::bench::summary();
}
