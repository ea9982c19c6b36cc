#pragma once
// GroupSettingsController: a group's name and settings ("/home/group/:groupId/settings"), sent
// together with "Save" (every setting, the name only when not left empty), the members' own
// pictures switch, and, for the owner, archiving or reopening the group's space. UI thread only.
#include "app/core/navigation/navigation_service.h"
#include "app/core/shared_ui/avatar_switch.h"
#include "app/core/shared_ui/name_policy_switch.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/group_detail.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class GroupsService;
class SpaceService;

class ChatSwitches;

class GroupSettingsController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<GroupsService> groups;
        std::shared_ptr<SpaceService> spaces; // may be null: no archive section
        AvatarSwitch::Deps pictures;
        // The group's chat settings and its real-names policy; none: those sections stay hidden.
        std::shared_ptr<ChatSwitches> chatSwitches;
        NamePolicySwitch::Deps names;
        NavigationService navigation;
    };

    GroupSettingsController(Deps deps, QString groupId);

    const QString groupId;
    Rx<bool> loading{true};
    Rx<bool> saving{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::GroupDetail>> group{std::nullopt};
    Rx<QString> visibility{QStringLiteral("PRIVATE")};
    Rx<bool> memberUploadAllowed{true};
    Rx<bool> memberTestCreateAllowed{false};
    Rx<bool> requireJoinApproval{false};
    Rx<bool> coordinatorAnalyticsVisible{false};
    Rx<bool> coordinatorCancelAllowed{false};
    Rx<QString> leaderboardVisibility{QStringLiteral("MEMBERS")};
    AvatarSwitch pictures;
    const std::shared_ptr<ChatSwitches> chatSwitches;
    NamePolicySwitch namePolicy;
    Rx<std::optional<bool>> archived{std::nullopt};
    Rx<bool> archiving{false};

    void onInit() override { launch(load()); }
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> save(QString name);
    bool canArchive() const;
    [[nodiscard]] Job<> setArchived(bool wanted);

private:
    [[nodiscard]] Job<> loadArchived(QString spaceId);

    Deps _deps;
};

} // namespace qm
