#pragma once
// The curation screens over the screen harness: the demo service, the services the editor and
// the filing queue use pointed at it as the staff account, the application's routes without
// their guards, and the notices read back from the overlay layer. Shots go to shots/curation/.
#include "app/core/common/kept_alive.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/library_admin/curation_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/widgets/overlay_theme.h"
#include "app/routes/app_pages.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/curations_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/stimuli_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

class CurationBearer : public qm::api::Transport
{
public:
    CurationBearer(std::shared_ptr<qm::api::Transport> inner, QByteArray token)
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

class CurationScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/curation"));
        const auto tokens = demoAccountBook(screen.service())->issue(demoStaffEmail);
        auto network = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        transport = std::make_shared<CurationBearer>(
            network, tokens.value(QStringLiteral("accessToken")).toString().toUtf8());
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<CurationService>(std::make_shared<qm::api::CurationsApi>(transport)));
        r.put(std::make_shared<ContentHierarchyService>(
            std::make_shared<qm::api::CoursesApi>(transport),
            std::make_shared<qm::api::ModulesApi>(transport),
            std::make_shared<qm::api::SubtopicsApi>(transport),
            std::make_shared<qm::api::KnowledgePointsApi>(transport), transport));
        QuestionBankService::Collaborators parts;
        parts.questions = std::make_shared<qm::api::QuestionsApi>(transport);
        parts.stimuli = std::make_shared<qm::api::StimuliApi>(transport);
        parts.assets = std::make_shared<qm::api::QuestionAssetsApi>(transport);
        parts.transport = transport;
        parts.clock = &screen.clock();
        r.put(std::make_shared<QuestionBankService>(parts));
        r.put(std::make_shared<SpaceService>(std::make_shared<qm::api::SpacesApi>(transport)));
        std::vector<RouteEntry> entries = AppPages::routes();
        for (RouteEntry& entry : entries)
            entry.guards.clear();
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

    QString noticeText()
    {
        auto* layer = screen.navigator().overlays();
        return layer ? layer->currentNoticeText() : QString();
    }
    void shots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("curation/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    // The named child of a visible widget (a row's own tick, say).
    template <class W = QWidget>
    W* inside(const QString& parentName, const QString& childName = {})
    {
        QWidget* parent = screen.find(parentName);
        if (!parent) return nullptr;
        for (W* child : parent->findChildren<W*>())
            if ((childName.isEmpty() || child->objectName() == childName) && child->isVisible()) return child;
        return nullptr;
    }
    bool clickInside(const QString& parentName, const QString& childName)
    {
        QWidget* target = inside(parentName, childName);
        if (!target || !target->isEnabled()) return false;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
        screen.settle();
        return true;
    }
    std::size_t requests(const char* method, const std::string& pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }

    ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> transport;

private:
    QNetworkAccessManager _network;
};

} // namespace qm::test
