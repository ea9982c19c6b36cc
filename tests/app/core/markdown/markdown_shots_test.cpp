// Screen shots of question text a person can look at: a passage with a highlighted cloze gap,
// a figure, inline and display math, math in quotes, list items and table cells, in both themes,
// wide and narrow. Written to $QM_SHOTS_DIR/markdown/.
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/markdown/passage_fold.h"
#include "fake_question_figure_service.h"
#include "platform/state/registry.h"
#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qm {
namespace {

const QString kFigureId = QStringLiteral("5f0c2d9e-8a41-4b7c-9e3d-1a2b3c4d5e6f");

QString passageText()
{
    return QStringLiteral(
        "A ferry crosses a river that is **120 m** wide. The current pushes it downstream at "
        "$1.5\\,\\text{m/s}$ while its engine drives it across at $4\\,\\text{m/s}$.\n\n"
        "The pilot notes that the crossing takes **(1)** ____ seconds and that the ferry lands "
        "**(2)** ____ metres downstream of where it started. On the way back the pilot aims "
        "upstream at an angle (3) ____ to the bank.");
}

QString questionText()
{
    return QString("The ferry's speed over the ground is $v = \\sqrt{v_x^2 + v_y^2}$, and the time to cross "
                   "is\n\n"
                   "$$t = \\frac{d}{v_y} = \\frac{120}{4} = 30\\,\\text{s}$$\n\n"
                   "Using the figure, find the distance $x$ it drifts downstream. Give your answer to "
                   "++two significant figures++.\n\n"
                   "![The ferry's path across the river](asset:") +
           kFigureId +
           QStringLiteral(")\n\n"
        "1. $x = 1.5 \\times 30$\n"
        "2. $x = \\frac{4}{1.5} \\cdot 30$\n"
        "3. $\\tan\\theta = \\frac{1.5}{4}$, so $\\theta \\approx 20.6^\\circ$\n\n"
        "A formula that does not parse shows its source: $\\frac{a}{$.");
}

QWidget* buildPage(ServiceRegistry& registry)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, activeTheme().scaffoldBackground);
    page->setPalette(pal);
    scroll->setPalette(pal);
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget;
    column->setMaximumWidth(760);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(new QMLabel(QStringLiteral("Question 2 of 3"),
                                                 [](const AppTheme& t) { return t.textTheme.titleMedium; }));
    PassageFold::Options options;
    options.title = QStringLiteral("The river crossing");
    options.passage = passageText();
    options.questions = 3;
    options.open = true;
    options.clozeGap = 2;
    options.action = PassageFold::Action{QStringLiteral("Read aloud"), [] {}};
    layout->addWidget(new PassageFold(options, registry));
    auto* stem = new MarkdownV1View(questionText(), registry);
    layout->addWidget(stem);
    layout->addStretch(1);
    outer->addStretch(1);
    outer->addWidget(column, 100);
    outer->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// Worked steps as authors write them: a quoted formula, a list of steps with a display formula,
// a table of prices, a struck-out wrong step.
QString blocksText()
{
    return QStringLiteral(
        "Einstein's relation, as the textbook quotes it:\n\n"
        "> $$\n> E = mc^2\n> $$\n> where $c$ is the speed of light.\n\n"
        "1. Write the area under the curve:\n"
        "   $$\n   \\int_0^1 x^2\\,dx = \\frac{1}{3}\n   $$\n"
        "   so the mean value is $\\tfrac{1}{3}$.\n"
        "2. ~~$x = 3$ is the root~~ check the sign first: $x = -3$.\n\n"
        "| Size | Small | Large |\n|---|---|---|\n| Price | $2 | $3 |\n| Area | $\\pi r^2$ | ++doubled++ |\n\n"
        "The shop sells $$\\frac{3}{2}$$ times as many small cups.");
}

void settleShot()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

