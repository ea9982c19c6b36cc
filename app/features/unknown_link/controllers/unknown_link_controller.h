#pragma once
// UnknownLinkController: behind the page for links this version cannot open. It offers an
// update check when the self-updater is registered, and the way back to the home feed.
//
//   if (controller->canUpdate()) co_await controller->checkForUpdate();
//   controller->backToHome();     // pops back to "/home/feed", or replaces the stack with it
#include "app/core/updater/update_status.h"
#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace qm {

class ServiceRegistry;
class UpdateService;

class UnknownLinkController : public Controller
{
    Q_OBJECT
public:
    static inline const QString upToDateMessage =
        QStringLiteral("You already have the newest Quillmere available to you.");

    struct Deps
    {
        std::shared_ptr<UpdateService> updates;      // optional
        std::function<void(const QString&)> toRoot;  // NavigationService::toRoot
        std::function<void(const QString&)> success; // NoticeService::success
        std::function<QCoro::Task<>(std::shared_ptr<UpdateService>, bool)> showDialog; // showUpdateDialog
    };

    // Deps from the registry (the process one when null), the navigation service, the notices
    // and the update prompt.
    explicit UnknownLinkController(ServiceRegistry* registry = nullptr);
    explicit UnknownLinkController(Deps deps);

    bool canUpdate() const { return bool(_deps.updates); }
    // One check: the notice when nothing newer is offered, else the update prompt until it
    // closes; answers the status of the check.
    [[nodiscard]] QCoro::Task<UpdateStatus> checkForUpdate();
    void backToHome();

private:
    Deps _deps;
};

} // namespace qm
