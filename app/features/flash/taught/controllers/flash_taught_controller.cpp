#include "app/features/flash/taught/controllers/flash_taught_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/flash/flash_flag.h"
#include "app/core/flash/flash_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/test_review/curated_test_draft.h"
#include "app/core/test_review/paper_questions.h"
#include "app/core/test_review/test_service.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"

#include <QTimer>
#include <QVariantMap>

#include <algorithm>
#include <stdexcept>

namespace qm {

using qm::api::FlashAllTopicsDto;
using qm::api::FlashClassTopicTestDto;
using qm::api::FlashClassTopicTestsDto;
using qm::api::FlashTaughtMarkDto;
using qm::api::FlashTaughtOutlineDto;
using qm::api::FlashTaughtSubtopicDto;
using qm::api::FlashTaughtTopicDto;
using qm::api::TestDetail;

namespace {

const QString kTaughtMcq = QStringLiteral("MCQ");

// Resolves the wait of a page above when the job that carries it goes, however it ended
// (finished, stopped at close, or dropped unrun). Resolved on the next event-loop turn, never
// from inside the destruction of the job's frame.
class TaughtDone
{
public:
    explicit TaughtDone(std::shared_ptr<detail::Outcome<void>> outcome) : _outcome(std::move(outcome)) {}
    TaughtDone(TaughtDone&& other) noexcept : _outcome(std::move(other._outcome)) {}
    TaughtDone(const TaughtDone&) = delete;
    TaughtDone& operator=(const TaughtDone&) = delete;
    TaughtDone& operator=(TaughtDone&&) = delete;
    ~TaughtDone()
    {
        if (!_outcome) return;
        std::shared_ptr<detail::Outcome<void>> outcome = std::move(_outcome);
        QTimer::singleShot(0, [outcome] { outcome->succeed(std::monostate{}); });
    }

private:
    std::shared_ptr<detail::Outcome<void>> _outcome;
};

Job<> taughtRunThen(Job<> job, [[maybe_unused]] TaughtDone done) { co_await std::move(job); }

QString taughtTopicName(const FlashClassTopicTestDto& test)
{
    const QString name = test.title.value_or(QString());
    return name.isEmpty() ? QStringLiteral("This topic") : name;
}

} // namespace

// --- Wiring -------------------------------------------------------------------------------------

FlashTaughtController::Calls FlashTaughtController::Calls::over(std::shared_ptr<FlashService> flash,
                                                                std::shared_ptr<TestService> tests)
{
    if (!flash) throw std::invalid_argument("the taught-topics page needs the flash service");
    Calls calls;
    calls.outline = [flash](QString space, qint64 page) {
        return flash->taughtOutline(std::move(space), page);
    };
    calls.tick = [flash](QString space, QString type, QString id) {
        return flash->tickTaught(std::move(space), std::move(type), std::move(id));
    };
    calls.untick = [flash](QString space, QString type, QString id) {
        return flash->untickTaught(std::move(space), std::move(type), std::move(id));
    };
    calls.clear = [flash](QString space) { return flash->clearTaught(std::move(space)); };
    calls.allTopics = [flash](QString space, bool on) { return flash->setAllTopics(std::move(space), on); };
    calls.topicTests = [flash](QString space, qint64 page) {
        return flash->classTopicTests(std::move(space), page);
    };
    calls.redraw = [flash](QString space, QString id) {
        return flash->redrawTopicTest(std::move(space), std::move(id));
    };
    calls.approve = [flash](QString space, QString id) {
        return flash->approveTopicTest(std::move(space), std::move(id));
    };
    if (tests) calls.getTest = [tests](QString testId) { return tests->getTest(std::move(testId)); };
    return calls;
}

FlashTaughtController::Deps FlashTaughtController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                      QString spaceId,
                                                                      std::optional<QString> title,
                                                                      Navigator* navigator)
{
    Deps deps;
    deps.spaceId = std::move(spaceId);
    deps.title = std::move(title);
    deps.calls = Calls::over(registry.find<FlashService>(), registry.findOrNull<TestService>());
    deps.statesEnabled = flash::flashTopicStatesEnabled(&registry);
    deps.reviewEnabled = flash::topicTestReviewEnabled(&registry);
    const NavigationService navigation(navigator);
    deps.toNamed = [navigation](const QString& route, const QVariant& arguments) {
        navigation.toNamed(route, arguments);
    };
    deps.toNamedForResult = [navigation](QString route, QVariant arguments) {
        return navigation.toNamedForResult(std::move(route), std::move(arguments));
    };
    deps.noticeSuccess = [](const QString& message) { NoticeService::success(message); };
    deps.noticeError = [](const QString& message) { NoticeService::error(message); };
    return deps;
}

