#include "app/features/programme_admin/controllers/programme_manage_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/screen/guarded_write.h"
#include "app/core/session/auth_service.h"
#include "app/features/programme_admin/models/programme_subject_form.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcProgrammeManage, "ProgrammeManageController")

std::optional<QString> manageTrimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QCoro::Task<> manageOpenAndWait(Navigator* navigator, QString path, QVariant arguments)
{
    auto shown = NavigationService(navigator).toNamedForResult(std::move(path), std::move(arguments));
    co_await std::move(shown);
}

} // namespace

ProgrammeManageController::Deps ProgrammeManageController::Deps::fromRegistry(ServiceRegistry* registry,
                                                                              Navigator* navigator)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto auth = where.findOrNull<AuthService>();
    Deps deps;
    deps.admin = where.find<ProgrammesAdminService>();
    deps.programmes = where.find<ProgrammesService>();
    deps.institutions = where.find<InstitutionsService>();
    deps.canVerifyDirectory = [auth] { return auth && auth->canVerifyDirectory(); };
    deps.isAdmin = [auth] { return auth && auth->isAdmin(); };
    deps.askStageSubject = [](std::shared_ptr<ProgrammesAdminService> admin, QString programmeId,
                              QString stageId, QString courseId, std::optional<QString> title, bool count) {
        return askBeforeRemovingStageSubject(std::move(admin), std::move(programmeId), std::move(stageId),
                                             std::move(courseId), std::move(title), count);
    };
    deps.confirmClosePlatformClass = [](QString name) {
        return qm::confirmClosePlatformClass(std::move(name));
    };
    deps.success = [](const QString& text) { NoticeService::success(text); };
    deps.failure = [](const QString& text) { NoticeService::error(text); };
    deps.toNamed = [navigator](QString path, QVariant arguments) {
        NavigationService(navigator).toNamed(path, arguments);
    };
    deps.toNamedForResult = [navigator](QString path, QVariant arguments) {
        return manageOpenAndWait(navigator, std::move(path), std::move(arguments));
    };
    deps.backWithResult = [navigator](QVariant result) {
        NavigationService(navigator).backWithResult(result);
    };
    return deps;
}

ProgrammeManageController::ProgrammeManageController(Inputs inputs, Deps deps)
    : _inputs(std::move(inputs)), _deps(std::move(deps))
{}

void ProgrammeManageController::succeed(const QString& text) const
{
    if (_deps.success) _deps.success(text);
}

void ProgrammeManageController::fail(std::exception_ptr failure) const
{
    if (_deps.failure) _deps.failure(ApiErrorMapper::map(std::move(failure)).message);
}

void ProgrammeManageController::write(Rx<bool>& flag, Job<bool> step, QString what,
                                      std::function<void()> done)
{
    launch(guardedWrite(&flag, std::move(step), std::move(done),
                        [this](std::exception_ptr failure) { fail(std::move(failure)); }),
           lcProgrammeManage(), std::move(what));
}

void ProgrammeManageController::writeThenLoad(Rx<bool>& flag, Job<bool> step, QString what)
{
    write(flag, std::move(step), std::move(what), [this] { load(); });
}

// --- Derived values

bool ProgrammeManageController::canEditProgramme() const
{
    return _deps.canVerifyDirectory && _deps.canVerifyDirectory();
}

bool ProgrammeManageController::canSendNotices() const
{
    return _inputs.noticesEnabled && _deps.isAdmin && _deps.isAdmin();
}

std::optional<QString> ProgrammeManageController::owningInstitutionId() const
{
    const auto& s = summary();
    return s ? s->owningInstitutionId : std::nullopt;
}

bool ProgrammeManageController::canCreateStageClass() const
{
    const std::optional<QString> id = owningInstitutionId();
    return id && !id->isEmpty();
}

bool ProgrammeManageController::canDelete() const
{
    const auto& s = summary();
    return canEditProgramme() && s && !s->offered && stages().empty();
}

