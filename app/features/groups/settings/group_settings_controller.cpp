#include "app/features/groups/settings/group_settings_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/shared_ui/chat_switches.h"

namespace qm {

GroupSettingsController::GroupSettingsController(Deps deps, QString id)
    : groupId(std::move(id)),
      pictures(*this, deps.pictures),
      chatSwitches(deps.chatSwitches),
      namePolicy(deps.names),
      _deps(std::move(deps))
{}

Job<> GroupSettingsController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _deps.groups->getGroup(groupId, CachePolicy::refresh);
        qm::api::GroupDetail answer = co_await std::move(read);
        visibility.set(answer.visibility ? QString::fromLatin1(qm::api::wireName(*answer.visibility))
                                         : QStringLiteral("PRIVATE"));
        memberUploadAllowed.set(answer.memberUploadAllowed.value_or(true));
        memberTestCreateAllowed.set(answer.memberTestCreateAllowed.value_or(false));
        requireJoinApproval.set(answer.requireJoinApproval.value_or(false));
        coordinatorAnalyticsVisible.set(answer.coordinatorAnalyticsVisible.value_or(false));
        coordinatorCancelAllowed.set(answer.coordinatorCancelAllowed.value_or(false));
        leaderboardVisibility.set(answer.leaderboardVisibility
                                      ? QString::fromLatin1(qm::api::wireName(*answer.leaderboardVisibility))
                                      : QStringLiteral("MEMBERS"));
        const std::optional<QString> spaceId = answer.spaceId;
        group.set(std::move(answer));
        if (spaceId) {
            // The settings the page hosts load beside it, none waited for.
            if (chatSwitches) chatSwitches->launch(chatSwitches->load(spaceId));
            pictures.load(spaceId);
            namePolicy.load(spaceId);
            launch(loadArchived(*spaceId));
        }
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> GroupSettingsController::loadArchived(QString spaceId)
{
    if (!_deps.spaces || spaceId.isEmpty()) co_return;
    try {
        auto read = _deps.spaces->space(spaceId);
        const qm::api::SpaceDetail space = co_await std::move(read);
        archived.set(space.archivedAt.has_value());
    } catch (...) {
        // The archive section stays hidden.
    }
}

Job<> GroupSettingsController::save(QString name)
{
    if (saving.peek()) co_return;
    saving.set(true);
    error.set(std::nullopt);
    bool saved = false;
    try {
        GroupChange change;
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty()) change.name = trimmed;
        change.visibility = visibility.peek();
        change.memberUploadAllowed = memberUploadAllowed.peek();
        change.memberTestCreateAllowed = memberTestCreateAllowed.peek();
        change.requireJoinApproval = requireJoinApproval.peek();
        change.coordinatorAnalyticsVisible = coordinatorAnalyticsVisible.peek();
        change.coordinatorCancelAllowed = coordinatorCancelAllowed.peek();
        change.leaderboardVisibility = leaderboardVisibility.peek();
        auto sent = _deps.groups->updateGroup(groupId, std::move(change));
        qm::api::GroupDetail answer = co_await std::move(sent);
        group.set(std::move(answer));
        saved = true;
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    saving.set(false);
    if (saved) _deps.navigation.backOr(QStringLiteral("/home/groups"));
}

bool GroupSettingsController::canArchive() const
{
    return _deps.spaces && group() && group()->myRole == qm::api::GroupDetailMyRoleEnum::OWNER;
}

Job<> GroupSettingsController::setArchived(bool wanted)
{
    const auto& shown = group.peek();
    if (!_deps.spaces || !shown || !shown->spaceId || archiving.peek()) co_return;
    const QString spaceId = *shown->spaceId;
    archiving.set(true);
    error.set(std::nullopt);
    try {
        auto sent = _deps.spaces->setArchived(spaceId, wanted);
        const qm::api::SpaceDetail space = co_await std::move(sent);
        archived.set(space.archivedAt.has_value());
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    archiving.set(false);
}

} // namespace qm
