#pragma once
// ClassSubjectsController: "Class settings" ("/home/class/:spaceId/subjects"), where class staff
// rename the class, switch its members' own pictures, and set per course whether the class
// requires it and whether it is running now. The programme decides the ground rules: a class
// may always add a requirement and may remove one only where the programme made the course
// waivable.
//
// Who may edit comes from the class's detail: a refusal (403, 404) or "cannot edit" hides the
// rename action and the courses, any other failure leaves it undecided (offered; the server
// refuses a change it does not allow). One save runs per course at a time, shared by both of
// its switches; saves of different courses run side by side.
#include "app/core/shared_ui/avatar_switch.h"
#include "app/core/shared_ui/name_policy_switch.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_subject_dto.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ChatSwitches;
class ProgrammesService;

class ClassSubjectsController : public Controller
{
    Q_OBJECT
public:
    enum class Decision { undecided, yes, no };

    struct Deps
    {
        std::shared_ptr<ProgrammesService> programmes;
        AvatarSwitch::Deps pictures;
        // The class's chat settings and its real-names policy; none: those sections stay hidden.
        std::shared_ptr<ChatSwitches> chatSwitches;
        NamePolicySwitch::Deps names;
        // Notices; NoticeService when not set.
        std::function<void(QString)> showError, showSuccess;
    };

    ClassSubjectsController(Deps deps, QString spaceId);

    const QString spaceId;
    AvatarSwitch avatarSwitch;
    const std::shared_ptr<ChatSwitches> chatSwitches;
    NamePolicySwitch namePolicySwitch;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::ClassSubjectDto>> subjects{{}};
    Rx<QSet<QString>> savingIds{{}};
    Rx<std::optional<QString>> className{std::nullopt};
    Rx<Decision> canEdit{Decision::undecided};
    Rx<bool> coursesAvailable{true};

    void onInit() override;
    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    [[nodiscard]] Job<> rename(QString name);
    [[nodiscard]] Job<> setRequired(qm::api::ClassSubjectDto course, bool value);
    [[nodiscard]] Job<> setActive(qm::api::ClassSubjectDto course, bool value);

    bool canRename() const { return canEdit() != Decision::no; }
    bool showsCourses() const { return coursesAvailable() && canEdit() != Decision::no; }
    bool isSaving(const qm::api::ClassSubjectDto& course) const;

    // Compulsory in the programme and not waivable.
    static bool isLocked(const qm::api::ClassSubjectDto& course);
    static bool isRunning(const qm::api::ClassSubjectDto& course);
    // "Required" can change only for a course with an id that is not locked and is running.
    static bool canChangeRequired(const qm::api::ClassSubjectDto& course);
    static bool canChangeActive(const qm::api::ClassSubjectDto& course);
    // The line on the programme's rule for the course.
    static QString ruleLine(const qm::api::ClassSubjectDto& course);

private:
    [[nodiscard]] Job<> loadPermissions();
    using Save =
        std::function<QCoro::Task<qm::api::ClassSubjectDto>(QString spaceId, QString courseId, bool value)>;
    [[nodiscard]] Job<> save(qm::api::ClassSubjectDto course, bool value, Save call);
    void notifyError(const QString& text) const;
    void notifySuccess(const QString& text) const;

    Deps _deps;
};

} // namespace qm
