#include "app/core/navigation/manage_sections.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace qm {

namespace {

constexpr qint64 kSectionsBadgeMax = 99;
const QString kSectionsJoin = QStringLiteral(" · ");

struct Fixed
{
    QString label;
    QString route;
};

const QHash<QString, Fixed>& sectionsFixedDestinations()
{
    static const QHash<QString, Fixed> table{
        {QStringLiteral("providerClasses"), {QStringLiteral("Classes I run"), QStringLiteral("/home/provider/classes")}},
            {QStringLiteral("institutions"), {QStringLiteral("Institutions"), QStringLiteral("/home/institutions")}},
                {QStringLiteral("programmes"), {QStringLiteral("Programmes"), QStringLiteral("/home/admin/programmes")}},
                    {QStringLiteral("libraries"), {QStringLiteral("Libraries"), QStringLiteral("/home/admin/library")}},
                        {QStringLiteral("disciplines"),
                            {QStringLiteral("Disciplines"), QStringLiteral("/home/admin/disciplines")}},
                            {QStringLiteral("verificationQueue"),
                                {QStringLiteral("Verification queue"),
                                                QStringLiteral("/home/admin/verification-queue")}},
                                {QStringLiteral("programmeRequests"),
                                    {QStringLiteral("Programme requests"),
                                                    QStringLiteral("/home/admin/programme-requests")}},
                                    {QStringLiteral("classRequests"),
                                        {QStringLiteral("Class requests"),
                                                        QStringLiteral("/home/admin/class-requests")}},
                                        {QStringLiteral("curationQueue"),
                                            {QStringLiteral("Curate questions"),
                                                            QStringLiteral("/home/admin/curation-queue")}},
                                            {QStringLiteral("smeDisputes"),
                                                {QStringLiteral("Disputes to rule on"),
                                                                QStringLiteral("/home/sme/queue")}},
                                                {QStringLiteral("generationInsights"),
                                                    {QStringLiteral("Generation insights"),
                                                         QStringLiteral("/home/admin/generation-insights")}},
                                                    {QStringLiteral("generationApprovals"),
                                                        {QStringLiteral("Generation approvals"),
                                                             QStringLiteral("/home/admin/generation-approvals")}},
                                                        {QStringLiteral("people"),
                                                            {QStringLiteral("People & roles"),
                                                                 QStringLiteral("/home/admin/people")}},
                                                            {QStringLiteral("featureFlags"),
                                                                {QStringLiteral("Features"),
                                                                     QStringLiteral("/home/admin/features")}},
                                                                {QStringLiteral("chatPolicy"),
                                                                    {QStringLiteral("Chat policy"),
                                                                         QStringLiteral("/home/admin/chat-policy")}},
                                                                    {QStringLiteral("subscriptions"),
                                                                        {QStringLiteral("Subscription"),
                                                                             QStringLiteral("/home/subscriptions")}},
                                                                        {QStringLiteral("libraryTutors"),
                                                                            {QStringLiteral("Tutors"),
                                                                                 QStringLiteral("/home/admin/tutors")}},
                                                                            {QStringLiteral("myTutoring"),
                                                                                {QStringLiteral("My tutoring"),
                                                                                     QStringLiteral("/home/tutoring")}},
                                                                                {QStringLiteral("smeLibrary"),
                                                                                    {QStringLiteral("Library"),
                                                                                         QStringLiteral("/home/sme/library")}},
                                                                                    {QStringLiteral("smeRequests"),
                                                                                        {QStringLiteral("SME requests"),
                                                                                             QStringLiteral("/home/admin/sme-requests")}},
                                                                                        {QStringLiteral("questionSufficiency"),
                                                                                            {QStringLiteral("Question sufficiency"),
                                                                                                 QStringLiteral("/home/admin/sufficiency")}},
                                                                                            {QStringLiteral("library"),
                                                                                                {QStringLiteral("Library"),
                                                                                                     QStringLiteral("/home/library")}},
                                                                                                {QStringLiteral("difficultyReport"),
                                                                                                    {QStringLiteral("Difficulty check"),
                                                                                                         QStringLiteral("/home/admin/difficulty")}},
                                                                                                    {QStringLiteral("keyChanges"),
                                                                                                        {QStringLiteral("Answer corrections"),
                                                                                                             QStringLiteral("/home/admin/key-changes")}},
                                                                                                        {QStringLiteral("avatarPictures"),
                                                                                                            {QStringLiteral("Avatar pictures to approve"),
                                                                                                                 QStringLiteral("/home/admin/avatar-pictures")}},
                                                                                                            {QStringLiteral("adminInbox"),
                                                                                                                {QStringLiteral("Admin inbox"),
                                                                                                                     QStringLiteral("/home/admin-inbox")}},
                                                                                                                {QStringLiteral("appUsage"),
                                                                                                                    {QStringLiteral("App usage"),
                                                                                                                         QStringLiteral("/home/admin/app-usage")}},
                                                                                                                };
    return table;
}

QString sectionsKeyOf(const qm::api::NavDestination& destination)
{
    return destination.key.value_or(QString());
}

} // namespace

