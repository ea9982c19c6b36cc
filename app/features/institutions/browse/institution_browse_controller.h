#pragma once
// InstitutionBrowseController: "Find your institution" ("/home/browse/institutions"): searches the
// directory 350 ms after the last keystroke (every change, clearing included), lists at most 30
// institutions, asks the service to verify one and adds a missing institution.
//
// Searches run through one Loadable, so the answer of a search that a newer one superseded is
// dropped even when it arrives last. `searched` holds only once the newest search finished after
// the last keystroke; the add card shows then. A failed search keeps the previous results. A
// failed verification request reloads and then shows its sentence above the results.
#include "app/core/screen/load_state.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/browse_institution_dto.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class DirectoryService;
class InstitutionsService;
class Navigator;

// A centre type offered when adding an institution: its wire value and label.
struct CentreTypeChoice
{
    QString value;
    QString label;
};

class InstitutionBrowseController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds searchDelay{350};
    static inline const QString defaultCentreType = QStringLiteral("HIGHER_INSTITUTION");
    static const std::vector<CentreTypeChoice>& centreTypes();

    InstitutionBrowseController(std::shared_ptr<DirectoryService> directory,
                                std::shared_ptr<InstitutionsService> institutions, Navigator* navigator,
                                Clock& clock);

    Loadable<std::vector<qm::api::BrowseInstitutionDto>> search;
    Rx<bool> creating{false};
    Rx<QString> query{QString()};
    Rx<bool> searched{false};
    // A failed add or verification request.
    Rx<std::optional<QString>> actionError{std::nullopt};

    Computed<bool> loading;
    Computed<std::vector<qm::api::BrowseInstitutionDto>> results;
    // The line above the results: the last failure's sentence.
    Computed<std::optional<QString>> error;

    void onInit() override;
    void onClose() override;

    void onQueryChanged(const QString& text);
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> create(QString centreType, std::optional<QString> state, QString name);
    [[nodiscard]] Job<> requestVerification(qm::api::BrowseInstitutionDto institution);
    void open(const qm::api::BrowseInstitutionDto& institution) const;

    void reload() { launch(load()); }
    void startCreate(QString centreType, std::optional<QString> state, QString name)
    {
        launch(create(std::move(centreType), std::move(state), std::move(name)));
    }
    void startVerification(const qm::api::BrowseInstitutionDto& institution)
    {
        launch(requestVerification(institution));
    }

    static bool isVerified(const qm::api::BrowseInstitutionDto& institution);
    static QString supportLabel(const qm::api::BrowseInstitutionDto& institution);
    // The line shown when nothing was found.
    QString emptyLine() const;

private:
    void openNode(const QString& institutionId) const;

    std::shared_ptr<DirectoryService> _directory;
    std::shared_ptr<InstitutionsService> _institutions;
    Navigator* _navigator;
    Clock* _clock;
    TimerHandle _debounce;
    // Institutions whose verification request is on its way (one request per press).
    QSet<QString> _asking;
};

} // namespace qm
