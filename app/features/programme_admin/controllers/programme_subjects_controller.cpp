#include "app/features/programme_admin/controllers/programme_subjects_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/curation_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/screen/guarded_write.h"
#include "app/core/session/auth_service.h"
#include "app/features/programme_admin/programme_admin_texts.h"
#include "app/features/programme_admin/widgets/main_course_dialog.h"
#include "app/features/programme_admin/widgets/programme_dialog.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcProgrammeSubjects, "ProgrammeSubjectsController")

constexpr qint64 kSubjectsLibraryPage = 50;
const QString kStaleCode = QStringLiteral("MAIN_COURSE_PREVIEW_STALE");

QCoro::Task<> subjectsAttach(std::shared_ptr<ProgrammesAdminService> admin, QString programmeId,
                             std::optional<QString> stageId, QString courseId, QString curationId)
{
    if (stageId) {
        auto attaching = admin->attachStageCuration(programmeId, *stageId, courseId, curationId);
        co_await std::move(attaching);
    } else {
        auto attaching = admin->attachCuration(programmeId, courseId, curationId);
        co_await std::move(attaching);
    }
}

QCoro::Task<> subjectsUpdate(std::shared_ptr<ProgrammesAdminService> admin, QString programmeId,
                             std::optional<QString> stageId, QString courseId, SubjectChange change)
{
    if (stageId) {
        auto updating = admin->updateStageSubject(programmeId, *stageId, courseId, change);
        co_await std::move(updating);
    } else {
        auto updating = admin->updateSubject(programmeId, courseId, change);
        co_await std::move(updating);
    }
}

} // namespace

ProgrammeSubjectsController::Deps ProgrammeSubjectsController::Deps::fromRegistry(ServiceRegistry* registry,
                                                                                  Navigator* navigator)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto auth = where.findOrNull<AuthService>();
    Deps deps;
    deps.admin = where.find<ProgrammesAdminService>();
    deps.programmes = where.find<ProgrammesService>();
    deps.curations = where.findOrNull<CurationService>();
    deps.library = where.findOrNull<LibraryAdminService>();
    deps.canVerifyDirectory = [auth] { return auth && auth->canVerifyDirectory(); };
    deps.confirmProgrammeSubject = [](QString title) {
        return ProgrammeSubjectsController::confirmProgrammeSubject(std::move(title));
    };
    deps.confirmStageSubject = [](QString name, std::optional<qint64> students, qint64 classes) {
        return confirmStageSubjectRemoval(std::move(name), students, classes);
    };
    deps.confirmMainCourseChange = [](qm::api::MainCourseChangePreviewDto preview, bool keepOld,
                                      QString stageLabel, bool stale) {
        return qm::confirmMainCourseChange(std::move(preview), keepOld, std::move(stageLabel), stale);
    };
    deps.success = [](const QString& text) { NoticeService::success(text); };
    deps.failure = [](const QString& text) { NoticeService::error(text); };
    deps.toNamed = [navigator](QString path, QVariant arguments) {
        NavigationService(navigator).toNamed(path, arguments);
    };
    return deps;
}

ProgrammeSubjectsController::ProgrammeSubjectsController(Inputs inputs, Deps deps)
    : _inputs(std::move(inputs)), _deps(std::move(deps))
{}

void ProgrammeSubjectsController::succeed(const QString& text) const
{
    if (_deps.success) _deps.success(text);
}

void ProgrammeSubjectsController::fail(std::exception_ptr failure) const
{
    if (_deps.failure) _deps.failure(ApiErrorMapper::map(std::move(failure)).message);
}

QCoro::Task<bool> ProgrammeSubjectsController::confirmProgrammeSubject(QString title)
{
    auto shown = showDialog<bool>([title](OverlayResult<bool> done) -> QWidget* {
        auto* text = programmeDialogText(
            QLatin1Char('"') + title +
            QStringLiteral("\" will sit on the programme itself, in no stage. That is right "
                                                      "for an exam like WAEC, which has one list of subjects. A programme "
                                                      "with subjects of its own cannot have stages, so if this one runs "
                                                      "in levels or semesters, add a stage first and add the subject to "
                                                      "it there."),
                           true);
        text->setObjectName(QStringLiteral("programme-subject-confirm-text"));
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.finish(false); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("programme-subject-cancel"));
        auto* add = new QMButton(QStringLiteral("Add to the programme"), [done] { done.finish(true); });
        add->setObjectName(QStringLiteral("programme-subject-confirm"));
        return new ProgrammeDialogBox(QStringLiteral("programme-subject-dialog"),
                                                     QStringLiteral("Add to the programme, not a stage?"),
                                                                    text, {cancel, add}, add);
    });
    const std::optional<bool> sure = co_await std::move(shown);
    co_return sure.value_or(false);
}

