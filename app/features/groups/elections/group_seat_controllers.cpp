#include "app/features/groups/elections/group_seat_controllers.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/elections_service.h"
#include "app/core/organisation/groups/groups_service.h"

#include <QUrl>

namespace qm {

namespace {

// The ballot with the group's id beside it, so that it can name the candidates from the members.
QString ballotPathOf(const QString& electionId, const QString& groupId)
{
    return Routes::electionBallotPath(electionId) + QStringLiteral("?groupId=") +
           QString::fromLatin1(QUrl::toPercentEncoding(groupId));
}

} // namespace

GroupElectionController::GroupElectionController(std::shared_ptr<GroupsService> groups,
                                                 std::shared_ptr<ElectionsService> elections,
                                                 NavigationService navigation, QString id)
    : groupId(std::move(id)),
      _groups(std::move(groups)),
      _elections(std::move(elections)),
      _navigation(std::move(navigation))
{}

Job<> GroupElectionController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _groups->getGroup(groupId, CachePolicy::refresh);
        qm::api::GroupDetail answer = co_await std::move(read);
        const bool coordinatorLess = !answer.coordinatorUserId;
        group.set(std::move(answer));
        if (coordinatorLess) {
            auto active = _elections->getActiveGroupElection(groupId, CachePolicy::refresh);
            const std::optional<qm::api::ElectionDetail> running = co_await std::move(active);
            if (running && running->id) _navigation.toNamed(ballotPathOf(*running->id, groupId));
        }
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> GroupElectionController::openElection()
{
    if (busy.peek()) co_return;
    busy.set(true);
    error.set(std::nullopt);
    try {
        auto opening = _elections->openGroupElection(groupId);
        const qm::api::ElectionDetail opened = co_await std::move(opening);
        if (opened.id) _navigation.toNamed(ballotPathOf(*opened.id, groupId));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    busy.set(false);
}

GroupRecallController::GroupRecallController(std::shared_ptr<ElectionsService> elections,
                                             NavigationService navigation, QString id)
    : groupId(std::move(id)), _elections(std::move(elections)), _navigation(std::move(navigation))
{}

void GroupRecallController::refresh()
{
    if (busy.peek()) return;
    launch(loadStatus());
}

Job<> GroupRecallController::loadStatus()
{
    const quint64 mine = ++_generation;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _elections->getGroupRecallStatus(groupId, CachePolicy::refresh);
        qm::api::RecallStatusDto status = co_await std::move(read);
        if (mine == _generation) {
            signed_.set(status.viewerHasSigned.value_or(false));
            recallStatus.set(std::move(status));
        }
    } catch (...) {
        if (mine == _generation) error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (mine == _generation) loading.set(false);
}

Job<> GroupRecallController::signRecall()
{
    if (busy.peek()) co_return;
    busy.set(true);
    error.set(std::nullopt);
    ++_generation; // a read under way answers for the time before the signature: dropped
    try {
        auto signing = _elections->signGroupRecall(groupId);
        qm::api::RecallStatusDto status = co_await std::move(signing);
        signed_.set(status.viewerHasSigned.value_or(true));
        recallStatus.set(std::move(status));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
    busy.set(false);
}

void GroupRecallController::openNewElection()
{
    const auto& status = recallStatus.peek();
    if (status && status->electionId) _navigation.toNamed(ballotPathOf(*status->electionId, groupId));
}

} // namespace qm
