#include "app/features/groups/elections/election_ballot_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/groups/elections_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/session/auth_service.h"

#include <algorithm>

namespace qm {

namespace {

const QString kOpen = QStringLiteral("OPEN");
const QString kRunoff = QStringLiteral("RUNOFF");
const QString kDecided = QStringLiteral("DECIDED");
const QString kCanceled = QStringLiteral("CANCELED");

std::optional<int> ballotStatusOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& e) {
        return e.statusCode();
    } catch (...) {}
    return std::nullopt;
}

} // namespace

ElectionBallotController::ElectionBallotController(std::shared_ptr<ElectionsService> elections,
                                                   std::shared_ptr<AuthService> auth, QString id,
                                                   std::shared_ptr<GroupsService> groups,
                                                   std::optional<QString> groupId)
    : electionId(std::move(id)),
      _elections(std::move(elections)),
      _auth(std::move(auth)),
      _groups(std::move(groups)),
      _groupId(std::move(groupId))
{
    if (_groupId && _groupId->isEmpty()) _groupId.reset();
}

ElectionBallotController::~ElectionBallotController() = default;

void ElectionBallotController::onInit() { launch(load()); }

QSet<QString> ElectionBallotController::unsought(const qm::api::ElectionDetail& e) const
{
    QSet<QString> wanted;
    if (!e.nominees) return wanted;
    const auto& names = memberNames.peek();
    for (const auto& nominee : *e.nominees)
        if (nominee.userId && !nominee.userId->isEmpty() && !names.contains(*nominee.userId) &&
            !_sought.contains(*nominee.userId))
            wanted.insert(*nominee.userId);
    return wanted;
}

Job<> ElectionBallotController::loadNames(std::optional<QString> space, QSet<QString> wanted)
{
    if (!_groups || wanted.isEmpty()) co_return;
    try {
        if (!_groupId) {
            // Opened by its own link: the group is the one of mine over the election's space.
            if (!space || space->isEmpty()) co_return;
            auto read = _groups->listMyGroups();
            const DecodedPage<qm::api::GroupSummary> mine = co_await std::move(read);
            for (const auto& group : mine.items)
                if (group.spaceId == space && group.id && !group.id->isEmpty()) {
                    _groupId = *group.id;
                    break;
                }
            if (!_groupId) {
                _sought.unite(wanted);
                co_return;
            }
        }
        GroupMemberQuery query;
        query.size = 100;
        QHash<QString, QString> names = memberNames.peek();
        QSet<QString> missing = wanted;
        for (qint64 page = 0; !missing.isEmpty(); ++page) {
            query.page = page;
            auto read = _groups->listMembers(*_groupId, query);
            const DecodedPage<qm::api::GroupMemberDto> members = co_await std::move(read);
            for (const auto& member : members.items) {
                if (!member.userId) continue;
                missing.remove(*member.userId);
                if (member.displayName && !member.displayName->trimmed().isEmpty())
                    names.insert(*member.userId, member.displayName->trimmed());
            }
            if (members.items.empty() || page + 1 >= members.totalPages) break;
        }
        _sought.unite(wanted);
        namesFailed.set(false);
        memberNames.set(std::move(names));
    } catch (...) {
        // The candidates keep their user ids, and the ballot says why; the next load asks again.
        namesFailed.set(true);
    }
}

QString ElectionBallotController::nomineeName(const qm::api::NomineeStandingDto& nominee) const
{
    if (!nominee.userId || nominee.userId->isEmpty()) return QStringLiteral("Member");
    const auto& names = memberNames();
    const auto found = names.constFind(*nominee.userId);
    return found != names.constEnd() ? *found : *nominee.userId;
}

void ElectionBallotController::refresh()
{
    if (busy.peek()) return; // the action's answer is what the page shows next
    launch(load());
}

Job<> ElectionBallotController::load()
{
    const quint64 mine = ++_generation;
    loading.set(true);
    error.set(std::nullopt);
    notEligible.set(false);
    try {
        // Elections are never answered from a saved copy.
        auto read = _elections->getElection(electionId, CachePolicy::refresh);
        qm::api::ElectionDetail answer = co_await std::move(read);
        // The candidates show once their names are read (or cannot be), never first by id.
        if (const QSet<QString> wanted = unsought(answer); !wanted.isEmpty()) {
            auto names = loadNames(answer.spaceId, wanted);
            co_await std::move(names);
        }
        if (mine == _generation) election.set(std::move(answer));
    } catch (...) {
        if (mine == _generation) {
            const auto failure = std::current_exception();
            if (ballotStatusOf(failure) == 403)
                notEligible.set(true);
            else
                error.set(ApiErrorMapper::map(failure).message);
        }
    }
    if (mine == _generation) loading.set(false);
}

