#pragma once
// The manage hub's arrangement of destinations: sections by group, cards (folds of related
// areas in one card), and the card texts; and the fold tabs the fold members' screens show.
//
//   std::vector<qm::ManageSection> sections = qm::manageSections(destinations);
//   QString label = qm::cardLabel(card);           // "Question checks", or the destination's label
//   std::optional<QString> pending = qm::pendingBadge(qm::cardPending(card));   // "99+" above 99
//   auto tabs = qm::ManageFoldTabs::of(u"/home/admin/people"_s, manifestDestinations);
#include "quillmere_api_client/model/nav_destination.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

struct ManageFoldMember
{
    QString key;
    QString label;
    QString route;
};

struct ManageFold
{
    QString key;
    QString title;
    std::vector<ManageFoldMember> members;

    // The four folds, in order.
    static const std::vector<ManageFold>& all();
    static const ManageFold* ofRoute(const QString& route);
    static const ManageFold* ofKey(const QString& key);
    // The members whose key is among `keys`, in the fold's order.
    std::vector<ManageFoldMember> held(const QStringList& keys) const;
};

struct ManageCard
{
    std::vector<qm::api::NavDestination> destinations; // never empty
    const ManageFold* fold = nullptr;

    bool isFoldCard() const { return fold && destinations.size() >= 2; }
    // For a fold card, the fold's members the card holds; else empty.
    std::vector<ManageFoldMember> members() const;
};

struct ManageSection
{
    std::optional<QString> title;
    std::vector<ManageCard> cards;
};

// The fixed label and page of a destination key (27 keys).
std::optional<QString> fixedLabel(const QString& key);
std::optional<QString> fixedRoute(const QString& key);
std::optional<QString> sectionTitle(const QString& groupKey);

std::vector<ManageSection> manageSections(const std::vector<qm::api::NavDestination>& destinations);

QString destinationLabel(const qm::api::NavDestination& destination);
QString cardLabel(const ManageCard& card);
std::optional<QString> cardTabs(const ManageCard& card);
// Why the user has the card: its destinations' distinct reasons joined with " · ", each through
// `word` when given (the view passes the role words, so "TUTOR" shows as "Tutor").
std::optional<QString> cardReason(const ManageCard& card, const std::function<QString(const QString&)>& word = {});
qint64 cardPending(const ManageCard& card);
bool canOpen(const qm::api::NavDestination& destination);
bool canOpenCard(const ManageCard& card);
// The page a card opens: a fold card's first member with something waiting, else its first
// member; any other card the fixed page of its key. None: nothing opens.
std::optional<QString> cardRoute(const ManageCard& card);
// The count badge's text: none below 1, the count up to 99, "99+" above.
std::optional<QString> pendingBadge(qint64 count);

struct ManageFoldTabs
{
    const ManageFold* fold = nullptr;
    std::vector<ManageFoldMember> held;
    int index = 0;
    QMap<QString, qint64> waiting; // by destination key

    // The tabs for a fold member's route over the manifest's "manage" destinations: only when
    // at least two members are held and the route is among them.
    static std::optional<ManageFoldTabs> of(const QString& route,
                                            const std::vector<qm::api::NavDestination>& manifestDestinations);
    // A tab's label: the member's, with " (n)" when n waits.
    QString tabLabel(const ManageFoldMember& member) const;
};

} // namespace qm
