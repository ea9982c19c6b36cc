#include "app/features/groups/hub/group_detail_controller.h"

#include "app/core/attempts/dispute_service.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/common/notice_service.h"
#include "app/core/deep_links/invite_link_actions.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/notice_strip.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/test_review/daily_tests.h"
#include "app/core/test_review/test_service.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcGroupHub, "qm.groups.hub")

constexpr qint64 kHubTestsPage = 50;
constexpr qint64 kHubPlansPage = 20;
const QString kActive = QStringLiteral("ACTIVE");

bool hubSet(const std::optional<QString>& text) { return text && !text->isEmpty(); }

QString hubFirst(std::initializer_list<std::optional<QString>> texts, const QString& otherwise = {})
{
    for (const auto& text : texts)
        if (hubSet(text)) return *text;
    return otherwise;
}

struct HubTests
{
    qint64 toSit = 0;
    std::vector<qm::api::TestSummary> retests;
};

// The tests of the space still to sit: the page's total less the listed ones that are done.
QCoro::Task<HubTests> hubTestsToSit(std::shared_ptr<TestService> tests, QString spaceId, bool daily,
                                    QDateTime now)
{
    HubTests result;
    try {
        ListTestsQuery query;
        query.spaceId = spaceId;
        query.attempted = false;
        query.size = kHubTestsPage;
        const DecodedPage<qm::api::TestSummary> page = co_await tests->listTests(query);
        qint64 done = 0;
        for (const auto& test : page.items) {
            if (!stillToSit(test, daily, now)) ++done;
            if (daily && holdsOpenRetest(test, now)) result.retests.push_back(test);
        }
        result.toSit = std::max<qint64>(0, page.total - done);
    } catch (...) {
        result = {};
    }
    co_return result;
}

QCoro::Task<bool> hubPlanActive(std::shared_ptr<GuidedStudyService> study, QString spaceId)
{
    try {
        const auto plans = co_await study->plansInSpace(spaceId, kHubPlansPage);
        for (const auto& plan : plans)
            if (plan.status == kActive) co_return true;
    } catch (...) {}
    co_return false;
}

// Whether the space has a chat channel; a chat-policy answer falls back to the space's settings.
QCoro::Task<bool> hubChat(std::shared_ptr<ChatEngine> chat, QString spaceId)
{
    std::exception_ptr failure;
    try {
        co_await chat->refresh();
        co_return chat->hasChatForSpace(spaceId);
    } catch (...) {
        failure = std::current_exception();
    }
    bool policy = false;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        policy = ApiErrorMapper::chatPolicyRequired(e).has_value();
    } catch (...) {}
    if (!policy) co_return false;
    try {
        const qm::api::ChatSettingsDto settings = co_await chat->settings(spaceId);
        co_return settings.chatEnabled.value_or(false);
    } catch (...) {}
    co_return false;
}

QCoro::Task<std::optional<qm::api::ShareableInviteDto>>
hubFriendsInvite(std::shared_ptr<GroupsService> groups, QString groupId)
{
    try {
        qm::api::ShareableInviteDto invite = co_await groups->shareableInvite(groupId);
        co_return invite;
    } catch (...) {}
    co_return std::nullopt;
}

QCoro::Task<std::optional<qint64>> hubDisputes(std::shared_ptr<DisputeService> disputes, QString spaceId)
{
    try {
        const qm::api::ClassDisputePageDto page =
            co_await disputes->classDisputes(spaceId, 1, 0, QStringLiteral("OPEN"));
        co_return page.totalElements;
    } catch (...) {}
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> hubSpaceChannel(std::shared_ptr<ChatEngine> chat, QString spaceId,
                                                    ServiceRegistry* registry)
{
    std::function<QCoro::Task<QString>()> call = [chat, spaceId] { return chat->openSpaceChannel(spaceId); };
    auto gated = throughChatPolicy<QString>(std::move(call), registry);
    std::optional<QString> channel = co_await std::move(gated);
    co_return channel;
}

} // namespace

