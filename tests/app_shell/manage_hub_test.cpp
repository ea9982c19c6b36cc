// The manage hub: which destinations it shows, how they fold into cards, what each card says
// and opens, and the fold tabs of the fold members' screens.
#include "app/core/navigation/manage_sections.h"
#include "app/features/manage/controllers/manage_controller.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using qm::api::NavDestination;

NavDestination destination(const QString& key, std::optional<QString> group = std::nullopt,
                           std::optional<qint64> pending = std::nullopt, std::vector<QString> because = {})
{
    NavDestination made;
    made.key = key;
    made.group = group;
    made.pending = pending;
    if (!because.empty()) made.because = because;
    return made;
}

qm::api::NavigationManifest manifest(std::vector<NavDestination> manage)
{
    qm::api::NavTab home;
    home.key = QStringLiteral("home");
    qm::api::NavTab tab;
    tab.key = QStringLiteral("manage");
    tab.destinations = std::move(manage);
    qm::api::NavigationManifest made;
    made.tabs = std::vector<qm::api::NavTab>{home, tab};
    return made;
}

QStringList keys(const std::vector<NavDestination>& list)
{
    QStringList result;
    for (const auto& d : list)
        result.append(d.key.value_or(QString()));
    return result;
}

qm::ManageController::Deps switches(bool credits, bool pictures, bool difficulty, bool keyChanges)
{
    qm::ManageController::Deps deps;
    deps.creditsEnabled = [credits] { return credits; };
    deps.avatarPicturesEnabled = [pictures] { return pictures; };
    deps.difficultyEvidenceEnabled = [difficulty] { return difficulty; };
    deps.keyChangeRemarkEnabled = [keyChanges] { return keyChanges; };
    return deps;
}

} // namespace

TEST(ManageHub, TheHubsOwnDestinationsAndTheDroppedOnes)
{
    const QString lib = QStringLiteral("library");
    const struct
    {
        const char* name;
        std::vector<NavDestination> server;
        qm::ManageController::Deps deps;
        std::optional<QStringList> roles;
        QStringList expected;
    } cases[] = {
        {"no manage tab and no roles: empty", {}, switches(true, true, true, true), QStringList{}, {}},
        {"switched-off destinations are dropped",
         {destination("subscriptions"), destination("avatarPictures"), destination("people")},
         switches(false, false, false, false),
         QStringList{QStringLiteral("ADMIN")}, {QStringLiteral("people")}},
         {"switched-on destinations stay",
          {destination("subscriptions"), destination("avatarPictures")},
          switches(true, true, false, false),
          QStringList{},
          {QStringLiteral("subscriptions"), QStringLiteral("avatarPictures")}},
          {"difficulty check after the last library destination",
           {destination("libraries", lib), destination("smeLibrary", lib),
            destination("people", QStringLiteral("people"))},
            switches(false, false, true, false),
            QStringList{
                QStringLiteral("ADMIN")},
                {QStringLiteral("libraries"), QStringLiteral("smeLibrary"),
                                                             QStringLiteral("difficultyReport"),
                                                                            QStringLiteral("people")}},
                 {"answer corrections at the end",
                  {destination("people")},
                  switches(false, false, true, true),
                  QStringList{QStringLiteral("SUPERVISOR")},
                              {QStringLiteral("people"),
                                              QStringLiteral("difficultyReport"),
                                                             QStringLiteral("keyChanges")}},
                              {"roles that allow neither",
                               {destination("people")},
                               switches(false, false, true, true),
                               QStringList{QStringLiteral("STUDENT")}, {QStringLiteral("people")}},
                               {"an unreadable profile adds nothing",
                                {destination("people")},
                                switches(false, false, true, true),
                                std::nullopt,
                                {QStringLiteral("people")}},
                                {"the server's own difficulty report is not doubled",
                                 {destination("difficultyReport")},
                                 switches(false, false, true, false),
                                 QStringList{QStringLiteral("ADMIN")}, {QStringLiteral("difficultyReport")}},
                                };
    for (const auto& c : cases) {
        EXPECT_EQ(keys(qm::ManageController::arrange(manifest(c.server), c.roles, c.deps)), c.expected)
            << c.name;
    }
}

