#pragma once
// The group pages over the screen harness: the demo service, the group, election, leaderboard,
// space, study-plan and test services pointed at it through a transport that records the cache
// policy of every request, a signed-in demo student ("demo-student", unless a fixture names
// another demo account) held by AuthService, the switches of a box of their own, and the
// application's route table without its guards. Shots go to shots/groups/.
#include "app/core/cache/cache_policy.h"
#include "app/core/organisation/groups/elections_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/groups/leaderboard_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/test_review/test_service.h"
#include "quillmere_api_client/api/elections_api.h"
#include "quillmere_api_client/api/groups_api.h"
#include "quillmere_api_client/api/guided_study_api.h"
#include "quillmere_api_client/api/leaderboard_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/tests_api.h"
#include "staff_screen_rig.h"

#include <QJsonObject>

#include <memory>
#include <mutex>
#include <vector>

namespace qm::test {

// Passes every request on and keeps the path of each GET with the cache policy it asked for.
class GroupsRecordingTransport : public qm::api::Transport
{
public:
    explicit GroupsRecordingTransport(std::shared_ptr<qm::api::Transport> inner) : _inner(std::move(inner)) {}
    QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override
    {
        {
            std::lock_guard guard(_lock);
            if (request.method == QByteArrayLiteral("GET"))
                _sent.push_back({request.path, qm::cachePolicyOf(request.options)});
        }
        return _inner->send(std::move(request));
    }
    std::vector<qm::CachePolicy> policiesFor(const QString& path) const
    {
        std::lock_guard guard(_lock);
        std::vector<qm::CachePolicy> out;
        for (const auto& [sent, policy] : _sent)
            if (sent == path) out.push_back(policy);
        return out;
    }

private:
    std::shared_ptr<qm::api::Transport> _inner;
    mutable std::mutex _lock;
    std::vector<std::pair<QString, qm::CachePolicy>> _sent;
};

class GroupsScreens : public StaffScreenRig
{
protected:
    void SetUp() override
    {
        startScreens(QStringLiteral("groups"), utcMs(2026, 3, 10, 9));
        keepSwitches(switches());
        if (signedInEmail().empty())
            transport = demoServiceTransport();
        else
            signInAs(signedInEmail());
        recorder = std::make_shared<GroupsRecordingTransport>(transport);
        transport = recorder;
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<GroupsService>(std::make_shared<qm::api::GroupsApi>(transport)));
        r.put(std::make_shared<ElectionsService>(std::make_shared<qm::api::ElectionsApi>(transport)));
        r.put(std::make_shared<LeaderboardService>(std::make_shared<qm::api::LeaderboardApi>(transport)));
        spaces = std::make_shared<SpaceService>(std::make_shared<qm::api::SpacesApi>(transport));
        r.put(spaces);
        r.put(std::make_shared<GuidedStudyService>(std::make_shared<qm::api::GuidedStudyApi>(transport)));
        KeyValueBox* kept = &box();
        r.put(std::make_shared<TestService>(
            std::make_shared<qm::api::TestsApi>(transport), transport,
            [kept]() -> KeyValueBox& { return *kept; }, screen.fakeClock()));
        startSession(signedInUserId());
        openAppRoutes();
    }

    virtual QJsonObject switches() const { return QJsonObject{{"shareable_invite_links", true}}; }
    // The demo account the pages' requests come from (none: the demo's default story, the
    // student's in the groups she is in) and the user the session holds.
    virtual std::string signedInEmail() const { return {}; }
    virtual QString signedInUserId() const { return QStringLiteral("demo-student"); }

    // Every GET the pages sent, with its cache policy.
    std::shared_ptr<GroupsRecordingTransport> recorder;
    std::shared_ptr<SpaceService> spaces;
};

} // namespace qm::test