GroupDetailController::Deps GroupDetailController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                      Navigator* navigator)
{
    Deps deps;
    deps.groups = registry.find<GroupsService>();
    deps.study = registry.findOrNull<GuidedStudyService>();
    deps.tests = registry.findOrNull<TestService>();
    deps.spaces = registry.findOrNull<SpaceService>();
    deps.disputes = registry.findOrNull<DisputeService>();
    deps.chat = registry.findOrNull<ChatEngine>();
    deps.noticeStrip = NoticeStrip::forPage(&registry);
    deps.registry = &registry;
    deps.chatOn = FeatureSwitch(chatEnabled, &registry);
    deps.classOutlineOn = FeatureSwitch(classOutlineEnabled, &registry);
    deps.shareableInvitesOn = FeatureSwitch(shareableInviteLinksEnabled, &registry);
    deps.disputeMessagesOn = FeatureSwitch(disputeMessagesEnabled, &registry);
    ServiceRegistry* flags = &registry;
    deps.dailyTestsOn = [flags] { return dailyTestsEnabled(nullptr, flags); };
    deps.navigation = NavigationService(navigator);
    return deps;
}

GroupDetailController::GroupDetailController(Deps deps, QString id)
    : groupId(std::move(id)),
      detail(
          *this, [this](CachePolicy policy) { return fetch(policy); }, deps.clock),
      _deps(std::move(deps))
{
    if (!_deps.inviteActions) _deps.inviteActions = std::make_shared<InviteLinkActions>();
    if (!_deps.openAndWait) {
        NavigationService nav = _deps.navigation;
        _deps.openAndWait = [nav](QString path, QVariant arguments) {
            return nav.toNamedForResult(std::move(path), std::move(arguments));
        };
    }
}

GroupDetailController::~GroupDetailController() = default;

QCoro::Task<qm::api::GroupDetail> GroupDetailController::fetch(CachePolicy policy)
{
    return _deps.groups->getGroup(groupId, policy);
}

void GroupDetailController::onInit()
{
    detail.watchResumes(_deps.registry);
    reload();
    // The chat entry, the friends' invite, the disputes count and the notice strip are read with
    // the group: a switch that turns on reads them again.
    followSwitches(
        lifetime(),
        [this] {
            std::vector<bool> on{bool(_deps.chatOn), bool(_deps.shareableInvitesOn),
                                 bool(_deps.disputeMessagesOn)};
            if (_deps.noticeStrip) {
                on.push_back(bool(_deps.noticeStrip->noticesOn));
                on.push_back(bool(_deps.noticeStrip->alertsOn));
            }
            return on;
        },
        [this] {
            if (detail.peek().value) launch(loadWhatIsLive());
        });
}

void GroupDetailController::onClose()
{
    if (_deps.spaces && _entered && _deps.spaces->activeGroupId() == groupId) {
        if (!_previous)
            _deps.spaces->exitGroupSpace();
        else
            _deps.spaces->enterGroupSpace(_previous->groupId, _previous->title, _previous->spaceId);
    }
    Controller::onClose();
}

Job<> GroupDetailController::load()
{
    auto run = detail.load();
    const LoadOutcome outcome = co_await std::move(run);
    if (outcome == LoadOutcome::superseded || outcome == LoadOutcome::cancelled) co_return;
    if (!detail.peek().value) co_return; // refused or never loaded: what is live keeps its values
    co_await loadWhatIsLive();
}

Job<> GroupDetailController::loadWhatIsLive()
{
    const auto shown = detail.peek().value;
    if (!shown || !hubSet(shown->spaceId)) co_return;
    const QString spaceId = *shown->spaceId;
    // Every read starts now; each is awaited in turn and writes only its own values.
    std::optional<QCoro::Task<HubTests>> tests;
    if (_deps.tests) {
        const bool daily = _deps.dailyTestsOn && _deps.dailyTestsOn();
        tests.emplace(hubTestsToSit(_deps.tests, spaceId, daily, now()));
    }
    std::optional<QCoro::Task<bool>> plan;
    if (_deps.study) plan.emplace(hubPlanActive(_deps.study, spaceId));
    std::optional<QCoro::Task<bool>> chat;
    if (_deps.chatOn && _deps.chat) chat.emplace(hubChat(_deps.chat, spaceId));
    std::optional<QCoro::Task<std::optional<qm::api::ShareableInviteDto>>> invite;
    const bool wantsInvite =
        _deps.shareableInvitesOn && !canManage() && shown->canShareInvite.value_or(false);
    if (wantsInvite) invite.emplace(hubFriendsInvite(_deps.groups, groupId));
    std::optional<QCoro::Task<std::optional<qint64>>> disputes;
    if (showsDisputes()) disputes.emplace(hubDisputes(_deps.disputes, spaceId));
    std::optional<Job<>> strip;
    if (_deps.noticeStrip) strip.emplace(_deps.noticeStrip->load(spaceId));

    if (tests) {
        HubTests answer = co_await std::move(*tests);
        testsToSit.set(answer.toSit);
        openRetests.set(std::move(answer.retests));
    }
    if (plan) studyPlanActive.set(co_await std::move(*plan));
    if (chat)
        hasChat.set(co_await std::move(*chat));
    else if (!_deps.chatOn)
        hasChat.set(false);
    if (invite)
        friendsInvite.set(co_await std::move(*invite));
    else
        friendsInvite.set(std::nullopt);
    if (disputes) disputesWaiting.set(co_await std::move(*disputes));
    if (strip) co_await std::move(*strip);
    liveLoads.set(liveLoads.peek() + 1);
}