const std::vector<ManageFold>& ManageFold::all()
{
    static const std::vector<ManageFold> folds{
        {QStringLiteral("questionChecks"),
            QStringLiteral("Question checks"),
                {{QStringLiteral("questionSufficiency"),
                                 QStringLiteral("Sufficiency"), QStringLiteral("/home/admin/sufficiency")},
                                 {QStringLiteral("difficultyReport"),
                                                 QStringLiteral("Difficulty"),
                                                                QStringLiteral("/home/admin/difficulty")}}},
                  {QStringLiteral("questionGeneration"),
                      QStringLiteral("Question generation"),
                          {{QStringLiteral("generationApprovals"),
                              QStringLiteral("Approvals"),
                                             QStringLiteral("/home/admin/generation-approvals")},
                              {QStringLiteral("generationInsights"),
                                   QStringLiteral("Insights"),
                                                  QStringLiteral("/home/admin/generation-insights")}}},
                            {QStringLiteral("peopleRoles"),
                                QStringLiteral("People & roles"),
                                    {{QStringLiteral("people"),
                                        QStringLiteral("People"), QStringLiteral("/home/admin/people")},
                                        {QStringLiteral("avatarPictures"),
                                             QStringLiteral("Avatar pictures"),
                                                            QStringLiteral("/home/admin/avatar-pictures")}}},
                                      {QStringLiteral("requests"),
                                          QStringLiteral("Requests"),
                                              {{QStringLiteral("verificationQueue"),
                                                  QStringLiteral("Verification"),
                                                      QStringLiteral("/home/admin/verification-queue")},
                                                  {QStringLiteral("programmeRequests"),
                                                      QStringLiteral("Programmes"),
                                                          QStringLiteral("/home/admin/programme-requests")},
                                                      {QStringLiteral("classRequests"),
                                                          QStringLiteral("Classes"),
                                                              QStringLiteral("/home/admin/class-requests")},
                                                          {QStringLiteral("smeRequests"),
                                                               QStringLiteral("SME"),
                                                                   QStringLiteral("/home/admin/sme-requests")}}},
                                                  };
    return folds;
}

const ManageFold* ManageFold::ofRoute(const QString& route)
{
    for (const ManageFold& fold : all())
        for (const auto& member : fold.members)
            if (member.route == route) return &fold;
    return nullptr;
}

const ManageFold* ManageFold::ofKey(const QString& key)
{
    for (const ManageFold& fold : all())
        for (const auto& member : fold.members)
            if (member.key == key) return &fold;
    return nullptr;
}

std::vector<ManageFoldMember> ManageFold::held(const QStringList& keys) const
{
    std::vector<ManageFoldMember> result;
    for (const auto& member : members)
        if (keys.contains(member.key)) result.push_back(member);
    return result;
}

std::vector<ManageFoldMember> ManageCard::members() const
{
    if (!fold) return {};
    QStringList keys;
    for (const auto& destination : destinations)
        keys.append(sectionsKeyOf(destination));
    return fold->held(keys);
}

std::optional<QString> fixedLabel(const QString& key)
{
    const auto it = sectionsFixedDestinations().constFind(key);
    if (it == sectionsFixedDestinations().constEnd()) return std::nullopt;
    return it->label;
}

std::optional<QString> fixedRoute(const QString& key)
{
    const auto it = sectionsFixedDestinations().constFind(key);
    if (it == sectionsFixedDestinations().constEnd()) return std::nullopt;
    return it->route;
}

std::optional<QString> sectionTitle(const QString& groupKey)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("schools"), QStringLiteral("Schools & classes")},
         {QStringLiteral("library"), QStringLiteral("Library & questions")},
          {QStringLiteral("people"), QStringLiteral("People")},
           {QStringLiteral("requests"), QStringLiteral("Requests to review")},
            {QStringLiteral("platform"), QStringLiteral("Platform")},
           };
    const auto it = titles.constFind(groupKey);
    if (it == titles.constEnd()) return std::nullopt;
    return *it;
}

