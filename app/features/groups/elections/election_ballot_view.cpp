#include "app/features/groups/elections/election_ballot_view.h"

#include "app/core/screen/bind.h"
#include "app/features/groups/elections/election_ballot_controller.h"
#include "app/features/groups/widgets/groups_parts.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qm {

namespace {

using BallotWeak = std::weak_ptr<ElectionBallotController>;

constexpr qreal kBallotIcon = 20;
constexpr qreal kBallotTrophy = 16;

struct BallotRow
{
    qm::api::NomineeStandingDto nominee;
    // What names the row: "id:" and the user id, or "#" and its place among the candidates
    // without one (in the server's order).
    QString identity;
    bool won = false;
    bool votingOpen = false;
    bool mayVote = false;
    bool operator==(const BallotRow&) const = default;
};

// What tells each of `nominees` apart: its user id, or else its place in the server's list.
// Candidates without an id that are alike in every field keep their order in both lists (the
// lists are sorted stably), so the k-th of them here is the k-th of them there.
std::vector<QString> identities(const std::vector<qm::api::NomineeStandingDto>& nominees,
                                const std::vector<qm::api::NomineeStandingDto>& serverOrder)
{
    std::vector<QString> out;
    std::vector<bool> taken(serverOrder.size(), false);
    for (const auto& n : nominees) {
        if (n.userId && !n.userId->isEmpty()) {
            out.push_back(QStringLiteral("id:") + *n.userId);
            continue;
        }
        QString identity = QStringLiteral("#?") + QString::number(out.size());
        for (std::size_t i = 0; i < serverOrder.size(); ++i)
            if (!taken[i] && serverOrder[i] == n) {
                taken[i] = true;
                identity = QStringLiteral("#") + QString::number(i);
                break;
            }
        out.push_back(identity);
    }
    return out;
}

struct EliminatedRow
{
    qm::api::NomineeStandingDto nominee;
    QString identity;
    bool operator==(const EliminatedRow&) const = default;
};

QWidget* nomineeRow(const BallotRow& row, ElectionBallotController* c, BallotWeak weak)
{
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(Space::m));
    if (row.won) {
        auto* trophy = new QMIconView(QMIconKind::verified, kBallotTrophy, kGroupsGreen);
        trophy->setObjectName(QStringLiteral("nominee-trophy"));
        line->addWidget(trophy);
    }
    auto* nameLabel = new QMElidedLabel(QString(), groupsTitle());
    nameLabel->setObjectName(QStringLiteral("nominee-name"));
    bindText(nameLabel, [c, nominee = row.nominee] { return c->nomineeName(nominee); });
    line->addWidget(nameLabel, 1);
    // The same word for every count.
    auto* votes = groupsLabel(QString::number(row.nominee.votes.value_or(0)) +
                              QStringLiteral(" votes"), groupsSecondary());
    votes->setObjectName(QStringLiteral("nominee-votes"));
    votes->setWordWrap(false);
    line->addWidget(votes);
    if (row.votingOpen) {
        const QString userId = row.nominee.userId.value_or(QString());
        auto* vote = new QMButton(QStringLiteral("Vote"), [weak, userId] {
            if (auto p = weak.lock()) p->launch(p->vote(userId));
        });
        vote->setObjectName(QStringLiteral("nominee-vote"));
        vote->setCompact(true);
        const bool canPress = row.mayVote && row.nominee.userId.has_value();
        autorun(vote, [vote, c, canPress] {
            const bool busy = c->busy();
            vote->setBusy(busy);
            vote->setEnabled(canPress && !busy);
        });
        line->addWidget(vote);
    }
    QMCard* card = groupsCard(inner);
    card->setObjectName(QStringLiteral("nominee-") +
                        (row.nominee.userId && !row.nominee.userId->isEmpty() ? *row.nominee.userId : row.identity));
    return card;
}

} // namespace

