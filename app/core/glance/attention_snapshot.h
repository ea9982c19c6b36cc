#pragma once
// AttentionSnapshot: what waits for the user to act on, as the server counted it (disputes to
// rule on, requests to approve, reports to judge, questions to vet, unread chats). The attention
// centre keeps the current one; the home feed shows its queues, the application badge its total,
// and the glance tile takes its one-line summary and its biggest item.
//
//   AttentionSnapshot s = AttentionSnapshot::fromDto(dto);
//   for (const AttentionItem& q : s.queues()) ...;          // everything but "unreadChats"
//   if (auto top = s.biggest()) open("attention/" + top->kind());
//   std::optional<QString> line = s.widgetLine();            // "Needs your attention: a · b"
//
// Immutable values; copy freely.
#include "quillmere_api_client/model/attention_dto.h"
#include "quillmere_api_client/model/attention_item_dto.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qm {

class AttentionItem
{
public:
    // The kinds the client knows by name; others are shown and opened through label and route.
    static inline const QString disputes = QStringLiteral("disputes");
    static inline const QString tutorDisputes = QStringLiteral("tutorDisputes");
    static inline const QString classJoinRequests = QStringLiteral("classJoinRequests");
    static inline const QString courseRejoinRequests = QStringLiteral("courseRejoinRequests");
    static inline const QString questionFixes = QStringLiteral("questionFixes");
    static inline const QString chatReports = QStringLiteral("chatReports");
    static inline const QString profileReports = QStringLiteral("profileReports");
    static inline const QString verification = QStringLiteral("verification");
    static inline const QString programmeRequests = QStringLiteral("programmeRequests");
    static inline const QString classRequests = QStringLiteral("classRequests");
    static inline const QString smeRequests = QStringLiteral("smeRequests");
    static inline const QString expertInterests = QStringLiteral("expertInterests");
    static inline const QString questionRemovals = QStringLiteral("questionRemovals");
    static inline const QString generationApprovals = QStringLiteral("generationApprovals");
    static inline const QString libraryOffers = QStringLiteral("libraryOffers");
    static inline const QString vetting = QStringLiteral("vetting");
    static inline const QString tutorGaps = QStringLiteral("tutorGaps");
    static inline const QString unreadChats = QStringLiteral("unreadChats");

    AttentionItem() = default;
    AttentionItem(QString kind, qint64 count, QString label, QString route,
                  std::optional<QString> spaceId = std::nullopt,
                  std::optional<QString> spaceName = std::nullopt);

    // Absent members read as the empty text (kind, label, route) and 0 (count).
    static AttentionItem fromDto(const qm::api::AttentionItemDto& dto);

    const QString& kind() const { return _kind; }
    qint64 count() const { return _count; }
    const QString& label() const { return _label; }
    const QString& route() const { return _route; }
    const std::optional<QString>& spaceId() const { return _spaceId; }
    const std::optional<QString>& spaceName() const { return _spaceName; }

    // Every kind but "unreadChats" is a queue of work.
    bool isQueue() const;

    bool operator==(const AttentionItem&) const = default;

private:
    QString _kind;
    qint64 _count = 0;
    QString _label;
    QString _route;
    std::optional<QString> _spaceId;
    std::optional<QString> _spaceName;
};

class AttentionSnapshot
{
public:
    AttentionSnapshot() = default;
    // Keeps only the items whose count is above 0, in order.
    AttentionSnapshot(qint64 total, std::vector<AttentionItem> items);

    // `total` as the server sent it (0 when absent), even when it differs from the counts' sum.
    static AttentionSnapshot fromDto(const qm::api::AttentionDto& dto);

    qint64 total() const { return _total; }
    const std::vector<AttentionItem>& items() const { return _items; }

    // The items that are queues, in order.
    std::vector<AttentionItem> queues() const;
    // The queue with the greatest count (the earliest among equals); with no queue, the same
    // over all items; none without items.
    std::optional<AttentionItem> biggest() const;
    // "Needs your attention: " and every item's label joined with " · "; none without items.
    std::optional<QString> widgetLine() const;

    bool operator==(const AttentionSnapshot&) const = default;

private:
    qint64 _total = 0;
    std::vector<AttentionItem> _items;
};

} // namespace qm
