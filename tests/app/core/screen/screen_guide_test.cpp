// docs/adding-a-screen.md shows real code: every C++ or CMake block in it starts with a line
// naming the file it was taken from ("// from app/features/home/home_view.cpp" or
// "# from tests/app/home_tests.cmake") and the rest of the block must appear verbatim in that
// file. When the code changes, this fails until the page is brought along.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kGuidePath = QStringLiteral("docs/adding-a-screen.md");

struct GuideExcerpt
{
    int line = 0; // where the block starts in the page (1-based)
    QString language;
    QString source; // the file named by the block, relative to the repository
    QString text;   // the block without its naming line
};

QString guideRead(const QString& path, bool* ok)
{
    QFile file(QDir(QStringLiteral(QM_SOURCE_DIR)).filePath(path));
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

// The fenced blocks of a page, in order.
std::vector<GuideExcerpt> guideExcerpts(const QString& page)
{
    static const QRegularExpression naming(QStringLiteral(R"(^\s*(?://|#)\s*from\s+(\S+)\s*$)"));
    std::vector<GuideExcerpt> blocks;
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QLatin1String("```")) || lines[i].trimmed() == QLatin1String("```"))
            continue;
        GuideExcerpt block;
        block.line = i + 1;
        block.language = lines[i].mid(3).trimmed();
        QStringList body;
        for (++i; i < lines.size() && !lines[i].startsWith(QLatin1String("```")); ++i)
            body << lines[i];
        if (!body.isEmpty()) {
            const auto match = naming.match(body.first());
            if (match.hasMatch()) {
                block.source = match.captured(1);
                body.removeFirst();
            }
        }
        block.text = body.join(QLatin1Char('\n'));
        blocks.push_back(block);
    }
    return blocks;
}

bool guideChecksLanguage(const QString& language)
{
    return language == QLatin1String("cpp") || language == QLatin1String("cmake");
}

TEST(ScreenGuideTest, TheFencedBlockReaderFindsNamesAndText)
{
    const QString page =
        QStringLiteral("intro\n```cpp\n// from app/x.cpp\nint a;\nint b;\n```\n```sh\n./dev test\n```\n");
    const auto blocks = guideExcerpts(page);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].source, QStringLiteral("app/x.cpp"));
    EXPECT_EQ(blocks[0].text, QStringLiteral("int a;\nint b;"));
    EXPECT_EQ(blocks[0].line, 2);
    EXPECT_TRUE(blocks[1].source.isEmpty());
}

TEST(ScreenGuideTest, EveryCodeBlockOfThePageIsTheCodeOfItsFile)
{
    bool ok = false;
    const QString page = guideRead(kGuidePath, &ok);
    ASSERT_TRUE(ok) << "cannot read " << kGuidePath.toStdString();
    int checked = 0;
    for (const GuideExcerpt& block : guideExcerpts(page)) {
        if (!guideChecksLanguage(block.language)) continue;
        SCOPED_TRACE(QStringLiteral("%1 line %2").arg(kGuidePath).arg(block.line).toStdString());
        ASSERT_FALSE(block.source.isEmpty()) << "a code block must start with \"// from <file>\"";
        bool found = false;
        const QString file = guideRead(block.source, &found);
        ASSERT_TRUE(found) << block.source.toStdString() << " does not exist";
        EXPECT_TRUE(file.contains(block.text))
            << "the excerpt no longer appears in " << block.source.toStdString() << ":\n"
            << block.text.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0) << "the page shows no code";
}

} // namespace
