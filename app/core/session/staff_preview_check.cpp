#include "app/core/session/staff_preview_check.h"

#include "app/core/session/auth_service.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

QCoro::Task<> fetchWithoutBinding(std::shared_ptr<AuthService> auth)
{
    co_await auth->fetchMe(/*bindDevice=*/false);
}

} // namespace

bool mayOpenStaffPreview(const AuthService& auth)
{
    return auth.hasGlobalRole(QStringLiteral("ADMIN")) || auth.hasGlobalRole(QStringLiteral("SUPERVISOR"));
}

StaffPreviewCheck StaffPreviewCheck::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    StaffPreviewCheck check;
    auto auth = where.findOrNull<AuthService>();
    if (!auth) return check; // nobody to ask: refused
    check.hasUser = [auth] { return auth->cachedProfile().peek().has_value(); };
    check.fetchUser = [auth] { return fetchWithoutBinding(auth); };
    check.mayPreview = [auth] { return mayOpenStaffPreview(*auth); };
    return check;
}

QCoro::Task<bool> StaffPreviewCheck::allowed(StaffPreviewCheck check)
{
    if (check.hasUser && !check.hasUser() && check.fetchUser) {
        try {
            auto fetching = check.fetchUser();
            co_await std::move(fetching);
        } catch (...) {
            // No profile: no staff role, so the refusal shows.
        }
    }
    co_return check.mayPreview&& check.mayPreview();
}

} // namespace qm
