#pragma once
// GroupCreateController: "New Group" ("/home/group/create"). Checks the name, creates the group
// with the chosen visibility and member rights (one request at a time) and opens its hub over the
// form. Nothing of the form is kept on the device. UI thread only.
#include "app/core/navigation/navigation_service.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class GroupsService;

class GroupCreateController : public Controller
{
    Q_OBJECT
public:
    static inline const QString nameMissing = QStringLiteral("Give the group a name.");

    GroupCreateController(std::shared_ptr<GroupsService> groups, NavigationService navigation);

    Rx<bool> busy{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<QString> visibility{QStringLiteral("PRIVATE")};
    Rx<bool> memberUploadAllowed{true};
    Rx<bool> memberTestCreateAllowed{false};
    Rx<bool> requireJoinApproval{false};

    [[nodiscard]] Job<> createGroup(QString name, QString courseTitle);

private:
    std::shared_ptr<GroupsService> _groups;
    NavigationService _navigation;
};

} // namespace qm