QDateTime GroupDetailController::now() const
{
    return _deps.now ? _deps.now() : QDateTime::currentDateTime();
}

// --- What the hub offers ---

bool GroupDetailController::canManage() const
{
    const auto& g = group();
    return g && g->myRole &&
           (*g->myRole == qm::api::GroupDetailMyRoleEnum::OWNER ||
            *g->myRole == qm::api::GroupDetailMyRoleEnum::COORDINATOR);
}

bool GroupDetailController::isOwner() const
{
    const auto& g = group();
    return g && g->myRole == qm::api::GroupDetailMyRoleEnum::OWNER;
}

bool GroupDetailController::isPeer() const
{
    const auto& g = group();
    return g && g->origin == qm::api::GroupDetailOriginEnum::PEER;
}

bool GroupDetailController::isInstitutional() const
{
    const auto& g = group();
    return g && g->origin == qm::api::GroupDetailOriginEnum::INSTITUTIONAL;
}

bool GroupDetailController::isCoordinatorLess() const
{
    const auto& g = group();
    return !g || !g->coordinatorUserId;
}

bool GroupDetailController::canManageTests() const
{
    const auto& g = group();
    return g && g->canManageTests.value_or(false);
}

bool GroupDetailController::canAuthorQuestions() const
{
    const auto& g = group();
    return g && g->canAuthorQuestions.value_or(false);
}

bool GroupDetailController::canVetQuestions() const
{
    const auto& g = group();
    return g && g->canVetQuestions.value_or(false);
}

bool GroupDetailController::canMarkTaught() const
{
    const auto& g = group();
    return g && g->canMarkTaught.value_or(false);
}

bool GroupDetailController::canSubmitOutline() const
{
    const auto& g = group();
    return g && g->canSubmitOutline.value_or(false);
}

bool GroupDetailController::opensClassOutline() const
{
    const auto& g = group();
    return _deps.classOutlineOn && g && g->classSpaceId && g->courseId;
}

bool GroupDetailController::showsCourseOutline() const { return opensClassOutline() || canSubmitOutline(); }

bool GroupDetailController::showsDisputes() const
{
    return _deps.disputeMessagesOn && _deps.disputes && (canManageTests() || canManage());
}

bool GroupDetailController::showsInviteFriends() const
{
    const auto& invite = friendsInvite();
    return _deps.shareableInvitesOn && invite && invite->available.value_or(false) &&
           hubSet(invite->shareUrl);
}

// --- Moves ---

void GroupDetailController::enterThisGroup()
{
    const auto& g = detail.peek().value;
    if (!_deps.spaces || !g || !hubSet(g->spaceId)) return;
    if (!_entered) {
        _entered = true;
        _previous = _deps.spaces->activeGroup().peek();
    }
    _deps.spaces->enterGroupSpace(groupId, hubFirst({g->name, g->courseTitle}, QStringLiteral("Group")),
                                                    *g->spaceId);
}

std::optional<QVariantMap>
GroupDetailController::testsArguments(const std::optional<QString>& progressFilter) const
{
    const auto& g = detail.peek().value;
    if (!g || !hubSet(g->spaceId)) return std::nullopt;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("scopeSpaceId"), *g->spaceId);
    const QString spaceName = hubFirst({g->name, g->courseTitle});
    if (!spaceName.isEmpty()) arguments.insert(QStringLiteral("scopeSpaceName"), spaceName);
    if (g->courseId) {
        arguments.insert(QStringLiteral("scopeType"), QStringLiteral("COURSE"));
        arguments.insert(QStringLiteral("scopeId"), *g->courseId);
        arguments.insert(QStringLiteral("scopeLabel"), QString(QStringLiteral("Course: ") + hubFirst({g->courseTitle, g->name},
                                                                         QStringLiteral("this course"))));
        arguments.insert(QStringLiteral("courseOfSpace"), true);
    }
    if (progressFilter) arguments.insert(QStringLiteral("progressFilter"), *progressFilter);
    return arguments;
}

