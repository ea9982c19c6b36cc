#pragma once
// LibraryTutorsService: library tutors over LibraryTutorsApi and TutoringApi. The staff keep the
// tutor pool of each library course (add, update, stand down), see which classes use a course
// and who leads them, tutors' activity and the courses short of tutors; a tutor reads their own
// tutoring; a class's course gets a lead tutor and may take tutors from the library. Nothing is
// kept, nothing is caught; texts are sent as given, except the tutor search text (trimmed).
//
//   auto tutors = registry.find<qm::LibraryTutorsService>();
//   qm::DecodedPage<qm::api::LibraryTutorDto> pool = co_await tutors->pool(courseId);
//   co_await tutors->add(courseId, userId, {.rank = QStringLiteral("PRIMARY")});
//   co_await tutors->update(courseId, tutorId, {.available = false});
//   auto mine = co_await tutors->myTutoring();                          // first 50
//
// Pages: page number "page" or the asked page (0 where the request always asks page 0), total
// "totalElements" or the item count, pages "totalPages" or 1; an answer without a body is an
// empty page. A model answer without a body fails with an ApiException. UI thread only.
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/library_tutors_api.h"
#include "quillmere_api_client/api/tutoring_api.h"
#include "quillmere_api_client/model/class_lead_dto.h"
#include "quillmere_api_client/model/course_tutoring_dto.h"
#include "quillmere_api_client/model/library_course_reference_dto.h"
#include "quillmere_api_client/model/library_tutor_dto.h"
#include "quillmere_api_client/model/my_tutoring_course_dto.h"
#include "quillmere_api_client/model/tutor_activity_summary_dto.h"
#include "quillmere_api_client/model/tutor_gap_course_dto.h"
#include "quillmere_api_client/model/tutor_overview_dto.h"
#include "quillmere_api_client/src/api_request.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

struct NewLibraryTutor
{
    std::optional<qint64> capacityClasses{};
    QString rank = QStringLiteral("TUTOR");
};

// What changes of a pool tutor; absent values are not sent.
struct LibraryTutorChange
{
    std::optional<bool> available{};
    std::optional<qint64> capacityClasses{};
    std::optional<QString> rank{};
    std::optional<bool> reassignLeads{};
    std::optional<bool> unlimitedCapacity{};
};

class LibraryTutorsService
{
public:
    static constexpr qint64 poolPageSize = 100;
    static constexpr qint64 tutorsPageSize = 50;
    static constexpr qint64 myTutoringPageSize = 50;

    LibraryTutorsService(std::shared_ptr<qm::api::LibraryTutorsApi> tutors,
                         std::shared_ptr<qm::api::TutoringApi> tutoring);

    // --- A library course's tutor pool
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::LibraryTutorDto>> pool(QString courseId);
    // The classes that use the course and who leads them.
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ClassLeadDto>> classes(QString courseId);
    [[nodiscard]] QCoro::Task<qm::api::LibraryCourseReferenceDto> course(QString courseId);
    [[nodiscard]] QCoro::Task<qm::api::LibraryTutorDto> add(QString courseId, QString userId,
                                                            NewLibraryTutor tutor = {});
    [[nodiscard]] QCoro::Task<qm::api::LibraryTutorDto> update(QString courseId, QString id,
                                                               LibraryTutorChange change);
    // Started at once; the API's own task, with its raw answer, is handed back unlooked-at.
    [[nodiscard]] QCoro::Task<qm::api::RawResponse> standDown(QString courseId, QString id);

    // --- Tutors across the library
    // "q" trimmed, and left out when nothing is left.
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::TutorOverviewDto>> tutors(QString q);
    [[nodiscard]] QCoro::Task<qm::api::TutorActivitySummaryDto> activityOf(QString userId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::TutorGapCourseDto>> gaps(QString scope, qint64 size,
                                                                            qint64 page = 0);

    // --- The signed-in tutor
    [[nodiscard]] QCoro::Task<std::vector<qm::api::MyTutoringCourseDto>>
    myTutoring(qint64 size = myTutoringPageSize);
    [[nodiscard]] QCoro::Task<qm::api::TutorActivitySummaryDto> myActivity();

    // --- A class's course
    // Without a user the course's lead is cleared (an empty object is sent).
    [[nodiscard]] QCoro::Task<qm::api::CourseTutoringDto> setLead(QString spaceId, QString groupId,
                                                                  std::optional<QString> userId);
    // Without a choice the course follows the rule again ("enabled" is left out).
    [[nodiscard]] QCoro::Task<qm::api::CourseTutoringDto> setLibraryTutors(QString spaceId, QString groupId,
                                                                           std::optional<bool> enabled);

private:
    std::shared_ptr<qm::api::LibraryTutorsApi> _tutors;
    std::shared_ptr<qm::api::TutoringApi> _tutoring;
};

} // namespace qm
