#pragma once
// BrowseNodeController: one node of the institution directory ("/home/browse/node/:nodeType/
// :nodeId", optional "institutionId"): its verification, its child faculties or departments, its
// programmes and its classes grouped by programme, with adding or asking for what is missing.
//
// The full load reads the verification, the children and the classes one after the other; a
// failure stops it there and keeps what was read. The programmes load on their own and never
// reach the page's error line. A programme reload supersedes an older one (its late answer is
// dropped). "Ask us to verify" sends one request per press; the verification status does not
// say who asked, so "You asked for this" shows only once this user's request succeeded here.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/browse_class_dto.h"
#include "quillmere_api_client/model/browse_node_dto.h"
#include "quillmere_api_client/model/browse_programme_dto.h"
#include "quillmere_api_client/model/programme_request_status_dto.h"
#include "quillmere_api_client/model/verification_status_dto.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AuthService;
class DirectoryService;
class InstitutionsService;
class Navigator;

// Classes that share a programme title (none: the classes of no programme).
struct ProgrammeGroup
{
    std::optional<QString> groupTitle;
    std::vector<qm::api::BrowseClassDto> groupClasses;
    bool operator==(const ProgrammeGroup&) const = default;
};

// A node's programmes; on a department also the institution's programmes filed nowhere.
struct PickerProgrammes
{
    std::vector<qm::api::BrowseProgrammeDto> filedProgrammes;
    std::vector<qm::api::BrowseProgrammeDto> unfiledProgrammes;
    bool isEmpty() const { return filedProgrammes.empty() && unfiledProgrammes.empty(); }
    bool operator==(const PickerProgrammes&) const = default;
};

class BrowseNodeController : public Controller
{
    Q_OBJECT
public:
    static inline const QString institutionType = QStringLiteral("INSTITUTION");
    static inline const QString divisionType = QStringLiteral("DIVISION");
    static inline const QString departmentType = QStringLiteral("DEPARTMENT");

    struct Deps
    {
        std::shared_ptr<DirectoryService> directory;
        std::shared_ptr<InstitutionsService> institutions;
        std::shared_ptr<AuthService> auth; // may be null
        Navigator* navigator = nullptr;
    };

    BrowseNodeController(Deps deps, QString nodeType, QString nodeId, std::optional<QString> institutionId);

    const QString nodeType;
    const QString nodeId;

    Rx<bool> loading{true};
    Rx<bool> adding{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<QString> nodeName{QString()};
    Rx<std::vector<qm::api::BrowseNodeDto>> children{{}};
    Rx<std::vector<ProgrammeGroup>> groups{{}};
    Rx<std::optional<qm::api::VerificationStatusDto>> verification{std::nullopt};
    Rx<std::optional<PickerProgrammes>> loadedProgrammes{std::nullopt};
    Rx<bool> programmesFailed{false};
    Rx<std::optional<QString>> resolvedInstitutionId{std::nullopt};
    Rx<bool> asking{false};
    // This user's verification request succeeded on this page.
    Rx<bool> askedHere{false};

    void onInit() override;

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadProgrammes();
    [[nodiscard]] Job<> addChild(QString name);
    [[nodiscard]] Job<std::optional<qm::api::ProgrammeRequestStatusDto>> askForProgramme(QString title,
                                                                                         QString code);
    [[nodiscard]] Job<> requestVerification();
    [[nodiscard]] Job<> createProgrammeHere();

    void reload() { launch(load()); }
    void startAddChild(QString name) { launch(addChild(std::move(name))); }
    void startVerification() { launch(requestVerification()); }
    void startCreateProgramme() { launch(createProgrammeHere()); }

    void openChild(const qm::api::BrowseNodeDto& node) const;
    void openProgramme(const qm::api::BrowseProgrammeDto& programme) const;
    void openClass(const qm::api::BrowseClassDto& klass) const;
    void openClassPage(const qm::api::BrowseClassDto& klass) const;
    void openJoinRequests(const qm::api::BrowseClassDto& klass) const;

    // Getters over the state (see the page's rules).
    bool isVerified() const;
    bool requestedByMe() const;
    QString supportLabel() const;
    bool acceptsChildren() const { return nodeType != departmentType; }
    QString childLabel() const;
    QString childrenHeading() const;
    std::vector<qm::api::BrowseNodeDto> mainChildren() const;
    std::vector<qm::api::BrowseNodeDto> directDepartments() const;
    std::vector<ProgrammeGroup> visibleGroups() const;
    bool canCreateProgrammeHere() const;
    bool canAskForProgramme() const { return nodeType == departmentType; }
    bool showProgrammes() const;
    bool showProgrammeList() const;

    static std::vector<ProgrammeGroup> groupByProgramme(const std::vector<qm::api::BrowseClassDto>& classes);
    static QString nodeTypeText(const qm::api::BrowseNodeDto& node);

private:
    [[nodiscard]] QCoro::Task<PickerProgrammes> programmes();
    [[nodiscard]] Job<> askForChild(QString name);

    Deps _deps;
    quint64 _programmeRun = 0;
    bool _verifying = false;
};

} // namespace qm