Job<> GroupDetailController::openAndReload(QString path, QVariant arguments)
{
    auto shown = _deps.openAndWait(std::move(path), std::move(arguments));
    co_await std::move(shown);
    co_await loadWhatIsLive();
}

void GroupDetailController::openTests()
{
    const auto arguments = testsArguments();
    if (!arguments) return;
    enterThisGroup();
    launch(openAndReload(Routes::tests, *arguments), lcGroupHub(), QStringLiteral("tests"));
}

void GroupDetailController::openAllTests()
{
    const auto arguments = testsArguments(QStringLiteral("ALL"));
    if (!arguments) return;
    enterThisGroup();
    _deps.navigation.toNamed(Routes::tests, *arguments);
}

void GroupDetailController::openRetest(const qm::api::TestSummary& test)
{
    if (!hubSet(test.id)) return;
    enterThisGroup();
    launch(openAndReload(Routes::testDetailPath(*test.id), QVariant()), lcGroupHub(),
           QStringLiteral("re-test"));
}

void GroupDetailController::openMaterials()
{
    const auto& g = detail.peek().value;
    if (!g || !hubSet(g->courseId) || !hubSet(g->spaceId)) return;
    enterThisGroup();
    QVariantMap arguments;
    arguments.insert(QStringLiteral("title"), hubFirst({g->courseTitle, g->name}, QStringLiteral("Course")));
    arguments.insert(QStringLiteral("spaceId"), *g->spaceId);
    arguments.insert(QStringLiteral("groupId"), groupId);
    _deps.navigation.toNamed(Routes::resourceListPath(QStringLiteral("COURSE"), *g->courseId), arguments);
}

void GroupDetailController::openCourseOutline()
{
    const auto& g = detail.peek().value;
    if (!g) return;
    if (opensClassOutline()) {
        QVariantMap arguments;
        if (g->spaceId) arguments.insert(QStringLiteral("groupSpaceId"), *g->spaceId);
        arguments.insert(QStringLiteral("canSubmitOutline"), canSubmitOutline());
        arguments.insert(QStringLiteral("title"), hubFirst({g->courseTitle, g->name}));
        _deps.navigation.toNamed(Routes::classOutlinePath(*g->classSpaceId, *g->courseId), arguments);
        return;
    }
    openOutlines();
}

void GroupDetailController::openOutlines()
{
    const auto& g = detail.peek().value;
    if (!g || !hubSet(g->spaceId) || !hubSet(g->courseId)) return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("title"), hubFirst({g->courseTitle, g->name}));
    _deps.navigation.toNamed(Routes::groupOutlinesPath(*g->spaceId, *g->courseId), arguments);
}

void GroupDetailController::openDisputes()
{
    const auto& g = detail.peek().value;
    if (!g || !hubSet(g->spaceId)) return;
    _deps.navigation.toNamed(Routes::classDisputesPath(*g->spaceId));
}

void GroupDetailController::openVetting()
{
    const auto& g = detail.peek().value;
    if (!g || !hubSet(g->spaceId)) return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("spaceId"), *g->spaceId);
    if (g->courseId) arguments.insert(QStringLiteral("courseId"), *g->courseId);
    arguments.insert(QStringLiteral("title"), g->name ? QString(QStringLiteral("Vet · ") + *g->name)
                                                      : QStringLiteral("Vetting queue"));
    _deps.navigation.toNamed(Routes::adminVettingQueue, arguments);
}

void GroupDetailController::openQuestions()
{
    const auto& g = detail.peek().value;
    if (!g || !hubSet(g->spaceId) || !hubSet(g->courseId)) return;
    _deps.navigation.toNamed(Routes::questionBrowsePath(*g->spaceId, *g->courseId));
}

