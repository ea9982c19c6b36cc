#pragma once
// DisputeService: the disputes (flags) raised on a question and the votes on them, a student's
// own disputes, a class's disputes, dispute conversations, escalation, accepting a tutor's
// ruling, the class tutor's ruling and queue, and the subject expert's queue with taking and
// letting go of a dispute. A thin layer over DisputesApi, QuestionsApi and SMEsApi; failures
// of the HTTP client pass to the caller unchanged, and an answer without a body (where one is
// needed) fails with an ApiException. Nothing is kept. UI thread only.
//
//   auto disputes = registry.find<qm::DisputeService>();
//   qm::DecodedPage<qm::api::FlagSummary> flags = co_await disputes->listForQuestion(questionId);
//   qm::api::FlagSummary updated = co_await disputes->vote(questionId, flagId, /*agree=*/true);
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/disputes_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/sm_es_api.h"
#include "quillmere_api_client/model/dispute_summary.h"
#include "quillmere_api_client/model/flag_summary.h"
#include "quillmere_api_client/model/sme_queue_item.h"
#include "quillmere_api_client/model/update_question_request.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

// The class tutor's queue: one page of items and the number of items in all.
struct TutorQueue
{
    std::vector<qm::api::SmeQueueItem> items;
    qint64 total = 0;
};

// The optional parts of a tutor's ruling.
struct TutorRuling
{
    std::optional<QString> keyOptionId{};
    std::optional<QString> explanation{};
    std::optional<qm::api::UpdateQuestionRequest> edit{};
};

class DisputeService
{
public:
    static constexpr qint64 pageSize = 20;
    static inline const QString allStatuses = QStringLiteral("ALL");

    DisputeService(std::shared_ptr<qm::api::DisputesApi> disputes,
                   std::shared_ptr<qm::api::QuestionsApi> questions,
                   std::shared_ptr<qm::api::SMEsApi> experts);

    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::DisputeSummary>> listMine(qint64 size = pageSize,
                                                                             QString status = allStatuses);
    [[nodiscard]] QCoro::Task<qm::api::ClassDisputePageDto>
    classDisputes(QString spaceId, qint64 size, qint64 page = 0, QString status = allStatuses);
    [[nodiscard]] QCoro::Task<qm::api::DisputeMessagePageDto> messages(QString disputeId, qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::DisputeMessageDto> postMessage(QString disputeId, QString body);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::FlagSummary>> listForQuestion(QString questionId);
    [[nodiscard]] QCoro::Task<qm::api::FlagSummary> vote(QString questionId, QString flagId, bool agree);
    [[nodiscard]] QCoro::Task<qm::api::DisputeSummary> escalateDispute(QString disputeId);
    [[nodiscard]] QCoro::Task<qm::api::DisputeSummary> acceptTutorRuling(QString disputeId);
    // The outcome always goes; the note and the optional parts only when given (an edit
    // replaces the request's edit as a whole).
    [[nodiscard]] QCoro::Task<qm::api::TutorRulingResultDto>
    ruleAsTutor(QString disputeId, std::optional<QString> note, QString outcome, TutorRuling ruling = {});
    [[nodiscard]] QCoro::Task<TutorQueue> tutorQueue(qint64 page, QString status);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::SmeQueueItem>>
    myQueue(std::optional<QString> questionId = std::nullopt);
    [[nodiscard]] QCoro::Task<> take(QString disputeId);
    [[nodiscard]] QCoro::Task<> letGo(QString disputeId);

private:
    std::shared_ptr<qm::api::DisputesApi> _disputes;
    std::shared_ptr<qm::api::QuestionsApi> _questions;
    std::shared_ptr<qm::api::SMEsApi> _experts;
};

} // namespace qm