FlashTaughtController::FlashTaughtController(Deps deps)
    : _deps(std::move(deps)),
      spaceId(_deps.spaceId),
      title(_deps.title),
      statesEnabled(_deps.statesEnabled),
      reviewEnabled(_deps.reviewEnabled)
{
    const Calls& c = _deps.calls;
    if (!c.outline || !c.tick || !c.untick || !c.clear || !c.allTopics || !c.topicTests || !c.redraw ||
        !c.approve)
        throw std::invalid_argument("the taught-topics page needs every flash call");
}

FlashTaughtController::~FlashTaughtController() = default;

void FlashTaughtController::onInit() { launch(load(), QStringLiteral("load the taught topics")); }

void FlashTaughtController::notifySuccess(const QString& message) const
{
    if (_deps.noticeSuccess) _deps.noticeSuccess(message);
}

void FlashTaughtController::notifyError(std::exception_ptr failure) const
{
    if (_deps.noticeError) _deps.noticeError(ApiErrorMapper::map(std::move(failure)).message);
}

// --- Derived ------------------------------------------------------------------------------------

std::optional<qint64> FlashTaughtController::tickedTopicCount() const
{
    if (page() + 1 < totalPages()) return std::nullopt;
    qint64 count = 0;
    for (const auto& topic : topics()) {
        bool ticked = topic.taught.value_or(false);
        if (!ticked && topic.subtopics) {
            ticked = std::any_of(topic.subtopics->begin(), topic.subtopics->end(),
                                 [](const FlashTaughtSubtopicDto& s) { return s.taught.value_or(false); });
        }
        if (ticked) ++count;
    }
    return count;
}

std::optional<qm::api::Instant> FlashTaughtController::firstOpens() const
{
    std::optional<qm::api::Instant> first;
    for (const auto& test : topicTests()) {
        if (test.checkStatus != held || !test.opensAt) continue;
        if (!first || test.opensAt->micros < first->micros) first = test.opensAt;
    }
    return first;
}

bool FlashTaughtController::mayCheck() const
{
    const auto& tests = topicTests();
    return std::any_of(tests.begin(), tests.end(),
                       [](const FlashClassTopicTestDto& t) { return t.canEdit.value_or(false); });
}

bool FlashTaughtController::busyWithTopicTests() const
{
    return redrawingId().has_value() || editingTestId().has_value() || approvingId().has_value();
}

std::optional<FlashClassTopicTestDto>
FlashTaughtController::topicTestFor(const std::optional<QString>& topicId) const
{
    if (!topicId) return std::nullopt;
    const auto& tests = topicTests();
    const auto found = tests.constFind(*topicId);
    if (found == tests.constEnd()) return std::nullopt;
    return *found;
}

bool FlashTaughtController::untickNeedsConfirm(const FlashTaughtTopicDto& topic) const
{
    if (!statesEnabled) return false;
    const auto test = topicTestFor(topic.topicId);
    return test && test->topicTestId.has_value();
}

bool FlashTaughtController::canOpenReview(const FlashClassTopicTestDto& test) const
{
    return reviewEnabled && statesEnabled && test.canReview.value_or(false) && test.topicTestId &&
           test.topicId;
}

bool FlashTaughtController::canEditQuestions(const FlashClassTopicTestDto& test) const
{
    return statesEnabled && hasTestService() && test.testId && test.topicId &&
           test.editable.value_or(false) && test.canEdit.value_or(false);
}

// --- Loading ------------------------------------------------------------------------------------

void FlashTaughtController::applyOutline(const FlashTaughtOutlineDto& outline)
{
    page.set(0);
    totalPages.set(outline.totalPages.value_or(1));
    topics.set(outline.items.value_or(std::vector<FlashTaughtTopicDto>{}));
    anyTicked.set(outline.anyTicked.value_or(false));
    planActive.set(outline.planActive.value_or(false));
    taughtOnly.set(outline.taughtOnly.value_or(false));
    allTopics.set(outline.allTopics.value_or(false));
    allTopicsBy.set(outline.allTopicsBy);
    allTopicsAt.set(outline.allTopicsAt);
}

Job<> FlashTaughtController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    // The class topic tests are read beside the outline (a job runs only once launched).
    std::optional<QCoro::Task<>> tests;
    if (statesEnabled) tests.emplace(runForCaller(loadTopicTests()));
    try {
        auto fetch = _deps.calls.outline(spaceId, 0);
        const FlashTaughtOutlineDto outline = co_await std::move(fetch);
        applyOutline(outline);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (tests) co_await std::move(*tests);
    loading.set(false);
}

