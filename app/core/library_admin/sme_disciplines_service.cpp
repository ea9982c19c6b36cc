#include "app/core/library_admin/sme_disciplines_service.h"

#include "app/core/library_admin/library_pages.h"
#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

SmeDisciplinesService::SmeDisciplinesService(std::shared_ptr<qm::api::SmeDisciplinesApi> api)
    : _api(std::move(api))
{}

QCoro::Task<std::vector<qm::api::LibraryNodeDto>> SmeDisciplinesService::libraryTree()
{
    const auto answer = co_await _api->libraryTree();
    co_return listBody(answer);
}

QCoro::Task<DecodedPage<qm::api::LibraryCourseDto>>
SmeDisciplinesService::libraryCourses(qint64 page, qint64 size, LibraryCourseFilter filter)
{
    const auto answer =
        co_await _api->libraryCourses(page, size, std::move(filter.disciplineId), std::move(filter.q));
    co_return libraryPage(answer.value, page);
}

QCoro::Task<std::vector<qm::api::SmeLibraryNodeDto>> SmeDisciplinesService::tree()
{
    const auto answer = co_await _api->smeLibraryTree();
    co_return listBody(answer);
}

QCoro::Task<DecodedPage<qm::api::SmeLibraryCourseDto>>
SmeDisciplinesService::courses(std::optional<QString> disciplineId, qint64 page, std::optional<QString> q)
{
    const auto answer =
        co_await _api->smeLibraryCourses(page, std::move(disciplineId), std::move(q), expertPageSize);
    co_return libraryPage(answer.value, page);
}

QCoro::Task<> SmeDisciplinesService::askForDiscipline(QString disciplineId,
                                                      std::optional<QString> qualification)
{
    qm::api::AskForDisciplineRequest body;
    body.disciplineId = std::move(disciplineId);
    body.qualification = std::move(qualification);
    co_await _api->smeAskForDiscipline(std::move(body));
}

QCoro::Task<> SmeDisciplinesService::askToTutor(QString courseId, std::optional<QString> qualification)
{
    qm::api::AskToTutorRequest body;
    body.courseId = std::move(courseId);
    body.qualification = std::move(qualification);
    co_await _api->smeAskToTutor(std::move(body));
}

QCoro::Task<DecodedPage<qm::api::SmeRequestDto>> SmeDisciplinesService::requests(qint64 page, QString status)
{
    const auto answer = co_await _api->listSmeRequests(std::move(status), page, expertPageSize);
    co_return libraryPage(answer.value, page);
}

QCoro::Task<> SmeDisciplinesService::approve(QString requestId, std::optional<QString> note,
                                             std::optional<QString> rank)
{
    qm::api::DecideSmeRequest body;
    body.rank = std::move(rank);
    body.note = std::move(note);
    co_await _api->approveSmeRequest(std::move(requestId), std::move(body));
}

QCoro::Task<> SmeDisciplinesService::decline(QString requestId, std::optional<QString> note)
{
    qm::api::DecideSmeRequest body;
    body.note = std::move(note);
    co_await _api->declineSmeRequest(std::move(requestId), std::move(body));
}

QCoro::Task<DecodedPage<qm::api::DisciplineSmeDto>> SmeDisciplinesService::smesOn(QString disciplineId)
{
    const auto answer =
        co_await _api->listDisciplineSmes(std::move(disciplineId), qint64(0), disciplineExpertsPageSize);
    co_return libraryPage(answer.value, 0);
}

QCoro::Task<> SmeDisciplinesService::addSme(QString disciplineId, QString userId)
{
    qm::api::AddDisciplineSmeRequest body;
    body.userId = std::move(userId);
    co_await _api->addDisciplineSme(std::move(disciplineId), std::move(body));
}

QCoro::Task<> SmeDisciplinesService::removeSme(QString disciplineId, QString assignmentId)
{
    co_await _api->removeDisciplineSme(std::move(disciplineId), std::move(assignmentId));
}

} // namespace qm
