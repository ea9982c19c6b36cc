#include "app/features/result/controllers/test_result_controller.h"

#include "app/core/attempts/attempt_service.h"
#include "app/core/attempts/dispute_service.h"
#include "app/core/attempts/player_types.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/common/notice_service.h"
#include "app/core/flash/flash_flag.h"
#include "app/core/flash/flash_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/platform/clipboard_adapter.h"
#include "app/core/platform/share_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/preferences/vasker_preference_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcTestResult, "qm.result")

namespace qm {

namespace {

constexpr int kResultRetryWithoutTopicStatus = 422;

bool resultIsOpenDispute(const qm::api::FlagSummary& flag)
{
    return flag.status == qm::api::FlagSummaryStatusEnum::OPEN ||
           flag.status == qm::api::FlagSummaryStatusEnum::ESCALATED;
}

QString resultNonEmptyOr(const std::optional<QString>& text, const QString& fallback)
{
    return text && !text->isEmpty() ? *text : fallback;
}

// The chat engine takes every part as text; an empty one is one the request leaves out.
QCoro::Task<> resultShareThroughEngine(std::shared_ptr<ChatEngine> engine, QString attemptId,
                                       QString questionId, std::optional<QString> spaceId,
                                       std::optional<QString> channelId, std::optional<QString> note)
{
    if (!engine) throw ChatStateError(TestResultController::noChatMessage);
    auto send = engine->shareQuestion(attemptId, channelId.value_or(QString()), note.value_or(QString()),
                                      questionId, spaceId.value_or(QString()));
    co_await std::move(send);
}

} // namespace

QString resultFailureMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ServiceStateError& error) {
        return error.message();
    } catch (const ChatStateError& error) {
        return error.sentence();
    } catch (...) {
        return ApiErrorMapper::map(std::current_exception()).message;
    }
}

// --- Deps

TestResultController::Deps TestResultController::Deps::fromRoute(const RouteContext& route, bool mascot)
{
    ServiceRegistry* registry = &route.services();
    Deps deps;
    deps.attemptId = route.param(QStringLiteral("attemptId"));
    if (route.hasParam(QStringLiteral("testId")) && !route.param(QStringLiteral("testId")).isEmpty())
        deps.testId = route.param(QStringLiteral("testId"));
    deps.attempts = registry->find<AttemptService>();
    deps.bank = registry->find<QuestionBankService>();
    deps.disputes = registry->find<DisputeService>();
    deps.groups = registry->find<GroupsService>();
    deps.flash = registry->findOrNull<FlashService>();
    if (const auto chat = registry->findOrNull<ChatEngine>()) {
        std::weak_ptr<ChatEngine> weak = chat;
        deps.chat.targets = [weak](QString attemptId,
                                   QString questionId) -> QCoro::Task<qm::api::ShareTargetsDto> {
            const auto engine = weak.lock();
            if (!engine) throw ChatStateError(noChatMessage);
            return engine->questionShareTargets(std::move(attemptId), std::move(questionId));
        };
        deps.chat.share = [weak](QString attemptId, QString questionId, std::optional<QString> spaceId,
                                 std::optional<QString> channelId,
                                 std::optional<QString> note) -> QCoro::Task<> {
            return resultShareThroughEngine(weak.lock(), std::move(attemptId), std::move(questionId),
                                            std::move(spaceId), std::move(channelId), std::move(note));
        };
        deps.chat.passPolicy = [registry] { return qm::passChatPolicy(registry); };
    }
    if (mascot) {
        deps.reactions = std::make_shared<VaskerReactions>();
        deps.vaskerPrefs = registry->findOrNull<VaskerPreferenceService>();
    }
    deps.share = registry->findOrNull<ShareService>();
    if (!deps.share) deps.share = std::make_shared<ShareService>();
    deps.clipboard = registry->findOrNull<ClipboardAdapter>();
    if (!deps.clipboard) deps.clipboard = std::make_shared<ClipboardAdapter>();
    deps.chatShareQuestion = FeatureSwitch(chatShareQuestionEnabled, registry);
    deps.disputeOptionRuling = FeatureSwitch(disputeOptionRulingEnabled, registry);
    deps.tutorFirstDisputes = FeatureSwitch(tutorFirstDisputesEnabled, registry);
    deps.flashTopicStates = FeatureSwitch(flash::flashTopicStatesEnabled, registry);
    deps.dailyFlash = FeatureSwitch(flash::dailyFlashEnabled, registry);
    deps.navigation = NavigationService(route.navigator);
    deps.clock = &route.clock();
    return deps;
}

