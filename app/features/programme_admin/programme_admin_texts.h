#pragma once
// The wording of the programme administration pages, as plain functions so that each sentence
// is built (and tested) in one place:
//
//   banner->setText(qm::visibilityBannerText(status));          // "Live — students can join it now."
//   line->setText(qm::enrolledStudentsLine(u"Physics"_s, 2, 3)); // "Physics has 2 enrolled students in 3 classes."
//   row->setText(qm::stageRequestText(request));                 // "100L · at Faculty of Science"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "quillmere_api_client/model/library_course_reference_dto.h"
#include "quillmere_api_client/model/programme_class_dto.h"
#include "quillmere_api_client/model/programme_subject_admin_dto.h"
#include "quillmere_api_client/model/stage_request_dto.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace qm {

// The colours that carry a state on these pages.
inline const QColor kProgrammeGreen = QColor::fromRgba(0xFF1E9E5A);
inline const QColor kProgrammeAmber = QColor::fromRgba(0xFFE0A100);
inline const QColor kProgrammeRed = QColor::fromRgba(0xFFD64545);
inline const QColor kProgrammeBlue = QColor::fromRgba(0xFF2F6FED);

// The one line of the visibility banner for a programme's status.
QString visibilityBannerText(const ProgrammeAdminStatus& status);

// "<name> has n enrolled student(s) in m class(es)."
QString enrolledStudentsLine(const QString& name, qint64 students, qint64 classes);

// A subject's name in a question: its trimmed title, "this subject" when blank or absent.
QString subjectDisplayName(const std::optional<QString>& title);

// A stage request's row text: the level (always first, empty when absent), then the semester and
// "at <parent>" when not empty, joined by " · ".
QString stageRequestText(const qm::api::StageRequestDto& request);
// "<n> asked".
QString stageRequestSupporters(const qm::api::StageRequestDto& request);

// A stage class's state word: "Archived", "Inactive" or "Active".
QString stageClassState(const qm::api::ProgrammeClassDto& klass);
// The second line of a stage class: parent, session and "n student(s)", joined by " · ".
QString stageClassLine(const qm::api::ProgrammeClassDto& klass);

// The class name a new stage class starts with: the programme's and the stage's titles joined by
// " — ", an empty or absent one left out.
QString newStageClassName(const std::optional<QString>& programmeTitle,
                          const std::optional<QString>& stageTitle);

// A library reference's short name: the trimmed code, else the title, else "the course".
QString mainCourseLabel(const std::optional<qm::api::LibraryCourseReferenceDto>& reference);

// One short label per library reference of a subject: code, else title, else "Untitled".
QStringList subjectReferenceLabels(const qm::api::ProgrammeSubjectAdminDto& subject);

// The note of the subject edit sheet about where a title and code change reaches; none when there
// is nothing to say.
std::optional<QString> subjectEditReach(const qm::api::ProgrammeSubjectAdminDto& subject);

// The scope badge of a subject card: label and tooltip; none without a scope.
struct SubjectScopeBadge
{
    QString label;
    QString tooltip;
    bool library = false; // blue; every other scope is in the secondary text colour
};
std::optional<SubjectScopeBadge> subjectScopeBadge(const qm::api::ProgrammeSubjectAdminDto& subject);

// The curation line of a subject card.
QString subjectCurationLine(const qm::api::ProgrammeSubjectAdminDto& subject);

// "n singular" when n is 1, else "n plural".
QString programmeCount(qint64 n, const QString& singular, const QString& plural);

} // namespace qm
