// The rig of the topic states, custom Flash and flash picker tests: the screen harness over the
// fake service's demo, with the real flash, content hierarchy and switch services, the three
// pages' own bindings and views, and stand-ins for the player and for a page elsewhere (opening
// it closes the page under test). Shots go to shots/flash/.
#pragma once

#include "app/core/content/content_hierarchy_service.h"
#include "app/core/flash/flash_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/storage_writes.h"
#include "app/features/flash/topics/custom_flash_view.h"
#include "app/features/flash/topics/flash_picker_view.h"
#include "app/features/flash/topics/flash_topics_binding.h"
#include "app/features/flash/topics/flash_topics_view.h"
#include "box_settle.h"
#include "screen_harness.h"

#include "platform/state/navigator.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/api/flash_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "answer_count.h"

#include <QDateTime>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace qm::flashtopicstest {

inline const QString kSpace = QStringLiteral("space-phy-ss2");
inline const QString kCourse = QStringLiteral("course-mech");
inline const QString kLabel = QStringLiteral("PHY 201 · Mechanics");
inline const QString kElsewhere = QStringLiteral("/elsewhere");

struct RigSetup
{
    bool topicStates = true;
    bool mixControls = false;
    bool hideCounts = false;
    bool hierarchy = true;
};

class FlashTopicsRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(test::ScreenHarness::shotsDir() + QStringLiteral("/flash"));
        // The demo dates its steps from today: the pages see the same day.
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        box = KeyValueBox::open(folder.path(), QStringLiteral("default"));
        transport = std::make_shared<qm::api::NetworkTransport>(&network, QUrl(screen.baseUrl()));
        flash = std::make_shared<FlashService>(std::make_shared<qm::api::FlashApi>(transport), *box);
        screen.registry().put<FlashService>(flash);
        setRoutes();
    }
    void TearDown() override { qm::testing::settleBox(*box); }

    // The switches and services the pages are opened with (before the first open).
    void setup(RigSetup rig)
    {
        QJsonObject on{{"flash_questions", true},
                       {"daily_flash", true},
                       {"flash_topic_states", rig.topicStates},
                       {"test_mix_controls", rig.mixControls},
                       {"hide_question_counts", rig.hideCounts}};
        auto put = box->put(FeatureFlagService::storageKey, on);
        qm::testing::settleBox(*box);
        // Settling moves the fake clock on; the demo dates its steps from the real today.
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        screen.registry().put(std::make_shared<FeatureFlagService>(
            std::make_shared<qm::api::FeatureFlagsApi>(transport), *box));
        if (rig.hierarchy)
            screen.registry().put(std::make_shared<ContentHierarchyService>(
                std::make_shared<qm::api::CoursesApi>(transport),
                std::make_shared<qm::api::ModulesApi>(transport),
                std::make_shared<qm::api::SubtopicsApi>(transport),
                std::make_shared<qm::api::KnowledgePointsApi>(transport), transport));
    }

    template <class B, class V>
    static RouteEntry page(const QString& pattern)
    {
        RouteEntry entry;
        entry.pattern = pattern;
        entry.binding = std::make_shared<B>();
        entry.view = [](const RouteContext& route) -> QWidget* { return new V(route); };
        return entry;
    }
    static RouteEntry standIn(const QString& pattern, const QString& name)
    {
        RouteEntry entry;
        entry.pattern = pattern;
        entry.view = [name](const RouteContext& route) -> QWidget* {
            auto* label = new QLabel(route.path);
            label->setObjectName(name);
            return label;
        };
        return entry;
    }
    void setRoutes()
    {
        screen.setRoutes({page<FlashTopicsBinding, FlashTopicsView>(Routes::flashTopics),
                          page<CustomFlashBinding, CustomFlashView>(Routes::flashCustom),
                          page<FlashPickerBinding, FlashPickerView>(Routes::flashPick),
                          standIn(Routes::testTake, QStringLiteral("player")),
                                  standIn(kElsewhere, QStringLiteral("elsewhere"))});
    }

    static QVariantMap titled(const QString& title = kLabel) { return {{QStringLiteral("title"), title}}; }

    // The player's path when it is on top, else empty.
    QString playerPath() const
    {
        const auto pages = const_cast<test::ScreenHarness&>(screen).navigator().stack();
        if (pages.empty() || pages.back().pattern != Routes::testTake) return {};
        return pages.back().path;
    }
    std::vector<QString> patterns()
    {
        std::vector<QString> found;
        for (const auto& page : screen.navigator().stack())
            found.push_back(page.pattern);
        return found;
    }
    QString notice() { return screen.navigator().overlays()->currentNoticeText(); }
    // The pause the store keeps after a write waits on the page clock (fake here): move it on,
    // so a later write is not queued behind it for good.
    void passWritePause()
    {
        screen.fakeClock()->advance(2 * StorageWrites::settle);
        screen.settle();
    }
    // Clicks the widget once it is shown and laid out (rows built after an answer get their
    // size one turn later; a click on a widget of no size misses).
    bool tap(const QString& name)
    {
        screen.waitUntil([&] {
            auto* widget = screen.find<QWidget>(name);
            return widget && !widget->size().isEmpty() && widget->isEnabled();
        });
        return screen.click(name);
    }
    // Waits for the player while moving the page clock on, so writes made on the way through the
    // store's pause.
    bool waitForThePlayer()
    {
        const bool opened = screen.waitUntil([&] {
            screen.fakeClock()->advance(StorageWrites::settle);
            return !playerPath().isEmpty();
        });
        passWritePause();
        return opened;
    }
    std::size_t requests(const char* method, const char* pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }
    QJsonObject lastBody(const char* method, const char* pattern)
    {
        const auto sent = screen.service().requestsTo(method, pattern);
        return sent.empty() ? QJsonObject() : sent.back().json.object();
    }

    test::ScreenHarness screen;
    QTemporaryDir folder;
    std::unique_ptr<KeyValueBox> box;
    QNetworkAccessManager network;
    testing::AnswerCount answers{network}; // for answers that come late on purpose
    std::shared_ptr<qm::api::NetworkTransport> transport;
    std::shared_ptr<FlashService> flash;
};

} // namespace qm::flashtopicstest
