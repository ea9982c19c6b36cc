#pragma once
// The two pages around the coordinator seat of a peer group:
// - GroupElectionController ("/home/group/:groupId/election"): reads the group and, when it has
//   no coordinator, enters a running election at once (its ballot is pushed); otherwise offers
//   "Open election", one opening at a time.
// - GroupRecallController ("/home/group/:groupId/recall"): the petition to recall the
//   coordinator. Its reads always ask the server (a saved copy stands in only offline). While a
//   signature is under way "Refresh status" does nothing, and a read that began before the
//   signature's answer never turns "signed" back.
// Both push the ballot (Routes::electionBallotPath) over themselves. UI thread only.
#include "app/core/navigation/navigation_service.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/group_detail.h"
#include "quillmere_api_client/model/recall_status_dto.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class ElectionsService;
class GroupsService;

class GroupElectionController : public Controller
{
    Q_OBJECT
public:
    GroupElectionController(std::shared_ptr<GroupsService> groups,
                            std::shared_ptr<ElectionsService> elections, NavigationService navigation,
                            QString groupId);

    const QString groupId;
    Rx<bool> loading{true};
    Rx<bool> busy{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::GroupDetail>> group{std::nullopt};

    bool hasCoordinator() const { return group() && group()->coordinatorUserId.has_value(); }

    void onInit() override { launch(load()); }
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> openElection();

private:
    std::shared_ptr<GroupsService> _groups;
    std::shared_ptr<ElectionsService> _elections;
    NavigationService _navigation;
};

class GroupRecallController : public Controller
{
    Q_OBJECT
public:
    GroupRecallController(std::shared_ptr<ElectionsService> elections, NavigationService navigation,
                          QString groupId);

    const QString groupId;
    Rx<bool> loading{true};
    Rx<bool> busy{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::RecallStatusDto>> recallStatus{std::nullopt};
    Rx<bool> signed_{false};

    void onInit() override { launch(loadStatus()); }
    [[nodiscard]] Job<> loadStatus();
    // "Refresh status": a status read, unless a signature is under way.
    void refresh();
    [[nodiscard]] Job<> signRecall();
    void openNewElection();

private:
    std::shared_ptr<ElectionsService> _elections;
    NavigationService _navigation;
    quint64 _generation = 0; // moves on with every read and signature; older answers are dropped
};

} // namespace qm
