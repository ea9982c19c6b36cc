#pragma once
// The two questions asked before a change that reaches students: taking a subject out of a
// degree's stage (its students may have chosen it), and closing a programme's platform class for
// joining. Each is a dialog behind a plain function that answers; a dismissed dialog answers no.
//
//   qm::StageSubjectRemoval answer = co_await qm::askBeforeRemovingStageSubject(
//       admin, programmeId, stageId, courseId, title, qm::stageRemoveStudentsEnabled());
//   if (answer == qm::StageSubjectRemoval::cancel) co_return;
//
// With the "stage_remove_students" switch on, the enrolled students are counted first; a failed
// count asks the count-unknown form, so nobody's subject is taken away on a guess.
#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class ProgrammesAdminService;

enum class StageSubjectRemoval { cancel, keepForStudents, removeFromStudents };

// The stage-subject dialog: the subject's display name, the enrolled students (none: unknown)
// and the number of their classes.
using StageSubjectConfirm = std::function<QCoro::Task<StageSubjectRemoval>(
    QString name, std::optional<qint64> students, qint64 classes)>;
// The whole question: the admin service, programme id, stage id, course id, the subject's
// title and whether enrolled students are counted first.
using StageSubjectQuestion = std::function<QCoro::Task<StageSubjectRemoval>(
    std::shared_ptr<ProgrammesAdminService>, QString, QString, QString, std::optional<QString>, bool)>;

[[nodiscard]] QCoro::Task<StageSubjectRemoval>
confirmStageSubjectRemoval(QString name, std::optional<qint64> students, qint64 classes);

// Counts (when `countStudents`) and asks through `confirm` (the dialog when empty). Never throws.
[[nodiscard]] QCoro::Task<StageSubjectRemoval>
askBeforeRemovingStageSubject(std::shared_ptr<ProgrammesAdminService> admin, QString programmeId,
                              QString stageId, QString courseId, std::optional<QString> title,
                              bool countStudents, StageSubjectConfirm confirm = {});

// True only when "Close it" was pressed.
[[nodiscard]] QCoro::Task<bool> confirmClosePlatformClass(QString name);

} // namespace qm