Job<> ElectionBallotController::nominate() { return act(Action::nominate, {}); }
Job<> ElectionBallotController::vote(QString nomineeUserId)
{
    return act(Action::vote, std::move(nomineeUserId));
}
Job<> ElectionBallotController::tally() { return act(Action::tally, {}); }

Job<> ElectionBallotController::act(Action action, QString nomineeUserId)
{
    if (busy.peek()) co_return;
    busy.set(true); // before anything waits: a second press finds it set
    error.set(std::nullopt);
    const quint64 mine = ++_generation; // a load under way now is dropped when it answers
    const std::optional<qint64> roundBefore = election.peek() ? election.peek()->round : std::nullopt;
    try {
        std::optional<QCoro::Task<qm::api::ElectionDetail>> sent;
        switch (action) {
        case Action::nominate:
            sent.emplace(_elections->nominate(electionId));
            break;
        case Action::vote:
            sent.emplace(_elections->vote(electionId, nomineeUserId));
            break;
        case Action::tally:
            sent.emplace(_elections->tally(electionId));
            break;
        }
        qm::api::ElectionDetail answer = co_await std::move(*sent);
        if (action == Action::vote && roundBefore) votedRound.set(roundBefore);
        if (mine == _generation) {
            // A candidate new to the ballot (one who just stood) is named when the read answers.
            if (const QSet<QString> wanted = unsought(answer); !wanted.isEmpty())
                launch(loadNames(answer.spaceId, wanted));
            election.set(std::move(answer));
        }
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
    busy.set(false);
}

std::optional<QString> ElectionBallotController::myUserId() const
{
    if (!_auth) return std::nullopt;
    const auto& profile = _auth->cachedProfile()();
    if (!profile || !profile->id) return std::nullopt;
    return profile->id;
}

bool ElectionBallotController::isOpenForNominations() const
{
    const auto& e = election();
    return e && e->status == kOpen;
}

bool ElectionBallotController::isVotingOpen() const
{
    const auto& e = election();
    return e && (e->status == kOpen || e->status == kRunoff);
}

bool ElectionBallotController::isDecided() const
{
    const auto& e = election();
    return e && e->status == kDecided;
}

bool ElectionBallotController::isCanceled() const
{
    const auto& e = election();
    return e && e->status == kCanceled;
}

bool ElectionBallotController::isRecall() const
{
    const auto& e = election();
    return e && e->trigger == QStringLiteral("RECALL");
}

std::vector<qm::api::NomineeStandingDto> ElectionBallotController::standingNominees() const
{
    std::vector<qm::api::NomineeStandingDto> standing;
    const auto& e = election();
    if (!e || !e->nominees) return standing;
    for (const auto& nominee : *e->nominees)
        if (!nominee.eliminated.value_or(false)) standing.push_back(nominee);
    std::stable_sort(standing.begin(), standing.end(),
                     [](const auto& a, const auto& b) { return a.votes.value_or(0) > b.votes.value_or(0); });
    return standing;
}

std::vector<qm::api::NomineeStandingDto> ElectionBallotController::eliminatedNominees() const
{
    std::vector<qm::api::NomineeStandingDto> out;
    const auto& e = election();
    if (!e || !e->nominees) return out;
    for (const auto& nominee : *e->nominees)
        if (nominee.eliminated.value_or(false)) out.push_back(nominee);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.eliminatedRound.value_or(0) < b.eliminatedRound.value_or(0);
    });
    return out;
}

std::optional<qm::api::NomineeStandingDto> ElectionBallotController::myNomineeStanding() const
{
    const auto me = myUserId();
    const auto& e = election();
    if (!me || !e || !e->nominees) return std::nullopt;
    for (const auto& nominee : *e->nominees)
        if (nominee.userId == me) return nominee;
    return std::nullopt;
}

bool ElectionBallotController::iAmStanding() const
{
    const auto mine = myNomineeStanding();
    return mine && !mine->eliminated.value_or(false);
}

bool ElectionBallotController::iAmExcluded() const
{
    const auto me = myUserId();
    const auto& e = election();
    return me && e && e->excludedUserId && *e->excludedUserId == *me;
}

bool ElectionBallotController::canNominate() const
{
    return isOpenForNominations() && !iAmExcluded() && !myNomineeStanding();
}

bool ElectionBallotController::hasVotedThisRound() const
{
    const auto& e = election();
    const auto& voted = votedRound();
    return voted && e && e->round && *e->round == *voted;
}

bool ElectionBallotController::iWon() const
{
    const auto me = myUserId();
    const auto& e = election();
    return isDecided() && me && e->winnerUserId && *e->winnerUserId == *me;
}

} // namespace qm
