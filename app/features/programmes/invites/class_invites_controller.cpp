#include "app/features/programmes/invites/class_invites_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/deep_links/invite_link_actions.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/platform/clipboard_adapter.h"
#include "app/core/platform/url_launcher_adapter.h"
#include "app/core/shared_ui/staff_invite_row.h"

#include <algorithm>

namespace qm {

namespace {

QString civMessage(std::exception_ptr failure) { return ApiErrorMapper::map(failure).message; }

bool civFilled(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

ClassInvitesController::ClassInvitesController(Deps deps, QString id)
    : spaceId(std::move(id)), shareableLinks(deps.shareableLinks), _deps(std::move(deps))
{
    if (!_deps.clipboard) _deps.clipboard = std::make_shared<ClipboardAdapter>();
    if (!_deps.launcher) _deps.launcher = std::make_shared<UrlLauncherAdapter>();
    if (!_deps.actions) _deps.actions = std::make_shared<InviteLinkActions>(_deps.clipboard, nullptr);
}

ClassInvitesController::~ClassInvitesController() = default;

QCoro::Task<DecodedPage<qm::api::GroupInviteDto>> ClassInvitesController::readInvites()
{
    return _deps.programmes->listClassInvites(spaceId);
}

QCoro::Task<> ClassInvitesController::sendRevoke(QString inviteId)
{
    return _deps.programmes->revokeClassInvite(spaceId, std::move(inviteId));
}

void ClassInvitesController::onInit() { reload(); }

Job<> ClassInvitesController::createLink()
{
    if (creating.peek()) co_return;
    creating.set(true);
    error.set(std::nullopt);
    std::optional<qint64> limit;
    if (!anyoneCanJoin.peek()) limit = maxJoins.peek();
    bool made = false;
    try {
        auto sent = _deps.programmes->createClassInvite(spaceId, limit);
        qm::api::GroupInviteDto invite = co_await std::move(sent);
        justCreated.set(std::move(invite));
        made = true;
    } catch (...) {
        error.set(civMessage(std::current_exception()));
    }
    if (made) co_await load();
    creating.set(false);
}

Job<> ClassInvitesController::copyLink(QString link)
{
    try {
        auto copied = _deps.actions->copyLink(link);
        co_await std::move(copied);
    } catch (...) {
        NoticeService::error(civMessage(std::current_exception()));
    }
}

Job<> ClassInvitesController::shareLink(QString link)
{
    if (shareableLinks) {
        try {
            auto shared = _deps.actions->share(link);
            co_await std::move(shared);
        } catch (...) {
            NoticeService::error(civMessage(std::current_exception()));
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
    // A bare token is not an address to open: hand it over by the clipboard instead.
    if (!opened) co_await copyLink(link);
}

void ClassInvitesController::lowerMaxJoins()
{
    if (canLowerMaxJoins()) maxJoins.set(maxJoins.peek() - 1);
}

void ClassInvitesController::raiseMaxJoins() { maxJoins.set(maxJoins.peek() + 1); }

std::vector<qm::api::GroupInviteDto> ClassInvitesController::liveInvites() const
{
    std::vector<qm::api::GroupInviteDto> live;
    for (const auto& invite : invites())
        if (StaffInviteRow::stateOf(invite) != StaffInviteRow::State::ended) live.push_back(invite);
    return live;
}

std::vector<qm::api::GroupInviteDto> ClassInvitesController::endedInvites() const
{
    std::vector<qm::api::GroupInviteDto> ended;
    for (const auto& invite : invites())
        if (StaffInviteRow::stateOf(invite) == StaffInviteRow::State::ended) ended.push_back(invite);
    return ended;
}

bool ClassInvitesController::showsJustCreated() const
{
    const auto& made = justCreated();
    if (!made) return false;
    if (!shareableLinks) return true;
    const auto& list = invites();
    return std::none_of(list.begin(), list.end(), [&](const qm::api::GroupInviteDto& invite) {
        return invite.id == made->id && StaffInviteRow::stateOf(invite) == StaffInviteRow::State::shareable;
    });
}

QString ClassInvitesController::linkOf(const qm::api::GroupInviteDto& invite)
{
    if (civFilled(invite.inviteUrl)) return *invite.inviteUrl;
    if (civFilled(invite.token)) return *invite.token;
    return {};
}

QString ClassInvitesController::labelOf(const qm::api::GroupInviteDto& invite)
{
    return civFilled(invite.invitedEmail) ? QStringLiteral("For ") + *invite.invitedEmail
                                          : QStringLiteral("General link");
}

bool ClassInvitesController::isGeneral(const qm::api::GroupInviteDto& invite)
{
    return !civFilled(invite.invitedEmail) && !civFilled(invite.invitedUserId);
}

} // namespace qm
