#include "app/features/unknown_link/controllers/unknown_link_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/shared_ui/update_dialog.h"
#include "app/core/updater/update_service.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

QCoro::Task<UpdateStatus> runCheck(UnknownLinkController::Deps deps)
{
    if (!deps.updates) co_return UpdateStatus::upToDate;
    const UpdateStatus status = co_await deps.updates->check();
    const bool offered = status == UpdateStatus::available || status == UpdateStatus::mandatory;
    if (!offered) {
        if (deps.success) deps.success(UnknownLinkController::upToDateMessage);
        co_return status;
    }
    if (deps.showDialog) co_await deps.showDialog(deps.updates, status == UpdateStatus::mandatory);
    co_return status;
}

} // namespace

UnknownLinkController::UnknownLinkController(ServiceRegistry* registry)
    : UnknownLinkController(
          Deps{(registry ? *registry : ServiceRegistry::instance()).findOrNull<UpdateService>(),
               [](const QString& route) { NavigationService::instance().toRoot(route); },
               [](const QString& message) { NoticeService::success(message); },
               [](std::shared_ptr<UpdateService> service, bool mandatory) {
                   return showUpdateDialog(std::move(service), mandatory);
               }})
{}

UnknownLinkController::UnknownLinkController(Deps deps) : _deps(std::move(deps)) {}

QCoro::Task<UpdateStatus> UnknownLinkController::checkForUpdate() { return runCheck(_deps); }

void UnknownLinkController::backToHome()
{
    if (_deps.toRoot) _deps.toRoot(Routes::homeFeed);
}

} // namespace qm
