// Exam alerts: the three choices in the key-value store (defaults, wrong kinds, keeping across
// restarts), switching on with a refusing and a granting scheduler, and the exams the glance
// snapshots hand in.
#include "app/core/notifications/exam_alert_service.h"

#include "platform/state/clock.h"
#include "platform/storage/key_value_box.h"

#include "http_test_support.h"
#include "qt_printers.h"

#include "box_settle.h"
#include <QJsonValue>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using qm::ExamAlertPlan;
using qm::ExamAlertService;
using qm::GlanceEvent;
using qm::GlanceSnapshot;
using qm::testing::finish;

class GrantingScheduler : public qm::ExamAlertScheduler
{
public:
    bool offersReminders() const override { return true; }
    QCoro::Task<bool> requestPermission() override
    {
        ++asked;
        co_return grant;
    }
    QCoro::Task<> reconcile(ExamAlertPlan plan) override
    {
        plans.push_back(std::move(plan));
        co_return;
    }
    QCoro::Task<std::optional<QString>> takeLaunchRoute() override
    {
        co_return QStringLiteral("/home/timetable");
    }

    bool grant = true;
    int asked = 0;
    std::vector<ExamAlertPlan> plans;
};

GlanceEvent exam(const QString& id)
{
    const auto start = qm::api::Instant::fromCivil(2026, 6, 1, 9);
    return GlanceEvent(id, QStringLiteral("Maths paper"), QStringLiteral("EXAM"), start, start);
}

GlanceSnapshot snapshotWith(std::vector<GlanceEvent> exams)
{
    return GlanceSnapshot(qm::api::Instant(), {}, std::move(exams), {}, 0, 0, std::nullopt, std::nullopt);
}

class ExamAlertTest : public ::testing::Test
{
protected:
    void SetUp() override { reopen(); }
    void TearDown() override { qm::testing::settleBox(*box); }

    void reopen()
    {
        alerts.reset();
        box.reset();
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
    }

    std::shared_ptr<ExamAlertService> make(std::shared_ptr<qm::ExamAlertScheduler> scheduler = nullptr)
    {
        alerts = std::make_shared<ExamAlertService>(*box, std::move(scheduler), &clock);
        return alerts;
    }

    QJsonValue stored(const QString& key) const { return box->get(key); }

    QTemporaryDir folder;
    qm::FakeClock clock;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<ExamAlertService> alerts;
};

TEST_F(ExamAlertTest, AFreshInstallationReadsTheDefaults)
{
    auto service = make();
    EXPECT_FALSE(service->enabled().peek());
    EXPECT_TRUE(service->eveningBefore().peek());
    EXPECT_TRUE(service->hourBefore().peek());
    EXPECT_TRUE(service->exams().empty());
    EXPECT_FALSE(service->remindersOffered());
    const auto route = finish(service->takeLaunchRoute());
    ASSERT_TRUE(route->succeeded());
    EXPECT_FALSE(route->value->has_value());
}

TEST_F(ExamAlertTest, StoredValuesOfTheWrongKindReadAsTheDefaults)
{
    ASSERT_TRUE(finish(box->put(ExamAlertService::enabledKey, QStringLiteral("true")))->succeeded());
    ASSERT_TRUE(finish(box->put(ExamAlertService::eveningKey, 0))->succeeded());
    ASSERT_TRUE(finish(box->put(ExamAlertService::hourKey, false))->succeeded());
    auto service = make();
    EXPECT_FALSE(service->enabled().peek());
    EXPECT_TRUE(service->eveningBefore().peek());
    EXPECT_FALSE(service->hourBefore().peek());
}

TEST_F(ExamAlertTest, SwitchingOnOnTheDesktopIsRefusedAndRecorded)
{
    auto service = make();
    const auto on = finish(service->setEnabled(true));
    ASSERT_TRUE(on->succeeded());
    EXPECT_EQ(on->value, false);
    EXPECT_FALSE(service->enabled().peek());
    EXPECT_EQ(stored(ExamAlertService::offeredKey), QJsonValue(true));
    EXPECT_EQ(stored(ExamAlertService::enabledKey), QJsonValue(false));

    const auto off = finish(service->setEnabled(false));
    EXPECT_EQ(off->value, true);
    EXPECT_EQ(stored(ExamAlertService::enabledKey), QJsonValue(false));
}

