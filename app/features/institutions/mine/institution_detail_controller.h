#pragma once
// InstitutionDetailController: one institution's page for the people who run it
// ("/home/institution/:institutionId"): the institution, its administrators (appointed and
// removed by those who may manage them), its public-site listing (staff only), and its
// faculties, direct departments and classes (the first 50 of each), and whether its classes
// require real names (`namePolicy`, for the institution's space).
//
// A failed load stops there, keeps what was read and shows its sentence at the top. The
// administrators that cannot be read hide their section without a message.
#include "app/core/shared_ui/name_policy_switch.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_detail_dto.h"
#include "quillmere_api_client/model/department_dto.h"
#include "quillmere_api_client/model/division_dto.h"
#include "quillmere_api_client/model/institution_administrators_dto.h"
#include "quillmere_api_client/model/institution_dto.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class InstitutionSiteSwitch;
class InstitutionsService;
class Navigator;

class InstitutionDetailController : public Controller
{
    Q_OBJECT
public:
    static inline const QString emailNeeded = QStringLiteral("Enter the email address they sign in with.");

    // `site` is null when the public site's service is not registered; `names` reads and sets the
    // real-names policy of the institution's space (nothing without its service and switch).
    InstitutionDetailController(QString institutionId, std::shared_ptr<InstitutionsService> institutions,
                                std::shared_ptr<InstitutionSiteSwitch> site, Navigator* navigator,
                                NamePolicySwitch::Deps names = {});

    const QString institutionId;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::InstitutionDto>> institution{std::nullopt};
    Rx<std::vector<qm::api::DivisionDto>> divisions{{}};
    Rx<std::vector<qm::api::DepartmentDto>> departments{{}};
    Rx<std::vector<qm::api::ClassDetailDto>> classes{{}};
    Rx<std::optional<qm::api::InstitutionAdministratorsDto>> administrators{std::nullopt};
    Rx<bool> adminBusy{false};
    NamePolicySwitch namePolicy;

    InstitutionSiteSwitch* site() const { return _site.get(); }

    void onInit() override;
    [[nodiscard]] Job<> load();
    // None on success, else the sentence to show in the dialog.
    [[nodiscard]] Job<std::optional<QString>> appointAdministrator(QString email);
    [[nodiscard]] Job<> removeAdministrator(QString userId);
    void reload() { launch(load()); }
    void setSiteClass(QString spaceId, bool on);

    void openDivision(const qm::api::DivisionDto& faculty) const;
    void openDepartment(const qm::api::DepartmentDto& department) const;
    void openTutors(const qm::api::ClassDetailDto& klass) const;
    void openClassPage(const qm::api::ClassDetailDto& klass) const;
    void openJoinRequests(const qm::api::ClassDetailDto& klass) const;

    bool nothingUnder() const { return divisions().empty() && departments().empty() && classes().empty(); }

private:
    [[nodiscard]] Job<> loadAdministrators();

    std::shared_ptr<InstitutionsService> _institutions;
    std::shared_ptr<InstitutionSiteSwitch> _site;
    Navigator* _navigator;
};

} // namespace qm