TEST(ManageHub, TheAddedDestinationCarriesItsReasonsAndGroupOnlyWhenOthersAreGrouped)
{
    const auto grouped = qm::ManageController::arrange(manifest(
        {destination("people", QStringLiteral("people"))}),
        QStringList{QStringLiteral("SME"), QStringLiteral("ADMIN")}, switches(false, false, true, false));
    ASSERT_EQ(grouped.size(), size_t(2));
    EXPECT_EQ(grouped[1].group, QStringLiteral("library"));
    EXPECT_EQ(grouped[1].groupLabel, QStringLiteral("Library & questions"));
    EXPECT_EQ(grouped[1].because, (std::vector<QString>{QStringLiteral("ADMIN"), QStringLiteral("SME")}));
    EXPECT_EQ(qm::cardReason(qm::ManageCard{{grouped[1]}}), QStringLiteral("ADMIN · SME"));

    const auto flat = qm::ManageController::arrange(manifest({destination("people")}),
                                                    QStringList{QStringLiteral("ADMIN")},
                                                                switches(false, false, true, false));
    ASSERT_EQ(flat.size(), size_t(2));
    EXPECT_EQ(flat[1].group, std::nullopt);
    const auto sections = qm::manageSections(flat);
    ASSERT_EQ(sections.size(), size_t(1));
    EXPECT_EQ(sections[0].title, std::nullopt);
}

TEST(ManageHub, SectionsAndFoldsWithinASection)
{
    const auto sections = qm::manageSections({
        destination("questionSufficiency", QStringLiteral("library"), 0, {QStringLiteral("ADMIN")}),
                    destination(
                        "people", QStringLiteral("people")),
                        destination("difficultyReport",
                                    QStringLiteral("library"), 2, {QStringLiteral("ADMIN"), QStringLiteral("SME")}),
                                        destination("verificationQueue", QStringLiteral("other")),
                                                    destination("smeRequests", QStringLiteral("elsewhere")),
                                        });
    ASSERT_EQ(sections.size(), size_t(4));
    EXPECT_EQ(sections[0].title, QStringLiteral("Library & questions"));
    ASSERT_EQ(sections[0].cards.size(), size_t(1));
    const qm::ManageCard& checks = sections[0].cards[0];
    EXPECT_TRUE(checks.isFoldCard());
    EXPECT_EQ(qm::cardLabel(checks), QStringLiteral("Question checks"));
    EXPECT_EQ(qm::cardTabs(checks), QStringLiteral("Sufficiency · Difficulty"));
    EXPECT_EQ(qm::cardReason(checks), QStringLiteral("ADMIN · SME"));
    EXPECT_EQ(qm::cardPending(checks), 2);
    // The second member has work waiting and the first has none: the second opens.
    EXPECT_EQ(qm::cardRoute(checks), QStringLiteral("/home/admin/difficulty"));
    EXPECT_EQ(sections[1].title, QStringLiteral("People"));
    EXPECT_EQ(sections[2].title, QStringLiteral("other")); // no fixed title, no label: the key
    // Members of one fold in different sections make cards of their own.
    const qm::ManageCard& lone = sections[3].cards[0];
    EXPECT_FALSE(lone.isFoldCard());
    EXPECT_EQ(qm::cardLabel(lone), QStringLiteral("SME requests"));
    EXPECT_EQ(qm::cardTabs(lone), std::nullopt);
    EXPECT_EQ(qm::cardRoute(lone), QStringLiteral("/home/admin/sme-requests"));
}

TEST(ManageHub, UnknownKeysCannotBeOpenedAndBadgesCapAtNinetyNine)
{
    NavDestination unknown = destination("holoDeck", std::nullopt, 4);
    unknown.label = QStringLiteral("Holodeck");
    const qm::ManageCard card{{unknown}};
    EXPECT_EQ(qm::cardLabel(card), QStringLiteral("Holodeck"));
    EXPECT_FALSE(qm::canOpenCard(card));
    EXPECT_EQ(qm::cardRoute(card), std::nullopt);

    const struct
    {
        qint64 count;
        std::optional<QString> badge;
    } badges[] = {
        {0, std::nullopt},          {-3, std::nullopt},           {1, QStringLiteral("1")},
                                                                   {99, QStringLiteral("99")}, {100, QStringLiteral("99+")}, {4000, QStringLiteral("99+")}};
    for (const auto& b : badges)
        EXPECT_EQ(qm::pendingBadge(b.count), b.badge) << b.count;
}

TEST(ManageHub, FoldTabsForAMembersScreen)
{
    const auto tabs = qm::ManageFoldTabs::of(QStringLiteral("/home/admin/people"), {destination("people"), destination("avatarPictures", std::nullopt, 2)});
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->held.size(), size_t(2));
    EXPECT_EQ(tabs->index, 0);
    EXPECT_EQ(tabs->tabLabel(tabs->held[0]), QStringLiteral("People"));
    EXPECT_EQ(tabs->tabLabel(tabs->held[1]), QStringLiteral("Avatar pictures (2)"));
    EXPECT_FALSE(qm::ManageFoldTabs::of(QStringLiteral("/home/admin/people"), {destination("people")}));
    EXPECT_FALSE(qm::ManageFoldTabs::of(
        QStringLiteral("/home/admin/features"), {destination("people"), destination("avatarPictures")}));
}