std::optional<QString> ProgrammeManageController::deleteBlockedReason() const
{
    const auto& s = summary();
    if (!s) return std::nullopt;
    if (s->offered) return QStringLiteral("A class offers this programme, so it cannot be deleted.");
    if (!stages().empty())
        return QStringLiteral("Remove its stages first — only a programme with no stages can be deleted.");
    return std::nullopt;
}

// --- Load

void ProgrammeManageController::load()
{
    launch(loadJob(++_loadNumber), lcProgrammeManage(), QStringLiteral("loading a programme"));
}

Job<> ProgrammeManageController::loadJob(quint64 number)
{
    loading.set(true);
    error.set(std::nullopt);
    ProgrammeAdminSummary read;
    try {
        auto reading = _deps.admin->getSetupState(_inputs.programmeId);
        read = co_await std::move(reading);
    } catch (...) {
        if (number != _loadNumber) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        loading.set(false);
        co_return;
    }
    if (number != _loadNumber) co_return;
    status.set(ProgrammeAdminStatus::fromSummary(read));
    verbatimAllowed.set(read.licenceVerbatimAllowed);
    attributionRequired.set(read.licenceAttributionRequired);
    ingestSourcePapers.set(read.licenceIngestSourcePapers);
    const bool published = read.platformCohortPublished;
    summary.set(std::move(read));
    try {
        auto listing = _deps.admin->listStages(_inputs.programmeId);
        std::vector<qm::api::ProgrammeStageDto> list = co_await std::move(listing);
        if (number != _loadNumber) co_return;
        stages.set(std::move(list));
    } catch (...) {
        // The stages shown before stay.
    }
    if (number != _loadNumber) co_return;
    if (!stages.peek().empty()) {
        auto classes = reloadStageClasses(number);
        co_await std::move(classes);
        if (number != _loadNumber) co_return;
    }
    if (published) {
        try {
            auto reading = _deps.programmes->get(_inputs.programmeId);
            const qm::api::ProgrammeDto programme = co_await std::move(reading);
            if (number != _loadNumber) co_return;
            platformClassSpaceId.set(programme.platformClassSpaceId);
            platformClassId.set(programme.platformClassId);
        } catch (...) {
            // The ids read before stay.
        }
        if (number != _loadNumber) co_return;
        auto joining = readPlatformClass(number);
        co_await std::move(joining);
        if (number != _loadNumber) co_return;
    }
    loading.set(false);
}

Job<> ProgrammeManageController::reloadStageClasses(quint64 number)
{
    const bool fromLoad = number != 0;
    try {
        auto listing = _deps.admin->listClasses(_inputs.programmeId);
        std::vector<qm::api::ProgrammeClassDto> list = co_await std::move(listing);
        if (!fromLoad || number == _loadNumber) stageClasses.set(std::move(list));
    } catch (...) {}
    try {
        auto listing = _deps.admin->listStageRequests(_inputs.programmeId);
        std::vector<qm::api::StageRequestDto> list = co_await std::move(listing);
        if (!fromLoad || number == _loadNumber) stageRequests.set(std::move(list));
    } catch (...) {}
}

Job<> ProgrammeManageController::readPlatformClass(quint64 number)
{
    platformClassOpen.set(std::nullopt);
    platformClassTitle.set(std::nullopt);
    const std::optional<QString> classId = platformClassId.peek();
    if (!classId || !canEditProgramme()) co_return;
    try {
        auto reading = _deps.institutions->classDetail(*classId);
        const qm::api::ClassDetailDto klass = co_await std::move(reading);
        if (number != _loadNumber || klass.archived.value_or(false)) co_return;
        platformClassTitle.set(klass.title);
        platformClassOpen.set(klass.status.value_or(QString()) != QLatin1String("INACTIVE"));
    } catch (...) {}
}

Job<> ProgrammeManageController::reloadAfterChange()
{
    auto reloading = loadJob(++_loadNumber);
    co_await std::move(reloading);
}

// --- Programme level

