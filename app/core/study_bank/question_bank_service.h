#pragma once
// QuestionBankService: the question bank's content — questions (list, read, write, archive,
// near-duplicates, the reserved pool, flags, removal requests), passages (the server's
// "stimuli"), question fixes, question promotions — and the short-lived signed download
// addresses of question figures. Registered under its own type and as the
// QuestionAssetResolver the question text uses.
//
//   auto bank = registry.find<qm::QuestionBankService>();
//   qm::DecodedPage<qm::api::QuestionSummary> page = co_await bank->listQuestions(20, spaceId);
//   co_await bank->flagQuestion(questionId, comment, u"TYPO"_s);
//   QString address = co_await bank->resolveAssetUrl(assetId);   // cached until near its expiry
//
//   EnsureBankResult started = co_await bank->ensureBank(resourceId, request);
//   auto poll = bank->pollBankStatus(resourceId);            // see BankStatusPoll
//
// The vetting and filing queues (question_bank_queues.cpp, built with the vetting area):
//   qm::VettingBacklog page = co_await bank->courseVettingQueue(courseId, {.difficulty = u"EASY"_s});
//   co_await bank->vetQuestion(questionId, u"APPROVE"_s, {.explanation = text});
//   auto places = co_await bank->moveQuestionPoint(questionId, fromPointId, toPointId, spaceId);
//   auto unfiled = co_await bank->curationQueue(qm::CurationFilter::unfiled, spaceId);
//
// No operation catches or maps a failure: the HTTP client's exception reaches the caller, and
// an answer without the body an operation needs fails with the standard missing-body error. A
// flag reason outside the five codes fails with a ServiceArgumentError before anything is sent.
// Signed addresses are remembered for the process and reused until kAssetUrlMargin before they
// expire (an address handed out at the instant of its expiry would fail on its way to the
// download). The three vetting queues, the vetting decision and the two filing calls go over the
// raw channel with queries and bodies the service builds; an answer they cannot read (an item
// without a text id, a list or count of the wrong kind) fails with an ApiException of kind
// Unknown carrying the answer. UI thread only.
#include "app/core/http/page_decoding.h"
#include "app/core/seams/question_asset_resolver.h"
#include "app/core/study_bank/bank_status_poll.h"
#include "app/core/vetting/curation_models.h"
#include "app/core/vetting/vetting_models.h"
#include "platform/state/clock.h"

#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/stimuli_api.h"
#include "quillmere_api_client/model/backfill_started_dto.h"
#include "quillmere_api_client/model/discipline_queue_course_dto.h"
#include "quillmere_api_client/model/explanation_progress_dto.h"
#include "quillmere_api_client/model/question_detail.h"
#include "quillmere_api_client/model/question_summary.h"
#include "quillmere_api_client/model/vetting_courses_dto.h"
#include "quillmere_api_client/src/transport.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

// The page size a vetting queue is asked with unless the caller says otherwise.
inline constexpr qint64 kVettingQueueSize = 50;

// Where a space's vetting queue draws from; each is sent only when given.
struct VettingSpaceScope
{
    std::optional<QString> resourceId{};
    std::optional<QString> courseId{};
};

// A discipline's queue, or with inNoDiscipline the queue of questions in no discipline.
struct VettingDisciplineScope
{
    std::optional<QString> disciplineId{};
    std::optional<QString> courseId{};
    bool inNoDiscipline = false; // sent only when true
};

// The size and filters of a vetting queue request; each filter is sent only when given.
// Every queue request asks for the first page.
struct VettingQuery
{
    qint64 size = kVettingQueueSize;
    std::optional<QString> difficulty{};
    std::optional<QString> moduleId{};
    std::optional<QString> subtopicId{};
    std::optional<QString> difficultyChecks{}; // "ONLY" or "INCLUDE"
};

// The optional parts of a vetting decision. The explanation and the ruling note are sent
// trimmed and only when not blank; the others as given.
struct VetDetails
{
    std::optional<QString> explanation{};
    std::optional<QString> explanationDecision{};
    std::optional<QString> keyOptionId{};
    std::optional<QString> rulingNote{};
    std::optional<QString> spaceId{};
};

class QuestionBankService : public QuestionAssetResolver
{
public:
    // An address is not handed out in its last seconds.
    static constexpr std::chrono::milliseconds kAssetUrlMargin{5000};
    // How long an address without an expiry is used.
    static constexpr std::chrono::milliseconds kAssetUrlDefaultLife{60000};
    static constexpr qint64 kPassagesPageSize = 100;
    static constexpr qint64 kFixesPageSize = 50;
    static constexpr qint64 kPromotionsPageSize = 20;
    static constexpr qint64 kVettingCoursesPageSize = 30;
    static constexpr qint64 kDisciplineCoursesPageSize = 50;
    static constexpr qint64 kCurationPageSize = 50;

