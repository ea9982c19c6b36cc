#include "app/features/chat/message_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace qm {

namespace {

struct Held
{
    int start = 0;
    int end = 0;
    MessageSegment segment;
};

const QRegularExpression& linkPattern()
{
    static const QRegularExpression pattern(QStringLiteral("(?:https?://|www\\.)[^\\s<>]+"),
                                                           QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& tutorPattern()
{
    // Not in Unicode mode: \b is the basic Latin word boundary.
    static const QRegularExpression pattern(QStringLiteral("(?<![^\\s])@tutor(?![A-Za-z0-9_])"),
                                                           QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& letterOrDigit()
{
    static const QRegularExpression pattern(QStringLiteral("^[\\p{L}\\p{N}]$"),
                                                           QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QString kStripped = QStringLiteral(".,;:!?)'\"");

} // namespace

QString toString(const MessageSegment& segment)
{
    static const char* names[] = {"text", "link", "mention", "tutor"};
    QString out = QStringLiteral("SegmentKind.") + QLatin1String(names[int(segment.kind)]) +
                                 QStringLiteral("(\"") + segment.text + QStringLiteral("\"");
    if (segment.target) out += QStringLiteral(" -> ") + *segment.target;
    return out + QStringLiteral(")");
}

std::vector<MessageSegment> segmentsOf(const QString& text,
                                       const std::vector<std::pair<QString, QString>>& names)
{
    std::vector<MessageSegment> out;
    if (text.isEmpty()) return out;
    std::vector<Held> held;
    auto links = linkPattern().globalMatch(text);
    while (links.hasNext()) {
        const auto match = links.next();
        QString found = match.captured(0);
        while (!found.isEmpty() && kStripped.contains(found.back()))
            found.chop(1);
        if (found.isEmpty()) continue;
        const QString target =
            found.toLower().startsWith(QLatin1String("www.")) ? QStringLiteral("https://") + found : found;
        held.push_back({int(match.capturedStart()),
                        int(match.capturedStart() + found.size()),
                        {SegmentKind::link, found, target}});
    }
    std::vector<std::pair<QString, QString>> sorted;
    for (const auto& entry : names)
        if (!entry.second.isEmpty()) sorted.push_back(entry);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    for (const auto& [id, name] : sorted) {
        const QString label = QStringLiteral("@") + name;
        int from = 0;
        while (true) {
            const int at = int(text.indexOf(label, from, Qt::CaseSensitive));
            if (at < 0) break;
            const int end = at + int(label.size());
            from = end;
            if (end < text.size() && letterOrDigit().match(text.mid(end, 1)).hasMatch()) continue;
            held.push_back({at, end, {SegmentKind::mention, label, id}});
        }
    }
    auto tutors = tutorPattern().globalMatch(text);
    while (tutors.hasNext()) {
        const auto match = tutors.next();
        held.push_back({int(match.capturedStart()),
                        int(match.capturedEnd()),
                        {SegmentKind::tutor, match.captured(0), std::nullopt}});
    }
    std::stable_sort(held.begin(), held.end(),
                     [](const Held& a, const Held& b) { return a.start < b.start; });
    int cursor = 0;
    for (const auto& h : held) {
        if (h.start < cursor) continue;
        if (cursor < h.start)
            out.push_back({SegmentKind::text, text.mid(cursor, h.start - cursor), std::nullopt});
        out.push_back(h.segment);
        cursor = h.end;
    }
    if (cursor < text.size()) out.push_back({SegmentKind::text, text.mid(cursor), std::nullopt});
    return out;
}

std::optional<QString> mentionQueryAt(const QString& text, int cursor)
{
    if (cursor <= 0 || cursor > text.size()) return std::nullopt;
    const int at = int(text.lastIndexOf(QLatin1Char('@'), cursor - 1));
    if (at < 0) return std::nullopt;
    if (at > 0 && !text.at(at - 1).isSpace()) return std::nullopt;
    const QString query = text.mid(at + 1, cursor - at - 1);
    if (query.contains(QLatin1Char('\n')) || query.split(QLatin1Char(' ')).size() >= 3) return std::nullopt;
    return query;
}

} // namespace qm
