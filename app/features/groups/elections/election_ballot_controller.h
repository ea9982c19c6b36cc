#pragma once
// ElectionBallotController: one coordinator election ("/home/election/:electionId"). It shows
// the election exactly as the server last answered it: nothing is counted on the device, and
// "elected" shows only once the server says the election is decided.
//
// One action at a time: `busy` is set before the first request of stand, vote or close-round
// goes out, so a second press while one runs does nothing. A load that began before an action
// never overwrites the action's answer (its answer is dropped), and a refresh asked for while an
// action runs does nothing. UI thread only.
//
// The election names its candidates by user id only: the ballot reads the group's members, page
// after page until every candidate it has not looked for yet is found (or the pages end), and
// names each candidate from them; a candidate not among them shows its user id. A failed read is
// said on the ballot. The group is the route's "groupId"; without one it is the group of mine
// whose space is the election's, looked up once the election first loads.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/election_detail.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AuthService;
class ElectionsService;
class GroupsService;

class ElectionBallotController : public Controller
{
    Q_OBJECT
public:
    ElectionBallotController(std::shared_ptr<ElectionsService> elections, std::shared_ptr<AuthService> auth,
                             QString electionId, std::shared_ptr<GroupsService> groups = nullptr,
                             std::optional<QString> groupId = std::nullopt);
    ~ElectionBallotController() override;

    const QString electionId;

    Rx<bool> loading{true};
    Rx<bool> notEligible{false};
    Rx<bool> busy{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::ElectionDetail>> election{std::nullopt};
    // The round in which a vote cast here was accepted (observable so the buttons follow it).
    Rx<std::optional<qint64>> votedRound{std::nullopt};
    // The group's members' names by user id, as far as they were read.
    Rx<QHash<QString, QString>> memberNames{{}};
    // The last read of the members failed: the candidates it was to name show by user id.
    Rx<bool> namesFailed{false};

    void onInit() override;
    [[nodiscard]] Job<> load();
    // Pull-to-refresh and "Retry": a load, unless an action runs.
    void refresh();
    [[nodiscard]] Job<> nominate();
    [[nodiscard]] Job<> vote(QString nomineeUserId);
    [[nodiscard]] Job<> tally();

    std::optional<QString> myUserId() const;
    bool isOpenForNominations() const;
    bool isVotingOpen() const;
    bool isDecided() const;
    bool isCanceled() const;
    bool isRecall() const;
    std::vector<qm::api::NomineeStandingDto> standingNominees() const;
    std::vector<qm::api::NomineeStandingDto> eliminatedNominees() const;
    std::optional<qm::api::NomineeStandingDto> myNomineeStanding() const;
    bool iAmStanding() const;
    bool iAmExcluded() const;
    bool canNominate() const;
    bool hasVotedThisRound() const;
    bool iWon() const;
    // May vote now: voting is open and no vote of this screen was accepted in this round.
    bool mayVoteNow() const { return isVotingOpen() && !hasVotedThisRound(); }
    // A candidate's name among the group's members; else its user id, or "Member" without one.
    QString nomineeName(const qm::api::NomineeStandingDto& nominee) const;

private:
    enum class Action { nominate, vote, tally };
    [[nodiscard]] Job<> act(Action action, QString nomineeUserId);
    // Reads the members' pages until every one of `wanted` is named or the pages end; without
    // the route's group, the group is that of mine over `space`.
    [[nodiscard]] Job<> loadNames(std::optional<QString> space, QSet<QString> wanted);
    // The candidates' user ids of `e` that no read has looked for yet.
    QSet<QString> unsought(const qm::api::ElectionDetail& e) const;

    std::shared_ptr<ElectionsService> _elections;
    std::shared_ptr<AuthService> _auth;
    std::shared_ptr<GroupsService> _groups;
    std::optional<QString> _groupId;
    QSet<QString> _sought; // the user ids a read of the members has looked for
    quint64 _generation = 0;   // moves on with every load and action; older answers are dropped
};

} // namespace qm
