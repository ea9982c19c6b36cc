#pragma once
// ProgrammeCreateController: the form at "/home/admin/programme/create" that makes a programme in
// one request: an exam (one flat list of subjects and how many a candidate picks) or a degree
// (stages with their own subjects). It may belong to a department, faculty or institution (the
// route's owner arguments) and may answer a student's programme request ("answersRequestId").
//
//   controller->submit(code, edition, pick, title);   // checks, creates, opens management
//   controller->openCreated();                         // the created programme's management page
//
// A programme is created once: after a success `created` holds its id, the screen's button opens
// that programme instead, and `submit` refuses, so coming back and pressing again makes no
// duplicate. A second press while one is sent is refused too. UI thread only.
#include "app/core/organisation/institutions/programme_create_form.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/api_v1_admin_library_courses_get200_response.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ServiceRegistry;

class ProgrammeCreateController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 librarySearchSize = 50;

    // The route's arguments (a map; anything else counts as empty).
    struct Inputs
    {
        std::optional<QString> owningInstitutionId;
        std::optional<QString> owningDepartmentId;
        std::optional<QString> owningDivisionId;
        std::optional<QString> prefillTitle;
        std::optional<QString> prefillCode;
        std::optional<QString> answersRequestId;
        bool multiReference = false;

        static Inputs fromArguments(const QVariant& arguments);
        bool ownedBySomebody() const { return owningInstitutionId || owningDepartmentId || owningDivisionId; }
    };

    struct Deps
    {
        std::function<QCoro::Task<qm::api::ProgrammeDto>(NewProgramme)> create;
        std::function<QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>(qint64,
                                                                                   std::optional<QString>)>
            listCourses;
        // Absent when no directory service is registered.
        std::function<QCoro::Task<>(QString requestId, QString programmeId)> fulfilRequest;
        std::function<void(const QString&)> toNamed;

        static Deps fromRegistry(ServiceRegistry* registry, Navigator* navigator);
    };

    ProgrammeCreateController(Inputs inputs, Deps deps);

    const Inputs& inputs() const { return _inputs; }

    Rx<std::vector<std::shared_ptr<SubjectFormRow>>> flatSubjects{{}};
    Rx<bool> degree{false};
    Rx<std::vector<std::shared_ptr<StageFormGroup>>> stages{{}};
    Rx<bool> submitting{false};
    Rx<std::optional<QString>> error{std::nullopt};
    // The programme this form made; set once, never cleared.
    Rx<std::optional<QString>> created{std::nullopt};

    bool multiReferenceEnabled() const { return _inputs.multiReference; }

    void addSubjectRow();
    void removeSubjectRow(int index);
    void addStage();
    void removeStage(int index);
    bool canSubmit(const QString& code, const QString& edition, const QString& title) const;
    std::optional<QString> validationError(const QString& typed) const;
    // False when nothing was sent (refused, or a message now stands in `error`).
    bool submit(const QString& code, const QString& edition, const QString& pick, const QString& title);
    void openCreated();
    [[nodiscard]] QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
    searchLibraryCourses(QString text);

    static qm::api::SubjectSpec toSpec(const SubjectFormRow& row);
    static qm::api::StageSpec toSpec(const StageFormGroup& stage);

private:
    [[nodiscard]] Job<> submitJob(NewProgramme programme);

    Inputs _inputs;
    Deps _deps;
};

} // namespace qm
