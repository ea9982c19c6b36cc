#include "app/core/library_admin/library_tutors_service.h"

#include "app/core/library_admin/library_pages.h"
#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

LibraryTutorsService::LibraryTutorsService(std::shared_ptr<qm::api::LibraryTutorsApi> tutors,
                                           std::shared_ptr<qm::api::TutoringApi> tutoring)
    : _tutors(std::move(tutors)), _tutoring(std::move(tutoring))
{}

QCoro::Task<DecodedPage<qm::api::LibraryTutorDto>> LibraryTutorsService::pool(QString courseId)
{
    const auto answer = co_await _tutors->apiV1AdminLibraryCoursesCourseIdTutorsGet(std::move(courseId),
                                                                                    qint64(0), poolPageSize);
    co_return libraryPage(answer.value, 0);
}

QCoro::Task<DecodedPage<qm::api::ClassLeadDto>> LibraryTutorsService::classes(QString courseId)
{
    const auto answer = co_await _tutors->apiV1AdminLibraryCoursesCourseIdTutorsClassesGet(
        std::move(courseId), qint64(0), poolPageSize);
    co_return libraryPage(answer.value, 0);
}

QCoro::Task<qm::api::LibraryCourseReferenceDto> LibraryTutorsService::course(QString courseId)
{
    const auto answer =
        co_await _tutors->apiV1AdminLibraryCoursesCourseIdTutorsCourseGet(std::move(courseId));
    co_return requiredBody(answer, "library course");
}

QCoro::Task<qm::api::LibraryTutorDto> LibraryTutorsService::add(QString courseId, QString userId,
                                                                NewLibraryTutor tutor)
{
    qm::api::AddLibraryTutorRequest body;
    body.userId = std::move(userId);
    body.rank = std::move(tutor.rank);
    body.capacityClasses = tutor.capacityClasses;
    const auto answer =
        co_await _tutors->apiV1AdminLibraryCoursesCourseIdTutorsPost(std::move(courseId), std::move(body));
    co_return requiredBody(answer, "library tutor");
}

QCoro::Task<qm::api::LibraryTutorDto> LibraryTutorsService::update(QString courseId, QString id,
                                                                   LibraryTutorChange change)
{
    qm::api::UpdateLibraryTutorRequest body;
    body.rank = std::move(change.rank);
    body.capacityClasses = change.capacityClasses;
    body.unlimitedCapacity = change.unlimitedCapacity;
    body.available = change.available;
    body.reassignLeads = change.reassignLeads;
    const auto answer = co_await _tutors->apiV1AdminLibraryCoursesCourseIdTutorsIdPatch(
        std::move(courseId), std::move(id), std::move(body));
    co_return requiredBody(answer, "library tutor");
}

QCoro::Task<qm::api::RawResponse> LibraryTutorsService::standDown(QString courseId, QString id)
{
    return _tutors->apiV1AdminLibraryCoursesCourseIdTutorsIdDelete(std::move(courseId), std::move(id));
}

QCoro::Task<DecodedPage<qm::api::TutorOverviewDto>> LibraryTutorsService::tutors(QString q)
{
    const auto answer = co_await _tutors->apiV1AdminTutorsGet(trimmedOrNothing(q), qint64(0), tutorsPageSize);
    co_return libraryPage(answer.value, 0);
}

QCoro::Task<qm::api::TutorActivitySummaryDto> LibraryTutorsService::activityOf(QString userId)
{
    const auto answer = co_await _tutors->apiV1AdminTutorsUserIdActivityGet(std::move(userId));
    co_return requiredBody(answer, "tutor activity");
}

QCoro::Task<DecodedPage<qm::api::TutorGapCourseDto>> LibraryTutorsService::gaps(QString scope, qint64 size,
                                                                                qint64 page)
{
    const auto answer = co_await _tutors->apiV1AdminTutorsGapsGet(std::move(scope), page, size);
    co_return libraryPage(answer.value, page);
}

QCoro::Task<std::vector<qm::api::MyTutoringCourseDto>> LibraryTutorsService::myTutoring(qint64 size)
{
    const auto answer = co_await _tutoring->apiV1MeTutoringGet(size, qint64(0));
    co_return pageItems(answer.value);
}

QCoro::Task<qm::api::TutorActivitySummaryDto> LibraryTutorsService::myActivity()
{
    const auto answer = co_await _tutoring->apiV1MeTutoringActivityGet();
    co_return requiredBody(answer, "tutor activity");
}

QCoro::Task<qm::api::CourseTutoringDto> LibraryTutorsService::setLead(QString spaceId, QString groupId,
                                                                      std::optional<QString> userId)
{
    qm::api::SetLeadTutorRequest body;
    body.userId = std::move(userId);
    const auto answer = co_await _tutors->apiV1ClassOfferingsSpaceIdCoursesGroupIdLeadTutorPut(
        std::move(spaceId), std::move(groupId), std::move(body));
    co_return requiredBody(answer, "course tutoring");
}

QCoro::Task<qm::api::CourseTutoringDto>
LibraryTutorsService::setLibraryTutors(QString spaceId, QString groupId, std::optional<bool> enabled)
{
    qm::api::SetLibraryTutorsRequest body;
    body.enabled = enabled;
    const auto answer = co_await _tutors->apiV1ClassOfferingsSpaceIdCoursesGroupIdLibraryTutorsPut(
        std::move(spaceId), std::move(groupId), std::move(body));
    co_return requiredBody(answer, "course tutoring");
}

} // namespace qm
