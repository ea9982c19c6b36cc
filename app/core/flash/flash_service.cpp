#include "app/core/flash/flash_service.h"

#include "app/core/http/page_decoding.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/session/storage_writes.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QJsonValue>

#include <exception>

namespace qm {

namespace {

constexpr int kNotFound = 404;

bool isNotFound(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& error) {
        return error.statusCode() == kNotFound;
    } catch (...) {
        return false;
    }
}

// A started session must name its test and its attempt.
qm::api::FlashSessionDto checkedSession(const qm::api::ApiResponse<qm::api::FlashSessionDto>& answer)
{
    if (!answer.value || !answer.value->testId || !answer.value->attemptId)
        throw ServiceStateError(FlashService::noSessionMessage);
    return *answer.value;
}

QCoro::Task<> forgetFlashSession(std::weak_ptr<FlashService> service)
{
    if (auto held = service.lock()) held->forgetSession();
    co_return;
}

} // namespace

FlashService::FlashService(std::shared_ptr<qm::api::FlashApi> api, KeyValueBox& box)
    : _api(std::move(api)), _box(box)
{}

QString FlashService::topicKey(const QString& spaceId, const QString& courseId)
{
    return topicKeyPrefix + spaceId + QLatin1Char('/') + courseId;
}

QString FlashService::sourceModeKey(const QString& spaceId, const QString& courseId)
{
    return sourceModeKeyPrefix + spaceId + QLatin1Char('/') + courseId;
}

QString FlashService::topicTestKey(const QString& testId) { return topicTestKeyPrefix + testId; }

// ---- Today and the summary

QCoro::Task<std::optional<qm::api::FlashTodayDto>> FlashService::refreshToday()
{
    const quint64 session = _session;
    std::optional<qm::api::FlashTodayDto> value;
    std::exception_ptr failure;
    try {
        auto call = _api->getFlashToday(qint64(0), pageSize);
        auto answer = co_await std::move(call);
        value = answer.value;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && !isNotFound(failure)) std::rethrow_exception(failure);
    if (session == _session) today.set(value);
    co_return value;
}

QCoro::Task<std::optional<qm::api::FlashSummaryDto>> FlashService::refreshSummary()
{
    const quint64 session = _session;
    std::optional<qm::api::FlashSummaryDto> value;
    std::exception_ptr failure;
    try {
        auto call = _api->getFlashSummary();
        auto answer = co_await std::move(call);
        value = answer.value;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && !isNotFound(failure)) std::rethrow_exception(failure);
    if (session == _session) summary.set(value);
    co_return value;
}

// ---- Courses, topics and sources

QCoro::Task<std::vector<qm::api::FlashCourseDto>> FlashService::courses()
{
    auto call = _api->listFlashCourses(qint64(0), coursePageSize);
    auto answer = co_await std::move(call);
    co_return envelopePage<qm::api::FlashCourseDto>(answer, "course page").items;
}

QCoro::Task<qm::api::FlashTopicStatesDto> FlashService::topicStates(QString spaceId, QString courseId,
                                                                    qint64 page)
{
    auto call = _api->getFlashTopicStates(spaceId, courseId, page, pageSize);
    auto answer = co_await std::move(call);
    co_return requiredBody(answer, "topic states");
}

QCoro::Task<std::optional<qm::api::FlashTopicStateDto>>
FlashService::topicState(QString spaceId, QString courseId, QString topicId)
{
    qint64 page = 0;
    while (true) {
        auto call = topicStates(spaceId, courseId, page);
        const qm::api::FlashTopicStatesDto states = co_await std::move(call);
        if (states.items) {
            for (const auto& state : *states.items) {
                if (state.topicId == topicId) {
                    std::optional<qm::api::FlashTopicStateDto> found = state;
                    co_return found;
                }
            }
        }
        ++page;
        if (page >= states.totalPages.value_or(1) || page >= topicStatePageLimit) break;
    }
    co_return std::nullopt;
}

QCoro::Task<qm::api::FlashTopicsDto> FlashService::topics(QString spaceId, QString courseId, qint64 page)
{
    auto call = _api->getFlashTopics(courseId, page, spaceId, pageSize);
    auto answer = co_await std::move(call);
    co_return requiredBody(answer, "topics");
}

