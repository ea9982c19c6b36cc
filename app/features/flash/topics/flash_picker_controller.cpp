#include "app/features/flash/topics/flash_picker_controller.h"

#include "app/core/services/api_error_mapper.h"
#include "app/core/services/navigation_service.h"
#include "app/core/services/notice_service.h"
#include "app/routes/app_routes.h"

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

Job<> FlashPickerController::runLoad()
{
    loading.set(true);
    error.set(std::nullopt);
    const quint64 run = ++_run;
    try {
        const auto answer = co_await _in.flash->topics(_in.spaceId, _in.courseId, 0);
        if (run != _run) co_return;
        topics.set(answer.items.value_or(std::vector<qm::api::FlashTopicDto>{}));
        wholeCourseQuestions.set(answer.wholeCourseQuestions.value_or(0));
        restricted.set(answer.restricted.value_or(false));
        page.set(0);
        totalPages.set(answer.totalPages.value_or(1));
    } catch (...) {
        if (run != _run) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void FlashPickerController::loadMore()
{
    if (loadingMore() || !hasMore()) return;
    loadingMore.set(true);
    launch(runLoadMore(), QStringLiteral("more flash picker topics"));
}

Job<> FlashPickerController::runLoadMore()
{
    const quint64 run = _run;
    try {
        const auto answer = co_await _in.flash->topics(_in.spaceId, _in.courseId, page() + 1);
        if (run != _run) { // read afresh meanwhile: this page belongs to the old list
            loadingMore.set(false);
            co_return;
        }
        topics.update([&answer](std::vector<qm::api::FlashTopicDto>& list) {
            if (answer.items) list.insert(list.end(), answer.items->begin(), answer.items->end());
        });
        page.set(page() + 1);
        if (answer.totalPages) totalPages.set(*answer.totalPages);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    loadingMore.set(false);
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