TEST_F(ExamAlertTest, AGrantingSchedulerSwitchesOnAndReconciles)
{
    auto scheduler = std::make_shared<GrantingScheduler>();
    auto service = make(scheduler);
    EXPECT_TRUE(service->remindersOffered());

    EXPECT_EQ(finish(service->setEnabled(true))->value, true);
    EXPECT_TRUE(service->enabled().peek());
    EXPECT_EQ(stored(ExamAlertService::enabledKey), QJsonValue(true));
    ASSERT_EQ(scheduler->plans.size(), 1u);
    EXPECT_TRUE(scheduler->plans[0].enabled);
    EXPECT_EQ(scheduler->plans[0].now, clock.now().toLocalTime());

    // Switching off asks for nothing.
    EXPECT_EQ(finish(service->setEnabled(false))->value, true);
    EXPECT_EQ(scheduler->asked, 1);
    EXPECT_FALSE(scheduler->plans.back().enabled);

    // A refusal leaves the reminders off, whatever they were.
    scheduler->grant = false;
    EXPECT_EQ(finish(service->setEnabled(true))->value, false);
    EXPECT_FALSE(service->enabled().peek());
    EXPECT_EQ(stored(ExamAlertService::enabledKey), QJsonValue(false));
    EXPECT_EQ(*finish(service->takeLaunchRoute())->value, QStringLiteral("/home/timetable"));
}

TEST_F(ExamAlertTest, TheTwoReminderChoicesAreKeptAcrossRestarts)
{
    auto scheduler = std::make_shared<GrantingScheduler>();
    auto service = make(scheduler);
    ASSERT_TRUE(finish(service->setHourBefore(false))->succeeded());
    ASSERT_TRUE(finish(service->setEveningBefore(false))->succeeded());
    ASSERT_TRUE(finish(service->markOffered())->succeeded());
    EXPECT_EQ(stored(ExamAlertService::hourKey), QJsonValue(false));
    ASSERT_EQ(scheduler->plans.size(), 2u);
    EXPECT_FALSE(scheduler->plans[1].hourBefore);
    EXPECT_FALSE(scheduler->plans[1].eveningBefore);

    ASSERT_TRUE(finish(box->flush())->succeeded());
    reopen();
    auto again = make();
    EXPECT_FALSE(again->hourBefore().peek());
    EXPECT_FALSE(again->eveningBefore().peek());
    EXPECT_EQ(stored(ExamAlertService::offeredKey), QJsonValue(true));
}

TEST_F(ExamAlertTest, SnapshotsHandInTheExamsAndNoSnapshotEmptiesThem)
{
    auto scheduler = std::make_shared<GrantingScheduler>();
    auto service = make(scheduler);

    ASSERT_TRUE(
        finish(service->onSnapshot(snapshotWith({exam(QStringLiteral("e1")), exam(QStringLiteral("e2"))})))
                   ->succeeded());
    ASSERT_EQ(service->exams().size(), 2u);
    EXPECT_EQ(service->exams()[1].id(), QStringLiteral("e2"));
    ASSERT_EQ(scheduler->plans.size(), 1u);
    EXPECT_EQ(scheduler->plans[0].exams.size(), 2u);

    ASSERT_TRUE(finish(service->onSnapshot(std::nullopt))->succeeded());
    EXPECT_TRUE(service->exams().empty());
    EXPECT_TRUE(scheduler->plans.back().exams.empty());

    ASSERT_TRUE(finish(service->onSnapshot(snapshotWith({exam(QStringLiteral("e1"))})))->succeeded());
    ASSERT_TRUE(finish(service->onSnapshot(snapshotWith({})))->succeeded());
    EXPECT_TRUE(service->exams().empty());
}

} // namespace