TEST(MarkdownShots, QuestionWithPassageFigureGapAndMath)
{
    const QString dir = qEnvironmentVariable("QM_SHOTS_DIR") + QStringLiteral("/markdown");
    QDir().mkpath(dir);
    ServiceRegistry registry;
    auto figures = std::make_shared<testing::FakeQuestionFigureService>();
    figures->figures[kFigureId] = HeldFigure{std::nullopt, testing::trianglePng(), std::nullopt};
    figures->credits[kFigureId] = QStringLiteral("Drawing: Quillmere science team");
    registry.put<QuestionFigureStore>(figures);

    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        ThemeHost::instance().setBrightness(brightness);
        for (const QSize size : {QSize(1280, 720), QSize(600, 900)}) {
            std::unique_ptr<QWidget> page(buildPage(registry));
            page->resize(size);
            page->show();
            settleShot();
            const QString name = QStringLiteral("%1/question_%2_%3x%4.png") .arg(
                dir, brightness == Brightness::dark ? QStringLiteral("dark")
                                                    : QStringLiteral("light"))
                                                          .arg(size.width())
                                                          .arg(size.height());
            EXPECT_TRUE(page->grab().save(name)) << name.toStdString();
        }
    }
    ThemeHost::instance().setBrightness(Brightness::light);
    EXPECT_FALSE(figures->asked.empty());
    EXPECT_TRUE(figures->discarded.empty());
}

TEST(MarkdownShots, MathInQuotesListsAndTables)
{
    const QString dir = qEnvironmentVariable("QM_SHOTS_DIR") + QStringLiteral("/markdown");
    QDir().mkpath(dir);
    ServiceRegistry registry;
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        ThemeHost::instance().setBrightness(brightness);
        for (const QSize size : {QSize(1280, 720), QSize(600, 900)}) {
            QWidget page;
            page.setAutoFillBackground(true);
            QPalette pal = page.palette();
            pal.setColor(QPalette::Window, activeTheme().scaffoldBackground);
            page.setPalette(pal);
            auto* layout = new QVBoxLayout(&page);
            layout->setContentsMargins(24, 24, 24, 24);
            layout->addWidget(new MarkdownV1View(blocksText(), registry));
            layout->addStretch(1);
            page.resize(size);
            page.show();
            settleShot();
            const QString name =
                QStringLiteral("%1/blocks_%2_%3x%4.png")
                    .arg(dir, brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"))
                    .arg(size.width())
                    .arg(size.height());
            EXPECT_TRUE(page.grab().save(name)) << name.toStdString();
        }
    }
    ThemeHost::instance().setBrightness(Brightness::light);
}

TEST(MarkdownShots, FoldedPassagesWithKeyboardFocus)
{
    const QString dir = qEnvironmentVariable("QM_SHOTS_DIR") + QStringLiteral("/markdown");
    QDir().mkpath(dir);
    ServiceRegistry registry;
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        ThemeHost::instance().setBrightness(brightness);
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette pal = page.palette();
        pal.setColor(QPalette::Window, activeTheme().scaffoldBackground);
        page.setPalette(pal);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(12);
        PassageFold::Options first;
        first.passage = passageText();
        first.questions = 1;
        auto* focused = new PassageFold(first, registry);
        layout->addWidget(focused);
        PassageFold::Options second;
        second.title = QStringLiteral("The river crossing");
        second.passage = passageText();
        second.detail = QStringLiteral("this question is gap (2) of 3");
        layout->addWidget(new PassageFold(second, registry));
        layout->addStretch(1);
        page.resize(600, 260);
        page.show();
        settleShot();
        page.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page));
        // Activation gives the first header focus already; a Tab press is what shows the ring.
        focused->header()->clearFocus();
        focused->header()->setFocus(Qt::TabFocusReason);
        settleShot();
        const QString name = QStringLiteral("%1/passages_folded_%2_600.png").arg(
            dir, brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"));
        EXPECT_TRUE(focused->header()->hasFocus());
        EXPECT_TRUE(page.grab().save(name));
    }
    ThemeHost::instance().setBrightness(Brightness::light);
}

} // namespace
} // namespace qm
