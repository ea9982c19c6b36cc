// The conversation list's order: unread conversations before those without, then the latest
// activity, then the title.
#include "app/features/chat/list/chat_list_controller.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Row
{
    const char* title; // nullptr: no title
    std::optional<qint64> unread;
    std::optional<int> activeAtMinute; // none: no activity time
};

std::vector<qm::api::ChannelSummaryDto> summaries(std::initializer_list<Row> rows)
{
    std::vector<qm::api::ChannelSummaryDto> out;
    for (const Row& row : rows) {
        qm::api::ChannelSummaryDto s;
        if (row.title) s.title = QString::fromUtf8(row.title);
        s.unread = row.unread;
        if (row.activeAtMinute) s.lastActivityAt = qm::api::Instant::fromCivil(2026, 12, 19, 9, *row.activeAtMinute);
        out.push_back(s);
    }
    return out;
}

QStringList titles(const std::vector<qm::api::ChannelSummaryDto>& list)
{
    QStringList out;
    for (const auto& s : list)
        out << s.title.value_or(u"(none)"_s);
    return out;
}

TEST(ChatListOrder, UnreadBeforeNoneThenActivityThenTitle)
{
    const struct
    {
        const char* name;
        std::vector<qm::api::ChannelSummaryDto> given;
        QStringList expected;
    } cases[] = {
        {"two with unread messages go by activity, not by count",
         summaries({{"three", 3, 10}, {"one", 1, 20}}),
         {u"one"_s, u"three"_s}},
        {"one unread before none, even when the other is newer",
         summaries({{"newer", 0, 50}, {"unread", 1, 10}}),
         {u"unread"_s, u"newer"_s}},
        {"an absent count reads as none",
         summaries({{"absent", std::nullopt, 50}, {"unread", 2, 10}}),
         {u"unread"_s, u"absent"_s}},
        {"the latest activity first; one without a time after those with one",
         summaries({{"no time", 0, std::nullopt}, {"early", 0, 5}, {"late", 0, 40}}),
         {u"late"_s, u"early"_s, u"no time"_s}},
        {"without times by title, an absent title first",
         summaries({{"Biology", 0, std::nullopt}, {nullptr, 0, std::nullopt}, {"Art", 0, std::nullopt}}),
         {u"(none)"_s, u"Art"_s, u"Biology"_s}},
        {"titles compare by character code: capitals before small letters",
         summaries({{"art", 0, std::nullopt}, {"Zoology", 0, std::nullopt}}),
         {u"Zoology"_s, u"art"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titles(qm::ChatListController::sorted(c.given)), c.expected);
    }
}

} // namespace
