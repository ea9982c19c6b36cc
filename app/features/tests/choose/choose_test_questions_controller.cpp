#include "app/features/tests/choose/choose_test_questions_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/test_review/daily_tests.h"
#include "app/core/test_review/test_service.h"
#include "app/features/tests/choose/test_created_navigation.h"
#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace qm {

namespace {

const QString kChooseStatsSeparator = QStringLiteral(" \u00B7 ");

} // namespace

ChooseTestQuestionsController::Deps
ChooseTestQuestionsController::Deps::fromRegistry(ServiceRegistry& registry, Navigator* navigator,
                                                  Clock* clock)
{
    Deps deps;
    const auto tests = registry.find<TestService>();
    deps.suggest = [tests](SuggestQuery query) { return tests->suggestQuestions(std::move(query)); };
    deps.candidates = [tests](CandidatesQuery query) { return tests->listCandidates(std::move(query)); };
    deps.createCurated = [tests](CuratedGroupTestDraft draft) {
        return tests->createCuratedGroupTest(std::move(draft));
    };
    deps.replaceQuestions = [tests](QString testId, std::vector<QString> ids) {
        return tests->replaceQuestions(std::move(testId), std::move(ids));
    };
    deps.success = [](const QString& text) { NoticeService::success(text); };
    deps.error = [](const QString& text) { NoticeService::error(text); };
    QPointer<Navigator> nav(navigator);
    deps.openCreated = [nav](const QString& testId) {
        replaceCreationPagesWith(nav ? nav.data() : Navigator::instance(), Routes::testDetailPath(testId));
    };
    deps.closeWith = [nav](const qm::api::TestDetail& detail) {
        NavigationService(nav.data()).backWithResult(QVariant::fromValue(detail));
    };
    deps.clock = clock;
    return deps;
}

ChooseTestQuestionsController::ChooseTestQuestionsController(CuratedTestDraft draft, Deps deps)
    : _draft(std::move(draft)),
      _deps(std::move(deps)),
      canCreate([this] { return !chosen().empty() && !creating() && !created(); }),
      shortPaperSize([this]() -> std::optional<qint64> {
          const auto& count = available();
          if (!taughtOnly() || !count || *count <= 0 || *count >= _draft.count) return std::nullopt;
          return *count;
      }),
      nothingTaught([this] { return taughtOnly() && available() == std::optional<qint64>(0); })
{}

void ChooseTestQuestionsController::onInit()
{
    if (editing()) {
        chosen.set(_draft.chosen);
        return;
    }
    suggestAll();
}

QDateTime ChooseTestQuestionsController::now() const
{
    return (_deps.clock ? *_deps.clock : Clock::instance()).now();
}

std::vector<QString> ChooseTestQuestionsController::chosenIds() const
{
    std::vector<QString> ids;
    for (const auto& q : chosen.peek())
        ids.push_back(q.id);
    return ids;
}

