#include "app/features/programmes/settings/class_subjects_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/shared_ui/chat_switches.h"

namespace qm {

namespace {

constexpr int kForbidden = 403;
constexpr int kNotFound = 404;

} // namespace

ClassSubjectsController::ClassSubjectsController(Deps deps, QString id)
    : spaceId(std::move(id)),
      avatarSwitch(*this, deps.pictures),
      chatSwitches(deps.chatSwitches),
      namePolicySwitch(deps.names),
      _deps(std::move(deps))
{}

void ClassSubjectsController::onInit() { reload(); }

Job<> ClassSubjectsController::loadPermissions()
{
    try {
        auto read = _deps.programmes->classSpaceDetail(spaceId);
        const auto detail = co_await std::move(read);
        canEdit.set(!detail.canEditClass   ? Decision::undecided
                    : *detail.canEditClass ? Decision::yes
                                           : Decision::no);
        // A refresh keeps the name the page already holds (it may be a rename's answer).
        if (!className.peek()) className.set(detail.title);
    } catch (...) {
        const auto status = ApiErrorMapper::httpStatusOf(std::current_exception());
        canEdit.set(status == kForbidden || status == kNotFound ? Decision::no : Decision::undecided);
    }
}

Job<> ClassSubjectsController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    co_await loadPermissions();
    std::optional<QString> failure;
    if (canEdit.peek() == Decision::no) {
        subjects.set({});
    } else {
        try {
            auto read = _deps.programmes->classSubjects(spaceId);
            subjects.set(co_await std::move(read));
            coursesAvailable.set(true);
        } catch (...) {
            if (ApiErrorMapper::httpStatusOf(std::current_exception()) == kNotFound) {
                subjects.set({});
                coursesAvailable.set(false);
            } else {
                failure = ApiErrorMapper::map(std::current_exception()).message;
            }
        }
    }
    if (failure) {
        error.set(failure);
    } else {
        // The settings the page hosts load beside it, none waited for.
        if (chatSwitches) chatSwitches->launch(chatSwitches->load(spaceId));
        avatarSwitch.load(spaceId);
        namePolicySwitch.load(spaceId);
    }
    loading.set(false);
}

Job<> ClassSubjectsController::rename(QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        notifyError(QStringLiteral("A class needs a name."));
        co_return;
    }
    try {
        auto sent = _deps.programmes->renameClass(spaceId, trimmed);
        const auto answer = co_await std::move(sent);
        className.set(answer.title && !answer.title->isEmpty() ? *answer.title : trimmed);
        notifySuccess(QStringLiteral("Class renamed."));
    } catch (...) {
        notifyError(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<> ClassSubjectsController::setRequired(qm::api::ClassSubjectDto course, bool value)
{
    auto programmes = _deps.programmes;
    Save call = [programmes](QString space, QString courseId, bool on) {
        return programmes->setClassSubjectRequired(std::move(space), std::move(courseId), on);
    };
    // Named first: temporaries inside a co_await expression are not safe with every compiler.
    auto saved = save(std::move(course), value, std::move(call));
    co_await std::move(saved);
}

Job<> ClassSubjectsController::setActive(qm::api::ClassSubjectDto course, bool value)
{
    auto programmes = _deps.programmes;
    Save call = [programmes](QString space, QString courseId, bool on) {
        return programmes->setClassSubjectActive(std::move(space), std::move(courseId), on);
    };
    auto saved = save(std::move(course), value, std::move(call));
    co_await std::move(saved);
}

Job<> ClassSubjectsController::save(qm::api::ClassSubjectDto course, bool value, Save call)
{
    if (!course.courseId) co_return;
    const QString id = *course.courseId;
    if (savingIds.peek().contains(id)) co_return;
    savingIds.update([&](QSet<QString>& ids) { ids.insert(id); });
    try {
        auto sent = call(spaceId, id, value);
        auto answer = co_await std::move(sent);
        subjects.update([&](std::vector<qm::api::ClassSubjectDto>& list) {
            for (qm::api::ClassSubjectDto& entry : list) {
                if (entry.courseId != id) continue;
                entry = std::move(answer);
                break;
            }
        });
    } catch (...) {
        // The entry stays as it was, so its switch shows the old position again.
        subjects.refresh();
        notifyError(ApiErrorMapper::map(std::current_exception()).message);
    }
    savingIds.update([&](QSet<QString>& ids) { ids.remove(id); });
}

bool ClassSubjectsController::isSaving(const qm::api::ClassSubjectDto& course) const
{
    return course.courseId && savingIds().contains(*course.courseId);
}

bool ClassSubjectsController::isLocked(const qm::api::ClassSubjectDto& course)
{
    return course.compulsoryInProgramme.value_or(false) && !course.waivableInProgramme.value_or(false);
}

bool ClassSubjectsController::isRunning(const qm::api::ClassSubjectDto& course)
{
    return course.active.value_or(true);
}

bool ClassSubjectsController::canChangeRequired(const qm::api::ClassSubjectDto& course)
{
    return course.courseId && !isLocked(course) && isRunning(course);
}

bool ClassSubjectsController::canChangeActive(const qm::api::ClassSubjectDto& course)
{
    return course.courseId.has_value();
}

QString ClassSubjectsController::ruleLine(const qm::api::ClassSubjectDto& course)
{
    if (isLocked(course))
        return QStringLiteral("Compulsory for this programme and cannot be made optional here.");
    if (!course.compulsoryInProgramme.value_or(false))
        return QStringLiteral("Optional by default for this programme; this class may still require it.");
    return QStringLiteral("Compulsory for this programme, but this class may make it optional.");
}

void ClassSubjectsController::notifyError(const QString& text) const
{
    if (_deps.showError)
        _deps.showError(text);
    else
        NoticeService::error(text);
}

void ClassSubjectsController::notifySuccess(const QString& text) const
{
    if (_deps.showSuccess)
        _deps.showSuccess(text);
    else
        NoticeService::success(text);
}

} // namespace qm