// --- Life

TestResultController::TestResultController(Deps deps) : _deps(std::move(deps)) {}

TestResultController::~TestResultController() = default;

void TestResultController::onInit() { launch(load(), lcTestResult(), QStringLiteral("load the result")); }

Clock& TestResultController::clock() const { return _deps.clock ? *_deps.clock : Clock::instance(); }

// --- Loading

Job<> TestResultController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _deps.attempts->getResult(_deps.attemptId);
        const AttemptResult answer = co_await std::move(read);
        // The statuses first: the page is made when the result arrives.
        vettingStatuses.set(answer.vettingStatusByQuestion);
        result.set(answer.score);
        loadAllDisputes();
        if (isFlash() && _deps.flash) {
            detach(_deps.flash->refreshSummary(), lcTestResult(),
                   QStringLiteral("refresh the Flash summary"));
            if (_deps.dailyFlash)
                detach(_deps.flash->refreshToday(), lcTestResult(), QStringLiteral("refresh today's Flash"));
        }
        if (const auto origin = topicTestOrigin()) {
            auto outcome = loadTopicOutcome(*origin, answer.score);
            co_await std::move(outcome);
        }
        vaskerReacts();
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

// --- Display order

std::vector<qm::api::AnswerResultDto> TestResultController::orderedAnswers() const
{
    const auto& score = result.value();
    if (!score || !score->answers) return {};
    std::vector<qm::api::AnswerResultDto> answers = *score->answers;
    const bool allPlaced =
        std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a.position; });
    if (answers.empty() || !allPlaced) return answers;
    std::stable_sort(answers.begin(), answers.end(),
                     [](const auto& a, const auto& b) { return *a.position < *b.position; });
    return answers;
}

bool TestResultController::numbered() const
{
    const auto& score = result.value();
    if (!score || !score->answers || score->answers->empty()) return false;
    return std::all_of(score->answers->begin(), score->answers->end(),
                       [](const auto& a) { return a.position; });
}

std::optional<std::pair<qint64, qint64>> TestResultController::passageNumbers(const QString& stimulusId) const
{
    if (!numbered()) return std::nullopt;
    std::optional<std::pair<qint64, qint64>> range;
    for (const auto& answer : *result.value()->answers) {
        if (answer.stimulusId != stimulusId) continue;
        const qint64 at = *answer.position;
        if (!range)
            range = std::make_pair(at, at);
        else
            range = std::make_pair(std::min(range->first, at), std::max(range->second, at));
    }
    return range;
}

// --- Counting

qint64 TestResultController::numberRight(const qm::api::ScoreDto& score)
{
    if (score.reviewAvailable == false) return score.pointsAwarded.value_or(0);
    if (!score.answers) return 0;
    return std::count_if(score.answers->begin(), score.answers->end(),
                         [](const auto& answer) { return answer.isCorrect == true; });
}

std::optional<qint64> TestResultController::roundedPercent(const qm::api::ScoreDto& score)
{
    if (!score.percentage) return std::nullopt;
    return qint64(std::round(*score.percentage));
}

// --- Flash and topic tests

std::optional<qm::api::FlashOrigin> TestResultController::flashOrigin() const
{
    if (!_deps.flash) return std::nullopt;
    const auto& score = result.value();
    if (!score) return std::nullopt;
    return score->flash;
}

std::optional<TopicTestOrigin> TestResultController::topicTestOrigin() const
{
    if (!_deps.flashTopicStates || !_deps.testId || !_deps.flash) return std::nullopt;
    return _deps.flash->topicTestFor(*_deps.testId);
}

std::optional<qm::api::FlashSummaryDto> TestResultController::flashSummary() const
{
    if (!_deps.flash) return std::nullopt;
    return _deps.flash->summary.value();
}

std::optional<VaskerReaction> TestResultController::vaskerReaction() const
{
    if (!_deps.reactions || !isFlash()) return std::nullopt;
    return _deps.reactions->reaction.value();
}