// --- Load

void ProgrammeSubjectsController::load()
{
    launch(loadJob(++_loadNumber), lcProgrammeSubjects(), QStringLiteral("loading programme subjects"));
}

Job<> ProgrammeSubjectsController::loadJob(quint64 number)
{
    loading.set(true);
    error.set(std::nullopt);
    canVerify.set(_deps.canVerifyDirectory && _deps.canVerifyDirectory());
    try {
        auto reading = _deps.programmes->get(_inputs.programmeId);
        const qm::api::ProgrammeDto programme = co_await std::move(reading);
        if (number != _loadNumber) co_return;
        programmeTitle.set(programme.title);
        catalogSpaceId.set(programme.catalogSpaceId);
        if (_inputs.stageId) {
            auto listing = _deps.admin->listStages(_inputs.programmeId);
            const std::vector<qm::api::ProgrammeStageDto> stages = co_await std::move(listing);
            if (number != _loadNumber) co_return;
            const auto stage = std::find_if(stages.begin(), stages.end(), [this](const auto& s) {
                return s.stageId && *s.stageId == *_inputs.stageId;
            });
            stageTitle.set(stage == stages.end() ? std::nullopt : stage->title);
            subjects.set(stage == stages.end()
                             ? std::vector<qm::api::ProgrammeSubjectAdminDto>{}
                             : stage->subjects.value_or(std::vector<qm::api::ProgrammeSubjectAdminDto>{}));
        } else {
            auto listing = _deps.admin->listSubjects(_inputs.programmeId);
            std::vector<qm::api::ProgrammeSubjectAdminDto> list = co_await std::move(listing);
            if (number != _loadNumber) co_return;
            subjects.set(std::move(list));
        }
    } catch (...) {
        if (number != _loadNumber) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        loading.set(false);
        co_return;
    }
    try {
        auto reading = _deps.admin->getSetupState(_inputs.programmeId);
        const ProgrammeAdminSummary setup = co_await std::move(reading);
        if (number != _loadNumber) co_return;
        offered.set(setup.offered);
    } catch (...) {
        // Silent: `offered` stays as it was.
    }
    if (number != _loadNumber) co_return;
    loading.set(false);
}

// --- Writes

bool ProgrammeSubjectsController::startWrite(const qm::api::ProgrammeSubjectAdminDto& subject)
{
    if (!subject.courseId || busy.peek()) return false;
    busy.set(true);
    return true;
}

void ProgrammeSubjectsController::write(Job<bool> step, QString what, std::function<void()> after)
{
    launch(guardedWrite(
               &busy, std::move(step),
               [this, after = std::move(after)] {
                   load();
                   if (after) after();
               },
               [this](std::exception_ptr failure) { fail(std::move(failure)); }),
           lcProgrammeSubjects(), std::move(what));
}

void ProgrammeSubjectsController::addSubject(AddSubjectInput input)
{
    if (busy.peek()) return;
    busy.set(true);
    write(addJob(std::move(input)), QStringLiteral("adding a subject"));
}

