#pragma once
// The two subject editors, as bottom sheets:
//   showAddSubjectSheet      adds a subject (title, code, the two switches and the library
//                            courses it references) or, given an initial title, edits its title
//                            and code;
//   showEditReferencesSheet  reorders, adds and removes a subject's library references; when
//                            the main course may move, the top row is the main course.
// Both answer none when dismissed; a blank title keeps the add sheet open. They send nothing.
//
//   std::optional<qm::AddSubjectInput> added = co_await qm::showAddSubjectSheet(options);
#include "app/core/shared_ui/library_course_picker.h"
#include "app/features/programme_admin/models/programme_subject_form.h"
#include "quillmere_api_client/model/library_course_reference_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace qm {

struct AddSubjectSheetOptions
{
    std::optional<QString> initialCode;
    std::optional<QString> initialTitle; // given: the edit form
    bool multiReference = false;
    std::optional<QString> note;
    IdPageSearch searchLibraryCourses; // none: no reference part
    bool withFlags = true;
};

[[nodiscard]] QCoro::Task<std::optional<AddSubjectInput>> showAddSubjectSheet(AddSubjectSheetOptions options);

[[nodiscard]] QCoro::Task<std::optional<std::vector<QString>>>
showEditReferencesSheet(std::vector<qm::api::LibraryCourseReferenceDto> references, bool mainCourseMovable,
                        IdPageSearch searchLibraryCourses);

// The two naming sheets of the curation flows.
[[nodiscard]] QCoro::Task<std::optional<QString>> showCurationNamePrompt(QString initialName);
[[nodiscard]] QCoro::Task<std::optional<CreateCurationInput>> showCreateCurationSheet(QString initialName);

} // namespace qm