QCoro::Task<qm::api::FlashSourcesDto> FlashService::sources(QString spaceId, QString courseId)
{
    auto call = _api->getFlashSources(spaceId, courseId);
    auto answer = co_await std::move(call);
    co_return requiredBody(answer, "sources");
}

// ---- Sessions and topic tests

QCoro::Task<qm::api::FlashSessionDto> FlashService::start(QString spaceId, QString courseId,
                                                          std::optional<QString> sourceMode,
                                                          std::optional<QString> topicId)
{
    qm::api::StartFlashRequest request;
    // A start from any course names neither: the server chooses.
    if (!spaceId.isEmpty()) request.spaceId = spaceId;
    if (!courseId.isEmpty()) request.courseId = courseId;
    request.count = sessionQuestions;
    request.sourceMode = sourceMode;
    request.topicId = topicId;
    auto call = _api->startFlashSession(std::move(request));
    auto answer = co_await std::move(call);
    co_return checkedSession(answer);
}

QCoro::Task<qm::api::FlashSessionDto> FlashService::startCustom(QString spaceId, QString courseId,
                                                                std::vector<QString> topicIds,
                                                                std::optional<QString> subtopicId,
                                                                QString difficulty, qint64 count)
{
    qm::api::StartCustomFlashRequest request;
    request.spaceId = spaceId;
    request.courseId = courseId;
    request.subtopicId = subtopicId;
    request.difficulty = difficulty;
    request.count = count;
    if (!topicIds.empty()) request.topicIds = topicIds;
    auto call = _api->startCustomFlash(std::move(request));
    auto answer = co_await std::move(call);
    co_return checkedSession(answer);
}

QCoro::Task<qm::api::FlashSessionDto> FlashService::startRecommended(QString spaceId, QString courseId)
{
    qm::api::StartRecommendedFlashRequest request;
    request.spaceId = spaceId;
    request.courseId = courseId;
    auto call = _api->startRecommendedFlash(std::move(request));
    auto answer = co_await std::move(call);
    co_return checkedSession(answer);
}

QCoro::Task<qm::api::AttemptDetail> FlashService::startTopicTest(QString topicTestId)
{
    auto call = _api->startFlashTopicTest(topicTestId);
    auto answer = co_await std::move(call);
    if (!answer.value || !answer.value->id || !answer.value->testId)
        throw ServiceStateError(noSittingMessage);
    qm::api::AttemptDetail sitting = *answer.value;
    co_return sitting;
}

// ---- The reminder

QCoro::Task<std::optional<qm::api::FlashSummaryDto>> FlashService::setReminder(bool enabled, QString time)
{
    qm::api::FlashReminderRequest request;
    request.enabled = enabled;
    request.time = time;
    auto call = _api->setFlashReminder(std::move(request));
    auto answer = co_await std::move(call);
    std::optional<qm::api::FlashSummaryDto> value = answer.value;
    summary.set(value);
    co_return value;
}

// ---- Taught topics and topic tests

QCoro::Task<qm::api::FlashTaughtOutlineDto> FlashService::taughtOutline(QString spaceId, qint64 page)
{
    auto call = _api->getFlashTaughtOutline(spaceId, page, pageSize);
    auto answer = co_await std::move(call);
    co_return requiredBody(answer, "taught outline");
}

QCoro::Task<qm::api::FlashTaughtMarkDto> FlashService::tickTaught(QString spaceId, QString nodeType,
                                                                  QString nodeId)
{
    auto call = _api->tickFlashTaught(spaceId, nodeType, nodeId);
    auto answer = co_await std::move(call);
    co_return requiredBody(answer, "taught mark");
}

QCoro::Task<qm::api::FlashTaughtMarkDto> FlashService::untickTaught(QString spaceId, QString nodeType,
                                                                    QString nodeId)
{
    auto call = _api->untickFlashTaught(spaceId, nodeType, nodeId);
    auto answer = co_await std::move(call);
    co_return requiredBody(answer, "taught mark");
}

