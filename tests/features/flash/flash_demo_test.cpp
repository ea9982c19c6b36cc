// The flash demo data read through the real services over HTTP: every answer reads as its
// model, and the demo's question figures come down as pictures that decode.
#include "app/core/flash/flash_service.h"
#include "app/core/flash/question_figure_service.h"
#include "box_settle.h"
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_flash.h"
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

#include <algorithm>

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
    EXPECT_EQ(seen, (QStringList{QStringLiteral("PASSED"), QStringLiteral("READY"),
                                 QStringLiteral("PREPARING"), QStringLiteral("none")}));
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
    EXPECT_EQ(review.questions->size(), std::size_t(qm::test::flashdemo::kTopicTestQuestions));
}

// The student's Flash, the tutor's taught page and the topic test review tell one story of
// Mechanics: the chips count the topic states, the states are the course's topics as far as they
// are taught, and a topic test has one paper, one count and one opening time on every page.
TEST_F(FlashDemo, ThePagesOfMechanicsTellOneStory)
{
    namespace demo = qm::test::demo;
    const QString space = QString::fromLatin1(demo::physicsClass.id);
    const QString course = QString::fromLatin1(demo::mechanics.id);
    const auto states = settled(flash->topicStates(space, course));
    ASSERT_TRUE(states.items.has_value());
    const demo::DemoCourseFacts& facts = *demo::physicsCourse(course);
    ASSERT_EQ(states.items->size(), facts.topics.size());
    EXPECT_EQ(states.totalPages.value_or(1), 1);

    // Today's chips of Mechanics count its states.
    const auto today = settled(flash->refreshToday());
    ASSERT_TRUE(today.has_value() && today->items.has_value());
    const auto mechanics = std::find_if(today->items->begin(), today->items->end(),
                                        [&](const auto& subject) { return subject.courseId == course; });
    ASSERT_NE(mechanics, today->items->end());
    qint64 preparing = 0, ready = 0;
    for (const auto& state : *states.items) {
        preparing += state.state == QStringLiteral("PREPARING") ? 1 : 0;
        ready += state.state == QStringLiteral("READY") ? 1 : 0;
    }
    EXPECT_EQ(mechanics->preparing.value_or(0), preparing);
    EXPECT_EQ(mechanics->ready.value_or(0), ready);

    // The taught outline is the course's topics; a topic has a state when something of it is taught.
    const auto outline = settled(flash->taughtOutline(space));
    ASSERT_TRUE(outline.items.has_value());
    ASSERT_EQ(outline.items->size(), facts.topics.size());
    for (std::size_t i = 0; i < facts.topics.size(); ++i) {
        const auto& topic = (*outline.items)[i];
        const auto& state = (*states.items)[i];
        SCOPED_TRACE(facts.topics[i].title);
        EXPECT_EQ(topic.topicId, QString::fromLatin1(facts.topics[i].id));
        EXPECT_EQ(state.topicId, topic.topicId);
        EXPECT_EQ(topic.title, QString::fromUtf8(facts.topics[i].title));
        bool taught = topic.taught.value_or(false);
        for (const auto& subtopic : topic.subtopics.value_or(std::vector<qm::api::FlashTaughtSubtopicDto>{}))
            taught = taught || subtopic.taught.value_or(false);
        EXPECT_EQ(state.state.has_value(), taught);
    }

    // Each drawn test: one count on the tutor's page, the student's and its review; a held test
    // opens at one time for both; a sat test counts the whole class.
    const auto tests = settled(flash->classTopicTests(space, 0));
    ASSERT_TRUE(tests.items.has_value());
    for (const auto& test : *tests.items) {
        if (!test.topicTestId) continue;
        SCOPED_TRACE(test.topicTestId->toStdString());
        const auto review = settled(flash->reviewTopicTest(space, *test.topicTestId));
        ASSERT_TRUE(review.questions.has_value() && review.summary.has_value());
        EXPECT_EQ(test.questionCount.value_or(-1), qint64(review.questions->size()));
        EXPECT_EQ(review.questionCount.value_or(-1), qint64(review.questions->size()));
        const auto& summary = *review.summary;
        EXPECT_EQ(summary.easy.value_or(0) + summary.medium.value_or(0) + summary.hard.value_or(0),
                  qint64(review.questions->size()));
        qint64 filed = summary.topicOnly.value_or(0);
        using Subtopics = std::vector<qm::api::FlashTopicTestReviewSubtopicDto>;
        for (const auto& subtopic : summary.subtopics.value_or(Subtopics{}))
            filed += subtopic.total.value_or(0);
        EXPECT_EQ(filed, qint64(review.questions->size()));
        const auto state = std::find_if(states.items->begin(), states.items->end(),
                                        [&](const auto& s) { return s.topicId == test.topicId; });
        ASSERT_NE(state, states.items->end());
        ASSERT_TRUE(state->topicTest.has_value());
        EXPECT_EQ(state->topicTest->questionCount, test.questionCount);
        if (test.checkStatus == QStringLiteral("HELD")) {
            EXPECT_EQ(state->topicTest->heldUntil, test.opensAt);
            EXPECT_FALSE(state->topicTest->canStart.value_or(false));
        }
        if (!test.editable.value_or(true)) {
            EXPECT_EQ(test.passed.value_or(0) + test.satNotPassed.value_or(0) + test.notSat.value_or(0),
                      qm::test::demo::physicsClassStudentCount);
        }
    }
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