Job<> FlashTaughtController::loadTopicTests()
{
    if (!statesEnabled) co_return;
    const quint64 run = ++_topicTestRun;
    ++_topicTestReadsRunning;
    QMap<QString, FlashClassTopicTestDto> map;
    bool apply = false;
    qint64 readHeld = 0;
    bool readStates = false, readTutor = true;
    try {
        qint64 pageCount = 1;
        for (qint64 index = 0; index < pageCount && index < topicTestPageLimit; ++index) {
            auto fetch = _deps.calls.topicTests(spaceId, index);
            const FlashClassTopicTestsDto answer = co_await std::move(fetch);
            readStates = answer.statesApply.value_or(false);
            readHeld = answer.heldCount.value_or(0);
            readTutor = answer.hasTutor.value_or(true);
            if (answer.items) {
                for (const auto& item : *answer.items)
                    if (item.topicId) map.insert(*item.topicId, item);
            }
            pageCount = answer.totalPages.value_or(1);
        }
        apply = true;
    } catch (const Cancelled&) {
        --_topicTestReadsRunning;
        throw;
    } catch (...) {
        // Quiet: the page keeps what it showed.
    }
    --_topicTestReadsRunning;
    // Only the read started last applies, and none started before an approve or redraw answer.
    if (!apply || run != _topicTestRun || run <= _topicTestApplied) co_return;
    _topicTestApplied = run;
    statesApply.set(readStates);
    heldCount.set(std::max<qint64>(0, readHeld));
    hasTutor.set(readTutor);
    topicTests.set(std::move(map));
}

Job<> FlashTaughtController::loadMore()
{
    if (loadingMore.peek() || page.peek() + 1 >= totalPages.peek()) co_return;
    loadingMore.set(true);
    try {
        auto fetch = _deps.calls.outline(spaceId, page.peek() + 1);
        const FlashTaughtOutlineDto more = co_await std::move(fetch);
        std::vector<FlashTaughtTopicDto> list = topics.peek();
        if (more.items) list.insert(list.end(), more.items->begin(), more.items->end());
        topics.set(std::move(list));
        page.set(page.peek() + 1);
        if (more.totalPages) totalPages.set(*more.totalPages);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        notifyError(std::current_exception());
    }
    loadingMore.set(false);
}

// --- Ticks --------------------------------------------------------------------------------------

Job<std::optional<FlashTaughtMarkDto>> FlashTaughtController::save(QString nodeType, QString nodeId,
                                                                   bool taught)
{
    if (savingId.peek()) co_return std::nullopt;
    savingId.set(nodeId);
    std::optional<FlashTaughtMarkDto> result;
    try {
        auto send = taught ? _deps.calls.tick(spaceId, nodeType, nodeId)
                           : _deps.calls.untick(spaceId, nodeType, nodeId);
        FlashTaughtMarkDto mark = co_await std::move(send);
        if (mark.anyTicked) anyTicked.set(*mark.anyTicked);
        result = std::move(mark);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        notifyError(std::current_exception());
    }
    savingId.set(std::nullopt);
    co_return result;
}

void FlashTaughtController::replaceTopic(const FlashTaughtTopicDto& copy)
{
    std::vector<FlashTaughtTopicDto> list = topics.peek();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const FlashTaughtTopicDto& t) { return t.topicId == copy.topicId; });
    if (found == list.end()) return;
    *found = copy;
    topics.set(std::move(list));
}

Job<> FlashTaughtController::setTopic(FlashTaughtTopicDto topic, bool taught)
{
    if (!topic.topicId) co_return;
    auto saving = save(moduleNode, *topic.topicId, taught);
    const std::optional<FlashTaughtMarkDto> mark = co_await std::move(saving);
    if (!mark) co_return;
    if (statesEnabled) {
        if (taught) {
            const QString name =
                topic.title.value_or(QString()).isEmpty() ? QStringLiteral("Topic") : *topic.title;
            notifySuccess(name + QStringLiteral(" ticked. Its topic test is being drawn."));
        }
        launch(loadTopicTests(), QStringLiteral("reload the class topic tests"));
    }
    FlashTaughtTopicDto copy = topic;
    copy.taught = mark->taught;
    copy.tickedBy = mark->tickedBy;
    copy.tickedAt = mark->tickedAt;
    // A whole-topic tick takes the place of its subtopic ticks; an untick leaves them as they are.
    if (taught && copy.subtopics) {
        for (auto& subtopic : *copy.subtopics) {
            subtopic.taught = false;
            subtopic.tickedBy.reset();
            subtopic.tickedAt.reset();
        }
    }
    replaceTopic(copy);
}