Job<bool> ProgrammeSubjectsController::addJob(AddSubjectInput input)
{
    std::vector<QString> references = input.libraryCourseIds;
    if (references.empty() && input.libraryCourseId) references.push_back(*input.libraryCourseId);
    const std::optional<QString> main =
        references.empty() ? std::nullopt : std::optional<QString>(references.front());
    const QString title = input.title.trimmed();
    if (!_inputs.stageId) {
        bool sure = false;
        if (_deps.confirmProgrammeSubject) {
            auto asking = _deps.confirmProgrammeSubject(title);
            sure = co_await std::move(asking);
        }
        if (!sure) co_return false;
    }
    qm::api::SubjectSpec spec;
    spec.title = title;
    const QString code = input.code.value_or(QString()).trimmed();
    if (!code.isEmpty()) spec.code = code;
    spec.libraryCourseId = main;
    spec.compulsory = input.compulsory;
    spec.waivable = input.waivable;
    if (references.size() >= 2) spec.libraryCourseIds = references;
    if (_inputs.stageId) {
        auto adding = _deps.admin->addStageSubject(_inputs.programmeId, *_inputs.stageId, spec);
        co_await std::move(adding);
    } else {
        auto adding = _deps.admin->addSubject(_inputs.programmeId, spec);
        co_await std::move(adding);
    }
    succeed(main
            ? QStringLiteral("Subject added, pointing at the library course. You can now curate it.")
            : QStringLiteral("Subject added. It mints its own course, so it cannot be curated — reference a "
                                  "library course if you need to narrow it to chosen topics."));
    co_return true;
}

void ProgrammeSubjectsController::editSubject(const qm::api::ProgrammeSubjectAdminDto& subject,
                                              std::optional<QString> code, QString title)
{
    if (!startWrite(subject)) return;
    SubjectChange change;
    change.title = title.trimmed();
    change.code = code.value_or(QString()); // an emptied code clears it
    write(updateJob(*subject.courseId, change, QStringLiteral("Saved."), true),
                    QStringLiteral("renaming a subject"));
}

void ProgrammeSubjectsController::setFlags(const qm::api::ProgrammeSubjectAdminDto& subject, bool compulsory,
                                           bool waivable)
{
    if (!startWrite(subject)) return;
    SubjectChange change;
    change.compulsory = compulsory;
    change.waivable = waivable;
    write(updateJob(*subject.courseId, change, QString(), false),
          QStringLiteral("setting a subject's flags"));
}

Job<bool> ProgrammeSubjectsController::updateJob(QString courseId, SubjectChange change, QString notice,
                                                 bool noticeAfter)
{
    auto updating = subjectsUpdate(_deps.admin, _inputs.programmeId, _inputs.stageId, courseId, change);
    co_await std::move(updating);
    if (noticeAfter && !notice.isEmpty()) succeed(notice);
    co_return true;
}

void ProgrammeSubjectsController::removeSubject(const qm::api::ProgrammeSubjectAdminDto& subject)
{
    if (!subject.courseId || busy.peek()) return;
    if (!_inputs.stageId && offered.peek()) return;
    busy.set(true);
    write(removeJob(subject), QStringLiteral("removing a subject"));
}

Job<bool> ProgrammeSubjectsController::removeJob(qm::api::ProgrammeSubjectAdminDto subject)
{
    const QString courseId = *subject.courseId;
    if (_inputs.stageId) {
        auto asking = askBeforeRemovingStageSubject(
            _deps.admin, _inputs.programmeId, *_inputs.stageId, courseId, subject.courseTitle,
            _inputs.removeStudentsEnabled(), _deps.confirmStageSubject);
        const StageSubjectRemoval answer = co_await std::move(asking);
        if (answer == StageSubjectRemoval::cancel) co_return false;
        auto removing = _deps.admin->removeStageSubject(_inputs.programmeId, *_inputs.stageId, courseId,
                                                        answer == StageSubjectRemoval::removeFromStudents);
        co_await std::move(removing);
    } else {
        auto removing = _deps.admin->removeSubject(_inputs.programmeId, courseId);
        co_await std::move(removing);
    }
    succeed(QStringLiteral("Subject removed."));
    co_return true;
}

void ProgrammeSubjectsController::setReferences(const qm::api::ProgrammeSubjectAdminDto& subject,
                                                std::vector<QString> ids)
{
    if (!subject.courseId || busy.peek()) return;
    if (ids.empty()) {
        if (_deps.failure) _deps.failure(QStringLiteral("A subject keeps at least one library course."));
        return;
    }
    const bool mainMoves = ids.front() != *subject.courseId;
    if (mainMoves && !_inputs.mainCourseEnabled) {
        if (_deps.failure)
            _deps.failure(
                QStringLiteral("The first reference is this subject's own course and cannot change. Remove "
                                         "the subject and add it again to start from a different course."));
        return;
    }
    busy.set(true);
    write(referencesJob(subject, std::move(ids)), QStringLiteral("saving references"));
}

