#pragma once
// GroupMembersController: a group's members or staff ("/home/group/:groupId/members"), saved
// copy first, with what those who run the group may do to a row (approve, remove, appoint the
// coordinator, open the member's roles), messaging, name reports, stepping down and leaving.
//
// One action per row at a time (`busyRows`); a failed approve, remove, appoint or leave shows an
// error notice (and stays the page's error), whatever the list holds. Every success reloads the
// whole page. UI thread only.
#include "app/core/navigation/navigation_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/saved_first.h"
#include "app/core/shared_ui/report_reason_sheet.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/group_member_dto.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AuthService;
class ChatEngine;
class GroupsService;
class NameVisibilityService;
class ServiceRegistry;

class GroupMembersController : public Controller
{
    Q_OBJECT
public:
    struct Page
    {
        std::vector<qm::api::GroupMemberDto> members;
        bool manages = false;
        bool mayAppoint = false;
        bool admin = false;
        bool mayRemoveTutors = false;
        bool mayStepDown = false;
        std::optional<QString> groupName;
        std::optional<QString> spaceId;
        bool operator==(const Page&) const = default;
    };

    struct Deps
    {
        std::shared_ptr<GroupsService> groups;
        std::shared_ptr<AuthService> auth;            // may be null
        std::shared_ptr<NameVisibilityService> names; // null unless the switch is on
        std::shared_ptr<ChatEngine> chat;             // null: no "Message"
        // Read on every ask: the message buttons and "Step down" follow them.
        FeatureSwitch chatOn;
        FeatureSwitch classLeaveOn;
        ServiceRegistry* registry = nullptr;
        NavigationService navigation;
        Clock* clock = nullptr;
    };

    GroupMembersController(Deps deps, QString groupId);
    ~GroupMembersController() override;

    const QString groupId;
    // "class_leave", read on every ask (before the values below, which read it).
    const FeatureSwitch classLeaveOn;
    SavedFirst<Page> page;
    Computed<bool> loading{[this] { return page().loading; }};
    Computed<std::optional<QString>> loadError{[this]() -> std::optional<QString> {
        if (!page().error) return std::nullopt;
        return page().error->message;
    }};
    Computed<std::vector<qm::api::GroupMemberDto>> members{
        [this] { return page().value ? page().value->members : std::vector<qm::api::GroupMemberDto>{}; }};
    Computed<bool> manages{[this] { return page().value && page().value->manages; }};
    Computed<bool> mayAppoint{[this] { return page().value && page().value->mayAppoint; }};
    Computed<bool> admin{[this] { return page().value && page().value->admin; }};
    Computed<bool> mayStepDown{[this] { return classLeaveOn && page().value && page().value->mayStepDown; }};

    Rx<QString> statusFilter{QStringLiteral("ACTIVE")};
    Rx<bool> showStaff{false};
    Rx<bool> steppingDown{false};
    Rx<bool> realNamesShown{false};
    // The last failed action's message (shown as a notice too).
    Rx<std::optional<QString>> actionError{std::nullopt};
    Rx<QSet<QString>> busyRows{{}};

    void onInit() override;
    void onShown() { page.onShown(); }
    void reload() { launch(loadAll()); }
    void setStatusFilter(const QString& status);
    void setShowStaff(bool staff);

    bool canReportName(const qm::api::GroupMemberDto& member) const;
    bool mayRemove(const qm::api::GroupMemberDto& member) const;
    bool mayMessage(const qm::api::GroupMemberDto& member) const;
    std::optional<QString> myUserId() const;

    [[nodiscard]] Job<> approve(qm::api::GroupMemberDto member);
    [[nodiscard]] Job<> remove(qm::api::GroupMemberDto member);
    [[nodiscard]] Job<> makeCoordinator(qm::api::GroupMemberDto member);
    [[nodiscard]] Job<> reportName(qm::api::GroupMemberDto member, ReportChoice choice);
    [[nodiscard]] Job<> stepDown();
    [[nodiscard]] Job<> leaveGroup();
    [[nodiscard]] Job<> message(qm::api::GroupMemberDto member);
    [[nodiscard]] Job<> openRoles(qm::api::GroupMemberDto member);

private:
    enum class RowAction { approve, remove, appoint };
    [[nodiscard]] Job<> rowAction(RowAction action, qm::api::GroupMemberDto member);
    QCoro::Task<Page> fetch(CachePolicy policy);
    void failed(std::exception_ptr failure);
    [[nodiscard]] Job<> reloadNow();
    [[nodiscard]] Job<> loadAll();

    Deps _deps;
};

} // namespace qm
