#include "app/core/glance/attention_snapshot.h"

#include <QStringList>

namespace qm {

namespace {

const QString kLinePrefix = QStringLiteral("Needs your attention: ");
const QString kLabelSeparator = QStringLiteral(" \u00B7 ");

} // namespace

AttentionItem::AttentionItem(QString kind, qint64 count, QString label, QString route,
                             std::optional<QString> spaceId, std::optional<QString> spaceName)
    : _kind(std::move(kind)),
      _count(count),
      _label(std::move(label)),
      _route(std::move(route)),
      _spaceId(std::move(spaceId)),
      _spaceName(std::move(spaceName))
{}

AttentionItem AttentionItem::fromDto(const qm::api::AttentionItemDto& dto)
{
    return AttentionItem(dto.kind.value_or(QString()), dto.count.value_or(0), dto.label.value_or(QString()),
                         dto.route.value_or(QString()), dto.spaceId, dto.spaceName);
}

bool AttentionItem::isQueue() const { return _kind != unreadChats; }

AttentionSnapshot::AttentionSnapshot(qint64 total, std::vector<AttentionItem> items) : _total(total)
{
    _items.reserve(items.size());
    for (auto& item : items)
        if (item.count() > 0) _items.push_back(std::move(item));
}

AttentionSnapshot AttentionSnapshot::fromDto(const qm::api::AttentionDto& dto)
{
    std::vector<AttentionItem> items;
    if (dto.items) {
        items.reserve(dto.items->size());
        for (const auto& item : *dto.items)
            items.push_back(AttentionItem::fromDto(item));
    }
    return AttentionSnapshot(dto.total.value_or(0), std::move(items));
}

std::vector<AttentionItem> AttentionSnapshot::queues() const
{
    std::vector<AttentionItem> out;
    for (const auto& item : _items)
        if (item.isQueue()) out.push_back(item);
    return out;
}

std::optional<AttentionItem> AttentionSnapshot::biggest() const
{
    std::vector<AttentionItem> candidates = queues();
    if (candidates.empty()) candidates = _items;
    if (candidates.empty()) return std::nullopt;
    const AttentionItem* best = &candidates.front();
    for (const auto& item : candidates)
        if (item.count() > best->count()) best = &item;
    return *best;
}

std::optional<QString> AttentionSnapshot::widgetLine() const
{
    if (_items.empty()) return std::nullopt;
    QStringList labels;
    labels.reserve(qsizetype(_items.size()));
    for (const auto& item : _items)
        labels.append(item.label());
    return kLinePrefix + labels.join(kLabelSeparator);
}

} // namespace qm