std::vector<ManageSection> manageSections(const std::vector<qm::api::NavDestination>& destinations)
{
    struct Group
    {
        std::optional<QString> key;
        std::vector<qm::api::NavDestination> members;
    };
    std::vector<Group> groups;
    for (const auto& destination : destinations) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.key == destination.group; });
        if (it == groups.end()) {
            groups.push_back({destination.group, {}});
            it = std::prev(groups.end());
        }
        it->members.push_back(destination);
    }
    std::vector<ManageSection> sections;
    for (const Group& group : groups) {
        ManageSection section;
        if (group.key) {
            if (auto fixed = sectionTitle(*group.key))
                section.title = fixed;
            else if (group.members.front().groupLabel)
                section.title = group.members.front().groupLabel;
            else
                section.title = group.key;
        }
        for (const auto& destination : group.members) {
            const ManageFold* fold = ManageFold::ofKey(sectionsKeyOf(destination));
            if (fold) {
                auto card = std::find_if(section.cards.begin(), section.cards.end(),
                                         [fold](const ManageCard& c) { return c.fold == fold; });
                if (card != section.cards.end()) {
                    card->destinations.push_back(destination);
                    continue;
                }
            }
            section.cards.push_back(ManageCard{{destination}, fold});
        }
        sections.push_back(std::move(section));
    }
    return sections;
}

QString destinationLabel(const qm::api::NavDestination& destination)
{
    if (auto fixed = fixedLabel(sectionsKeyOf(destination))) return *fixed;
    if (destination.label) return *destination.label;
    return sectionsKeyOf(destination);
}

QString cardLabel(const ManageCard& card)
{
    if (card.isFoldCard()) return card.fold->title;
    return destinationLabel(card.destinations.front());
}

std::optional<QString> cardTabs(const ManageCard& card)
{
    if (!card.isFoldCard()) return std::nullopt;
    QStringList labels;
    for (const auto& member : card.members())
        labels.append(member.label);
    return labels.join(kSectionsJoin);
}

std::optional<QString> cardReason(const ManageCard& card, const std::function<QString(const QString&)>& word)
{
    QStringList reasons;
    for (const auto& destination : card.destinations)
        for (const QString& because : destination.because.value_or(std::vector<QString>{}))
            if (const QString reason = word ? word(because) : because; !reasons.contains(reason))
                reasons.append(reason);
    if (reasons.isEmpty()) return std::nullopt;
    return reasons.join(kSectionsJoin);
}

qint64 cardPending(const ManageCard& card)
{
    qint64 sum = 0;
    for (const auto& destination : card.destinations)
        sum += destination.pending.value_or(0);
    return sum;
}

bool canOpen(const qm::api::NavDestination& destination)
{
    return fixedRoute(sectionsKeyOf(destination)).has_value();
}

bool canOpenCard(const ManageCard& card) { return card.isFoldCard() || canOpen(card.destinations.front()); }

std::optional<QString> cardRoute(const ManageCard& card)
{
    if (!card.isFoldCard()) return fixedRoute(sectionsKeyOf(card.destinations.front()));
    const auto members = card.members();
    if (members.empty()) return std::nullopt;
    for (const auto& member : members) {
        for (const auto& destination : card.destinations)
            if (sectionsKeyOf(destination) == member.key && destination.pending.value_or(0) > 0)
                return member.route;
    }
    return members.front().route;
}

std::optional<QString> pendingBadge(qint64 count)
{
    if (count < 1) return std::nullopt;
    if (count > kSectionsBadgeMax) return QString::number(kSectionsBadgeMax) + QLatin1Char('+');
    return QString::number(count);
}

std::optional<ManageFoldTabs>
ManageFoldTabs::of(const QString& route, const std::vector<qm::api::NavDestination>& manifestDestinations)
{
    const ManageFold* fold = ManageFold::ofRoute(route);
    if (!fold) return std::nullopt;
    ManageFoldTabs tabs;
    tabs.fold = fold;
    QStringList keys;
    for (const auto& destination : manifestDestinations) {
        keys.append(sectionsKeyOf(destination));
        tabs.waiting[sectionsKeyOf(destination)] = destination.pending.value_or(0);
    }
    tabs.held = fold->held(keys);
    if (tabs.held.size() < 2) return std::nullopt;
    const auto current = std::find_if(tabs.held.begin(), tabs.held.end(),
                                      [&route](const ManageFoldMember& m) { return m.route == route; });
    if (current == tabs.held.end()) return std::nullopt;
    tabs.index = int(current - tabs.held.begin());
    return tabs;
}

QString ManageFoldTabs::tabLabel(const ManageFoldMember& member) const
{
    const qint64 count = waiting.value(member.key, 0);
    if (count >= 1) return member.label + QStringLiteral(" (%1)").arg(count);
    return member.label;
}

} // namespace qm
