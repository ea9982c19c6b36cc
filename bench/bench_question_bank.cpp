// The question block parser on a paste of 1,000 questions (numbered, four options, an answer and
// a topic line each, a passage before every tenth), against reading the same text line by line
// (split into lines, each trimmed and its length summed) in the same run. Targets: parsing
// <= 5x the line-by-line read and <= 50 ms. The two take turns; medians and spreads.
#include "app/features/question_bank/question_block_parser.h"
#include "bench_figures.h"

#include <QElapsedTimer>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kQuestions = 1000;
constexpr int kRuns = 15;
constexpr double kRatioTarget = 5.0;
constexpr double kTargetMs = 50.0;

QString benchPaste()
{
    QString text;
    int number = 1;
    for (int i = 0; i < kQuestions; ++i) {
        if (i % 10 == 0)
            text += QStringLiteral("%1. Read the passage below about farm number %2 and answer the questions that "
                                   "follow it, one to ten, carefully.\n\n")
                    .arg(number++)
                    .arg(i / 10);
        text += QStringLiteral("%1. What is %2 plus %3 in the passage's terms?\nA. %4\nB. %5\nC. %6\nD. %7\n"
                               "Answer: %8\nTopic: Arithmetic %9\n\n")
                                   .arg(number++)
                                   .arg(i)
                                   .arg(i + 1)
                                   .arg(2 * i)
                                   .arg(2 * i + 1)
                                   .arg(2 * i + 2)
                                   .arg(2 * i + 3)
                                   .arg(QChar(u'A' + i % 4))
                                   .arg(i % 7);
    }
    return text;
}

qsizetype readLines(const QString& text)
{
    qsizetype total = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        total += line.trimmed().size();
    return total;
}

void BM_ParseThousandQuestions(benchmark::State& state)
{
    const QString text = benchPaste();
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::QuestionBlockParser::parse(text));
}
BENCHMARK(BM_ParseThousandQuestions)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;
    const QString text = benchPaste();
    std::size_t read = 0;
    qsizetype chars = 0;
    const qm::bench::Turns turns = qm::bench::alternate(
        kRuns,
        [&] {
            const long long start = qm::bench::steadyNs();
            read = qm::QuestionBlockParser::parse(text).questions.size();
            return qm::bench::msSince(start);
        },
        [&] {
            const long long start = qm::bench::steadyNs();
            chars = readLines(text);
            return qm::bench::msSince(start);
        });
    const std::string what = "parse " + std::to_string(kQuestions) + " pasted questions (" + std::to_string(read) +
                             " items, " + std::to_string(text.size()) + " characters)";
    qm::bench::reportAtMost(what, turns.ours, kTargetMs, " ms");
    qm::bench::reportPlain("read the same text line by line (" + std::to_string(chars) + " characters kept)",
                           turns.peer, " ms");
    qm::bench::reportAtMost("parse ratio over the line-by-line read", turns.ratio, kRatioTarget, "x");
    return qm::bench::summary();
}