    struct Collaborators
    {
        std::shared_ptr<qm::api::QuestionsApi> questions;
        std::shared_ptr<qm::api::StimuliApi> stimuli;
        std::shared_ptr<qm::api::QuestionAssetsApi> assets;
        // The shared client's raw channel, for requests the service builds itself.
        std::shared_ptr<qm::api::Transport> transport;
        Clock* clock = nullptr; // null: Clock::instance()
    };

    // The filters of listQuestions; each is sent only when given.
    struct QuestionFilter
    {
        std::optional<QString> courseId;
        std::optional<QString> knowledgePointId;
        std::optional<QString> moduleId;
        std::optional<QString> resourceId;
        std::optional<QString> subtopicId;
    };

    struct NewQuestion
    {
        QString spaceId;
        QString courseId;
        QString stem;
        std::optional<QString> explanation;
        std::optional<QString> moduleId;
        std::optional<QString> subtopicId;
        std::optional<QString> stimulusId;
        std::optional<qint64> stimulusPosition;
        std::vector<qm::api::CreateQuestionOptionRequest> options;
        std::optional<bool> proposeToLibrary;
    };

    struct NewPassage
    {
        QString spaceId;
        QString courseId;
        std::optional<QString> title;
        QString content;
    };

    struct FixDecision
    {
        QString scope;
        bool approve = false;
        std::optional<bool> returnToVetting;
        std::optional<QString> note;
    };

    struct FixPage
    {
        std::vector<qm::api::QuestionFixDto> items;
        qint64 total = 0;
    };

    // What a material's generation asks for; every field is sent as given (absent ones are
    // left out). Question types: "MCQ", "SHORT_ANSWER", "THEORY"; generation mode: "STANDARD"
    // or "PAST_PAPER_STYLE".
    struct BankRequest
    {
        std::vector<QString> questionTypes;
        qint64 count = 0;
        std::optional<bool> allowComprehension;
        std::optional<qint64> calculationPercent;
        std::optional<qint64> comprehensionPerSet;
        std::optional<qint64> comprehensionSets;
        std::optional<QString> contentLanguage;
        std::optional<QString> explanationLanguage;
        QString generationMode = QStringLiteral("STANDARD");
        std::optional<bool> novelty;
    };

    // What a topic's generation asks for. Difficulty: "EASY", "MEDIUM" or "HARD" (absent: left
    // out); shares: the questions per subtopic, in order.
    struct TopicRequest
    {
        std::vector<QString> questionTypes;
        qint64 count = 0;
        std::optional<QString> difficulty;
        std::vector<std::pair<QString, qint64>> subtopicShares;
        bool diagramBased = false;
        bool avoidExistingQuestions = false;
    };

    // The server's answer to a generation request.
    struct EnsureBankResult
    {
        std::optional<QString> status;
        // The request waits for an administrator's approval; no build has started.
        bool awaitingApproval() const { return status == QLatin1String("PENDING_APPROVAL"); }
    };

    explicit QuestionBankService(Collaborators collaborators);

