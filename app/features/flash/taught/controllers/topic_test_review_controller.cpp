#include "app/features/flash/taught/controllers/topic_test_review_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/features/flash/taught/controllers/flash_taught_controller.h"
#include "platform/state/async.h"

#include <stdexcept>

namespace qm {

TopicTestReviewController::TopicTestReviewController(Deps deps)
    : _deps(std::move(deps)),
      spaceId(_deps.spaceId),
      topicTestId(_deps.topicTestId),
      handedTest(_deps.test),
      courseTitle(_deps.courseTitle)
{
    if (!_deps.fetch) throw std::invalid_argument("the topic test review needs its fetch");
}

TopicTestReviewController::~TopicTestReviewController() = default;

void TopicTestReviewController::onInit() { launch(load(), QStringLiteral("load the topic test review")); }

std::optional<qm::api::FlashClassTopicTestDto> TopicTestReviewController::test() const
{
    if (_deps.taught && handedTest) {
        if (auto current = _deps.taught->topicTestFor(handedTest->topicId)) return current;
    }
    return handedTest;
}

bool TopicTestReviewController::canApprove() const
{
    const auto& shown = review();
    if (!shown || shown->canApprove != true || !_deps.taught) return false;
    const auto t = test();
    return t && t->topicTestId && t->topicId;
}

bool TopicTestReviewController::canChangeQuestions() const
{
    const auto& shown = review();
    if (!shown || shown->editable != true || !_deps.taught) return false;
    const auto t = test();
    if (!t || !_deps.taught->statesEnabled || !_deps.taught->hasTestService()) return false;
    return t->testId && t->topicId && t->editable.value_or(false) && t->canEdit.value_or(false);
}

Job<> TopicTestReviewController::load()
{
    const bool shown = review.peek().has_value();
    if (!shown) loading.set(true);
    error.set(std::nullopt);
    try {
        auto fetch = _deps.fetch(spaceId, topicTestId);
        FlashTopicTestReviewDto answer = co_await std::move(fetch);
        review.set(std::move(answer));
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        const QString message = ApiErrorMapper::map(std::current_exception()).message;
        if (!shown)
            error.set(message);
        else if (_deps.noticeError)
            _deps.noticeError(message);
    }
    loading.set(false);
}

Job<> TopicTestReviewController::approve() { return act(approving); }

Job<> TopicTestReviewController::changeQuestions() { return act(changing); }

Job<> TopicTestReviewController::act(QString action)
{
    const bool approve = action == approving;
    const auto t = test();
    if (!t || !_deps.taught || acting.peek()) co_return;
    if (approve ? !canApprove() : !canChangeQuestions()) co_return;
    acting.set(action);
    std::shared_ptr<FlashTaughtController> taught = _deps.taught;
    auto run = approve ? taught->approveFromAbove(*t) : taught->editQuestionsFromAbove(*t);
    std::exception_ptr failure;
    try {
        co_await std::move(run);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    acting.set(std::nullopt);
    if (failure) std::rethrow_exception(failure);
    auto reload = load();
    co_await std::move(reload);
}

} // namespace qm
