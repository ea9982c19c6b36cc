#include "app/features/flash/topics/flash_picker_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"

namespace qm {

namespace {

const QString kPickerDot = QStringLiteral(" · ");

} // namespace

FlashPickerController::FlashPickerController(Inputs inputs)
    : isEmpty([this] { return wholeCourseQuestions() == 0 && topics().empty(); }), _in(std::move(inputs))
{}

QString FlashPickerController::questions(qint64 count)
{
    return count == 1 ? QStringLiteral("1 question") : QString::number(count) + QStringLiteral(" questions");
}

QString FlashPickerController::wholeCourseSubtitle() const
{
    if (restricted()) {
        const QString taught = QStringLiteral("Everything taught so far");
        return _in.hideCounts ? taught : taught + kPickerDot + questions(wholeCourseQuestions());
    }
    return _in.hideCounts ? QString() : questions(wholeCourseQuestions());
}

QString FlashPickerController::topicSubtitle(const qm::api::FlashTopicDto& topic) const
{
    const QString course = topic.courseTitle.value_or(QString());
    if (_in.hideCounts) return course;
    const QString count = questions(topic.questions.value_or(0));
    return course.isEmpty() ? count : course + kPickerDot + count;
}

void FlashPickerController::onInit() { load(); }

void FlashPickerController::load() { launch(runLoad(), QStringLiteral("the flash picker's topics")); }

flashpages::Pages<qm::api::FlashTopicDto> FlashPickerController::pages()
{
    return {loading, error, topics, page, totalPages, loadingMore, _run};
}

Job<> FlashPickerController::runLoad()
{
    return flashpages::loadFirstPage(
        pages(), [this](qint64 at) { return _in.flash->topics(_in.spaceId, _in.courseId, at); },
        [this](const auto& answer) {
            wholeCourseQuestions.set(answer.wholeCourseQuestions.value_or(0));
            restricted.set(answer.restricted.value_or(false));
        });
}

void FlashPickerController::loadMore()
{
    if (loadingMore() || !hasMore()) return;
    loadingMore.set(true);
    launch(runLoadMore(), QStringLiteral("more flash picker topics"));
}

Job<> FlashPickerController::runLoadMore()
{
    return flashpages::loadNextPage(
        pages(), [this](qint64 at) { return _in.flash->topics(_in.spaceId, _in.courseId, at); });
}

void FlashPickerController::startWholeCourse() { startWith(startingWhole, std::nullopt); }

void FlashPickerController::startTopic(const qm::api::FlashTopicDto& topic)
{
    if (!topic.topicId || topic.topicId->isEmpty()) return;
    startWith(*topic.topicId, topic.topicId);
}

void FlashPickerController::startWith(const QString& marker, std::optional<QString> topicId)
{
    if (starting()) return;
    starting.set(marker);
    launch(runStart(std::move(topicId)), QStringLiteral("a flash session"));
}

Job<> FlashPickerController::runStart(std::optional<QString> topicId)
{
    // Nothing below a wait runs once the page has closed: the job ends there.
    try {
        std::optional<QString> sourceMode;
        if (_in.followSourceMode) sourceMode = _in.flash->sourceModeFor(_in.spaceId, _in.courseId);
        const auto session = co_await _in.flash->start(_in.spaceId, _in.courseId, sourceMode, topicId);
        if (session.note && !session.note->isEmpty()) InfoNotice::show(*session.note);
        co_await _in.flash->rememberTopic(_in.spaceId, _in.courseId, topicId);
        if (_in.followSourceMode && !topicId && session.sourceMode)
            co_await _in.flash->rememberSourceMode(_in.spaceId, _in.courseId, *session.sourceMode);
        NavigationService(_in.navigator)
            .toNamed(Routes::flashTakePath(session.testId.value_or(QString()),
                                           session.attemptId.value_or(QString())));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    starting.set(std::nullopt);
}

} // namespace qm