    // Generation (over the shared client's raw channel) and the material's bank.
    [[nodiscard]] QCoro::Task<EnsureBankResult> ensureBank(QString resourceId, BankRequest request);
    [[nodiscard]] QCoro::Task<EnsureBankResult> generateTopicQuestions(QString moduleId,
                                                                       TopicRequest request);
    [[nodiscard]] QCoro::Task<qm::api::BankStatus> bankStatus(QString resourceId);
    // A new, independent poll of the material's bank; nothing is sent until it is listened to.
    std::shared_ptr<BankStatusPoll> pollBankStatus(const QString& resourceId);
    // The number of questions deleted with the bank; 0 when the answer does not say.
    [[nodiscard]] QCoro::Task<qint64> deleteBank(QString bankId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::ExplanationProgressDto>>
    explanationProgress(QString courseId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::BackfillStartedDto>>
    startExplanationBackfill(QString courseId);

    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::QuestionSummary>>
    listQuestions(qint64 size, QString spaceId, QuestionFilter filter = {});
    [[nodiscard]] QCoro::Task<qm::api::QuestionDetail>
    getQuestion(QString questionId, std::optional<QString> spaceId = std::nullopt);
    [[nodiscard]] QCoro::Task<qm::api::QuestionDetail> createQuestion(NewQuestion question);
    [[nodiscard]] QCoro::Task<qm::api::QuestionDetail> updateQuestion(QString questionId,
                                                                      qm::api::UpdateQuestionRequest change);
    [[nodiscard]] QCoro::Task<> archiveQuestion(QString questionId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::SimilarQuestionDto>>
    findSimilar(QString courseId, QString spaceId, QString stem);
    [[nodiscard]] QCoro::Task<qm::api::QuestionPoolResultDto> setPool(std::vector<QString> questionIds,
                                                                      QString pool);
    // reasonCode: "INCORRECT_ANSWER", "UNCLEAR", "OFF_TOPIC", "TYPO" or "OTHER".
    [[nodiscard]] QCoro::Task<qm::api::FlagDetail>
    flagQuestion(QString questionId, std::optional<QString> comment, QString reasonCode,
                 bool proposedNone = false, std::optional<QString> proposedOptionId = std::nullopt);
    [[nodiscard]] QCoro::Task<> requestRemoval(QString questionId, QString reason);

    [[nodiscard]] QCoro::Task<std::vector<qm::api::StimulusSummaryDto>> listPassages(QString courseId,
                                                                                     QString spaceId);
    [[nodiscard]] QCoro::Task<qm::api::StimulusDetail> getStimulus(QString stimulusId);
    [[nodiscard]] QCoro::Task<qm::api::StimulusDto> createStimulus(NewPassage passage);
    [[nodiscard]] QCoro::Task<qm::api::StimulusDetail>
    updatePassage(QString stimulusId, std::optional<QString> title, std::optional<QString> content);

    [[nodiscard]] QCoro::Task<std::vector<qm::api::QuestionFixDto>> questionFixes();
    [[nodiscard]] QCoro::Task<FixPage> questionFixPage(qint64 page, qint64 size);
    [[nodiscard]] QCoro::Task<qm::api::QuestionFixDto> proposeFix(QString questionId, QString spaceId,
                                                                  qm::api::UpdateQuestionRequest change);
    [[nodiscard]] QCoro::Task<qm::api::QuestionFixDto>
    reviseFix(QString fixId, qm::api::UpdateQuestionRequest change, QString note);
    [[nodiscard]] QCoro::Task<qm::api::QuestionFixDto> decideFix(QString fixId, FixDecision decision);

    [[nodiscard]] QCoro::Task<std::vector<qm::api::QuestionPromotionDto>>
    questionPromotions(QString libraryCourseId, QString status);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::QuestionPromotionDto>>
    decidePromotion(QString promotionId, bool accept, std::optional<QString> declineReason = std::nullopt);

    [[nodiscard]] QCoro::Task<QString> resolveAssetUrl(QString assetId) override;

    // The vetting queues (question_bank_queues.cpp).
    [[nodiscard]] QCoro::Task<VettingBacklog> vettingQueue(QString spaceId, VettingSpaceScope scope = {},
                                                           VettingQuery query = {});
    [[nodiscard]] QCoro::Task<VettingBacklog> courseVettingQueue(QString courseId, VettingQuery query = {});
    [[nodiscard]] QCoro::Task<VettingBacklog> disciplineVettingQueue(VettingDisciplineScope scope,
                                                                     VettingQuery query = {});
    [[nodiscard]] QCoro::Task<VettingFacets> vettingFacets(QString courseId,
                                                           std::optional<QString> difficulty = std::nullopt,
                                                           std::optional<QString> moduleId = std::nullopt);
    // The question as it stands after the decision; an answer without a body fails.
    [[nodiscard]] QCoro::Task<qm::api::QuestionDetail> vetQuestion(QString questionId, QString decision,
                                                                   VetDetails details = {});
    [[nodiscard]] QCoro::Task<VettingOutline> vettingOutline(QString questionId, QString fromKnowledgePointId,
                                                             std::optional<QString> spaceId = std::nullopt);
    // The places the question is filed under after the move.
    [[nodiscard]] QCoro::Task<std::vector<FiledPoint>>
    moveQuestionPoint(QString questionId, QString fromKnowledgePointId, QString toKnowledgePointId,
                      std::optional<QString> spaceId = std::nullopt);
    // One page of the courses with questions waiting; an answer without a body fails.
    [[nodiscard]] QCoro::Task<qm::api::VettingCoursesDto>
    vettingCourses(std::optional<QString> difficultyChecks, qint64 page,
                   std::optional<QString> q = std::nullopt);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::DisciplineQueueCourseDto>>
    disciplineVettingCourses(std::optional<QString> disciplineId = std::nullopt,
                             std::optional<QString> q = std::nullopt);

    // The filing queue: the first kCurationPageSize questions of the space under the filter.
    [[nodiscard]] QCoro::Task<std::vector<CurationQuestion>>
    curationQueue(CurationFilter filter, QString spaceId, std::optional<QString> moduleId = std::nullopt,
                  std::optional<QString> subtopicId = std::nullopt);
    // Replaces the question's whole filing (none un-files it); the places the server now holds.
    [[nodiscard]] QCoro::Task<std::vector<Attachment>>
    categoriseQuestion(QString questionId, std::vector<Attachment> attachments);

    const std::shared_ptr<qm::api::Transport>& transport() const { return _transport; }

private:
    struct CachedAssetUrl
    {
        QString url;
        qint64 expiresAtMs = 0;
    };

    qint64 nowMs() const;

    std::shared_ptr<qm::api::QuestionsApi> _questions;
    std::shared_ptr<qm::api::StimuliApi> _stimuli;
    std::shared_ptr<qm::api::QuestionAssetsApi> _assets;
    std::shared_ptr<qm::api::Transport> _transport;
    Clock* _clock;
    QHash<QString, CachedAssetUrl> _assetUrls;
};

} // namespace qm
