#pragma once
// DisciplineAdminController: one page of the discipline tree ("/home/admin/disciplines" for the
// root, "/home/admin/discipline/:id" for one discipline), one controller per page. It reads the
// page's sub-disciplines and, on a discipline's page, the discipline, its library courses, its exam
// programmes and its subject experts, and carries out the page's actions.
//
// Every user of the page is offered the tree's changes; the server refuses what the user's role
// may not do, and its sentence shows as the page's error. Experts are added and removed by
// administrators. One write runs at a time
// (`busy`). The opening for subject-expert interest flips at once and holds the discipline's id in
// `toggling` until the server answers, so a second press cannot be undone by a late answer; a
// refusal puts the old value back.
#include "app/core/http/page_decoding.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/shared_ui/id_picker_sheet.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/api_v1_admin_library_courses_get200_response.h"
#include "quillmere_api_client/model/discipline_dto.h"
#include "quillmere_api_client/model/discipline_sme_dto.h"
#include "quillmere_api_client/model/library_course_summary_dto.h"
#include "quillmere_api_client/model/user_roles_dto.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AdminInsightsService;
class DisciplineAdminService;
class LibraryAdminService;
class MarketingSiteService;
class Navigator;
class QuestionBankService;
class SmeDisciplinesService;

class DisciplineAdminController : public Controller
{
    Q_OBJECT
public:
    static inline const QString rootTag = QStringLiteral("__root__");
    static constexpr qint64 searchPageSize = 50;

    struct Deps
    {
        QString disciplineId; // empty on the root page
        bool isAdmin = false;
        std::shared_ptr<DisciplineAdminService> disciplines;
        std::shared_ptr<LibraryAdminService> library;
        std::shared_ptr<ProgrammesAdminService> programmes;
        std::shared_ptr<SmeDisciplinesService> smes;       // only with the expert switches
        std::shared_ptr<AdminInsightsService> insights;    // only with "sme_disciplines"
        std::shared_ptr<QuestionBankService> questionBank; // only with "sme_vetting_by_discipline"
        std::shared_ptr<MarketingSiteService> marketing;   // when registered
        std::function<bool()> marketingSiteOn;             // read each time it is needed
        Navigator* navigator = nullptr;
    };

    explicit DisciplineAdminController(Deps deps);

    const QString disciplineId;
    const bool isAdmin;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::DisciplineDto>> discipline{std::nullopt};
    Rx<std::vector<qm::api::DisciplineDto>> children{{}};
    Rx<std::vector<qm::api::LibraryCourseSummaryDto>> libraryCourses{{}};
    Rx<std::vector<ProgrammeAdminSummary>> programmes{{}};
    Rx<std::vector<qm::api::DisciplineSmeDto>> smes{{}};
    Rx<std::optional<qint64>> inNoDisciplineCount{std::nullopt};
    Rx<QMap<QString, bool>> openForSme{{}};
    Rx<bool> busy{false};           // a write is running
    Rx<QSet<QString>> toggling{{}}; // disciplines whose opening is on its way

    void onInit() override;

    bool isRoot() const { return disciplineId.isEmpty(); }
    bool showsSmes() const { return _deps.smes && !isRoot(); }
    bool canOpenForSme() const;
    bool hasQuestionBank() const { return _deps.questionBank != nullptr; }
    bool canAddSmes() const { return isAdmin && _deps.insights != nullptr; }

    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    void openChild(const qm::api::DisciplineDto& child) const;
    [[nodiscard]] Job<> createChild(QString name);
    [[nodiscard]] Job<> rename(QString id, QString name);
    [[nodiscard]] Job<> deleteDiscipline(QString id);
    [[nodiscard]] Job<> loadOpenState(QString id);
    [[nodiscard]] Job<> toggleOpenForSme(QString id);
    void openVetting() const;
    void openInNoDiscipline() const;

    [[nodiscard]] QCoro::Task<std::vector<qm::api::UserRolesDto>> searchSmes(QString query) const;
    [[nodiscard]] Job<> addSme(QString userId);
    [[nodiscard]] Job<> removeSme(qm::api::DisciplineSmeDto entry);
    [[nodiscard]] QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
    searchLibraryCourses(QString query) const;
    [[nodiscard]] Job<> attachLibraryCourse(QString libraryCourseId);
    [[nodiscard]] Job<> detachLibraryCourse(QString libraryCourseId);
    [[nodiscard]] QCoro::Task<DecodedPage<ProgrammeAdminSummary>> searchProgrammes(QString query) const;
    [[nodiscard]] Job<> attachProgramme(QString programmeId);
    [[nodiscard]] Job<> detachProgramme(QString programmeId);

    // The programme's label: its code, " · " and the edition when there is one.
    static QString programmeLabel(const ProgrammeAdminSummary& programme);

private:
    // One change on the server: refused while another runs; a success says `success` and
    // reloads (or `after`), a failure says its message and changes nothing. True on success.
    [[nodiscard]] Job<bool> write(std::function<QCoro::Task<>()> send, QString success);
    [[nodiscard]] Job<> loadSmes();
    [[nodiscard]] Job<> loadInNoDisciplineCount();
    void setToggling(const QString& id, bool on);

    Deps _deps;
};

} // namespace qm
