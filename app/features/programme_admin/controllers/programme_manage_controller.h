#pragma once
// ProgrammeManageController: one programme as staff manage it ("/home/admin/programme/:programmeId"):
// its details, the two steps that make it visible to students (the platform cohort and the
// content licence), its platform class, its stages with their classes and the stages students
// asked for, and its deletion.
//
//   auto c = std::make_shared<ProgrammeManageController>(inputs, ProgrammeManageController::Deps::fromRegistry(r, nav));
//   c->updateDetails(code, edition, u"6"_s, title);   // only what changed is sent
//   c->setPlatformClassOpen(false);                    // asks confirmClosePlatformClass first
//
// Loads are numbered: a load that a newer one superseded changes nothing when it answers. Every
// write refuses a second start while it runs; a success reloads, a failure shows the mapped
// message and leaves the state as it was. Validation of the details stands in `detailsError`.
// UI thread only.
#include "app/core/organisation/institutions/programme_create_form.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/features/programme_admin/widgets/stage_confirmations.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/programme_class_dto.h"
#include "quillmere_api_client/model/programme_stage_dto.h"
#include "quillmere_api_client/model/stage_request_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class InstitutionsService;
class Navigator;
class ProgrammesService;
class ServiceRegistry;

// A place in the institution's tree where a new stage class can live.
struct ClassParentOption
{
    QString nodeType; // "INSTITUTION", "DIVISION" or "DEPARTMENT"
    QString nodeId;
    QString caption;
    friend bool operator==(const ClassParentOption&, const ClassParentOption&) = default;
};

class ProgrammeManageController : public Controller
{
    Q_OBJECT
public:
    struct Inputs
    {
        QString programmeId;
        // Read on every ask (at the removal; the notice button follows it).
        FeatureSwitch removeStudentsEnabled;
        FeatureSwitch noticesEnabled;
    };

    struct Deps
    {
        std::shared_ptr<ProgrammesAdminService> admin;
        std::shared_ptr<ProgrammesService> programmes;
        std::shared_ptr<InstitutionsService> institutions;
        std::function<bool()> canVerifyDirectory;
        std::function<bool()> isAdmin;
        // The two questions; the dialogs by default.
        StageSubjectQuestion askStageSubject;
        std::function<QCoro::Task<bool>(QString)> confirmClosePlatformClass;
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> failure;
        // Opens a route on top (arguments may be empty).
        std::function<void(QString, QVariant)> toNamed;
        // Opens a route and completes once it has closed.
        std::function<QCoro::Task<>(QString, QVariant)> toNamedForResult;
        // Closes this page with a result.
        std::function<void(QVariant)> backWithResult;

        static Deps fromRegistry(ServiceRegistry* registry, Navigator* navigator);
    };

    ProgrammeManageController(Inputs inputs, Deps deps);

    // The observable state, in the order the screen reads it.
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::optional<ProgrammeAdminSummary>> summary;
    Rx<std::optional<ProgrammeAdminStatus>> status;
    Rx<std::optional<QString>> platformClassSpaceId;
    Rx<std::optional<QString>> platformClassId;
    Rx<std::optional<bool>> platformClassOpen;
    Rx<std::optional<QString>> platformClassTitle;
    Rx<bool> togglingPlatformClass{false};
    Rx<std::vector<qm::api::ProgrammeStageDto>> stages;
    Rx<bool> publishing{false};
    Rx<bool> granting{false};
    Rx<bool> savingDetails{false};
    Rx<bool> deleting{false};
    Rx<std::optional<QString>> detailsError;
    Rx<bool> verbatimAllowed{false};
    Rx<bool> attributionRequired{false};
    Rx<bool> ingestSourcePapers{false};
    Rx<bool> creatingClass{false};
    Rx<bool> savingClass{false};
    Rx<bool> deletingClass{false};
    Rx<std::vector<qm::api::ProgrammeClassDto>> stageClasses;
    Rx<std::vector<qm::api::StageRequestDto>> stageRequests;
    // A stage is being added or removed, or a subject taken out of one.
    Rx<bool> changingStage{false};
    // Counts the licences granted here, so the screen knows its licence fields were saved.
    Rx<int> licenceSaves{0};

