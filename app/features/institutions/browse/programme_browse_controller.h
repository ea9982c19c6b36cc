#pragma once
// ProgrammeBrowseDetailController: one programme as listed under a directory node
// ("/home/browse/node/:nodeType/:nodeId/programme/:programmeId", optional "institutionId"): its
// stages with the classes running for each, asking for a class (per stage, or by level and
// semester), and, for staff who may verify directory entries while "marketing_site" is on, one
// class's public-site listing in a sheet.
//
// The site sheet is bound to one space id: opening it for another class clears it, a late
// answer for a class whose sheet is no longer open is dropped, and the switch changes only the
// class whose sheet is open. One request runs at a time for the whole page (`asking`).
#include "app/core/organisation/institutions/marketing_site_models.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/browse_class_dto.h"
#include "quillmere_api_client/model/browse_programme_dto.h"
#include "quillmere_api_client/model/class_request_status_dto.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class DirectoryService;
class MarketingSiteService;
class Navigator;

struct StageClassOption
{
    QString spaceId;
    QString title;
    bool approvalRequired = false;
    std::optional<QString> academicPeriod;
    bool joinable = true;
    bool operator==(const StageClassOption&) const = default;
};

struct StageJoinRow
{
    std::optional<QString> stageId;
    QString title;
    std::optional<QString> levelLabel;
    std::optional<QString> semesterLabel;
    std::vector<StageClassOption> options;
    bool hasClass() const { return !options.empty(); }
    bool operator==(const StageJoinRow&) const = default;
};

// The notice after asking for a stage's class.
QString classAskNotice(const qm::api::ClassRequestStatusDto& status);

class ProgrammeBrowseDetailController : public Controller
{
    Q_OBJECT
public:
    static inline const QString notListed = QStringLiteral("This programme is no longer listed here.");
    static inline const QString levelNeeded = QStringLiteral("Enter the level, for example \"200 Level\".");

    struct Deps
    {
        std::shared_ptr<DirectoryService> directory;
        std::shared_ptr<MarketingSiteService> marketing; // may be null
        std::function<bool()> canVerifyDirectory;
        std::function<bool()> siteEnabled;
        Navigator* navigator = nullptr;
    };

    ProgrammeBrowseDetailController(Deps deps, QString nodeType, QString nodeId, QString programmeId,
                                    std::optional<QString> institutionId);

    const QString nodeType;
    const QString nodeId;
    const QString programmeId;
    const std::optional<QString> institutionId;

    Rx<bool> loading{true};
    Rx<bool> asking{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<QString> title{QString()};
    Rx<std::optional<QString>> subtitle{std::nullopt};
    Rx<std::vector<StageJoinRow>> rows{{}};
    Rx<bool> hasStages{true};
    Rx<bool> siteLoading{false};
    Rx<bool> siteSaving{false};
    Rx<std::optional<QString>> siteError{std::nullopt};
    Rx<std::optional<SiteClassSwitch>> siteSwitch{std::nullopt};
    // The class whose sheet is open.
    Rx<std::optional<QString>> siteSpaceId{std::nullopt};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<bool> askForClass(QString level, QString semester);
    [[nodiscard]] Job<> requestStage(std::optional<QString> stageId);
    [[nodiscard]] Job<> loadSiteClass(QString spaceId);
    [[nodiscard]] Job<> setSiteShown(bool on);
    void reload() { launch(load()); }
    void joinClass(const StageClassOption& option) const;
    // The sheet closed: nothing more is shown or changed for its class.
    void closeSite();

    bool offersSiteMenu() const;
    QStringList knownLevels() const;
    QStringList knownSemesters() const;

    static QStringList distinct(const std::vector<std::optional<QString>>& values);
    static std::optional<QString> programmeSubtitle(const qm::api::BrowseProgrammeDto& programme);
    static std::vector<StageClassOption> optionsFor(const std::vector<qm::api::BrowseClassDto>& classes,
                                                    const std::optional<QString>& stageId);

private:
    [[nodiscard]] QCoro::Task<std::optional<qm::api::BrowseProgrammeDto>> findProgramme();
    [[nodiscard]] QCoro::Task<std::vector<qm::api::BrowseClassDto>> nodeClasses();

    Deps _deps;
};

} // namespace qm
