#pragma once
// ManageController: the manage hub ("/home/manage"): the destinations of the "manage" tab of
// the user's navigation manifest, without "subscriptions" unless the credits switch answered on
// during this run and without "avatarPictures" unless avatar pictures are on, plus two of its
// own: "Difficulty check" (after the last library destination) and "Answer corrections" (at the
// end), each for the global roles and switches that allow it.
//
// Kept alive across routes (KeptAlive, through ManageBinding) and shows the saved manifest
// first, then the server's (SavedFirst `manifest`). A failed refresh keeps the destinations shown.
#include "app/core/navigation/manage_sections.h"
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/navigation_manifest.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

class ManageController : public Controller
{
    Q_OBJECT
public:
    static inline const QString emptyMessage = QStringLiteral("You do not run anything on Quillmere yet.");

    struct Deps
    {
        std::function<QCoro::Task<qm::api::NavigationManifest>(CachePolicy)> refresh; // WayfindingService
        // The user's global roles, upper-cased: the cached profile, else one fetched without
        // binding the device; none without a session service or when the fetch fails.
        std::function<QCoro::Task<std::optional<QStringList>>()> roles;
        std::function<bool()> creditsEnabled, avatarPicturesEnabled, difficultyEvidenceEnabled,
            keyChangeRemarkEnabled;
        std::function<void(const QString&)> toNamed;
        Clock* clock = nullptr;

        static Deps fromRegistry(ServiceRegistry* registry = nullptr);
    };

    // What one load fetches: the manifest, and the roles when a switch wants them.
    struct ManageData
    {
        qm::api::NavigationManifest manifest;
        std::optional<QStringList> roles;
    };

    explicit ManageController(Deps deps);

private:
    Deps _deps; // first: the values below read it as they are built

public:
    SavedFirst<ManageData> manifest;
    // The hub's list, arranged from the shown manifest (empty while nothing is shown).
    Computed<std::vector<qm::api::NavDestination>> destinations;

    void onInit() override;
    // Reloads when the manifest is stale and no load is under way (the hub is shown again).
    void onShown() { manifest.onShown(); }

    std::vector<ManageSection> sections() const;
    void openCard(const ManageCard& card);

    // The hub's list from a manifest and the user's roles (none: no session service, or the
    // profile could not be read).
    static std::vector<qm::api::NavDestination> arrange(const qm::api::NavigationManifest& manifest,
                                                        const std::optional<QStringList>& roles,
                                                        const Deps& deps);
};

} // namespace qm