bool TestResultController::vaskerHidden() const
{
    return _deps.vaskerPrefs && _deps.vaskerPrefs->hidden().value();
}

Job<> TestResultController::loadTopicOutcome(TopicTestOrigin origin, qm::api::ScoreDto score)
{
    std::optional<qm::api::FlashTopicStateDto> state;
    if (_deps.flash) {
        try {
            auto read = _deps.flash->topicState(origin.spaceId, origin.courseId, origin.topicId);
            state = co_await std::move(read);
        } catch (...) {
            state = std::nullopt; // no state known: the outcome says so
        }
    }
    const qm::api::Instant now = qm::api::Instant::fromQDateTime(clock().now());
    topicOutcome.set(flash::topicTestOutcome(now, score.percentage, score.scoredAt, origin.subjectName, state,
                                             origin.topicName));
}

void TestResultController::vaskerReacts()
{
    const auto& score = result.peek();
    if (!_deps.reactions || !score || !isFlash()) return;
    const qint64 total = score->gradedCount.value_or(0);
    qint64 right = 0;
    if (score->reviewAvailable == false || !score->answers || score->answers->empty())
        right = std::min(score->pointsAwarded.value_or(0), total);
    else
        right = std::count_if(score->answers->begin(), score->answers->end(),
                              [](const auto& answer) { return answer.isCorrect == true; });
    _deps.reactions->sessionEnded(int(right), int(total));
}

// --- Navigation

void TestResultController::back()
{
    if (const auto origin = topicTestOrigin()) {
        backToTopics(origin);
        return;
    }
    if (isFlash()) {
        _deps.navigation.toRoot(flashHome);
        return;
    }
    backToTests();
}

void TestResultController::backToTests() { _deps.navigation.toRoot(myTests); }

void TestResultController::backToTopics(std::optional<TopicTestOrigin> origin)
{
    if (!origin) origin = topicTestOrigin();
    if (!origin) {
        backToTests();
        return;
    }
    _deps.navigation.backOr(Routes::flashTopicsPath(origin->spaceId, origin->courseId));
}

Job<> TestResultController::anotherFlash()
{
    const auto origin = flashOrigin();
    if (!origin || startingAnother.peek()) co_return;
    startingAnother.set(true);
    try {
        auto start = startAnother(*origin);
        const qm::api::FlashSessionDto session = co_await std::move(start);
        const QString note = session.note.value_or(QString()).trimmed();
        if (!note.isEmpty()) notifyInfo(note);
        _deps.navigation.offNamed(
            Routes::flashTakePath(session.testId.value_or(QString()), session.attemptId.value_or(QString())));
    } catch (...) {
        notifyError(ApiErrorMapper::map(std::current_exception()).message);
    }
    startingAnother.set(false);
}

Job<qm::api::FlashSessionDto> TestResultController::startAnother(qm::api::FlashOrigin origin)
{
    const auto flash = _deps.flash;
    if (!origin.spaceId || !origin.courseId) {
        auto start = flash->start(origin.spaceId.value_or(QString()), origin.courseId.value_or(QString()));
        co_return co_await std::move(start);
    }
    const QString space = *origin.spaceId;
    const QString course = *origin.courseId;
    const std::optional<QString> topic = flash->topicFor(space, course);
    const QString mode = flash->sourceModeFor(space, course);
    if (!topic) {
        auto start = flash->start(space, course, mode);
        co_return co_await std::move(start);
    }
    std::exception_ptr refused;
    try {
        auto start = flash->start(space, course, mode, topic);
        co_return co_await std::move(start);
    } catch (...) {
        refused = std::current_exception();
    }
    // The remembered topic no longer fits the course (422): forget it and start without it.
    if (ApiErrorMapper::httpStatusOf(refused) != kResultRetryWithoutTopicStatus)
        std::rethrow_exception(refused);
    auto forget = flash->rememberTopic(space, course, std::nullopt);
    co_await std::move(forget);
    auto again = flash->start(space, course, mode);
    co_return co_await std::move(again);
}

// --- Disputes

void TestResultController::loadAllDisputes()
{
    const auto& score = result.peek();
    if (!score || !score->answers) return;
    QSet<QString> seen;
    for (const auto& answer : *score->answers) {
        if (!answer.questionId || seen.contains(*answer.questionId)) continue;
        seen.insert(*answer.questionId);
        launch(loadDisputes(*answer.questionId), lcTestResult(), QStringLiteral("load disputes"));
    }
}