Job<> FlashTaughtController::setSubtopic(FlashTaughtTopicDto topic, FlashTaughtSubtopicDto subtopic,
                                         bool taught)
{
    if (!subtopic.subtopicId) co_return;
    auto saving = save(subtopicNode, *subtopic.subtopicId, taught);
    const std::optional<FlashTaughtMarkDto> mark = co_await std::move(saving);
    if (!mark) co_return;
    if (statesEnabled) launch(loadTopicTests(), QStringLiteral("reload the class topic tests"));
    FlashTaughtTopicDto copy = topic;
    if (copy.subtopics) {
        for (auto& entry : *copy.subtopics) {
            if (entry.subtopicId != subtopic.subtopicId) continue;
            entry.taught = mark->taught;
            entry.tickedBy = mark->tickedBy;
            entry.tickedAt = mark->tickedAt;
        }
    }
    replaceTopic(copy);
}

Job<> FlashTaughtController::clearAll()
{
    if (savingId.peek()) co_return;
    savingId.set(clearingAll);
    bool cleared = false;
    try {
        auto send = _deps.calls.clear(spaceId);
        co_await std::move(send);
        cleared = true;
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        notifyError(std::current_exception());
    }
    if (cleared) {
        notifySuccess(QStringLiteral("All topics are open again."));
        auto reload = load();
        co_await std::move(reload);
    }
    savingId.set(std::nullopt);
}

Job<> FlashTaughtController::setAllTopics(bool on)
{
    if (savingId.peek() || !taughtOnly.peek()) co_return;
    savingId.set(switchingAllTopics);
    try {
        auto send = _deps.calls.allTopics(spaceId, on);
        const FlashAllTopicsDto answer = co_await std::move(send);
        allTopics.set(answer.allTopics.value_or(on));
        allTopicsBy.set(answer.switchedBy);
        allTopicsAt.set(answer.switchedAt);
        if (answer.anyTicked) anyTicked.set(*answer.anyTicked);
        notifySuccess(allTopics.peek() ? QStringLiteral("All topics are open.")
                                       : QStringLiteral("Only ticked topics are open now."));
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        notifyError(std::current_exception());
    }
    savingId.set(std::nullopt);
}

// --- Class topic tests --------------------------------------------------------------------------

void FlashTaughtController::putTopicTest(const QString& topicId, const FlashClassTopicTestDto& test)
{
    // Reads started before this answer hold an older copy: they must not apply.
    _topicTestApplied = _topicTestRun;
    auto map = topicTests.peek();
    map.insert(topicId, test);
    topicTests.set(std::move(map));
    // One was under way: read again, so the rest of the page still catches up.
    if (_topicTestReadsRunning > 0) launch(loadTopicTests(), QStringLiteral("reload the class topic tests"));
}

Job<> FlashTaughtController::redraw(FlashClassTopicTestDto test)
{
    if (!test.topicTestId || !test.topicId || busyWithTopicTests()) co_return;
    redrawingId.set(test.topicTestId);
    bool failed = false;
    try {
        auto send = _deps.calls.redraw(spaceId, *test.topicTestId);
        const FlashClassTopicTestDto fresh = co_await std::move(send);
        putTopicTest(*test.topicId, fresh);
        notifySuccess(fresh.questionCount
                      ? QStringLiteral("A fresh paper is drawn: %1 questions.").arg(*fresh.questionCount)
                      : QStringLiteral("A fresh paper is drawn."));
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        notifyError(std::current_exception());
        failed = true;
    }
    if (failed) {
        auto reload = loadTopicTests();
        co_await std::move(reload);
    }
    redrawingId.set(std::nullopt);
}

Job<> FlashTaughtController::approve(FlashClassTopicTestDto test)
{
    if (!test.topicTestId || !test.topicId || busyWithTopicTests()) co_return;
    approvingId.set(test.topicTestId);
    try {
        auto send = _deps.calls.approve(spaceId, *test.topicTestId);
        const FlashClassTopicTestDto answer = co_await std::move(send);
        // The copy held now, not the one the press was made with: a reload may have come between.
        const auto before = topicTestFor(test.topicId);
        const bool wasHeld = (before ? before->checkStatus : test.checkStatus) == held;
        const bool nowHeld = answer.checkStatus == held;
        putTopicTest(*test.topicId, answer);
        if (wasHeld && !nowHeld) heldCount.set(std::max<qint64>(0, heldCount.peek() - 1));
        const QString name = taughtTopicName(test);
        notifySuccess(answer.checkStatus == approved && wasHeld
                      ? name + QStringLiteral("'s topic test is open to students now.")
                      : name + QStringLiteral("'s topic test is already open to students."));
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        notifyError(std::current_exception());
    }
    approvingId.set(std::nullopt);
}

