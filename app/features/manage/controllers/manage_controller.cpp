#include "app/features/manage/controllers/manage_controller.h"

#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcManage, "ManageController")

const QString kManageCManageTab = QStringLiteral("manage");
const QString kManageCDifficultyKey = QStringLiteral("difficultyReport");
const QString kManageCKeyChangesKey = QStringLiteral("keyChanges");
const QString kManageCLibraryGroup = QStringLiteral("library");
const QString kManageCRequestsGroup = QStringLiteral("requests");
const QStringList kManageCLibraryKeys{QStringLiteral("libraries"), QStringLiteral("smeLibrary"), QStringLiteral("library"), QStringLiteral("curationQueue")};
const QStringList kManageCDifficultyRoles{
    QStringLiteral("ADMIN"), QStringLiteral("SUPERVISOR"), QStringLiteral("CURATOR"), QStringLiteral("SME")};
const QStringList kManageCKeyChangeRoles{QStringLiteral("ADMIN"), QStringLiteral("SUPERVISOR")};

using ManifestAndRoles = ManageController::ManageData;

bool managecHasKey(const std::vector<qm::api::NavDestination>& list, const QString& key)
{
    return std::any_of(list.begin(), list.end(), [&key](const auto& d) { return d.key == key; });
}

std::vector<QString> managecHeldRoles(const QStringList& held, const QStringList& wanted)
{
    std::vector<QString> reasons;
    for (const QString& role : wanted)
        if (held.contains(role)) reasons.push_back(role);
    return reasons;
}

void managecFile(qm::api::NavDestination& made, const std::vector<qm::api::NavDestination>& list,
                 const QString& group)
{
    const bool grouped =
        std::any_of(list.begin(), list.end(), [](const auto& d) { return d.group.has_value(); });
    if (!grouped) return;
    made.group = group;
    made.groupLabel = sectionTitle(group);
}

QCoro::Task<std::optional<QStringList>> managecReadRoles(std::shared_ptr<AuthService> auth)
{
    std::optional<qm::api::UserProfile> profile = auth->cachedProfile().peek();
    if (!profile) {
        try {
            profile = co_await auth->fetchMe(/*bindDevice=*/false);
        } catch (const std::exception& failure) {
            qCWarning(lcManage) << "Reading the profile for the hub's own destinations failed:"
                                << failure.what();
            co_return std::nullopt;
        }
    }
    QStringList roles;
    for (const QString& role : profile->roles.value_or(std::vector<QString>{}))
        roles.append(role.toUpper());
    co_return roles;
}

// Whether a switch that adds one of the hub's own destinations is on (those need the roles).
bool managecWantsRoles(const ManageController::Deps& deps)
{
    return (deps.difficultyEvidenceEnabled && deps.difficultyEvidenceEnabled()) ||
           (deps.keyChangeRemarkEnabled && deps.keyChangeRemarkEnabled());
}

QCoro::Task<ManifestAndRoles> managecFetchManage(ManageController::Deps deps, CachePolicy policy)
{
    ManifestAndRoles result;
    result.manifest = co_await deps.refresh(policy);
    if (managecWantsRoles(deps) && deps.roles) result.roles = co_await deps.roles();
    co_return result;
}

} // namespace

ManageController::Deps ManageController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    Deps deps;
    auto wayfinding = where.find<WayfindingService>();
    deps.refresh = [wayfinding](CachePolicy policy) { return wayfinding->refresh(policy); };
    if (auto auth = where.findOrNull<AuthService>()) deps.roles = [auth] { return managecReadRoles(auth); };
    ServiceRegistry* at = &where;
    deps.creditsEnabled = [at] { return qm::creditsEnabled(at); };
    deps.avatarPicturesEnabled = [at] { return qm::avatarPicturesEnabled(at); };
    deps.difficultyEvidenceEnabled = [at] { return qm::difficultyEvidenceEnabled(at); };
    deps.keyChangeRemarkEnabled = [at] { return qm::keyChangeRemarkEnabled(at); };
    deps.toNamed = [](const QString& route) { NavigationService::instance().toNamed(route); };
    return deps;
}

ManageController::ManageController(Deps deps)
    : _deps(std::move(deps)),
      manifest(
          *this, [deps = _deps](CachePolicy policy) { return managecFetchManage(deps, policy); },
          _deps.clock),
      destinations([this] {
          const ManageData* shown = manifest().get();
          return shown ? arrange(shown->manifest, shown->roles, _deps)
                       : std::vector<qm::api::NavDestination>{};
      })
{}

void ManageController::onInit()
{
    manifest.watchResumes();
    manifest.start();
    // The list follows the switches (destinations reads them); one that adds a destination of
    // the hub's own needs the roles, which a load without it did not read: load again.
    autorun(lifetime(), [this] {
        const bool wants = managecWantsRoles(_deps);
        untracked([this, wants] {
            const ManageData* shown = manifest.peek().get();
            if (wants && _deps.roles && shown && !shown->roles && !manifest.running()) manifest.start();
        });
    });
}

std::vector<qm::api::NavDestination> ManageController::arrange(const qm::api::NavigationManifest& manifest,
                                                               const std::optional<QStringList>& roles,
                                                               const Deps& deps)
{
    std::vector<qm::api::NavDestination> list;
    for (const auto& tab : manifest.tabs.value_or(std::vector<qm::api::NavTab>{})) {
        if (tab.key != kManageCManageTab) continue;
        list = tab.destinations.value_or(std::vector<qm::api::NavDestination>{});
        break;
    }
    const auto on = [](const std::function<bool()>& s) { return s && s(); };
    std::erase_if(list, [&](const qm::api::NavDestination& d) {
        return (d.key == QLatin1String("subscriptions") && !on(deps.creditsEnabled)) ||
               (d.key == QLatin1String("avatarPictures") && !on(deps.avatarPicturesEnabled));
    });

    if (on(deps.difficultyEvidenceEnabled) && !managecHasKey(list, kManageCDifficultyKey) && roles) {
        const auto reasons = managecHeldRoles(*roles, kManageCDifficultyRoles);
        if (!reasons.empty()) {
            qm::api::NavDestination made;
            made.key = kManageCDifficultyKey;
            made.label = QStringLiteral("Difficulty check");
            made.because = reasons;
            managecFile(made, list, kManageCLibraryGroup);
            auto last = std::find_if(list.rbegin(), list.rend(), [](const auto& d) {
                return kManageCLibraryKeys.contains(d.key.value_or(QString()));
            });
            if (last == list.rend())
                list.push_back(made);
            else
                list.insert(last.base(), made);
        }
    }
    if (on(deps.keyChangeRemarkEnabled) && !managecHasKey(list, kManageCKeyChangesKey) && roles) {
        const auto reasons = managecHeldRoles(*roles, kManageCKeyChangeRoles);
        if (!reasons.empty()) {
            qm::api::NavDestination made;
            made.key = kManageCKeyChangesKey;
            made.label = QStringLiteral("Answer corrections");
            made.because = reasons;
            managecFile(made, list, kManageCRequestsGroup);
            list.push_back(made);
        }
    }
    return list;
}

std::vector<ManageSection> ManageController::sections() const { return manageSections(destinations.value()); }

void ManageController::openCard(const ManageCard& card)
{
    if (auto route = cardRoute(card); route && _deps.toNamed) _deps.toNamed(*route);
}

} // namespace qm