Job<> TestResultController::loadDisputes(QString questionId)
{
    // Only the newest load of a question applies: one still on its way when a dispute is filed or
    // voted on would otherwise land after the reload and take the new dispute off the list.
    const quint64 ticket = ++_disputeLoads[questionId];
    std::vector<qm::api::FlagSummary> open;
    try {
        auto list = _deps.disputes->listForQuestion(questionId);
        const auto page = co_await std::move(list);
        for (const auto& flag : page.items)
            if (resultIsOpenDispute(flag)) open.push_back(flag);
    } catch (...) {
        co_return; // the question keeps what it showed
    }
    if (_disputeLoads.value(questionId) != ticket) co_return;
    auto disputes = openDisputes.peek();
    if (open.empty())
        disputes.remove(questionId);
    else
        disputes.insert(questionId, std::move(open));
    openDisputes.set(std::move(disputes));
}

std::optional<std::vector<DisputeOption>>
TestResultController::disputeOptionsOf(const qm::api::AnswerResultDto& answer) const
{
    if (!_deps.disputeOptionRuling || !answer.options) return std::nullopt;
    std::vector<DisputeOption> options;
    int index = 0;
    for (const auto& option : *answer.options) {
        const int at = index++;
        if (!option.id) continue;
        QString letter = option.label.value_or(QString()).trimmed();
        if (letter.isEmpty()) letter = optionLetter(std::nullopt, at);
        options.push_back({*option.id, letter});
    }
    if (options.empty()) return std::nullopt;
    return options;
}

std::optional<QString> TestResultController::chosenLetterOf(const qm::api::AnswerResultDto& answer) const
{
    if (!answer.selectedOptionId) return std::nullopt;
    const auto options = disputeOptionsOf(answer);
    if (!options) return std::nullopt;
    for (const auto& option : *options)
        if (option.id == *answer.selectedOptionId) return option.letter;
    return std::nullopt;
}

Job<std::optional<QString>> TestResultController::dispute(QString questionId, QString reasonCode,
                                                          std::optional<QString> comment,
                                                          std::optional<QString> proposedOptionId,
                                                          bool proposedNone)
{
    if (!_deps.disputeOptionRuling) {
        proposedOptionId.reset();
        proposedNone = false;
    }
    try {
        auto flag = _deps.bank->flagQuestion(questionId, comment, reasonCode, proposedNone, proposedOptionId);
        co_await std::move(flag);
    } catch (...) {
        co_return resultFailureMessage(std::current_exception());
    }
    auto reload = loadDisputes(questionId);
    co_await std::move(reload);
    co_return std::nullopt;
}

Job<std::optional<QString>> TestResultController::voteOnDispute(QString questionId,
                                                                qm::api::FlagSummary summary, bool agree)
{
    if (!summary.id) co_return noVoteMessage;
    try {
        auto vote = _deps.disputes->vote(questionId, *summary.id, agree);
        co_await std::move(vote);
    } catch (...) {
        co_return resultFailureMessage(std::current_exception());
    }
    auto reload = loadDisputes(questionId);
    co_await std::move(reload);
    co_return std::nullopt;
}

// --- Sharing

Job<> TestResultController::loadShareContext()
{
    if (shareContext.peek() || shareContextLoading.peek()) co_return;
    shareContextLoading.set(true);
    try {
        auto read = _deps.attempts->getShareContext(_deps.attemptId);
        const qm::api::ShareContextDto context = co_await std::move(read);
        shareContext.set(context);
        includeInvite.set(context.canInvite == true && context.requireJoinApproval == true);
    } catch (...) {
        qCInfo(lcTestResult) << "No share context:" << resultFailureMessage(std::current_exception());
    }
    shareContextLoading.set(false);
}

