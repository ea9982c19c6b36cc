#include "app/features/flash/topics/custom_flash_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/flash/topic_states.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"

#include <QVariantMap>

#include <algorithm>

namespace qm {

CustomFlashController::CustomFlashController(Inputs inputs)
    : canStart([this] {
          if (mode() == modeTopics) return !chosenTopics().isEmpty();
          if (mode() == modeSubtopic) return chosenSubtopic().has_value();
          return true;
      }),
      startLabel([this] { return flash::customStartLabel(count(), difficulty()); }),
      _in(std::move(inputs))
{}

void CustomFlashController::onInit() { load(); }

void CustomFlashController::load()
{
    if (!_in.statesOn) {
        loading.set(false);
        return;
    }
    launch(runLoad(), QStringLiteral("the custom Flash topics"));
}

flashpages::Pages<qm::api::FlashTopicStateDto> CustomFlashController::pages()
{
    return {loading, error, states, page, totalPages, loadingMore, _run};
}

Job<> CustomFlashController::runLoad()
{
    return flashpages::loadFirstPage(
        pages(), [this](qint64 at) { return _in.flash->topicStates(_in.spaceId, _in.courseId, at); },
        [](const auto&) {});
}

void CustomFlashController::loadMore()
{
    if (loadingMore() || !hasMore()) return;
    loadingMore.set(true);
    launch(runLoadMore(), QStringLiteral("more custom Flash topics"));
}

Job<> CustomFlashController::runLoadMore()
{
    return flashpages::loadNextPage(
        pages(), [this](qint64 at) { return _in.flash->topicStates(_in.spaceId, _in.courseId, at); });
}

void CustomFlashController::setMode(const QString& value)
{
    if (value != modeWhole && value != modeTopics && value != modeSubtopic) return;
    if (value == modeSubtopic && !_in.hierarchy) return;
    mode.set(value);
}

void CustomFlashController::setDifficulty(const QString& value)
{
    if (difficulties.contains(value)) difficulty.set(value);
}

void CustomFlashController::setCount(qint64 value)
{
    if (std::find(counts.begin(), counts.end(), value) != counts.end()) count.set(value);
}

void CustomFlashController::toggleTopic(const QString& topicId)
{
    if (topicId.isEmpty()) return;
    chosenTopics.update([&topicId](QStringList& chosen) {
        if (!chosen.removeOne(topicId)) chosen.append(topicId);
    });
}

void CustomFlashController::chooseSubtopicTopic(const QString& topicId)
{
    if (!_in.hierarchy) return;
    subtopicTopic.set(topicId);
    chosenSubtopic.set(std::nullopt);
    subtopics.set({});
    subtopicsError.set(std::nullopt);
    subtopicsLoading.set(true);
    launch(runSubtopics(topicId), QStringLiteral("the subtopics of a topic"));
}

Job<> CustomFlashController::runSubtopics(QString topicId)
{
    try {
        ContentHierarchyService::Consuming consuming;
        consuming.consumingSpaceId = _in.spaceId;
        auto answer = co_await _in.hierarchy->listSubtopics(topicId, consuming);
        if (subtopicTopic() == topicId) subtopics.set(std::move(answer.items));
    } catch (...) {
        if (subtopicTopic() == topicId)
            subtopicsError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    // An answer for a topic no longer chosen is dropped: the last choice wins.
    if (subtopicTopic() == topicId) subtopicsLoading.set(false);
}

void CustomFlashController::chooseSubtopic(const QString& subtopicId) { chosenSubtopic.set(subtopicId); }

void CustomFlashController::openPicker()
{
    QVariantMap arguments;
    if (_in.routeTitle) arguments.insert(QStringLiteral("title"), *_in.routeTitle);
    NavigationService(_in.navigator)
        .offNamed(Routes::flashPickPath(_in.spaceId, _in.courseId),
                  _in.routeTitle ? QVariant(arguments) : QVariant());
}

void CustomFlashController::start()
{
    if (starting() || !canStart()) return;
    std::vector<QString> topicIds;
    std::optional<QString> subtopicId;
    if (mode() == modeTopics)
        for (const QString& id : chosenTopics())
            topicIds.push_back(id);
    if (mode() == modeSubtopic) subtopicId = chosenSubtopic();
    starting.set(true);
    launch(runStart(std::move(topicIds), std::move(subtopicId), difficulty(), count()),
           QStringLiteral("a custom Flash session"));
}

Job<> CustomFlashController::runStart(std::vector<QString> topicIds, std::optional<QString> subtopicId,
                                      QString chosenDifficulty, qint64 chosenCount)
{
    // Nothing below a wait runs once the page has closed: the job ends there.
    std::optional<qm::api::FlashSessionDto> session;
    try {
        session = co_await _in.flash->startCustom(_in.spaceId, _in.courseId, std::move(topicIds),
                                                  std::move(subtopicId), chosenDifficulty, chosenCount);
        if (session->note && !session->note->isEmpty()) InfoNotice::show(*session->note);
        co_await _in.flash->rememberTopic(_in.spaceId, _in.courseId, std::nullopt);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        starting.set(false);
        co_return;
    }
    starting.set(false);
    NavigationService(_in.navigator)
        .toNamed(Routes::flashTakePath(session->testId.value_or(QString()),
                                       session->attemptId.value_or(QString())));
}

} // namespace qm
