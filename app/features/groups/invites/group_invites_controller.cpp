#include "app/features/groups/invites/group_invites_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/deep_links/invite_link_actions.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/platform/clipboard_adapter.h"
#include "app/core/platform/url_launcher_adapter.h"
#include "app/core/widgets/value_words.h"
#include "app/core/organisation/groups/invite_sharing.h"

#include <algorithm>

namespace qm {

namespace {

QString givMessage(std::exception_ptr failure) { return ApiErrorMapper::map(failure).message; }

bool givFilled(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

GroupInvitesController::GroupInvitesController(Deps deps, QString id)
    : groupId(std::move(id)), shareableLinks(deps.shareableLinks), _deps(std::move(deps))
{
    if (!_deps.clipboard) _deps.clipboard = std::make_shared<ClipboardAdapter>();
    if (!_deps.launcher) _deps.launcher = std::make_shared<UrlLauncherAdapter>();
    if (!_deps.actions) _deps.actions = std::make_shared<InviteLinkActions>(_deps.clipboard, nullptr);
}

GroupInvitesController::~GroupInvitesController() = default;

QCoro::Task<DecodedPage<qm::api::GroupInviteDto>> GroupInvitesController::readInvites()
{
    return _deps.groups->listInvites(groupId);
}

QCoro::Task<> GroupInvitesController::sendRevoke(QString inviteId)
{
    return _deps.groups->revokeInvite(groupId, std::move(inviteId));
}

Job<> GroupInvitesController::createGeneralInvite()
{
    if (creating.peek()) co_return;
    creating.set(true);
    error.set(std::nullopt);
    bool made = false;
    try {
        GroupInviteOptions options;
        options.roleOnJoin = roleOfNewLink.peek();
        if (!unlimitedUses.peek()) options.maxUses = maximumUses.peek();
        auto sent = _deps.groups->createInvite(groupId, options);
        qm::api::GroupInviteDto invite = co_await std::move(sent);
        justCreated.set(std::move(invite));
        made = true;
    } catch (...) {
        error.set(givMessage(std::current_exception()));
    }
    if (made) co_await load();
    creating.set(false);
}

Job<> GroupInvitesController::copyLink(QString link)
{
    try {
        auto copied = _deps.actions->copyLink(link);
        co_await std::move(copied);
    } catch (...) {
        NoticeService::error(givMessage(std::current_exception()));
    }
}

Job<> GroupInvitesController::shareLink(QString link)
{
    if (shareableLinks) {
        try {
            auto shared = _deps.actions->share(link);
            co_await std::move(shared);
        } catch (...) {
            NoticeService::error(givMessage(std::current_exception()));
        }
        co_return;
    }
    bool opened = false;
    try {
        auto opening = _deps.launcher->openExternal(link);
        opened = co_await std::move(opening);
    } catch (...) {
        opened = false;
    }
    if (opened) co_return;
    // Refused by the system: hand the link over by the clipboard instead, and say so.
    try {
        auto copied = _deps.clipboard->copy(link);
        co_await std::move(copied);
        NoticeService::success(copiedInsteadNotice);
    } catch (...) {
        NoticeService::error(givMessage(std::current_exception()));
    }
}

std::vector<qm::api::GroupInviteDto> GroupInvitesController::liveInvites() const
{
    std::vector<qm::api::GroupInviteDto> live;
    for (const auto& invite : invites())
        if (inviteLinkState(invite) != InviteLinkState::ended) live.push_back(invite);
    return live;
}

std::vector<qm::api::GroupInviteDto> GroupInvitesController::endedInvites() const
{
    std::vector<qm::api::GroupInviteDto> ended;
    for (const auto& invite : invites())
        if (inviteLinkState(invite) == InviteLinkState::ended) ended.push_back(invite);
    return ended;
}

bool GroupInvitesController::showsJustCreated() const
{
    const auto& made = justCreated();
    if (!made || !givFilled(made->inviteUrl)) return false;
    if (!shareableLinks) return true;
    const auto& list = invites();
    return std::none_of(list.begin(), list.end(), [&](const qm::api::GroupInviteDto& invite) {
        return invite.id == made->id && inviteLinkState(invite) == InviteLinkState::shareable;
    });
}

QString GroupInvitesController::titleOf(const qm::api::GroupInviteDto& invite, bool sharing)
{
    if (givFilled(invite.invitedEmail)) return *invite.invitedEmail;
    if (givFilled(invite.invitedUserId)) return *invite.invitedUserId;
    if (!sharing) return QStringLiteral("General link");
    const bool viewer = invite.roleOnJoin == qm::api::GroupInviteDtoRoleOnJoinEnum::VIEWER;
    return QStringLiteral("General link · ") + (viewer ? QStringLiteral("Viewer") : QStringLiteral("Member"));
}

QString GroupInvitesController::plainLine(const qm::api::GroupInviteDto& invite)
{
    QString line = words(spaceRoleWords(), invite.roleOnJoin);
    line += QStringLiteral(" · ") + QString::number(invite.useCount.value_or(0)) + u'/' +
                           (invite.maxUses ? QString::number(*invite.maxUses) : QStringLiteral("\u221E")) +
                                QStringLiteral(" uses");
    if (invite.revokedAt) line += QStringLiteral(" · revoked");
    return line;
}

} // namespace qm