QString TestResultController::shareText(const std::optional<QString>& inviteUrl) const
{
    const auto& score = result.value();
    const auto& context = shareContext.value();
    QString first;
    const auto percent = score ? roundedPercent(*score) : std::nullopt;
    if (!percent) {
        first = QStringLiteral("I just finished a practice test on Quillmere 🎯");
    } else {
        first = QStringLiteral("I scored %1% (%2 of %3 correct) on Quillmere 🎯")
                                   .arg(*percent)
                                   .arg(numberRight(*score))
                                   .arg(score->gradedCount.value_or(0));
    }
    if (inviteUrl) {
        const QString group =
            resultNonEmptyOr(context ? context->groupName : std::nullopt, QStringLiteral("my study group"));
        return first + QStringLiteral("\nJoin ") + group + QStringLiteral(": ") + *inviteUrl;
    }
    QString text = first + QStringLiteral("\nMake your own tests from any material.");
    if (context && context->appUrl && !context->appUrl->isEmpty())
        text += QStringLiteral(" ") + *context->appUrl;
    return text;
}

Job<std::optional<QString>> TestResultController::shareResultCard(QPointer<QWidget> card)
{
    std::optional<QString> inviteUrl;
    const auto context = shareContext.peek();
    if (includeInvite.peek() && context && context->canInvite == true && context->groupId) {
        try {
            GroupInviteOptions options;
            options.expiresAt =
                qm::api::Instant::fromQDateTime(clock().now().toUTC().addSecs(inviteLifetimeSeconds));
            options.roleOnJoin = QStringLiteral("MEMBER");
            auto create = _deps.groups->createInvite(*context->groupId, options);
            const qm::api::GroupInviteDto invite = co_await std::move(create);
            if (!invite.inviteUrl || invite.inviteUrl->isEmpty()) co_return inviteFailedMessage;
            inviteUrl = invite.inviteUrl;
        } catch (...) {
            co_return ApiErrorMapper::map(std::current_exception()).message;
        }
    }
    const QString text = shareText(inviteUrl);
    const auto share = _deps.share;
    auto asImage = share->shareBoundaryAsImage(card, text);
    if (co_await std::move(asImage)) co_return std::nullopt;
    auto asText = share->shareText(text);
    if (co_await std::move(asText)) co_return std::nullopt;
    co_return noShareMessage;
}

Job<bool> TestResultController::copySummary()
{
    const auto clipboard = _deps.clipboard;
    auto copy = clipboard->copy(shareText());
    co_await std::move(copy);
    co_return true;
}

// --- Asking in chat

Job<TestResultController::Targets> TestResultController::askInChatTargets(QString questionId)
{
    Targets out;
    if (!_deps.chat) {
        out.error = noChatMessage;
        co_return out;
    }
    try {
        auto read = _deps.chat.targets(_deps.attemptId, questionId);
        out.targets = co_await std::move(read);
    } catch (...) {
        out.error = resultFailureMessage(std::current_exception());
    }
    co_return out;
}

Job<std::optional<QString>> TestResultController::askInChat(QString questionId,
                                                            qm::api::ShareTargetDto target, QString note)
{
    if (!_deps.chat) co_return noChatMessage;
    std::optional<QString> spaceId;
    std::optional<QString> channelId;
    if (target.kind == qm::api::ShareTargetDtoKindEnum::VASK)
        spaceId = target.spaceId;
    else
        channelId = target.channelId;
    const QString body = note.trimmed();
    try {
        auto send = _deps.chat.share(_deps.attemptId, questionId, spaceId, channelId,
                                     body.isEmpty() ? std::nullopt : std::optional<QString>(body));
        co_await std::move(send);
    } catch (...) {
        co_return resultFailureMessage(std::current_exception());
    }
    notifySuccess(QStringLiteral("Sent to ") + resultNonEmptyOr(target.title,
                                                                QStringLiteral("the conversation")) +
                                                                QStringLiteral("."));
    co_return std::nullopt;
}

Job<bool> TestResultController::passChatPolicy()
{
    if (!_deps.chat.passPolicy) co_return true;
    auto pass = _deps.chat.passPolicy();
    co_return co_await std::move(pass);
}

// --- Notices

void TestResultController::notifyError(const QString& message) const
{
    if (_deps.showError)
        _deps.showError(message);
    else
        NoticeService::error(message);
}

void TestResultController::notifySuccess(const QString& message) const
{
    if (_deps.showSuccess)
        _deps.showSuccess(message);
    else
        NoticeService::success(message);
}

void TestResultController::notifyInfo(const QString& message) const
{
    if (_deps.showInfo)
        _deps.showInfo(message);
    else
        InfoNotice::show(message);
}

} // namespace qm
