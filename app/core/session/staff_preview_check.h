#pragma once
// StaffPreviewCheck: whether the signed-in user may open a staff preview page (the avatar set,
// the practice mascot). When no profile is held yet it fetches one first (without binding the
// device); a failed fetch leaves the page refused.
//
//   auto check = qm::StaffPreviewCheck::fromRegistry(&registry);
//   const bool mayOpen = co_await qm::StaffPreviewCheck::allowed(check);
#include <QCoro/QCoroTask>

#include <functional>

namespace qm {

class AuthService;
class ServiceRegistry;

// The global roles that open staff previews: "ADMIN" or "SUPERVISOR".
bool mayOpenStaffPreview(const AuthService& auth);

struct StaffPreviewCheck
{
    std::function<bool()> hasUser;            // a user is held already
    std::function<QCoro::Task<>()> fetchUser; // fetches it (without binding the device)
    std::function<bool()> mayPreview;

    // Empty functions (a refusal) when the registry holds no AuthService.
    static StaffPreviewCheck fromRegistry(ServiceRegistry* registry);
    // Takes its own copy, so the answer never reaches into a page that closed meanwhile.
    [[nodiscard]] static QCoro::Task<bool> allowed(StaffPreviewCheck check);
};

} // namespace qm
