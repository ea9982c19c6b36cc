#include "app/features/programme_requests/controllers/programme_create_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/directory_service.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QVariantMap>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcProgrammeCreate, "ProgrammeCreateController")

std::optional<QString> pccArgument(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

std::optional<QString> pccTrimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
pccListCourses(std::shared_ptr<LibraryAdminService> library, qint64 size, std::optional<QString> q)
{
    if (!library) co_return qm::api::ApiV1AdminLibraryCoursesGet200Response{};
    co_return co_await library->listCourses(size, std::move(q));
}

} // namespace

ProgrammeCreateController::Inputs ProgrammeCreateController::Inputs::fromArguments(const QVariant& arguments)
{
    Inputs inputs;
    if (arguments.typeId() != QMetaType::QVariantMap) return inputs;
    const QVariantMap map = arguments.toMap();
    inputs.owningInstitutionId = pccArgument(map, "owningInstitutionId");
    inputs.owningDepartmentId = pccArgument(map, "owningDepartmentId");
    inputs.owningDivisionId = pccArgument(map, "owningDivisionId");
    inputs.prefillTitle = pccArgument(map, "prefillTitle");
    inputs.prefillCode = pccArgument(map, "prefillCode");
    inputs.answersRequestId = pccArgument(map, "answersRequestId");
    return inputs;
}

ProgrammeCreateController::Deps ProgrammeCreateController::Deps::fromRegistry(ServiceRegistry* registry,
                                                                              Navigator* navigator)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto admin = where.find<ProgrammesAdminService>();
    auto library = where.findOrNull<LibraryAdminService>();
    auto directory = where.findOrNull<DirectoryService>();
    Deps deps;
    deps.create = [admin](NewProgramme programme) { return admin->create(std::move(programme)); };
    deps.listCourses = [library](qint64 size, std::optional<QString> q) {
        return pccListCourses(library, size, std::move(q));
    };
    if (directory) {
        deps.fulfilRequest = [directory](QString requestId, QString programmeId) {
            return directory->fulfilProgrammeRequest(std::move(requestId), std::move(programmeId));
        };
    }
    QPointer<Navigator> nav(navigator);
    deps.toNamed = [nav](const QString& path) {
        if (nav) NavigationService(nav.data()).toNamed(path);
    };
    return deps;
}

ProgrammeCreateController::ProgrammeCreateController(Inputs inputs, Deps deps)
    : _inputs(std::move(inputs)), _deps(std::move(deps))
{
    flatSubjects.set({std::make_shared<SubjectFormRow>()});
    stages.set({std::make_shared<StageFormGroup>()});
}

void ProgrammeCreateController::addSubjectRow()
{
    flatSubjects.update([](auto& rows) { rows.push_back(std::make_shared<SubjectFormRow>()); });
}

void ProgrammeCreateController::removeSubjectRow(int index)
{
    if (index < 0 || index >= int(flatSubjects.peek().size())) return;
    flatSubjects.update([index](auto& rows) { rows.erase(rows.begin() + index); });
}

void ProgrammeCreateController::addStage()
{
    stages.update([](auto& list) { list.push_back(std::make_shared<StageFormGroup>()); });
}

void ProgrammeCreateController::removeStage(int index)
{
    if (index < 0 || index >= int(stages.peek().size())) return;
    stages.update([index](auto& list) { list.erase(list.begin() + index); });
}

bool ProgrammeCreateController::canSubmit(const QString& code, const QString& edition,
                                          const QString& title) const
{
    if (code.trimmed().isEmpty() || title.trimmed().isEmpty()) return false;
    if (degree.peek()) {
        const auto& list = stages.peek();
        if (list.empty()) return false;
        for (const auto& stage : list)
            if (!stage->isComplete()) return false;
        return true;
    }
    if (edition.trimmed().isEmpty()) return false;
    const auto& rows = flatSubjects.peek();
    if (rows.empty()) return false;
    for (const auto& row : rows)
        if (row->title().trimmed().isEmpty()) return false;
    return true;
}

std::optional<QString> ProgrammeCreateController::validationError(const QString& typed) const
{
    qint64 compulsory = 0;
    for (const auto& row : flatSubjects.peek())
        if (row->compulsory.peek()) ++compulsory;
    return ProgrammeSubjectCombinationValidator::validate(compulsory, qint64(flatSubjects.peek().size()),
                                                          typed);
}