ElectionBallotView::ElectionBallotView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<ElectionBallotController>(route, route.param(QStringLiteral("electionId"))))
{
    setObjectName(QStringLiteral("electionBallotView"));
    ElectionBallotController* c = _controller.get();
    BallotWeak weak = _controller;
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->refresh();
    };
    auto* page = groupsPage(QStringLiteral("Election"), refresh);

    auto* notEligible = new GroupsState(QStringLiteral("You are not eligible to take part in this election."),
                                                       QMIconKind::visibilityOff);
    notEligible->setObjectName(QStringLiteral("ballot-not-eligible"));
    auto* error = new GroupsState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), refresh);
    error->setObjectName(QStringLiteral("ballot-error"));
    bindText(error->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    auto* canceled = new GroupsState(QStringLiteral("This election ended without a coordinator being seated "
                                                     "\u2014 no candidate reached a majority."),
                                                    QMIconKind::block);
    canceled->setObjectName(QStringLiteral("ballot-canceled"));
    QVBoxLayout* states = groupsStates(page);
    states->addWidget(notEligible);
    states->addWidget(error);
    states->addWidget(canceled);
    enum class Shows { spinner, notEligible, error, nothing, canceled, ballot };
    const auto shows = [c] {
        if (c->loading()) return Shows::spinner;
        if (c->notEligible()) return Shows::notEligible;
        if (c->error() && !c->election()) return Shows::error;
        if (!c->election()) return Shows::nothing;
        if (c->isCanceled()) return Shows::canceled;
        return Shows::ballot;
    };
    bindVisible(notEligible, [shows] { return shows() == Shows::notEligible; });
    bindVisible(error, [shows] { return shows() == Shows::error; });
    bindVisible(canceled, [shows] { return shows() == Shows::canceled; });
    page->bindState([shows] {
        switch (shows()) {
        case Shows::spinner:
            return ScreenState::loading();
        case Shows::ballot:
            return ScreenState::content();
        default:
            return ScreenState::empty();
        }
    });

    QVBoxLayout* column = page->column();
    auto* recall = groupsLabel(QStringLiteral("This is a re-election after a recall."), groupsSecondary());
    recall->setObjectName(QStringLiteral("ballot-recall"));
    bindVisible(recall, [c] { return c->isRecall(); });
    column->addWidget(recall);

    QMLabel* bannerText = nullptr;
    QMCard* banner = groupsNoteCard(QMIconKind::info, kGroupsBlue, QString(), &bannerText);
    banner->setObjectName(QStringLiteral("ballot-banner"));
    bannerText->setObjectName(QStringLiteral("ballot-banner-text"));
    auto* bannerIcon = banner->findChild<QMIconView*>();
    autorun(banner, [c, bannerText, bannerIcon] {
        const auto& e = c->election();
        if (!e) return;
        if (c->isDecided()) {
            bannerIcon->setKind(QMIconKind::verified);
            bannerIcon->setColor(kGroupsGreen);
            bannerText->setText(c->iWon() ? QStringLiteral("You have been elected coordinator.")
                                          : QStringLiteral("A coordinator has been elected."));
            return;
        }
        bannerIcon->setKind(QMIconKind::info);
        bannerIcon->setColor(kGroupsBlue);
        const QString round = QString::number(e->round.value_or(1));
        bannerText->setText(
            e->status == QStringLiteral("RUNOFF")
            ? QStringLiteral("Round ") + round +
                             QStringLiteral(" \u2014 runoff. Nominations are closed; vote again among "
                                                       "the remaining candidates.")
                             : QStringLiteral("Round ") + round +
                                              QStringLiteral(" \u2014 nominations and voting are open."));
    });
    column->addWidget(banner);

    auto* electorate = groupsLabel(QString(), groupsSecondary());
    electorate->setObjectName(QStringLiteral("ballot-electorate"));
    bindText(electorate, [c]() -> QString {
        const qint64 size = c->election() ? c->election()->electorateSize.value_or(0) : 0;
        return QStringLiteral("Electorate: ") + QString::number(size) +
            QStringLiteral(" members \u2014 a candidate needs more than half to be elected.");
    });
    column->addWidget(electorate);

    auto* excluded = groupsLabel(
        QStringLiteral("You were recalled from this seat and are not eligible to stand in this election."),
                       cautionStyle(groupsColoured(kGroupsAmber)));
    excluded->setObjectName(QStringLiteral("ballot-excluded"));
    bindVisible(excluded, [c] { return c->iAmExcluded() && !c->isDecided(); });
    column->addWidget(excluded);

    auto* failure = groupsLabel(QString(), groupsError());
    failure->setObjectName(QStringLiteral("ballot-failure"));
    bindText(failure, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failure, [c] { return c->error().has_value(); });
    column->addWidget(failure);

    auto* stand = new QMButton(
        QStringLiteral("Stand for election"),
                       [weak] {
                           if (auto p = weak.lock()) p->launch(p->nominate());
                       },
                       QMButtonVariant::secondary);
    stand->setObjectName(QStringLiteral("ballot-stand"));
    stand->setFullWidth(true);
    bindProperty(stand, &QMButton::setBusy, c->busy);
    bindVisible(stand, [c] { return !c->isDecided() && c->canNominate(); });
    column->addWidget(stand);
    auto* standing = groupsLabel(QStringLiteral("You are standing in this election."), groupsSmall());
    standing->setObjectName(QStringLiteral("ballot-standing"));
    bindVisible(standing, [c] { return !c->isDecided() && !c->canNominate() && c->iAmStanding(); });
    column->addWidget(standing);

    column->addWidget(groupsHeading(QStringLiteral("Candidates")));
    auto* unnamed = groupsLabel(
        QStringLiteral("The group's members could not be read, so candidates show by user id. Pull to try again."),
        cautionStyle(groupsSmall()));
    unnamed->setObjectName(QStringLiteral("ballot-names-failed"));
    bindVisible(unnamed, [c] { return c->namesFailed(); });
    column->addWidget(unnamed);
    auto* rows = bindList<BallotRow>(
        [c] {
            std::vector<BallotRow> out;
            const auto& e = c->election();
            const auto standing = c->standingNominees();
            const auto ids = identities(standing, e && e->nominees ? *e->nominees : std::vector<qm::api::NomineeStandingDto>{});
            for (std::size_t i = 0; i < standing.size(); ++i) {
                const auto& nominee = standing[i];
                out.push_back({nominee, ids[i],
                               c->isDecided() && e && e->winnerUserId && nominee.userId == e->winnerUserId,
                               c->isVotingOpen(), c->mayVoteNow()});
            }
            return out;
        },
        ListRows<BallotRow>{
            // A kept candidate whose votes or buttons changed is built again under the same key.
            .key = [](const BallotRow& row) { return row.identity; },
            .create = [c, weak](const BallotRow& row) -> QWidget* { return nomineeRow(row, c, weak); },
        });
    rows->setObjectName(QStringLiteral("ballot-nominees"));
    rows->rowLayout()->setSpacing(px(Space::s));
    column->addWidget(rows);
    auto* nobody = groupsLabel(QStringLiteral("No one has stood yet."), groupsSmall());
    nobody->setObjectName(QStringLiteral("ballot-nobody"));
    bindVisible(nobody, [c] { return c->standingNominees().empty(); });
    column->addWidget(nobody);
    auto* voted = groupsLabel(QStringLiteral("You voted in this round."), groupsSecondary());
    voted->setObjectName(QStringLiteral("ballot-voted"));
    bindVisible(voted, [c] { return c->isVotingOpen() && c->hasVotedThisRound(); });
    column->addWidget(voted);

    auto* eliminatedHeading = groupsLabel(QStringLiteral("Eliminated"), [](const AppTheme& t) {
        return t.textTheme.labelLarge.withColor(t.colorScheme.onSurfaceVariant);
    });
    bindVisible(eliminatedHeading, [c] { return !c->eliminatedNominees().empty(); });
    column->addWidget(eliminatedHeading);
    auto* eliminated = bindList<EliminatedRow>(
        [c] {
            std::vector<EliminatedRow> out;
            const auto& e = c->election();
            const auto gone = c->eliminatedNominees();
            const auto ids = identities(gone, e && e->nominees ? *e->nominees : std::vector<qm::api::NomineeStandingDto>{});
            for (std::size_t i = 0; i < gone.size(); ++i) out.push_back({gone[i], ids[i]});
            return out;
        },
        ListRows<EliminatedRow>{
            .key = [](const EliminatedRow& row) { return row.identity; },
            .create = [c](const EliminatedRow& row) -> QWidget* {
                const qm::api::NomineeStandingDto& n = row.nominee;
                auto* name = new QMElidedLabel(QString(), groupsBody());
                name->setObjectName(QStringLiteral("ballot-eliminated-name"));
                bindText(name, [c, n] { return c->nomineeName(n); });
                auto* line = new QLabel(QStringLiteral("Eliminated in round ") +
                    (n.eliminatedRound ? QString::number(*n.eliminatedRound) : QStringLiteral("-")));
                line->setTextFormat(Qt::PlainText);
                watchTheme(line, [line] {
                    QFont struck = scaledFont(activeTheme().textTheme.bodySmall);
                    struck.setStrikeOut(true);
                    line->setFont(struck);
                    QPalette palette = line->palette();
                    palette.setColor(QPalette::WindowText, QMTagColorsOf::secondaryText(activeTheme()));
                    line->setPalette(palette);
                });
                line->setObjectName(QStringLiteral("ballot-eliminated-line"));
                auto* shown = new QWidget;
                auto* both = new QHBoxLayout(shown);
                both->setContentsMargins(0, 0, 0, 0);
                both->setSpacing(px(Space::s));
                // The name as wide as it is (cut when the row is narrower), the round after it.
                name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
                both->addWidget(name);
                both->addWidget(line, 1);
                return shown;
            },
        });
    eliminated->setObjectName(QStringLiteral("ballot-eliminated"));
    column->addWidget(eliminated);

    auto* close = new QMButton(
        QStringLiteral("Close round & tally votes"),
                       [weak] {
                           if (auto p = weak.lock()) p->launch(p->tally());
                       },
                       QMButtonVariant::text);
    close->setObjectName(QStringLiteral("ballot-tally"));
    close->setFullWidth(true);
    bindProperty(close, &QMButton::setBusy, c->busy);
    bindVisible(close, [c] { return c->isVotingOpen(); });
    column->addWidget(close);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

} // namespace qm
