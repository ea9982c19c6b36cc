// The CommonMark reference examples: our pre-pass leaves every example without math,
// underline or cloze syntax exactly as it is, md4c sees the same blocks with and without the
// pre-pass, and the document builds for every example.
#include "app/core/markdown/markdown_document.h"
#include "app/core/markdown/markdown_inline_syntaxes.h"
#include "format/cloze_gaps.h"

#include "qt_printers.h"
#include "theme/app_theme.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <md4c.h>

namespace qm {
namespace {

struct Example
{
    int number;
    QString markdown;
};

std::vector<Example> loadExamples()
{
    QFile file(QStringLiteral(QM_COMMONMARK_SPEC_JSON));
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<Example> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject o = v.toObject();
        out.push_back({o.value("example").toInt(), o.value("markdown").toString()});
    }
    return out;
}

// md4c's block events for a text, with the flags the view uses.
QStringList blockEvents(const QString& text)
{
    QStringList events;
    const QByteArray utf8 = text.toUtf8();
    MD_PARSER parser{};
    parser.flags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;
    parser.enter_block = [](MD_BLOCKTYPE type, void*, void* self) {
        static_cast<QStringList*>(self)->append(QStringLiteral("+%1").arg(int(type)));
        return 0;
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
        static_cast<QStringList*>(self)->append(QStringLiteral("-%1").arg(int(type)));
        return 0;
    };
    parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.text = [](MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) { return 0; };
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &events);
    return events;
}

bool holdsOurSyntax(const QString& markdown)
{
    static const QRegularExpression cloze(QString::fromUtf8(ClozeGaps::gapPattern));
    return markdown.contains(QLatin1Char('$')) || markdown.contains(QLatin1String("++")) ||
           cloze.match(markdown).hasMatch();
}

class CommonMarkExamples : public ::testing::Test
{
protected:
    void SetUp() override
    {
        examples = loadExamples();
        if (examples.empty()) {
            GTEST_SKIP()
                << "The CommonMark examples are not installed: run tests/support/commonmark/fetch.sh "
                   "(needs npm) to get " QM_COMMONMARK_SPEC_JSON;
        }
    }
    std::vector<Example> examples;
};

TEST_F(CommonMarkExamples, PrePassLeavesExamplesWithoutOurSyntaxUnchanged)
{
    int checked = 0;
    for (const Example& e : examples) {
        if (holdsOurSyntax(e.markdown)) continue;
        ++checked;
        for (const std::optional<int> gap : {std::optional<int>(), std::optional<int>(1)}) {
            const MarkdownPrePass pass = markdownPrePass(e.markdown, gap);
            EXPECT_EQ(pass.markdown, e.markdown) << "example " << e.number;
            EXPECT_TRUE(pass.elements.empty()) << "example " << e.number;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(CommonMarkExamples, Md4cSeesTheSameBlocksWithAndWithoutThePrePass)
{
    for (const Example& e : examples) {
        const MarkdownPrePass pass = markdownPrePass(e.markdown);
        EXPECT_EQ(blockEvents(pass.markdown), blockEvents(e.markdown)) << "example " << e.number;
    }
}

TEST_F(CommonMarkExamples, EveryExampleBuildsADocument)
{
    const MarkdownStyle style = MarkdownStyle::fromTheme(AppTheme::light(), 1.0);
    for (const Example& e : examples) {
        auto doc = MarkdownDocument::build(e.markdown, std::nullopt, style);
        doc->document().setTextWidth(400);
        EXPECT_GE(doc->document().size().height(), 0) << "example " << e.number;
    }
}

} // namespace
} // namespace qm
