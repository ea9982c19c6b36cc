#include "app/features/groups/create/group_create_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/groups_service.h"

#include <stdexcept>

namespace qm {

GroupCreateController::GroupCreateController(std::shared_ptr<GroupsService> groups,
                                             NavigationService navigation)
    : _groups(std::move(groups)), _navigation(std::move(navigation))
{}

Job<> GroupCreateController::createGroup(QString name, QString courseTitle)
{
    if (busy.peek()) co_return;
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) {
        error.set(nameMissing);
        co_return;
    }
    busy.set(true);
    error.set(std::nullopt);
    try {
        NewGroup group;
        group.name = trimmedName;
        const QString course = courseTitle.trimmed();
        if (!course.isEmpty()) group.courseTitle = course;
        group.visibility = visibility.peek();
        group.memberUploadAllowed = memberUploadAllowed.peek();
        group.memberTestCreateAllowed = memberTestCreateAllowed.peek();
        group.requireJoinApproval = requireJoinApproval.peek();
        auto sent = _groups->createGroup(std::move(group));
        const qm::api::GroupDetail made = co_await std::move(sent);
        if (!made.id || made.id->isEmpty()) throw std::runtime_error("the new group came back without an id");
        _navigation.toNamed(Routes::groupDetailPath(*made.id));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    busy.set(false);
}

} // namespace qm