Job<std::optional<std::vector<ChosenQuestion>>>
ChooseTestQuestionsController::suggest(qint64 count, std::vector<QString> leaveOut)
{
    if (suggesting.peek() || !_draft.hasScope()) co_return std::nullopt;
    suggesting.set(true);
    error.set(std::nullopt);
    SuggestQuery query;
    query.count = count;
    query.difficulties = _draft.difficulties;
    query.questionTypes = _draft.questionTypes;
    query.includeUnvetted = _draft.includeUnvetted;
    query.excludeAttemptedByMembers = _draft.excludeAttemptedByMembers;
    query.scopeType = *_draft.scopeType;
    query.scopeId = *_draft.scopeId;
    query.spaceId = _draft.spaceId;
    query.kind = _draft.kind();
    query.examPool = _draft.examPool();
    query.leaveOut = std::move(leaveOut);
    query.taughtFirst = _draft.taughtFirst();
    std::optional<std::vector<ChosenQuestion>> result;
    try {
        auto asked = _deps.suggest(std::move(query));
        const qm::api::QuestionSuggestionsDto answer = co_await std::move(asked);
        available.set(answer.available);
        taughtOnly.set(answer.taughtOnly.value_or(false));
        std::vector<ChosenQuestion> questions;
        for (const auto& dto : answer.questions.value_or(std::vector<qm::api::SuggestedQuestionDto>{}))
            if (auto q = ChosenQuestion::from(dto)) questions.push_back(std::move(*q));
        result = std::move(questions);
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    suggesting.set(false);
    co_return result;
}

Job<> ChooseTestQuestionsController::runSuggestAll()
{
    auto asked = suggest(_draft.count, {});
    const auto questions = co_await std::move(asked);
    if (questions) chosen.set(*questions);
}

Job<> ChooseTestQuestionsController::runSuggestOneMore()
{
    auto asked = suggest(1, chosenIds());
    const auto questions = co_await std::move(asked);
    if (!questions) co_return;
    if (questions->empty()) {
        if (_deps.success) _deps.success(everyQuestionListed);
        co_return;
    }
    add(questions->front());
}

Job<> ChooseTestQuestionsController::runSwap(int index)
{
    if (index < 0 || index >= int(chosen.peek().size())) co_return;
    auto asked = suggest(1, chosenIds());
    const auto questions = co_await std::move(asked);
    if (!questions) co_return;
    if (questions->empty()) {
        if (_deps.success) _deps.success(nothingToSwap);
        co_return;
    }
    const ChosenQuestion replacement = questions->front();
    chosen.update([index, &replacement](std::vector<ChosenQuestion>& list) {
        if (index < int(list.size())) list[std::size_t(index)] = replacement;
    });
}

Job<> ChooseTestQuestionsController::runBrowse(bool more)
{
    if (browsing.peek() || !_draft.hasScope()) co_return;
    browsing.set(true);
    const qint64 page = more ? _candidatesPage + 1 : 0;
    CandidatesQuery query;
    query.page = page;
    query.spaceId = _draft.spaceId;
    query.scopeType = *_draft.scopeType;
    query.scopeId = *_draft.scopeId;
    query.questionTypes = _draft.questionTypes;
    query.includeUnvetted = _draft.includeUnvetted;
    query.kind = _draft.kind();
    query.examPool = _draft.examPool();
    try {
        auto asked = _deps.candidates(std::move(query));
        const DecodedPage<qm::api::SuggestedQuestionDto> answer = co_await std::move(asked);
        std::vector<ChosenQuestion> kept;
        for (const auto& dto : answer.items)
            if (auto q = ChosenQuestion::from(dto)) kept.push_back(std::move(*q));
        const bool full = qint64(kept.size()) == candidatesPageSize;
        if (more)
            candidates.update([&kept](std::vector<ChosenQuestion>& list) {
                list.insert(list.end(), kept.begin(), kept.end());
            });
        else
            candidates.set(std::move(kept));
        _candidatesPage = page;
        moreCandidates.set(full);
    } catch (...) {
        if (_deps.error) _deps.error(ApiErrorMapper::map(std::current_exception()).message);
    }
    browsing.set(false);
}

Job<> ChooseTestQuestionsController::runCreate()
{
    if (!canCreate.peek()) co_return;
    creating.set(true);
    error.set(std::nullopt);
    try {
        if (editing()) {
            auto replaced = _deps.replaceQuestions(*_draft.testId, chosenIds());
            const qm::api::TestDetail detail = co_await std::move(replaced);
            creating.set(false);
            if (_deps.closeWith) _deps.closeWith(detail); // closes this page: nothing after it
            co_return;
        }
        CuratedGroupTestDraft body;
        body.spaceId = _draft.spaceId;
        body.title = _draft.title;
        if (_draft.description && !_draft.description->isEmpty()) body.description = _draft.description;
        body.questionIds = chosenIds();
        body.kind = _draft.kind();
        body.examPool = _draft.examPool();
        body.timeLimitSeconds = _draft.timeLimitSeconds;
        body.revealAnswers = _draft.revealAnswers;
        if (_draft.reviewAfterClose) body.reviewPolicy = QStringLiteral("AFTER_CLOSE");
        body.shuffleOptions = _draft.shuffleOptions;
        body.daily = _draft.daily;
        if (_draft.daily) body.endsAt = _draft.endsAt;
        auto made = _deps.createCurated(std::move(body));
        const QString testId = co_await std::move(made);
        created.set(true);
        creating.set(false);
        if (_deps.openCreated) _deps.openCreated(testId); // replaces this page: nothing after it
        co_return;
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    creating.set(false);
}

void ChooseTestQuestionsController::add(const ChosenQuestion& question)
{
    if (isChosen(question.id)) return;
    chosen.update([&question](std::vector<ChosenQuestion>& list) { list.push_back(question); });
}

bool ChooseTestQuestionsController::isChosen(const QString& id) const
{
    const auto& list = chosen.peek();
    return std::any_of(list.begin(), list.end(), [&id](const ChosenQuestion& q) { return q.id == id; });
}

void ChooseTestQuestionsController::removeId(const QString& id)
{
    const auto& list = chosen.peek();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) {
            remove(int(i));
            return;
        }
}

void ChooseTestQuestionsController::remove(int index)
{
    if (index < 0 || index >= int(chosen.peek().size())) return;
    chosen.update([index](std::vector<ChosenQuestion>& list) { list.erase(list.begin() + index); });
}

void ChooseTestQuestionsController::moveUp(int index)
{
    if (index <= 0 || index >= int(chosen.peek().size())) return;
    chosen.update([index](std::vector<ChosenQuestion>& list) {
        std::swap(list[std::size_t(index)], list[std::size_t(index - 1)]);
    });
}

void ChooseTestQuestionsController::moveDown(int index)
{
    if (index < 0 || index >= int(chosen.peek().size()) - 1) return;
    chosen.update([index](std::vector<ChosenQuestion>& list) {
        std::swap(list[std::size_t(index)], list[std::size_t(index + 1)]);
    });
}

void ChooseTestQuestionsController::clear() { chosen.set({}); }

std::optional<QString> ChooseTestQuestionsController::statsLine(const ChosenQuestion& question) const
{
    QStringList parts;
    if (auto taught = taughtLine(question.taughtOn, now())) parts.append(*taught);
    if (auto used = usedInLine(question.usedInTests)) parts.append(*used);
    if (auto first = firstAttemptLine(question.firstAttemptCount, question.firstAttemptRight))
        parts.append(*first);
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(kChooseStatsSeparator);
}

} // namespace qm