void ProgrammeManageController::updateDetails(std::optional<QString> code, std::optional<QString> edition,
                                              QString count, QString title)
{
    if (!summary.peek() || savingDetails.peek()) return;
    if (title.trimmed().isEmpty()) {
        detailsError.set(QStringLiteral("Title is required."));
        return;
    }
    // Busy from here: the subject list may be read before anything is sent.
    savingDetails.set(true);
    write(savingDetails,
          updateDetailsJob(std::move(code), std::move(edition), std::move(count), std::move(title)),
          QStringLiteral("saving a programme's details"));
}

Job<bool> ProgrammeManageController::updateDetailsJob(std::optional<QString> code,
                                                      std::optional<QString> edition, QString count,
                                                      QString title)
{
    const ProgrammeAdminSummary shown = *summary.peek();
    ProgrammeChange change;
    if (shown.subjectsRequiredCount) {
        const QString typed = count.trimmed();
        if (typed != QString::number(*shown.subjectsRequiredCount)) {
            std::vector<qm::api::ProgrammeSubjectAdminDto> subjects;
            try {
                auto listing = _deps.admin->listSubjects(_inputs.programmeId);
                subjects = co_await std::move(listing);
            } catch (...) {
                // Without the subject list the count cannot be checked, so nothing is sent.
                detailsError.set(ApiErrorMapper::map(std::current_exception()).message);
                co_return false;
            }
            const qint64 compulsory =
                std::count_if(subjects.begin(), subjects.end(),
                              [](const auto& subject) { return subject.compulsory.value_or(false); });
            const std::optional<QString> problem =
                ProgrammeSubjectCombinationValidator::validate(compulsory, qint64(subjects.size()), typed);
            if (problem) {
                detailsError.set(problem);
                co_return false;
            }
            change.subjectsRequiredCount = typed.toLongLong();
        }
    }
    detailsError.set(std::nullopt);
    if (!shown.offered) {
        if (code && code->trimmed() != shown.code) change.code = code->trimmed();
        if (edition && edition->trimmed() != shown.edition) change.edition = edition->trimmed();
    }
    const QString trimmedTitle = title.trimmed();
    if (trimmedTitle != shown.title) change.title = trimmedTitle;
    auto saving = _deps.admin->updateProgramme(_inputs.programmeId, change);
    co_await std::move(saving);
    succeed(QStringLiteral("Programme details updated."));
    auto reloading = reloadAfterChange();
    co_await std::move(reloading);
    co_return true;
}

void ProgrammeManageController::grantLicence(QString attributionText, QString licenceRef)
{
    if (granting.peek()) return;
    granting.set(true);
    write(granting, grantJob(std::move(attributionText), std::move(licenceRef)),
          QStringLiteral("granting a licence"));
}

Job<bool> ProgrammeManageController::grantJob(QString attributionText, QString licenceRef)
{
    ProgrammeLicence licence;
    licence.verbatimAllowed = verbatimAllowed.peek();
    licence.attributionRequired = attributionRequired.peek();
    licence.attributionText = manageTrimmedOrNone(attributionText);
    licence.ingestSourcePapers = ingestSourcePapers.peek();
    licence.licenceRef = manageTrimmedOrNone(licenceRef);
    auto granting_ = _deps.admin->grantLicence(_inputs.programmeId, licence);
    co_await std::move(granting_);
    succeed(QStringLiteral("Licence granted."));
    licenceSaves.set(licenceSaves.peek() + 1);
    auto reloading = reloadAfterChange();
    co_await std::move(reloading);
    co_return true;
}

void ProgrammeManageController::publishCohort()
{
    if (publishing.peek()) return;
    publishing.set(true);
    write(publishing, publishJob(), QStringLiteral("publishing a cohort"));
}

Job<bool> ProgrammeManageController::publishJob()
{
    auto publishing_ = _deps.admin->publishCohort(_inputs.programmeId);
    co_await std::move(publishing_);
    succeed(QStringLiteral("Platform cohort published."));
    auto reloading = reloadAfterChange();
    co_await std::move(reloading);
    co_return true;
}

void ProgrammeManageController::deleteProgramme()
{
    if (deleting.peek() || !canDelete()) return;
    deleting.set(true);
    write(deleting, deleteJob(), QStringLiteral("deleting a programme"), [this] {
              if (_deps.backWithResult) _deps.backWithResult(QVariant(QStringLiteral("deleted")));
          });
}

