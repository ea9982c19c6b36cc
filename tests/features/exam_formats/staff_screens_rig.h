#pragma once
// The exam format, sufficiency and vetting-courses screens over the screen harness: the demo
// service, the services those screens use pointed at it as one demo account (the staff account
// unless a fixture says otherwise), the feature switches of a box of its own, the application's
// route table without its guards, and the notices read back from the overlay layer. Shots go to
// shots/staff/.
#include "app/core/common/kept_alive.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/study_bank/exam_format_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/vetting/question_sufficiency_service.h"
#include "app/core/widgets/overlay_theme.h"
#include "app/routes/app_pages.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "platform/storage/key_value_box.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/exam_formats_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/stimuli_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

class StaffBearer : public qm::api::Transport
{
public:
    StaffBearer(std::shared_ptr<qm::api::Transport> inner, QByteArray token)
        : _inner(std::move(inner)), _token(std::move(token))
    {}
    QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override
    {
        request.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + _token});
        return _inner->send(std::move(request));
    }

private:
    std::shared_ptr<qm::api::Transport> _inner;
    QByteArray _token;
};

template <class T>
void staffFinish(QCoro::Task<T> task)
{
    bool over = false;
    auto watch = [](QCoro::Task<T> inner, bool* flag) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {}
        *flag = true;
    };
    auto running = watch(std::move(task), &over);
    QElapsedTimer timer;
    timer.start();
    while (!over && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class StaffScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/staff"));
        screen.fakeClock()->setNowMs(
            QDateTime(QDate(2026, 12, 18), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        _box = KeyValueBox::open(_folder.path(), QStringLiteral("default"));
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<FeatureFlagService>(nullptr, *_box));
        staffFinish(_box->put(FeatureFlagService::storageKey, switches()));
        const auto tokens = demoAccountBook(screen.service())->issue(account());
        auto network = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        transport = std::make_shared<StaffBearer>(
            network, tokens.value(QStringLiteral("accessToken")).toString().toUtf8());
        r.put(std::make_shared<ExamFormatService>(std::make_shared<qm::api::ExamFormatsApi>(transport)));
        r.put(std::make_shared<ContentHierarchyService>(
            std::make_shared<qm::api::CoursesApi>(transport),
            std::make_shared<qm::api::ModulesApi>(transport),
            std::make_shared<qm::api::SubtopicsApi>(transport),
            std::make_shared<qm::api::KnowledgePointsApi>(transport), transport));
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        r.put(std::make_shared<QuestionSufficiencyService>(admin));
        r.put(std::make_shared<DisciplineAdminService>(admin));
        QuestionBankService::Collaborators parts;
        parts.questions = std::make_shared<qm::api::QuestionsApi>(transport);
        parts.stimuli = std::make_shared<qm::api::StimuliApi>(transport);
        parts.assets = std::make_shared<qm::api::QuestionAssetsApi>(transport);
        parts.transport = transport;
        parts.clock = &screen.clock();
        r.put(std::make_shared<QuestionBankService>(parts));
        std::vector<RouteEntry> entries = AppPages::routes();
        for (RouteEntry& entry : entries)
            entry.guards.clear();
        adjustRoutes(entries);
        screen.setRoutes(entries, AppPages::unknownLink());
        followThemeForOverlays(screen.navigator().overlays());
    }
    void TearDown() override
    {
        if (auto* layer = screen.navigator().overlays()) {
            layer->dismissAll();
            layer->clearNotices();
        }
        screen.navigator().replaceAll(QStringLiteral("/unknown-for-teardown"));
        screen.settle();
        KeptAlive::releaseAll();
    }

    virtual std::string account() const { return demoStaffEmail; }
    // A fixture may stand in its own pages for some routes.
    virtual void adjustRoutes(std::vector<RouteEntry>&) {}
    virtual QJsonObject switches() const
    {
        return QJsonObject{{"difficulty_measure", true}, {"difficulty_review", true}, {"exam_formats", true}};
    }

    void shots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("staff/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    QString noticeText()
    {
        auto* layer = screen.navigator().overlays();
        return layer ? layer->currentNoticeText() : QString();
    }
    // Waits until a notice holding `part` shows; notices before it are passed over.
    bool waitForNotice(const QString& part)
    {
        return screen.waitUntil([&] {
            const QString shown = noticeText();
            if (shown.contains(part)) return true;
            auto* layer = screen.navigator().overlays();
            if (layer && !shown.isEmpty()) layer->dismissNotice();
            return false;
        });
    }
    void clearNotices()
    {
        if (auto* layer = screen.navigator().overlays()) layer->clearNotices();
    }
    // Scrolls the widget into its scroll area's view, so a click lands on it.
    void reveal(const QString& key)
    {
        QWidget* widget = screen.find(key);
        if (!widget) return;
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(widget);
                break;
            }
        screen.settle();
    }
    bool clickShown(const QString& key)
    {
        if (!screen.waitFor(key)) return false;
        reveal(key);
        return screen.click(key);
    }
    // Waits until the widget shows and takes input, then clicks it.
    bool clickEnabled(const QString& key)
    {
        const bool ready = screen.waitUntil([&] {
            QWidget* widget = screen.find(key);
            return widget && widget->isEnabled();
        });
        return ready && screen.click(key);
    }
    // Runs the entry `action` of the menu named `menu` on the page.
    bool trigger(const QString& menu, const QString& action)
    {
        QWidget* page = screen.page();
        auto* found = page ? page->findChild<QMenu*>(menu) : nullptr;
        if (!found) return false;
        for (QAction* entry : found->actions())
            if (entry->objectName() == action && entry->isEnabled()) {
                entry->trigger();
                screen.settle();
                return true;
            }
        return false;
    }
    std::size_t count(const std::string& method, const std::string& pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }
    void advance(int ms)
    {
        screen.fakeClock()->advance(std::chrono::milliseconds(ms));
        screen.settle();
    }
    template <class C>
    std::shared_ptr<C> controller(const QString& tag = {})
    {
        const RouteContext* route = screen.navigator().currentRoute();
        return route ? route->services().findOrNull<C>(tag) : nullptr;
    }

    ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> transport;

private:
    QTemporaryDir _folder;
    std::unique_ptr<KeyValueBox> _box;
    QNetworkAccessManager _network;
};

} // namespace qm::test