void GroupDetailController::openTopicsTaught()
{
    const auto& g = detail.peek().value;
    if (!g || !hubSet(g->spaceId)) return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("title"), hubFirst({g->courseTitle, g->name}));
    _deps.navigation.toNamed(Routes::flashTaughtPath(*g->spaceId), arguments);
}

void GroupDetailController::openStudyPlan()
{
    const auto& g = detail.peek().value;
    if (!g || !hubSet(g->spaceId) || !hubSet(g->courseId)) return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("spaceId"), *g->spaceId);
    arguments.insert(QStringLiteral("courseId"), *g->courseId);
    _deps.navigation.toNamed(Routes::studyPlanCreate, arguments);
}

Job<std::optional<QString>> GroupDetailController::openCohortDashboard()
{
    const auto g = detail.peek().value;
    if (!g || !hubSet(g->spaceId)) co_return QStringLiteral("This group has no course space yet.");
    if (openingCohort.peek()) co_return std::nullopt;
    openingCohort.set(true);
    std::optional<QString> message;
    try {
        if (!_deps.study) throw std::runtime_error("no study plans here");
        const auto plans = co_await _deps.study->plansInSpace(*g->spaceId, kHubPlansPage);
        std::optional<QString> planId;
        bool found = false;
        for (const auto& plan : plans)
            if (plan.status == kActive) {
                found = true;
                planId = plan.planId;
                break;
            }
        if (found && hubSet(planId)) {
            QString path = Routes::studyPlanCohort;
            path.replace(QStringLiteral(":planId"), *planId);
            _deps.navigation.toNamed(path);
        } else {
            message = QStringLiteral("No active study plan for this group yet.");
        }
    } catch (...) {
        message = ApiErrorMapper::map(std::current_exception()).message;
    }
    openingCohort.set(false);
    co_return message;
}

Job<> GroupDetailController::openCohortAndTell()
{
    auto opening = openCohortDashboard();
    const std::optional<QString> message = co_await std::move(opening);
    if (message) NoticeService::error(*message);
}

Job<> GroupDetailController::openChat()
{
    const auto g = detail.peek().value;
    if (!g || !hubSet(g->spaceId) || !_deps.chat) co_return;
    try {
        auto opening = hubSpaceChannel(_deps.chat, *g->spaceId, _deps.registry);
        const std::optional<QString> channel = co_await std::move(opening);
        if (!channel) co_return;
        QVariantMap arguments;
        arguments.insert(QStringLiteral("title"), g->name.value_or(QString()));
        _deps.navigation.toNamed(Routes::chatConversationPath(*channel), arguments);
    } catch (...) {
        hasChat.set(false);
    }
}

void GroupDetailController::openSettings() { _deps.navigation.toNamed(Routes::groupSettingsPath(groupId)); }
void GroupDetailController::openInvites() { _deps.navigation.toNamed(Routes::groupInvitesPath(groupId)); }
void GroupDetailController::openMembers() { _deps.navigation.toNamed(Routes::groupMembersPath(groupId)); }
void GroupDetailController::openLeaderboard()
{
    _deps.navigation.toNamed(Routes::groupLeaderboardPath(groupId));
}
void GroupDetailController::openElection() { _deps.navigation.toNamed(Routes::groupElectionPath(groupId)); }
void GroupDetailController::openRecall() { _deps.navigation.toNamed(Routes::groupRecallPath(groupId)); }

Job<> GroupDetailController::shareFriendsLink()
{
    const auto invite = friendsInvite.peek();
    if (!invite || !hubSet(invite->shareUrl)) co_return;
    const auto& g = detail.peek().value;
    std::optional<QString> name =
        hubSet(invite->spaceName) ? invite->spaceName : (g ? g->name : std::nullopt);
    try {
        auto shared = _deps.inviteActions->share(*invite->shareUrl, name);
        co_await std::move(shared);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<> GroupDetailController::copyFriendsLink()
{
    const auto invite = friendsInvite.peek();
    if (!invite || !hubSet(invite->shareUrl)) co_return;
    try {
        auto copied = _deps.inviteActions->copyLink(*invite->shareUrl);
        co_await std::move(copied);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<> GroupDetailController::archiveGroup()
{
    if (archiving.peek()) co_return;
    archiving.set(true);
    bool archived = false;
    try {
        co_await _deps.groups->archiveGroup(groupId);
        archived = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    archiving.set(false);
    if (archived) _deps.navigation.backOr(Routes::groups);
}

} // namespace qm