Job<bool> ProgrammeManageController::deleteJob()
{
    auto deleting_ = _deps.admin->delete_(_inputs.programmeId);
    co_await std::move(deleting_);
    succeed(QStringLiteral("Programme deleted."));
    co_return true;
}

void ProgrammeManageController::setPlatformClassOpen(bool open)
{
    const std::optional<bool> current = platformClassOpen.peek();
    if (!platformClassId.peek() || !current || *current == open || togglingPlatformClass.peek()) return;
    togglingPlatformClass.set(true);
    launch(platformClassJob(open), lcProgrammeManage(),
           QStringLiteral("opening or closing a platform class"));
}

Job<> ProgrammeManageController::platformClassJob(bool open)
{
    QString name = platformClassTitle.peek().value_or(QString());
    if (name.isEmpty() && summary.peek()) name = summary.peek()->title;
    if (name.isEmpty()) name = QStringLiteral("this class");
    if (!open) {
        bool sure = false;
        if (_deps.confirmClosePlatformClass) {
            auto asking = _deps.confirmClosePlatformClass(name);
            sure = co_await std::move(asking);
        }
        if (!sure) {
            togglingPlatformClass.set(false);
            co_return;
        }
    }
    const std::optional<bool> before = platformClassOpen.peek();
    platformClassOpen.set(open);
    try {
        auto changing = _deps.institutions->updateClass(
            *platformClassId.peek(), open ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE"));
        const qm::api::ClassDetailDto answer = co_await std::move(changing);
        platformClassOpen.set(answer.status.value_or(QString()) != QLatin1String("INACTIVE"));
        succeed(name + (open ? QStringLiteral(" is open for joining again.")
                             : QStringLiteral(" is closed for joining.")));
    } catch (...) {
        platformClassOpen.set(before);
        fail(std::current_exception());
    }
    togglingPlatformClass.set(false);
}

void ProgrammeManageController::sendNotice(const QString& spaceId)
{
    if (spaceId.isEmpty() || !_deps.toNamed) return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("spaceIds"), QStringList{spaceId});
    _deps.toNamed(Routes::adminInboxNewNotice, arguments);
}

void ProgrammeManageController::open(const QString& path, const QVariant& arguments)
{
    if (_deps.toNamed) _deps.toNamed(path, arguments);
}

// --- Stages

void ProgrammeManageController::addStage(const QString& level, const QString& semester, const QString& name)
{
    if (changingStage.peek()) return;
    NewStage stage = NewStage::fromTyped(level, semester, name);
    if (stage.title.isEmpty()) {
        if (_deps.failure) _deps.failure(QStringLiteral("A stage needs a name, e.g. \"100L Semester 1\"."));
        return;
    }
    changingStage.set(true);
    writeThenLoad(changingStage, addStageJob(std::move(stage)), QStringLiteral("adding a stage"));
}

Job<bool> ProgrammeManageController::addStageJob(NewStage stage)
{
    auto adding =
        _deps.admin->addStage(_inputs.programmeId, stage.levelLabel, stage.semesterLabel, stage.title);
    co_await std::move(adding);
    succeed(QStringLiteral("Stage added."));
    co_return true;
}

void ProgrammeManageController::removeStage(const QString& stageId)
{
    if (stageId.isEmpty() || changingStage.peek()) return;
    changingStage.set(true);
    writeThenLoad(changingStage, removeStageJob(stageId), QStringLiteral("removing a stage"));
}

Job<bool> ProgrammeManageController::removeStageJob(QString stageId)
{
    auto removing = _deps.admin->removeStage(_inputs.programmeId, stageId);
    co_await std::move(removing);
    succeed(QStringLiteral("Stage removed."));
    co_return true;
}