    void onInit() override { load(); }

    // --- Programme level
    void load();
    void updateDetails(std::optional<QString> code, std::optional<QString> edition, QString count,
                       QString title);
    void grantLicence(QString attributionText, QString licenceRef);
    void publishCohort();
    void deleteProgramme();
    void setPlatformClassOpen(bool open);
    void sendNotice(const QString& spaceId);
    // Opens one page of the platform class space (or any route) on top of this one.
    void open(const QString& path, const QVariant& arguments = {});

    // --- Stages and their classes
    void addStage(const QString& level, const QString& semester, const QString& name);
    void removeStage(const QString& stageId);
    void removeStageSubject(const QString& stageId, const QString& courseId, std::optional<QString> title);
    std::vector<qm::api::ProgrammeClassDto> classesForStage(const QString& stageId) const;
    [[nodiscard]] Job<std::vector<ClassParentOption>> classParentOptions();
    // The class writes answer none when done, else the sentence their dialog shows in red (a
    // refused check or the mapped failure); a write already running answers an empty sentence.
    [[nodiscard]] Job<std::optional<QString>>
    createClassForStage(QString session, bool open, ClassParentOption place, QString stageId, QString name);
    [[nodiscard]] Job<std::optional<QString>> updateStageClass(qm::api::ProgrammeClassDto klass,
                                                               QString session, bool open, bool archived,
                                                               QString name);
    [[nodiscard]] Job<std::optional<QString>> deleteStageClass(qm::api::ProgrammeClassDto klass);
    void openClassSettings(const qm::api::ProgrammeClassDto& klass);
    void openClassPage(const qm::api::ProgrammeClassDto& klass);
    void openJoinRequests(const qm::api::ProgrammeClassDto& klass);

    // --- Derived values
    const Inputs& inputs() const { return _inputs; }
    const QString& programmeId() const { return _inputs.programmeId; }
    bool canEditProgramme() const;
    bool canSendNotices() const;
    bool isStaged() const { return !stages().empty(); }
    std::optional<QString> owningInstitutionId() const;
    bool canCreateStageClass() const;
    bool canDelete() const;
    std::optional<QString> deleteBlockedReason() const;

private:
    [[nodiscard]] Job<> loadJob(quint64 number);
    [[nodiscard]] Job<> reloadStageClasses(quint64 number);
    [[nodiscard]] Job<> readPlatformClass(quint64 number);
    [[nodiscard]] Job<bool> updateDetailsJob(std::optional<QString> code, std::optional<QString> edition,
                                             QString count, QString title);
    // The write steps answer false when nothing was sent; write() runs one behind its flag.
    [[nodiscard]] Job<bool> grantJob(QString attributionText, QString licenceRef);
    [[nodiscard]] Job<bool> publishJob();
    [[nodiscard]] Job<bool> deleteJob();
    [[nodiscard]] Job<> platformClassJob(bool open);
    [[nodiscard]] Job<bool> addStageJob(NewStage stage);
    [[nodiscard]] Job<bool> removeStageJob(QString stageId);
    [[nodiscard]] Job<bool> removeStageSubjectJob(QString stageId, QString courseId,
                                                  std::optional<QString> title);
    void write(Rx<bool>& flag, Job<bool> step, QString what, std::function<void()> done = {});
    void writeThenLoad(Rx<bool>& flag, Job<bool> step, QString what);
    [[nodiscard]] Job<> openAndReload(QString path, QVariant arguments);
    [[nodiscard]] Job<> reloadAfterChange();
    void succeed(const QString& text) const;
    void fail(std::exception_ptr failure) const;

    Inputs _inputs;
    Deps _deps;
    quint64 _loadNumber = 0;
};

} // namespace qm
