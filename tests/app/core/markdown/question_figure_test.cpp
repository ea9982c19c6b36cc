// Question figures: loading through the figure store or a source, the missing-figure message
// and its retry on a new revision, undecodable copies, the height limit and the zoom.
#include "app/core/markdown/question_figure.h"

#include "fake_question_figure_service.h"
#include "platform/state/registry.h"
#include "qt_printers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace qm {
namespace {

const QString kId = QStringLiteral("0b7e6a10-1f2c-4c39-9d1e-2a1b3c4d5e6f");

void settleFigure()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class QuestionFigureTest : public ::testing::Test
{
protected:
    void SetUp() override { registry.put<QuestionFigureStore>(service); }

    std::unique_ptr<QuestionFigure> shown(std::optional<int> maxHeight = std::nullopt)
    {
        auto figure = std::make_unique<QuestionFigure>(kId, QStringLiteral("A triangle"), std::nullopt,
                                                                           maxHeight, registry);
        figure->resize(400, 300);
        figure->show();
        settleFigure();
        return figure;
    }

    ServiceRegistry registry;
    std::shared_ptr<testing::FakeQuestionFigureService> service =
        std::make_shared<testing::FakeQuestionFigureService>();
};

TEST(QuestionFigureHeight, HalfTheScreenWithinBounds)
{
    for (const auto& [screen, limit] :
         std::vector<std::pair<int, int>>{{900, 450}, {300, 200}, {1200, 480}, {700, 350}}) {
        EXPECT_EQ(QuestionFigure::maxHeightFor(QSize(800, screen)), limit) << screen;
    }
}

TEST_F(QuestionFigureTest, ShowsTheStoredFigureWithTheStoreCredit)
{
    service->figures[kId] = HeldFigure{std::nullopt, testing::trianglePng(360, 220), std::nullopt};
    service->credits[kId] = QStringLiteral("Drawing: the science team");
    auto figure = shown(100);
    EXPECT_EQ(figure->state(), QuestionFigure::State::shown);
    EXPECT_EQ(figure->credit(), QStringLiteral("Drawing: the science team"));
    auto* image = figure->findChild<QWidget*>(QStringLiteral("question-figure-image"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->accessibleName(), QStringLiteral("A triangle"));
    // Its own largest height wins over the screen's limit; proportions are kept.
    EXPECT_EQ(image->height(), 100);
    EXPECT_NEAR(image->width(), 360 * 100 / 220, 1);
}

TEST_F(QuestionFigureTest, MissingFigureShowsTheMessageAndLoadsOnANewRevision)
{
    auto figure = shown();
    EXPECT_EQ(figure->state(), QuestionFigure::State::unavailable);
    EXPECT_EQ(figure->heightForWidth(400), QuestionFigure::unavailableHeight);
    service->figures[kId] = HeldFigure{std::nullopt, testing::trianglePng(), QStringLiteral("Own credit")};
    service->revisionValue.set(1);
    settleFigure();
    EXPECT_EQ(figure->state(), QuestionFigure::State::shown);
    EXPECT_EQ(figure->credit(), QStringLiteral("Own credit"));
    EXPECT_EQ(service->asked.size(), 2u);
}

TEST_F(QuestionFigureTest, LoadedFigureDoesNotReloadOnANewRevision)
{
    service->figures[kId] = HeldFigure{std::nullopt, testing::trianglePng(), std::nullopt};
    auto figure = shown();
    ASSERT_EQ(figure->state(), QuestionFigure::State::shown);
    service->revisionValue.set(1);
    service->revisionValue.set(2);
    settleFigure();
    EXPECT_EQ(service->asked.size(), 1u);
    EXPECT_EQ(figure->state(), QuestionFigure::State::shown);
}

TEST_F(QuestionFigureTest, UndecodableCopyIsDiscardedAndFetchedAgain)
{
    service->figures[kId] = HeldFigure{std::nullopt, QByteArray("not a picture"), std::nullopt};
    auto figure = shown();
    EXPECT_EQ(figure->state(), QuestionFigure::State::unavailable);
    settleFigure();
    EXPECT_EQ(service->discarded, std::vector<QString>{kId});
    // The discard raised the revision: the figure asked again (and the store has none now).
    EXPECT_EQ(service->asked.size(), 2u);
}

TEST_F(QuestionFigureTest, AnUndecodableCopyIsSpokenAsItsLabelOrFigure)
{
    for (const auto& [label, spoken] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("A triangle"), QStringLiteral("A triangle")},
              {QString(), QStringLiteral("Figure")}}) {
        service->figures[kId] = HeldFigure{std::nullopt, QByteArray("not a picture"), std::nullopt};
        QuestionFigure figure(kId, label, std::nullopt, std::nullopt, registry);
        figure.resize(400, 300);
        figure.show();
        settleFigure();
        ASSERT_EQ(figure.state(), QuestionFigure::State::unavailable) << label.toStdString();
        auto* box = figure.findChild<QWidget*>(QStringLiteral("question-figure-unavailable"));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->accessibleName(), spoken) << label.toStdString();
    }
}

TEST_F(QuestionFigureTest, SourceAboveLoadsInsteadOfTheStore)
{
    QWidget page;
    int loads = 0;
    const QByteArray png = testing::trianglePng();
    QuestionFigureSource::install(&page, [&loads, png](QString) -> QCoro::Task<std::optional<HeldFigure>> {
        ++loads;
        return [](QByteArray bytes) -> QCoro::Task<std::optional<HeldFigure>> {
            co_return HeldFigure{std::nullopt, bytes, QStringLiteral("From review")};
        }(png);
    });
    auto* figure = new QuestionFigure(kId, {}, std::nullopt, std::nullopt, registry, &page);
    page.resize(400, 300);
    page.show();
    settleFigure();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(service->asked.empty());
    EXPECT_EQ(figure->state(), QuestionFigure::State::shown);
    EXPECT_EQ(figure->credit(), QStringLiteral("From review"));
}

TEST(QuestionFigureWithoutStore, IsUnavailable)
{
    ServiceRegistry registry;
    QuestionFigure figure(kId, {}, std::nullopt, std::nullopt, registry);
    figure.show();
    settleFigure();
    EXPECT_EQ(figure.state(), QuestionFigure::State::unavailable);
}

TEST_F(QuestionFigureTest, EnterOpensTheZoomAndEscapeClosesIt)
{
    service->figures[kId] = HeldFigure{std::nullopt, testing::trianglePng(), QStringLiteral("Credit")};
    QWidget window;
    window.resize(800, 600);
    auto* figure =
        new QuestionFigure(kId, QStringLiteral("A triangle"), std::nullopt, std::nullopt, registry, &window);
    figure->setGeometry(0, 0, 400, 300);
    window.show();
    settleFigure();
    auto* image = figure->findChild<QWidget*>(QStringLiteral("question-figure-image"));
    ASSERT_NE(image, nullptr);
    QTest::keyClick(image, Qt::Key_Return);
    auto* zoom = window.findChild<FigureZoom*>();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->geometry(), window.rect());
    auto* area = zoom->findChild<QWidget*>(QStringLiteral("question-figure-zoom"));
    ASSERT_NE(area, nullptr);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(area, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(zoom->zoom(), FigureZoom::maxZoom);
    QTest::keyClick(zoom, Qt::Key_Escape);
    settleFigure();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<FigureZoom*>(), nullptr);
}

} // namespace
} // namespace qm
