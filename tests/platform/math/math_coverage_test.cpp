// The engine against the reference TeX math parser: every command of the reference's own
// tables, placed in a small formula (tests/support/katex/corpus.cjs), must lay out for at least
// 98 % of the formulas the reference takes, and the commands that do not are exactly the ones
// docs/math.md lists with a reason.
#include "platform/math/math_box.h"
#include "platform/math/math_formula.h"
#include "qt_printers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace qm::math::coverage {
namespace {

constexpr double kMinCoverage = 0.98;
// A corpus far smaller than the reference's tables means the generator broke.
constexpr int kMinFormulas = 500;

struct Formula
{
    QString command;
    QString tex;
    bool display = false;
    bool accepted = false;
};

std::vector<Formula> loadCorpus()
{
    QFile file(QStringLiteral(QM_MATH_CORPUS_JSON));
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<Formula> out;
    const QJsonArray formulas = QJsonDocument::fromJson(file.readAll()).object().value("formulas").toArray();
    for (const QJsonValue& v : formulas) {
        const QJsonObject o = v.toObject();
        out.push_back({o.value("command").toString(), o.value("tex").toString(), o.value("display").toBool(),
                       o.value("accepted").toBool()});
    }
    return out;
}

// The commands docs/math.md lists under "Not laid out".
QSet<QString> documentedGaps()
{
    QFile file(QStringLiteral(QM_MATH_DOC));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString doc = QString::fromUtf8(file.readAll());
    const qsizetype start = doc.indexOf(QLatin1String("### Not laid out"));
    if (start < 0) return {};
    qsizetype end = doc.indexOf(QLatin1String("\n#"), start + 1);
    if (end < 0) end = doc.size();
    static const QRegularExpression item(QStringLiteral("^- `([^`]+)` — \\S"),
                                                        QRegularExpression::MultilineOption);
    QSet<QString> out;
    auto it = item.globalMatch(doc.mid(start, end - start));
    while (it.hasNext())
        out.insert(it.next().captured(1));
    return out;
}

bool drawsMissingGlyph(const MathBox& box)
{
    for (const MathGlyph& g : box.glyphs)
        if (g.id == 0) return true;
    for (const MathBox& c : box.children)
        if (drawsMissingGlyph(c)) return true;
    return false;
}

TEST(MathCoverageTest, LaysOutWhatTheReferenceParserTakes)
{
    const std::vector<Formula> corpus = loadCorpus();
    if (corpus.empty()) {
        GTEST_SKIP()
            << "The math coverage corpus is not built: run tests/support/katex/fetch.sh (needs npm) to "
               "get " QM_MATH_CORPUS_JSON;
    }
    ASSERT_GE(int(corpus.size()), kMinFormulas);
    const QSet<QString> documented = documentedGaps();
    int taken = 0, laidOut = 0;
    QSet<QString> failing;
    for (const Formula& f : corpus) {
        if (!f.accepted) continue;
        ++taken;
        const MathFormula m =
            MathFormula::layout(f.tex, f.display ? MathStyle::Display : MathStyle::Text, 16);
        // A symbol that neither the math font nor a text face has shows as a missing-glyph box:
        // that is no more laid out than an error.
        if (m.ok() && !drawsMissingGlyph(*m.root())) {
            ++laidOut;
            EXPECT_GT(m.width(), 0) << f.tex.toStdString();
            EXPECT_FALSE(documented.contains(f.command))
                << f.command.toStdString() << " lays out now (" << f.tex.toStdString()
                << "): take it off the list in docs/math.md";
            continue;
        }
        failing.insert(f.command);
        EXPECT_TRUE(documented.contains(f.command))
            << f.command.toStdString() << " does not lay out (" << f.tex.toStdString() << ": "
            << (m.ok() ? std::string("a glyph is missing") : m.error().toStdString())
            << ") and docs/math.md does not list it";
    }
    const double coverage = double(laidOut) / taken;
    std::printf("math coverage: %d of %d formulas the reference parser takes lay out (%.1f %%)\n", laidOut,
                taken, 100 * coverage);
    RecordProperty("coverage", QString::number(100 * coverage, 'f', 1).toStdString());
    EXPECT_GE(coverage, kMinCoverage);
    // Every listed command is one of the corpus's, so the list cannot hold stale names.
    QSet<QString> known;
    for (const Formula& f : corpus)
        known.insert(f.command);
    for (const QString& gap : documented)
        EXPECT_TRUE(known.contains(gap))
            << gap.toStdString() << " is listed in docs/math.md but not in the corpus";
}

} // namespace
} // namespace qm::math::coverage
