#include "app/core/test_review/test_service.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/direct_requests.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/session/storage_writes.h"
#include "quillmere_api_client/model/scope_preview_dto.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/json_codec.h"
#include "quillmere_api_client/src/json_value.h"

#include <QLoggingCategory>

#include <rapidjson/document.h>

#include <cmath>
#include <exception>
#include <utility>

namespace qm {

namespace {

[[noreturn]] void testsUnreadable(const DirectObject& answer, const QString& why)
{
    throw qm::api::ApiException(qm::api::ApiExceptionKind::Unknown, answer._request, why, answer._raw);
}

} // namespace

namespace {

Q_LOGGING_CATEGORY(lcTestService, "qm.core.test_service")

const QString kTestsPath = QStringLiteral("/api/v1/tests");
const QString kScopePreviewPath = QStringLiteral("/api/v1/tests/scope-preview");
const QString kActiveStatus = QStringLiteral("ACTIVE");

void testsAddList(QList<QPair<QString, QString>>& query, const QString& key,
                  const std::vector<QString>& values)
{
    for (const QString& value : values)
        query.append({key, value});
}

void testsAddWhenGiven(QList<QPair<QString, QString>>& query, const QString& key,
                       const std::optional<QString>& value)
{
    if (value) query.append({key, *value});
}

QString testsFlag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// A member of the answer as a whole number (fractions truncated); nothing when absent or not a
// number.
std::optional<qint64> testsWholeMember(const qm::api::JsonValue& object, const char* key)
{
    const rapidjson::Value& root = object.value();
    const auto member = root.FindMember(key);
    if (member == root.MemberEnd()) return std::nullopt;
    const rapidjson::Value& value = member->value;
    if (value.IsInt64()) return value.GetInt64();
    if (!value.IsNumber()) return std::nullopt;
    const double number = std::trunc(value.GetDouble());
    if (!std::isfinite(number) || std::abs(number) >= 9.2e18) return std::nullopt;
    return qint64(number);
}

std::optional<std::vector<QString>> testsListOrNothing(const std::vector<QString>& values)
{
    if (values.empty()) return std::nullopt;
    return values;
}

void testsWarnCodeNotKept(std::exception_ptr failure)
{
    qCWarning(lcTestService).noquote()
        << QStringLiteral("The review session is open but its code could not be kept on this device:")
                          << ApiErrorMapper::logSummary(failure);
}

void testsWarnCodesNotForgotten(std::exception_ptr failure)
{
    qCWarning(lcTestService).noquote() << QStringLiteral("The kept review codes could not be removed:")
                                                         << ApiErrorMapper::logSummary(failure);
}

QCoro::Task<> testsForget(std::shared_ptr<TestService> service) { co_await service->forgetReviewCodes(); }

} // namespace

TestService::TestService(std::shared_ptr<qm::api::TestsApi> api,
                         std::shared_ptr<qm::api::Transport> transport, BoxOpener openBox, Clock* clock)
    : _api(std::move(api)), _transport(std::move(transport)), _openBox(std::move(openBox)), _clock(clock)
{}

KeyValueBox& TestService::box()
{
    if (!_box) _box = &_openBox();
    return *_box;
}

qm::api::Instant TestService::now() const { return qm::api::Instant::fromMillis(clock().nowMs()); }

QCoro::Task<qint64> TestService::unattemptedCount(CachePolicy policy)
{
    const auto answer = co_await _api->apiV1TestsGet(kActiveStatus, 0, 1, std::nullopt, std::nullopt,
                                                     std::nullopt, false, withCachePolicy(policy));
    co_return envelopePage<qm::api::TestSummary>(answer, "page of tests").total;
}

QCoro::Task<DecodedPage<qm::api::TestSummary>> TestService::listTests(ListTestsQuery query,
                                                                      CachePolicy policy)
{
    const auto answer =
        co_await _api->apiV1TestsGet(query.status, 0, query.size, query.spaceId, query.scopeType,
                                     query.scopeId, query.attempted, withCachePolicy(policy));
    co_return envelopePage<qm::api::TestSummary>(answer, "page of tests");
}

QCoro::Task<DecodedPage<qm::api::SuggestedQuestionDto>> TestService::listCandidates(CandidatesQuery query)
{
    const auto answer = co_await _api->listTestCandidates(
        query.spaceId, query.scopeType, query.scopeId, query.includeUnvetted, query.page, candidatesPageSize,
        testsListOrNothing(query.questionTypes), query.kind, query.examPool);
    co_return envelopePage<qm::api::SuggestedQuestionDto>(answer, "page of candidates");
}

QCoro::Task<qm::api::QuestionSuggestionsDto> TestService::suggestQuestions(SuggestQuery query)
{
    qm::api::SuggestQuestionsRequest request;
    request.kind = query.kind;
    request.examPool = query.examPool;
    request.spaceId = query.spaceId;
    request.scopeType = query.scopeType;
    request.scopeId = query.scopeId;
    request.count = query.count;
    request.questionTypes = testsListOrNothing(query.questionTypes);
    request.difficulties = testsListOrNothing(query.difficulties);
    request.includeUnvetted = query.includeUnvetted;
    request.excludeAttemptedByMembers = query.excludeAttemptedByMembers;
    request.comprehension = std::nullopt;
    request.leaveOut = query.leaveOut;
    request.taughtFirst = query.taughtFirst;
    const auto answer = co_await _api->suggestTestQuestions(std::move(request));
    co_return requiredBody(answer, "question suggestions");
}

QCoro::Task<ScopePreview> TestService::previewScopeCount(ScopePreviewQuery query)
{
    QList<QPair<QString, QString>> params;
    testsAddWhenGiven(params, QStringLiteral("sourceMode"), query.sourceMode);
    if (query.count) params.append({QStringLiteral("count"), QString::number(*query.count)});
    if (query.requested) params.append({QStringLiteral("requested"), QString::number(*query.requested)});
    params.append({QStringLiteral("spaceId"), query.spaceId});
    params.append({QStringLiteral("scopeType"), query.scopeType});
    params.append({QStringLiteral("scopeId"), query.scopeId});
    testsAddList(params, QStringLiteral("questionTypes"), query.questionTypes);
    testsAddList(params, QStringLiteral("difficulties"), query.difficulties);
    params.append({QStringLiteral("includeUnvetted"), testsFlag(query.includeUnvetted)});
    params.append({QStringLiteral("excludeAttemptedByMembers"), testsFlag(query.excludeAttemptedByMembers)});
    testsAddWhenGiven(params, QStringLiteral("kind"), query.kind);
    testsAddWhenGiven(params, QStringLiteral("examPool"), query.examPool);

    const DirectObject answer =
        co_await sendDirect(_transport, QByteArrayLiteral("GET"), kScopePreviewPath, std::move(params));
    const qm::api::JsonValue& object = answer.value();

    ScopePreview preview;
    preview.availableQuestions = testsWholeMember(object, "availableQuestions");
    if (!preview.availableQuestions && !query.requested) preview.availableQuestions = 0;
    qm::api::ScopePreviewDto dto;
    try {
        dto = qm::api::fromJson<qm::api::ScopePreviewDto>(object);
    } catch (const std::exception& error) {
        testsUnreadable(answer, QStringLiteral("The scope preview cannot be read: %1").arg(
                                    QString::fromUtf8(error.what())));
    }
    const std::optional<qint64> newForYou = testsWholeMember(object, "newForYou");
    preview.newForYou = newForYou ? newForYou : preview.availableQuestions;
    preview.mix = dto.mix;
    preview.sources = dto.sources.value_or(std::vector<qm::api::SourceOption>{});
    preview.enough = dto.enough;
    co_return preview;
}

QCoro::Task<QString> TestService::create(OrderedJsonObject body)
{
    const DirectObject answer = co_await sendDirect(_transport, QByteArrayLiteral("POST"), kTestsPath,
                                                    QList<QPair<QString, QString>>(), body.toJson());
    const rapidjson::Value& root = answer.value().value();
    const auto id = root.FindMember("id");
    if (id != root.MemberEnd() && id->value.IsString())
        co_return QString::fromUtf8(id->value.GetString(), int(id->value.GetStringLength()));
    throw ServiceStateError(noIdMessage);
}

QCoro::Task<QString> TestService::createScopedTest(ScopedTestDraft draft)
{
    return create(scopedTestBody(draft));
}

QCoro::Task<QString> TestService::createGroupTest(GroupTestDraft draft)
{
    return create(groupTestBody(draft));
}

QCoro::Task<QString> TestService::createCuratedGroupTest(CuratedGroupTestDraft draft)
{
    return create(curatedGroupTestBody(draft));
}

QCoro::Task<qm::api::TestDetail> TestService::replaceQuestions(QString testId,
                                                               std::vector<QString> questionIds)
{
    qm::api::ReplaceTestQuestionsRequest request;
    request.questionIds = std::move(questionIds);
    const auto answer = co_await _api->replaceTestQuestions(std::move(testId), std::move(request));
    co_return requiredBody(answer, "test");
}

QCoro::Task<qm::api::TestDetail> TestService::getTest(QString testId, CachePolicy policy)
{
    const auto answer = co_await _api->apiV1TestsTestIdGet(std::move(testId), withCachePolicy(policy));
    co_return requiredBody(answer, "test");
}

QCoro::Task<> TestService::archiveTest(QString testId)
{
    co_await _api->apiV1TestsTestIdDelete(std::move(testId));
}

QCoro::Task<qm::api::TestDetail> TestService::setAvailability(QString testId, QString availability)
{
    qm::api::SetTestAvailabilityRequest request;
    request.availability = std::move(availability);
    const auto answer = co_await _api->apiV1TestsTestIdAvailabilityPut(std::move(testId), std::move(request));
    co_return requiredBody(answer, "test");
}

QCoro::Task<qm::api::TestDetail> TestService::enableDailyTest(QString testId)
{
    const auto answer = co_await _api->enableDailyTest(std::move(testId));
    co_return requiredBody(answer, "test");
}

QCoro::Task<qm::api::TestDetail> TestService::completeDailyTest(QString testId)
{
    const auto answer = co_await _api->completeDailyTest(std::move(testId));
    co_return requiredBody(answer, "test");
}

QCoro::Task<qm::api::TestDetail> TestService::closeDailyTest(QString testId)
{
    const auto answer = co_await _api->closeDailyTest(std::move(testId));
    co_return requiredBody(answer, "test");
}

QCoro::Task<qm::api::TestDetail> TestService::updateDailyTest(QString testId, DailyTestSettings settings)
{
    qm::api::UpdateDailyTestRequest request;
    request.title = std::move(settings.title);
    request.timeLimitSeconds = settings.timeLimitSeconds;
    request.endsAt = settings.endsAt;
    const auto answer = co_await _api->updateDailyTest(std::move(testId), std::move(request));
    co_return requiredBody(answer, "test");
}

QCoro::Task<DecodedPage<qm::api::RetakeGrantDto>> TestService::listRetakes(QString testId, qint64 page)
{
    const auto answer = co_await _api->listRetakes(std::move(testId), page, retakesPageSize);
    co_return envelopePage<qm::api::RetakeGrantDto>(answer, "page of re-tests");
}

QCoro::Task<qm::api::RetakeGrantResultDto> TestService::grantRetakes(QString testId, RetakeGrant grant)
{
    qm::api::GrantRetakesRequest request;
    if (!grant.wholeClass) request.userIds = std::move(grant.userIds);
    request.wholeClass = grant.wholeClass;
    request.expiresAt = grant.expiresAt;
    const auto answer = co_await _api->grantRetakes(std::move(testId), std::move(request));
    co_return requiredBody(answer, "re-test grant");
}

QCoro::Task<> TestService::withdrawRetake(QString testId, QString grantId)
{
    co_await _api->withdrawRetake(std::move(testId), std::move(grantId));
}

QCoro::Task<DecodedPage<qm::api::ReviewSessionDto>> TestService::listReviewSessions(QString testId)
{
    const auto answer = co_await _api->listReviewSessions(std::move(testId), 0, reviewSessionsPageSize);
    co_return envelopePage<qm::api::ReviewSessionDto>(answer, "page of review sessions");
}

std::map<QString, KeptReviewCode> TestService::liveCodes()
{
    return readKeptReviewCodes(box().get(reviewCodesKey), now());
}

QCoro::Task<> TestService::writeCodes(std::map<QString, KeptReviewCode> codes)
{
    co_await StorageWrites::write(box(), reviewCodesKey, writeKeptReviewCodes(codes));
}

QCoro::Task<qm::api::ReviewSessionCreatedDto> TestService::openReviewSession(QString testId, QString basis)
{
    qm::api::OpenReviewSessionRequest request;
    request.basis = std::move(basis);
    const auto answer = co_await _api->openReviewSession(std::move(testId), std::move(request));
    const qm::api::ReviewSessionCreatedDto created = requiredBody(answer, "review session");
    if (created.sessionId && created.code && !created.code->isEmpty()) {
        KeptReviewCode kept;
        kept.code = *created.code;
        kept.expiresAt = created.expiresAt
                             ? *created.expiresAt
                             : qm::api::Instant::fromMillis(
                                   clock().nowMs() + std::chrono::milliseconds(reviewCodeLife).count());
        kept.satCount = created.satCount;
        kept.absentCount = created.absentCount;
        std::exception_ptr failure;
        try {
            std::map<QString, KeptReviewCode> codes = liveCodes();
            codes[*created.sessionId] = kept;
            co_await writeCodes(std::move(codes));
        } catch (...) {
            failure = std::current_exception();
        }
        // The session is open on the server whatever the device could keep.
        if (failure) testsWarnCodeNotKept(failure);
    }
    co_return created;
}

QCoro::Task<> TestService::endReviewSession(QString sessionId)
{
    co_await _api->endReviewSession(sessionId);
    std::map<QString, KeptReviewCode> codes = liveCodes();
    codes.erase(sessionId);
    co_await writeCodes(std::move(codes));
}

std::optional<KeptReviewCode> TestService::reviewCode(const QString& sessionId)
{
    const std::map<QString, KeptReviewCode> codes = liveCodes();
    const auto found = codes.find(sessionId);
    if (found == codes.end()) return std::nullopt;
    return found->second;
}

QCoro::Task<> TestService::forgetReviewCodes()
{
    std::exception_ptr failure;
    try {
        co_await StorageWrites::remove(box(), reviewCodesKey);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) testsWarnCodesNotForgotten(failure);
}

std::shared_ptr<SignOutStep> TestService::signOutStep(std::shared_ptr<TestService> service)
{
    return std::make_shared<SignOutCall>([service](std::optional<QString>) { return testsForget(service); });
}

} // namespace qm
