#pragma once
// SmeDisciplinesService: subject experts over SmeDisciplinesApi. Anyone browses the library's
// disciplines and courses and asks to become an expert of a discipline or to tutor a library
// course; an expert reads their own part of the library; the staff work the queue of those
// requests and keep the experts of each discipline. Nothing is kept, nothing is caught, texts
// are sent as given.
//
//   auto smes = registry.find<qm::SmeDisciplinesService>();
//   qm::DecodedPage<qm::api::LibraryCourseDto> page =
//       co_await smes->libraryCourses(0, 20, {.disciplineId = disciplineId});
//   co_await smes->askForDiscipline(disciplineId, QStringLiteral("MSc Physics"));
//   auto waiting = co_await smes->requests(0, QStringLiteral("PENDING"));
//   co_await smes->approve(requestId, std::nullopt, QStringLiteral("LEAD"));
//
// Pages: page number "page" or the asked page (0 where the request always asks page 0), total
// "totalElements" or the item count, pages "totalPages" or 1; an answer without a body is an
// empty page. Actions drop what the server answers. UI thread only.
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/sme_disciplines_api.h"
#include "quillmere_api_client/model/discipline_sme_dto.h"
#include "quillmere_api_client/model/library_course_dto.h"
#include "quillmere_api_client/model/library_node_dto.h"
#include "quillmere_api_client/model/sme_library_course_dto.h"
#include "quillmere_api_client/model/sme_library_node_dto.h"
#include "quillmere_api_client/model/sme_request_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

// Narrows a library course list; absent values are not sent.
struct LibraryCourseFilter
{
    std::optional<QString> disciplineId{};
    std::optional<QString> q{};
};

class SmeDisciplinesService
{
public:
    static constexpr qint64 expertPageSize = 30;
    static constexpr qint64 disciplineExpertsPageSize = 100;

    explicit SmeDisciplinesService(std::shared_ptr<qm::api::SmeDisciplinesApi> api);

    // --- The library as everyone sees it
    [[nodiscard]] QCoro::Task<std::vector<qm::api::LibraryNodeDto>> libraryTree();
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::LibraryCourseDto>>
    libraryCourses(qint64 page, qint64 size, LibraryCourseFilter filter = {});

    // --- The expert's own part of the library
    [[nodiscard]] QCoro::Task<std::vector<qm::api::SmeLibraryNodeDto>> tree();
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::SmeLibraryCourseDto>>
    courses(std::optional<QString> disciplineId, qint64 page, std::optional<QString> q);
    [[nodiscard]] QCoro::Task<> askForDiscipline(QString disciplineId, std::optional<QString> qualification);
    [[nodiscard]] QCoro::Task<> askToTutor(QString courseId, std::optional<QString> qualification);

    // --- The staff's queue of requests
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::SmeRequestDto>> requests(qint64 page, QString status);
    [[nodiscard]] QCoro::Task<> approve(QString requestId, std::optional<QString> note,
                                        std::optional<QString> rank);
    // A decline never names a rank.
    [[nodiscard]] QCoro::Task<> decline(QString requestId, std::optional<QString> note);

    // --- The experts of a discipline
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::DisciplineSmeDto>> smesOn(QString disciplineId);
    [[nodiscard]] QCoro::Task<> addSme(QString disciplineId, QString userId);
    [[nodiscard]] QCoro::Task<> removeSme(QString disciplineId, QString assignmentId);

private:
    std::shared_ptr<qm::api::SmeDisciplinesApi> _api;
};

} // namespace qm