void ProgrammeManageController::removeStageSubject(const QString& stageId, const QString& courseId,
                                                   std::optional<QString> title)
{
    if (stageId.isEmpty() || courseId.isEmpty() || changingStage.peek()) return;
    changingStage.set(true);
    writeThenLoad(changingStage, removeStageSubjectJob(stageId, courseId, std::move(title)),
                  QStringLiteral("removing a subject from a stage"));
}

Job<bool> ProgrammeManageController::removeStageSubjectJob(QString stageId, QString courseId,
                                                           std::optional<QString> title)
{
    StageSubjectRemoval answer = StageSubjectRemoval::cancel;
    if (_deps.askStageSubject) {
        auto asking = _deps.askStageSubject(_deps.admin, _inputs.programmeId, stageId, courseId, title,
                                            _inputs.removeStudentsEnabled());
        answer = co_await std::move(asking);
    }
    if (answer == StageSubjectRemoval::cancel) co_return false;
    const bool fromStudents = answer == StageSubjectRemoval::removeFromStudents;
    auto removing = _deps.admin->removeStageSubject(_inputs.programmeId, stageId, courseId, fromStudents);
    co_await std::move(removing);
    succeed(fromStudents ? QStringLiteral("Subject removed from the stage and its students.")
                         : QStringLiteral("Subject removed from the stage."));
    co_return true;
}

std::vector<qm::api::ProgrammeClassDto>
ProgrammeManageController::classesForStage(const QString& stageId) const
{
    std::vector<qm::api::ProgrammeClassDto> found;
    for (const auto& klass : stageClasses())
        if (klass.stageId && *klass.stageId == stageId) found.push_back(klass);
    return found;
}

Job<std::vector<ClassParentOption>> ProgrammeManageController::classParentOptions()
{
    std::vector<ClassParentOption> options;
    const std::optional<QString> institutionId = owningInstitutionId();
    if (!institutionId || institutionId->isEmpty()) co_return options;
    options.push_back({QStringLiteral("INSTITUTION"), *institutionId, QStringLiteral("Whole institution")});
    auto readingDivisions = _deps.institutions->divisions(*institutionId);
    const std::vector<qm::api::DivisionDto> divisions = co_await std::move(readingDivisions);
    for (const auto& division : divisions) {
        if (!division.divisionId) continue;
        options.push_back({QStringLiteral("DIVISION"), *division.divisionId,
                                          QStringLiteral("Faculty: ") +
                                                         division.name.value_or(QStringLiteral("Untitled"))});
        auto readingDepartments = _deps.institutions->departmentsOfDivision(*division.divisionId);
        const std::vector<qm::api::DepartmentDto> departments = co_await std::move(readingDepartments);
        for (const auto& department : departments) {
            if (!department.departmentId) continue;
            options.push_back({QStringLiteral("DEPARTMENT"), *department.departmentId,
                division.name.value_or(
                    QStringLiteral("Faculty")) +
                    QStringLiteral(" › ") + department.name.value_or(QStringLiteral("Department"))});
        }
    }
    auto readingDirect = _deps.institutions->departmentsOfInstitution(*institutionId);
    const std::vector<qm::api::DepartmentDto> direct = co_await std::move(readingDirect);
    for (const auto& department : direct) {
        if (!department.departmentId) continue;
        options.push_back({QStringLiteral("DEPARTMENT"), *department.departmentId,
            QStringLiteral("Department: ") + department.name.value_or(QStringLiteral("Untitled"))});
    }
    co_return options;
}

Job<std::optional<QString>> ProgrammeManageController::createClassForStage(QString session, bool open,
                                                                           ClassParentOption place,
                                                                           QString stageId, QString name)
{
    const QString title = name.trimmed();
    if (title.isEmpty()) co_return QStringLiteral("A class needs a name.");
    if (creatingClass.peek()) co_return QString();
    creatingClass.set(true);
    NewClass klass;
    klass.parentType = place.nodeType;
    klass.parentId = place.nodeId;
    klass.title = title;
    klass.programmeId = _inputs.programmeId;
    klass.programmeStageId = stageId;
    klass.academicPeriod = manageTrimmedOrNone(session);
    klass.status = open ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
    std::optional<QString> problem;
    try {
        auto creating = _deps.institutions->createClass(klass);
        co_await std::move(creating);
        succeed(QStringLiteral("Class published under ") + place.caption +
            (open ? QStringLiteral(". Students can now join it.")
                  : QStringLiteral(". It is listed but not open for joining until you make it active.")));
    } catch (...) {
        problem = ApiErrorMapper::map(std::current_exception()).message;
    }
    creatingClass.set(false);
    if (!problem)
        launch(reloadStageClasses(0), lcProgrammeManage(), QStringLiteral("reloading stage classes"));
    co_return problem;
}

