#include "app/core/shared_ui/staff_invites_controller.h"

#include "app/core/http/api_error_mapper.h"

namespace qm {

Job<> StaffInvitesController::load()
{
    const quint64 run = ++_loadRun;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = readInvites();
        DecodedPage<qm::api::GroupInviteDto> page = co_await std::move(read);
        if (run != _loadRun) co_return; // a newer reload owns the list now
        invites.set(std::move(page.items));
        listed.set(true);
    } catch (...) {
        if (run != _loadRun) co_return;
        listed.set(false);
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> StaffInvitesController::revoke(qm::api::GroupInviteDto invite)
{
    if (!invite.id) co_return;
    const QString id = *invite.id;
    if (revoking.peek().contains(id)) co_return;
    revoking.update([&](QSet<QString>& ids) { ids.insert(id); });
    std::optional<QString> failure;
    try {
        auto sent = sendRevoke(id);
        co_await std::move(sent);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    if (!failure) {
        if (justCreated.peek() && justCreated.peek()->id == invite.id) justCreated.set(std::nullopt);
        co_await load();
    } else {
        error.set(failure);
    }
    revoking.update([&](QSet<QString>& ids) { ids.remove(id); });
}

} // namespace qm
