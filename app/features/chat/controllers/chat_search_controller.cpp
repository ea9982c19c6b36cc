#include "app/features/chat/controllers/chat_search_controller.h"

#include "app/core/chat/chat_engine.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/features/chat/chat_arguments.h"
#include "platform/state/navigator.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSet>

namespace qm {

namespace {

const QRegularExpression& searchWordPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}\\p{N}]+"),
                                                           QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

ChatSearchController::ChatSearchController(Deps deps)
    : channelId(deps.channelId), title(deps.title), _deps(std::move(deps))
{}

Clock& ChatSearchController::clock() const { return _deps.clock ? *_deps.clock : Clock::instance(); }

void ChatSearchController::onInit()
{
    query.changes(lifetime(), [this](const QString& text) { onQuery(text); });
}

void ChatSearchController::onClose() { _debounce.cancel(); }

void ChatSearchController::onQuery(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == _lastText) return;
    _lastText = trimmed;
    _debounce.cancel();
    QPointer<ChatSearchController> self(this);
    _debounce = clock().start(typingPause, [self, trimmed] {
        if (self && !self->isClosed()) self->launch(self->search(trimmed));
    });
}

QStringList ChatSearchController::termsOf(const QString& text)
{
    QStringList words;
    QSet<QString> seen;
    const QString lower = text.toLower();
    auto it = searchWordPattern().globalMatch(lower);
    while (it.hasNext()) {
        const QString word = it.next().captured(0);
        if (word.size() < 2 || seen.contains(word)) continue;
        seen.insert(word);
        words << word;
    }
    return words;
}

Job<> ChatSearchController::search(QString text)
{
    _debounce.cancel();
    const QStringList found = termsOf(text);
    const int generation = ++_generation;
    if (found.isEmpty()) {
        hits.set({});
        terms.set({});
        nextBefore.set(std::nullopt);
        searched.set(false);
        error.set(std::nullopt);
        loading.set(false);
        co_return;
    }
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto asked = _deps.engine->search(text, channelId);
        qm::api::ChatSearchPageDto page = co_await std::move(asked);
        if (generation == _generation) {
            hits.set(page.hits.value_or(std::vector<qm::api::ChatSearchHitDto>{}));
            _shownQuery = text;
            nextBefore.set(page.nextBefore);
            terms.set(found);
            searched.set(true);
        }
    } catch (...) {
        if (generation == _generation) error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (generation == _generation) loading.set(false);
}

Job<> ChatSearchController::loadMore()
{
    if (!nextBefore.peek() || loadingMore.peek() || loading.peek()) co_return;
    const int generation = _generation;
    loadingMore.set(true);
    try {
        auto asked = _deps.engine->search(_shownQuery, channelId, *nextBefore.peek());
        qm::api::ChatSearchPageDto page = co_await std::move(asked);
        if (generation == _generation) {
            const auto more = page.hits.value_or(std::vector<qm::api::ChatSearchHitDto>{});
            hits.update([&more](std::vector<qm::api::ChatSearchHitDto>& list) {
                list.insert(list.end(), more.begin(), more.end());
            });
            nextBefore.set(page.nextBefore);
        }
    } catch (...) {
        if (generation == _generation) error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loadingMore.set(false);
}

void ChatSearchController::open(const qm::api::ChatSearchHitDto& hit)
{
    if (!hit.messageId || !hit.channelId || !_deps.navigator) return;
    if (!channelId) {
        _deps.navigator->push(Routes::chatConversationPath(*hit.channelId),
                              chat::conversationArguments(hit.channelTitle, std::nullopt, hit.messageId));
        return;
    }
    _deps.navigator->back(QVariant(*hit.messageId));
}

std::vector<ExcerptRun> highlighted(const QString& excerpt, const QStringList& terms)
{
    if (terms.isEmpty() || excerpt.isEmpty()) return {ExcerptRun{excerpt, false}};
    const QString lower = excerpt.toLower();
    if (lower.size() != excerpt.size()) return {ExcerptRun{excerpt, false}};
    std::vector<ExcerptRun> runs;
    qsizetype done = 0;
    auto it = searchWordPattern().globalMatch(excerpt);
    while (it.hasNext()) {
        const auto match = it.next();
        const qsizetype start = match.capturedStart(0);
        const QString word = lower.mid(start, match.capturedLength(0));
        qsizetype longest = 0;
        for (const QString& term : terms)
            if (term.size() > longest && word.startsWith(term)) longest = term.size();
        if (longest == 0) continue;
        if (start > done) runs.push_back({excerpt.mid(done, start - done), false});
        runs.push_back({excerpt.mid(start, longest), true});
        done = start + longest;
    }
    if (done < excerpt.size()) runs.push_back({excerpt.mid(done), false});
    return runs;
}

} // namespace qm
