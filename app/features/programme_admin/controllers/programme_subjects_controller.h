#pragma once
// ProgrammeSubjectsController: the subjects of one exam programme, or of one stage of a degree
// ("/home/admin/programme/:programmeId/subjects", optionally "?stageId="): adding, renaming and
// removing them, their compulsory and waivable switches, their library references (with a
// previewed main-course change), and the curation that narrows each one.
//
//   auto c = std::make_shared<ProgrammeSubjectsController>(inputs, ProgrammeSubjectsController::Deps::fromRegistry(r, nav));
//   c->setReferences(subject, {u"lib-waves"_s, u"lib-mech"_s});   // previews, asks, saves with the token
//
// Loads are numbered: a superseded load's answer changes nothing. `busy` makes every write a
// no-op while another runs; a success reloads, a failure shows the mapped message. The three
// questions are replaceable functions; a dismissed dialog answers no. UI thread only.
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/features/programme_admin/models/programme_subject_form.h"
#include "app/features/programme_admin/widgets/stage_confirmations.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/api_v1_admin_library_courses_get200_response.h"
#include "quillmere_api_client/model/curation_dto.h"
#include "quillmere_api_client/model/main_course_change_preview_dto.h"
#include "quillmere_api_client/model/programme_subject_admin_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class CurationService;
class LibraryAdminService;
class Navigator;
class ProgrammesAdminService;
class ProgrammesService;
class ServiceRegistry;

// Shows the main-course preview: the preview, whether the old course stays, the stage's name
// ("this programme" at programme level) and whether it replaces a stale one. True: change it.
using MainCourseConfirm = std::function<QCoro::Task<bool>(qm::api::MainCourseChangePreviewDto, bool keepOld,
                                                          QString stageLabel, bool stale)>;

class ProgrammeSubjectsController : public Controller
{
    Q_OBJECT
public:
    struct Inputs
    {
        QString programmeId;
        std::optional<QString> stageId;
        // Read on every ask: at the sheet or the removal, and by the cards' bindings.
        FeatureSwitch multiReference;
        FeatureSwitch removeStudentsEnabled;
        FeatureSwitch mainCourseEnabled;
    };

    struct Deps
    {
        std::shared_ptr<ProgrammesAdminService> admin;
        std::shared_ptr<ProgrammesService> programmes;
        std::shared_ptr<CurationService> curations;
        std::shared_ptr<LibraryAdminService> library;
        std::function<bool()> canVerifyDirectory;
        std::function<QCoro::Task<bool>(QString)> confirmProgrammeSubject;
        StageSubjectConfirm confirmStageSubject;
        MainCourseConfirm confirmMainCourseChange;
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> failure;
        std::function<void(QString, QVariant)> toNamed;

        static Deps fromRegistry(ServiceRegistry* registry, Navigator* navigator);
    };

    ProgrammeSubjectsController(Inputs inputs, Deps deps);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::vector<qm::api::ProgrammeSubjectAdminDto>> subjects;
    Rx<std::optional<QString>> programmeTitle;
    Rx<std::optional<QString>> stageTitle;
    Rx<std::optional<QString>> catalogSpaceId;
    Rx<bool> offered{true};
    Rx<bool> busy{false};
    Rx<bool> canVerify{false};

    void onInit() override { load(); }

    void load();
    void addSubject(AddSubjectInput input);
    void editSubject(const qm::api::ProgrammeSubjectAdminDto& subject, std::optional<QString> code,
                     QString title);
    void setFlags(const qm::api::ProgrammeSubjectAdminDto& subject, bool compulsory, bool waivable);
    void removeSubject(const qm::api::ProgrammeSubjectAdminDto& subject);
    void setReferences(const qm::api::ProgrammeSubjectAdminDto& subject, std::vector<QString> ids);
    void openExamFormat(const qm::api::ProgrammeSubjectAdminDto& subject);
    // One page of library courses for the pickers.
    [[nodiscard]] QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
    searchLibraryCourses(QString query);
    QStringList referenceLabels(const qm::api::ProgrammeSubjectAdminDto& subject) const;

    // --- Curations
    [[nodiscard]] QCoro::Task<std::vector<qm::api::CurationDto>> adoptableCurations(QString libraryCourseId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::CurationDto>> ownedCurations();
    void adoptAndAttach(const qm::api::ProgrammeSubjectAdminDto& subject, QString name, QString curationId);
    void attachExisting(const qm::api::ProgrammeSubjectAdminDto& subject, QString curationId);
    void createAndAttach(const qm::api::ProgrammeSubjectAdminDto& subject, bool listed, QString name);
    void detach(const qm::api::ProgrammeSubjectAdminDto& subject);
    void openCuration(const qm::api::ProgrammeSubjectAdminDto& subject);
    void openCurators();

    const Inputs& inputs() const { return _inputs; }
    bool atStage() const { return _inputs.stageId.has_value(); }

    // The programme-level question before a subject is added.
    [[nodiscard]] static QCoro::Task<bool> confirmProgrammeSubject(QString title);

private:
    [[nodiscard]] Job<> loadJob(quint64 number);
    // The write steps: each sends its write and shows its notice, answering false when nothing
    // was sent; write() runs one behind `busy` and reloads after it (then runs `after`).
    [[nodiscard]] Job<bool> addJob(AddSubjectInput input);
    [[nodiscard]] Job<bool> updateJob(QString courseId, SubjectChange change, QString notice,
                                      bool noticeAfter);
    [[nodiscard]] Job<bool> removeJob(qm::api::ProgrammeSubjectAdminDto subject);
    [[nodiscard]] Job<bool> referencesJob(qm::api::ProgrammeSubjectAdminDto subject,
                                          std::vector<QString> ids);
    [[nodiscard]] Job<bool> changeMainCourse(QString courseId, std::vector<QString> ids);
    [[nodiscard]] Job<bool> adoptJob(QString courseId, QString name, QString curationId);
    [[nodiscard]] Job<bool> attachJob(QString courseId, QString curationId);
    [[nodiscard]] Job<bool> createJob(QString courseId, bool listed, QString name,
                                      std::shared_ptr<QString> madeId);
    [[nodiscard]] Job<bool> detachJob(QString courseId);
    void write(Job<bool> step, QString what, std::function<void()> after = {});
    bool startWrite(const qm::api::ProgrammeSubjectAdminDto& subject);
    void succeed(const QString& text) const;
    void fail(std::exception_ptr failure) const;

    Inputs _inputs;
    Deps _deps;
    quint64 _loadNumber = 0;
};

} // namespace qm