Job<> FlashTaughtController::editQuestions(FlashClassTopicTestDto test)
{
    if (!canEditQuestions(test) || busyWithTopicTests()) co_return;
    editingTestId.set(test.testId);
    std::optional<TestDetail> detail;
    try {
        auto fetch = _deps.calls.getTest(*test.testId);
        detail = co_await std::move(fetch);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        editingTestId.set(std::nullopt);
        notifyError(std::current_exception());
    }
    if (!detail) {
        auto reload = loadTopicTests();
        co_await std::move(reload);
        co_return;
    }
    editingTestId.set(std::nullopt);

    const QString topicName =
        test.title.value_or(QString()).isEmpty() ? QStringLiteral("Topic") : *test.title;
    CuratedTestDraft draft;
    draft.spaceId = detail->spaceId.value_or(spaceId);
    draft.scopeType = moduleNode;
    draft.scopeId = test.topicId;
    draft.scopeLabel = topicName;
    const QString ownTitle = detail->title.value_or(QString());
    draft.title = ownTitle.isEmpty() ? topicName + QStringLiteral(" topic test") : ownTitle;
    draft.questionTypes = {kTaughtMcq};
    draft.count = 1;
    draft.daily = false;
    draft.revealAnswers = true;
    draft.testId = test.testId;
    draft.chosen = paperQuestions(*detail);
    if (!_deps.toNamedForResult) co_return;
    auto shown = _deps.toNamedForResult(Routes::chooseTestQuestions, QVariant::fromValue(draft));
    const std::optional<QVariant> result = co_await std::move(shown);
    if (result && result->metaType() == QMetaType::fromType<TestDetail>()) {
        const TestDetail saved = result->value<TestDetail>();
        std::optional<qint64> count;
        if (saved.questions && !saved.questions->empty())
            count = qint64(saved.questions->size());
        else
            count = saved.questionCount;
        notifySuccess(count ? QStringLiteral("The topic test is saved: %1 questions.").arg(*count)
                            : QStringLiteral("The topic test is saved."));
    }
    auto reload = loadTopicTests();
    co_await std::move(reload);
}

Job<> FlashTaughtController::openReview(FlashClassTopicTestDto test)
{
    if (!canOpenReview(test) || busyWithTopicTests()) co_return;
    if (!_deps.toNamedForResult) co_return;
    QVariantMap arguments{{testArgument, QVariant::fromValue(test)}};
    if (title) arguments.insert(courseTitleArgument, *title);
    auto shown = _deps.toNamedForResult(Routes::topicTestReviewPath(spaceId, *test.topicTestId), arguments);
    co_await std::move(shown);
    auto reload = loadTopicTests();
    co_await std::move(reload);
}

void FlashTaughtController::openResults(const FlashClassTopicTestDto& test)
{
    if (!test.testId || !_deps.toNamed) return;
    QString path = Routes::classTestResults;
    path.replace(QStringLiteral(":testId"), *test.testId);
    const QString name = test.title.value_or(QString()).isEmpty() ? QStringLiteral("Topic") : *test.title;
    QVariantMap arguments{{QStringLiteral("title"), QString(name + QStringLiteral(" topic test"))}};
    if (title) arguments.insert(QStringLiteral("spaceLabel"), *title);
    _deps.toNamed(path, arguments);
}

// --- For the page above -------------------------------------------------------------------------

QCoro::Task<> FlashTaughtController::runForCaller(Job<> job)
{
    auto outcome = std::make_shared<detail::Outcome<void>>();
    launch(taughtRunThen(std::move(job), TaughtDone(outcome)), QStringLiteral("a topic test action"));
    return detail::awaitOutcome<void, false>(outcome);
}

QCoro::Task<> FlashTaughtController::approveFromAbove(FlashClassTopicTestDto test)
{
    return runForCaller(approve(std::move(test)));
}

QCoro::Task<> FlashTaughtController::editQuestionsFromAbove(FlashClassTopicTestDto test)
{
    return runForCaller(editQuestions(std::move(test)));
}

} // namespace qm
