#include "app/core/study_bank/question_bank_service.h"

#include "app/core/organisation/direct_requests.h"
#include "app/core/organisation/service_answers.h"

#include "quillmere_api_client/model/create_flag_request_reason_code_enum.h"
#include "quillmere_api_client/model/generate_questions_request.h"
#include "quillmere_api_client/model/generate_topic_questions_request.h"
#include "quillmere_api_client/src/json_codec.h"

#include <utility>

namespace qm {

namespace {

constexpr auto kActiveStatus = "ACTIVE";

template <class Enum>
std::vector<Enum> wireValues(const std::vector<QString>& texts, const char* what)
{
    std::vector<Enum> values;
    values.reserve(texts.size());
    for (const QString& text : texts)
        values.push_back(wireValue<Enum>(text, what));
    return values;
}

QCoro::Task<QuestionBankService::EnsureBankResult>
startGeneration(std::shared_ptr<qm::api::Transport> transport, QString path, QByteArray body)
{
    const DirectObject answer = co_await sendDirect(std::move(transport), QByteArrayLiteral("POST"), std::move(path),
                                                    QList<QPair<QString, QString>>(), std::move(body));
    QuestionBankService::EnsureBankResult result;
    result.status = answer.text("status");
    (void)answer.text("jobId"); // must be a text when present; not kept
    co_return result;
}

} // namespace

QuestionBankService::QuestionBankService(Collaborators collaborators)
    : _questions(std::move(collaborators.questions)),
      _stimuli(std::move(collaborators.stimuli)),
      _assets(std::move(collaborators.assets)),
      _transport(std::move(collaborators.transport)),
      _clock(collaborators.clock)
{}

qint64 QuestionBankService::nowMs() const { return (_clock ? *_clock : Clock::instance()).nowMs(); }

QCoro::Task<DecodedPage<qm::api::QuestionSummary>>
QuestionBankService::listQuestions(qint64 size, QString spaceId, QuestionFilter filter)
{
    const auto answer = co_await _questions->apiV1QuestionsGet(
        std::move(spaceId), size, std::move(filter.courseId), std::move(filter.knowledgePointId),
        std::move(filter.resourceId), QString::fromLatin1(kActiveStatus), std::move(filter.moduleId),
        std::move(filter.subtopicId), qint64(0));
    co_return envelopePage<qm::api::QuestionSummary>(answer, "question page");
}

QCoro::Task<qm::api::QuestionDetail> QuestionBankService::getQuestion(QString questionId,
                                                                      std::optional<QString> spaceId)
{
    const auto answer =
        co_await _questions->apiV1QuestionsQuestionIdGet(std::move(questionId), std::move(spaceId));
    co_return requiredBody(answer, "question");
}

QCoro::Task<qm::api::QuestionDetail> QuestionBankService::createQuestion(NewQuestion question)
{
    qm::api::CreateQuestionRequest body;
    body.spaceId = std::move(question.spaceId);
    body.courseId = std::move(question.courseId);
    body.stem = std::move(question.stem);
    body.explanation = std::move(question.explanation);
    body.moduleId = std::move(question.moduleId);
    body.subtopicId = std::move(question.subtopicId);
    body.stimulusId = std::move(question.stimulusId);
    body.stimulusPosition = question.stimulusPosition;
    body.options = std::move(question.options);
    body.proposeToLibrary = question.proposeToLibrary.value_or(false);
    const auto answer = co_await _questions->apiV1QuestionsPost(std::move(body));
    co_return requiredBody(answer, "question");
}

QCoro::Task<qm::api::QuestionDetail>
QuestionBankService::updateQuestion(QString questionId, qm::api::UpdateQuestionRequest change)
{
    const auto answer =
        co_await _questions->apiV1QuestionsQuestionIdPatch(std::move(questionId), std::move(change));
    co_return requiredBody(answer, "question");
}

QCoro::Task<> QuestionBankService::archiveQuestion(QString questionId)
{
    co_await _questions->apiV1QuestionsQuestionIdDelete(std::move(questionId));
}

QCoro::Task<std::vector<qm::api::SimilarQuestionDto>>
QuestionBankService::findSimilar(QString courseId, QString spaceId, QString stem)
{
    const auto answer = co_await _questions->apiV1QuestionsSimilarGet(std::move(spaceId), std::move(courseId),
                                                                      std::move(stem));
    co_return listBody(answer);
}

QCoro::Task<qm::api::QuestionPoolResultDto> QuestionBankService::setPool(std::vector<QString> questionIds,
                                                                         QString pool)
{
    qm::api::SetQuestionPoolRequest body;
    body.questionIds = std::move(questionIds);
    body.pool = std::move(pool);
    const auto answer = co_await _questions->setQuestionPool(std::move(body));
    co_return requiredBody(answer, "pool result");
}

QCoro::Task<qm::api::FlagDetail> QuestionBankService::flagQuestion(QString questionId,
                                                                   std::optional<QString> comment,
                                                                   QString reasonCode, bool proposedNone,
                                                                   std::optional<QString> proposedOptionId)
{
    qm::api::CreateFlagRequest body;
    body.reasonCode = wireValue<qm::api::CreateFlagRequestReasonCodeEnum>(reasonCode, "flag reason");
    body.comment = std::move(comment);
    if (proposedNone)
        body.proposedNone = true;
    else
        body.proposedOptionId = std::move(proposedOptionId);
    const auto answer =
        co_await _questions->apiV1QuestionsQuestionIdFlagsPost(std::move(questionId), std::move(body));
    co_return requiredBody(answer, "flag");
}

QCoro::Task<> QuestionBankService::requestRemoval(QString questionId, QString reason)
{
    qm::api::CreateQuestionRemovalRequest body;
    body.reason = reason.trimmed();
    co_await _questions->createQuestionRemovalRequest(std::move(questionId), std::move(body));
}

QCoro::Task<std::vector<qm::api::StimulusSummaryDto>> QuestionBankService::listPassages(QString courseId,
                                                                                        QString spaceId)
{
    const auto answer =
        co_await _stimuli->listStimuli(std::move(spaceId), std::move(courseId), qint64(0), kPassagesPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<qm::api::StimulusDetail> QuestionBankService::getStimulus(QString stimulusId)
{
    const auto answer = co_await _stimuli->apiV1StimuliStimulusIdGet(std::move(stimulusId));
    co_return requiredBody(answer, "passage");
}

QCoro::Task<qm::api::StimulusDto> QuestionBankService::createStimulus(NewPassage passage)
{
    qm::api::CreateStimulusRequest body;
    body.spaceId = std::move(passage.spaceId);
    body.courseId = std::move(passage.courseId);
    body.title = std::move(passage.title);
    body.content = std::move(passage.content);
    const auto answer = co_await _stimuli->apiV1StimuliPost(std::move(body));
    co_return requiredBody(answer, "passage");
}

QCoro::Task<qm::api::StimulusDetail> QuestionBankService::updatePassage(QString stimulusId,
                                                                        std::optional<QString> title,
                                                                        std::optional<QString> content)
{
    qm::api::UpdateStimulusRequest body;
    body.title = std::move(title);
    body.content = std::move(content);
    const auto answer = co_await _stimuli->updateStimulus(std::move(stimulusId), std::move(body));
    co_return requiredBody(answer, "passage");
}

QCoro::Task<std::vector<qm::api::QuestionFixDto>> QuestionBankService::questionFixes()
{
    const auto answer = co_await _questions->listQuestionFixes(0, kFixesPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<QuestionBankService::FixPage> QuestionBankService::questionFixPage(qint64 page, qint64 size)
{
    const auto answer = co_await _questions->listQuestionFixes(page, size);
    const auto decoded = typedPage(answer.value, page);
    co_return FixPage{decoded.items, decoded.total};
}

QCoro::Task<qm::api::QuestionFixDto> QuestionBankService::proposeFix(QString questionId, QString spaceId,
                                                                     qm::api::UpdateQuestionRequest change)
{
    qm::api::ProposeQuestionFixRequest body;
    body.questionId = std::move(questionId);
    body.spaceId = std::move(spaceId);
    body.change = std::move(change);
    const auto answer = co_await _questions->proposeQuestionFix(std::move(body));
    co_return requiredBody(answer, "question fix");
}

QCoro::Task<qm::api::QuestionFixDto>
QuestionBankService::reviseFix(QString fixId, qm::api::UpdateQuestionRequest change, QString note)
{
    qm::api::QuestionFixRevisionRequest body;
    body.change = std::move(change);
    body.note = trimmedOrNothing(note);
    const auto answer = co_await _questions->reviseQuestionFix(std::move(fixId), std::move(body));
    co_return requiredBody(answer, "question fix");
}

QCoro::Task<qm::api::QuestionFixDto> QuestionBankService::decideFix(QString fixId, FixDecision decision)
{
    qm::api::DecideQuestionFixRequest body;
    body.scope = std::move(decision.scope);
    body.approve = decision.approve;
    body.returnToVetting = decision.returnToVetting;
    body.note = trimmedOrNothing(decision.note);
    const auto answer = co_await _questions->decideQuestionFix(std::move(fixId), std::move(body));
    co_return requiredBody(answer, "question fix");
}

QCoro::Task<std::vector<qm::api::QuestionPromotionDto>>
QuestionBankService::questionPromotions(QString libraryCourseId, QString status)
{
    const auto answer = co_await _questions->listQuestionPromotions(
        std::move(libraryCourseId), std::move(status), qint64(0), kPromotionsPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<std::optional<qm::api::QuestionPromotionDto>>
QuestionBankService::decidePromotion(QString promotionId, bool accept, std::optional<QString> declineReason)
{
    qm::api::DecidePromotionRequest body;
    body.accept = accept;
    body.declineReason = trimmedOrNothing(declineReason);
    const auto answer = co_await _questions->decideQuestionPromotion(std::move(promotionId), std::move(body));
    co_return answer.value;
}

QCoro::Task<QuestionBankService::EnsureBankResult> QuestionBankService::ensureBank(QString resourceId,
                                                                                   BankRequest request)
{
    qm::api::GenerateQuestionsRequest body;
    body.questionTypes = wireValues<qm::api::GenerateQuestionsRequestQuestionTypesEnum>(request.questionTypes,
                                                                                        "question type");
    body.generationMode = wireValue<qm::api::GenerateQuestionsRequestGenerationModeEnum>(
        request.generationMode, "generation mode");
    body.count = request.count;
    body.knowledgePointIds = std::vector<QString>{};
    body.allowComprehension = request.allowComprehension;
    body.comprehensionSets = request.comprehensionSets;
    body.comprehensionPerSet = request.comprehensionPerSet;
    body.contentLanguage = std::move(request.contentLanguage);
    body.explanationLanguage = std::move(request.explanationLanguage);
    body.novelty = request.novelty;
    body.calculationPercent = request.calculationPercent;
    const QString path =
        directPath({QStringLiteral("resources"), resourceId, QStringLiteral("question-generations")});
    auto started = startGeneration(_transport, path, qm::api::toJson(body));
    co_return co_await std::move(started);
}

QCoro::Task<QuestionBankService::EnsureBankResult>
QuestionBankService::generateTopicQuestions(QString moduleId, TopicRequest request)
{
    qm::api::GenerateTopicQuestionsRequest body;
    body.questionTypes = wireValues<qm::api::GenerateTopicQuestionsRequestQuestionTypesEnum>(
        request.questionTypes, "question type");
    body.count = request.count;
    if (request.difficulty)
        body.difficulty =
            wireValue<qm::api::GenerateTopicQuestionsRequestDifficultyEnum>(request.difficulty, "difficulty");
    std::vector<qm::api::SubtopicShare> shares;
    shares.reserve(request.subtopicShares.size());
    for (auto& [subtopicId, count] : request.subtopicShares)
        shares.push_back(qm::api::SubtopicShare{std::move(subtopicId), count});
    body.subtopicShares = std::move(shares);
    body.diagramBased = request.diagramBased;
    body.avoidExistingQuestions = request.avoidExistingQuestions;
    const QString path =
        directPath({QStringLiteral("modules"), moduleId, QStringLiteral("question-generations")});
    auto started = startGeneration(_transport, path, qm::api::toJson(body));
    co_return co_await std::move(started);
}

QCoro::Task<qm::api::BankStatus> QuestionBankService::bankStatus(QString resourceId)
{
    const auto answer = co_await _questions->apiV1ResourcesResourceIdBankGet(std::move(resourceId));
    co_return requiredBody(answer, "bank status");
}

std::shared_ptr<BankStatusPoll> QuestionBankService::pollBankStatus(const QString& resourceId)
{
    // The poll may outlive a caller's wait, never the service: the service is registered for the
    // life of the process.
    return std::make_shared<BankStatusPoll>([this, resourceId] { return bankStatus(resourceId); }, _clock);
}

QCoro::Task<qint64> QuestionBankService::deleteBank(QString bankId)
{
    const auto answer = co_await _questions->apiV1QuestionBanksBankIdDelete(std::move(bankId));
    co_return answer.value&& answer.value->deleted ? *answer.value->deleted : 0;
}

QCoro::Task<std::optional<qm::api::ExplanationProgressDto>>
QuestionBankService::explanationProgress(QString courseId)
{
    const auto answer = co_await _questions->explanationProgress(std::move(courseId));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::BackfillStartedDto>>
QuestionBankService::startExplanationBackfill(QString courseId)
{
    const auto answer = co_await _questions->startExplanationBackfill(std::move(courseId));
    co_return answer.value;
}

QCoro::Task<QString> QuestionBankService::resolveAssetUrl(QString assetId)
{
    const auto cached = _assetUrls.constFind(assetId);
    if (cached != _assetUrls.constEnd() && nowMs() + kAssetUrlMargin.count() < cached->expiresAtMs)
        co_return QString(cached->url);
    const auto answer = co_await _assets->apiV1QuestionAssetsAssetIdDownloadGet(assetId);
    const qm::api::AssetDownloadResponse download = requiredBody(answer, "asset download");
    if (!download.url) {
        throw qm::api::ApiException(qm::api::ApiExceptionKind::Unknown, answer.request,
                                    QStringLiteral("The answer holds no asset address."), answer.raw);
    }
    const qint64 expiresAtMs =
        download.expiresAt ? download.expiresAt->toMillis() : nowMs() + kAssetUrlDefaultLife.count();
    _assetUrls.insert(assetId, CachedAssetUrl{*download.url, expiresAtMs});
    co_return QString(*download.url);
}

} // namespace qm