Job<std::optional<QString>> ProgrammeManageController::updateStageClass(qm::api::ProgrammeClassDto klass,
                                                                        QString session, bool open,
                                                                        bool archived, QString name)
{
    if (!klass.classId) co_return QStringLiteral("This class cannot be edited from here.");
    const QString title = name.trimmed();
    if (title.isEmpty()) co_return QStringLiteral("A class needs a name.");
    if (savingClass.peek()) co_return QString();
    savingClass.set(true);
    ClassChange change;
    if (title != klass.title.value_or(QString())) change.title = title;
    // An emptied session keeps the stored one.
    const QString period = session.trimmed();
    if (!period.isEmpty() && period != klass.academicPeriod.value_or(QString()))
        change.academicPeriod = period;
    std::optional<QString> status = open ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
    if (klass.status && *status == *klass.status) status = std::nullopt;
    if (archived != klass.archived.value_or(false)) change.archived = archived;
    std::optional<QString> problem;
    try {
        auto saving = _deps.institutions->updateClass(*klass.classId, status, change);
        co_await std::move(saving);
        succeed(QStringLiteral("Class updated."));
    } catch (...) {
        problem = ApiErrorMapper::map(std::current_exception()).message;
    }
    savingClass.set(false);
    if (!problem)
        launch(reloadStageClasses(0), lcProgrammeManage(), QStringLiteral("reloading stage classes"));
    co_return problem;
}

Job<std::optional<QString>> ProgrammeManageController::deleteStageClass(qm::api::ProgrammeClassDto klass)
{
    if (!klass.classId) co_return QStringLiteral("This class cannot be edited from here.");
    if (deletingClass.peek()) co_return QString();
    deletingClass.set(true);
    std::optional<QString> problem;
    try {
        auto deleting_ = _deps.institutions->deleteClass(*klass.classId);
        co_await std::move(deleting_);
        succeed(QStringLiteral("Class deleted."));
    } catch (...) {
        problem = ApiErrorMapper::map(std::current_exception()).message;
    }
    deletingClass.set(false);
    auto reloading = reloadStageClasses(0);
    co_await std::move(reloading);
    co_return problem;
}

Job<> ProgrammeManageController::openAndReload(QString path, QVariant arguments)
{
    if (_deps.toNamedForResult) {
        auto shown = _deps.toNamedForResult(std::move(path), std::move(arguments));
        co_await std::move(shown);
    }
    auto reloading = reloadStageClasses(0);
    co_await std::move(reloading);
}

void ProgrammeManageController::openClassSettings(const qm::api::ProgrammeClassDto& klass)
{
    if (!klass.spaceId) return;
    launch(openAndReload(Routes::classSubjectRequirementsPath(*klass.spaceId), QVariant()),
           lcProgrammeManage(), QStringLiteral("opening a class's settings"));
}

void ProgrammeManageController::openClassPage(const qm::api::ProgrammeClassDto& klass)
{
    if (!klass.classId) return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("title"), klass.title ? QVariant(*klass.title) : QVariant());
    launch(openAndReload(Routes::myClassPath(*klass.classId), arguments), lcProgrammeManage(),
           QStringLiteral("opening a class page"));
}

void ProgrammeManageController::openJoinRequests(const qm::api::ProgrammeClassDto& klass)
{
    if (!klass.spaceId) return;
    launch(openAndReload(Routes::classRequestsPath(*klass.spaceId), QVariant()), lcProgrammeManage(),
           QStringLiteral("opening a class's join requests"));
}

} // namespace qm
