#pragma once
// GroupDetailController: the group hub ("/home/group/:groupId"). It loads the group saved copy
// first, then what is live in the group's space (tests to sit and open re-tests, a running study
// plan, the chat channel, the friends' invite link, the disputes waiting), each failing quietly
// to its fallback; answers what the hub may offer from the group's role, origin and the server's
// permission flags; and carries out every move out of the hub.
//
// The group's space: before the tests, a re-test or the course materials open, the hub makes its
// space the current one of SpaceService, keeping the group space that was current before its
// first entry; closing the hub puts that one back (or leaves the group space), provided this
// group is still the current one.
//
// "Archive group" runs one request at a time (`archiving`); a failure shows as an error notice
// while the group stays on screen. UI thread only.
#include "app/core/navigation/navigation_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/group_detail.h"
#include "quillmere_api_client/model/shareable_invite_dto.h"
#include "quillmere_api_client/model/test_summary.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ChatEngine;
class DisputeService;
class GroupsService;
class GuidedStudyService;
class InviteLinkActions;
class NoticeStrip;
class ServiceRegistry;
class TestService;

class GroupDetailController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<GroupsService> groups;
        std::shared_ptr<GuidedStudyService> study;
        std::shared_ptr<TestService> tests;               // may be null
        std::shared_ptr<SpaceService> spaces;             // may be null
        std::shared_ptr<DisputeService> disputes;         // may be null
        std::shared_ptr<ChatEngine> chat;                 // null: no chat entry
        std::shared_ptr<InviteLinkActions> inviteActions; // null: the platform's
        std::shared_ptr<NoticeStrip> noticeStrip;         // null: no notices or alerts
        ServiceRegistry* registry = nullptr;              // for the chat-policy gate
        // Read on every ask: what they show follows them while the hub stands.
        FeatureSwitch chatOn;
        FeatureSwitch classOutlineOn;
        FeatureSwitch shareableInvitesOn;
        FeatureSwitch disputeMessagesOn;
        std::function<bool()> dailyTestsOn; // null: false
        std::function<QDateTime()> now;     // null: the device's time
        NavigationService navigation;
        // Pushes a page and completes when it closes (null: through `navigation`).
        std::function<QCoro::Task<std::optional<QVariant>>(QString, QVariant)> openAndWait;
        Clock* clock = nullptr;
        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator);
    };

    GroupDetailController(Deps deps, QString groupId);
    ~GroupDetailController() override;

    // The space's latest notice and the user's open alerts; null when neither is switched on.
    const std::shared_ptr<NoticeStrip>& noticeStrip() const { return _deps.noticeStrip; }

    const QString groupId;

    SavedFirst<qm::api::GroupDetail> detail;
    Computed<std::optional<qm::api::GroupDetail>> group{[this] { return detail().value; }};
    Computed<bool> loading{[this] { return detail().loading; }};
    Computed<std::optional<QString>> error{[this]() -> std::optional<QString> {
        const auto& state = detail();
        if (!state.error) return std::nullopt;
        return state.error->message;
    }};
    Rx<qint64> testsToSit{0};
    Rx<std::vector<qm::api::TestSummary>> openRetests{{}};
    Rx<bool> studyPlanActive{false};
    Rx<bool> hasChat{false};
    Rx<std::optional<qm::api::ShareableInviteDto>> friendsInvite{std::nullopt};
    Rx<std::optional<qint64>> disputesWaiting{std::nullopt};
    Rx<bool> openingCohort{false};
    Rx<bool> archiving{false};

    void onInit() override;
    void onClose() override;
    void onShown() { detail.onShown(); }
    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }

    // What the hub offers.
    bool canManage() const;
    bool isOwner() const;
    bool isPeer() const;
    bool isInstitutional() const;
    bool isCoordinatorLess() const;
    bool canManageTests() const;
    bool canAuthorQuestions() const;
    bool canVetQuestions() const;
    bool canMarkTaught() const;
    bool canSubmitOutline() const;
    bool opensClassOutline() const;
    bool showsCourseOutline() const;
    bool showsDisputes() const;
    bool showsInviteFriends() const;

    // Moves out of the hub.
    void openTests();
    void openAllTests();
    void openRetest(const qm::api::TestSummary& test);
    void openMaterials();
    void openCourseOutline();
    void openOutlines();
    void openDisputes();
    void openVetting();
    void openQuestions();
    void openTopicsTaught();
    void openStudyPlan();
    // A message for the screen (an error notice), or none.
    [[nodiscard]] Job<std::optional<QString>> openCohortDashboard();
    // openCohortDashboard, its message shown as an error notice.
    [[nodiscard]] Job<> openCohortAndTell();
    [[nodiscard]] Job<> openChat();
    void openSettings();
    void openInvites();
    void openMembers();
    void openLeaderboard();
    void openElection();
    void openRecall();
    [[nodiscard]] Job<> shareFriendsLink();
    [[nodiscard]] Job<> copyFriendsLink();
    [[nodiscard]] Job<> archiveGroup();

    // The arguments of the tests list (none without the group's space).
    std::optional<QVariantMap>
    testsArguments(const std::optional<QString>& progressFilter = std::nullopt) const;

    // What the live loads did, for tests: bumped once per finished _loadWhatIsLive.
    Rx<int> liveLoads{0};
    // Kept at the first entry into the group's space.
    bool enteredGroupSpace() const { return _entered; }
    const std::optional<ActiveGroupContext>& previousGroupSpace() const { return _previous; }

private:
    QCoro::Task<qm::api::GroupDetail> fetch(CachePolicy policy);
    [[nodiscard]] Job<> loadWhatIsLive();
    [[nodiscard]] Job<> loadTestsToSit(QString spaceId);
    [[nodiscard]] Job<> loadStudyPlan(QString spaceId);
    [[nodiscard]] Job<> loadChat(QString spaceId);
    [[nodiscard]] Job<> loadShareableInvite();
    [[nodiscard]] Job<> loadDisputesWaiting(QString spaceId);
    [[nodiscard]] Job<> openAndReload(QString path, QVariant arguments);
    void enterThisGroup();
    QDateTime now() const;

    Deps _deps;
    bool _entered = false;
    std::optional<ActiveGroupContext> _previous;
};

} // namespace qm
