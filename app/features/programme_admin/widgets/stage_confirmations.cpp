#include "app/features/programme_admin/widgets/stage_confirmations.h"

#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/screen/layout.h"
#include "app/features/programme_admin/programme_admin_texts.h"
#include "app/features/programme_admin/widgets/programme_dialog.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QVBoxLayout>

namespace qm {

namespace {

QMButton* stageConfirmButton(const QString& label, const QString& key, std::function<void()> press,
                             bool filled, bool destructive = false)
{
    auto* button =
        new QMButton(label, std::move(press), filled ? QMButtonVariant::primary : QMButtonVariant::text);
    button->setObjectName(key);
    button->setDestructive(destructive);
    return button;
}

} // namespace

QCoro::Task<StageSubjectRemoval> confirmStageSubjectRemoval(QString name, std::optional<qint64> students,
                                                            qint64 classes)
{
    auto shown = showDialog<int>([name, students, classes](OverlayResult<int> done) -> QWidget* {
        std::optional<QString> title;
        QWidget* content = nullptr;
        std::vector<QMButton*> buttons;
        auto answer = [done](StageSubjectRemoval value) {
            return [done, value] { done.finish(int(value)); };
        };
        QMButton* first = nullptr;
        QMButton* safe = nullptr; // Return presses it; none: the first button
        if (!students) {
            title = QStringLiteral("Remove ") + name + QStringLiteral(" from this stage?");
            content = programmeDialogText(
                QStringLiteral("Couldn't count the enrolled students, so anyone enrolled keeps it."), true);
            first = stageConfirmButton(QStringLiteral("Keep it for them"),
                QStringLiteral("stage-subject-keep"), answer(StageSubjectRemoval::keepForStudents), true);
        } else if (*students < 1) {
            title = QStringLiteral("Remove ") + name + QStringLiteral(" from this stage?");
            first = stageConfirmButton(QStringLiteral("Remove"), QStringLiteral("stage-subject-remove"),
                                       answer(StageSubjectRemoval::keepForStudents), true, true);
        } else {
            content = programmeDialogText(enrolledStudentsLine(name, *students, classes));
            // Taking the subject from enrolled students is the destructive choice; keeping it is
            // the one Return presses.
            buttons.push_back(stageConfirmButton(QStringLiteral("Remove it from them too"),
                                                 QStringLiteral("stage-subject-remove-students"),
                                                 answer(StageSubjectRemoval::removeFromStudents), true, true));
            safe = stageConfirmButton(QStringLiteral("Keep it for them"), QStringLiteral("stage-subject-keep"),
                                      answer(StageSubjectRemoval::keepForStudents), false);
            buttons.push_back(safe);
        }
        if (first) buttons.push_back(first);
        auto* cancel = stageConfirmButton(QStringLiteral("Cancel"), QStringLiteral("stage-subject-cancel"),
                                          answer(StageSubjectRemoval::cancel), false);
        buttons.push_back(cancel);
        if (students && *students < 1) safe = cancel;
        if (content) content->setObjectName(QStringLiteral("stage-subject-dialog-text"));
        return new ProgrammeDialogBox(QStringLiteral("stage-subject-dialog"), title, content, buttons,
                                      safe ? safe : buttons.front());
    });
    const std::optional<int> picked = co_await std::move(shown);
    co_return picked ? StageSubjectRemoval(*picked) : StageSubjectRemoval::cancel;
}

QCoro::Task<StageSubjectRemoval> askBeforeRemovingStageSubject(std::shared_ptr<ProgrammesAdminService> admin,
                                                               QString programmeId, QString stageId,
                                                               QString courseId, std::optional<QString> title,
                                                               bool countStudents,
                                                               StageSubjectConfirm confirm)
{
    if (!confirm)
        confirm = [](QString n, std::optional<qint64> s, qint64 c) {
            return confirmStageSubjectRemoval(std::move(n), s, c);
        };
    const QString name = subjectDisplayName(title);
    std::optional<qint64> students = 0;
    qint64 classes = 0;
    if (countStudents) {
        try {
            auto counting = admin->stageSubjectEnrolment(programmeId, stageId, courseId);
            const qm::api::StageSubjectEnrolmentDto count = co_await std::move(counting);
            students = count.students.value_or(0);
            classes = count.classes.value_or(0);
        } catch (...) {
            // Advisory only: without a count nobody's subject is taken away.
            students = std::nullopt;
            classes = 0;
        }
    }
    try {
        auto asked = confirm(name, students, classes);
        co_return co_await std::move(asked);
    } catch (...) {
        co_return StageSubjectRemoval::cancel;
    }
}

QCoro::Task<bool> confirmClosePlatformClass(QString name)
{
    auto shown = showDialog<bool>([name](OverlayResult<bool> done) -> QWidget* {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(programmeDialogText(QStringLiteral("It stays listed, but nobody new can join: not from the Join list, and not with an invite "
                           "link to the class or to any of its subjects."),
            true));
        column->addWidget(programmeDialogText(QStringLiteral("Students already in keep their seats and their work. Until you open it again they can't add "
                           "or drop a subject from the class page, and anyone who leaves can't come back."),
            true));
        auto* cancel = stageConfirmButton(
            QStringLiteral("Cancel"), QStringLiteral("close-platform-class-cancel"),
                                                     [done] { done.finish(false); }, false);
        auto* close = stageConfirmButton(
            QStringLiteral("Close it"), QStringLiteral("close-platform-class-confirm"),
                                                       [done] { done.finish(true); }, true);
        return new ProgrammeDialogBox(QStringLiteral("close-platform-class-dialog"),
                                                     QStringLiteral("Close ") + name +
                                                                    QStringLiteral(" for joining?"), content,
                                                                                   {cancel, close}, close);
    });
    const std::optional<bool> sure = co_await std::move(shown);
    co_return sure.value_or(false);
}

} // namespace qm