qm::api::SubjectSpec ProgrammeCreateController::toSpec(const SubjectFormRow& row)
{
    qm::api::SubjectSpec spec;
    spec.title = row.title().trimmed();
    spec.code = pccTrimmedOrNone(row.code());
    spec.compulsory = row.compulsory.peek();
    spec.waivable = row.waivable.peek();
    spec.libraryCourseId = row.libraryCourseId.peek();
    const std::vector<QString> ids = row.libraryCourseIds();
    if (ids.size() >= 2) spec.libraryCourseIds = ids;
    return spec;
}

qm::api::StageSpec ProgrammeCreateController::toSpec(const StageFormGroup& stage)
{
    qm::api::StageSpec spec;
    spec.title = stage.title().trimmed();
    spec.levelLabel = pccTrimmedOrNone(stage.levelText.peek());
    spec.semesterLabel = pccTrimmedOrNone(stage.semesterText.peek());
    std::vector<qm::api::SubjectSpec> subjects;
    for (const auto& row : stage.subjects.peek())
        subjects.push_back(toSpec(*row));
    spec.subjects = subjects;
    return spec;
}

bool ProgrammeCreateController::submit(const QString& code, const QString& edition, const QString& pick,
                                       const QString& title)
{
    if (created.peek() || submitting.peek()) return false; // made once; one request at a time
    const bool isDegree = degree.peek();
    if (!canSubmit(code, edition, title)) {
        error.set(isDegree
                  ? QStringLiteral("Code, title, and every stage with a name and at least one named "
                                            "subject are required.")
                  : QStringLiteral("Code, edition, title and at least one named subject are required."));
        return false;
    }
    if (!isDegree) {
        if (std::optional<QString> problem = validationError(pick)) {
            error.set(problem);
            return false;
        }
    }
    submitting.set(true);
    error.set(std::nullopt);
    NewProgramme programme;
    programme.code = code.trimmed();
    programme.edition = pccTrimmedOrNone(edition);
    programme.title = title.trimmed();
    if (isDegree) {
        for (const auto& stage : stages.peek())
            programme.stages.push_back(toSpec(*stage));
    } else {
        const QString typed = pick.trimmed();
        if (!typed.isEmpty()) programme.subjectsRequiredCount = typed.toLongLong();
        for (const auto& row : flatSubjects.peek())
            programme.subjects.push_back(toSpec(*row));
    }
    programme.owningInstitutionId = _inputs.owningInstitutionId;
    programme.owningDepartmentId = _inputs.owningDepartmentId;
    programme.owningDivisionId = _inputs.owningDivisionId;
    launch(submitJob(std::move(programme)), lcProgrammeCreate(), QStringLiteral("creating a programme"));
    return true;
}

Job<> ProgrammeCreateController::submitJob(NewProgramme programme)
{
    QString programmeId;
    try {
        auto creating = _deps.create(std::move(programme));
        const qm::api::ProgrammeDto made = co_await std::move(creating);
        programmeId = made.programmeId.value_or(QString());
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        submitting.set(false);
        co_return;
    }
    created.set(programmeId);
    bool told = false;
    if (_inputs.answersRequestId && _deps.fulfilRequest) {
        try {
            auto fulfilling = _deps.fulfilRequest(*_inputs.answersRequestId, programmeId);
            co_await std::move(fulfilling);
            told = true;
        } catch (...) {
            told = false; // the programme stands; the askers were not told
        }
    }
    NoticeService::success(
        told ? QStringLiteral("Programme created, and everybody who asked for it has been told.")
             : QStringLiteral("Programme created — publish its cohort and grant a licence to "
                                                 "make it visible to students."));
    submitting.set(false);
    openCreated();
}

void ProgrammeCreateController::openCreated()
{
    const std::optional<QString> id = created.peek();
    if (!id || id->isEmpty() || !_deps.toNamed) return;
    _deps.toNamed(Routes::adminProgrammeManagePath(*id));
}

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
ProgrammeCreateController::searchLibraryCourses(QString text)
{
    const QString trimmed = text.trimmed();
    auto listing = _deps.listCourses(librarySearchSize,
                                     trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    co_return co_await std::move(listing);
}

} // namespace qm
