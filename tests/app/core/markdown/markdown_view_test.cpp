// The markdown view: plain mode, the highlighted gap, the reading scale on top of the app
// scale, images that are never fetched, and input that never fails the view.
#include "app/core/markdown/markdown_v1_view.h"

#include "app/core/markdown/markdown_body.h"
#include "app/core/markdown/markdown_document.h"
#include "app/core/markdown/markdown_plain_text.h"
#include "app/core/markdown/math_scroll_box.h"
#include "app/core/markdown/question_figure.h"
#include "app/core/markdown/question_text_scale.h"
#include "app/core/preferences/text_scale_service.h"
#include "box_settle.h"
#include "fake_question_figure_service.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "qt_printers.h"
#include "theme/theme_host.h"

#include <QAccessible>
#include <QApplication>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qm {
namespace {

const QString kViewUuid = QStringLiteral("0b7e6a10-1f2c-4c39-9d1e-2a1b3c4d5e6f");

void settleView()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TEST(MarkdownViewPlain, OneParagraphAndTheLineLimit)
{
    ServiceRegistry registry;
    MarkdownV1View view(
        QStringLiteral("Find $x^2$ when **x** is $\\textbf{two}$ ![g](asset:%1)").arg(kViewUuid), registry);
    view.setPlain(true);
    EXPECT_EQ(view.document(), nullptr);
    EXPECT_EQ(view.plainText(), QStringLiteral("Find x² when x is two"));

    const QString longText = QString("word ").repeated(200);
    view.setSource(longText);
    view.setLineLimit(2);
    auto* plain = view.findChild<MarkdownPlainText*>();
    ASSERT_NE(plain, nullptr);
    const QStringList lines = plain->shownLines(300);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
    view.setLineLimit(std::nullopt);
    EXPECT_GT(view.findChild<MarkdownPlainText*>()->shownLines(300).size(), 2);
}

// A page lays out a new view by asking its size hint first, then giving it its width: the hint is
// the height at the width the view is about to get (the page's, less the margins between), so
// the text is laid out once, at the width it is shown at.
TEST(MarkdownView, SizeHintIsTakenAtTheWidthThePageIsAboutToGive)
{
    ServiceRegistry registry;
    const QString text = QString("A long stem with $x^2$ that wraps over several lines. ").repeated(12);
    const struct
    {
        int pageWidth;
        int margin;
    } cases[] = {{720, 0}, {400, 0}, {900, 24}};
    for (const auto& c : cases) {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(c.margin, 0, c.margin, 0);
        auto* view = new MarkdownV1View(text, registry);
        column->addWidget(view);
        column->addStretch(1);
        page.resize(c.pageWidth, 3000);
        auto* body = view->findChild<MarkdownBody*>();
        ASSERT_NE(body, nullptr);
        const int shownWidth = c.pageWidth - 2 * c.margin;
        const int hinted = body->sizeHint().height();
        EXPECT_EQ(hinted, body->heightForWidth(shownWidth)) << c.pageWidth;
        EXPECT_FALSE(page.grab().isNull()); // laid out and painted as a window shows it
        EXPECT_EQ(body->width(), shownWidth) << c.pageWidth;
        EXPECT_EQ(body->sizeHint().height(), hinted) << c.pageWidth;
    }
    // Never placed anywhere: the preferred width.
    MarkdownBody alone(text, std::nullopt, registry);
    EXPECT_EQ(alone.sizeHint().height(), alone.heightForWidth(MarkdownBody::preferredWidth));
}

TEST(MarkdownView, GapRectFindsTheHighlightedGapByItsKey)
{
    ServiceRegistry registry;
    MarkdownV1View view(QStringLiteral("The gap **(3)** ____ is here, (3) ___ is not."), registry);
    view.setClozeGap(3);
    view.setGapKey(QStringLiteral("gap-3"));
    view.resize(400, 200);
    view.show();
    settleView();
    const QRect r = view.gapRect(QStringLiteral("gap-3"));
    EXPECT_FALSE(r.isEmpty());
    EXPECT_TRUE(view.rect().contains(r));
    EXPECT_TRUE(view.gapRect(QStringLiteral("other")).isEmpty());
    view.setClozeGap(std::nullopt);
    EXPECT_TRUE(view.gapRect().isEmpty());
}

TEST(MarkdownView, TheHighlightedGapIsSpokenAsThisQuestionsGap)
{
    struct Case
    {
        const char* text;
        std::optional<int> gap;
        const char* spoken;
    };
    const Case cases[] = {
        // Only the first label of the gap, where underscores follow, is this question's gap.
        {"The gap **(3)** ____ is here, (3) ___ is not.", 3,
         "The gap gap (3), this question is here, (3) is not."},
        {"Fill ( 2 ) ___ in.", 2, "Fill gap (2), this question in."},
        {"A label (3) __ without a gap.", 3, "A label (3) without a gap."},
        {"No gap asked for (3) ___ here.", std::nullopt, "No gap asked for (3) here."},
    };
    ServiceRegistry registry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MarkdownV1View view(QString::fromUtf8(c.text), registry);
        view.setClozeGap(c.gap);
        auto* body = view.findChild<MarkdownBody*>();
        ASSERT_TRUE(body);
        // As a screen reader reads it: through the body's accessible interface.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(body);
        ASSERT_TRUE(spoken);
        EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromUtf8(c.spoken));
    }
}

class ReadingScaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box = KeyValueBox::open(folder.path(), QStringLiteral("default"));
        scales = registry.put(std::make_shared<TextScaleService>(*box));
    }
    void TearDown() override
    {
        ThemeHost::instance().setTextScale(1.0);
        registry.clear();
        testing::settleBox(*box);
    }

    QTemporaryDir folder;
    std::unique_ptr<KeyValueBox> box;
    ServiceRegistry registry;
    std::shared_ptr<TextScaleService> scales;
};

TEST_F(ReadingScaleTest, QuestionTextIsAtAppScaleTimesReadingScaleAndNestedTextScaledOnce)
{
    scales->increase(); // 1.15
    scales->increase(); // 1.3
    ThemeHost::instance().setTextScale(1.5);
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* outer = new MarkdownV1View(QStringLiteral("Outer $x$"), registry);
    layout->addWidget(outer);
    // A view inside another's scaled place: the outer wrapper's scale applies once.
    auto* innerHost = new QuestionTextScale(new QWidget, registry);
    auto* nested = new MarkdownV1View(QStringLiteral("Nested"), registry);
    innerHost->child()->setLayout(new QVBoxLayout);
    innerHost->child()->layout()->addWidget(nested);
    layout->addWidget(innerHost);
    page.show();
    settleView();
    auto* body = outer->findChild<MarkdownBody*>();
    ASSERT_NE(body, nullptr);
    EXPECT_DOUBLE_EQ(body->builtScale(), 1.5 * 1.3);
    EXPECT_TRUE(QuestionTextScale::appliedIn(nested));
    EXPECT_DOUBLE_EQ(nested->findChild<MarkdownBody*>()->builtScale(), 1.5 * 1.3);
    const MarkdownSlot& slot = body->document()->slots().at(0);
    EXPECT_NEAR(slot.formula->pixelSize(), 14 * 1.5 * 1.3, 1e-6);

    scales->decrease(); // 1.15: the body is built again at the new scale
    settleView();
    EXPECT_DOUBLE_EQ(outer->findChild<MarkdownBody*>()->builtScale(), 1.5 * 1.15);
}

TEST(MarkdownViewImages, FiguresComeFromTheStoreAndWebImagesAreNeverFetched)
{
    ServiceRegistry registry;
    auto store = std::make_shared<testing::FakeQuestionFigureService>();
    store->figures[kViewUuid] = HeldFigure{std::nullopt, testing::trianglePng(), std::nullopt};
    registry.put<QuestionFigureStore>(store);
    MarkdownV1View view(
        QStringLiteral("![f](asset:%1)\n\n![web](https://example.com/x.png)\n\n![other](asset://%1)").arg(
                           kViewUuid.toUpper()),
                       registry);
    view.resize(500, 800);
    view.show();
    settleView();
    auto* figure = view.findChild<QuestionFigure*>(QStringLiteral("figure-") + kViewUuid);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->state(), QuestionFigure::State::shown);
    EXPECT_EQ(store->asked, std::vector<QString>{kViewUuid});
    const auto notShown = view.findChildren<QWidget*>(QStringLiteral("markdown-web-image-not-shown"));
    ASSERT_EQ(notShown.size(), 2);
    EXPECT_EQ(notShown[0]->accessibleName(), QStringLiteral("web"));
    EXPECT_EQ(view.findChild<QNetworkAccessManager*>(), nullptr);
    // The figure's widget stands where its object is, below the top.
    EXPECT_GE(figure->geometry().top(), 0);
    EXPECT_GT(figure->height(), QuestionFigure::placeholderHeight / 2);
}

TEST(MarkdownViewMath, LongFormulasScrollInsteadOfOverflowing)
{
    ServiceRegistry registry;
    const QString wide = QString("x_{1} + ").repeated(40) + "y";
    MarkdownV1View view(QStringLiteral("Sum:\n\n$$") + wide + QStringLiteral("$$\n\nand $a+b$."), registry);
    view.resize(300, 400);
    view.show();
    settleView();
    auto* box = view.findChild<MathScrollBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_LE(box->width(), 300);
    EXPECT_TRUE(box->scrolls());
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_GT(box->offset(), 0);
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(box->offset(), 0);
    view.resize(int(box->naturalWidth()) + 40, 400);
    settleView();
    EXPECT_FALSE(box->scrolls());
}

TEST(MarkdownViewRobustness, GarbageRendersWithoutFailing)
{
    ServiceRegistry registry;
    const QStringList inputs{
        QString(),
        QStringLiteral("$"),
            QStringLiteral("$$"),
                QStringLiteral("$\\frac{$ $$\\left($$ ++ ++ **(1)** ___"),
                    QStringLiteral("![x](asset:zzz) ![](asset:%1#99999x0)").arg(kViewUuid),
                                   QString(3000, QChar('$')),
                                   QString::fromUtf8("\xF0\x9F\x98\x80 $\xF0\x9F\x98\x80$ \xEE\x80\x80"),
                                   QStringLiteral("| a |\n|---|\n| $$x$$ ![i](asset:%1) |").arg(kViewUuid),
                    };
    for (const QString& input : inputs) {
        MarkdownV1View view(input, registry);
        view.setClozeGap(1);
        view.resize(320, 240);
        view.show();
        settleView();
        EXPECT_FALSE(view.grab().isNull());
        EXPECT_GE(view.heightForWidth(320), 0);
    }
}

} // namespace
} // namespace qm
