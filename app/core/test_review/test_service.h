#pragma once
// TestService: every screen reads and changes tests through here: lists, the count of tests still
// to sit, candidate and suggested questions, the scope preview, the three kinds of creation,
// questions, availability, archive, the daily moves, re-test grants and the projector review
// sessions. It also keeps, on this device, the codes of the review sessions it opened
// ("review_codes" in the default box), so a tutor who comes back still sees a live code.
//
//   auto tests = std::make_shared<qm::TestService>(testsApi, client->transport(),
//                                                  [&box]() -> qm::KeyValueBox& { return box; });
//   qint64 toSit = co_await tests->unattemptedCount();
//   auto page = co_await tests->listTests({.attempted = false});
//   QString id = co_await tests->createGroupTest(draft);        // test_models.h
//   auto session = co_await tests->openReviewSession(testId, u"BEST"_s);
//   if (auto kept = tests->reviewCode(*session.sessionId)) show(kept->code);
//   registry.put<qm::SignOutStep>(qm::TestService::signOutStep(tests),
//                                 qm::signOutTag(qm::SignOutSlot::ReviewCodes), true);
//
// Requests go through the TestsApi group, and the scope preview and the three creations through
// the shared client's transport with bodies built here (test_models.h); both roads carry the
// client's hooks. Every request failure passes on unchanged (the HTTP client's ApiException); an
// answer the caller needs that has no body fails with an ApiException of kind Unknown; a creation
// answer without a text "id" fails with ServiceStateError "Test created but the server returned
// no id".
//
// Kept codes: read afresh on every call; records that are unreadable or no longer live (on the
// injected clock) are skipped and vanish at the next write. openReviewSession keeps the new code
// after the server opened the session; when that write fails the session is still open, so the
// failure is logged (never the code) and the answer returned. endReviewSession drops the code
// only after the server ended the session. forgetReviewCodes never fails.
//
// Logger "qm.core.test_service". UI thread only.
#include "app/core/cache/cache_policy.h"
#include "app/core/http/page_decoding.h"
#include "app/core/session/sign_out_steps.h"
#include "app/core/test_review/test_models.h"
#include "platform/state/clock.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/api/tests_api.h"
#include "quillmere_api_client/model/question_suggestions_dto.h"
#include "quillmere_api_client/model/retake_grant_dto.h"
#include "quillmere_api_client/model/retake_grant_result_dto.h"
#include "quillmere_api_client/model/review_session_created_dto.h"
#include "quillmere_api_client/model/review_session_dto.h"
#include "quillmere_api_client/model/suggested_question_dto.h"
#include "quillmere_api_client/model/test_detail.h"
#include "quillmere_api_client/model/test_summary.h"
#include "quillmere_api_client/src/transport.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class TestService
{
public:
    static inline const QString reviewCodesKey = QStringLiteral("review_codes");
    static inline const QString noIdMessage = QStringLiteral("Test created but the server returned no id");
    // A review code lives this long when the server names no expiry.
    static constexpr std::chrono::seconds reviewCodeLife{7200};
    static constexpr qint64 reviewSessionsPageSize = 20;
    static constexpr qint64 retakesPageSize = 20;
    static constexpr qint64 candidatesPageSize = 50;

    using BoxOpener = std::function<KeyValueBox&()>;

    // `clock` (when given) must outlive the service; none: Clock::instance() at each use.
    TestService(std::shared_ptr<qm::api::TestsApi> api, std::shared_ptr<qm::api::Transport> transport,
                BoxOpener openBox, Clock* clock = nullptr);

    // --- Lists and counts ---
    // The number of active tests the user has not attempted (the total of a one-item page).
    [[nodiscard]] QCoro::Task<qint64> unattemptedCount(CachePolicy policy = CachePolicy::standard);
    // The first page of tests.
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::TestSummary>>
    listTests(ListTestsQuery query = {}, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::SuggestedQuestionDto>>
    listCandidates(CandidatesQuery query);
    [[nodiscard]] QCoro::Task<qm::api::QuestionSuggestionsDto> suggestQuestions(SuggestQuery query);
    [[nodiscard]] QCoro::Task<ScopePreview> previewScopeCount(ScopePreviewQuery query);

    // --- Creation and questions ---
    // Each answers the new test's id.
    [[nodiscard]] QCoro::Task<QString> createScopedTest(ScopedTestDraft draft);
    [[nodiscard]] QCoro::Task<QString> createGroupTest(GroupTestDraft draft);
    [[nodiscard]] QCoro::Task<QString> createCuratedGroupTest(CuratedGroupTestDraft draft);
    [[nodiscard]] QCoro::Task<qm::api::TestDetail> replaceQuestions(QString testId,
                                                                    std::vector<QString> questionIds);

    // --- One test ---
    [[nodiscard]] QCoro::Task<qm::api::TestDetail> getTest(QString testId,
                                                           CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<> archiveTest(QString testId);
    // `availability`: "OPEN" or "CLOSED".
    [[nodiscard]] QCoro::Task<qm::api::TestDetail> setAvailability(QString testId, QString availability);
    [[nodiscard]] QCoro::Task<qm::api::TestDetail> enableDailyTest(QString testId);
    [[nodiscard]] QCoro::Task<qm::api::TestDetail> completeDailyTest(QString testId);
    [[nodiscard]] QCoro::Task<qm::api::TestDetail> closeDailyTest(QString testId);
    [[nodiscard]] QCoro::Task<qm::api::TestDetail> updateDailyTest(QString testId,
                                                                   DailyTestSettings settings);

    // --- Re-tests ---
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::RetakeGrantDto>> listRetakes(QString testId, qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::RetakeGrantResultDto> grantRetakes(QString testId, RetakeGrant grant);
    [[nodiscard]] QCoro::Task<> withdrawRetake(QString testId, QString grantId);

    // --- Review sessions ---
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ReviewSessionDto>> listReviewSessions(QString testId);
    // `basis`: "FIRST", "BEST" or "LATEST". Keeps the code when the answer has a session id and
    // a code.
    [[nodiscard]] QCoro::Task<qm::api::ReviewSessionCreatedDto> openReviewSession(QString testId,
                                                                                  QString basis);
    [[nodiscard]] QCoro::Task<> endReviewSession(QString sessionId);
    // The live kept code of that session, or nothing.
    std::optional<KeptReviewCode> reviewCode(const QString& sessionId);
    // Removes "review_codes"; never fails.
    [[nodiscard]] QCoro::Task<> forgetReviewCodes();

    // The ReviewCodes sign-out step: forgetReviewCodes.
    static std::shared_ptr<SignOutStep> signOutStep(std::shared_ptr<TestService> service);

private:
    KeyValueBox& box();
    Clock& clock() const { return _clock ? *_clock : Clock::instance(); }
    qm::api::Instant now() const;
    std::map<QString, KeptReviewCode> liveCodes();
    [[nodiscard]] QCoro::Task<> writeCodes(std::map<QString, KeptReviewCode> codes);
    [[nodiscard]] QCoro::Task<QString> create(OrderedJsonObject body);

    std::shared_ptr<qm::api::TestsApi> _api;
    std::shared_ptr<qm::api::Transport> _transport;
    BoxOpener _openBox;
    KeyValueBox* _box = nullptr;
    Clock* _clock;
};

} // namespace qm
