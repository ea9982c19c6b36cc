#include "app/features/notices/controllers/inbox_conversation.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"

#include <QSet>

#include <algorithm>
#include <exception>
#include <limits>

namespace qm {

bool InboxConversation::fitsMessage(const QString& text)
{
    const qsizetype length = text.trimmed().size(); // UTF-16 code units
    return length >= 1 && length <= maxMessageLength;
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
        auto fetch = fetchNewest();
        auto [page, index] = co_await std::move(fetch);
        if (_generation != g) co_return;
        if (index > _latestPage + 1) {
            // More than one page arrived since the held pages: merging only the newest page
            // would leave a gap, so the conversation starts again from its newest page.
            earliestPage.set(index);
            _latestPage = index;
            messages.set(page.items.value_or(std::vector<qm::api::InboxMessageDto>{}));
            apply(page);
            co_return;
        }
        apply(page);
        _latestPage = std::max(_latestPage, index);
        QSet<QString> held;
        for (const auto& message : messages.peek())
            if (message.id) held.insert(*message.id);
        std::vector<qm::api::InboxMessageDto> fresh;
        for (const auto& message : page.items.value_or(std::vector<qm::api::InboxMessageDto>{}))
            if (!message.id || !held.contains(*message.id)) fresh.push_back(message);
        if (fresh.empty()) co_return;
        std::vector<qm::api::InboxMessageDto> merged = messages.peek();
        merged.insert(merged.end(), fresh.begin(), fresh.end());
        const auto at = [](const qm::api::InboxMessageDto& m) {
            return m.sentAt ? m.sentAt->micros : std::numeric_limits<qint64>::min();
        };
        std::stable_sort(merged.begin(), merged.end(),
                         [&](const auto& a, const auto& b) { return at(a) < at(b); });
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
