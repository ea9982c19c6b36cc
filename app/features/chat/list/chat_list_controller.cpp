#include "app/features/chat/list/chat_list_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/features/chat/chat_arguments.h"
#include "platform/state/navigator.h"

#include <QVariantMap>

#include <algorithm>

namespace qm {

ChatListController::ChatListController(Deps deps) : _deps(std::move(deps)) {}

void ChatListController::onInit() { launch(load()); }

std::vector<qm::api::ChannelSummaryDto>
ChatListController::sorted(std::vector<qm::api::ChannelSummaryDto> list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        const qint64 ua = a.unread.value_or(0);
        const qint64 ub = b.unread.value_or(0);
        // Unread first only against none: two with unread messages are not ordered by how many.
        if (ua != ub && (ua == 0 || ub == 0)) return ua > 0;
        if (a.lastActivityAt || b.lastActivityAt) {
            if (!a.lastActivityAt) return false;
            if (!b.lastActivityAt) return true;
            return b.lastActivityAt->micros < a.lastActivityAt->micros;
        }
        return a.title.value_or(QString()) < b.title.value_or(QString());
    });
    return list;
}

std::vector<qm::api::ChannelSummaryDto> ChatListController::conversations() const
{
    std::vector<qm::api::ChannelSummaryDto> out;
    for (const auto& c : channels().value())
        if (!c.archived.value_or(false)) out.push_back(c);
    return sorted(std::move(out));
}

std::vector<qm::api::ChannelSummaryDto> ChatListController::archived() const
{
    std::vector<qm::api::ChannelSummaryDto> out;
    for (const auto& c : channels().value())
        if (c.archived.value_or(false)) out.push_back(c);
    return sorted(std::move(out));
}

Job<> ChatListController::load()
{
    auto& chat = *_deps.engine;
    loading.set(chat.channels().peek().empty());
    error.set(std::nullopt);
    try {
        co_await chat.refresh();
    } catch (...) {
        if (chat.channels().peek().empty()) error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
    try {
        const auto page = co_await chat.moderationQueue(1);
        reportsToReview.set(page.total);
    } catch (...) {
        reportsToReview.set(0);
    }
    if (_deps.names) {
        try {
            const auto page = co_await _deps.names->profileReports(1);
            namesToReview.set(page.total);
        } catch (...) {
            namesToReview.set(0);
        }
    }
}

Job<> ChatListController::open(qm::api::ChannelSummaryDto summary)
{
    try {
        std::optional<QString> channel = summary.channelId;
        if (!channel && summary.spaceId) channel = co_await _deps.engine->openSpaceChannel(*summary.spaceId);
        if (!channel) co_return;
        if (_deps.navigator)
            _deps.navigator->push(Routes::chatConversationPath(*channel),
                                  chat::conversationArguments(summary.title, summary.avatar));
    } catch (...) {
        const QString message = ApiErrorMapper::map(std::current_exception()).message;
        if (_deps.noticeError) {
            _deps.noticeError(message);
        } else {
            NoticeService::error(message);
        }
    }
}

void ChatListController::openSearch()
{
    if (_deps.navigator) _deps.navigator->push(Routes::chatSearch);
}

void ChatListController::openModeration()
{
    if (_deps.navigator) _deps.navigator->push(Routes::chatModeration);
}

void ChatListController::openNameReports()
{
    if (_deps.navigator)
        _deps.navigator->push(Routes::chatModeration,
                              QVariantMap{{QStringLiteral("tab"), QStringLiteral("People")}});
}

} // namespace qm
