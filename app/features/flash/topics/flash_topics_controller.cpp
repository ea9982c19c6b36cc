#include "app/features/flash/topics/flash_topics_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "platform/state/clock.h"

#include <QVariantMap>

namespace qm {

namespace {

constexpr int kTopicsConflictStatus = 409;
const QString kTopicsReady = QStringLiteral("READY");
const QString kTopicsPreparing = QStringLiteral("PREPARING");
const QString kTopicsPassed = QStringLiteral("PASSED");
const QString kTopicsCodeSeparator = QStringLiteral(" · ");

std::vector<qm::api::FlashTopicStateDto> topicsWhere(const std::vector<qm::api::FlashTopicStateDto>& all,
                                                     const std::function<bool(const QString&)>& keep)
{
    std::vector<qm::api::FlashTopicStateDto> kept;
    for (const auto& state : all)
        if (keep(state.state.value_or(QString()))) kept.push_back(state);
    return kept;
}

QString remindersWord(qint64 count)
{
    return count == 1 ? QStringLiteral("1 reminder") : QString::number(count) + QStringLiteral(" reminders");
}

} // namespace

FlashTopicsController::FlashTopicsController(Inputs inputs)
    : ready([this] { return topicsWhere(states(), [](const QString& s) { return s == kTopicsReady; }); }),
      preparing(
          [this] { return topicsWhere(states(), [](const QString& s) { return s == kTopicsPreparing; }); }),
      passed([this] { return topicsWhere(states(), [](const QString& s) { return s == kTopicsPassed; }); }),
      notTaught([this] {
          return topicsWhere(states(), [](const QString& s) {
              return s != kTopicsReady && s != kTopicsPreparing && s != kTopicsPassed;
          });
      }),
      refreshing([this] { return loading() && !states().empty(); }),
      _in(std::move(inputs))
{}

qm::api::Instant FlashTopicsController::now() const
{
    const Clock& clock = _in.clock ? *_in.clock : Clock::instance();
    return qm::api::Instant::fromMillis(clock.nowMs());
}

QString FlashTopicsController::title() const
{
    if (_in.routeTitle) return *_in.routeTitle;
    if (const auto& course = courseTitle()) return *course;
    return QStringLiteral("Topics");
}

std::optional<QString> FlashTopicsController::subjectName() const
{
    std::optional<QString> name = courseTitle();
    if (!name) name = _in.routeTitle;
    if (!name) return std::nullopt;
    const qsizetype at = name->indexOf(kTopicsCodeSeparator);
    if (at >= 0) return name->mid(at + kTopicsCodeSeparator.size());
    return name;
}

qint64 FlashTopicsController::remindersDue() const
{
    const qm::api::Instant at = now();
    qint64 due = 0;
    for (const auto& state : passed())
        if (flash::reminderDue(state, at)) ++due;
    return due;
}

bool FlashTopicsController::anyRecommended() const
{
    return !preparing().empty() || !ready().empty() || remindersDue() >= 1;
}

QString FlashTopicsController::recommendedLine() const
{
    if (recommendedDone()) return QStringLiteral("Done for today. Come back tomorrow for the next one.");
    if (!anyRecommended()) return QStringLiteral("Nothing to revise today. Read ahead with Custom Flash.");
    const qint64 due = remindersDue();
    if (preparing().empty() && ready().empty())
        return (due == 1 ? QStringLiteral("A reminder")
                         : QString::number(due) + QStringLiteral(" reminders")) +
                QStringLiteral(" from topics you passed.");
    QString line = QStringLiteral("Questions from the topics you're preparing");
    if (due != 0) line += QStringLiteral(", with ") + remindersWord(due);
    return line + QStringLiteral(".");
}

void FlashTopicsController::onInit() { load(); }

void FlashTopicsController::load()
{
    if (!_in.statesOn) {
        loading.set(false);
        return;
    }
    launch(runLoad(), QStringLiteral("the topic states"));
}

flashpages::Pages<qm::api::FlashTopicStateDto> FlashTopicsController::pages()
{
    return {loading, error, states, page, totalPages, loadingMore, _run};
}

Job<> FlashTopicsController::runLoad()
{
    return flashpages::loadFirstPage(
        pages(), [this](qint64 at) { return _in.flash->topicStates(_in.spaceId, _in.courseId, at); },
        [this](const auto& answer) {
            statesApply.set(answer.statesApply.value_or(false));
            recommendedDone.set(answer.recommendedDone.value_or(false));
            courseTitle.set(answer.courseTitle);
        });
}

void FlashTopicsController::loadMore()
{
    if (loadingMore() || !hasMore()) return;
    loadingMore.set(true);
    launch(runLoadMore(), QStringLiteral("more topic states"));
}

Job<> FlashTopicsController::runLoadMore()
{
    return flashpages::loadNextPage(
        pages(), [this](qint64 at) { return _in.flash->topicStates(_in.spaceId, _in.courseId, at); });
}

void FlashTopicsController::startRecommended()
{
    if (starting() || recommendedDone()) return;
    starting.set(startingToday);
    launch(runStartRecommended(), QStringLiteral("today's Flash"));
}

Job<> FlashTopicsController::runStartRecommended()
{
    // Nothing below a wait runs once the page has closed: the job ends there.
    std::optional<qm::api::FlashSessionDto> session;
    try {
        session = co_await _in.flash->startRecommended(_in.spaceId, _in.courseId);
        if (const auto message = flash::recommendedStartMessage(*session, subjectName()))
            InfoNotice::show(*message);
        co_await _in.flash->rememberTopic(_in.spaceId, _in.courseId, std::nullopt);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        starting.set(std::nullopt);
        co_return;
    }
    starting.set(std::nullopt);
    const QString path =
        Routes::flashTakePath(session->testId.value_or(QString()), session->attemptId.value_or(QString()));
    const NavigationService navigation(_in.navigator);
    auto shown = navigation.toNamedForResult(path);
    co_await std::move(shown);
    load();
}

void FlashTopicsController::startTopicTest(const qm::api::FlashTopicStateDto& state)
{
    if (!state.topicId || !state.topicTest || !state.topicTest->topicTestId || starting()) return;
    const QString id = *state.topicTest->topicTestId;
    starting.set(id);
    launch(runStartTopicTest(state, id), QStringLiteral("a topic test"));
}

Job<> FlashTopicsController::runStartTopicTest(qm::api::FlashTopicStateDto state, QString topicTestId)
{
    std::optional<qm::api::AttemptDetail> sitting;
    bool conflict = false;
    try {
        sitting = co_await _in.flash->startTopicTest(topicTestId);
        TopicTestOrigin origin{_in.spaceId, _in.courseId, *state.topicId,
                               state.title.value_or(QStringLiteral("This topic")), subjectName()};
        co_await _in.flash->rememberTopicTest(sitting->testId.value_or(QString()), std::move(origin));
    } catch (...) {
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        NoticeService::error(mapped.message);
        // The status of the answer itself: a 409 without a readable body counts too.
        conflict = ApiErrorMapper::httpStatusOf(std::current_exception()) == kTopicsConflictStatus;
        sitting.reset();
    }
    starting.set(std::nullopt);
    if (!sitting) {
        if (conflict) load();
        co_return;
    }
    const QString path =
        Routes::testTakePath(sitting->testId.value_or(QString()), sitting->id.value_or(QString()));
    const NavigationService navigation(_in.navigator);
    auto shown = navigation.toNamedForResult(path);
    co_await std::move(shown);
    load();
}

void FlashTopicsController::openCustom()
{
    QVariantMap arguments{{QStringLiteral("title"), title()}};
    NavigationService(_in.navigator).toNamed(Routes::flashCustomPath(_in.spaceId, _in.courseId), arguments);
}

void FlashTopicsController::openPicker()
{
    QVariantMap arguments{{QStringLiteral("title"), title()}};
    NavigationService(_in.navigator).offNamed(Routes::flashPickPath(_in.spaceId, _in.courseId), arguments);
}

} // namespace qm