Job<bool> ProgrammeSubjectsController::referencesJob(qm::api::ProgrammeSubjectAdminDto subject,
                                                     std::vector<QString> ids)
{
    const QString courseId = *subject.courseId;
    if (ids.front() != courseId) {
        auto changing = changeMainCourse(courseId, ids);
        co_return co_await std::move(changing);
    }
    SubjectChange change;
    change.libraryCourseIds = ids;
    auto updating = subjectsUpdate(_deps.admin, _inputs.programmeId, _inputs.stageId, courseId, change);
    co_await std::move(updating);
    succeed(QStringLiteral("References saved."));
    co_return true;
}

Job<bool> ProgrammeSubjectsController::changeMainCourse(QString courseId, std::vector<QString> ids)
{
    const bool keepOld = std::find(ids.begin(), ids.end(), courseId) != ids.end();
    const QString stageLabel = stageTitle.peek().value_or(QStringLiteral("this programme"));
    bool stale = false;
    for (;;) {
        auto previewing = _deps.admin->previewMainCourseChange(_inputs.programmeId, courseId, keepOld,
                                                               _inputs.stageId, ids.front());
        const qm::api::MainCourseChangePreviewDto preview = co_await std::move(previewing);
        bool yes = false;
        if (_deps.confirmMainCourseChange) {
            auto asking = _deps.confirmMainCourseChange(preview, keepOld, stageLabel, stale);
            yes = co_await std::move(asking);
        }
        if (!yes || preview.refusal) co_return false;
        SubjectChange change;
        change.libraryCourseIds = ids;
        change.mainCourseChangeToken = preview.token;
        std::exception_ptr failure;
        try {
            auto saving = subjectsUpdate(_deps.admin, _inputs.programmeId, _inputs.stageId, courseId, change);
            co_await std::move(saving);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            succeed(mainCourseLabel(preview.to) + QStringLiteral(" is now the main course."));
            co_return true;
        }
        if (ApiErrorMapper::map(failure).code != kStaleCode) std::rethrow_exception(failure);
        // The classes changed while the preview was open: show the change as it is now.
        stale = true;
    }
}

