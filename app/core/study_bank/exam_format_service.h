#pragma once
// ExamFormatService: the exam formats of a subject — the papers of the real exam with their
// sections and sources — edited as drafts, published, versioned, copied to other programmes,
// and the papers (tests) generated from a format for a class. A thin layer over ExamFormatsApi
// that keeps no state.
//
//   auto formats = registry.find<qm::ExamFormatService>();
//   std::vector<qm::api::ExamFormatDto> all = co_await formats->list(courseId);
//   auto papers = co_await formats->generate(formatId, {2, 1}, spaceId);   // best effort
//
// No operation catches or maps a failure; an answer without the model an operation returns
// fails with the standard missing-body error. UI thread only.
#include "quillmere_api_client/api/exam_formats_api.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ExamFormatService
{
public:
    static constexpr qint64 kFormatsPageSize = 100;
    static constexpr qint64 kCopyTargetsPageSize = 50;
    static inline const QString kGenerateMode = QStringLiteral("BEST_EFFORT");

    explicit ExamFormatService(std::shared_ptr<qm::api::ExamFormatsApi> api);

    [[nodiscard]] QCoro::Task<std::vector<qm::api::ExamFormatDto>>
    list(QString courseId, std::optional<QString> programmeId = std::nullopt);
    [[nodiscard]] QCoro::Task<qm::api::ExamFormatFeasibilityDto>
    feasibility(QString formatId, std::optional<QString> spaceId = std::nullopt);
    [[nodiscard]] QCoro::Task<qm::api::ExamFormatDto> create(QString courseId, QString programmeId,
                                                             qm::api::ExamFormatSpec spec);
    // Sends the whole spec, never a name or an edition.
    [[nodiscard]] QCoro::Task<qm::api::ExamFormatDto> update(QString formatId, qm::api::ExamFormatSpec spec);
    [[nodiscard]] QCoro::Task<qm::api::ExamFormatDto> publish(QString formatId);
    [[nodiscard]] QCoro::Task<qm::api::ExamFormatDto> newVersion(QString formatId);
    [[nodiscard]] QCoro::Task<> discard(QString formatId);
    [[nodiscard]] QCoro::Task<qm::api::ExamFormatDto> copy(QString formatId, QString programmeId);
    // An answer without a body is an empty page.
    [[nodiscard]] QCoro::Task<qm::api::ExamCopyTargetPage>
    copyTargets(QString formatId, std::optional<QString> q = std::nullopt);
    // The papers to make, in order (none: every paper); an answer without a body makes none.
    [[nodiscard]] QCoro::Task<std::vector<qm::api::TestDetail>>
    generate(QString formatId, std::vector<qint64> papers, QString spaceId);

private:
    std::shared_ptr<qm::api::ExamFormatsApi> _api;
};

} // namespace qm
