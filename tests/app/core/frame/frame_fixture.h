#pragma once
// What the frame tests share: a registry of their own with the services the frame reads
// (each registered only when a test asks for it), a navigator over every route of the
// application, and small fakes for the seams of services that are built elsewhere.
#include "app/core/cache/network_status_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/notifications/notification_center_service.h"
#include "app/core/preferences/text_scale_service.h"
#include "app/core/seams/generation_jobs_source.h"
#include "app/core/seams/pending_tests_count.h"
#include "app/core/seams/pending_tests_refresher.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "theme/theme_host.h"

#include "box_settle.h"
#include "qt_printers.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace qm::frametest {
using namespace Qt::Literals::StringLiterals;

class FakePendingTests : public PendingTestsRefresher, public PendingTestsCount
{
public:
    [[nodiscard]] QCoro::Task<> refresh(CachePolicy) override { co_return; }
    Rx<qint64>& pendingCount() override { return count; }
    Rx<qint64> count{0};
};

class FakeGenerationTracker : public GenerationJobsSource
{
public:
    Rx<std::vector<GenerationJob>>& jobs() override { return list; }
    Rx<std::vector<GenerationJob>> list;
};

inline std::shared_ptr<const RouteTable> allRoutes()
{
    auto table = std::make_shared<RouteTable>();
    const auto view = [](const RouteContext&) -> QWidget* { return new QWidget; };
    for (const QString& pattern : Routes::patterns())
        table->add(RouteEntry{.pattern = pattern, .binding = nullptr, .view = view, .guards = {}});
    table->setUnknown(
        RouteEntry{.pattern = Routes::unknownLink, .binding = nullptr, .view = view, .guards = {}});
    return table;
}

// Lets re-runs of updates (coalesced to the next event-loop turn) and posted layout requests run.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class FrameTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        registry.clear();
        if (box) qm::testing::settleBox(*box);
        ThemeHost::instance().setTextScale(1.0);
        ThemeHost::instance().setBrightness(Brightness::light);
    }

    std::shared_ptr<WayfindingService> withWayfinding(bool hasManage = true, qint64 waiting = 0)
    {
        auto wayfinding = registry.put(std::make_shared<WayfindingService>(nullptr));
        wayfinding->hasManage().set(hasManage);
        wayfinding->manageWaiting().set(waiting);
        return wayfinding;
    }
    std::shared_ptr<FakePendingTests> withPendingTests(qint64 count = 0)
    {
        auto pending = std::make_shared<FakePendingTests>();
        pending->count.set(count);
        registry.put<PendingTestsRefresher>(pending);
        return pending;
    }
    std::shared_ptr<NotificationCenterService> withNotificationCentre(qint64 unread = 0)
    {
        auto centre = registry.put(std::make_shared<NotificationCenterService>(nullptr, nullptr, &registry));
        centre->unread.set(unread);
        return centre;
    }
    std::shared_ptr<NetworkStatusService> withNetworkStatus()
    {
        return registry.put(std::make_shared<NetworkStatusService>());
    }
    std::shared_ptr<FakeGenerationTracker> withGenerationTracker()
    {
        auto tracker = std::make_shared<FakeGenerationTracker>();
        registry.put<GenerationJobsSource>(tracker);
        return tracker;
    }
    std::shared_ptr<TextScaleService> withTextScale()
    {
        box = KeyValueBox::open(folder.path(), QStringLiteral("default"));
        return registry.put(std::make_shared<TextScaleService>(*box));
    }

    ServiceRegistry registry;
    QTemporaryDir folder;
    std::unique_ptr<KeyValueBox> box;
};

// A frame test with a navigator over every route installed as the process-wide one.
class NavigatorFrameTest : public FrameTest
{
protected:
    void SetUp() override { Navigator::setInstance(&navigator); }
    void TearDown() override
    {
        Navigator::setInstance(nullptr);
        FrameTest::TearDown();
    }

    QStringList paths() const
    {
        QStringList out;
        for (const auto& page : navigator.stack())
            out << page.path;
        return out;
    }

    Navigator navigator{allRoutes(), registry};
};

} // namespace qm::frametest