QCoro::Task<> FlashService::clearTaught(QString spaceId)
{
    auto call = _api->clearFlashTaught(spaceId);
    co_await std::move(call);
}

QCoro::Task<qm::api::FlashAllTopicsDto> FlashService::setAllTopics(QString spaceId, bool on)
{
    auto call = on ? _api->switchOnFlashAllTopics(spaceId) : _api->switchOffFlashAllTopics(spaceId);
    auto answer = co_await std::move(call);
    co_return requiredBody(answer, "all-topics switch");
}

QCoro::Task<qm::api::FlashClassTopicTestsDto> FlashService::classTopicTests(QString spaceId, qint64 page)
{
    auto call = _api->listFlashClassTopicTests(spaceId, page, pageSize);
    auto answer = co_await std::move(call);
    co_return requiredBody(answer, "class topic tests");
}

QCoro::Task<qm::api::FlashClassTopicTestDto> FlashService::redrawTopicTest(QString spaceId,
                                                                           QString topicTestId)
{
    auto call = _api->redrawFlashTopicTest(spaceId, topicTestId);
    auto answer = co_await std::move(call);
    co_return requiredBody(answer, "topic test");
}

QCoro::Task<qm::api::FlashClassTopicTestDto> FlashService::approveTopicTest(QString spaceId,
                                                                            QString topicTestId)
{
    auto call = _api->approveFlashTopicTest(spaceId, topicTestId);
    auto answer = co_await std::move(call);
    co_return requiredBody(answer, "topic test");
}

QCoro::Task<qm::api::FlashTopicTestReviewDto> FlashService::reviewTopicTest(QString spaceId,
                                                                            QString topicTestId)
{
    auto call = _api->reviewFlashTopicTest(spaceId, topicTestId);
    auto answer = co_await std::move(call);
    co_return requiredBody(answer, "topic test review");
}

// ---- Choices on the device

std::optional<QString> FlashService::recall(const QString& key) const
{
    const auto remembered = _memory.constFind(key);
    if (remembered != _memory.constEnd()) return *remembered;
    const QJsonValue stored = _box.get(key);
    if (!stored.isString()) return std::nullopt;
    return stored.toString();
}

QCoro::Task<> FlashService::keep(QString key, std::optional<QString> value)
{
    _memory.insert(key, value);
    if (value) {
        auto write = StorageWrites::write(_box, key, QJsonValue(*value));
        co_await std::move(write);
    } else {
        auto removal = StorageWrites::remove(_box, key);
        co_await std::move(removal);
    }
}

QCoro::Task<> FlashService::rememberTopic(QString spaceId, QString courseId, std::optional<QString> topicId)
{
    return keep(topicKey(spaceId, courseId), std::move(topicId));
}

std::optional<QString> FlashService::topicFor(const QString& spaceId, const QString& courseId) const
{
    return recall(topicKey(spaceId, courseId));
}

QCoro::Task<> FlashService::rememberSourceMode(QString spaceId, QString courseId, QString mode)
{
    return keep(sourceModeKey(spaceId, courseId), std::move(mode));
}

QString FlashService::sourceModeFor(const QString& spaceId, const QString& courseId) const
{
    return recall(sourceModeKey(spaceId, courseId)).value_or(defaultSourceMode);
}

QCoro::Task<> FlashService::rememberTopicTest(QString testId, TopicTestOrigin origin)
{
    return keep(topicTestKey(testId), origin.encoded());
}

std::optional<TopicTestOrigin> FlashService::topicTestFor(const QString& testId) const
{
    const std::optional<QString> stored = recall(topicTestKey(testId));
    if (!stored) return std::nullopt;
    return TopicTestOrigin::decode(*stored);
}

// ---- Sign-out

void FlashService::forgetSession()
{
    ++_session;
    _memory.clear();
    today.set(std::nullopt);
    summary.set(std::nullopt);
}

std::shared_ptr<SignOutStep> FlashService::signOutStep(std::weak_ptr<FlashService> service)
{
    return std::make_shared<SignOutCall>(
        [service](std::optional<QString>) { return forgetFlashSession(service); });
}

} // namespace qm