void ProgrammeSubjectsController::openExamFormat(const qm::api::ProgrammeSubjectAdminDto& subject)
{
    if (!subject.courseId || !_deps.toNamed) return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("programmeTitle"),
                                    programmeTitle.peek() ? QVariant(*programmeTitle.peek()) : QVariant());
    arguments.insert(QStringLiteral("courseTitle"),
                                    subject.courseTitle ? QVariant(*subject.courseTitle) : QVariant());
    _deps.toNamed(Routes::adminExamFormatPath(_inputs.programmeId, *subject.courseId), arguments);
}

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
ProgrammeSubjectsController::searchLibraryCourses(QString query)
{
    const QString trimmed = query.trimmed();
    auto library = _deps.library;
    if (!library) co_return qm::api::ApiV1AdminLibraryCoursesGet200Response{};
    auto listing = library->listCourses(kSubjectsLibraryPage,
                                        trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    co_return co_await std::move(listing);
}

QStringList
ProgrammeSubjectsController::referenceLabels(const qm::api::ProgrammeSubjectAdminDto& subject) const
{
    return subjectReferenceLabels(subject);
}

// --- Curations

QCoro::Task<std::vector<qm::api::CurationDto>>
ProgrammeSubjectsController::adoptableCurations(QString libraryCourseId)
{
    auto curations = _deps.curations;
    if (!curations) co_return std::vector<qm::api::CurationDto>{};
    auto listing = curations->listListed(std::move(libraryCourseId));
    co_return co_await std::move(listing);
}

QCoro::Task<std::vector<qm::api::CurationDto>> ProgrammeSubjectsController::ownedCurations()
{
    auto curations = _deps.curations;
    const std::optional<QString> owner = catalogSpaceId.peek();
    if (!curations || !owner) co_return std::vector<qm::api::CurationDto>{};
    auto listing = curations->listOwnedBy(*owner);
    co_return co_await std::move(listing);
}

void ProgrammeSubjectsController::adoptAndAttach(const qm::api::ProgrammeSubjectAdminDto& subject,
                                                 QString name, QString curationId)
{
    if (!catalogSpaceId.peek() || !startWrite(subject)) return;
    write(adoptJob(*subject.courseId, std::move(name), std::move(curationId)),
          QStringLiteral("adopting a curation"));
}

Job<bool> ProgrammeSubjectsController::adoptJob(QString courseId, QString name, QString curationId)
{
    auto adopting = _deps.curations->adopt(curationId, name, *catalogSpaceId.peek());
    const qm::api::CurationDto copy = co_await std::move(adopting);
    if (!copy.curationId) co_return false;
    auto attaching =
        subjectsAttach(_deps.admin, _inputs.programmeId, _inputs.stageId, courseId, *copy.curationId);
    co_await std::move(attaching);
    succeed(QStringLiteral("Curation adopted and attached."));
    co_return true;
}

void ProgrammeSubjectsController::attachExisting(const qm::api::ProgrammeSubjectAdminDto& subject,
                                                 QString curationId)
{
    if (!startWrite(subject)) return;
    write(attachJob(*subject.courseId, std::move(curationId)), QStringLiteral("attaching a curation"));
}

Job<bool> ProgrammeSubjectsController::attachJob(QString courseId, QString curationId)
{
    auto attaching = subjectsAttach(_deps.admin, _inputs.programmeId, _inputs.stageId, courseId, curationId);
    co_await std::move(attaching);
    succeed(QStringLiteral("Curation attached."));
    co_return true;
}

void ProgrammeSubjectsController::createAndAttach(const qm::api::ProgrammeSubjectAdminDto& subject,
                                                  bool listed, QString name)
{
    if (!catalogSpaceId.peek() || !startWrite(subject)) return;
    // The new curation opens in its editor once the list has reloaded.
    auto made = std::make_shared<QString>();
    write(createJob(*subject.courseId, listed, std::move(name), made),
          QStringLiteral("creating a curation"), [this, made] {
              if (_deps.toNamed) _deps.toNamed(Routes::adminCurationEditorPath(*made), QVariant());
          });
}

Job<bool> ProgrammeSubjectsController::createJob(QString courseId, bool listed, QString name,
                                                 std::shared_ptr<QString> madeId)
{
    NewCuration curation;
    curation.libraryCourseId = courseId;
    curation.listed = listed;
    curation.name = name;
    curation.ownerSpaceId = *catalogSpaceId.peek();
    auto creating = _deps.curations->create(curation);
    const qm::api::CurationDto made = co_await std::move(creating);
    if (!made.curationId) co_return false;
    *madeId = *made.curationId;
    auto attaching =
        subjectsAttach(_deps.admin, _inputs.programmeId, _inputs.stageId, courseId, *made.curationId);
    co_await std::move(attaching);
    succeed(QStringLiteral("Curation created and attached."));
    co_return true;
}

void ProgrammeSubjectsController::detach(const qm::api::ProgrammeSubjectAdminDto& subject)
{
    if (!startWrite(subject)) return;
    write(detachJob(*subject.courseId), QStringLiteral("detaching a curation"));
}

Job<bool> ProgrammeSubjectsController::detachJob(QString courseId)
{
    if (_inputs.stageId) {
        auto detaching = _deps.admin->detachStageCuration(_inputs.programmeId, *_inputs.stageId, courseId);
        co_await std::move(detaching);
    } else {
        auto detaching = _deps.admin->detachCuration(_inputs.programmeId, courseId);
        co_await std::move(detaching);
    }
    succeed(QStringLiteral("Curation detached — this subject reverts to examining the whole course."));
    co_return true;
}

void ProgrammeSubjectsController::openCuration(const qm::api::ProgrammeSubjectAdminDto& subject)
{
    if (subject.curationId && _deps.toNamed)
        _deps.toNamed(Routes::adminCurationEditorPath(*subject.curationId), QVariant());
}

void ProgrammeSubjectsController::openCurators()
{
    const std::optional<QString> space = catalogSpaceId.peek();
    if (space && _deps.toNamed) _deps.toNamed(Routes::adminLibraryCuratorsPath(*space), QVariant());
}

} // namespace qm
