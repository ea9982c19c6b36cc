#pragma once
// FlashService: flash practice. The short daily sessions per course, topic states, the topic
// tests drawn for a class, the topics a tutor ticked as taught, the student's practice sources
// and reminder. It keeps today's flash state and the flash summary in two observables for the
// home feed, the flash pages and the result page, and remembers three small choices on the
// device: the topic chosen last and the source mode chosen last (per space and course), and
// where a topic test was started (per test).
//
//   auto flash = std::make_shared<qm::FlashService>(registry.find<qm::api::FlashApi>(), box);
//   registry.put<qm::FlashService>(flash, {}, true);
//   registry.put<qm::FlashSummarySource>(flash, {}, true);
//   qm::autorun(widget, [&] { card->setToday(flash->today.value()); });
//   qm::api::FlashSessionDto session = co_await flash->start(space, course);
//   co_await flash->rememberTopic(space, course, topicId);   // on disk when done
//   registry.put<qm::SignOutStep>(qm::FlashService::signOutStep(flash), <the flash slot's tag>, true);
//
// Key-value keys in the default box (each also the key of the service's memory of this run):
//   "flash_topic_" + space + "/" + course        the topic id chosen last (removed for none)
//   "flash_source_mode_" + space + "/" + course  the source mode chosen last ("BLEND" when none)
//   "flash_topic_test_" + test id                the topic test's origin (TopicTestOrigin)
//
// Sign-out (forgetSession) empties today's state, the summary and the memory of this run, so
// the next account never sees them; the stored keys stay (they name spaces, courses and tests,
// and the next read falls back to them). A refresh that was under way at the sign-out gives its
// answer to its caller but stores nothing.
//
// Failures: the HTTP client's (ApiException) pass on unchanged; an answer that must carry a
// body and has none fails with an ApiException of kind Unknown; a started session or topic
// test without its ids fails with a ServiceStateError carrying the sentences below. HTTP 404 on
// today or the summary means no flash practice: the observable becomes none and none is given.
// UI thread only; the box must outlive the service.
#include "app/core/flash/flash_models.h"
#include "app/core/seams/flash_summary_source.h"
#include "app/core/session/sign_out_steps.h"
#include "platform/state/rx.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/api/flash_api.h"
#include "quillmere_api_client/model/attempt_detail.h"
#include "quillmere_api_client/model/flash_all_topics_dto.h"
#include "quillmere_api_client/model/flash_class_topic_test_dto.h"
#include "quillmere_api_client/model/flash_class_topic_tests_dto.h"
#include "quillmere_api_client/model/flash_course_dto.h"
#include "quillmere_api_client/model/flash_session_dto.h"
#include "quillmere_api_client/model/flash_sources_dto.h"
#include "quillmere_api_client/model/flash_summary_dto.h"
#include "quillmere_api_client/model/flash_taught_mark_dto.h"
#include "quillmere_api_client/model/flash_taught_outline_dto.h"
#include "quillmere_api_client/model/flash_today_dto.h"
#include "quillmere_api_client/model/flash_topic_state_dto.h"
#include "quillmere_api_client/model/flash_topic_states_dto.h"
#include "quillmere_api_client/model/flash_topic_test_review_dto.h"
#include "quillmere_api_client/model/flash_topics_dto.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class FlashService : public FlashSummarySource
{
public:
    static constexpr qint64 pageSize = 50;
    static constexpr qint64 coursePageSize = 100;
    static constexpr qint64 sessionQuestions = 5;
    // topicState reads at most this many pages of topic states.
    static constexpr qint64 topicStatePageLimit = 10;
    static inline const QString topicKeyPrefix = QStringLiteral("flash_topic_");
    static inline const QString sourceModeKeyPrefix = QStringLiteral("flash_source_mode_");
    static inline const QString topicTestKeyPrefix = QStringLiteral("flash_topic_test_");
    static inline const QString defaultSourceMode = QStringLiteral("BLEND");
    static inline const QString noSessionMessage =
        QStringLiteral("Flash session started but the server returned none");
    static inline const QString noSittingMessage =
        QStringLiteral("Topic test started but the server returned no sitting");

    FlashService(std::shared_ptr<qm::api::FlashApi> api, KeyValueBox& box);
    FlashService(const FlashService&) = delete;
    FlashService& operator=(const FlashService&) = delete;

    // --- Today and the summary (FlashSummarySource: its `summary` and `today` hold them)
    [[nodiscard]] QCoro::Task<std::optional<qm::api::FlashTodayDto>> refreshToday() override;
    [[nodiscard]] QCoro::Task<std::optional<qm::api::FlashSummaryDto>> refreshSummary() override;

    // --- Courses, topics and sources
    [[nodiscard]] QCoro::Task<std::vector<qm::api::FlashCourseDto>> courses();
    [[nodiscard]] QCoro::Task<qm::api::FlashTopicStatesDto> topicStates(QString spaceId, QString courseId,
                                                                        qint64 page = 0);
    // The state of one topic, looked for page by page (at most topicStatePageLimit pages).
    [[nodiscard]] QCoro::Task<std::optional<qm::api::FlashTopicStateDto>>
    topicState(QString spaceId, QString courseId, QString topicId);
    [[nodiscard]] QCoro::Task<qm::api::FlashTopicsDto> topics(QString spaceId, QString courseId,
                                                              qint64 page = 0);
    [[nodiscard]] QCoro::Task<qm::api::FlashSourcesDto> sources(QString spaceId, QString courseId);

    // --- Starting sessions and topic tests (played by the test player)
    // Always 5 questions. Empty ids are left out of the request (a start from any course).
    [[nodiscard]] QCoro::Task<qm::api::FlashSessionDto>
    start(QString spaceId, QString courseId, std::optional<QString> sourceMode = std::nullopt,
          std::optional<QString> topicId = std::nullopt);
    // Topic ids are sent only when there are some.
    [[nodiscard]] QCoro::Task<qm::api::FlashSessionDto> startCustom(QString spaceId, QString courseId,
                                                                    std::vector<QString> topicIds,
                                                                    std::optional<QString> subtopicId,
                                                                    QString difficulty, qint64 count);
    [[nodiscard]] QCoro::Task<qm::api::FlashSessionDto> startRecommended(QString spaceId, QString courseId);
    // The sitting; it must carry an id and a test id.
    [[nodiscard]] QCoro::Task<qm::api::AttemptDetail> startTopicTest(QString topicTestId);

    // --- The reminder
    // Stores the answer in `summary` (none for an empty answer) and gives it.
    [[nodiscard]] QCoro::Task<std::optional<qm::api::FlashSummaryDto>> setReminder(bool enabled,
                                                                                   QString time);

    // --- Taught topics and the class's topic tests
    [[nodiscard]] QCoro::Task<qm::api::FlashTaughtOutlineDto> taughtOutline(QString spaceId, qint64 page = 0);
    [[nodiscard]] QCoro::Task<qm::api::FlashTaughtMarkDto> tickTaught(QString spaceId, QString nodeType,
                                                                      QString nodeId);
    [[nodiscard]] QCoro::Task<qm::api::FlashTaughtMarkDto> untickTaught(QString spaceId, QString nodeType,
                                                                        QString nodeId);
    [[nodiscard]] QCoro::Task<> clearTaught(QString spaceId);
    [[nodiscard]] QCoro::Task<qm::api::FlashAllTopicsDto> setAllTopics(QString spaceId, bool on);
    [[nodiscard]] QCoro::Task<qm::api::FlashClassTopicTestsDto> classTopicTests(QString spaceId, qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::FlashClassTopicTestDto> redrawTopicTest(QString spaceId,
                                                                               QString topicTestId);
    [[nodiscard]] QCoro::Task<qm::api::FlashClassTopicTestDto> approveTopicTest(QString spaceId,
                                                                                QString topicTestId);
    [[nodiscard]] QCoro::Task<qm::api::FlashTopicTestReviewDto> reviewTopicTest(QString spaceId,
                                                                                QString topicTestId);

    // --- Choices remembered on the device; the writes complete when on disk
    // None forgets the topic (the key is removed).
    [[nodiscard]] QCoro::Task<> rememberTopic(QString spaceId, QString courseId,
                                              std::optional<QString> topicId);
    // The memory of this run when it holds the key (even as none), else the stored value.
    std::optional<QString> topicFor(const QString& spaceId, const QString& courseId) const;
    [[nodiscard]] QCoro::Task<> rememberSourceMode(QString spaceId, QString courseId, QString mode);
    // The memory, else the stored value, else "BLEND".
    QString sourceModeFor(const QString& spaceId, const QString& courseId) const;
    [[nodiscard]] QCoro::Task<> rememberTopicTest(QString testId, TopicTestOrigin origin);
    // The memory, else the decoded stored value; none when neither reads as an origin.
    std::optional<TopicTestOrigin> topicTestFor(const QString& testId) const;

    // --- Sign-out
    // Empties today's state, the summary and the memory of this run.
    void forgetSession();
    // The sign-out step that calls forgetSession (nothing once the service is gone).
    static std::shared_ptr<SignOutStep> signOutStep(std::weak_ptr<FlashService> service);

    static QString topicKey(const QString& spaceId, const QString& courseId);
    static QString sourceModeKey(const QString& spaceId, const QString& courseId);
    static QString topicTestKey(const QString& testId);

private:
    // The text remembered or stored under a key: the memory entry when there is one (even
    // none), else the box's string.
    std::optional<QString> recall(const QString& key) const;
    [[nodiscard]] QCoro::Task<> keep(QString key, std::optional<QString> value);

    std::shared_ptr<qm::api::FlashApi> _api;
    KeyValueBox& _box;
    QHash<QString, std::optional<QString>> _memory;
    // Rises at every sign-out; a refresh that began under an older session stores nothing.
    quint64 _session = 0;
};

} // namespace qm
