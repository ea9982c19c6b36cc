// The flash demo data read through the real services over HTTP: every answer reads as its
// model, and the demo's question figures come down as pictures that decode.
#include "app/core/flash/flash_service.h"
#include "app/core/flash/question_figure_service.h"
#include "box_settle.h"
#include "demo_data.h"
#include "fake_service.h"
#include "qt_printers.h"
#include "screen_harness.h"
#include "task_probe.h"

#include "quillmere_api_client/src/network_transport.h"

#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qm::testing::spinUntil;
using qm::testing::watch;

template <class T>
T settled(QCoro::Task<T> task)
{
    auto probe = watch(std::move(task));
    EXPECT_TRUE(spinUntil([probe] { return probe->done; }));
    if (probe->error) {
        try {
            std::rethrow_exception(probe->error);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        return T{};
    }
    return *probe->value;
}

class FlashDemo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qm::test::installDemoData(service);
        service.start();
        transport = std::make_shared<qm::api::NetworkTransport>(&network, QUrl(service.baseUrl()));
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        flash = std::make_shared<qm::FlashService>(std::make_shared<qm::api::FlashApi>(transport), *box);
    }
    void TearDown() override { qm::testing::settleBox(*box); }

    qm::test::FakeService service;
    QNetworkAccessManager network;
    std::shared_ptr<qm::api::NetworkTransport> transport;
    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::FlashService> flash;
};

TEST_F(FlashDemo, EveryFlashAnswerReads)
{
    const QString space = QStringLiteral("space-phy-ss2"), course = QStringLiteral("course-mech");
    const auto today = settled(flash->refreshToday());
    ASSERT_TRUE(today.has_value());
    EXPECT_EQ(today->subjects, 6);
    EXPECT_TRUE(settled(flash->refreshSummary()).has_value());
    EXPECT_EQ(settled(flash->courses()).size(), 8u);
    const auto states = settled(flash->topicStates(space, course));
    ASSERT_TRUE(states.items.has_value());
    QStringList seen;
    for (const auto& state : *states.items)
        seen << state.state.value_or(QStringLiteral("none"));
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("PASSED"), QStringLiteral("READY"), QStringLiteral("PREPARING"), QStringLiteral("none")}));
    EXPECT_TRUE(settled(flash->topicState(space, course, QStringLiteral("topic-forces"))).has_value());
    EXPECT_TRUE(settled(flash->topics(space, course)).items.has_value());
    EXPECT_TRUE(settled(flash->sources(space, course)).sources.has_value());
    EXPECT_TRUE(settled(flash->start(space, course)).note.has_value());
    EXPECT_TRUE(settled(flash->startTopicTest(QStringLiteral("tt-forces"))).testId.has_value());
    EXPECT_TRUE(settled(flash->setReminder(false, QStringLiteral("07:15"))).has_value());
    EXPECT_EQ(flash->summary.peek()->reminderTime, QStringLiteral("07:15"));
    EXPECT_TRUE(settled(flash->taughtOutline(space)).items.has_value());
    EXPECT_EQ(settled(flash->classTopicTests(space, 0)).heldCount, 1);
    const auto review = settled(flash->reviewTopicTest(space, QStringLiteral("tt-forces")));
    ASSERT_TRUE(review.questions.has_value());
    EXPECT_EQ(review.questions->size(), 3u);
}

TEST_F(FlashDemo, TheReviewsFiguresDownloadAsPictures)
{
    QTemporaryDir figuresFolder;
    qm::QuestionFigureService::Options options;
    options.folder = figuresFolder.filePath(QStringLiteral("question_figures"));
    qm::QuestionFigureService figures(std::make_shared<qm::api::QuestionAssetsApi>(transport), options);
    for (const QString& id : {QStringLiteral("7c1e4b2a-9d3f-4a58-b6e1-2f0a9c8d7e61"),
                                             QStringLiteral("8d2f5c3b-0e4a-4b69-a7f2-3a1b0d9e8f72")}) {
        const auto held = settled(figures.figure(id));
        ASSERT_TRUE(held.has_value()) << id.toStdString();
        ASSERT_TRUE(held->file.has_value());
        const QImage image(*held->file);
        EXPECT_EQ(image.size(), QSize(320, 200)) << id.toStdString();
        EXPECT_TRUE(held->credit.has_value());
        // For looking at: the figure as the demo serves it.
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/flash"));
        image.save(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/flash/figure-") + id.left(8) +
                                                                        QStringLiteral(".png"));
    }
}

} // namespace
