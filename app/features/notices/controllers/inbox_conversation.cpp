#include "app/features/notices/controllers/inbox_conversation.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"

#include <QSet>

#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>

namespace qm {

bool InboxConversation::fitsMessage(const QString& text)
{
    const qsizetype length = text.trimmed().size(); // UTF-16 code units
    return length >= 1 && length <= maxMessageLength;
}

QString InboxConversation::keyOf(const qm::api::InboxMessageDto& message)
{
    if (message.id) return *message.id;
    // Without an id a message is known by when it was sent and what it says.
    return QStringLiteral("~") + QString::number(message.sentAt ? message.sentAt->micros : 0) +
                          QStringLiteral(":") + message.body.value_or(QString());
}

bool InboxConversation::canSend() const { return canWrite() && !sending() && fitsMessage(draft()); }

void InboxConversation::apply(const qm::api::InboxMessagePageDto& page)
{
    canWrite.set(page.canWrite.value_or(false));
    about.set(page.about);
    withName.set(page.withName);
}

Job<std::pair<qm::api::InboxMessagePageDto, qint64>> InboxConversation::fetchNewest()
{
    auto first = fetchConversation(0, pageSize);
    qm::api::InboxMessagePageDto page = co_await std::move(first);
    const qint64 pages = page.totalPages.value_or(1);
    if (pages <= 1) co_return std::pair{std::move(page), qint64(0)};
    auto last = fetchConversation(pages - 1, pageSize);
    qm::api::InboxMessagePageDto newest = co_await std::move(last);
    co_return std::pair{std::move(newest), pages - 1};
}

Job<> InboxConversation::loadConversation()
{
    const quint64 g = _generation;
    conversationLoading.set(true);
    conversationError.set(std::nullopt);
    try {
        auto fetch = fetchNewest();
        auto [page, index] = co_await std::move(fetch);
        if (_generation != g) co_return;
        earliestPage.set(index);
        _latestPage = index;
        messages.set(page.items.value_or(std::vector<qm::api::InboxMessageDto>{}));
        apply(page);
    } catch (...) {
        if (_generation != g) co_return;
        conversationError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (_generation == g) conversationLoading.set(false);
}

Job<> InboxConversation::loadEarlier()
{
    if (earliestPage.peek() <= 0 || loadingEarlier.peek()) co_return;
    const quint64 g = _generation;
    loadingEarlier.set(true);
    try {
        auto fetch = fetchConversation(earliestPage.peek() - 1, pageSize);
        qm::api::InboxMessagePageDto page = co_await std::move(fetch);
        if (_generation != g) co_return;
        earliestPage.set(earliestPage.peek() - 1);
        const auto& older = page.items ? *page.items : std::vector<qm::api::InboxMessageDto>{};
        if (!older.empty()) {
            messages.update([&](std::vector<qm::api::InboxMessageDto>& held) {
                held.insert(held.begin(), older.begin(), older.end());
            });
        }
    } catch (...) {
        if (_generation != g) co_return;
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (_generation == g) loadingEarlier.set(false);
}

Job<bool> InboxConversation::sendDraft()
{
    if (!canSend()) co_return false;
    const quint64 g = _generation;
    sending.set(true);
    std::optional<qm::api::InboxMessageDto> posted;
    std::exception_ptr failure;
    try {
        auto post = postToConversation(draft.peek().trimmed());
        posted = co_await std::move(post);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (_generation != g) co_return false;
        if (ApiErrorMapper::httpStatusOf(failure) == 409) canWrite.set(false);
        NoticeService::error(ApiErrorMapper::map(failure).message);
        sending.set(false);
        co_return false;
    }
    if (_generation != g) co_return true;
    messages.update([&](std::vector<qm::api::InboxMessageDto>& held) { held.push_back(*posted); });
    draft.set(QString());
    onConversationWritten();
    auto refresh = refreshConversation();
    co_await std::move(refresh);
    if (_generation == g) sending.set(false);
    co_return true;
}

Job<> InboxConversation::refreshConversation()
{
    const quint64 g = _generation;
    try {
        auto first = fetchConversation(0, pageSize);
        qm::api::InboxMessagePageDto firstPage = co_await std::move(first);
        if (_generation != g) co_return;
        const qint64 newest = std::max<qint64>(firstPage.totalPages.value_or(1), 1) - 1;
        // The newest page held may have grown, and every page after it is new: each is asked, so
        // nothing between the messages held and the newest goes missing. The pages before it are
        // "Show earlier"'s.
        const qint64 from = std::min(_latestPage, newest);
        std::vector<qm::api::InboxMessageDto> items;
        const auto take = [&items](qm::api::InboxMessagePageDto& page) {
            if (page.items)
                items.insert(items.end(), std::make_move_iterator(page.items->begin()),
                             std::make_move_iterator(page.items->end()));
            page.items.reset();
        };
        if (from == 0) take(firstPage);
        // The newest page says what the reader may do now.
        qm::api::InboxMessagePageDto last =
            newest == 0 ? std::move(firstPage) : qm::api::InboxMessagePageDto{};
        for (qint64 index = std::max<qint64>(from, 1); index <= newest; ++index) {
            auto fetch = fetchConversation(index, pageSize);
            qm::api::InboxMessagePageDto page = co_await std::move(fetch);
            if (_generation != g) co_return;
            take(page);
            if (index == newest) last = std::move(page);
        }
        apply(last);
        _latestPage = std::max(_latestPage, newest);
        const std::vector<qm::api::InboxMessageDto>& held = messages.peek();
        // The pages' messages not held yet, each once. The pages are the newest, so what they share
        // with the held messages lies at their end: the walk back stops once every key was met.
        QSet<QString> onPages;
        onPages.reserve(qsizetype(items.size()));
        for (const auto& message : items)
            onPages.insert(keyOf(message));
        QSet<QString> taken;
        for (auto m = held.rbegin(); m != held.rend() && taken.size() < onPages.size(); ++m) {
            QString key = keyOf(*m);
            if (onPages.contains(key)) taken.insert(std::move(key));
        }
        std::vector<qm::api::InboxMessageDto> fresh;
        for (auto& message : items) {
            QString key = keyOf(message);
            if (taken.contains(key)) continue;
            taken.insert(std::move(key));
            fresh.push_back(std::move(message));
        }
        if (fresh.empty()) co_return;
        // Held then new, by time sent (a message without one first), ties in that order. The held
        // messages are normally in order already: then the new ones (sorted on their own) are
        // merged in one pass, or simply appended when they are all newer, as they nearly always
        // are.
        const auto at = [](const qm::api::InboxMessageDto& m) {
            return m.sentAt ? m.sentAt->micros : std::numeric_limits<qint64>::min();
        };
        const auto earlier = [&](const auto& a, const auto& b) { return at(a) < at(b); };
        std::stable_sort(fresh.begin(), fresh.end(), earlier);
        const bool heldInOrder = std::is_sorted(held.begin(), held.end(), earlier);
        if (heldInOrder && (held.empty() || !earlier(fresh.front(), held.back()))) {
            messages.update([&](std::vector<qm::api::InboxMessageDto>& shown) {
                shown.insert(shown.end(), std::make_move_iterator(fresh.begin()),
                             std::make_move_iterator(fresh.end()));
            });
            co_return;
        }
        std::vector<qm::api::InboxMessageDto> merged;
        merged.reserve(held.size() + fresh.size());
        if (heldInOrder) {
            std::merge(held.begin(), held.end(), fresh.begin(), fresh.end(), std::back_inserter(merged),
                       earlier);
        } else {
            merged = held;
            merged.insert(merged.end(), fresh.begin(), fresh.end());
            std::stable_sort(merged.begin(), merged.end(), earlier);
        }
        messages.set(std::move(merged));
    } catch (...) {
        // A silent refresh changes nothing when it fails.
    }
}

void InboxConversation::invalidateConversation()
{
    ++_generation;
    conversationLoading.set(false);
    loadingEarlier.set(false);
    sending.set(false);
    earliestPage.set(0);
    _latestPage = 0;
}

} // namespace qm
