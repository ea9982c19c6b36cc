#pragma once
// The parts of a message's text: plain runs, links, mentions of people and the tutor tag, in
// reading order. An earlier segment wins an overlap; of two mentions at one place the longer
// name wins; what a link's end sheds (".,;:!?)'\"") is plain text again.
//
//   for (const auto& s : qm::segmentsOf(body, names)) ...;   // names: user id -> name
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace qm {

enum class SegmentKind { text, link, mention, tutor };

struct MessageSegment
{
    SegmentKind kind = SegmentKind::text;
    QString text;
    std::optional<QString> target;
    bool operator==(const MessageSegment&) const = default;
};

QString toString(const MessageSegment& segment);

// `names`: the message's mentioned members in their order (user id, name).
std::vector<MessageSegment> segmentsOf(const QString& text,
                                       const std::vector<std::pair<QString, QString>>& names);

// The mention being typed at the caret: the text between an "@" (at the start or after white
// space) and the caret, or none.
std::optional<QString> mentionQueryAt(const QString& text, int cursor);

} // namespace qm
